#!/usr/bin/env bash
# Peak resident memory of starts of 3,600 frames each, measured with /usr/bin/time -v, each
# with a fresh data folder: headless, a normal start, a normal start flown by the autopilot
# (unseeded and seeds 1 and 2) and starts at level 179, the hardest (seeds 1 and 4, and
# unseeded); and an audible normal start, its window and sound on SDL's dummy drivers so
# that the audio device opens and the music is made. Prints one line per start with its
# headroom and fails when one peaks above the limit.
#   usage: bench/checks/peak-memory.sh [build folder]   (default: build)
set -euo pipefail

BUILD_DIR="${1:-build}"
GAME="$BUILD_DIR/starhaul"
FRAMES=3600
LIMIT_MB=64 # every start

if [[ ! -x "$GAME" ]]; then
    echo "peak-memory: no game at $GAME (build it first)" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "peak-memory: /usr/bin/time is missing (Debian package: time)" >&2
    exit 2
fi

# Peak resident set of one run in kB; the game's own output is dropped.
peak_kb() {
    local data report
    data="$(mktemp -d)"
    report="$(mktemp)"
    if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$report" \
        "$GAME" --frames "$FRAMES" --data-dir "$data" "$@" >/dev/null 2>&1; then
        echo "peak-memory: the game failed: $GAME --frames $FRAMES $*" >&2
        rm -rf "$data" "$report"
        return 1
    fi
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$report"
    rm -rf "$data" "$report"
}

failed=0
check() {
    local name="$1" limit="$2"
    shift 2
    local kb mb
    kb="$(peak_kb "$@")" || { failed=1; return; }
    mb="$(awk -v kb="$kb" 'BEGIN { printf "%.1f", kb / 1000 }')"
    if ((kb > limit * 1000)); then
        echo "peak-memory: $name: $mb MB resident at peak, over the limit of $limit MB"
        failed=1
    else
        echo "peak-memory: $name: $mb MB resident at peak (limit $limit MB, $(awk -v kb="$kb" -v limit="$limit" 'BEGIN { printf "%.1f", limit - kb / 1000 }') MB to spare)"
    fi
}

check "normal start" "$LIMIT_MB" --headless
check "normal start, autopilot" "$LIMIT_MB" --headless --autopilot
check "normal start, autopilot, seed 1" "$LIMIT_MB" --headless --autopilot --seed 1
check "normal start, autopilot, seed 2" "$LIMIT_MB" --headless --autopilot --seed 2
check "start at level 179" "$LIMIT_MB" --headless --level 179
check "start at level 179, seed 1" "$LIMIT_MB" --headless --level 179 --seed 1
check "start at level 179, seed 4" "$LIMIT_MB" --headless --level 179 --seed 4
check "audible normal start" "$LIMIT_MB"
exit "$failed"
