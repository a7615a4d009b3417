#!/usr/bin/env bash
# The real path: the built program on a private X server, driven by real X pointer moves,
# and its CPU time per move over all its threads, read from /proc. In the same run, and
# alternated with each path, the same moves go to a bare window of the program's size
# whose canvas repaints its whole area per move (FloorWindow.cpp): one full repaint through
# the window system. Each ratio is the program's CPU per move over the bare window's.
#
# Usage: realpath.sh BUILD_DIR
#   ROUNDS=n (default 3)   rounds of every path; the figures are medians over rounds
#   MOVES=n (default 1000) pointer moves per path
#   STEP_SLEEP=s (0.004)   pause between moves, so that Qt does not merge them
#   PERF_PATH=path PERF_OUT=file  also samples the program with perf record (Debian's linux-perf)
#                          during that path of the first round, e.g. PERF_PATH=P_band_on;
#                          that round's figures then include the sampling's cost
# The last line of the output is
#   move_cpu_ratio=<P, band on> move_cpu_ratio_band_off=<P, band off> handle_ratio=<handle>
# Exits 77 when the X tools are missing (1 under CI=true), 1 when a run fails.
set -uo pipefail

build=${1:?usage: realpath.sh BUILD_DIR}
program=$build/app/inscribed-angle
floor=$build/bench/bench_floor_window
rounds=${ROUNDS:-3}
moves=${MOVES:-1000}
stepSleep=${STEP_SLEEP:-0.004}

