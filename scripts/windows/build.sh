#!/usr/bin/env bash
# make windows: the program for 64-bit Windows, built with Debian's MinGW-w64 against a
# cross-built Qt, packed as a portable zip and as an installer.
# Usage: build.sh BUILD_DIR JOBS
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}

source "$root/scripts/build-root.sh"
if [ -z "${INSCRIBED_IN_BUILD_ROOT:-}" ] && ! host_has_shipped_qt; then
  in_build_root "$root" "$build" -- bash "$0" "$build" "$jobs"
  exit
fi

missing=()
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip \
  makensis icotool ninja cmake apt-get dpkg-source /usr/bin/python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "FAIL - the Windows build needs ${missing[*]} (scripts/install-deps.sh installs them)" >&2
  exit 1
fi

qt=$(bash "$here/build-qt.sh" "$build" "$jobs" | tail -n 1)

# The MinGW runtime the program is built against, beside the build: its tests run under
# Wine on the host, which may have another MinGW or none.
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
thread_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
runtime="$build/mingw-runtime"
rm -rf "$runtime"
mkdir -p "$runtime"
cp "$gcc_runtime"/libstdc++-6.dll "$gcc_runtime"/libgcc_s_seh-1.dll \
  "$thread_runtime"/libwinpthread-1.dll "$runtime/"

# Tests of this build run under Wine; CMake puts the runner before each test program.
program="$build/program"
# A build made against another Qt (other options, or another version) keeps that Qt in its
# cache.
if [ -f "$program/CMakeCache.txt" ] && ! grep -q "^Qt6_DIR:PATH=$qt/" "$program/CMakeCache.txt"; then
  rm -rf "$program"
fi
"$qt/bin/qt-cmake" -S "$root" -B "$program" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh;$qt;$runtime;$build/wine/tests" >/dev/null
cmake --build "$program" --parallel "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$program/CMakeCache.txt")
name=inscribed-angle-$version-windows-x64
stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage"

# The program, and every DLL it or a plugin it loads imports that is not part of Windows:
# Qt's and the MinGW runtime's, found by reading the import tables.
# Qt gathers the Windows programs in the top of the build tree, beside their DLLs.
cp "$program/inscribed-angle.exe" "$stage/"
for plugin in platforms/qwindows.dll styles/qmodernwindowsstyle.dll; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$stage/$plugin"
done
queue=("$stage/inscribed-angle.exe" "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [[ -e $stage/$dll ]] && continue
    for dir in "$qt/bin" "$runtime"; do
      if [[ -e $dir/$dll ]]; then
        cp "$dir/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done
  done
done
# MinGW's runtime DLLs come with their debugging sections, and every file with a symbol
# table that Windows never reads: a third of the unpacked size. --strip-unneeded would
# keep a few hundred entries per file for the import tables, which the loader reads
# from the tables themselves.
find "$stage" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-all
# Qt's own dialogs in Japanese; the translation is the same file on every platform.
qt_ja=/usr/share/qt6/translations/qtbase_ja.qm
if [[ ! -f $qt_ja ]]; then
  echo "FAIL - $qt_ja is missing (scripts/install-deps.sh installs qt6-translations-l10n)" >&2
  exit 1
fi
mkdir -p "$stage/translations"
cp "$qt_ja" "$stage/translations/"
# Windows' Notepad reads UTF-8 reliably with a byte-order mark and CRLF line ends.
printf '\xef\xbb\xbf' >"$stage/はじめに.txt"
sed "s/@VERSION@/$version/; s/\$/\r/" "$root/windows/はじめに.txt" >>"$stage/はじめに.txt"

# The zip: names stored as UTF-8 and flagged so, which Explorer reads. The files lie at its
# top: Explorer's Extract All (すべて展開) already makes a folder named after the zip.
zip="$build/$name.zip"
/usr/bin/python3 - "$stage" "$zip" <<'PY'
import os, sys, zipfile
base, out = sys.argv[1:]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(base):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(folder, f)
            z.write(path, os.path.relpath(path, base))
os.replace(out + ".part", out)
PY

# The installer: the same files.
installer="$build/$name-setup.exe"
bash "$here/installer.sh" "$stage" "$build/installer" "$installer" "$version" \
  "$program/inscribed-angle.ico"

echo "Windows build: $zip"
echo "               $installer"
