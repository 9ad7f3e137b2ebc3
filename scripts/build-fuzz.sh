#!/usr/bin/env bash
# The build of the fuzz targets (tests/fuzz/): the project once more with clang, libFuzzer and the address
# and undefined-behaviour sanitizers, in build/fuzz, with JOBS parallel jobs (default: every core). Only
# what the targets link is compiled. test.sh runs it after the main build; the targets land in
# build/fuzz/bin.
#   build-fuzz.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON \
    -DBUILD_TESTS=OFF -DFUZZING=ON >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build/fuzz -j "$jobs" --target "$@"
else
    cmake --build build/fuzz -j "$jobs" --target fuzz_targets
fi
