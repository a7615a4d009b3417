#!/usr/bin/env bash
# The browser benchmark's floor: a bare Qt window for WebAssembly, built with the cached Qt
# that the program is built with, into BUILD_DIR/floor.
# Usage: build-floor.sh BUILD_DIR JOBS
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}

source "$root/scripts/build-root.sh"
if [ -z "${INSCRIBED_IN_BUILD_ROOT:-}" ] && ! host_has_shipped_qt; then
  in_build_root "$root" "$(dirname "$build")" -- bash "$0" "$build" "$jobs"
  exit
fi

qt=$(bash "$here/build-qt.sh" "$(dirname "$build")" "$jobs" | tail -n 1)
export EMSDK="$qt/emsdk" EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs
floor="$build/floor"
if [ "$(cat "$floor/qt-prefix.txt" 2>/dev/null)" != "$qt" ]; then
  rm -rf "$floor"
  mkdir -p "$floor"
  "$qt/bin/qt-cmake" -S "$root/bench/web/floor" -B "$floor" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    >"$floor/configure.log" 2>&1 || { tail -n 40 "$floor/configure.log" >&2; exit 1; }
  echo "$qt" >"$floor/qt-prefix.txt"
fi
cmake --build "$floor" --parallel "$jobs" >"$floor/build.log" 2>&1 ||
  { tail -n 40 "$floor/build.log" >&2; exit 1; }
