#!/usr/bin/env bash
# Builds the project twice (optimised, and with AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs the whole test suite on each build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

run_suite build/release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DKK_SANITIZE=ON -DKK_BENCH=OFF

# The loaders' fuzz targets (libFuzzer) need clang: their own build folder,
# a corpus seeded with the demo data file, 60 seconds each. A crash or a
# sanitizer report fails the command.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKK_FUZZ=ON -DKK_SANITIZE=ON -DKK_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_gamedata fuzz_ini kkfixture
corpus=build/fuzz/corpus/gamedata
mkdir -p "$corpus"
build/fuzz/tools/kkfixture tools/demo/demo.json "$corpus/demo.win"
build/fuzz/tools/kkfixture tests/fuzz/gamedata_seed.json "$corpus/seed.win"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/tests/fuzz/fuzz_gamedata -max_total_time=60 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ "$corpus"

# The data structures' text-form reader: a corpus of written lists and maps
# (and one compact map text) made here, 60 seconds.
cmake --build build/fuzz -j "$jobs" --target fuzz_dstextform
corpus=build/fuzz/corpus/dstextform
mkdir -p "$corpus"
printf '%s' '02E010000030000000000000000000000000000F03F0100000003000000616263020000000100000001000000000000000000000040' > "$corpus/list"
printf '%s' '19201000001000000010000000100000041000000000000000000F03F' > "$corpus/map"
printf '%s' '01:41:3FF0000000000000,0:4000000000000000:4008000000000000' > "$corpus/compact"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/tests/fuzz/fuzz_dstextform -max_total_time=60 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ "$corpus"

# The image decoders: seeds written by the tests' encoders, 30 seconds each.
cmake --build build/fuzz -j "$jobs" --target fuzz_png fuzz_jpeg fuzz_gif image_seeds
build/fuzz/tests/fuzz/image_seeds build/fuzz/corpus/images
for codec in png jpeg gif; do
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build/fuzz/tests/fuzz/fuzz_$codec -max_total_time=30 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "build/fuzz/corpus/images/$codec"
done

# Mutated copies of the generated game file, read with the game's own code
# table (a corpus of its own: the file is far larger than the other seeds).
cmake --build build/fuzz -j "$jobs" --target kkgame
game_corpus=build/fuzz/corpus/gamefile
mkdir -p "$game_corpus"
build/fuzz/tools/kkgame "$game_corpus/game.win"
KK_FUZZ_GAME_TABLE=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/tests/fuzz/fuzz_gamedata -max_total_time=60 -max_len=4194304 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ "$game_corpus"

# The INI parser: a small seed written here, 60 seconds.
mkdir -p build/fuzz/corpus/ini
printf '[sound]\r\nmaster_gain=0.5\r\n; c\n[keyconfig]\nk = "v" # x\n' > build/fuzz/corpus/ini/seed.ini
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/tests/fuzz/fuzz_ini -max_total_time=60 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ build/fuzz/corpus/ini

# JSON decoding: a seed of nested maps and lists written here, 60 seconds.
cmake --build build/fuzz -j "$jobs" --target fuzz_json
mkdir -p build/fuzz/corpus/json
printf '{ "a": [1, 2.5, "x", null, true, { "b": [] }], "c": "\\u00e9" }' > build/fuzz/corpus/json/seed.json
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/tests/fuzz/fuzz_json -max_total_time=60 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ build/fuzz/corpus/json
