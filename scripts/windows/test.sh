#!/usr/bin/env bash
# The Windows checks of make test, after make windows: every QtTest test of the Windows
# build under Wine, the window test on the unpacked zip, and the installer's silent
# install and uninstall. Nothing here skips: a check that cannot run fails.
# Usage: test.sh BUILD_DIR JOBS
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 1
jobs=${2:-$(nproc)}
status=0

# The QtTest tests are those tests/CMakeLists.txt defines, each run through Wine by
# CMake's cross-compiling emulator. Left out, by label: the end-to-end tests of the Linux
# build (its X11 window and its Debian package); the Windows window is tested below.
cd "$build/program" || exit 1
count=$(ctest -N -LE e2e | sed -n 's/^Total Tests: //p')
if [[ -z $count || $count -eq 0 ]]; then
  echo "FAIL - the Windows build defines no QtTest tests" >&2
  exit 1
fi
echo "Windows build: $count QtTest tests under Wine"
ctest --output-on-failure -LE e2e -j "$jobs" --timeout 600 || status=1

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
name=inscribed-angle-$version-windows-x64

# The zip unpacked into an empty folder: it must run with nothing else at hand.
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/inscribed-angle-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
if ! /usr/bin/python3 -m zipfile -e "$build/$name.zip" "$unpacked"; then
  echo "FAIL - $name.zip does not unpack" >&2
  exit 1
fi
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$root/e2e-artifacts} \
  bash "$root/tests/e2e/wine_window_test.sh" "$unpacked/$name/inscribed-angle.exe" \
  "$build/wine/window" || status=1

bash "$root/tests/e2e/windows_package_test.sh" "$build/$name.zip" "$build/$name-setup.exe" \
  "$build/wine/installer" ||
  status=1

exit $status
