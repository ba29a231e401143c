#!/usr/bin/env bash
# Start to mapped main window of sglauncher (sample CD, Release) at content scale 1 and 2: two private
# Xvfb screens of 2560 x 1600, one with Xft.dpi 192, the runs alternating between them.
#   bench/launcher/scale.sh          (RUNS=20 by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
runs=${RUNS:-20}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target sglauncher sample_cd bench_start_to_map >/dev/null
tools="$top/$build/bench/launcher"
program="$top/$build/cd/StarglassMars"

unset DISPLAY
export NO_AT_BRIDGE=1
work=$(mktemp -d)
servers=()
trap 'rm -rf "$work"; kill "${servers[@]}" 2>/dev/null || true' EXIT
start_xvfb() {
  local fifo="$work/fifo$1" num
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  servers+=($!)
  read -r -t 20 num <"$fifo"
  echo ":$num"
}
plain=$(start_xvfb 1)
dense=$(start_xvfb 2)
echo "Xft.dpi: 192" | DISPLAY=$dense xrdb -nocpp -load -

measure() {
  (cd "$program" && DISPLAY=$2 "$tools/bench_start_to_map" 300 ./sglauncher) >>"$work/$1"
  sleep 0.2
}
measure scale1 "$plain" >/dev/null; measure scale2 "$dense" >/dev/null; : >"$work/scale1"; : >"$work/scale2"
for round in $(seq "$runs"); do
  if ((round % 2)); then measure scale1 "$plain"; measure scale2 "$dense"
  else measure scale2 "$dense"; measure scale1 "$plain"; fi
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
s1=$(cut -d' ' -f1 "$work/scale1" | median); s2=$(cut -d' ' -f1 "$work/scale2" | median)
echo "runs: $runs each, alternating; medians of start-to-map ms"
printf 'scale 1: %s   scale 2: %s\n' "$s1" "$s2"
pt=$(paste -d' ' "$work/scale2" "$work/scale1" | awk '{ print $1 / $3 }' | median)
awk -v a="$s2" -v b="$s1" -v p="$pt" \
  'BEGIN { printf "ratio (target <= 1.10)  %.2f; median of the per-run ratios %.2f\n", a / b, p }'
