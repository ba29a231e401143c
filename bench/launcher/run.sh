#!/usr/bin/env bash
# Start to mapped main window and peak memory of sglauncher (sample CD, Release) beside a minimal wxWidgets
# frame, alternating in one run on a private Xvfb; then the read-me window with 5 MB files.
#   bench/launcher/run.sh            (RUNS=20 by default)
#   BASELINE=/path/to/older/sglauncher bench/launcher/run.sh
#                                    also times that program in the same CD folder, in the same rounds
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
runs=${RUNS:-20}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target sglauncher sample_cd demo_mars demo_moons demo_fullscreen bench_minimal_frame bench_start_to_map \
  bench_readme \
  >/dev/null
tools="$top/$build/bench/launcher"
program="$top/$build/cd/StarglassMars"

unset DISPLAY
. scripts/xvfb.sh
sg_start_xvfb
export NO_AT_BRIDGE=1
work=$(mktemp -d)
trap 'rm -rf "$work"; kill "$SG_XVFB_PID" 2>/dev/null || true' EXIT

# Where the difference goes: the launcher without its picture (a folder holding the program and the
# demos), and the minimal frame with the libraries that the launcher loads at start beyond it, if any.
bare="$work/bare"
mkdir "$bare"
cp "$program/sglauncher" "$program"/demo_* "$bare/"
extra=$(comm -23 <(ldd "$program/sglauncher" | awk '{ print $1 }' | sort) \
                 <(ldd "$tools/bench_minimal_frame" | awk '{ print $1 }' | sort) | tr '\n' ' ')

# One warm-up each, so both start from a warm file cache.
(cd "$program" && "$tools/bench_start_to_map" 300 ./sglauncher) >/dev/null
"$tools/bench_start_to_map" 300 "$tools/bench_minimal_frame" >/dev/null
measure() {
  case $1 in
    launcher) (cd "$program" && "$tools/bench_start_to_map" 300 ./sglauncher) ;;
    minimal) "$tools/bench_start_to_map" 300 "$tools/bench_minimal_frame" ;;
    bare-launcher) (cd "$bare" && "$tools/bench_start_to_map" 300 ./sglauncher) ;;
    minimal-libs) LD_PRELOAD="$extra" "$tools/bench_start_to_map" 300 "$tools/bench_minimal_frame" ;;
    minimal-buttons) "$tools/bench_start_to_map" 300 "$tools/bench_minimal_frame" --buttons ;;
    baseline) (cd "$program" && "$tools/bench_start_to_map" 300 "$BASELINE") ;;
  esac >>"$work/$1"
  # The server tears the ended program's windows down after it has gone: not on the next one's time.
  sleep 0.2
}
# The order turns each round, so that no program always follows the same one.
order=(launcher minimal bare-launcher minimal-buttons)
[ -z "$extra" ] || order+=(minimal-libs)
[ -z "${BASELINE:-}" ] || order+=(baseline)
for round in $(seq "$runs"); do
  for i in "${!order[@]}"; do measure "${order[(round + i) % ${#order[@]}]}"; done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lt=$(cut -d' ' -f1 "$work/launcher" | median); lm=$(cut -d' ' -f2 "$work/launcher" | median)
mt=$(cut -d' ' -f1 "$work/minimal" | median);  mm=$(cut -d' ' -f2 "$work/minimal" | median)
echo "runs: $runs each, alternating; medians"
printf '%-22s %14s %16s\n' program "start-to-map ms" "peak RSS KiB"
printf '%-22s %14s %16s\n' sglauncher "$lt" "$lm" "minimal wx frame" "$mt" "$mm"
awk -v lt="$lt" -v mt="$mt" -v lm="$lm" -v mm="$mm" \
  'BEGIN { printf "ratio (target <= 1.20)  time %.2f   memory %.2f\n", lt / mt, lm / mm }'
# Each launcher run beside the minimal frame's run next to it: slow spells of a shared machine cancel out.
pt=$(paste -d' ' "$work/launcher" "$work/minimal" | awk '{ print $1 / $3 }' | median)
echo "median of the per-run time ratios: $pt"

bt=$(cut -d' ' -f1 "$work/bare-launcher" | median); bm=$(cut -d' ' -f2 "$work/bare-launcher" | median)
nt=$(cut -d' ' -f1 "$work/minimal-buttons" | median); nm=$(cut -d' ' -f2 "$work/minimal-buttons" | median)
echo "where the difference goes:"
printf '%-22s %14s %16s\n' "sglauncher, no picture" "$bt" "$bm" "minimal + 9 buttons" "$nt" "$nm"
if [ -n "$extra" ]; then
  xt=$(cut -d' ' -f1 "$work/minimal-libs" | median); xm=$(cut -d' ' -f2 "$work/minimal-libs" | median)
  printf '%-22s %14s %16s\n' "minimal + launcher libs" "$xt" "$xm"
  echo "  (extra libraries: $extra)"
else
  echo "  (the launcher loads no library at start that the minimal frame does not)"
fi

if [ -n "${BASELINE:-}" ]; then
  bt=$(cut -d' ' -f1 "$work/baseline" | median); bm=$(cut -d' ' -f2 "$work/baseline" | median)
  printf '%-22s %14s %16s\n' "baseline sglauncher" "$bt" "$bm"
  # Each run beside the baseline's run of the same round.
  pb=$(paste -d' ' "$work/launcher" "$work/baseline" | awk '{ print $1 / $3 }' | median)
  echo "median of the per-round time ratios, sglauncher / baseline: $pb"
fi

# 5 MB read-me: ordinary lines, and one single line.
text="$top/cd/text/sgMarsReadMe.txt"
: >"$work/lines.txt"
while [ "$(stat -c %s "$work/lines.txt")" -lt 5242880 ]; do cat "$text" >>"$work/lines.txt"; done
truncate -s 5242880 "$work/lines.txt"
head -c 5242880 /dev/zero | tr '\0' 'x' >"$work/oneline.txt"
echo "read-me window, from the Overview click:"
"$tools/bench_readme" "$text" "$work/lines.txt" "$work/oneline.txt" | sed "s|$work/||; s|$text|sample read-me|"
