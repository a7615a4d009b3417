# End-to-end checks of the built program: a private X server, real X input, pixels read
# from screenshots. Source this file, then:
#
#   e2e_begin NAME [SECONDS]        temp dir, clean-up trap, time limit (default 30 s)
#   e2e_start_display [--optional]  Xvfb on a free display; skips when it cannot start
#   e2e_start_program CMD [ARG...]  runs the program on that display
#   e2e_wait_window TITLE_REGEX     waits for its visible window; sets E2E_WINDOW
#   e2e_wait_dialog TITLE_REGEX [EXCEPT_ID]   waits for a focused dialog; sets E2E_DIALOG
#   e2e_click_canvas X Y [BUTTON]   click at a canvas pixel (button 1 left, 3 right)
#   e2e_click_control NAME          click a control by its design name, e.g. "Check2(1)"
#   e2e_drag_canvas X Y X Y ...     press at the first point, move through the rest, release
#   e2e_type TEXT, e2e_key KEY      keyboard input to the focused window
#   e2e_arc_points CX CY R FROM TO STEP   canvas points along a circle, degrees ccw
#   e2e_expect_canvas_pixel WHAT X Y "R G B" [TOL]  and e2e_expect_window_pixel
#   e2e_take_shot, e2e_canvas_pixel X Y    a screenshot, and "R G B" of one of its pixels
#   e2e_check WHAT CMD [ARG...]     passes when the command succeeds; quiet unless not
#   e2e_save_window FILE            a PNG of the window
#   e2e_end                         checks the program has not crashed, prints the tally;
#                                   exit status 1 when a check failed
#   e2e_on_cleanup CMD [ARG...]     runs CMD at clean-up, after the program has ended
#   e2e_need TOOL...                skips, or fails when CI=true, when a tool is missing
#
# Pixel checks wait up to E2E_SETTLE_MS milliseconds for the window to show the expected
# colour, so no check needs a sleep after an action. A script exits 77 (skipped) when the tools
# or the X server are missing, and fails instead when CI=true. Screenshots of failed checks go
# to E2E_ARTIFACTS.

# Where the canvas gamen's drawing area lies in the window, in window pixels.
readonly E2E_CANVAS_LEFT=16 E2E_CANVAS_TOP=56

# Design places of the controls the checks click: left, top, width, height in twips
# (15 twips to the pixel), as the window's design table holds them.
declare -gA E2E_CONTROLS=(
  ["Command1"]="13680 120 1215 495"    # 初期画面
  ["Command2"]="13680 9600 1215 495"   # 終了
  ["Command3"]="8160 120 855 495"      # メモ
  ["Command4"]="13920 960 975 495"     # 方眼
  ["Command5"]="3840 120 855 495"      # 直線
  ["Command6"]="13920 8760 975 495"    # 印刷
  ["Command7(0)"]="13680 5400 1215 495" # 跡を残す
  ["Command7(1)"]="13680 6360 1215 495" # 跡を消す
  ["Check2(0)"]="13800 2880 1095 375"  # 中心角
  ["Check2(1)"]="13800 1800 1095 375"  # 円周角
  ["Check3"]="13800 8040 1095 375"     # nonClear
  ["Check4"]="13800 7320 1095 375"     # 補助線
  ["Check5"]="13800 3960 1095 735"     # 円周角に対する弧
  ["Option1(0)"]="9600 360 855 255"    # 細字 赤
  ["Option1(4)"]="9600 120 855 255"    # 太字 赤
  ["Option1(6)"]="10800 120 855 255"   # 太字 青
)

E2E_SETTLE_MS=${E2E_SETTLE_MS:-1500}
E2E_PASSED=0
E2E_FAILED=0
E2E_NAME=e2e
E2E_DIR=
E2E_WINDOW=
E2E_DIALOG=
E2E_HOME=
E2E_DISPLAY=
E2E_XVFB_PID=
E2E_PROGRAM_PID=
E2E_WATCHDOG_PID=
E2E_SHOT=
E2E_SHOT_STALE=1
E2E_CLEANUPS=()

e2e_begin() {
  E2E_NAME=$1
  local limit=${2:-30}
  E2E_ARTIFACTS=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/e2e-$E2E_NAME.XXXXXX")
  E2E_SHOT=$E2E_DIR/shot.ppm
  trap e2e_cleanup EXIT
  trap 'e2e_time_up' USR1
  # The watchdog waits on a pipe that nobody writes rather than running sleep: killing it
  # then leaves no process behind to hold the test's output open.
  mkfifo "$E2E_DIR/never"
  (
    exec >/dev/null 2>&1
    read -r -t "$limit" <>"$E2E_DIR/never" || true
    kill -USR1 $$
  ) &
  E2E_WATCHDOG_PID=$!
}

