#!/usr/bin/env bash
# Seeds for fuzz_font: fixture data files with fonts of both FONT layouts,
# written at run time.
set -euo pipefail
corpus=$1
build=$2
"$build/tests/fuzz/font_seeds" "$corpus"
