#!/usr/bin/env bash
# The one build of the project, shared by test.sh and run.sh: configures build/ (optimised with debug
# information, warnings as errors) and builds the targets given (default: everything, tests included),
# with JOBS parallel jobs (default: every core). A second command finds the first one's work done.
#   build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build -j "$jobs" --target "$@"
else
    cmake --build build -j "$jobs"
fi
