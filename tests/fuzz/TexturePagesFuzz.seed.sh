#!/usr/bin/env bash
# Seeds for fuzz_texturepages: fixture data files with PNG and RAW pages,
# written at run time.
set -euo pipefail
corpus=$1
build=$2
"$build/tests/fuzz/texture_seeds" "$corpus"