e2e_time_up() {
  echo "FAIL - $E2E_NAME did not finish within its time limit"
  E2E_FAILED=$((E2E_FAILED + 1))
  e2e_keep_artifact "time-limit"
  exit 1
}

e2e_cleanup() {
  local status=$?
  trap - EXIT USR1
  if [[ -n $E2E_WATCHDOG_PID ]]; then
    kill "$E2E_WATCHDOG_PID" 2>/dev/null
    wait "$E2E_WATCHDOG_PID" 2>/dev/null
  fi
  if [[ -n $E2E_PROGRAM_PID ]]; then
    kill "$E2E_PROGRAM_PID" 2>/dev/null
    wait "$E2E_PROGRAM_PID" 2>/dev/null
  fi
  if [[ -n $E2E_XVFB_PID ]]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  local cleanup
  for cleanup in "${E2E_CLEANUPS[@]}"; do
    eval "$cleanup" >/dev/null 2>&1
  done
  if [[ $status -ne 0 && $status -ne 77 && -n $E2E_DIR ]]; then
    local log
    for log in "$E2E_DIR"/program.log "$E2E_DIR"/import.log; do
      [[ -s $log ]] || continue
      echo "--- ${log##*/}"
      tail -n 20 "$log"
    done
  fi
  [[ -n $E2E_DIR ]] && rm -rf "$E2E_DIR"
  exit "$status"
}

e2e_skip() {
  # On a CI machine (CI=true) a missing tool or X server is a broken set-up: fail loudly.
  if [[ ${CI:-} == true ]]; then
    echo "FAIL - $E2E_NAME cannot run: $*"
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}

e2e_on_cleanup() {
  E2E_CLEANUPS+=("$(printf '%q ' "$@")")
}

# A missing tool is a failure on CI, where everything is meant to be installed.
e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    if [[ ${CI:-} == true ]]; then
      echo "FAIL - $tool is not installed (scripts/install-deps.sh installs it)"
      exit 1
    fi
    e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}

# With --optional it returns 1 instead of skipping the whole script.
e2e_start_display() {
  local tool reason=
  for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null && continue
    reason="$tool is not installed (scripts/install-deps.sh installs it)"
    break
  done
  [[ -z $reason ]] && e2e_launch_xvfb
  [[ -n $E2E_DISPLAY ]] && return 0
  if [[ -z $reason ]]; then
    reason="no X server could be started"
    [[ -s $E2E_DIR/xvfb.log ]] && reason+=" (Xvfb: $(tail -n 1 "$E2E_DIR/xvfb.log"))"
  fi
  [[ ${1:-} == --optional && ${CI:-} != true ]] || e2e_skip "$reason"
  echo "skipped: $reason"
  return 1
}

e2e_launch_xvfb() {
  : >"$E2E_DIR/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$E2E_DIR/display" >"$E2E_DIR/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  # Xvfb writes the display number, then a newline, once it accepts clients.
  local i number=
  for ((i = 0; i < 100; i++)); do
    # read succeeds only on a whole line.
    read -r number <"$E2E_DIR/display" && [[ -n $number ]] && break
    number=
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -z $number ]]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=
    return 1
  fi
  E2E_DISPLAY=:$number
  export DISPLAY=$E2E_DISPLAY
}

# The program gets a home of its own (E2E_HOME) and a print server that does not exist, so
# a test never reaches a real printer: printing offers only a PDF file. A test with a
# private print server of its own names its socket in E2E_CUPS_SERVER. It starts with no
# locale, as on a bare machine, where what it needs it must set itself.
e2e_start_program() {
  mkdir -m 700 "$E2E_DIR/runtime" "$E2E_DIR/home"
  E2E_HOME=$E2E_DIR/home
  local -a nolocale=() name
  for name in LANG LANGUAGE "${!LC_@}"; do nolocale+=(-u "$name"); done
  env -u WAYLAND_DISPLAY -u PRINTER -u LPDEST "${nolocale[@]}" QT_QPA_PLATFORM=xcb \
    DISPLAY="$E2E_DISPLAY" XDG_RUNTIME_DIR="$E2E_DIR/runtime" HOME="$E2E_HOME" \
    CUPS_SERVER="${E2E_CUPS_SERVER:-$E2E_DIR/no-cups}" "$@" >"$E2E_DIR/program.log" 2>&1 &
  E2E_PROGRAM_PID=$!
}

