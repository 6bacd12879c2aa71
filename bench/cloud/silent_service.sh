#!/usr/bin/env bash
# What a hosted store that takes connections and never answers costs the game: a listener
# on loopback that accepts and stays silent, a fresh data folder whose platform.json points
# the game at it, and the game's headless run of FRAMES frames, timed whole (start-up and
# exit included) beside the same run on the embedded store. Prints both times and what
# the run's log says of the service.
#   bench/cloud/silent_service.sh BUILD_DIR [FRAMES]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
frames=${2:-60}
work=$(mktemp -d /tmp/starhaul-silent-XXXXXX)
listener=

cleanup() {
    [ -n "$listener" ] && kill "$listener" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Accepts every connection and keeps it open, reading nothing and answering nothing.
python3 -c '
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(64)
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept()[0])
' >"$work/port" &
listener=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

run() {
    local folder=$1 start end
    start=$(date +%s.%N)
    "$build/starhaul" --headless --frames "$frames" --data-dir "$folder" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk "BEGIN {printf \"%.2f\", $end - $start}"
}

mkdir -p "$work/embedded" "$work/silent"
echo "{\"cloud\": \"http://127.0.0.1:$port\"}" >"$work/silent/platform.json"
embedded=$(run "$work/embedded")
silent=$(run "$work/silent")
echo "$frames frames headless, embedded store: $embedded s"
echo "$frames frames headless, a hosted store that never answers: $silent s"
grep "CloudSession\|sign-in" "$work/silent/starhaul.log" || true
