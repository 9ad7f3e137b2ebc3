#!/usr/bin/env bash
# The database of a local run.
#   db-setup.sh DIR         with no server configured (PGHOST unset) starts a private cluster under
#                           var/pg (created on first use) on a free port; creates the database with its
#                           schemas, applies storage/sql/ in order, and writes the connection settings
#                           into DIR/Kestrin.ini ([SQL]: host, port, database, user, password, driver)
#   db-setup.sh --stop DIR  stops the private cluster that db-setup.sh started
# With PGHOST (PGPORT, PGUSER, PGPASSWORD) set, that server is used and nothing is started.
# KESTRIN_DB_NAME names the database (default kestrin).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pgdir="$root/var/pg"
marker="$root/var/pg.started-by-db-setup"

if [ "${1:-}" = "--stop" ]; then
    : "${2:?usage: db-setup.sh --stop DIR}"
    if [ -f "$marker" ]; then
        "$root/scripts/pg-cluster.sh" stop "$pgdir"
        rm -f "$marker"
    fi
    exit 0
fi
dir=${1:?usage: db-setup.sh DIR | db-setup.sh --stop DIR}
db=${KESTRIN_DB_NAME:-kestrin}

if [ -z "${PGHOST:-}" ]; then
    mkdir -p "$root/var"
    "$root/scripts/pg-cluster.sh" start "$pgdir"
    touch "$marker"
    set -a
    # shellcheck disable=SC1091
    . "$pgdir/cluster.env"
    set +a
fi
export PGHOST PGPORT="${PGPORT:-5432}" PGUSER="${PGUSER:-postgres}"
"$root/scripts/db-apply.sh" "$db"

# Sets one key of an INI file: replaced where it stands, else added to its section (or a new one).
ini_set() {
    local file=$1
    touch "$file"
    S=$2 K=$3 V=$4 awk '
        function trim(t) { gsub(/^[ \t]+|[ \t\r]+$/, "", t); return t }
        function add() { if (inside && !done) { print ENVIRON["K"] " = " ENVIRON["V"]; done = 1 } }
        /^[ \t]*\[/ {
            add()
            name = $0; sub(/^[ \t]*\[/, "", name); sub(/\].*$/, "", name)
            inside = tolower(trim(name)) == tolower(ENVIRON["S"])
            print; next
        }
        inside && !done && index($0, "=") > 0 {
            key = trim(substr($0, 1, index($0, "=") - 1))
            if (tolower(key) == tolower(ENVIRON["K"])) { print ENVIRON["K"] " = " ENVIRON["V"]; done = 1; next }
        }
        { print }
        END {
            add()
            if (!done) { print ""; print "[" ENVIRON["S"] "]"; print ENVIRON["K"] " = " ENVIRON["V"] }
        }
    ' "$file" > "$file.tmp"
    mv "$file.tmp" "$file"
}

mkdir -p "$dir"
ini="$dir/Kestrin.ini"
ini_set "$ini" SQL SqlDialect postgresql
ini_set "$ini" SQL SQLDriver "PostgreSQL Unicode"
ini_set "$ini" SQL SQLServerName "$PGHOST"
ini_set "$ini" SQL SQLPort "$PGPORT"
ini_set "$ini" SQL SQLDatabase "$db"
ini_set "$ini" SQL User "$PGUSER"
ini_set "$ini" SQL Pass "${PGPASSWORD:-}"
echo "db-setup: database $db on $PGHOST:$PGPORT, settings in $ini"
