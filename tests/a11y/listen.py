#!/usr/bin/python3
"""Listens on the accessibility bus as a screen reader does, while the real
program is driven by real keys under an X server, and checks what a screen
reader is told: one notification of the drawn name at each 抽签, one at 停止
of the name the roll stopped on, and none while names roll.

    listen.py PROGRAM OUT_DIR

Run inside a session bus of its own (dbus-run-session), with DISPLAY set.
"""
import os
import subprocess
import sys
import time

import dbus
import pyatspi
from gi.repository import GLib

program, out_dir = sys.argv[1], sys.argv[2]
failures = []
events = []  # (time, kind, role, name)


def fail(message):
    print("FAIL:", message, flush=True)
    failures.append(message)


def role_of(obj):
    try:
        return obj.getRoleName()
    except Exception:
        return "?"


def on_event(event):
    try:
        name = event.source.name
    except Exception:
        name = "?"
    events.append((time.monotonic(), event.type, role_of(event.source), name, event.detail1))


# A screen reader turns the desktop's accessibility on; programs started
# after it then join the bus.
bus = dbus.SessionBus()
status = dbus.Interface(bus.get_object("org.a11y.Bus", "/org/a11y/bus"), "org.freedesktop.DBus.Properties")
status.Set("org.a11y.Status", "IsEnabled", True)
status.Set("org.a11y.Status", "ScreenReaderEnabled", True)

pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name")

proc = subprocess.Popen([program])
loop = GLib.MainLoop()


def pump(seconds):
    end = time.monotonic() + seconds
    ctx = loop.get_context()
    while time.monotonic() < end:
        ctx.iteration(False)
        time.sleep(0.005)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def find(obj, predicate):
    if obj is None:
        return None
    try:
        if predicate(obj):
            return obj
        for i in range(obj.childCount):
            found = find(obj.getChildAtIndex(i), predicate)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == proc.pid:
                return app
        except Exception:
            pass
    return None


def dump(obj, depth=0, lines=None):
    lines = [] if lines is None else lines
    try:
        states = [pyatspi.stateToString(s) for s in obj.getState().getStates()]
        actions = []
        try:
            a = obj.queryAction()
            actions = [a.getName(i) for i in range(a.nActions)]
        except Exception:
            pass
        attrs = obj.getAttributes()
        lines.append("%s[%s] %r states=%s%s%s" % ("  " * depth, obj.getRoleName(), obj.name, ",".join(states),
                                                  " actions=%s" % actions if actions else "",
                                                  " attributes=%s" % attrs if attrs else ""))
        for i in range(obj.childCount):
            dump(obj.getChildAtIndex(i), depth + 1, lines)
    except Exception as e:
        lines.append("%s(gone: %s)" % ("  " * depth, e))
    return lines


def notifications(since, until=None):
    return [e for e in events if e[0] >= since and (until is None or e[0] < until)
            and e[1].startswith("object:state-changed:showing") and e[2] == "notification" and e[4] == 1]


try:
    app = None
    for _ in range(200):
        pump(0.05)
        app = application()
        if app is not None and app.childCount > 0:
            break
    if app is None:
        fail("the program did not join the accessibility bus")
        raise SystemExit
    status_region = None
    for _ in range(100):
        status_region = find(app, lambda o: o.getRole() == pyatspi.ROLE_STATUS_BAR)
        if status_region is not None:
            break
        pump(0.05)
    if status_region is None:
        fail("no status region for the drawn name")
        raise SystemExit
    pump(0.5)

    # Space on 抽签, which has the focus at start: one notification, of the
    # name now shown.
    for draw in range(3):
        since = time.monotonic()
        key("space")
        # Until the draw's notification is in (a loaded machine delivers
        # late), and a little more for any that should not come.
        for _ in range(60):
            pump(0.05)
            if notifications(since):
                break
        pump(0.4)
        shown = status_region.name
        got = notifications(since)
        print("draw %d: shown %r, notifications %s" % (draw + 1, shown, [e[3] for e in got]), flush=True)
        if not shown:
            fail("draw %d showed no name" % (draw + 1))
        if [e[3] for e in got] != [shown]:
            fail("draw %d: expected one notification of %r, got %s" % (draw + 1, shown, [e[3] for e in got]))
    with open(os.path.join(out_dir, "a11y-tree-after-draw.txt"), "w") as f:
        f.write("\n".join(dump(app)) + "\n")

    # Tab to 开始 (抽签, the list, then the buttons in their order) and
    # roll for a second: names roll past, none is announced; 停止 announces
    # the one it stopped on.
    key(*(["Tab"] * 8))
    pump(0.3)
    since = time.monotonic()
    key("space")
    pump(1.0)
    key("space")
    stop = time.monotonic()
    for _ in range(60):
        pump(0.05)
        if notifications(stop):
            break
    pump(0.4)
    stopped_on = status_region.name
    # Counted from the start of the roll, whenever the bus delivered them:
    # the one notification must be the stop's.
    heard = [e[3] for e in notifications(since)]
    renames = [e for e in events if e[0] >= since and e[2] == "status bar"
               and e[1].startswith("object:property-change:accessible-name")]
    print("rolled through %d names; notifications from 开始 on: %s; stopped on %r" %
          (len(renames), heard, stopped_on), flush=True)
    if len(renames) < 5:
        fail("the names did not roll (%d changes seen)" % len(renames))
    if heard != [stopped_on]:
        fail("from 开始 to after 停止: expected one notification, of %r, got %s" % (stopped_on, heard))
finally:
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
