#!/usr/bin/env bash
# Seeds for fuzz_backgroundchunk: the game's data file (its tile set, page
# entries and pages), read once for each runtime version, made at run time.
set -euo pipefail
corpus=$1
build=$2
game=$(mktemp)
trap 'rm -f "$game"' EXIT
"$build/tools/kkgame" "$game"
{ printf '\001'; cat "$game"; } > "$corpus/game-v2"
{ printf '\000'; cat "$game"; } > "$corpus/game-v1"
