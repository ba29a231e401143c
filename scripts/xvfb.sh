# Sourced: starts a private Xvfb when DISPLAY is unset and stops it when the calling script exits.
# The screen is 1280 x 1024 at 24 bits, with GLX and RandR; no reset when the last client leaves, so a
# test that connects just then is not refused.
sg_start_xvfb() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local fifo num
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX +extension RANDR \
    3>"$fifo" >/dev/null 2>&1 &
  SG_XVFB_PID=$!
  read -r -t 20 num <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$num" ]; then
    echo "could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$num"
  trap 'kill "$SG_XVFB_PID" 2>/dev/null || true' EXIT
}
