#!/usr/bin/env bash
# Measured check: resident memory over twenty minutes of steady play (starhaul_soak: a
# normal start flown by the autopilot through the screens and some twenty levels, seeded
# and headless), read once a second: its mean over minutes 2 to 6 against its mean over the
# last four minutes. Prints the soak's figures and fails when the mean rose by more than 2 MB.
#
# usage: bench/checks/resident-growth.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
soak="$build_dir/starhaul_soak"
[ -x "$soak" ] || { echo "resident-growth: no $soak (run make build)" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$soak" >"$out" 2>&1 || status=$?
grep -E '^soak:' "$out" | sed 's/^soak:/resident-growth:/'
exit "$status"
