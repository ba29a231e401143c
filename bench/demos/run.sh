#!/usr/bin/env bash
# Frames per second of demo_mars (the GL window layer's loop with an idle callback) against the same
# scene drawn by a bare GLX loop, alternating, on one X server. Release build.
# Usage: bench/demos/run.sh [build folder] [seconds per run] [rounds]
#   (uses $DISPLAY, or a private Xvfb when unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
seconds=${2:-10}
rounds=${3:-3}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" --target demo_mars bench_bare_globe sample_cd -j2 >/dev/null
. "$root/scripts/xvfb.sh"
sg_start_xvfb
programs="$build/cd/StarglassMars"
bare=$(find "$build" -name bench_bare_globe -type f -perm -u+x | head -1)
# Both find mars.jpg in the current folder.
cd "$programs"
results="$build/demo_fps.txt"
: >"$results"
for round in $(seq "$rounds"); do
  printf 'layer %s\n' "$("$programs/demo_mars" --seconds "$seconds" --fps)" | tee -a "$results"
  printf 'bare  %s\n' "$("$bare" --seconds "$seconds")" | tee -a "$results"
done
python3 - "$results" <<'PY'
import statistics, sys
fps = {"layer": [], "bare": []}
for line in open(sys.argv[1]):
    words = line.split()
    fps[words[0]].append(float(words[-1]))
layer, bare = statistics.median(fps["layer"]), statistics.median(fps["bare"])
print(f"median fps: demo_mars {layer:.1f}, bare GLX loop {bare:.1f}, ratio {layer / bare:.3f} x (target >= 0.9)")
PY
