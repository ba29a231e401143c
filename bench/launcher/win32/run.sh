#!/usr/bin/env bash
# Start to mapped main window and peak memory of sglauncher.exe (Windows sample CD, Release) beside a
# minimal wxMSW frame, both under Wine, alternating in one run on a private Xvfb. The build machine's
# bench_start_to_map starts each and waits for the X server to map its first window.
#   bench/launcher/win32/run.sh            (RUNS=10 by default)
set -euo pipefail
cd "$(dirname "$0")/../../.."
top=$PWD
runs=${RUNS:-10}
bash scripts/deps-windows.sh
prefix=$(bash scripts/windows-libs.sh | tail -n 1)

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build build/bench -j 2 --target bench_start_to_map >/dev/null
build=build/windows-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSG_TESTS=OFF -DSG_BENCH=ON -DSG_WINDOWS_PREFIX="$prefix" \
  -DwxWidgets_CONFIG_EXECUTABLE="$prefix/bin/wx-config" >/dev/null
cmake --build "$build" -j 2 --target sglauncher sample_cd bench_minimal_frame >/dev/null
timer="$top/build/bench/bench/launcher/bench_start_to_map"
program="$top/$build/cd/StarglassMars"
minimal="$top/$build/bench/launcher/bench_minimal_frame.exe"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

export WINEPREFIX="$top/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1
  wineserver -w
fi
unset DISPLAY
. scripts/xvfb.sh
sg_start_xvfb
wineserver -p
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"; kill "$SG_XVFB_PID" 2>/dev/null || true' EXIT

# Warm-up: Wine's own first start (its desktop process), and a warm file cache for both.
(cd "$program" && "$timer" 1000 "$wine" ./sglauncher.exe) >/dev/null
"$timer" 1000 "$wine" "$minimal" >/dev/null
for _ in $(seq "$runs"); do
  (cd "$program" && "$timer" 500 "$wine" ./sglauncher.exe) >>"$work/launcher"
  "$timer" 500 "$wine" "$minimal" >>"$work/minimal"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lt=$(cut -d' ' -f1 "$work/launcher" | median); lm=$(cut -d' ' -f2 "$work/launcher" | median)
mt=$(cut -d' ' -f1 "$work/minimal" | median);  mm=$(cut -d' ' -f2 "$work/minimal" | median)
echo "under Wine; runs: $runs each, alternating; medians"
printf '%-22s %14s %16s\n' program "start-to-map ms" "peak RSS KiB"
printf '%-22s %14s %16s\n' sglauncher.exe "$lt" "$lm" "minimal wxMSW frame" "$mt" "$mm"
awk -v lt="$lt" -v mt="$mt" -v lm="$lm" -v mm="$mm" \
  'BEGIN { printf "ratio (target <= 1.30)  time %.2f   memory %.2f\n", lt / mt, lm / mm }'
