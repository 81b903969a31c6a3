#!/usr/bin/env bash
# Seeds for fuzz_debugcompanion: the debug companion the fixture builder
# writes beside a file whose entries carry line tables and source texts.
set -euo pipefail
corpus=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/lines.json" <<'JSON'
{ "header": { "formatVersion": 17 },
  "code": ["vsl_Script_a", "vsl_Script_b", "vsl_Script_c"],
  "bytecode": [".pos 0\npushi 1\n.pos 7\npushi 2\npopz.i\npopz.i",
               ".pos 2\npushi 1\npopz.i",
               "pushi 1\npopz.i"],
  "sources": ["a = 1;\nb = 2;\n", "x\n #line other.txt 40\ny = 3;", ""] }
JSON
"$build/tools/kkfixture" "$work/lines.json" "$work/lines.win"
cp "$work/lines.kkdebug" "$corpus/lines.kkdebug"
