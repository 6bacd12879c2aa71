#!/usr/bin/env bash
# The service's load benchmark (make cloud-bench): a private PostgreSQL, four service
# instances and haproxy, all on loopback; simulated players through haproxy with 1, 2 and
# 4 instances in its backend, then one instance at rising concurrency to find its knee.
# Bounded: a fixed count of players per run and a time cap. Prints markdown tables, with
# each row's share of what pgbench gets from the same stored functions in the same mix
# (bench/cloud/player.sh) at the same concurrency, run straight after each of its runs.
# With 15 or more cores, PostgreSQL, each instance, haproxy and the load generator run on
# cores of their own (taskset), so that a second instance has cores to add; CPUS=0 turns
# that off. The machine's other work still shares those cores: every figure is the median
# of three interleaved rounds.
#   bench/cloud/run.sh BUILD_DIR [PLAYERS] [CONCURRENCY]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/cloud-postgres.sh"

build=$(cd "${1:-build}" && pwd)
players=${2:-600}
concurrency=${3:-32}
# BENCH_PORT moves haproxy (8700) and the instances after it (8781-8784), for a second run
# beside this one.
balancer_port=${BENCH_PORT:-8700}
ports=($((balancer_port + 81)) $((balancer_port + 82)) $((balancer_port + 83)) $((balancer_port + 84)))
work=$(mktemp -d /tmp/starhaul-cloud-bench-XXXXXX)
pids=()
haproxy_pid=

