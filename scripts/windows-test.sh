#!/usr/bin/env bash
# Builds the Windows programs and their tests (scripts/windows-build.sh) and runs the tests under Wine, in
# the checkout's own Wine prefix, on a private X server. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/windows-env.sh
# ./test has built them just before.
[ "${SG_WINDOWS_BUILT:-}" = yes ] || bash scripts/windows-build.sh

# One server for the whole run; without it each test program pays for a fresh one.
# (A server left running for this prefix, by an earlier run or by hand, serves as well.)
wineserver -p 2>/dev/null || true
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

. scripts/xvfb.sh
# A display of its own even under a desktop: the tests move the pointer and switch display modes.
unset DISPLAY
sg_start_xvfb
# Xvfb offers one mode; game mode needs others, known to Wine before its first window opens.
xrandr --newmode 640x480_60 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
xrandr --addmode screen 640x480_60
xrandr --newmode 800x600_60 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
xrandr --addmode screen 800x600_60
trap 'stop_wine; kill "${SG_XVFB_PID:-}" 2>/dev/null || true' EXIT
# The session's services start on the test display, which knows every mode, so that display changes are
# made and undone there; and with no pipe of a test, which ctest would otherwise wait on.
wine wineboot >/dev/null 2>&1 </dev/null || true

# Tests run side by side: those that use this display's pointer, focus or modes take it in turn
# (RESOURCE_LOCK wine_display), as do those that move or read drive D: (wine_drive_d); the one that
# changes the prefix's settings and locale works in a copy of the prefix.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
