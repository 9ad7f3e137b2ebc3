#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of ours, on a loopback port.
#   pg-cluster.sh start DIR [PORT]   create the cluster when DIR has none, start it, write DIR/cluster.env
#   pg-cluster.sh stop DIR           stop it
# With PORT the cluster listens there, and does not start when another program holds it. Without, it keeps its
# port from start to start (the one in DIR/cluster.env), so that a program connected to it finds it again after a
# restart; only when another program holds that port does it take a free one.
# PG_CLUSTER_DURABLE=1 runs it with PostgreSQL's durable settings (fsync, full page writes, synchronous commits), for
# a cluster whose committed data must outlive a crash of the machine (run.sh's); without it fsync is off, for
# throwaway test clusters.
# As root the server runs as the postgres user, which PostgreSQL requires: that user must be able to reach DIR
# (every folder above it searchable by others); the rights of those folders are left as they are.
# Every connection, over TCP or the socket in DIR, needs the password of the user postgres (scram-sha-256): made at
# the cluster's first start and kept in DIR/password, and written with the rest into DIR/cluster.env (both readable
# by their owner only, DIR itself only by its owner). A cluster made before with trust authentication is changed over
# at its next start, and a cluster whose password file was deleted gets a new password then.
set -euo pipefail

cmd=${1:?usage: pg-cluster.sh start|stop DIR}
dir=${2:?usage: pg-cluster.sh start|stop DIR}
wanted=${3:-}
[ -z "$wanted" ] || [[ $wanted =~ ^[0-9]+$ && $wanted -ge 1 && $wanted -le 65535 ]] \
    || { echo "pg-cluster: $wanted is no port" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$pgbin/initdb" ] || { echo "pg-cluster: PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        # runuser keeps no terminal and needs no password
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

# The port can be listened on (nothing else holds it).
port_free() {
    python3 -c 'import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(1)' "$1"
}

# Any line of pg_hba.conf that lets a connection in without a password.
trusting() {
    grep -Eq '^[[:space:]]*[^#[:space:]].*[[:space:]]trust[[:space:]]*$' "$1"
}

# The server stopped: every line of pg_hba.conf asks for the password, and the user postgres has the one of the
# password file (set in single-user mode, so no server runs meanwhile; the statement is never logged).
secure() {
    as_owner sed -i -E '/^[[:space:]]*#/! s/[[:space:]]trust[[:space:]]*$/ scram-sha-256/' "$data/pg_hba.conf"
    local out
    if ! out=$(printf "ALTER ROLE postgres PASSWORD '%s';\n" "$(cat "$password_file")" |
                   as_owner "$pgbin/postgres" --single -D "$data" -c log_min_error_statement=panic \
                       -c exit_on_error=on postgres 2>&1 >/dev/null); then
        echo "pg-cluster: the password of the user postgres could not be set: $out" >&2
        exit 1
    fi
}

case "$cmd" in
start)
    data="$dir/data"
    password_file="$dir/password"
    umask 077
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$dir"
        if ! runuser -u postgres -- test -x "$dir"; then
            echo "pg-cluster: the postgres user cannot reach $dir: every folder above it must be searchable by others" \
                 "(chmod o+x), or the cluster goes to a folder it can reach (PG_CLUSTER_DIR for run.sh)" >&2
            exit 1
        fi
    fi
    if [ ! -f "$data/PG_VERSION" ]; then
        # Made open, and closed below before it first starts.
        as_owner "$pgbin/initdb" -D "$data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
            || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    if as_owner "$pgbin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        running=$(sed -n 's/^PGPORT=//p' "$dir/cluster.env" 2>/dev/null || true)
        if [ -n "$wanted" ] && [ "$running" != "$wanted" ]; then
            echo "pg-cluster: running in $dir on port $running, not on $wanted: stop it first to move it" >&2
            exit 1
        fi
        echo "pg-cluster: already running in $dir"
        exit 0
    fi
    fresh=
    if [ ! -s "$password_file" ]; then
        python3 -c 'import secrets; print(secrets.token_hex(16))' > "$password_file"
        fresh=1
    fi
    if [ -n "$fresh" ] || trusting "$data/pg_hba.conf"; then
        secure
    fi
    port=$(sed -n 's/^PGPORT=//p' "$dir/cluster.env" 2>/dev/null || true)
    if [ -n "$wanted" ]; then
        port=$wanted
        port_free "$port" || { echo "pg-cluster: port $port of the setting is held by another program" >&2; exit 1; }
    elif [ -n "$port" ] && ! port_free "$port"; then
        echo "pg-cluster: port $port of the cluster is held by another program: it takes a free one"
        port=
    fi
    [ -n "$port" ] || port=$(free_port)
    if [ "${PG_CLUSTER_DURABLE:-0}" = 1 ]; then
        durability="-c fsync=on -c full_page_writes=on -c synchronous_commit=on"
    else
        durability="-c fsync=off"
    fi
    # Everything connects over TCP; the socket in DIR is for psql by hand, and a socket path of over 107 bytes
    # (a deep clone) would stop the server from starting: there it has none.
    sockets=$dir
    [ $(( ${#dir} + ${#port} + 11 )) -le 107 ] || sockets=
    as_owner "$pgbin/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$sockets' $durability -c max_connections=1500" start >/dev/null \
        || { cat "$dir/server.log" >&2; exit 1; }
    rm -f "$dir/cluster.env"  # an older one may be readable by others
    cat > "$dir/cluster.env" <<ENV
PGHOST=127.0.0.1
PGPORT=$port
PGUSER=postgres
PGPASSWORD=$(cat "$password_file")
PGSOCKETDIR=$sockets
ENV
    echo "pg-cluster: running on 127.0.0.1:$port ($dir)"
    ;;
stop)
    [ -f "$dir/data/PG_VERSION" ] || exit 0
    as_owner "$pgbin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    ;;
*)
    echo "usage: pg-cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
