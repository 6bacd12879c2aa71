#!/usr/bin/env bash
# A burst of won levels at the service and its verifier pool: a private PostgreSQL and one
# instance on loopback; PLAYERS players sign up, then each sends one win of level 0 (the
# same recording, made by the game) at once, CONCURRENCY at a time. A run answered 503 (no
# verifier free in time) is sent again, as the game's queue does. Prints the time to drain,
# the runs per second, and fails unless every run was taken once and every record holds
# CurrLevel 1 and Gold 100.
#   bench/cloud/burst.sh BUILD_DIR [PLAYERS] [CONCURRENCY] [WORKERS]   (defaults: 1000 64 nproc)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/cloud-postgres.sh"

build=$(cd "${1:-build}" && pwd)
players=${2:-1000}
concurrency=${3:-64}
workers=${4:-$(nproc)}
port=8790
work=$(mktemp -d /tmp/starhaul-burst-XXXXXX)
pid=

cleanup() {
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
    wait 2>/dev/null || true
    pg_stop "$work" || true
    rm -rf "$work"
}
trap cleanup EXIT

pg_init "$work"
pg_start "$work"
(
    umask 077
    cat >"$work/cloud.json" <<JSON
{
    "Database": "$(pg_conninfo "$work")",
    "Port": $port,
    "TokenKey": "$(random_key)",
    "SignInBurst": 100000, "SignInPerSecond": 100000,
    "Verifier": "$build/starhaul-verify",
    "VerifierWorkers": $workers
}
JSON
)
"$build/starhaul-cloud" migrate --config "$work/cloud.json" 2>>"$work/cloud.log"
"$build/starhaul-cloud" load-difficulties --config "$work/cloud.json" --dir "$root/resources/difficulty" 2>>"$work/cloud.log"
"$build/starhaul-cloud" serve --config "$work/cloud.json" 2>>"$work/cloud.log" &
pid=$!
wait_healthy "http://127.0.0.1:$port"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$build/starhaul" --headless --level 0 --autopilot --seed 1 --data-dir "$work/game" >/dev/null 2>&1
python3 "$root/bench/cloud/burst_players.py" "http://127.0.0.1:$port" "$work/game/replays/recent-1.shr" \
    "$players" "$concurrency" "$workers"
taken=$(pg_as_owner "$PG_BIN/psql" -h "$work/pg/socket" -U starhaul starhaul -tA -c "SELECT count(*) FROM verified_runs")
wrong=$(pg_as_owner "$PG_BIN/psql" -h "$work/pg/socket" -U starhaul starhaul -tA -c "SELECT count(*) FROM nodes WHERE (path LIKE '%/CurrLevel' AND value <> '1') OR (path LIKE '%/Gold' AND value <> '100')")
echo "burst: $taken runs stored, $wrong records not at level 1 with 100 gold"
[ "$taken" = "$players" ] && [ "$wrong" = 0 ]
