#!/usr/bin/env bash
# Frames per second of demo_mars (the GL window layer's loop with an idle callback) against the same
# scene drawn by a bare GLX loop, alternating, on one X server; also processor time per frame, which
# other load on the machine disturbs less than the rate. Release build.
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
python3 - "$programs/demo_mars" "$bare" "$seconds" "$rounds" <<'PY'
import os, statistics, subprocess, sys
layer, bare, seconds, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
runs = {"demo_mars": [layer, "--seconds", seconds, "--fps", "--uncapped"], "bare GLX": [bare, "--seconds", seconds]}
fps = {name: [] for name in runs}
cpu = {name: [] for name in runs}
for _ in range(rounds):
    for name, command in runs.items():
        process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        out = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        words = out.split()  # frames N seconds S fps F
        frames = int(words[1])
        fps[name].append(float(words[5]))
        cpu[name].append((usage.ru_utime + usage.ru_stime) * 1000.0 / frames)
        print(f"{name:9} {out.strip()}  cpu {cpu[name][-1]:.2f} ms/frame")
m = {name: statistics.median(v) for name, v in fps.items()}
c = {name: statistics.median(v) for name, v in cpu.items()}
print(f"median fps: demo_mars {m['demo_mars']:.1f}, bare GLX loop {m['bare GLX']:.1f}, "
      f"ratio {m['demo_mars'] / m['bare GLX']:.3f} x (target >= 0.9)")
print(f"median processor time per frame: demo_mars {c['demo_mars']:.2f} ms, bare GLX loop {c['bare GLX']:.2f} ms "
      f"(the whole run, start-up included)")
PY
