#!/usr/bin/env bash
# Measured check: the frame times of a normal start, headless, in a fresh data folder
# (the login screen signs in, loads the profile and the difficulty table, then opens the
# home screen). Three fresh processes of the LoginFrames benchmark, each timing the first
# 60 frames one by one; prints the opening, the first frame, the worst of frames 2-60
# and frames 5-10 of each. Fails when a frame after the first takes more than 16 ms.
#
# usage: bench/checks/login-frames.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
bench="$build_dir/starhaul_bench"
limit_ms=16
[ -x "$bench" ] || { echo "login-frames: no $bench (run make build)" >&2; exit 1; }

counter() { # NAME JSON: the counter's value, one decimal
    awk -v name="\"$1\":" '$1 == name { gsub(",", "", $2); printf "%.1f", $2 }' <<<"$2"
}

failed=0
for run in 1 2 3; do
    json=$("$bench" --benchmark_filter='^BM_LoginFrames' --benchmark_format=json 2>/dev/null)
    worst=$(counter worst_after_first_ms "$json")
    [ -n "$worst" ] || { echo "login-frames: run $run: the benchmark reported nothing" >&2; exit 1; }
    frames=""
    for frame in 5 6 7 8 9 10; do
        frames+=" $(counter "frame${frame}_ms" "$json")"
    done
    verdict=ok
    if awk -v ms="$worst" -v limit="$limit_ms" 'BEGIN { exit !(ms > limit) }'; then
        verdict="FAILED: over $limit_ms ms"
        failed=1
    fi
    printf 'login-frames: run %d: open %s ms, first %s ms, worst of 2-60 %s ms (frame %s), frames 5-10%s ms (%s)\n' \
        "$run" "$(counter open_ms "$json")" "$(counter first_ms "$json")" "$worst" \
        "$(counter worst_frame "$json" | cut -d. -f1)" "$frames" "$verdict"
done
exit "$failed"
