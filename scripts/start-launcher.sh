#!/usr/bin/env bash
# Starts the launcher in its program folder. In the user's own session (X11 or Wayland: DISPLAY or
# WAYLAND_DISPLAY set) it stays there for the user. Without one it runs on a private Xvfb, its main
# window is saved as a picture, and Escape ends it.
#   start-launcher.sh PROGRAM_DIR SCREENSHOT.png
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM_DIR SCREENSHOT.png" >&2; exit 2; }
program_dir=$1 shot=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cd "$program_dir"
  exec ./sglauncher
fi
. "$here/xvfb.sh"
sg_start_xvfb
# The picture is taken from the Xvfb: the window must open there, whatever compositor the machine runs
# (GTK would find one at its default socket) and whatever backend the environment asks for.
export GDK_BACKEND=x11
# The virtual display has no accessibility bus to talk to.
export NO_AT_BRIDGE=1
(cd "$program_dir" && exec ./sglauncher) &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --class sglauncher 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "the launcher did not show its window" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
# The first paint of the picture follows the map.
sleep 1
import -window "$win" "$shot"
xdotool mousemove --window "$win" 5 5 key Escape
status=0
wait "$pid" || status=$?
echo "launcher ended with status $status"
echo "screenshot of the main window: $shot"
