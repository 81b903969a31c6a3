#!/usr/bin/env bash
# The test command; CI runs it on a fresh clone (.ci/run).
#
# One build, build/ci: clang for everything, warnings of our own code as
# errors (KK_WERROR; a user's build only shows them), AddressSanitizer + UBSan with
# enough optimisation for the tests to run quickly (-O1; the test programs'
# own code -O0, as it does little work, and so the code they run little:
# KK_COLD_FLAGS in CMakeLists.txt; the software rasteriser, which the
# drawn frames of the game's tests spend most of their time in, -O2:
# KK_FAST_FLAGS), the libraries and the test
# programs in unity batches, the benchmarks compiled (not run) so they cannot rot, and the
# fuzz targets linked against the coverage-instrumented runner library.
# The whole suite runs once in it, each test program in shards side by
# side and each shard's tests in their fixed order (KK_SHUFFLE=1 shuffles
# them to hunt for tests that lean on what an earlier one left; the seed is
# printed at the head of each shard's output and GTEST_RANDOM_SEED=<n>
# repeats one), then
# the fuzz targets within one budget of machine time (tools/fuzz.sh). The
# optimised build (tools/run.sh, benchmarks) is not part of it. The ten
# slowest tests and the time of each phase are printed at the end.
#
# ccache is used when installed, with its base folder at this checkout so a
# clone in another folder hits what earlier builds put in the cache.
#   KK_JOBS          build and test jobs at once (default: the processors)
#   KK_FUZZ_BUDGET   machine seconds for all fuzz targets (default 160)
#   KK_FUZZ_SECONDS  seconds for each fuzz target instead of the budget
#   KK_LINKER        linker for -fuse-ld= (default: mold when installed)
#   KK_SHUFFLE       1: run each shard's tests in a random order
set -euo pipefail
cd "$(dirname "$0")/.."

# Wall time and processor time (user + system, of every process the phase
# ran) of each phase.
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }
cpu_ms() {
  # Fields 16 and 17 of the shell's stat: processor time of the children it
  # has waited for, in clock ticks (100 a second).
  local f
  read -r -a f < /proc/$$/stat
  echo $(((f[15] + f[16]) * 10))
}
seconds() { printf '%d.%d' $(($1 / 1000)) $(($1 % 1000 / 100)); }
times=()
phase() {
  local name=$1 start cpu
  start=$(now_ms)
  cpu=$(cpu_ms)
  shift
  times+=("$(printf '%-10s' "$name")")
  "$@"
  times[-1]+="$(printf '%8s s wall %8s s cpu' "$(seconds $(($(now_ms) - start)))" "$(seconds $(($(cpu_ms) - cpu)))")"
}
report() {
  echo "== phase times =="
  printf '%s\n' "${times[@]}"
  printf 'total     %8s s wall %8s s cpu\n' "$(seconds $(($(now_ms) - t0)))" "$(seconds "$(cpu_ms)")"
}
t0=$(now_ms)
trap report EXIT

phase deps tools/deps.sh --tests
# Includes run one way between the top folders (see the script).
phase layers tools/check_layers.sh
# A built-in reads its arguments first to last (see the script).
phase argorder tools/check_arg_order.py

jobs=${KK_JOBS:-$(nproc)}
dir=build/ci
config=(-G Ninja -DCMAKE_BUILD_TYPE=Debug
        "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        -DKK_SANITIZE=ON -DKK_FUZZ=ON -DKK_BENCH=ON -DKK_UNITY=ON -DKK_TEST_FLAGS=-O0 -DKK_COLD_FLAGS=-O0 -DKK_FAST_FLAGS=-O2
        -DKK_WERROR=ON)
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  # Test programs use a precompiled header; ccache needs these to cache them.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  config+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
linker=${KK_LINKER-$(command -v ld.mold > /dev/null && echo mold)}
config+=("-DKK_LINKER=$linker")
# Some 75 sanitizer-built programs of about 100 MB each: linked as fixed
# executables (no table of load-time relocations) with their line tables
# compressed, they take some 30 % less disk.
config+=("-DCMAKE_EXE_LINKER_FLAGS=-no-pie -Wl,--compress-debug-sections=zlib")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Blocks that libraries not ours keep (the desktop bus library's, in every
# windowed run) are left out of the leak check; ours never are.
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan_suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase configure cmake -S . -B "$dir" "${config[@]}"
phase build cmake --build "$dir" -j "$jobs"

# The ten slowest tests of the last run: GoogleTest cases by the times their
# shards wrote, and the other CTest entries (the programs run as a player
# runs them) by CTest's.
slowest() {
  local results=$1
  {
    for xml in "$results"/*.*.xml; do
      [ -f "$xml" ] || continue
      local label
      label=$(basename "$xml" .xml)
      label=${label%.*}
      sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".* classname="\([^"]*\)".*/\2\t'"$label"': \3.\1/p' "$xml"
    done
    [ -f "$results/ctest.xml" ] &&
      sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".*/\2\t\1/p' "$results/ctest.xml" |
      grep -Ev $'\ttest_[A-Za-z0-9_]+/'
    true
  } | sort -t $'\t' -k1,1 -rn | awk -F '\t' 'NR <= 10 { printf "%8.2f s  %s\n", $1, $2 }'
}
run_tests() {
  local results=$dir/tests/results rc=0
  rm -rf "$results"
  mkdir -p "$results"
  # The whole stage road (label road: every segment of it to its end) is
  # left out; the suite plays the first frames of each segment.
  GTEST_SHUFFLE=${KK_SHUFFLE:-0} ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE road \
    --output-junit "$PWD/$results/ctest.xml" || rc=$?
  echo "== ten slowest tests =="
  slowest "$results"
  return "$rc"
}
phase tests run_tests
phase fuzz tools/fuzz.sh "$dir"
