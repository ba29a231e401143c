#!/usr/bin/env bash
# The receiver through lighttpd: time per report against the floor of the CGI mechanism (a program that
# only answers "ok"), 1 and 32 clients, on SQLite and PostgreSQL; the summary page, CSV and JSON at
# 100,000 and 1,000,000 reports (time, peak memory).
# Aim: at most 1.3 x the floor per report; the summary page under 1 MB and the memory of the page and
# the exports flat between 100,000 and 1,000,000 reports.
# Usage: bench/receiver/run.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BENCH=ON -DSG_TESTS=OFF >/dev/null
cmake --build "$build" --target lmw_report.cgi ok_floor.cgi -j2
python3 "$root/bench/receiver/bench.py" "$build/receiver/cgi-bin/lmw_report.cgi" \
  "$(find "$build/bench" -name ok_floor.cgi -type f | head -1)"
