#!/usr/bin/env bash
# Seeds for fuzz_vectorblock: vector blocks of formats 4 to 8, written at run
# time by the fixture builder.
set -euo pipefail
corpus=$1
build=$2
"$build/tests/fuzz/vector_seeds" "$corpus"
