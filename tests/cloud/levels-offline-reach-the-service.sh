#!/usr/bin/env bash
# The game against the real hosted store (scripts/cloud-up in a temporary folder): signed
# in once online, then the service stopped and three levels played by the autopilot
# offline, then the service back and the game started again. The record the service
# holds must then be the game's final record, member for member.
#
# usage: tests/cloud/levels-offline-reach-the-service.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/cloud-postgres.sh"

[ -x "$PG_BIN/initdb" ] || { echo "skipped: PostgreSQL 15 is not installed (scripts/install-deps installs postgresql-15)"; exit 77; }

dir=$(mktemp -d /tmp/starhaul-levels-offline-XXXXXX)
# The service's port, and the one after it for the identity provider beside it: both free.
port=$(python3 - <<'PY'
import socket
while True:
    first = socket.socket()
    first.bind(("127.0.0.1", 0))
    port = first.getsockname()[1]
    second = socket.socket()
    try:
        second.bind(("127.0.0.1", port + 1))
    except OSError:
        continue
    finally:
        second.close()
        first.close()
    print(port)
    break
PY
)
trap '"$root/scripts/cloud-down" "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
up() {
    CLOUD_BINARY="$build/starhaul-cloud" IDENTITY_BINARY="$build/starhaul-id" "$root/scripts/cloud-up" "$dir" "$port" >/dev/null ||
        { tail -5 "$dir/identity.log" "$dir/cloud.log" >&2 2>/dev/null; return 1; }
}
game() { "$build/starhaul" --headless --data-dir "$dir" "$@" 2>>"$dir/game-stderr.log"; }
fail() { echo "FAIL: $*" >&2; tail -20 "$dir/starhaul.log" 2>/dev/null >&2 || true; exit 1; }

up
game --print-profile >"$dir/first.json" || fail "the first, online start"
"$root/scripts/cloud-down" "$dir" >/dev/null

# Three levels (and the screens between them) at the autopilot's pace, seed 3.
game --autopilot --seed 3 --frames 7500 >"$dir/levels.txt" || fail "the offline run"
played=$(grep -c '^level ' "$dir/levels.txt" || true)
[ "$played" -ge 3 ] || fail "only $played levels played offline: $(cat "$dir/levels.txt")"
game --print-profile >"$dir/final.json" || fail "reading the final record offline"
cmp -s "$dir/first.json" "$dir/final.json" && fail "three levels changed nothing in the record"

up
user=""
held() { # the service's own copy of the player's record, path<TAB>value per leaf
    pg_as_owner "$PG_BIN/psql" -h "$dir/pg/socket" -U starhaul -d starhaul -qAt -F $'\t' \
        -c "SELECT path, value FROM nodes WHERE path LIKE 'users/$user/%'" >"$dir/service.tsv"
}
compare() { # QUIET: whether the service holds the game's final record (said unless QUIET)
    python3 - "$dir/final.json" "$dir/service.tsv" "users/$user/" "$1" <<'PY'
import json, sys
final = json.load(open(sys.argv[1]))
prefix = sys.argv[3]
held = {}
for line in open(sys.argv[2]):
    path, value = line.rstrip("\n").split("\t", 1)
    held[path[len(prefix):]] = json.loads(value)
if held != final:
    if sys.argv[4] != "quiet":
        print("FAIL: the service holds %s\n      the game's final record is %s" % (json.dumps(held), json.dumps(final)))
    sys.exit(1)
print("the service holds the game's final record after %s" % json.dumps(final))
PY
}
# The queue drains as the player comes back, each start sending what is left: the runs'
# verification takes real time, which 300 headless frames hardly do on a busy machine.
deadline=$((SECONDS + 120))
while :; do
    game --frames 300 >/dev/null || fail "the start with the service back"
    [ -n "$user" ] || user=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["anonymous"]["userId"])' "$dir/cloudCredentials.json")
    held
    compare quiet >/dev/null && break
    ((SECONDS < deadline)) || break
done
compare loud
