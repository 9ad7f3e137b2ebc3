#!/usr/bin/env bash
# Creates the database when it is missing and applies storage/sql/*.sql to it in order (every file
# is safe to apply again), on the server of PGHOST, PGPORT, PGUSER (and PGPASSWORD).
#   db-apply.sh DATABASE
set -euo pipefail

db=${1:?usage: db-apply.sh DATABASE}
[[ $db =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || { echo "db-apply: not a plain database name: $db" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
export PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning"

exists=$(psql -X -q -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$db'")
if [ "$exists" != 1 ]; then
    psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "CREATE DATABASE \"$db\" ENCODING 'UTF8' TEMPLATE template0" >/dev/null
fi
for f in "$root"/storage/sql/*.sql; do
    [ -e "$f" ] || continue
    psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f "$f" >/dev/null || { echo "db-apply: $f failed" >&2; exit 1; }
done
