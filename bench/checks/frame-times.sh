#!/usr/bin/env bash
# Measured check: the frame times of the hardest level in play (the LevelFrameTimes
# benchmark: level 179, seed 2, headless, 3,000 frames each timed alone). Prints the median,
# the 99th percentile and the worst with the machine's load, and fails past 4, 8 and
# 16.7 ms. Timed: run it on a quiet machine.
#
# usage: bench/checks/frame-times.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
bench="$build_dir/starhaul_bench"
[ -x "$bench" ] || { echo "frame-times: no $bench (run make build)" >&2; exit 2; }
json=$("$bench" --benchmark_filter='^BM_LevelFrameTimes' --benchmark_format=json 2>/dev/null)
counter() { # NAME: the counter's value
    awk -v name="\"$1\":" '$1 == name { gsub(",", "", $2); printf "%.2f", $2 }' <<<"$json"
}
median=$(counter median_ms)
p99=$(counter p99_ms)
worst=$(counter worst_ms)
[ -n "$median" ] || { echo "frame-times: the benchmark reported nothing" >&2; exit 1; }
awk -v median="$median" -v p99="$p99" -v worst="$worst" -v frames="$(counter frames)" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    failed = median > 4 || p99 > 8 || worst > 16.7
    printf "frame-times: level 179, %d frames: median %s ms, p99 %s ms, worst %s ms (limits 4 / 8 / 16.7 ms; load %s): %s\n",
        frames, median, p99, worst, load, failed ? "FAILED" : "ok"
    exit failed
}'
