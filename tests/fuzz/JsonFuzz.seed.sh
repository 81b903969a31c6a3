#!/usr/bin/env bash
# Seeds for fuzz_json: nested maps and lists.
set -euo pipefail
corpus=$1
printf '{ "a": [1, 2.5, "x", null, true, { "b": [] }], "c": "\\u00e9" }' > "$corpus/seed.json"
