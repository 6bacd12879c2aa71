#!/usr/bin/env bash
# How many recorded runs one core verifies per second: a win of over seven minutes at
# difficulty 12 (level index 139, flown by the autopilot from seed 7) is recorded by the
# game, then starhaul-verify judges it ROUNDS times in a row, each a fresh process as the
# hosted store runs it. Prints the CPU seconds (user + system) of one verification, its
# peak resident memory and the runs verified per second of one core; fails when one
# verification takes more than LIMIT_S of CPU or is not verified.
#   usage: bench/checks/verify-runs.sh [build folder] [rounds]   (defaults: build, 10)
set -euo pipefail

BUILD_DIR="${1:-build}"
ROUNDS="${2:-10}"
GAME="$BUILD_DIR/starhaul"
VERIFY="$BUILD_DIR/starhaul-verify"
LIMIT_S=1.0

for program in "$GAME" "$VERIFY"; do
    if [[ ! -x "$program" ]]; then
        echo "verify-runs: no program at $program (build it first)" >&2
        exit 2
    fi
done
if [[ ! -x /usr/bin/time ]]; then
    echo "verify-runs: /usr/bin/time is missing (Debian package: time)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$GAME" --headless --level 139 --autopilot --seed 7 --data-dir "$work/run" >"$work/line" 2>/dev/null
replay="$work/run/replays/recent-1.shr"
echo "verify-runs: recorded $(head -n1 "$work/line"), $(stat -c %s "$replay") bytes"

total=0
worst=0
peak=0
for ((round = 0; round < ROUNDS; round++)); do
    if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f "%U %S %M" -o "$work/time" \
        "$VERIFY" "$replay" >"$work/verdict" 2>/dev/null; then
        echo "verify-runs: not verified: $(cat "$work/verdict")"
        exit 1
    fi
    read -r user system kb <"$work/time"
    cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')"
    total="$(awk -v t="$total" -v c="$cpu" 'BEGIN { printf "%.3f", t + c }')"
    worst="$(awk -v w="$worst" -v c="$cpu" 'BEGIN { print (c > w ? c : w) }')"
    ((kb > peak)) && peak="$kb"
done
echo "verify-runs: $(cat "$work/verdict")"
awk -v t="$total" -v n="$ROUNDS" -v w="$worst" -v kb="$peak" 'BEGIN {
    printf "verify-runs: %d verifications, %.3f s of CPU each (worst %.3f s), peak %.1f MB; %.2f runs verified per second per core\n",
        n, t / n, w, kb / 1000, n / t }'
if awk -v w="$worst" -v l="$LIMIT_S" 'BEGIN { exit !(w > l) }'; then
    echo "verify-runs: a verification took $worst s of CPU, over the limit of $LIMIT_S s"
    exit 1
fi
