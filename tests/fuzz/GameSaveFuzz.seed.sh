#!/usr/bin/env bash
# Seeds for fuzz_gamesave: the target's own first save, written by one run
# over an empty input.
set -euo pipefail
corpus=$1
build=$2
empty=$(mktemp)
KK_SAVE_SEED="$corpus/save.bin" "$build/tests/fuzz/fuzz_gamesave" -runs=1 "$empty" >/dev/null 2>&1 || true
rm -f "$empty"