missing() {
  echo "realpath: $*"
  if [[ ${CI:-} == true ]]; then exit 1; fi
  exit 77
}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || missing "$tool is not installed (scripts/install-deps.sh installs it)"
done
for binary in "$program" "$floor"; do
  [[ -x $binary ]] || { echo "realpath: $binary is not built"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/realpath.XXXXXX")
# The servers and windows are started in command substitutions, whose subshells cannot set
# the script's variables; they write their process ids into this file instead.
started=$work/started.pids
cleanup() {
  local pid i pids=()
  [[ -f $started ]] && mapfile -t pids <"$started"
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  done
  rm -rf "$work"
}
trap cleanup EXIT

# One X server per window, so each gets every move at the same screen place.
startDisplay() {
  local file=$work/display.$1 number= i
  : >"$file"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$file" >"$work/xvfb.$1.log" 2>&1 &
  echo $! >>"$started"
  for ((i = 0; i < 100; i++)); do
    read -r number <"$file" && [[ -n $number ]] && break
    number=
    sleep 0.05
  done
  [[ -n $number ]] || missing "no X server could be started"
  echo ":$number"
}

# Starts a window on a display and waits until it shows; prints its process id.
startWindow() {
  local display=$1 name=$2 i
  shift 2
  mkdir -m 700 -p "$work/runtime.$name" "$work/home.$name"
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime.$name" \
    HOME="$work/home.$name" CUPS_SERVER="$work/no-cups" LC_ALL=C.UTF-8 "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  echo "$pid" >>"$started"
  for ((i = 0; i < 200; i++)); do
    if [[ -n $(DISPLAY=$display xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null) ]]; then
      echo "$pid"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "realpath: the $name window did not show" >&2
  cat "$work/$name.log" >&2
  exit 1
}

programDisplay=$(startDisplay program)
floorDisplay=$(startDisplay floor)
programPid=$(startWindow "$programDisplay" program "$program") || exit 1
floorPid=$(startWindow "$floorDisplay" floor "$floor") || exit 1
sleep 0.5

# CPU time of a process over all its threads, in nanoseconds: the run time the scheduler
# counts for each thread (schedstat), which clock ticks would round to 10 ms.
cpuNanoseconds() {
  local task ns rest total=0
  [[ -d /proc/$1/task ]] || { echo "realpath: process $1 has ended" >&2; exit 1; }
  for task in /proc/"$1"/task/*/schedstat; do
    read -r ns rest <"$task" 2>/dev/null || continue
    total=$((total + ns))
  done
  echo "$total"
}

# Screen points of a path, one "x y" a line, with repeated points dropped (X sends no move
# for them). The window lies at (0, 0) and its canvas at (16, 56); O is (425, 325), the
# radius 250, and P, A, B start at 110, 220 and 320 degrees.
pathPoints() {
  awk -v path="$1" -v n="$moves" 'BEGIN {
    pi = 3.14159265358979; cx = 441; cy = 381; r = 250
    if (path == "P") {
      for (i = 0; i <= n; i++) { t = (110 + 360 * i / n) * pi / 180; pt(cx + r * cos(t), cy - r * sin(t)) }
    } else if (path == "A") {
      # Out across 0 degrees to 40 and back to where A started.
      for (i = 0; i <= n; i++) { d = 180 * (i <= n / 2 ? i : n - i) / (n / 2); t = (220 + d) * pi / 180; pt(cx + r * cos(t), cy - r * sin(t)) }
    } else if (path == "handle") {
      # The handle at (O.x + radius, O.y - radius), sideways between radius 250 and 100.
      for (i = 0; i <= n; i++) { k = i % 300; pt(cx + 250 - (k <= 150 ? k : 300 - k), 131) }
      pt(cx + 250, 131)
    } else if (path == "memo") {
      for (i = 0; i <= n; i++) { t = 4 * pi * i / n; pt(cx + 150 * cos(t), cy - 150 * sin(t)) }
    }
  }
  function pt(x, y) { x = int(x + 0.5); y = int(y + 0.5); if (x != lx || y != ly) print x, y; lx = x; ly = y }'
}

# Presses at the first point, moves through the rest with a pause each, releases.
drag() {
  local display=$1 points=$2 x y first=1
  local -a args=()
  while read -r x y; do
    args+=(mousemove "$x" "$y")
    if ((first)); then
      args+=(sleep 0.05 mousedown 1 sleep 0.05)
      first=0
    else
      args+=(sleep "$stepSleep")
    fi
  done <"$points"
  args+=(sleep 0.05 mouseup 1)
  DISPLAY=$display xdotool "${args[@]}"
}

click() {
  DISPLAY=$programDisplay xdotool mousemove "$1" "$2" sleep 0.05 click 1 sleep 0.3
}

# Milliseconds of CPU per move of one drag.
measure() {
  local display=$1 pid=$2 points=$3 before after count
  count=$(($(wc -l <"$points") - 1))
  sleep 0.3
  before=$(cpuNanoseconds "$pid")
  drag "$display" "$points"
  sleep 0.3
  after=$(cpuNanoseconds "$pid")
  awk -v t="$((after - before))" -v n="$count" 'BEGIN { printf "%.4f", t / 1e6 / n }'
}

paths=(P_band_off P_band_on A_across_0 handle memo)
declare -A pointsOf=([P_band_off]=P [P_band_on]=P [A_across_0]=A [handle]=handle [memo]=memo)
for path in P A handle memo; do pathPoints "$path" >"$work/points.$path"; done

# Controls of the program, in screen pixels: the arc band box and the memo button.
band=(927 288)
memoButton=(572 24)

results=$work/results
: >"$results"
printf '%-12s %5s %12s %12s %7s\n' path round program_ms floor_ms ratio
for ((round = 1; round <= rounds; round++)); do
  for path in "${paths[@]}"; do
    case $path in
    P_band_on) click "${band[@]}" ;;
    memo) click "${memoButton[@]}" ;;
    esac
    points=$work/points.${pointsOf[$path]}
    # Which goes first alternates from round to round, so a drift of the load cancels.
    perfPid=
    if [[ -n ${PERF_OUT:-} && ${PERF_PATH:-} == "$path" && $round == 1 ]]; then
      perf record -e cpu-clock -F 20000 --call-graph dwarf,16384 -p "$programPid" -o "$PERF_OUT" \
        >"$work/perf.log" 2>&1 &
      perfPid=$!
      sleep 0.5
    fi
    if ((round % 2)); then
      own=$(measure "$programDisplay" "$programPid" "$points")
      bare=$(measure "$floorDisplay" "$floorPid" "$points")
    else
      bare=$(measure "$floorDisplay" "$floorPid" "$points")
      own=$(measure "$programDisplay" "$programPid" "$points")
    fi
    if [[ -n $perfPid ]]; then
      kill -INT "$perfPid"
      wait "$perfPid"
    fi
    case $path in
    memo)
      click "${memoButton[@]}"
      click "${band[@]}" # the next round starts with the band off
      ;;
    esac
    ratio=$(awk -v a="$own" -v b="$bare" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
    printf '%-12s %5d %12s %12s %7s\n' "$path" "$round" "$own" "$bare" "$ratio"
    echo "$path $own $bare $ratio" >>"$results"
  done
done
kill -0 "$programPid" 2>/dev/null || { echo "realpath: the program ended during the run"; exit 1; }

median() {
  awk -v path="$1" -v col="$2" '$1 == path { v[n++] = $col } END {
    for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    if (n == 0) print "n/a"; else if (n % 2) print v[int(n / 2)]; else printf "%.4f\n", (v[n / 2 - 1] + v[n / 2]) / 2
  }' "$results"
}

# The lowest and highest ratio of the rounds: the machine's load moves the two windows'
# costs differently, and a ratio is worth no more than its spread.
spread() {
  awk -v path="$1" '$1 == path { if (!n++ || $4 < lo) lo = $4; if (n == 1 || $4 > hi) hi = $4 }
    END { if (n) printf "%s to %s", lo, hi; else printf "n/a" }' "$results"
}

echo "medians over $rounds rounds of $moves moves, CPU ms per move:"
for path in "${paths[@]}"; do
  printf '%-12s program %s  floor %s  ratio %s  (rounds %s)\n' "$path" "$(median "$path" 2)" \
    "$(median "$path" 3)" "$(median "$path" 4)" "$(spread "$path")"
done
echo "move_cpu_ratio=$(median P_band_on 4) move_cpu_ratio_band_off=$(median P_band_off 4) handle_ratio=$(median handle 4)"
