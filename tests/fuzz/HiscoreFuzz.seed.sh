#!/usr/bin/env bash
# Seeds for fuzz_hiscore: a table of two names and eight nameless places.
set -euo pipefail
corpus=$1
{
    printf 'HISC\x64\x00\x00\x00'
    printf '\x03\x00\x00\x00ann\xf0\x2c\x01\x00\x00'
    printf '\x05\x00\x00\x00abcde\xf0\xf0\xf0\x64\x00\x00\x00'
    for _ in 1 2 3 4 5 6 7 8; do printf '\x00\x00\x00\x00\x00\x00\x00\x00'; done
} > "$corpus/seed.dat"
