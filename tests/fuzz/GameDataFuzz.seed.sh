#!/usr/bin/env bash
# Seeds for fuzz_gamedata: the demo game and a small file holding every
# chunk the reader knows, both made with the fixture builder.
set -euo pipefail
corpus=$1
build=$2
"$build/tools/kkfixture" tools/demo/demo.json "$corpus/demo.win"
"$build/tools/kkfixture" tests/fuzz/gamedata_seed.json "$corpus/seed.win"
