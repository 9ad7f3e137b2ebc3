#!/usr/bin/env bash
# Sets everything up and starts Kestrin, Tavish and one Valdor on the sample data, each in its own
# working folder under var/run/; Ctrl-C (or SIGTERM) stops all three.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
# The build of test.sh: after ./test.sh nothing is left to build.
./scripts/build.sh Valdor Kestrin Tavish

# The working folders mirror data/, and local/ (the same layout, kept out of git) over it: a file
# there replaces the sample file at every start, so lasting edits go to data/ or local/.
mkdir -p var/run
cp -r data/. var/run/
if [ -d local ]; then
    cp -r local/. var/run/
fi
# Every port from one setting, local/ports.ini, when it is there.
python3 scripts/ports.py apply var/run

./scripts/db-setup.sh var/run/Kestrin

# The supervisor takes this process over, so a signal to it, or to its process group, stops the
# programs in order; it stops the private database cluster at the end.
exec /usr/bin/env python3 scripts/supervise.py build/bin var/run -- ./scripts/db-setup.sh --stop var/run/Kestrin
