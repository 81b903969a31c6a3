#!/usr/bin/env bash
# Seeds for fuzz_modelfile: model texts in the file and the buffer form.
set -euo pipefail
corpus=$1
printf '100\n2\n11    1.0000    2.0000    3.0000    4.0000    5.0000    6.0000    1.0000    1.0000    1.0000   24.0000\n3    0.0000    0.0000    0.0000 16777215.0000    1.0000    0.0000    0.0000    0.0000    0.0000    0.0000\n' > "$corpus/file.txt"
printf '100\n\x003\n\x000 4.0000 0 0 0 0 0 0 0 0 0\n\x002 1.5 2.5 3.5\n\x001\n\x00' > "$corpus/buffer.bin"
printf '100\r\n2\r\n14 0 0 0 4 0 4 1 1\r\n15 1 2\r\n' > "$corpus/short.txt"
