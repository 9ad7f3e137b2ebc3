#!/usr/bin/env bash
# The one test command: installs what is missing, builds into build/ (the build run.sh uses too),
# starts a throwaway PostgreSQL cluster for the database tests, runs every test with CTest, and stops
# the cluster.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
JOBS=$jobs ./scripts/build.sh
# The fuzz targets, built with clang into build/fuzz; CTest runs each for a short while.
JOBS=$jobs ./scripts/build-fuzz.sh

pgdir=$(mktemp -d /tmp/valdor-test-pg.XXXXXX)
cleanup() {
    "$root/scripts/pg-cluster.sh" stop "$pgdir" || true
    rm -rf "$pgdir"
}
trap cleanup EXIT
./scripts/pg-cluster.sh start "$pgdir"
set -a
# shellcheck disable=SC1091
. "$pgdir/cluster.env"
set +a
export TEST_PG_DIR="$pgdir"

cd build
ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
