#!/usr/bin/env bash
# Builds Qt's qtbase for WebAssembly from Debian's own source package with Debian's
# emscripten, once per machine: the result is cached outside the clone, keyed by Qt's
# version, the options, the patches and the compiler. Prints the Qt prefix (the folder
# holding bin/qt-cmake) on its last line.
# Usage: build-qt.sh BUILD_DIR JOBS
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}

source "$root/scripts/build-root.sh"
qt_version=$shipped_qt_version
# Single-threaded, so that any static web server can serve the page without the headers
# that shared memory needs; only the modules the program links.
options=(
  -release -opensource -confirm-license -static
  -platform wasm-emscripten -qt-host-path /usr
  -nomake examples -nomake tests
  -no-feature-thread -no-dbus -no-feature-sql -no-feature-network -no-feature-concurrent
  -no-feature-xml -no-feature-testlib -no-feature-printsupport
  # What the window never shows, left out to keep the download small.
  -no-feature-colordialog -no-feature-fontdialog -no-feature-filedialog -no-feature-wizard
  -no-feature-mdiarea -no-feature-dockwidget -no-feature-calendarwidget
  -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-splashscreen
  -no-feature-fontcombobox -no-feature-undoview -no-feature-undogroup -no-feature-undostack
  -no-feature-undocommand -no-feature-textodfwriter -no-feature-textmarkdownreader
  -no-feature-textmarkdownwriter -no-feature-style-stylesheet -no-feature-movie
  -no-feature-gif -no-feature-ico -no-feature-imageformat_bmp -no-feature-imageformat_ppm
  -no-feature-imageformat_xbm -no-feature-systemtrayicon -no-feature-sessionmanager
  -qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)
patches=("$here"/qt-patches/*.patch)
[ -e "${patches[0]}" ] || patches=()
compilers=$(emcc --version | sed -n 1p; /usr/lib/qt6/libexec/moc -v)
key=$( (echo "$qt_version" "${options[@]}" "$compilers"; cat "${patches[@]}" /dev/null) |
  sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/inscribed-angle
prefix="$cache/qt-$qt_version-wasm-$key"

source "$root/scripts/qt-cache.sh"
qt_cached "$prefix" "$qt_version" "WebAssembly"

# The patches go onto a copy, so that Debian's source stays as fetched for the next build.
fetched=$(bash "$root/scripts/qt-source.sh" "$build/qt-source" "$qt_version" | tail -n1)
src="$build/qt-source-patched"
rm -rf "$src"
cp -a "$fetched" "$src"
for p in "${patches[@]}"; do
  patch -d "$src" -p1 -N -s <"$p" >/dev/null ||
    { echo "The patch $(basename "$p") does not apply to Qt $qt_version" >&2; exit 1; }
done

# Qt's configure looks for an emscripten SDK folder; Debian installs emscripten's files
# elsewhere, so a folder of links stands in for it, kept beside the prefix since the
# cached Qt's CMake files refer to it.
emsdk="$prefix/emsdk"
qt_build="$build/qt-build-wasm"
rm -rf "$qt_build" "$prefix"
mkdir -p "$qt_build" "$emsdk/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk/.emscripten"
for tool in emcc em++ emar emranlib emnm em-config; do
  ln -s "$(command -v "$tool")" "$emsdk/upstream/emscripten/$tool"
done
ln -s /usr/share/emscripten/cmake "$emsdk/upstream/emscripten/cmake"
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake
echo "Building Qt $qt_version for WebAssembly into $prefix (several minutes)" >&2
(
  cd "$qt_build"
  export EMSDK="$emsdk" EMSCRIPTEN=/usr/share/emscripten
  "$src/configure" -prefix "$prefix" "${options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" >configure.log 2>&1 ||
    { tail -n 40 configure.log >&2; exit 1; }
  cmake --build . --parallel "$jobs" >build.log 2>&1 || { tail -n 40 build.log >&2; exit 1; }
  cmake --install . >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }
)
touch "$prefix/.complete"
rm -rf "$qt_build" "$src"
echo "$prefix"
