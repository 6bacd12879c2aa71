#!/usr/bin/env bash
# The budgets whose figures are the same on every run (seeded, headless, counted rather
# than timed), checked on every submission by .ci/run after the tests: heap allocations per
# frame, peak resident memory, and resident growth over steady play. Each check prints its
# figures and fails past its limit; this script runs them all and fails when any failed.
# About five minutes on two cores. The timed checks (frames, quit, login) are in
# `make bench`.
#
# usage: bench/checks/budgets.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/../.."

build_dir=${1:-build}
failed=0
run() {
    echo "budgets: $*"
    "$@" || failed=1
}
run bench/checks/allocations-per-frame.sh "$build_dir"
run bench/checks/peak-memory.sh "$build_dir"
run bench/checks/resident-growth.sh "$build_dir"
if [ "$failed" -ne 0 ]; then
    echo "budgets: FAILED"
else
    echo "budgets: all within their limits"
fi
exit "$failed"
