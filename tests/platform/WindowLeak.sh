#!/usr/bin/env bash
# A windowed run under the leak check, with the test command's leak
# suppressions (LSAN_OPTIONS, set by CTest): the block the desktop bus
# library keeps is left out, so a plain run ends with 0, and a block of
# ours is still reported, so a run that drops one fails with its report.
#   WindowLeak.sh <kk_window_leak> <work dir>
set -u
program=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
fail() { echo "FAIL: $*"; for f in plain.err planted.err; do [ -f $f ] && { echo "--- $f"; cat $f; }; done; exit 1; }
"$program" > plain.out 2> plain.err
rc=$?
[ "$rc" -eq 2 ] && fail "no window could be shown"
[ "$rc" -eq 0 ] || fail "a plain windowed run ended with $rc"
grep -q "LeakSanitizer" plain.err && fail "a plain windowed run reported a leak"
"$program" plant > planted.out 2> planted.err
rc=$?
[ "$rc" -ne 0 ] || fail "a windowed run that drops a block of its own passed"
grep -q "ERROR: LeakSanitizer: detected memory leaks" planted.err || fail "the planted leak ended the run without a report"
grep -q "PlantALeak" planted.err || fail "the report does not name the planted block's maker"
grep -q "libdbus" planted.err && fail "the desktop bus library's block was reported beside ours"
exit 0
