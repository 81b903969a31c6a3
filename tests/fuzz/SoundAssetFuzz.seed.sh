#!/usr/bin/env bash
# Seeds for fuzz_soundasset: WAV images and a fixture data file with WAV
# and Ogg Vorbis sounds, encoded at run time.
set -euo pipefail
corpus=$1
build=$2
"$build/tests/fuzz/sound_seeds" "$corpus"
