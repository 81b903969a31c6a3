#!/usr/bin/env bash
# Seeds for fuzz_debugpacket: a command word (taken modulo 24 by the target)
# and its little-endian arguments.
set -euo pipefail
corpus=$1
# status (1), pause (3), resume (4), step (6) and a breakpoint request (9)
# at the code's first instruction (handle: entry 1 in the high word).
printf '\x01\x00\x00\x00' > "$corpus/status"
printf '\x03\x00\x00\x00' > "$corpus/pause"
printf '\x04\x00\x00\x00' > "$corpus/resume"
printf '\x06\x00\x00\x00\x00\x00\x00\x00' > "$corpus/step"
printf '\x09\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00' > "$corpus/breakpoint"
# a batch (19) of one status request, and a list page request (14)
printf '\x13\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00' > "$corpus/batch"
printf '\x0e\x00\x00\x00\x0d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' > "$corpus/page"
