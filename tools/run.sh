#!/usr/bin/env bash
# Builds the game and runs it. Arguments are passed to the program. With no
# "-game" argument the demo data file is built from tools/demo/demo.json
# with the fixture builder (into build/release/demo/) and the program runs
# on it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target tarnwick kkfixture
for arg in "$@"; do
  if [ "$arg" = "-game" ]; then
    exec build/release/tarnwick "$@"
  fi
done
mkdir -p build/release/demo
build/release/kkfixture tools/demo/demo.json build/release/demo/data.win
exec build/release/tarnwick -game "$PWD/build/release/demo/data.win" "$@"
