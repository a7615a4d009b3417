"""What a screen reader finds in the running window, read through libatspi while real X
key events drive it. Run by a11y_test.sh, which starts the X server, the accessibility bus
and the program. Prints one line per check; exits 1 when a check failed.

Usage: a11y_checks.py PID WINDOW_ID
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PID = int(sys.argv[1])
WINDOW = sys.argv[2]
failed = 0
passed = 0

# The Tab order of the window: the canvas, then the controls in this order. Option buttons
# are Tab stops only while enabled; each row is given by its names.
PENS = ["細字 赤", "細字 緑", "細字 青", "細字 消しゴム",
        "太字 赤", "太字 緑", "太字 青", "太字 消しゴム"]
LINE_COLOURS = ["直線の色 赤", "直線の色 緑", "直線の色 青", "直線の色 白"]
SLOTS = ["直線 1", "直線 2", "直線 3", "直線 4", "直線 5"]
TAIL = ["中心角", "nonClear", "印刷", "補助線", "跡を残す", "跡を消す", "円周角",
        "円周角に対する弧"]


def tab_order(pens, colours):
    return (["図", "初期画面", "終了", "メモ"] + (PENS if pens else []) + ["方眼", "直線"]
            + SLOTS + (LINE_COLOURS if colours else []) + TAIL)


def check(what, ok, detail=""):
    global failed, passed
    if ok:
        passed += 1
        print(f"ok   - {what}")
    else:
        failed += 1
        print(f"FAIL - {what}{': ' + detail if detail else ''}")


def pump(seconds):
    """Lets libatspi deliver the events that have arrived."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def by_name(frame, role, name):
    return [n for n in descendants(frame) if n.get_role_name() == role and n.get_name() == name]


def has(node, state):
    return node.get_state_set().contains(state)


def focused(frame):
    for node in descendants(frame):
        if has(node, Atspi.StateType.FOCUSED):
            return node
    return None


def focused_name(frame, settle=1.5):
    """The name of the focused control once the focus has moved there."""
    end = time.monotonic() + settle
    name = None
    while time.monotonic() < end:
        node = focused(frame)
        name = node.get_name() if node else None
        if name is not None:
            return name
        time.sleep(0.05)
    return name


def walk_tab_order(frame, length):
    names = [focused_name(frame)]
    for _ in range(length):
        before = names[-1]
        key("Tab")
        end = time.monotonic() + 1.5
        name = focused_name(frame)
        while name == before and time.monotonic() < end:
            time.sleep(0.05)
            name = focused_name(frame)
        names.append(name)
    return names


def focus_on(frame, name, limit=40):
    """Tabs round until the control called name has the focus."""
    for _ in range(limit):
        if focused_name(frame) == name:
            return True
        key("Tab")
        time.sleep(0.05)
    return focused_name(frame) == name


def expect_tab_order(frame, what, pens, colours):
    expected = tab_order(pens, colours)
    check(f"{what}: the canvas has the focus before the walk", focus_on(frame, "図"))
    got = walk_tab_order(frame, len(expected))
    check(f"{what}: Tab visits {len(expected)} stops in the designed order and comes back "
          "to the canvas", got == expected + ["図"], f"got {got}")


