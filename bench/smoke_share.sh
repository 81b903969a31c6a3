#!/usr/bin/env bash
# One share of the benchmarks' smoke run: every benchmark once (the
# program's own list, in its order), the i-th of each n, in one process;
# each name is matched whole, its regular-expression characters escaped.
# KK_BENCH_SMOKE=1 shrinks the fixtures that are large only to time well
# (bench/BenchSmoke.h).
#   bench/smoke_share.sh <kk_bench> <i> <n>
set -euo pipefail
export KK_BENCH_SMOKE=1
bench=$1 index=$2 count=$3
filter=$("$bench" --benchmark_list_tests |
  awk -v i="$index" -v n="$count" '(NR - 1) % n == i' |
  sed 's/[]\\.*^$+?(){}|[]/\\&/g; s/.*/^&$/' | paste -sd '|' -)
[ -n "$filter" ] || { echo "no benchmarks in share $index of $count"; exit 0; }
exec "$bench" --benchmark_min_time=0 "--benchmark_filter=$filter"
