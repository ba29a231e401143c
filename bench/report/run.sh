#!/usr/bin/env bash
# The report's costs, each side by side with its peer in one run:
#   sgsysinfo -G against glxinfo -B (target: at most 1.0 x), and -A against -G (target: at most 1.15 x:
#   the aggregates are built while the graphics are read), with -A's text checked against the six
#   sections asked for one by one (the figures that change from moment to moment masked);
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
  "glxinfo -B" "$tool -G" "$tool -A"
hyperfine -N --warmup 1 --runs 10 --export-json "$build/report_all.json" \
  "inxi -F" "sleep 0.1" "$tool -A"
python3 - "$build/report_graphics.json" "$build/report_all.json" <<'PY'
import json, sys
def means(path):
    return [x["mean"] for x in json.load(open(path))["results"]]
glxinfo, graphics, all_beside_graphics = means(sys.argv[1])
inxi, floor, everything = means(sys.argv[2])
print(f"sgsysinfo -G / glxinfo -B: {graphics / glxinfo:.2f} x (target at most 1.0 x)")
print(f"sgsysinfo -A / -G: {all_beside_graphics * 1000:.0f} ms / {graphics * 1000:.0f} ms = "
      f"{all_beside_graphics / graphics:.2f} x (target at most 1.15 x)")
print(f"sgsysinfo -A: {everything * 1000:.0f} ms, inxi -F {inxi * 1000:.0f} ms: {everything / inxi:.2f} x "
      f"(target at most 0.3 x); over one measurement {(everything - floor) * 1000:.0f} ms")
PY
# -A prints what the six sections print one by one, byte for byte but for the figures that change
# between two runs (free memory and space, the measured speed).
python3 - "$tool" <<'PY'
import re, subprocess, sys
tool = sys.argv[1]
def text(*options):
    return "".join(subprocess.run([tool, option], capture_output=True, text=True).stdout for option in options)
def masked(report):
    report = re.sub(r"^(CPU Speed: +|Available: +|Avail Page: +|Avail Virtual: +).*$", r"\1#", report, flags=re.M)
    return re.sub(r"Free Space: [^\n]*", "Free Space: #", report)
together, apart = masked(text("-A")), masked(text("-O", "-P", "-G", "-M", "-H", "-S"))
print("sgsysinfo -A text:", "the same as the six sections one by one" if together == apart else "DIFFERENT")
if together != apart:
    sys.exit(1)
PY
NO_AT_BRIDGE=1 "$window"
