# Shared by the cloud scripts (sourced, not run): a PostgreSQL 15 primary with one
# synchronous standby and pg_auto_failover's monitor, all on 127.0.0.1, all in one folder.
#   <dir>/pg/monitor, node1, node2   the three data folders (mode 0700)
#   <dir>/pg/socket                   their sockets (mode 0700, one port each)
#   <dir>/pg/pgpass                   the passwords pg_autoctl and the servers use (0600)
#   <dir>/pg/<node>.log               each pg_autoctl's log
#   <dir>/service.pgpass              the service's password, owned by whoever runs cloud-up
# Ports: the monitor on BASE, the nodes on BASE+1 and BASE+2.
# Every connection over TCP asks for a password (SCRAM); only the sockets are trusted, and
# only the cluster's owner can reach them.
# Needs scripts/cloud-postgres.sh sourced first (PG_BIN, pg_as_owner, random_key).

PG_AUTOCTL=${PG_AUTOCTL:-/usr/bin/pg_autoctl}
CLUSTER_NODES=(node1 node2)

# Runs a pg_autoctl (or another PostgreSQL program) as the cluster's owner, with its
# configuration and state kept in the cluster's folder instead of the owner's home.
cluster_as_owner() {
    local dir=$1
    shift
    pg_as_owner env XDG_CONFIG_HOME="$dir/pg/config" XDG_DATA_HOME="$dir/pg/share" \
        XDG_RUNTIME_DIR="$dir/pg/run" PGHOST="$dir/pg/socket" PGPASSFILE="$dir/pg/pgpass" PATH="$PG_BIN:/usr/bin:/bin" "$@"
}

# Runs one pg_autoctl command for a node as the owner, its output appended to the node's log.
cluster_autoctl() {
    local dir=$1 node=$2
    shift 2
    cluster_as_owner "$dir" sh -c 'log=$1; shift; exec "$@" >>"$log" 2>&1' sh "$dir/pg/$node.log" "$PG_AUTOCTL" "$@"
}

cluster_monitor_uri() {
    local base=$1
    echo "postgres://autoctl_node@127.0.0.1:$base/pg_auto_failover?sslmode=disable"
}

# The failover settings of the monitor: a node is given up after about 3 s without an
# answer (the defaults wait 20 s), so that writes come back well within 15 s.
cluster_tune_monitor() {
    local dir=$1
    cluster_as_owner "$dir" "$PG_BIN/psql" -h "$dir/pg/socket" -p "$2" -d pg_auto_failover -q -v ON_ERROR_STOP=1 \
        -c "ALTER SYSTEM SET pgautofailover.health_check_period = 1000" \
        -c "ALTER SYSTEM SET pgautofailover.health_check_timeout = 1000" \
        -c "ALTER SYSTEM SET pgautofailover.health_check_max_retries = 1" \
        -c "ALTER SYSTEM SET pgautofailover.health_check_retry_delay = 500" \
        -c "ALTER SYSTEM SET pgautofailover.node_considered_unhealthy_timeout = 3000" \
        -c "ALTER SYSTEM SET pgautofailover.primary_demote_timeout = 5000" \
        -c "SELECT pg_reload_conf()" >/dev/null
}

# A fresh data folder: sockets trusted (the socket folder's mode is the lock), TCP by
# password only, small memory settings (pg_autoctl would size them for the whole machine).
cluster_initdb() {
    local dir=$1 node=$2
    cluster_as_owner "$dir" "$PG_BIN/initdb" -D "$dir/pg/$node" --auth-local=trust --auth-host=scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 -U postgres >"$dir/pg/$node-initdb.log" 2>&1 ||
        { cat "$dir/pg/$node-initdb.log" >&2; return 1; }
    cluster_as_owner "$dir" sh -c "cat >'$dir/pg/$node/pg_hba.conf'" <<HBA
local   all          all                      trust
host    all          all          127.0.0.1/32  scram-sha-256
host    replication  all          127.0.0.1/32  scram-sha-256
HBA
    cluster_as_owner "$dir" sh -c "cat >>'$dir/pg/$node/postgresql.conf'" <<CONF
unix_socket_directories = '$dir/pg/socket'
listen_addresses = '127.0.0.1'
shared_buffers = '128MB'
max_connections = 200
password_encryption = 'scram-sha-256'
CONF
}

