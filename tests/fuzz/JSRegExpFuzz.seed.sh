#!/usr/bin/env bash
# Seeds for fuzz_jsregexp: a flag byte, a pattern, NUL, a text.
set -euo pipefail
corpus=$1
printf '\x01(a)|(b)\x00xaby' > "$corpus/groups"
printf '\x04^\\w+$\x00one\ntwo' > "$corpus/multiline"
printf '\x01x*\x00abc' > "$corpus/empty"
printf '\x00(a+)+$\x00aaaaaaaaaaaaaaaaaaaaaaaaaaaaa!' > "$corpus/backtrack"
printf '\x02[\xc3\xa9]\x00\xc3\xa9t\xc3\xa9' > "$corpus/bytes"
