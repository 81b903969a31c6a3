#!/usr/bin/env bash
# Seeds for fuzz_achievementcache: two whole records (kinds 1 and 2), and the
# same with the last one cut short.
set -euo pipefail
corpus=$1
printf '\001\000\000\000first\000\012\000\000\000\002\000\000\000board\000\144\000\000\000' > "$corpus/two"
printf '\001\000\000\000first\000\012\000\000\000\002\000\000\000bo' > "$corpus/cut"
