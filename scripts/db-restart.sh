#!/usr/bin/env bash
# Stops a cluster started by scripts/pg-cluster.sh and starts it again on the same port, so that
# open connections are cut; the database tests use it.
#   db-restart.sh DIR [SECONDS]   SECONDS: how long the server stays down (default 0)
set -euo pipefail

dir=${1:?usage: db-restart.sh DIR [SECONDS]}
pause=${2:-0}
dir=$(cd "$dir" && pwd)
[ -f "$dir/cluster.env" ] || { echo "db-restart: no cluster in $dir" >&2; exit 1; }
port=$(sed -n 's/^PGPORT=//p' "$dir/cluster.env")
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

as_owner "$pgbin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
sleep "$pause"
as_owner "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$dir' -c fsync=off" start >/dev/null
