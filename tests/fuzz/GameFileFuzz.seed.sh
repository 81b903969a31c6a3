#!/usr/bin/env bash
# Seeds for fuzz_gamefile: the generated game data file.
set -euo pipefail
corpus=$1
build=$2
"$build/tools/kkgame" "$corpus/game.win"
