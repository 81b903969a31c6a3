#!/usr/bin/env bash
# Seeds for fuzz_dskinds: one text of each kind (the first byte picks the
# reader: grid, queue, stack, priority queue, and the JSON body of the
# machine-bound map files).
set -euo pipefail
corpus=$1
printf '%s' '@5A0200000200000001000000000000000000000000F03F0100000003000000616263' > "$corpus/grid"
printf '%s' 'BCA000000020000000100000002000000000000000000000000000000000000000000000000F03F' > "$corpus/queue"
printf '%s' 'D66000000010000000700000005000000' > "$corpus/stack"
printf '%s' 'FF601000001000000000000000000000000000040010000000100000071' > "$corpus/priority"
printf '%s' 'H{ "a": [1, "t\u00e9", { "b": null }], "c": true }' > "$corpus/json"
