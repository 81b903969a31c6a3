#!/usr/bin/env bash
# Seeds for fuzz_rely: one data datagram and one acknowledgement, with
# their checksums as the reader computes them.
set -euo pipefail
corpus=$1
python3 - "$corpus" <<'PY'
import struct, sys, zlib
def made(kind, seq, payload):
    body = struct.pack('<II', kind, seq) + payload
    crc = (~zlib.crc32(body)) & 0xffffffff
    return struct.pack('<I', crc) + body
d = made(1, 1, b'hello') + b''
a = made(2, 2, struct.pack('<I', 1))
open(sys.argv[1] + '/seed', 'wb').write(bytes([len(d)]) + d + bytes([len(a)]) + a)
PY
