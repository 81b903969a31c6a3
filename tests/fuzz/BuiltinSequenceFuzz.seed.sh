#!/usr/bin/env bash
# Seeds for fuzz_builtinsequence: typical sequences of each family, which
# the target writes itself from one run over an empty input (they name their
# built-ins, so they mean the same whatever the table's order), and the
# dictionary of the callable names, as call records, beside the corpus.
set -euo pipefail
corpus=$1
build=$2
empty=$(mktemp)
KK_BUILTIN_SEEDS="$corpus" KK_BUILTIN_DICT="$corpus/../dictionary" \
  "$build/tests/fuzz/fuzz_builtinsequence" -runs=1 "$empty" >/dev/null 2>&1
rm -f "$empty"