# Starts pg_autoctl (and through it PostgreSQL) for one data folder unless it runs.
cluster_run() {
    local dir=$1 node=$2
    cluster_as_owner "$dir" "$PG_AUTOCTL" status --pgdata "$dir/pg/$node" >/dev/null 2>&1 && return 0
    cluster_as_owner "$dir" sh -c 'log=$1; shift; nohup "$@" </dev/null >>"$log" 2>&1 &' sh "$dir/pg/$node.log" \
        "$PG_AUTOCTL" run --pgdata "$dir/pg/$node"
}

# Waits (up to $3 s) until the node's PostgreSQL answers on its socket.
cluster_wait_ready() {
    local dir=$1 port=$2 seconds=${3:-30}
    for _ in $(seq $((seconds * 10))); do
        "$PG_BIN/pg_isready" -q -h "$dir/pg/socket" -p "$port" && return 0
        sleep 0.1
    done
    echo "cloud-cluster: PostgreSQL on port $port did not come up; see $dir/pg/*.log" >&2
    return 1
}

cluster_psql() {
    local dir=$1 port=$2
    shift 2
    cluster_as_owner "$dir" "$PG_BIN/psql" -h "$dir/pg/socket" -p "$port" -U postgres -qAt -v ON_ERROR_STOP=1 "$@"
}

# The monitor's view of the nodes: one "name state" line each; the state is the one the
# node reported, with "->goal" after it while the monitor asks it for another.
cluster_states() {
    local dir=$1 base=$2
    cluster_psql "$dir" "$base" -d pg_auto_failover -F ' ' \
        -c "SELECT nodename, reportedstate || CASE WHEN goalstate <> reportedstate THEN '->' || goalstate
            ELSE '' END FROM pgautofailover.node ORDER BY nodeid"
}

# Waits (up to $3 s) until the monitor sees one primary and one secondary.
cluster_wait_settled() {
    local dir=$1 base=$2 seconds=${3:-60} states
    for _ in $(seq $((seconds * 2))); do
        states=$(cluster_states "$dir" "$base" 2>/dev/null | awk '{print $2}' | sort | tr '\n' ' ')
        [ "$states" = "primary secondary " ] && return 0
        sleep 0.5
    done
    echo "cloud-cluster: the nodes did not settle (states: $states); see $dir/pg/*.log" >&2
    return 1
}

# Registers node<number> (on port base+number) with the monitor and starts it: the first
# one becomes the primary of its own data folder, a later one a standby copied from it.
cluster_create_node() {
    local dir=$1 base=$2 number=$3 replicator_password=$4
    local node=node$number
    cluster_autoctl "$dir" "$node" create postgres --pgdata "$dir/pg/$node" --pgport $((base + number)) \
        --pghost "$dir/pg/socket" --listen 127.0.0.1 --hostname 127.0.0.1 --name "$node" \
        --monitor "$(cluster_monitor_uri "$base")" --no-ssl --skip-pg-hba --dbname starhaul ||
        { tail -20 "$dir/pg/$node.log" >&2; return 1; }
    cluster_as_owner "$dir" "$PG_AUTOCTL" config set --pgdata "$dir/pg/$node" \
        replication.password "$replicator_password" >/dev/null
    cluster_run "$dir" "$node"
}

