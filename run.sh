#!/usr/bin/env bash
# Sets everything up and starts Kestrin, Tavish and one Valdor on the sample data, each in its own
# working folder under var/run/; Ctrl-C stops all three.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=OFF >/dev/null
cmake --build build-release -j "$jobs"
bin="$root/build-release/bin"

# The working folders mirror data/: settings beside each program, the game data in var/run/Data.
mkdir -p var/run
cp -r data/. var/run/
mkdir -p var/run/Valdor var/run/Kestrin var/run/Tavish

cleanup_db=
if [ -x scripts/db-setup.sh ]; then
    ./scripts/db-setup.sh var/run/Kestrin
    cleanup_db=1
fi

pids=()
start() {
    local name=$1
    shift
    "$bin/$name" --workdir "var/run/$name" --headless "$@" > >(sed -u "s/^/[$name] /") 2>&1 &
    pids+=($!)
}

stop_all() {
    trap - INT TERM
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    status=0
    for p in "${pids[@]}"; do wait "$p" || status=$?; done
    if [ -n "$cleanup_db" ]; then ./scripts/db-setup.sh --stop var/run/Kestrin || true; fi
    exit $status
}
trap stop_all INT TERM

start Kestrin
sleep 1
start Tavish
start Valdor
echo "run.sh: Kestrin, Tavish and Valdor are running under var/run/ (Ctrl-C stops them)"
wait "${pids[@]}" || true
stop_all
