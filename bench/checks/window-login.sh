#!/usr/bin/env bash
# Measured check: a normal start in a real X window (Xvfb), three fresh processes of the
# WindowLogin benchmark: the time from the run's start to its first frame on screen and to
# the player signed in. Prints each run with the machine's load and fails when the median
# of the three is past 0.3 s to the first frame or 0.8 s to signed in. Timed: run it on a
# quiet machine.
#
# usage: bench/checks/window-login.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
bench="$build_dir/starhaul_bench"
first_limit=0.3
signed_in_limit=0.8
command -v Xvfb >/dev/null || { echo "window-login: needs Xvfb" >&2; exit 2; }
[ -x "$bench" ] || { echo "window-login: no $bench (run make build)" >&2; exit 2; }

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 540x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

counter() { # NAME JSON: the counter's value, three decimals
    awk -v name="\"$1\":" '$1 == name { gsub(",", "", $2); printf "%.3f", $2 }' <<<"$2"
}
firsts=()
signed=()
for run in 1 2 3; do
    json=$("$bench" --benchmark_filter='^BM_WindowLogin' --benchmark_format=json 2>/dev/null)
    first=$(counter first_frame_s "$json")
    signed_in=$(counter signed_in_s "$json")
    [ -n "$first" ] && [ -n "$signed_in" ] || { echo "window-login: run $run reported nothing" >&2; exit 1; }
    echo "window-login: run $run: first frame $first s, signed in $signed_in s (load $(cut -d' ' -f1 /proc/loadavg))"
    firsts+=("$first")
    signed+=("$signed_in")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
first=$(median "${firsts[@]}")
signed_in=$(median "${signed[@]}")
awk -v first="$first" -v signed="$signed_in" -v fl="$first_limit" -v sl="$signed_in_limit" 'BEGIN {
    failed = first > fl || signed > sl || signed == 0
    printf "window-login: median first frame %s s, signed in %s s (limits %s / %s s): %s\n",
        first, signed, fl, sl, failed ? "FAILED" : "ok"
    exit failed
}'
