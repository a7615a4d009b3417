#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, with the cross-built Qt's and the MinGW
# runtime's DLLs (the build's copy of them) on its search path. The prefix is made on first use; runs that start
# together share it and wait for each other while it is made.
# Usage: wine-run.sh QT_PREFIX RUNTIME_DIR WINEPREFIX PROGRAM.exe [ARG...]
set -euo pipefail

qt=$1
runtime=$2
export WINEPREFIX=$3
shift 3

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

export WINEPATH="$(wine_path "$qt/bin");$(wine_path "$runtime")"
exec wine "$@"
