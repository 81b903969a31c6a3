#!/usr/bin/env bash
# Builds the game and runs it. Arguments are passed to the program. With no
# "-game" argument the game's data file is built by the generator from
# tools/gamedata/ (into build/release/game/) and the program runs on it.
# (The demo data file, tools/demo/demo.json, is for the runner's own tests.)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target tarnwick kkgame
for arg in "$@"; do
  if [ "$arg" = "-game" ]; then
    exec build/release/tarnwick "$@"
  fi
done
mkdir -p build/release/game
build/release/tools/kkgame build/release/game/data.win
exec build/release/tarnwick -game "$PWD/build/release/game/data.win" "$@"
