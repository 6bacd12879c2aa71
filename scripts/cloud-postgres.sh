# Shared by the cloud scripts (sourced, not run): a private PostgreSQL 15 cluster in a
# folder, reached only through a Unix socket in that folder.
#   <dir>/pg/data     the cluster (mode 0700)
#   <dir>/pg/socket   its socket (mode 0700: only the cluster's owner, and root, connect)
#   <dir>/pg/postgres.log
# PostgreSQL refuses to run as root, so as root the cluster belongs to the postgres user.

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

# Runs a PostgreSQL program as the cluster's owner.
pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# Creates the cluster in $1/pg when there is none, with a service role and database.
pg_init() {
    local dir=$1
    [ -f "$dir/pg/data/PG_VERSION" ] && return 0
    mkdir -p "$dir/pg/data" "$dir/pg/socket"
    chmod 0700 "$dir/pg/data" "$dir/pg/socket"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R postgres:postgres "$dir/pg"
        chmod o+x "$dir" # the postgres user must be able to pass through to pg/
        # So must it through every folder above (a folder in a private home is not).
        if ! runuser -u postgres -- test -w "$dir/pg/data"; then
            echo "cloud-up: the postgres user cannot reach $dir/pg: a folder above it is closed to other users; choose a folder outside it (e.g. under /tmp) or open it (chmod o+x)" >&2
            return 1
        fi
    fi
    # Local socket connections are trusted: the socket folder's mode is the lock.
    pg_as_owner "$PG_BIN/initdb" -D "$dir/pg/data" --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
        -U postgres >"$dir/pg/initdb.log" 2>&1 || { cat "$dir/pg/initdb.log" >&2; return 1; }
    pg_start "$dir" || return 1
    pg_as_owner "$PG_BIN/psql" -h "$dir/pg/socket" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
        -c "CREATE ROLE starhaul LOGIN" -c "CREATE DATABASE starhaul OWNER starhaul" >/dev/null
}

# Starts the cluster of $1 unless it runs; extra arguments go to postgres (-c name=value).
pg_start() {
    local dir=$1
    shift
    pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/pg/data" status >/dev/null 2>&1 && return 0
    pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/postgres.log" -w -s \
        -o "-k $dir/pg/socket -c listen_addresses= -c max_connections=200 $*" start
}

pg_stop() {
    local dir=$1
    [ -f "$dir/pg/data/PG_VERSION" ] || return 0
    pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/pg/data" status >/dev/null 2>&1 || return 0
    pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/pg/data" -m fast -w -s stop
}

# True when pid $1 is a live "$2 serve" (starhaul-cloud unless named; not a dead one its parent has not
# reaped yet, nor another program that was given the same number since).
service_runs() {
    local pid=$1 program=${2:-starhaul-cloud}
    [ -r "/proc/$pid/stat" ] || return 1
    [ "$(sed 's/.*) //' "/proc/$pid/stat" | cut -d' ' -f1)" != "Z" ] || return 1
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "$program.* serve"
}

# The libpq connection string of the service's database in $1.
pg_conninfo() {
    echo "host=$1/pg/socket dbname=starhaul user=starhaul"
}

# 64 hex characters from the system's generator.
random_key() {
    od -An -tx1 -N32 /dev/urandom | tr -d ' \n'
}

# Waits (up to 10 s) until the service at $1 answers its health check.
wait_healthy() { # up to 30 s: a machine busy with builds and tests starts slowly
    local url=$1
    for _ in $(seq 300); do
        curl -fs "$url/health" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
