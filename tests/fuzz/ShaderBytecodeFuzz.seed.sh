#!/usr/bin/env bash
# Seeds for fuzz_shaderbytecode: the assembled shaders of the tests and the game.
set -euo pipefail
"$2/tests/fuzz/shader_seeds" "$1"
