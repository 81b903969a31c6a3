#!/usr/bin/env bash
# Builds the game and runs it. Arguments are passed to the program. With no
# "-game" argument the demo data file is built from tools/demo/demo.json
# with the fixture builder (into <build>/demo/) and the program runs on it.
#
# KK_RUN_BUILD names a build folder that is already configured (the test
# suite runs this script on its own build that way); without it the script
# configures build/release itself.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${KK_RUN_BUILD:-build/release}")
if [ -z "${KK_RUN_BUILD:-}" ]; then
  tools/deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$(nproc)" --target tarnwick kkfixture
for arg in "$@"; do
  if [ "$arg" = "-game" ]; then
    exec "$build/tarnwick" "$@"
  fi
done
mkdir -p "$build/demo"
"$build/tools/kkfixture" tools/demo/demo.json "$build/demo/data.win"
exec "$build/tarnwick" -game "$build/demo/data.win" "$@"
