#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, with the cross-built Qt's and the MinGW
# runtime's DLLs on its search path. The prefix is made on first use; runs that start
# together share it and wait for each other while it is made.
# Usage: wine-run.sh QT_PREFIX WINEPREFIX PROGRAM.exe [ARG...]
set -euo pipefail

qt=$1
export WINEPREFIX=$2
shift 2

source "$(dirname "$0")/wine-env.sh"
wine_prepare_prefix
# Qt's offscreen platform on Windows reads fonts from one folder only: the Japanese faces
# Debian has, as the Linux build's tests use them.
if [[ -z ${QT_QPA_FONTDIR:-} ]]; then
  fonts="$WINEPREFIX.fonts"
  if [[ ! -d $fonts ]]; then
    # Each run fills a folder of its own and renames it into place, which only the first
    # rename does: runs that start together must not fill or move each other's folder.
    part=$(mktemp -d "$fonts.part.XXXXXX")
    find /usr/share/fonts/opentype/ipafont-gothic /usr/share/fonts/opentype/ipafont-mincho \
      -name '*.ttf' -exec ln -sf {} "$part/" \;
    mv -T "$part" "$fonts" 2>/dev/null || rm -rf "$part"
  fi
  export QT_QPA_FONTDIR=$(wine_path "$fonts")
fi
# Qt on Windows sends test output and warnings to the debugger unless told otherwise.
export QT_FORCE_STDERR_LOGGING=1
wine_forward_qt_env

gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
thread_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="$(wine_path "$qt/bin");$(wine_path "$gcc_runtime");$(wine_path "$thread_runtime")"
exec wine "$@"