cleanup() {
    [ -n "$haproxy_pid" ] && kill "$haproxy_pid" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pg_stop "$work" || true
    [ -n "${KEEP_BENCH_DIR:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# Cores: PostgreSQL 0-3, instance i on 4+2i..5+2i, haproxy 12, the load generator and
# pgbench 13-14. CPUS=FIRST-LAST (five cores or more, e.g. 10-14 on a machine whose other
# cores are busy): PostgreSQL on the first two, the load generator and pgbench on the last,
# haproxy on the one before, the instances round the cores between (with five, instance 2
# shares haproxy's core). A pinned program is started through taskset, which runs it in its
# place, so that $! is the program's own pid.
pin=${CPUS:-$([ "$(nproc)" -ge 15 ] && echo 1 || echo 0)}
database_cpus=0-3
instance_cpus=(4-5 6-7 8-9 10-11)
balancer_cpus=12
load_cpus=13-14
if [[ $pin =~ ^([0-9]+)-([0-9]+)$ ]]; then
    first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
    ((last - first >= 4)) || { echo "CPUS=$pin: five cores or more" >&2; exit 2; }
    database_cpus=$first-$((first + 1))
    load_cpus=$last
    balancer_cpus=$((last - 1))
    between=$((last - first - 2))
    instance_cpus=()
    for i in 0 1 2 3; do instance_cpus+=($((first + 2 + i % between))); done
    pin=1
fi
on_cpus() {
    [ "$pin" = 1 ] && echo taskset -c "$1"
    return 0
}

pg_init "$work"
pg_start "$work"
if [ "$pin" = 1 ]; then
    postmaster=$(head -1 "$work/pg/data/postmaster.pid")
    for pid in "$postmaster" $(pgrep -P "$postmaster"); do taskset -a -c -p "$database_cpus" "$pid" >/dev/null; done
fi
for port in "${ports[@]}"; do
    (
        umask 077
        cat >"$work/cloud-$port.json" <<JSON
{
    "Database": "$(pg_conninfo "$work")",
    "Port": $port,
    "TokenKey": "$(random_key)",
    "Threads": 64,
    "SignInBurst": 1000000000
}
JSON
    )
done
# Every instance must sign with the same key: a token from one is checked by another.
key=$(random_key)
export STARHAUL_CLOUD_TOKEN_KEY=$key
"$build/starhaul-cloud" migrate --config "$work/cloud-${ports[0]}.json" 2>>"$work/cloud.log"
"$build/starhaul-cloud" load-difficulties --config "$work/cloud-${ports[0]}.json" \
    --dir "$root/resources/difficulty" 2>>"$work/cloud.log"
for i in "${!ports[@]}"; do
    port=${ports[$i]}
    $(on_cpus "${instance_cpus[$i]}") "$build/starhaul-cloud" serve --config "$work/cloud-$port.json" \
        2>>"$work/cloud-$port.log" &
    pids+=($!)
    wait_healthy "http://127.0.0.1:$port" || { echo "instance $port did not start" >&2; exit 1; }
done

# The shipped balancer settings with the first N instances in the backend, and without
# the per-address sign-in budget (the instances' is lifted above too): every simulated
# player comes from 127.0.0.1.
start_balancer() {
    local count=$1
    {
        sed -e '/^    server /d' -e '/sign_in/d' -e "s/bind 127.0.0.1:8700/bind 127.0.0.1:$balancer_port/" \
            "$root/deploy/haproxy.cfg"
        for ((i = 0; i < count; i++)); do
            echo "    server cloud$((i + 1)) 127.0.0.1:${ports[$i]}"
        done
    } >"$work/haproxy-$count.cfg"
    $(on_cpus "$balancer_cpus") haproxy -f "$work/haproxy-$count.cfg" -db >"$work/haproxy-$count.log" 2>&1 &
    haproxy_pid=$!
    wait_healthy "http://127.0.0.1:$balancer_port"
    # Warm up, not measured: connections from haproxy to each instance and from each
    # instance to PostgreSQL are opened on first need.
    "$build/starhaul-cloud-load" --port "$balancer_port" --players 64 --concurrency 32 >/dev/null || true
}

stop_balancer() {
    kill "$haproxy_pid" 2>/dev/null || true
    wait "$haproxy_pid" 2>/dev/null || true
    haproxy_pid=
}

# pgbench: the same players' statements straight to PostgreSQL (prepared, as the service
# sends them), for 5 s; its rate counted in requests (one request per statement after the
# sign-up, as the load generator counts them).
"$root/bench/cloud/player.sh" 20 120 10 1000000000 1 >"$work/player.sql"
requests_per_player=24
pgbench_rate() {
    local concurrency=$1 tps
    tps=$($(on_cpus "$load_cpus") pgbench -n -h "$work/pg/socket" -U starhaul -d starhaul -M prepared \
        -c "$concurrency" -j "$(((concurrency + 3) / 4))" -T 5 -f "$work/player.sql" 2>&1 |
        sed -n 's/^tps = \([0-9.]*\).*/\1/p')
    awk "BEGIN {print ${tps:-0} * $requests_per_player}"
}

# One run: the load generator through the balancer, then pgbench at the same concurrency
# straight after it, so that each share of pgbench compares two runs of the same moment on
# a machine whose other work comes and goes; appends both, tagged with the instance count
# and the table they belong to, to the results.
results="$work/results.jsonl"
run() {
    local table=$1 count=$2 players=$3 concurrency=$4
    local report base
    report=$($(on_cpus "$load_cpus") "$build/starhaul-cloud-load" --port "$balancer_port" --players "$players" \
        --concurrency "$concurrency" --max-seconds 60) || echo "$report" >&2
    base=$(pgbench_rate "$concurrency")
    echo "{\"table\":\"$table\",\"instances\":$count,\"pgbench\":$base,\"report\":$report}" >>"$results"
}

# The machine may be busy with other work: every configuration runs in each of three
# rounds, interleaved, and the tables give the median of the three.
for round in 1 2 3; do
    for count in 1 2 4; do
        start_balancer "$count"
        run instances "$count" "$players" "$concurrency"
        stop_balancer
    done
    start_balancer 1
    for c in 1 4 8 16 32 64; do
        run knee 1 $((c * 12)) "$c"
    done
    stop_balancer
done

python3 - "$results" "$players" <<'PY'
import json, statistics, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
def table(name, title):
    print(title)
    print()
    print("| instances | concurrent players | requests/s | of pgbench | p50 ms | p99 ms | failures |")
    print("|---|---|---|---|---|---|---|")
    keys = sorted({(r["instances"], r["report"]["concurrency"]) for r in rows if r["table"] == name})
    for instances, concurrency in keys:
        runs = [r for r in rows if r["table"] == name and r["instances"] == instances
                and r["report"]["concurrency"] == concurrency]
        median = lambda key: statistics.median(run["report"][key] for run in runs)
        shares = [run["report"]["requests_per_second"] / run["pgbench"] for run in runs if run["pgbench"] > 0]
        print("| %d | %d | %d | %s | %.1f | %.1f | %d |" % (instances, concurrency, median("requests_per_second"),
              "%.2f" % statistics.median(shares) if shares else "-",
              median("p50_ms"), median("p99_ms"), sum(run["report"]["failures"] for run in runs)))
    print()
table("instances", "Players: sign-up, load, create, 20 field writes, read back (%s players per run); "
      "medians of three rounds, each share of pgbench from the pgbench run just after it." % sys.argv[2])
table("knee", "One instance at rising concurrency (12 players per concurrent player):")
concurrencies = sorted({r["report"]["concurrency"] for r in rows})
print("pgbench, the same statements straight to PostgreSQL (requests/s, medians): " +
      ", ".join("%d at %d" % (statistics.median(r["pgbench"] for r in rows if r["report"]["concurrency"] == c), c)
                for c in concurrencies))
PY
