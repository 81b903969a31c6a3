#!/usr/bin/env bash
# Seeds for fuzz_fontsource: plain text, lines, Japanese text, CR LF and
# bytes that are no UTF-8.
set -euo pipefail
corpus=$1
printf 'hello world' > "$corpus/plain.txt"
printf 'ab\nba\nAa\n' > "$corpus/lines.txt"
printf '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\n' > "$corpus/japanese.txt"
printf 'x\r\ny\r\n' > "$corpus/crlf.txt"
printf '\xff\xfe\xc3\x28\xe2\x82\xf0\x9f\x98\x80\x80' > "$corpus/broken.txt"