# A program under Wine may take longer to show its first window: E2E_START_SECONDS.
e2e_wait_window() {
  local regex=$1 i limit=$((${E2E_START_SECONDS:-5} * 20))
  for ((i = 0; i < limit; i++)); do
    E2E_WINDOW=$(xdotool search --all --onlyvisible --pid "$E2E_PROGRAM_PID" --name "$regex" 2>/dev/null | head -n 1)
    [[ -n $E2E_WINDOW ]] && return 0
    if ! kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
      echo "FAIL - the program ended before showing a window titled /$regex/"
      exit 1
    fi
    sleep 0.05
  done
  echo "FAIL - no visible window titled /$regex/ within $((limit / 20)) s"
  exit 1
}

# Waits for a window of the program titled TITLE_REGEX, other than the main window and
# than EXCEPT, to hold the keyboard focus (a modal dialog takes it); sets E2E_DIALOG.
e2e_wait_dialog() {
  local regex=$1 except=${2:-} i id
  for ((i = 0; i < 100; i++)); do
    for id in $(xdotool search --all --onlyvisible --pid "$E2E_PROGRAM_PID" --name "$regex" 2>/dev/null); do
      [[ $id == "$E2E_WINDOW" || $id == "$except" ]] && continue
      if [[ $(xdotool getwindowfocus 2>/dev/null) == "$id" ]]; then
        E2E_DIALOG=$id
        return 0
      fi
    done
    sleep 0.05
  done
  e2e_fail "a dialog titled /$regex/ takes the keyboard focus within 5 s"
  return 1
}

# --- input -----------------------------------------------------------------------------

# ASCII text to the focused window; "Return", "Escape" and the like with e2e_key. xdotool
# types nothing under a locale that is not UTF-8, and a bare machine has none.
e2e_type() {
  LC_ALL=C.UTF-8 xdotool type --delay 20 "$1"
  E2E_SHOT_STALE=1
}

e2e_key() {
  xdotool key "$1"
  E2E_SHOT_STALE=1
}

e2e_click_window() {
  local x=$1 y=$2 button=${3:-1}
  xdotool mousemove --window "$E2E_WINDOW" "$x" "$y" click "$button"
  E2E_SHOT_STALE=1
}

e2e_click_canvas() {
  e2e_click_window $(($1 + E2E_CANVAS_LEFT)) $(($2 + E2E_CANVAS_TOP)) "${3:-1}"
}

# Check boxes and option buttons take the click on their indicator, at the left edge;
# push buttons in their middle.
e2e_click_control() {
  local name=$1 place
  place=${E2E_CONTROLS[$name]:?"no design place for control $name"}
  local left top width height
  read -r left top width height <<<"$place"
  left=$((left / 15)) top=$((top / 15)) width=$((width / 15)) height=$((height / 15))
  case $name in
  Check* | Option*) e2e_click_window $((left + 7)) $((top + height / 2)) ;;
  *) e2e_click_window $((left + width / 2)) $((top + height / 2)) ;;
  esac
}

# Qt merges pointer moves that arrive back to back, so each step waits 5 ms.
e2e_drag_canvas() {
  local -a args=()
  local x y first=1
  while (($# >= 2)); do
    x=$(($1 + E2E_CANVAS_LEFT)) y=$(($2 + E2E_CANVAS_TOP))
    shift 2
    args+=(mousemove --window "$E2E_WINDOW" "$x" "$y")
    if ((first)); then
      args+=(mousedown 1)
      first=0
    fi
    args+=(sleep 0.005)
  done
  args+=(mouseup 1)
  xdotool "${args[@]}"
  E2E_SHOT_STALE=1
}

# Whole canvas pixels on the circle about (CX, CY), from one angle to another in steps,
# counter-clockwise on the screen; prints "x y x y ...".
e2e_arc_points() {
  awk -v cx="$1" -v cy="$2" -v r="$3" -v from="$4" -v to="$5" -v step="$6" 'BEGIN {
    pi = atan2(0, -1)
    if (step == 0) step = 1
    n = int((to - from) / step); if (n < 0) n = -n
    for (i = 0; i <= n; i++) {
      a = (i == n ? to : from + i * step) * pi / 180
      printf "%d %d ", int(cx + r * cos(a) + 0.5), int(cy - r * sin(a) + 0.5)
    }
  }'
}

# --- screenshots and pixels -----------------------------------------------------------

e2e_now_ms() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now / 1000))
}

