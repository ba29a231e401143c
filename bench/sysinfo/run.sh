#!/usr/bin/env bash
# Building one probe aggregate (true, 3, 2, 0) in a process of its own, side by side with the
# Linux tools a user would run instead (lscpu, free, df, hostname -I, together); then the
# in-process cost of the aggregate with and without the speed measurement, and of each probe.
# Usage: bench/sysinfo/run.sh [build folder]   (uses $DISPLAY, or a private Xvfb when unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/h-sysinfo-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" --target sysinfo_bench_once sysinfo_bench_probes -j2
. "$root/scripts/xvfb.sh"
sg_start_xvfb
# A desktop always has clients; an X server left without any resets itself after each one,
# which would charge every display connection of the probes with a server reset.
xprop -root -spy >/dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null || true; [ -n "${SG_XVFB_PID:-}" ] && kill "$SG_XVFB_PID" 2>/dev/null || true' EXIT
sleep 0.3
once=$(find "$build" -name sysinfo_bench_once -type f -perm -u+x | head -1)
probes=$(find "$build" -name sysinfo_bench_probes -type f -perm -u+x | head -1)
hyperfine -N --warmup 2 --runs 20 --export-json "$build/sysinfo_once.json" \
  "$once" \
  "sh -c 'lscpu >/dev/null; free >/dev/null; df >/dev/null; hostname -I >/dev/null'"
python3 - "$build/sysinfo_once.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
probe, tools = r[0], r[1]
print(f"one aggregate in its own process: {probe['mean']*1000:.1f} ms "
      f"({(probe['mean']-0.1)*1000:.1f} ms above the 100 ms measurement); "
      f"lscpu+free+df+hostname -I: {tools['mean']*1000:.1f} ms")
PY
"$probes" --benchmark_counters_tabular=true
