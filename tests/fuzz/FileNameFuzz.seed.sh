#!/usr/bin/env bash
# Seeds for fuzz_filename: names that climb, go absolute, use backslashes,
# and walk into each planted link.
set -euo pipefail
corpus=$1
i=0
for name in 'game1.sav' '../x' '..\..\x' '/etc/passwd' 'out/x' 'up/x' 'up/Fuzz/x' 'in/x' 'loop/x' \
            'a/../../x' '.' '' 'sub/../out/../x' 'data\dial.txt'; do
  printf '%s' "$name" > "$corpus/seed$i"
  i=$((i + 1))
done