def main():
    app = None
    for _ in range(100):
        app = application()
        if app is not None and app.get_child_count() > 0:
            break
        time.sleep(0.1)
    check("the program is on the accessibility bus", app is not None)
    if app is None:
        return
    frame = app.get_child_at_index(0)
    check("the window is a frame named by its title",
          frame.get_role_name() == "frame" and frame.get_name().startswith("円周角の定理"),
          f"{frame.get_role_name()!r} {frame.get_name()!r}")

    # --- names and states -----------------------------------------------------------------
    canvas = by_name(frame, "canvas", "図")
    check("the canvas is a diagram named 図", len(canvas) == 1)
    canvas = canvas[0] if canvas else None
    if canvas is not None:
        description = canvas.get_description()
        check("the canvas's description gives the angles and the points",
              "中心角 100 度、円周角 50 度" in description and "点 A 220 度" in description,
              description)
        check("the canvas has the focus at start-up", has(canvas, Atspi.StateType.FOCUSED))
    radios = sorted(n.get_name() for n in descendants(frame) if n.get_role_name() == "radio button")
    check("every option button is named by its row and its role",
          radios == sorted(PENS + LINE_COLOURS), f"{radios}")
    for name in SLOTS:
        check(f"the line box {name[-1]} is named {name}", len(by_name(frame, "check box", name)) == 1)
    for name in ["中心角 100 度", "円周角 50 度"]:
        check(f"a read-out is named {name}", len(by_name(frame, "label", name)) == 1)
    # Qt presents a push button with an on/off state as a check box.
    modes = {}
    for node in descendants(frame):
        if node.get_name() in ("メモ", "方眼", "直線") and node.get_role_name() in (
                "check box", "toggle button", "push button"):
            modes[node.get_name()] = node
    check("the three mode buttons are found", len(modes) == 3, f"{list(modes)}")
    if len(modes) != 3:
        return
    for name, node in modes.items():
        check(f"{name} exposes an on/off state, off at start-up",
              (node.get_role_name() != "push button" or has(node, Atspi.StateType.CHECKABLE))
              and not has(node, Atspi.StateType.CHECKED))

    # --- Tab order through mode switches --------------------------------------------------
    expect_tab_order(frame, "figure mode", pens=False, colours=False)
    focus_on(frame, "メモ")
    key("space")
    pump(0.3)
    check("Space on メモ switches memo mode on, and メモ says so",
          has(modes["メモ"], Atspi.StateType.CHECKED)
          and not has(modes["直線"], Atspi.StateType.CHECKED))
    expect_tab_order(frame, "memo mode", pens=True, colours=False)
    # Arrow keys move within a row, selecting as they go.
    focus_on(frame, "細字 赤")
    key("Right")
    check("Right moves from 細字 赤 to 細字 緑", focused_name(frame) == "細字 緑")
    green = by_name(frame, "radio button", "細字 緑")
    check("and selects it", bool(green) and has(green[0], Atspi.StateType.CHECKED))
    focus_on(frame, "直線")
    key("space")
    pump(0.3)
    check("Space on 直線 switches line mode on",
          has(modes["直線"], Atspi.StateType.CHECKED)
          and not has(modes["メモ"], Atspi.StateType.CHECKED))
    expect_tab_order(frame, "line mode after memo mode", pens=False, colours=True)
    focus_on(frame, "メモ")
    key("space")
    pump(0.3)
    expect_tab_order(frame, "memo mode again", pens=True, colours=False)
    focus_on(frame, "メモ")
    key("space")
    pump(0.3)
    check("Space on メモ again switches memo mode off",
          not has(modes["メモ"], Atspi.StateType.CHECKED))
    expect_tab_order(frame, "figure mode after the switches", pens=False, colours=False)

    # --- the figure from the keyboard, and what is announced ------------------------------
    names = []

    def heard(event):
        # Qt sends no new value with the event: a screen reader reads the name when told.
        names.append(event.source.get_name())

    listener = Atspi.EventListener.new(heard)
    listener.register("object:property-change:accessible-name")
    pump(0.3)
    focus_on(frame, "図")
    def central_heard():
        return [n for n in names if n and n.startswith("中心角")]

    key("a")
    for _ in range(10):
        # One key at a time, each once its change has been heard: the name is read when
        # the event arrives.
        count = len(central_heard())
        key("Right")
        end = time.monotonic() + 3
        while len(central_heard()) == count and time.monotonic() < end:
            pump(0.05)
    end = time.monotonic() + 3
    while time.monotonic() < end and not {"中心角 90 度", "円周角 45 度"} <= set(names):
        pump(0.1)
    listener.deregister("object:property-change:accessible-name")
    central = central_heard()
    check("A then Right ten times announces the central read-out at each step, 99 down to 90",
          central == [f"中心角 {v} 度" for v in range(99, 89, -1)], f"heard {names}")
    check("and the inscribed read-out to 45", "円周角 45 度" in names, f"heard {names}")
    check("the read-outs now read 90 and 45",
          len(by_name(frame, "label", "中心角 90 度")) == 1
          and len(by_name(frame, "label", "円周角 45 度")) == 1)
    if canvas is not None:
        description = canvas.get_description()
        check("the canvas's description follows: 90 and 45, A at 230",
              "中心角 90 度、円周角 45 度" in description and "点 A 230 度" in description,
              description)


main()
print(f"a11y checks: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
