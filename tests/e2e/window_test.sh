#!/usr/bin/env bash
# The built program under a private X server, driven by real X input.
# Usage: window_test.sh PATH/TO/inscribed-angle
# Exits 0 when every check passed, 1 when one failed, 77 when no X server can be started.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

program=${1:?usage: window_test.sh PATH/TO/inscribed-angle}
white="255 255 255"
paleGreen="192 255 192"

e2e_begin window 30
e2e_start_display
e2e_start_program "$program"
e2e_wait_window '^円周角の定理'

# --- the window ---------------------------------------------------------------------------

eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
e2e_check "the window is 1014 x 700" test "$WIDTH x $HEIGHT" = "1014 x 700"
e2e_check "the caption is the title, two ideographic spaces and ' by Kestrin'" \
  test "$(xdotool getwindowname "$E2E_WINDOW")" = "円周角の定理　　 by Kestrin"
if command -v xprop >/dev/null; then
  # Older tools, xdotool's search among them, read the title from WM_NAME.
  e2e_check "the older title property holds the same caption" grep -qF '"円周角の定理　　 by Kestrin"' \
    <(LC_ALL=C.UTF-8 xprop -id "$E2E_WINDOW" WM_NAME)
  e2e_check "the window carries the program icon" \
    grep -q 'Icon (48 x 48)' <(xprop -id "$E2E_WINDOW" _NET_WM_ICON)
fi

e2e_expect_window_pixel "pale green window ground, bottom left" 4 695 "$paleGreen"
e2e_expect_window_pixel "pale green window ground, below the canvas" 500 692 "$paleGreen"
e2e_expect_window_pixel "pale green just left of the canvas" 15 300 "$paleGreen"
e2e_expect_window_pixel "pale green just above the canvas" 300 55 "$paleGreen"
e2e_expect_canvas_pixel "white canvas, top left corner" 0 0 "$white"
e2e_expect_canvas_pixel "white canvas, bottom left corner" 0 629 "$white"
e2e_expect_canvas_pixel "white canvas, bottom right corner" 877 629 "$white"
e2e_expect_canvas_pixel "white canvas, top right corner" 877 0 "$white"
e2e_expect_window_pixel "pale green just right of the canvas" 894 300 "$paleGreen"
e2e_expect_window_pixel "pale green just below the canvas" 300 686 "$paleGreen"

# --- the figure ---------------------------------------------------------------------------

blue="0 0 255" red="255 0 0" grey="128 128 128" black="0 0 0"

# The start-up figure: O (425, 325), radius 250, P at 110°, A at 220°, B at 320°.
e2e_expect_canvas_pixel "blue central mark at its seed below O" 425 335 "$blue"
e2e_expect_canvas_pixel "red inscribed mark at its seed below P" 343 110 "$red"

# P dragged along the circle, across A, onto the arc AB at 270°.
e2e_drag_canvas $(e2e_arc_points 425 325 250 110 270 5)
e2e_expect_canvas_pixel "grey central mark above O once P stands on the arc AB" 425 315 "$grey"
e2e_expect_canvas_pixel "black inscribed mark above P at 270°" 424 555 "$black"

e2e_click_control "Command1"
e2e_expect_canvas_pixel "初期画面 brings the blue central mark back" 425 335 "$blue"
e2e_expect_canvas_pixel "and the red inscribed mark" 343 110 "$red"
e2e_expect_canvas_pixel "and clears the black one" 424 555 "$white"

# --- the arc band --------------------------------------------------------------------------

e2e_expect_canvas_pixel "no arc band before its box is ticked" 425 570 "$white"
e2e_click_control "Check5"
e2e_expect_canvas_pixel "ticking the arc box paints the red band on the lower arc" 425 570 "$red"
# Straight down from O: the band reaches radius 247.5, the circle's outline 248 to 252.
e2e_expect_canvas_pixel "the band shows up to the circle's outline" 425 572 "$red"
e2e_expect_canvas_pixel "the circle's outline runs on radius 250" 425 574 "$black"
e2e_expect_canvas_pixel "and ends at radius 252" 425 577 "$white"
e2e_expect_canvas_pixel "and the central mark again" 425 335 "$blue"
e2e_drag_canvas $(e2e_arc_points 425 325 250 110 270 5)
e2e_expect_canvas_pixel "the band follows P's move to the upper arc, black" 425 80 "$black"
e2e_expect_canvas_pixel "the lower band is gone" 321 547 "$white"
e2e_click_control "Command1"
e2e_expect_canvas_pixel "初期画面 keeps the box ticked: the red band is back" 425 570 "$red"

# --- printing, with no printer ------------------------------------------------------------

# One landscape page, once the file is complete.
landscapePage() {
  local i info
  for ((i = 0; i < 50; i++)); do
    info=$(pdfinfo "$1" 2>/dev/null) && break
    sleep 0.1
  done
  grep -q '^Pages: *1$' <<<"$info" &&
    awk '/^Page size:/ { exit !($3 > $5) }' <<<"$info"
}

if command -v pdfinfo >/dev/null; then
  e2e_click_control "Command6"
  if e2e_wait_dialog '^印刷$'; then
    nameDialog=$E2E_DIALOG
    e2e_type "Taro"
    e2e_key Return
    # Without a printer the print dialog offers a PDF file; its default button prints.
    if e2e_wait_dialog '^印刷$' "$nameDialog"; then
      e2e_key Return
      e2e_check "with no printer, 印刷 writes the window on one landscape page of a PDF" \
        landscapePage "$E2E_HOME/print.pdf"
    fi
  fi
fi

# --- the memo pens -------------------------------------------------------------------------

# A stroke with the thick red pen, away from the figure.
e2e_click_control "Command3"
e2e_click_control "Option1(4)"
e2e_drag_canvas $(for ((x = 60; x <= 200; x += 10)); do echo "$x 610"; done)
e2e_expect_canvas_pixel "the memo stroke is red" 130 610 "$red"
e2e_expect_canvas_pixel "the canvas beside the stroke stays white" 130 625 "$white"
e2e_click_canvas 700 600 3
e2e_expect_canvas_pixel "the right button wipes the memo" 130 610 "$white"
e2e_expect_canvas_pixel "and paints the marks again" 425 335 "$blue"

e2e_end
