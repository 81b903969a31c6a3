#!/usr/bin/env bash
# Seeds for fuzz_bufferload: a zlib stream, a base64 text, typed values.
set -euo pipefail
corpus=$1
python3 - "$corpus" <<'PY'
import base64, struct, sys, zlib
corpus = sys.argv[1]
open(corpus + "/zlib.bin", "wb").write(zlib.compress(b"buffer contents " * 40))
open(corpus + "/base64.txt", "wb").write(base64.b64encode(b"\x01\x02\x03 some bytes"))
open(corpus + "/values.bin", "wb").write(struct.pack("<BhIfd", 7, -2, 65536, 1.5, 2.25) + b"text\x00\x00\x3c")
PY
