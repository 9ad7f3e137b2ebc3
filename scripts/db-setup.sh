#!/usr/bin/env bash
# The database of a local run.
#   db-setup.sh DIR         with no server configured (PGHOST unset) starts a private cluster under
#                           var/pg (created on first use; on the port `Database` of local/ports.ini, else on
#                           the one it took at its first start; with PostgreSQL's durable settings, fsync on);
#                           creates the database with its schemas, applies storage/sql/ in order, and writes
#                           the connection settings into DIR/Kestrin.ini ([SQL]: host, port, database, user,
#                           password, driver; the file readable by its owner only, DIR entered by him only)
#   db-setup.sh --stop DIR  stops the private cluster that db-setup.sh started, and says so
# With PGHOST (PGPORT, PGUSER, PGPASSWORD) set, that server is used and nothing is started. The private cluster
# asks for the password of its user postgres, kept in var/pg/password and var/pg/cluster.env (scripts/pg-cluster.sh).
# KESTRIN_DB_NAME names the database (default kestrin); PG_CLUSTER_DIR the private cluster's folder (default
# var/pg).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pgdir=${PG_CLUSTER_DIR:-$root/var/pg}
marker="$pgdir.started-by-db-setup"

if [ "${1:-}" = "--stop" ]; then
    : "${2:?usage: db-setup.sh --stop DIR}"
    if [ -f "$marker" ]; then
        "$root/scripts/pg-cluster.sh" stop "$pgdir"
        rm -f "$marker"
        echo "db-setup: the private database cluster in $pgdir stopped"
    else
        echo "db-setup: no private database cluster that db-setup.sh started in $pgdir: nothing stopped"
    fi
    exit 0
fi
dir=${1:?usage: db-setup.sh DIR | db-setup.sh --stop DIR}
db=${KESTRIN_DB_NAME:-kestrin}

if [ -z "${PGHOST:-}" ]; then
    mkdir -p "$(dirname "$pgdir")"
    port=$(python3 "$root/scripts/ports.py" database)
    # The run's saves must outlive a crash of the machine: the durable settings, unlike the test clusters.
    PG_CLUSTER_DURABLE=1 "$root/scripts/pg-cluster.sh" start "$pgdir" ${port:+"$port"}
    touch "$marker"
    set -a
    # shellcheck disable=SC1091
    . "$pgdir/cluster.env"
    set +a
fi
export PGHOST PGPORT="${PGPORT:-5432}" PGUSER="${PGUSER:-postgres}"
"$root/scripts/db-apply.sh" "$db"

mkdir -p "$dir"
chmod 700 "$dir"
ini="$dir/Kestrin.ini"
# The password comes through the environment: a command line is seen by every local user.
python3 "$root/scripts/profile_ini.py" set --private "$ini" SQL SqlDialect=postgresql "SQLDriver=PostgreSQL Unicode" \
    "SQLServerName=$PGHOST" "SQLPort=$PGPORT" "SQLDatabase=$db" "User=$PGUSER" --env Pass=PGPASSWORD
echo "db-setup: database $db on $PGHOST:$PGPORT, settings in $ini"
