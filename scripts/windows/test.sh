#!/usr/bin/env bash
# The Windows checks of make test, after make windows: every QtTest test of the Windows
# build under Wine, the installer made again with no locale, the window test on the
# unpacked zip, and the installer's silent install, Start-menu entry and uninstall.
# Nothing here skips: a check that cannot run fails.
# Usage: test.sh BUILD_DIR JOBS
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 1
jobs=${2:-$(nproc)}
failed=()
# Runs one part of the checks; a part that fails is named again at the end, whatever it
# printed itself.
part() {
  local name=$1 code
  shift
  "$@"
  code=$?
  ((code == 0)) || failed+=("$name (status $code)")
}
# The checks start with no locale, as on a bare machine: each tool that needs one sets it.
unset LANG LANGUAGE "${!LC_@}"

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
# The layering check compiles with the cross compiler the build used: where that is inside
# the Debian root, it runs there.
source "$root/scripts/build-root.sh"
if host_has_shipped_qt; then
  part "the QtTest tests under Wine" ctest --output-on-failure -LE e2e -j "$jobs" --timeout 600
else
  part "the QtTest tests under Wine" ctest --output-on-failure -LE e2e -E '^layering$' -j "$jobs" \
    --timeout 600
  part "the layering check with the cross compiler" \
    in_build_root "$root" "$build" -- ctest --output-on-failure -R '^layering$'
fi
if leftovers=$(
  export WINEPREFIX=$build/wine/tests
  source "$here/wine-env.sh"
  wineserver -w
  wine_leftovers
); then
  echo "ok   - no process of the QtTest tests' prefix outlives them"
else
  echo "FAIL - processes of the QtTest tests' prefix outlive them:"$'\n'"$leftovers"
  failed+=("the QtTest tests' prefix")
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
name=inscribed-angle-$version-windows-x64

# make windows on a bare machine: the installer is made again here, with no locale.
again=$(mktemp -d "${TMPDIR:-/tmp}/inscribed-angle-installer.XXXXXX")
if bash "$here/installer.sh" "$build/stage" "$again/nsis" "$again/setup.exe" "$version" \
  "$build/program/inscribed-angle.ico" && [[ -s $again/setup.exe ]]; then
  echo "ok   - the installer is made with no locale set"
else
  echo "FAIL - the installer is made with no locale set"
  failed+=("the installer made with no locale")
fi
rm -rf "$again"

# The zip unpacked into an empty folder: it must run with nothing else at hand.
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/inscribed-angle-zip.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
if ! /usr/bin/python3 -m zipfile -e "$build/$name.zip" "$unpacked"; then
  echo "FAIL - $name.zip does not unpack" >&2
  exit 1
fi
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$root/e2e-artifacts}
part "the window test on the unpacked zip" \
  bash "$root/tests/e2e/wine_window_test.sh" "$unpacked/inscribed-angle.exe" "$build/wine/window"
part "the zip's and the installer's test" bash "$root/tests/e2e/windows_package_test.sh" \
  "$build/$name.zip" "$build/$name-setup.exe" "$build/wine/installer"

if ((${#failed[@]})); then
  printf 'FAIL - Windows checks: %s\n' "${failed[@]}"
  exit 1
fi
echo "ok   - every Windows check passed"
