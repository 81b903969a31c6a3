#!/usr/bin/env bash
# Seeds for fuzz_gif: images written by the tests' own encoders.
set -euo pipefail
corpus=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/tests/fuzz/image_seeds" "$tmp"
cp "$tmp/gif/"* "$corpus/"
