#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb, 1280 x 1024 at 24 bits, with GLX and RandR (the size
# the window tests are written for). Whatever a test does to its server (focus, stacking, pointer, modes)
# reaches no other test, and nothing reaches the caller's display. Listing a test program's cases needs
# no server.
#   private-display.sh COMMAND [ARG...]
set -u
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then
    unset DISPLAY
    exec "$@"
  fi
done

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/number"
# The server dies with this script even when ctest kills it at a time-out; no reset when the last client
# leaves, so that a client connecting just then is not refused.
setpriv --pdeathsig KILL -- Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  +extension GLX +extension RANDR 3>"$fifo_dir/number" >/dev/null 2>&1 &
server=$!
number=""
read -r -t 30 number <"$fifo_dir/number" || true
rm -rf "$fifo_dir"
if [ -z "$number" ]; then
  echo "private-display.sh: Xvfb did not start" >&2
  kill -KILL "$server" 2>/dev/null
  exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY WAYLAND_DISPLAY

"$@"
status=$?
kill -TERM "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
