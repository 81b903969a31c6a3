#!/usr/bin/env bash
# Seeds for fuzz_jsdateparse: a few date texts.
set -euo pipefail
corpus=$1
printf '%s' '2013-05-06T10:20:30.123Z' > "$corpus/full"
printf '%s' '2013-05-06T10:20:30.123+02:00' > "$corpus/offset"
printf '%s' '1969-12-31T23:59:59.999-99:99' > "$corpus/early"
printf '%s' '2000' > "$corpus/year"
