#!/usr/bin/env bash
# Seeds for fuzz_websocket: frames (a masked text frame, three fragments, a
# ping) read in chunks, and an upgrade request.
set -euo pipefail
corpus=$1
printf '\x0f\x81\x85\x01\x02\x03\x04\x69\x67\x6f\x68\x6e' > "$corpus/masked"
printf '\x07\x02\x02ab\x00\x02cd\x80\x02ef\x89\x01p' > "$corpus/fragments"
printf '\x00GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n' > "$corpus/request"
