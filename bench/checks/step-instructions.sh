#!/usr/bin/env bash
# Measured check: the instructions of one fixed step of level 179 in play against those of
# the bare libraries stepping a fresh copy of the same world from the same state, over a
# few hundred moments of play (starhaul_step_bench under valgrind's callgrind: the
# inclusive counts of its GameStep and BareStep). Counted, not timed, so the machine's load
# does not move it. Prints both counts a step and their ratio; fails when the ratio is
# above the limit.
#
# usage: bench/checks/step-instructions.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
bench="$build_dir/starhaul_step_bench"
limit=${STEP_RATIO_LIMIT:-1.3}
[ -x "$bench" ] || { echo "step-instructions: no $bench (run make build)" >&2; exit 2; }
for tool in valgrind callgrind_annotate; do
    command -v "$tool" >/dev/null || { echo "step-instructions: needs $tool (Debian package: valgrind)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counted inside the two steps only; the play between the moments runs uncounted.
valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --toggle-collect='*GameStep*' \
    --toggle-collect='*BareStep*' --callgrind-out-file="$work/callgrind.out" \
    "$bench" --benchmark_filter='^BM_StepAgainstBareLibraries/' >"$work/bench.txt" 2>"$work/valgrind.txt" || {
    echo "step-instructions: the benchmark failed under callgrind" >&2
    tail -5 "$work/valgrind.txt" >&2
    exit 1
}
moments=$(awk '/BM_StepAgainstBareLibraries/ { for (i = 1; i <= NF; i++) if ($i ~ /^moments=/) { sub("moments=", "", $i); print $i } }' "$work/bench.txt")
callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" >"$work/annotate.txt" 2>/dev/null
inclusive() { # FUNCTION: its inclusive instruction count
    awk -v name="$1" 'index($0, name) { gsub(",", "", $1); print $1; exit }' "$work/annotate.txt"
}
game=$(inclusive "::GameStep(")
bare=$(inclusive "::BareStep(")
if [ -z "$game" ] || [ -z "$bare" ] || [ -z "$moments" ] || [ "$moments" = 0 ]; then
    echo "step-instructions: no counts for the two steps" >&2
    exit 1
fi
awk -v game="$game" -v bare="$bare" -v moments="$moments" -v limit="$limit" 'BEGIN {
    ratio = game / bare
    verdict = ratio > limit ? "FAILED: over the limit of " limit : "limit " limit
    printf "step-instructions: %d moments: the game %.1fk instructions a step, the bare libraries %.1fk: %.3fx (%s)\n",
        moments, game / moments / 1000, bare / moments / 1000, ratio, verdict
    exit ratio > limit
}'
