#!/usr/bin/env bash
# Seeds for fuzz_jsjsonparse: a few JSON texts.
set -euo pipefail
corpus=$1
printf '%s' '{"a": 1, "b": [true, null, "x"], "c": {"d": -2.5e3}}' > "$corpus/object"
printf '%s' '[[], {}, 4294967296, "\ud83d\ude00"]' > "$corpus/array"
printf '%s' '1 2' > "$corpus/trailing"
printf '%s' '"caf\u00e9"' > "$corpus/string"
