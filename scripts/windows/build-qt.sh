#!/usr/bin/env bash
# Cross-builds Qt's qtbase for 64-bit Windows from Debian's own source package, once per
# machine: the result is cached outside the clone, keyed by Qt's version and the options.
# Prints the Qt prefix (the folder holding bin/qt-cmake) on its last line.
# Usage: build-qt.sh BUILD_DIR JOBS
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}

source "$root/scripts/build-root.sh"
qt_version=$shipped_qt_version
# Only the modules the program and its tests link. The +dfsg source lacks the
# third-party wintab.h, hence no tablet events.
options=(
  -release -opensource -confirm-license
  -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-feature-sql -no-feature-network -no-feature-tabletevent
  -qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# The host's Qt (moc, rcc, uic) runs the build; its CMake files sit in the multiarch folder.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake
compilers=$(x86_64-w64-mingw32-g++-posix --version | sed -n 1p; /usr/lib/qt6/libexec/moc -v)
key=$( (echo "$qt_version" "${options[@]}" "$compilers"; cat "$toolchain") | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/inscribed-angle
prefix="$cache/qt-$qt_version-win64-$key"

source "$root/scripts/qt-cache.sh"
qt_cached "$prefix" "$qt_version" "Windows"

src=$(bash "$root/scripts/qt-source.sh" "$build/qt-source" "$qt_version" | tail -n1)

# The toolchain file is copied beside the prefix: the cached Qt's qt-cmake refers to it
# and must outlive the clone it was built from.
qt_build="$build/qt-build"
rm -rf "$qt_build" "$prefix"
mkdir -p "$qt_build" "$prefix"
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
echo "Building Qt $qt_version for Windows into $prefix (several minutes)" >&2
(
  cd "$qt_build"
  "$src/configure" -prefix "$prefix" "${options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" >configure.log 2>&1 ||
    { tail -n 40 configure.log >&2; exit 1; }
  cmake --build . --parallel "$jobs" >build.log 2>&1 || { tail -n 40 build.log >&2; exit 1; }
  cmake --install . >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }
)
touch "$prefix/.complete"
rm -rf "$qt_build"
echo "$prefix"
