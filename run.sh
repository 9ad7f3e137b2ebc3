#!/usr/bin/env bash
# Sets everything up and starts Kestrin, Tavish and every world server of worlds.ini on the sample data, each in
# its own working folder under var/run/; Ctrl-C (or SIGTERM) stops them all.
# VALDOR_RUN (default var/run) and VALDOR_LOCAL (default local) name other folders, for a run beside this one.
set -euo pipefail
cd "$(dirname "$0")"
run=${VALDOR_RUN:-var/run}
# The programs see them too: a reload takes a file from local/, else data/, as this lay-out does (an edit there
# counts at once).
VALDOR_LOCAL=$(realpath -m -- "${VALDOR_LOCAL:-local}")
export VALDOR_LOCAL VALDOR_DATA=$PWD/data

# Every port the run will listen on is free, or it says at once what holds one (before the build, which takes a
# while the first time); python3 comes with the packages when it is not there yet.
checked=
if command -v python3 >/dev/null 2>&1; then
    python3 scripts/port_check.py
    checked=1
fi
./scripts/install-deps.sh
[ -n "$checked" ] || python3 scripts/port_check.py
# The build of test.sh: after ./test.sh nothing is left to build.
./scripts/build.sh Valdor Kestrin Tavish

# The working folders mirror data/, and local/ (the same layout, kept out of git) over it: a file
# there replaces the sample file at every start, so lasting edits go to data/ or local/. They hold the run's link
# key and its database login: only the runner may enter them.
mkdir -p "$run"
chmod 700 "$run"
cp -r data/. "$run/"
if [ -d "$VALDOR_LOCAL" ]; then
    cp -r "$VALDOR_LOCAL/." "$run/"
fi
# A folder for each world server of worlds.ini, every port from one setting (local/ports.ini, when it is there),
# and the server tables written from the list.
python3 scripts/worlds.py lay-out "$run"
python3 scripts/link_key.py apply "$run" "$(dirname "$run")/link.key"

./scripts/db-setup.sh "$run/Kestrin"

# The supervisor takes this process over, so a signal to it, or to its process group, stops the
# programs in order; it stops the private database cluster at the end.
exec /usr/bin/env python3 scripts/supervise.py build/bin "$run" -- ./scripts/db-setup.sh --stop "$run/Kestrin"
