#!/usr/bin/env bash
# Seeds for fuzz_operator: two items (a kind byte and its payload) then the
# operator's index, a control byte and the mode.
set -euo pipefail
corpus=$1
# Int32 12, Int32 10, and (index 7), types taken from the items, typed mode
printf '\x02\x0c\x00\x00\x00\x02\x0a\x00\x00\x00\x07\x01\x00' > "$corpus/and"
# String "ab", String "cd", add (index 5)
printf '\x05\x02ab\x05\x02cd\x05\x01\x00' > "$corpus/concat"
# Variable int32 5, Variable string "11", set (index 14) kind 3
printf '\x08\x05\x00\x00\x00\x0b\x02\x0e\x01\x03' > "$corpus/set"
