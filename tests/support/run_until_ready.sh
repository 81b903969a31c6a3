#!/usr/bin/env bash
# Runs a program until it prints a line matching PATTERN, then asks it to
# quit (SIGTERM, or the signal KK_QUIT_SIGNAL names) and waits for it; a program that ends on its own (a load
# failure) is simply waited for. Its output and error streams are passed
# through and its exit code is this script's. After LIMIT seconds without
# the pattern the program is asked to quit all the same, so the caller's
# checks report what it printed.
#   run_until_ready.sh PATTERN LIMIT program [arguments...]
set -u
pattern=$1
limit=$2
shift 2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" > "$out" 2> "$err" &
pid=$!
deadline=$((SECONDS + limit))
while kill -0 "$pid" 2> /dev/null && ! grep -q -- "$pattern" "$out" && [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.05
done
kill -"${KK_QUIT_SIGNAL:-TERM}" "$pid" 2> /dev/null
wait "$pid"
rc=$?
cat "$out"
cat "$err" >&2
exit "$rc"
