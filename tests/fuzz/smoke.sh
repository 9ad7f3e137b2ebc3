#!/usr/bin/env bash
# A short run of one fuzz target (test.sh runs each through CTest): its committed corpus, then RUNS
# mutated inputs with a fixed seed. New inputs go to a temporary folder, never into the corpus; a
# finding is kept in FINDINGS (the crash, leak or timeout file that libFuzzer names) and fails the run. The target
# runs in a working folder of its own, so that what it writes there (a storage target's logs) goes with it.
#   smoke.sh TARGET_BINARY CORPUS_DIR FINDINGS_DIR [RUNS]
set -euo pipefail
binary=$(realpath -m "$1")
corpus=$(realpath -m "$2")
findings=$(realpath -m "$3")
runs=${4:-3000}

if [ ! -x "$binary" ]; then
    echo "smoke: $binary is not built (./test.sh builds it, or scripts/build-fuzz.sh)" >&2
    exit 1
fi
mkdir -p "$findings"
scratch=$(mktemp -d /tmp/fuzz-smoke.XXXXXX)
workdir=$(mktemp -d /tmp/fuzz-smoke-work.XXXXXX)
trap 'rm -rf "$scratch" "$workdir"' EXIT
name=$(basename "$binary")
cd "$workdir"
"$binary" -runs="$runs" -seed=1 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$scratch" "$corpus"
