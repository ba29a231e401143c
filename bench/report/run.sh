#!/usr/bin/env bash
# The report's costs, each side by side with its peer in one run:
#   sgsysinfo -G against glxinfo -B (target: at most 1.0 x);
#   sgsysinfo -A against inxi -F, the full system report of a common Linux tool (target: at most 0.3 x),
#   and against its floor, one 100 ms speed measurement;
#   the configuration command to the shown Operating System tab, in-process.
# Usage: bench/report/run.sh [build folder]   (uses $DISPLAY, or a private Xvfb when unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" --target sgsysinfo report_window_bench -j2
. "$root/scripts/xvfb.sh"
sg_start_xvfb
tool="$build/cd/StarglassMars/sgsysinfo"
window=$(find "$build" -name report_window_bench -type f -perm -u+x | head -1)
hyperfine -N --warmup 3 --runs 30 --export-json "$build/report_graphics.json" \
  "glxinfo -B" "$tool -G"
hyperfine -N --warmup 1 --runs 10 --export-json "$build/report_all.json" \
  "inxi -F" "sleep 0.1" "$tool -A"
python3 - "$build/report_graphics.json" "$build/report_all.json" <<'PY'
import json, sys
def means(path):
    return [x["mean"] for x in json.load(open(path))["results"]]
glxinfo, graphics = means(sys.argv[1])
inxi, floor, everything = means(sys.argv[2])
print(f"sgsysinfo -G / glxinfo -B: {graphics / glxinfo:.2f} x (target at most 1.0 x)")
print(f"sgsysinfo -A: {everything * 1000:.0f} ms, inxi -F {inxi * 1000:.0f} ms: {everything / inxi:.2f} x "
      f"(target at most 0.3 x); over one measurement {(everything - floor) * 1000:.0f} ms")
PY
NO_AT_BRIDGE=1 "$window"
