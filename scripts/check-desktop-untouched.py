#!/usr/bin/python3
"""Runs a command (./test unless given) with DISPLAY naming an Xorg that stands for the user's desktop (the
dummy driver, three modes, a window of its own on it), then checks that the command left that desktop as it
was: the screen mode, the pointer's acceleration and threshold, the keyboard's repeat, the list of
top-level windows, and that no client created a window there meanwhile. Needs root (Xorg).
    scripts/check-desktop-untouched.py [COMMAND ARG...]"""
import os
import subprocess
import sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(top, "tests", "demos"))
# The demos' support module wants the paths of a test run; only its Xorg is used here.
for name, value in (("SG_HARNESS_DIR", os.path.join(top, "tests", "launcher", "e2e")),
                    ("SG_CD_PROGRAM_DIR", ""), ("SG_SEND_CLOSE", "")):
    os.environ.setdefault(name, value)
import demo_support  # noqa: E402


def x(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def state():
    pointer = keyboard = None
    lines = x("xset", "q").splitlines()
    for i, line in enumerate(lines):
        if "auto repeat delay" in line:
            keyboard = line.strip()
        if line.startswith("Pointer Control"):
            pointer = lines[i + 1].strip()
    windows = sorted(line.split()[0] for line in x("xwininfo", "-root", "-children").splitlines()
                     if line.strip().startswith("0x"))
    return {"mode": server.current_mode(), "pointer": pointer, "keyboard": keyboard, "top-level windows": windows}


reason = demo_support.xorg_unavailable()
if reason:
    sys.exit("cannot run: " + reason)
server = demo_support.DummyXorg()
try:
    # The desktop's own settings, unlike any default, and a window of its own.
    x("xset", "m", "5/2", "7", "r", "rate", "330", "41")
    x("xrandr", "-s", "800x600")
    holder = subprocess.Popen(["xmessage", "-geometry", "+10+10", "the user's work"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    demo_support.harness.wait_for(lambda: len(state()["top-level windows"]) > 0, what="the desktop's window")
    before = state()
    # Every window created on the desktop from now on: xev reports creations below the root.
    watch_log = open(os.path.join(server.folder, "creations"), "w+")
    watch = subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=watch_log,
                             stderr=subprocess.DEVNULL)
    command = sys.argv[1:] or [os.path.join(top, "test")]
    status = subprocess.run(command, cwd=top).returncode
    after = state()
    watch.terminate()
    watch.wait()
    watch_log.seek(0)
    creations = [line for line in watch_log if line.startswith("CreateNotify")]
    holder.terminate()
    holder.wait()
finally:
    server.close()

print("command ended with status %d" % status)
untouched = True
for key in before:
    same = before[key] == after[key]
    untouched &= same
    print("%-18s %s  %s" % (key, "same" if same else "CHANGED", before[key] if same else (before[key], after[key])))
print("windows created on the desktop: %d" % len(creations))
sys.exit(0 if untouched and not creations and status == 0 else 1)
