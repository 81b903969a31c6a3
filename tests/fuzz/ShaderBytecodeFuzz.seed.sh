#!/usr/bin/env bash
# Seeds for fuzz_shaderbytecode: the tests' assembled shaders.
set -euo pipefail
"$2/tests/fuzz/shader_seeds" "$1"
