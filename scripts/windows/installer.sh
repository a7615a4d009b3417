#!/usr/bin/env bash
# The installer of the Windows build, from the staged files: they are listed for the
# install and the uninstall sections, so that the uninstaller removes exactly what was
# installed.
# Usage: installer.sh STAGE WORK_DIR INSTALLER VERSION ICON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
stage=$1 nsis=$2 installer=$3 version=$4 icon=$5

rm -rf "$nsis"
mkdir -p "$nsis"
(
  cd "$stage"
  find . -type d | sort | while read -r d; do
    d=${d#.}
    d=${d#/}
    echo "SetOutPath \"\$INSTDIR${d:+\\${d//\//\\}}\""
    find "./$d" -maxdepth 1 -type f | sort | while read -r f; do
      echo "File \"$stage/${f#./}\""
    done
  done
) >"$nsis/files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r f; do
    f=${f#./}
    echo "Delete \"\$INSTDIR\\${f//\//\\}\""
  done
  find . -type d ! -name . | sort -r | while read -r d; do
    d=${d#./}
    echo "RMDir \"\$INSTDIR\\${d//\//\\}\""
  done
) >"$nsis/unfiles.nsh"
# makensis reads the scripts' UTF-8 by the locale: under none (a bare machine has no LANG)
# it crashes on the first file name that is not ASCII (はじめに.txt).
LC_ALL=C.UTF-8 makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$installer" \
  -DICON="$icon" -DFILES="$nsis/files.nsh" -DUNFILES="$nsis/unfiles.nsh" \
  "$root/windows/installer.nsi" >"$nsis/makensis.log" ||
  { cat "$nsis/makensis.log" >&2; exit 1; }
