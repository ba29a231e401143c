#!/usr/bin/env bash
# Start-up to the first current context with the renderer read: the layer, glxinfo -B and a
# bare GLX program, side by side in one hyperfine run; then the cost of each extra window.
# Usage: bench/glwin/run.sh [build folder]   (uses $DISPLAY, or a private Xvfb when unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" --target glwin_bench_layer glwin_bench_bare_glx glwin_bench_idle_loop glwin_bench_mutual_redisplay -j2
. "$root/scripts/xvfb.sh"
sg_start_xvfb
layer=$(find "$build" -name glwin_bench_layer -type f -perm -u+x | head -1)
bare=$(find "$build" -name glwin_bench_bare_glx -type f -perm -u+x | head -1)
idle=$(find "$build" -name glwin_bench_idle_loop -type f -perm -u+x | head -1)
mutual=$(find "$build" -name glwin_bench_mutual_redisplay -type f -perm -u+x | head -1)
hyperfine -N --warmup 3 --runs 30 \
  "glxinfo -B" "$layer 1" "$bare 1"
hyperfine -N --warmup 3 --runs 20 \
  "$layer 1" "$layer 21" "$bare 1" "$bare 21" --export-json "$build/glwin_windows.json"
python3 - "$build/glwin_windows.json" <<'PY'
import json, sys
r = {x["command"].split("/")[-1]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
layer = (r["glwin_bench_layer 21"] - r["glwin_bench_layer 1"]) / 20
bare = (r["glwin_bench_bare_glx 21"] - r["glwin_bench_bare_glx 1"]) / 20
print(f"per extra window: layer {layer*1000:.2f} ms, bare GLX {bare*1000:.2f} ms, ratio {layer/bare:.2f} x")
PY
# The same inside the processes, without start-up noise: 40 extra windows each, alternating.
for i in 1 2 3 4 5; do
  echo "layer $("$layer" 41 | tail -1)"
  echo "bare  $("$bare" 41 | tail -1)"
done | awk '{s[$1] += $(NF-1); n[$1]++} END {l = s["layer"]/n["layer"]; b = s["bare"]/n["bare"];
  printf "in process, per extra window: layer %.2f ms, bare GLX %.2f ms, ratio %.2f x\n", l, b, l/b}'
# Idle main loop: wall time is the 1 s timer; user + system time is what waiting costs.
hyperfine -N --runs 5 "$idle"
# Inside the processes: start to the first context, the layer (whose first context comes after
# the share-context window) beside the bare floor, alternating; the share-context window apart.
for i in 1 2 3 4 5; do
  "$layer" --split 1 | sed 's/^/layer /'
  "$bare" 1 | sed 's/^/bare  /'
done | awk -F': ' '/ms$/ {sub(/ ms$/, "", $2); s[$1] += $2; n[$1]++}
  END {for (k in s) printf "%-50s %.2f ms (mean of %d)\n", k, s[k]/n[k], n[k]}' | sort
# Two windows redrawing each other for 2 s, with a 1 s timer.
"$mutual"
