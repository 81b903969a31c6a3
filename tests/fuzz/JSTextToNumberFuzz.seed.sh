#!/usr/bin/env bash
# Seeds for fuzz_jstexttonumber: a few number texts.
set -euo pipefail
corpus=$1
printf '%s' ' 12 ' > "$corpus/spaces"
printf '%s' '0xFFFFFFFF' > "$corpus/hex"
printf '%s' '-1.5e-300' > "$corpus/exponent"
printf '%s' '-Infinity' > "$corpus/infinity"
printf '\xe3\x80\x80.5\xe2\x80\xa8' > "$corpus/unicode"
