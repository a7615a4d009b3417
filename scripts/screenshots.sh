#!/usr/bin/env bash
# Makes the README's screenshots from the built program on a private X server, driven by
# real X input like the end-to-end test: screenshot-initial.png (the window as it starts)
# and screenshot-aids.png (read-outs, arc band, auxiliary line, grid and two traces), into
# docs/ unless told another folder (the test tests/e2e/screenshots_test.sh compares the two).
# Usage: scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   (default build, docs)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/tests/e2e/lib.sh"

build=${1:-$repo/build}
out=${2:-$repo/docs}
program=$build/app/inscribed-angle
[[ -x $program ]] || {
  echo "no program at $program; build it first (make build)"
  exit 1
}

save() {
  e2e_check "saved ${1#"$repo"/}" e2e_save_window "$1"
}

# Lets the window paint what the last clicks changed.
settle() {
  sleep 0.5
}

e2e_begin screenshots 60
e2e_start_display
e2e_start_program "$program"
e2e_wait_window '^円周角の定理'
e2e_expect_window_pixel "the window has painted" 4 695 "192 255 192" >/dev/null
settle
save "$out/screenshot-initial.png"

for control in "Check2(1)" "Check2(0)" "Check5" "Check4" "Command4"; do
  e2e_click_control "$control"
done
# Traces of P at 110° and at 150°, then P at 60°: three inscribed angles on the same arc.
e2e_click_control "Command7(0)"
e2e_drag_canvas $(e2e_arc_points 425 325 250 110 150 5)
e2e_click_control "Command7(0)"
e2e_drag_canvas $(e2e_arc_points 425 325 250 150 60 -5)
settle
save "$out/screenshot-aids.png"
e2e_end
