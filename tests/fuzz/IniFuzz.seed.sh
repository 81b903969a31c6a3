#!/usr/bin/env bash
# Seeds for fuzz_ini: a small settings file with comments and quotes.
set -euo pipefail
corpus=$1
printf '[sound]\r\nmaster_gain=0.5\r\n; c\n[keyconfig]\nk = "v" # x\n' > "$corpus/seed.ini"
