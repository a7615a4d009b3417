#!/usr/bin/env bash
# The Windows build under Wine on a private X server, driven by real X input: the program
# as a teacher gets it, started from the unpacked zip with no other files.
# Usage: wine_window_test.sh PATH/TO/inscribed-angle.exe WINEPREFIX
# Exits 0 when every check passed and 1 otherwise; a missing tool is a failure, never a skip.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=${1:?usage: wine_window_test.sh PATH/TO/inscribed-angle.exe WINEPREFIX}
export WINEPREFIX=${2:?usage: wine_window_test.sh PATH/TO/inscribed-angle.exe WINEPREFIX}
source "$here/../../scripts/windows/wine-env.sh"
wine_prepare_prefix
prefix=$WINEPREFIX

white="255 255 255" paleGreen="192 255 192" blue="0 0 255" red="255 0 0"
grey="128 128 128" black="0 0 0" darkGreen="0 128 0"

# Wine may show a new window blank for a moment more: the shot is taken once two in a row
# agree and show the blue mark below O.
stableShot() {
  local i
  for ((i = 0; i < 30; i++)); do
    e2e_save_window "$1.previous"
    sleep 0.2
    e2e_save_window "$1"
    compare -metric AE "$1.previous" "$1" null: 2>/dev/null &&
      [[ $(convert "$1" -format '%[fx:int(255*p{441,391}.r+.5)] %[fx:int(255*p{441,391}.b+.5)]' info:) == "0 255" ]] &&
      return 0
  done
  return 1
}

e2e_begin wine-window 300
mkdir -p "$E2E_ARTIFACTS"
# Under Wine a skip would hide a Windows build that was never tried.
e2e_start_display --optional || exit 1
E2E_START_SECONDS=60
# Wine's own processes of this prefix must see this display too.
wineserver -k 2>/dev/null
# lib.sh's QT_QPA_PLATFORM=xcb never reaches the Windows program (see wine-env.sh).
e2e_start_program env HOME="$HOME" LC_ALL="$LC_ALL" wine "$program"
e2e_wait_window '^円周角の定理'

# --- the window and the figure --------------------------------------------------------------

eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
e2e_check "the window's client area is 1014 x 700" test "$WIDTH x $HEIGHT" = "1014 x 700"
e2e_check "the caption is the title, two ideographic spaces and ' by Kestrin'" \
  test "$(xdotool getwindowname "$E2E_WINDOW")" = "円周角の定理　　 by Kestrin"

e2e_expect_window_pixel "pale green window ground, bottom left" 4 695 "$paleGreen"
e2e_expect_window_pixel "pale green just left of the canvas" 15 300 "$paleGreen"
e2e_expect_window_pixel "pale green just above the canvas" 300 55 "$paleGreen"
e2e_expect_canvas_pixel "white canvas, top left corner" 0 0 "$white"
e2e_expect_canvas_pixel "white canvas, bottom right corner" 877 629 "$white"
e2e_expect_window_pixel "pale green just right of the canvas" 894 300 "$paleGreen"
e2e_expect_window_pixel "pale green just below the canvas" 300 686 "$paleGreen"

# The start-up figure: O (425, 325), radius 250, P at 110°, A at 220°, B at 320°.
e2e_expect_canvas_pixel "blue central mark at its seed below O" 425 335 "$blue"
e2e_expect_canvas_pixel "red inscribed mark at its seed below P" 343 110 "$red"
# The pointer rests on the blank canvas, where nothing changes under it.
xdotool mousemove --window "$E2E_WINDOW" 700 600
e2e_check "the window settles" stableShot "$E2E_DIR/start-100.png"
cp "$E2E_DIR/start-100.png" "$E2E_ARTIFACTS/wine-start.png"

# --- a trace, then a drag of P ----------------------------------------------------------------

# P at 110° is about (339, 90) and A at 220° about (234, 486): the middle of the chord PA.
e2e_expect_canvas_pixel "the chord PA is black before the trace" 286 288 "$black"
e2e_click_control "Command7(0)"
e2e_expect_canvas_pixel "跡を残す lays the dark green trace over the chord PA" 286 288 "$darkGreen"

# P dragged along the circle, across A, onto the arc AB at 270°.
e2e_drag_canvas $(e2e_arc_points 425 325 250 110 270 5)
e2e_expect_canvas_pixel "grey central mark above O once P stands on the arc AB" 425 315 "$grey"
e2e_expect_canvas_pixel "black inscribed mark above P at 270°" 424 555 "$black"
e2e_expect_canvas_pixel "the trace stays where P was" 286 288 "$darkGreen"
e2e_click_control "Command7(1)"
e2e_expect_canvas_pixel "跡を消す takes the trace away" 286 288 "$white"

e2e_click_control "Command1"
e2e_expect_canvas_pixel "初期画面 brings the blue central mark back" 425 335 "$blue"
e2e_expect_canvas_pixel "and clears the black one" 424 555 "$white"

# --- the arc band ----------------------------------------------------------------------------

e2e_expect_canvas_pixel "no arc band before its box is ticked" 425 570 "$white"
e2e_click_control "Check5"
e2e_expect_canvas_pixel "ticking the arc box paints the red band on the lower arc" 425 570 "$red"
e2e_save_window "$E2E_ARTIFACTS/wine-band.png" 2>/dev/null || true
e2e_click_control "Check5"
e2e_expect_canvas_pixel "unticking it takes the band away" 425 570 "$white"

# --- printing with no printer ------------------------------------------------------------------