# Creates the monitor, the primary and the standby in $1/pg when there are none, with the
# service's role and database; starts all three.
cluster_init() {
    local dir=$1 base=$2
    if [ -f "$dir/pg/node2/PG_VERSION" ]; then
        cluster_start "$dir" "$base"
        return
    fi
    mkdir -p "$dir/pg/socket" "$dir/pg/run"
    chmod 0700 "$dir/pg" "$dir/pg/socket" "$dir/pg/run"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R postgres:postgres "$dir/pg"
        chmod o+x "$dir" # the postgres user must be able to pass through to pg/
    fi
    local monitor_password replicator_password health_password service_password
    monitor_password=$(random_key)
    replicator_password=$(random_key)
    health_password=$(random_key)
    service_password=$(random_key)
    cluster_as_owner "$dir" sh -c "umask 077; cat >'$dir/pg/pgpass'" <<PASS
127.0.0.1:*:*:autoctl_node:$monitor_password
127.0.0.1:*:*:pgautofailover_replicator:$replicator_password
127.0.0.1:*:*:pgautofailover_monitor:$health_password
PASS
    (umask 077; echo "127.0.0.1:*:starhaul:starhaul:$service_password" >"$dir/service.pgpass")

    cluster_initdb "$dir" monitor
    cluster_autoctl "$dir" monitor create monitor --pgdata "$dir/pg/monitor" --pgport "$base" \
        --hostname 127.0.0.1 --auth scram-sha-256 --no-ssl ||
        { tail -20 "$dir/pg/monitor.log" >&2; return 1; }
    cluster_as_owner "$dir" "$PG_AUTOCTL" config set --pgdata "$dir/pg/monitor" \
        postgresql.listen_addresses 127.0.0.1 >/dev/null
    cluster_run "$dir" monitor
    cluster_wait_ready "$dir" "$base" || return 1
    # The monitor's extension is made by pg_autoctl run; wait for its roles.
    for _ in $(seq 100); do
        cluster_psql "$dir" "$base" -d pg_auto_failover -c "SELECT 1 FROM pgautofailover.formation" \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    cluster_psql "$dir" "$base" -d pg_auto_failover \
        -c "ALTER ROLE autoctl_node PASSWORD '$monitor_password'" || return 1
    cluster_tune_monitor "$dir" "$base"

    # The primary: our own data folder, then registered with the monitor.
    cluster_initdb "$dir" node1
    cluster_create_node "$dir" "$base" 1 "$replicator_password" || return 1
    cluster_wait_ready "$dir" $((base + 1)) || return 1
    for _ in $(seq 300); do
        [ "$(cluster_states "$dir" "$base" 2>/dev/null | awk '$1 == "node1" {print $2}')" = single ] && break
        sleep 0.1
    done
    cluster_psql "$dir" $((base + 1)) -d postgres \
        -c "ALTER ROLE pgautofailover_replicator PASSWORD '$replicator_password'" \
        -c "ALTER ROLE pgautofailover_monitor PASSWORD '$health_password'" \
        -c "CREATE ROLE starhaul LOGIN PASSWORD '$service_password'" \
        -c "ALTER DATABASE starhaul OWNER TO starhaul" || return 1

    # The standby: a copy of the primary taken by pg_autoctl, which also makes it synchronous.
    cluster_create_node "$dir" "$base" 2 "$replicator_password" || return 1
    cluster_wait_settled "$dir" "$base"
}

cluster_start() {
    local dir=$1 base=$2
    cluster_run "$dir" monitor
    cluster_wait_ready "$dir" "$base" || return 1
    for node in "${CLUSTER_NODES[@]}"; do cluster_run "$dir" "$node"; done
    cluster_wait_settled "$dir" "$base"
}

cluster_stop() {
    local dir=$1
    for node in "${CLUSTER_NODES[@]}" monitor; do
        [ -f "$dir/pg/$node/PG_VERSION" ] || continue
        cluster_as_owner "$dir" "$PG_AUTOCTL" stop --pgdata "$dir/pg/$node" >/dev/null 2>&1 || true
    done
    # pg_autoctl stop returns before its PostgreSQL is down: wait for each one.
    for node in "${CLUSTER_NODES[@]}" monitor; do
        for _ in $(seq 100); do
            [ -f "$dir/pg/$node/postmaster.pid" ] || break
            sleep 0.1
        done
    done
}

# The service's libpq strings: writes go to whichever node is primary now, difficulty
# reads to a standby when one answers (the primary otherwise).
cluster_conninfo() {
    local dir=$1 base=$2 attrs=$3
    echo "host=127.0.0.1,127.0.0.1 port=$((base + 1)),$((base + 2)) dbname=starhaul user=starhaul passfile=$dir/service.pgpass connect_timeout=2 target_session_attrs=$attrs"
}

# Kills a node as a machine dies: pg_autoctl, its services and its PostgreSQL, all with
# SIGKILL at once, nothing flushed or handed over.
cluster_kill_node() {
    local dir=$1 node=$2 supervisor tree=() next
    supervisor=$(head -1 "$dir/pg/run/pg_autoctl$dir/pg/$node/pg_autoctl.pid" 2>/dev/null) || return 1
    next=("$supervisor")
    while [ ${#next[@]} -gt 0 ]; do
        tree+=("${next[@]}")
        mapfile -t next < <(for pid in "${next[@]}"; do pgrep -P "$pid"; done)
    done
    kill -KILL "${tree[@]}" 2>/dev/null || true
}
