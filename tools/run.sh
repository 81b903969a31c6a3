#!/usr/bin/env bash
# Builds the game and runs it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target tarnwick
exec build/release/tarnwick "$@"