# Wine has no printer here, so 印刷 offers a PDF file through a save dialog once the name
# is given; the page must land in the file chosen there, and the program go on taking
# input (the memo checks below).
#
# With no window manager Wine leaves the X focus on the pointer's window, so a dialog gets
# the keys while the pointer rests on it; lib.sh's focus-based wait does not apply.
wine_dialog() {
  local id i
  for ((i = 0; i < 200; i++)); do
    for id in $(xdotool search --all --onlyvisible --pid "$E2E_PROGRAM_PID" --name "$1" 2>/dev/null); do
      [[ $id == "$E2E_WINDOW" || $id == "${2:-}" ]] && continue
      E2E_DIALOG=$id
      return 0
    done
    sleep 0.05
  done
  return 1
}

e2e_click_control "Command6"
if wine_dialog '^印刷$'; then
  e2e_pass "印刷 asks for the name"
  nameDialog=$E2E_DIALOG
  xdotool mousemove --window "$nameDialog" 5 5
  sleep 0.2
  e2e_type "Taro"
  e2e_key Return
  page=$E2E_DIR/taro.pdf
  if wine_dialog '^印刷$' "$nameDialog"; then
    e2e_pass "with no printer, a save dialog offers a PDF file"
    sleep 1
    xdotool mousemove --window "$E2E_DIALOG" 5 5
    sleep 0.2
    # The file name box has the focus; its text becomes the Windows path of the page.
    xdotool key End shift+Home BackSpace
    e2e_type "Z:${page//\//\\}"
    e2e_key Return
    for ((i = 0; i < 100; i++)); do
      [[ -s $page ]] && break
      sleep 0.1
    done
    sleep 0.5
    e2e_check "the page is written to the PDF file chosen there" pdfinfo "$page"
    e2e_check "and it holds one page" grep -q '^Pages: *1$' <(pdfinfo "$page" 2>/dev/null)
    e2e_check "with the name as text" grep -q 'Taro' <(pdftotext "$page" - 2>/dev/null)
  else
    e2e_save_window "$E2E_ARTIFACTS/wine-print-no-dialog.png" 2>/dev/null
    e2e_fail "with no printer, a save dialog offers a PDF file"
  fi
  e2e_check "the program survives printing with no printer" kill -0 "$E2E_PROGRAM_PID"
  e2e_check "and no dialog is left open" \
    test -z "$(xdotool search --all --onlyvisible --pid "$E2E_PROGRAM_PID" --name . | grep -vx "$E2E_WINDOW")"
else
  e2e_fail "印刷 asks for the name in a dialog titled 印刷"
fi

# --- the memo pen ------------------------------------------------------------------------------

e2e_click_control "Command3"
e2e_click_control "Option1(4)"
e2e_drag_canvas $(for ((x = 60; x <= 200; x += 10)); do echo "$x 610"; done)
e2e_expect_canvas_pixel "the memo stroke is red" 130 610 "$red"
e2e_expect_canvas_pixel "the canvas beside the stroke stays white" 130 625 "$white"
e2e_save_window "$E2E_ARTIFACTS/wine-memo.png" 2>/dev/null || true
e2e_click_canvas 700 600 3
e2e_expect_canvas_pixel "the right button wipes the memo" 130 610 "$white"

# --- display scaling at 150 % -----------------------------------------------------------------

# The same start in a prefix whose screen has 144 dpi, as a laptop at 150 %: the scale is
# rounded down to 1, and the window must be the one at 100 %, pixel for pixel (text too).
{
  kill "$E2E_PROGRAM_PID"
  wait "$E2E_PROGRAM_PID"
  wineserver -k
} 2>/dev/null
E2E_PROGRAM_PID=
export WINEPREFIX=$WINEPREFIX-150
wine_prepare_prefix
if [[ ! -f $WINEPREFIX/.dpi-144 ]]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null &&
    wineserver -w && touch "$WINEPREFIX/.dpi-144"
fi
rm -rf "$E2E_DIR/runtime" "$E2E_DIR/home"
wineserver -k 2>/dev/null
e2e_start_program env HOME="$HOME" LC_ALL="$LC_ALL" wine "$program"
E2E_WINDOW=
e2e_wait_window '^円周角の定理'
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
e2e_check "at 150 % the window is still 1014 x 700 pixels" test "$WIDTH x $HEIGHT" = "1014 x 700"
xdotool mousemove --window "$E2E_WINDOW" 700 600
e2e_expect_canvas_pixel "at 150 % the figure is drawn" 425 335 "$blue"
e2e_check "at 150 % the window settles" stableShot "$E2E_DIR/start-150.png"
cp "$E2E_DIR/start-150.png" "$E2E_ARTIFACTS/wine-start-150.png"
# Windows' style draws the check and option indicators by the DPI; everything the window
# itself sizes must not move. Width x height + left + top, in window pixels.
declare -A samePlaces=(
  ["the canvas"]="878x630+16+56"
  ["the title 円周角 (Label1)"]="99x33+32+8"
  ["the button 初期画面"]="81x33+912+8"
  ["the box caption 円周角に対する弧"]="64x50+934+262"
  ["the button 印刷"]="65x33+928+584"
)
for place in "${!samePlaces[@]}"; do
  crop=${samePlaces[$place]}
  e2e_check "at 150 % $place is the same, pixel for pixel, as at 100 %" \
    compare -metric AE "$E2E_DIR/start-100.png[$crop]" "$E2E_DIR/start-150.png[$crop]" null:
done

# --- what is left behind ------------------------------------------------------------------

e2e_check "the program is still running" kill -0 "$E2E_PROGRAM_PID"
{
  wineserver -k
  wait "$E2E_PROGRAM_PID"
  wineserver -w
} 2>/dev/null
E2E_PROGRAM_PID=
for WINEPREFIX in "$prefix" "$prefix-150"; do
  e2e_check "no process of the prefix ${WINEPREFIX##*/} outlives the test" \
    wine_leftovers "$E2E_XVFB_PID"
done
e2e_end
