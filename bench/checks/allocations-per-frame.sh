#!/usr/bin/env bash
# Measured check: heap allocations per frame of a level in play, counted at the allocator
# for every caller (SDL and its renderer, the libraries and the game) by the counter that
# LD_PRELOAD loads into the game (bench/preload/FrameAllocationCounter.cpp). Two seeded
# headless runs of 3,600 frames flown by the autopilot, each in a fresh data folder: an
# early level (6, seed 7) and the hardest (179, seed 2) with its missiles, pirates and
# markers. The count runs from frame 600 (pools, caches and art filled) to the last frame.
# Prints one line per run and fails when one allocates more than 10 times a frame.
#
# usage: bench/checks/allocations-per-frame.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
game="$build_dir/starhaul"
counter="$build_dir/libstarhaul_frame_allocations.so"
limit=10
[ -x "$game" ] || { echo "allocations-per-frame: no $game (run make build)" >&2; exit 2; }
[ -f "$counter" ] || { echo "allocations-per-frame: no $counter (run make build)" >&2; exit 2; }
counter=$(realpath "$counter")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
check() { # NAME, then the game's arguments
    local name="$1" line per_frame
    shift
    mkdir -p "$work/$name"
    if ! STARHAUL_ALLOCATION_REPORT="$work/$name.txt" LD_PRELOAD="$counter" \
        "$game" --headless --frames 3600 --data-dir "$work/$name" "$@" >/dev/null 2>&1; then
        echo "allocations-per-frame: $name: the game failed: $*" >&2
        failed=1
        return
    fi
    line=$(cat "$work/$name.txt")
    per_frame=$(sed -n 's/.*per_frame=\([0-9.]*\).*/\1/p' <<<"$line")
    if [ -z "$per_frame" ] || [[ "$line" == *"counted_frames=0 "* ]]; then
        echo "allocations-per-frame: $name: nothing counted ($line)" >&2
        failed=1
    elif awk -v n="$per_frame" -v limit="$limit" 'BEGIN { exit !(n > limit) }'; then
        echo "allocations-per-frame: $name: $per_frame a frame, over the limit of $limit ($line)"
        failed=1
    else
        echo "allocations-per-frame: $name: $per_frame a frame (limit $limit; $line)"
    fi
}

check "level 6, seed 7" --level 6 --seed 7 --autopilot
check "level 179, seed 2" --level 179 --seed 2 --autopilot
exit "$failed"
