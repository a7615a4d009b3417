#!/usr/bin/env bash
# What a screen reader finds: the built program under a private X server, with a private
# D-Bus session and accessibility bus, driven by real X key events and read through
# libatspi (a11y_checks.py).
# Usage: a11y_test.sh PATH/TO/inscribed-angle
# Exits 0 when every check passed, 1 when one failed, 77 when the tools are missing (1 under
# CI=true, where a missing tool is a fault of the machine).
set -uo pipefail
source "$(dirname "$0")/lib.sh"

program=${1:?usage: a11y_test.sh PATH/TO/inscribed-angle}
launcher=/usr/libexec/at-spi-bus-launcher
session_pid=
launcher_pid=

a11y_missing() {
  if [[ ${CI:-} == true ]]; then
    echo "FAIL - $* (scripts/install-deps.sh installs it)"
    exit 1
  fi
  e2e_skip "$* (scripts/install-deps.sh installs it)"
}

# libatspi through GObject introspection; the distribution's python has it.
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[[ -n $python ]] || a11y_missing "python3 with libatspi (gir1.2-atspi-2.0, python3-gi) is not installed"
for tool in Xvfb xdotool import dbus-daemon; do
  command -v "$tool" >/dev/null || a11y_missing "$tool is not installed"
done
[[ -x $launcher ]] || a11y_missing "the accessibility bus (at-spi2-core) is not installed"

a11y_stop() {
  [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
  [[ -n $session_pid ]] && kill "$session_pid" 2>/dev/null
  return 0
}

e2e_begin a11y 150
trap 'status=$?; a11y_stop; (exit $status); e2e_cleanup' EXIT
e2e_start_display

# A session bus of our own, and the accessibility bus on it.
read -r -d '' -a bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1; printf '\0')
export DBUS_SESSION_BUS_ADDRESS=${bus[0]:-} session_pid=${bus[1]:-}
[[ -n $DBUS_SESSION_BUS_ADDRESS && -n $session_pid ]] || a11y_missing "no D-Bus session could be started"
mkdir -m 700 "$E2E_DIR/a11y-runtime"
XDG_RUNTIME_DIR=$E2E_DIR/a11y-runtime "$launcher" --launch-immediately >"$E2E_DIR/a11y-bus.log" 2>&1 &
launcher_pid=$!

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_program "$program"
e2e_wait_window '^円周角の定理'
# With no window manager the window has no keyboard focus until clicked: the pale green
# ground in the bottom left corner holds no control.
e2e_click_window 4 695

if "$python" "$(dirname "$0")/a11y_checks.py" "$E2E_PROGRAM_PID" "$E2E_WINDOW"; then
  e2e_pass "what a screen reader finds"
else
  e2e_fail "what a screen reader finds"
fi
e2e_end
