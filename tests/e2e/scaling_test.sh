#!/usr/bin/env bash
# Display scaling: on a screen of 144 dpi (150 %) the scale factor is rounded down to 1,
# so the window keeps its size and exact pixels, its text included, as at 96 dpi.
# Usage: scaling_test.sh PATH/TO/inscribed-angle
# Exits 0 when every check passed, 1 when one failed, 77 when no X server can be started.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

program=${1:?usage: scaling_test.sh PATH/TO/inscribed-angle}

e2e_begin scaling 60
e2e_start_display
command -v xrdb >/dev/null || e2e_skip "xrdb is not installed (scripts/install-deps.sh installs it)"

# Starts the program with the X resources' dpi, rests the pointer on the blank canvas and
# saves the window into FILE.
startAt() {
  local dpi=$1 file=$2
  echo "Xft.dpi: $dpi" | xrdb -merge
  rm -rf "$E2E_DIR/runtime" "$E2E_DIR/home"
  e2e_start_program "$program"
  e2e_wait_window '^円周角の定理'
  eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
  e2e_check "at $dpi dpi the window is 1014 x 700 pixels" test "$WIDTH x $HEIGHT" = "1014 x 700"
  xdotool mousemove --window "$E2E_WINDOW" 700 600
  e2e_expect_canvas_pixel "at $dpi dpi the blue central mark is at its seed below O" \
    425 335 "0 0 255"
  e2e_save_window "$file"
  kill "$E2E_PROGRAM_PID"
  wait "$E2E_PROGRAM_PID" 2>/dev/null
  E2E_PROGRAM_PID= E2E_WINDOW=
}

startAt 96 "$E2E_DIR/at-96.png"
startAt 144 "$E2E_DIR/at-144.png"
# The style draws the check and option indicators by the DPI; everything the window itself
# sizes must not move. Width x height + left + top, in window pixels.
declare -A samePlaces=(
  ["the canvas"]="878x630+16+56"
  ["the title 円周角 (Label1)"]="99x33+32+8"
  ["the button 初期画面"]="81x33+912+8"
  ["the caption ５カ所まで"]="80x14+912+346"
  ["the button 印刷"]="65x33+928+584"
)
for place in "${!samePlaces[@]}"; do
  crop=${samePlaces[$place]}
  e2e_check "at 144 dpi $place is the same, pixel for pixel, as at 96 dpi" \
    compare -metric AE "$E2E_DIR/at-96.png[$crop]" "$E2E_DIR/at-144.png[$crop]" null:
done

e2e_end
