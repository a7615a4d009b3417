#!/usr/bin/env bash
# make run on a built tree as a newcomer types it, in a terminal with no locale: with no
# display it says so in one line; with one, it prints nothing of make's before the window
# appears, found by its title, and ends quietly when the program is ended.
# Usage: make_run_test.sh SOURCE_DIR BUILD_DIR
# Exits 0 when every check passed, 1 when one failed, 77 when no X server can be started.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

src=${1:?usage: make_run_test.sh SOURCE_DIR BUILD_DIR}
build=${2:?usage: make_run_test.sh SOURCE_DIR BUILD_DIR}

e2e_begin make-run 120
e2e_need make
# make run configures its build folder as make does; any other would be changed under it.
cache=$build/CMakeCache.txt
grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$cache" &&
  grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$cache" ||
  e2e_skip "$build is not a build folder as make makes it"
# As typed in a terminal: no make above this one, and no locale.
unset MAKEFLAGS MAKELEVEL MFLAGS LANG LANGUAGE "${!LC_@}"
cd "$src" || exit 1

said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM make run BUILD="$build" 2>&1)
e2e_check "with no display it says so in one line, and make adds nothing" test "$said" = \
  "円周角の定理: no display available (DISPLAY is not set); start it from a desktop session."

e2e_start_display
mkdir -m 700 "$E2E_DIR/runtime"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$E2E_DIR/runtime" \
  CUPS_SERVER="$E2E_DIR/no-cups" make run BUILD="$build" >"$E2E_DIR/make.log" 2>&1 &
make=$!
E2E_PROGRAM_PID=$make
for ((i = 0; i < 200; i++)); do
  E2E_WINDOW=$(xdotool search --all --onlyvisible --name '^円周角の定理' 2>/dev/null | head -n 1)
  [[ -n $E2E_WINDOW ]] && break
  kill -0 "$make" 2>/dev/null || break
  sleep 0.05
done
# Passes when make has printed nothing, and shows what it printed when it has.
make_quiet() {
  [[ ! -s $E2E_DIR/make.log ]] || { head -c 2000 "$E2E_DIR/make.log"; return 1; }
}
if [[ -n $E2E_WINDOW ]]; then
  e2e_pass "the window appears, found by its title"
  e2e_on_cleanup kill "$(xdotool getwindowpid "$E2E_WINDOW")"
  e2e_check "make printed nothing before it" make_quiet
  e2e_click_control "Command2"
  wait "$make"
  ended=$?
  E2E_PROGRAM_PID=
  e2e_check "終了 ends make run with success" test "$ended" -eq 0
  e2e_check "and make printed nothing still" make_quiet
else
  e2e_fail "the window appears, found by its title" "$(head -c 2000 "$E2E_DIR/make.log")"
fi

e2e_end