e2e_take_shot() {
  import -window "$E2E_WINDOW" -depth 8 ppm:"$E2E_SHOT" 2>>"$E2E_DIR/import.log" || return 1
  E2E_SHOT_STALE=0
}

# Prints "R G B" of a window pixel of the latest screenshot.
e2e_window_pixel() {
  local x=$1 y=$2 magic width height max
  {
    read -r magic
    read -r width height
    read -r max
  } <"$E2E_SHOT"
  [[ $magic == P6 && $max == 255 ]] || return 1
  ((x >= 0 && y >= 0 && x < width && y < height)) || return 1
  local header=$((${#magic} + ${#width} + ${#height} + ${#max} + 4))
  local -a rgb
  read -r -a rgb < <(od -An -tu1 -j $((header + (y * width + x) * 3)) -N3 "$E2E_SHOT")
  echo "${rgb[*]}"
}

e2e_canvas_pixel() {
  e2e_window_pixel $(($1 + E2E_CANVAS_LEFT)) $(($2 + E2E_CANVAS_TOP))
}

e2e_expect_window_pixel() {
  e2e_expect_pixel "$1" "$2" "$3" "$4" "${5:-0}" "window pixel ($2, $3)"
}

e2e_expect_canvas_pixel() {
  e2e_expect_pixel "$1" $(($2 + E2E_CANVAS_LEFT)) $(($3 + E2E_CANVAS_TOP)) "$4" "${5:-0}" \
    "canvas pixel ($2, $3)"
}

# WHAT, window x and y, "R G B", tolerance, the place as the failure names it.
e2e_expect_pixel() {
  local what=$1 x=$2 y=$3 tolerance=$5 place=$6 r g b
  read -r r g b <<<"$4"
  local deadline=$(($(e2e_now_ms) + E2E_SETTLE_MS)) got
  local -a c
  while :; do
    if ((E2E_SHOT_STALE)); then e2e_take_shot || break; fi
    got=$(e2e_window_pixel "$x" "$y") || break
    read -r -a c <<<"$got"
    if ((c[0] - r <= tolerance && r - c[0] <= tolerance &&
      c[1] - g <= tolerance && g - c[1] <= tolerance &&
      c[2] - b <= tolerance && b - c[2] <= tolerance)); then
      e2e_pass "$what"
      return 0
    fi
    (($(e2e_now_ms) < deadline)) || break
    sleep 0.1
    E2E_SHOT_STALE=1
  done
  e2e_fail "$what" "$place is (${got:-unreadable}), expected ($r $g $b) ±$tolerance"
  return 1
}

# Without the date chunks the file changes only when the window does.
e2e_save_window() {
  import -window "$E2E_WINDOW" -strip -define png:exclude-chunk=date,time png:"$1"
}

# --- tally ----------------------------------------------------------------------------

e2e_pass() {
  echo "ok   - $1"
  E2E_PASSED=$((E2E_PASSED + 1))
}

e2e_fail() {
  echo "FAIL - $1${2:+: $2}"
  E2E_FAILED=$((E2E_FAILED + 1))
  e2e_keep_artifact "$1"
}

# The command's output is shown only when it fails.
e2e_check() {
  local what=$1 output
  shift
  if output=$("$@" 2>&1); then
    e2e_pass "$what"
  else
    e2e_fail "$what" "$output"
  fi
}

# Keeps a screenshot of the window for a failed check.
e2e_keep_artifact() {
  [[ -n $E2E_WINDOW ]] || return 0
  mkdir -p "$E2E_ARTIFACTS"
  local file
  file=$E2E_ARTIFACTS/$E2E_NAME-$E2E_FAILED-${1//[^A-Za-z0-9]/_}.png
  if import -window "$E2E_WINDOW" png:"$file" 2>/dev/null; then
    echo "       screenshot: $file"
  fi
}

e2e_end() {
  if [[ -n $E2E_PROGRAM_PID ]]; then
    e2e_check "the program is still running" kill -0 "$E2E_PROGRAM_PID"
  fi
  echo "$E2E_NAME: $E2E_PASSED passed, $E2E_FAILED failed"
  ((E2E_FAILED == 0))
}
