#!/usr/bin/env bash
# The portable Linux programs (scripts/portable-build.sh) beside this machine's native ones, in one run: each
# program's size, the launcher's start to its mapped window (alternating, on a private Xvfb) and the sizes
# of the disc images.
#   bench/launcher/portable.sh       (RUNS=20 by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
runs=${RUNS:-20}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target sglauncher sgsysinfo sample_cd demo_mars demo_moons demo_fullscreen \
  bench_start_to_map disc_image >/dev/null
native="$top/$build/cd/StarglassMars"
portable=$(bash scripts/portable-build.sh "$top/build/portable" | tail -n 1)
tools="$top/$build/bench/launcher"

unset DISPLAY
. scripts/xvfb.sh
sg_start_xvfb
export NO_AT_BRIDGE=1
work=$(mktemp -d)
trap 'rm -rf "$work"; kill "$SG_XVFB_PID" 2>/dev/null || true' EXIT

echo "program sizes (bytes; the native ones load wxWidgets and the C++ runtime from the system)"
printf '%-16s %12s %12s\n' program native portable
for program in sglauncher sgsysinfo demo_mars demo_moons demo_fullscreen; do
  printf '%-16s %12s %12s\n' "$program" "$(stat -c %s "$native/$program")" "$(stat -c %s "$portable/$program")"
done

for kind in native portable; do (cd "${!kind}" && "$tools/bench_start_to_map" 300 ./sglauncher) >/dev/null; done
for round in $(seq "$runs"); do
  order=(native portable)
  [ $((round % 2)) -eq 0 ] && order=(portable native)
  for kind in "${order[@]}"; do
    (cd "${!kind}" && "$tools/bench_start_to_map" 300 ./sglauncher) >>"$work/$kind"
    sleep 0.2
  done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
nt=$(cut -d' ' -f1 "$work/native" | median); nm=$(cut -d' ' -f2 "$work/native" | median)
pt=$(cut -d' ' -f1 "$work/portable" | median); pm=$(cut -d' ' -f2 "$work/portable" | median)
echo "launcher start to mapped window, $runs runs each, alternating; medians"
printf '%-16s %14s %16s\n' build "start-to-map ms" "peak RSS KiB" native "$nt" "$nm" portable "$pt" "$pm"
ratio=$(paste -d' ' "$work/portable" "$work/native" | awk '{ print $1 / $3 }' | median)
echo "median of the per-round time ratios, portable / native (aim <= 1.1): $ratio"

cd/make-disc.sh "$work/portable.iso" "$top/$build/cd/doc" "$portable" "$top/build/windows/cd/StarglassMars"
cd/make-disc.sh "$work/native.iso" "$top/$build/cd/doc" "$native" "$top/build/windows/cd/StarglassMars"
echo "disc image sizes (bytes): native Linux half $(stat -c %s "$work/native.iso"), portable $(stat -c %s "$work/portable.iso")"
