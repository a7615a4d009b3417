#!/usr/bin/env bash
# What a teacher downloads for Windows: the zip's contents, the program's icon and version
# information, and the installer's silent install, its Start-menu entry and its silent
# uninstall under Wine, in a prefix with Japanese Windows' locale.
# Usage: windows_package_test.sh ZIP INSTALLER WINEPREFIX
# Exits 0 when every check passed and 1 otherwise; a missing tool is a failure, never a skip.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

zip=${1:?usage: windows_package_test.sh ZIP INSTALLER WINEPREFIX}
installer=${2:?usage: windows_package_test.sh ZIP INSTALLER WINEPREFIX}
export WINEPREFIX=${3:?usage: windows_package_test.sh ZIP INSTALLER WINEPREFIX}
source "$here/../../scripts/windows/wine-env.sh"

e2e_begin windows-package 420
for tool in /usr/bin/python3 wrestool file x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || { e2e_fail "$tool is installed"; e2e_end; exit 1; }
done

# --- the zip ---------------------------------------------------------------------------------

names=$(/usr/bin/python3 -c '
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(("utf8 " if i.flag_bits & 0x800 else "     ") + i.filename)' "$zip")
top=$(basename "$zip" .zip)
# Explorer's Extract All (すべて展開) makes a folder named after the zip: the program must lie
# at the zip's top to land in that folder, as the README says.
for file in inscribed-angle.exe はじめに.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
  Qt6PrintSupport.dll platforms/qwindows.dll styles/qmodernwindowsstyle.dll \
  translations/qtbase_ja.qm libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  e2e_check "the zip holds $file" grep -qxF -e "utf8 $file" -e "     $file" <<<"$names"
done
e2e_check "はじめに.txt is named in UTF-8 and flagged so" grep -qxF "utf8 はじめに.txt" <<<"$names"
e2e_check "no folder of the zip's own wraps them" \
  test -z "$(grep -vE '^.....((platforms|styles|translations)/)?[^/]+$' <<<"$names")"
e2e_check "the zip holds no Wine prefix" test -z "$(grep -e dosdevices -e drive_c <<<"$names")"

work=$E2E_DIR/zip
/usr/bin/python3 -m zipfile -e "$zip" "$work"
exe=$work/inscribed-angle.exe

# A symbol table is read by no Windows program at run time: a stripped file has none.
with_symbols() {
  local file
  while read -r file; do
    # Counted, not grep -q: an early end of grep would fail objdump and the pipe with it.
    (($(x86_64-w64-mingw32-objdump -t "$file" | grep -c '^\[ *[0-9]*\]'))) && echo "${file#"$work/"}"
  done < <(find "$work" -name '*.dll' -o -name '*.exe')
}
e2e_check "every program and DLL of the zip is stripped of its symbol table" \
  test -z "$(with_symbols)"

# --- the program's resources --------------------------------------------------------------------

# Debian 12's file says "PE32+ executable (GUI) x86-64", Debian 13's "PE32+ executable for
# MS Windows 5.02 (GUI), x86-64".
e2e_check "the program is a 64-bit Windows GUI program" \
  grep -Eq 'PE32\+ executable .*\(GUI\),? x86-64' <<<"$(file -b "$exe")"
e2e_check "it carries an icon group" grep -q 'type=14' <<<"$(wrestool -l "$exe")"
wrestool -x -t 14 "$exe" >"$E2E_DIR/icon.ico" 2>/dev/null
icons=$(icotool -l "$E2E_DIR/icon.ico" 2>/dev/null)
for size in 16 32 48 256; do
  e2e_check "the icon has the ${size} x ${size} picture" \
    grep -q -- "--width=$size --height=$size" <<<"$icons"
done
# The version resource's strings are UTF-16.
version=$(wrestool -x --raw -t 16 "$exe" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0')
e2e_check "its version information names the program" grep -q '円周角の定理' <<<"$version"
expected_version=$(sed -E 's/^inscribed-angle-([0-9.]+)-windows-x64$/\1/' <<<"$top")
e2e_check "and its version $expected_version" grep -q "$expected_version" <<<"$version"
# The Qt it ships, from Qt's own version resource: the fixed part's file version, after its
# signature 0xFEEF04BD, as four 16-bit numbers.
qt_version=$(wrestool -x --raw -t 16 "$work/Qt6Core.dll" 2>/dev/null | /usr/bin/python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack_from("<II", data, at + 8)
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}")' 2>/dev/null)
e2e_check "the zip ships Qt 6.8 (Qt6Core.dll is ${qt_version:-of no version})" \
  grep -qE '^6\.8\.[0-9]+$' <<<"$qt_version"

# --- the installer -----------------------------------------------------------------------------

e2e_check "the installer is a 64-bit Windows program" grep -q 'PE32+' <<<"$(file -b "$installer")"
unset DISPLAY
# Under another locale Wine writes the Start-menu entry's path in a code page that cannot
# hold 円周角の定理, and the entry leads nowhere.
wine_japanese_locale "$WINEPREFIX.locale"
wine_prepare_prefix
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
home=$WINEPREFIX/drive_c/users/$user
target="$home/AppData/Local/Programs/円周角の定理"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/円周角の定理.lnk"
uninstall_key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\InscribedAngle'
# A run that failed half-way may have left an installation behind, and one before Wine was
# kept out of the machine's menus an entry there.
rm -rf "$target" "$shortcut"
menus=${XDG_DATA_HOME:-$HOME/.local/share}/applications/wine
grep -rlF "WINEPREFIX=\"$WINEPREFIX\"" "$menus" 2>/dev/null | xargs -r -d '\n' rm -f

e2e_check "the silent install (/S) succeeds without administrator rights" wine "$installer" /S
wineserver -w
for file in inscribed-angle.exe はじめに.txt Qt6Widgets.dll platforms/qwindows.dll \
  translations/qtbase_ja.qm uninstall.exe; do
  e2e_check "it installs $file under %LOCALAPPDATA%\\Programs\\円周角の定理" test -f "$target/$file"
done
e2e_check "every file of the zip is installed as it is, and no other but the uninstaller" \
  diff -r -x uninstall.exe "$work" "$target"
installed=$(find "$target" -type f 2>/dev/null | wc -l)
e2e_check "the Start menu has the entry 円周角の定理" test -f "$shortcut"
e2e_check "and this machine's own menus none" \
  bash -c '! grep -rqF "WINEPREFIX=\"$1\"" "$2"' - "$WINEPREFIX" "$menus"
entry=$(grep -A30 -i "^\[$uninstall_key\]" "$WINEPREFIX/user.reg" | sed '/^$/q')
# Wine's registry file writes each character beyond ASCII as \x and four hex digits.
escaped=$(/usr/bin/python3 -c 'import sys; print("".join("\\x%04x" % ord(c) for c in sys.argv[1]))' 円周角の定理)
e2e_check "Windows' list of programs names it" grep -qF "\"DisplayName\"=\"$escaped\"" <<<"$entry"
e2e_check "with its uninstaller" grep -q '"UninstallString"=.*uninstall.exe' <<<"$entry"
e2e_check "and its publisher" grep -qxF '"Publisher"="Kestrin"' <<<"$entry"
# Windows shows the size in KB; NSIS counts each file's bytes, as du does with --apparent-size.
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
disk=$(du -sk --apparent-size "$target" 2>/dev/null | cut -f1)
e2e_check "and its size, ${disk:-0} KB" test -n "$size" -a "$((16#${size:-0}))" -ge "$((${disk:-0} - 64))" \
  -a "$((16#${size:-0}))" -le "$((${disk:-0} + 64))" -a "${disk:-0}" -gt 0

# The entry started as Explorer starts it, on a private X server: the program's window must
# appear, from the installed program.
if e2e_start_display --optional; then
  wineserver -k 2>/dev/null
  # start waits on a message box when the entry leads nowhere: the prefix's end stops it.
  wine start /unix "$shortcut" >"$E2E_DIR/start.log" 2>&1 &
  starter=$!
  linked=
  for ((i = 0; i < 600; i++)); do
    linked=$(xdotool search --all --onlyvisible --name '^円周角の定理' 2>/dev/null | head -n 1)
    [[ -n $linked ]] && break
    sleep 0.1
  done
  e2e_check "the Start-menu entry starts the program: its window appears" test -n "$linked"
  started=$( [[ -n $linked ]] && tr '\0' ' ' <"/proc/$(xdotool getwindowpid "$linked")/cmdline")
  e2e_check "from the installed folder" \
    grep -qF 'Programs\円周角の定理\inscribed-angle.exe' <<<"$started"
  wineserver -k 2>/dev/null
  wait "$starter"
  wineserver -w
else
  e2e_fail "the Start-menu entry starts the program: no X server for its window"
fi

# Once, on a loaded 2-core machine with a new prefix, Wine ended the uninstaller at once
# with a failure and no word, while every later run went through; so a failed start is
# said and tried once more, and only a second failure fails the check.
uninstall() {
  local status
  wine "$target/uninstall.exe" /S && return 0
  status=$?
  echo "note - the uninstaller's first start ended with status $status; started it again" \
    >"$E2E_DIR/uninstall.note"
  wineserver -w
  wine "$target/uninstall.exe" /S
}
e2e_check "the silent uninstall succeeds" uninstall
[[ -f $E2E_DIR/uninstall.note ]] && cat "$E2E_DIR/uninstall.note"
# The uninstaller runs on from a copy of itself; the server ends when it has finished.
wineserver -w
# An installer that wrote nothing would leave nothing to remove: the check needs both.
e2e_check "the uninstaller removes every installed file ($installed) and the folder" \
  test "$installed" -gt 1 -a ! -e "$target"
e2e_check "and the Start-menu entry" test ! -e "$shortcut"
e2e_check "and the entry in Windows' list of programs" \
  bash -c "! grep -qi '^\[$uninstall_key\]' '$WINEPREFIX/user.reg'"
wineserver -k 2>/dev/null
wineserver -w
e2e_check "no process of the prefix outlives the test" wine_leftovers "$E2E_XVFB_PID"

e2e_end
