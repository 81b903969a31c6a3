#!/usr/bin/env bash
# Runs the libFuzzer targets of a build folder, as many at once as there are
# cores, within one budget of machine time for all of them: adding a target
# does not lengthen the run, it shares the budget (each target gets at
# least 3 s). The build writes the list of targets
# (tests/fuzz/fuzz_targets.txt); a target's seed script, if it has one,
# fills its corpus first, and may write a dictionary beside it
# (<corpus>/../dictionary), which the run then takes. Corpora, logs and any
# crashing input stay under
# <build>/fuzz/<name>/. A crash, a leak or a sanitizer report fails the
# command.
#   tools/fuzz.sh <build folder> [name...]
#   KK_FUZZ_BUDGET   machine seconds for all the targets run (default 160),
#                    spread evenly over them
#   KK_FUZZ_SECONDS  seconds for each target instead (no budget)
# A target whose loader or seeds changed is run longer by naming it alone:
#   KK_FUZZ_SECONDS=600 tools/fuzz.sh build/ci gamefile
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/fuzz.sh <build folder> [name...]}
shift
budget=${KK_FUZZ_BUDGET:-160}
min_seconds=3
jobs=${KK_JOBS:-$(nproc)}
manifest=$build/tests/fuzz/fuzz_targets.txt
[ -f "$manifest" ] || { echo "no fuzz targets in $build (configure with -DKK_FUZZ=ON and clang)" >&2; exit 1; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local name=$1 bin=$2 seed=$3 seconds=$4
  local dir=$build/fuzz/$name
  mkdir -p "$dir/corpus"
  if [ "$seed" != "-" ]; then
    bash "$seed" "$dir/corpus" "$build" > "$dir/seed.log" 2>&1 || { echo "fuzz_$name: seed script failed"; cat "$dir/seed.log"; return 1; }
  fi
  # Inputs may grow to the largest seed (a whole game file is megabytes).
  local max_len=65536 largest
  largest=$(find "$dir/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
  [ -n "$largest" ] && [ "$largest" -gt "$max_len" ] && max_len=$largest
  local dict=()
  [ -f "$dir/dictionary" ] && dict=(-dict="$dir/dictionary")
  if "$bin" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 "${dict[@]}" \
       -artifact_prefix="$dir/" "$dir/corpus" > "$dir/log.txt" 2>&1; then
    echo "fuzz_$name: ok, $(grep -o 'number_of_executed_units: [0-9]*' "$dir/log.txt" | grep -o '[0-9]*$') runs in ${seconds}s"
  else
    echo "fuzz_$name: FAILED (log: $dir/log.txt)"
    tail -n 60 "$dir/log.txt"
    return 1
  fi
}

# The targets to run, in the manifest's order.
targets=()
while IFS=$'\t' read -r name bin seed; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  targets+=("$name"$'\t'"$bin"$'\t'"$seed")
done < "$manifest"
count=${#targets[@]}
[ "$count" -gt 0 ] || { echo "no fuzz target named $*" >&2; exit 1; }

# Seconds of each target: the budget's even share (the first targets take
# the odd seconds), never under the minimum.
share() {
  local i=$1
  if [ -n "${KK_FUZZ_SECONDS:-}" ]; then echo "$KK_FUZZ_SECONDS"; return; fi
  local s=$((budget / count + (i < budget % count ? 1 : 0)))
  [ "$s" -lt "$min_seconds" ] && s=$min_seconds
  echo "$s"
}

failed=0
running=0
for i in "${!targets[@]}"; do
  IFS=$'\t' read -r name bin seed <<< "${targets[$i]}"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$name" "$bin" "$seed" "$(share "$i")" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
