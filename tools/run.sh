#!/usr/bin/env bash
# Builds the game and runs it. Arguments are passed to the program. With no
# "-game" argument the game's data file is built by the generator from
# tools/gamedata/ (into <build>/game/) and the program runs on it. (The demo
# data file, tools/demo/demo.json, is for the runner's own tests.)
#
# KK_RUN_BUILD names a build folder that is already configured (the test
# suite runs this script on its own build that way); without it the script
# configures build/release itself.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${KK_RUN_BUILD:-build/release}")
if [ -z "${KK_RUN_BUILD:-}" ]; then
  # What building and running need, nothing of the tests'.
  tools/deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKK_TESTS=OFF -DKK_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target tarnwick kkgame
for arg in "$@"; do
  if [ "$arg" = "-game" ]; then
    exec "$build/tarnwick" "$@"
  fi
done
mkdir -p "$build/game"
"$build/tools/kkgame" "$build/game/data.win"
exec "$build/tarnwick" -game "$build/game/data.win" "$@"
