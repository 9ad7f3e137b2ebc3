#!/usr/bin/env bash
# Creates the database when it is missing and applies storage/sql/*.sql to it in order (every file
# is safe to apply again), on the server of PGHOST, PGPORT, PGUSER (and PGPASSWORD).
#   db-apply.sh DATABASE
# The sample accounts and characters (the files named *_seed_*) go only into a database created by
# this very run, so a deletion lasts; a run that fails drops the database it has just created.
set -euo pipefail

db=${1:?usage: db-apply.sh DATABASE}
[[ $db =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || { echo "db-apply: not a plain database name: $db" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
export PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning"

created=
exists=$(psql -X -q -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$db'")
if [ "$exists" != 1 ]; then
    psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "CREATE DATABASE \"$db\" ENCODING 'UTF8' TEMPLATE template0" >/dev/null
    created=1
fi
for f in "$root"/storage/sql/*.sql; do
    [ -e "$f" ] || continue
    case $(basename "$f") in *_seed_*) [ -n "$created" ] || continue ;; esac
    if ! psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f "$f" >/dev/null; then
        echo "db-apply: $f failed" >&2
        if [ -n "$created" ]; then
            psql -X -q -d postgres -c "DROP DATABASE IF EXISTS \"$db\" WITH (FORCE)" >/dev/null || true
            echo "db-apply: the database $db created by this run was dropped again" >&2
        fi
        exit 1
    fi
done
if [ -n "$created" ]; then
    echo "db-apply: database $db created, with the sample accounts and characters (storage/sql/*_seed_*)"
fi
