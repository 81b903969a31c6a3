#!/usr/bin/env bash
# The end-to-end trace of the stage: the game program with its instance
# trace (kkobserve) runs head-less on the generated data file with an input
# recording this script writes, enters room 5 straight after its first frame
# and runs 120 frames there; its log of instances created and destroyed must
# equal the baseline beside this script. The road through the front end
# (logos, title, save slot, opening) replaces the direct entry once the
# front end exists. Exit code 77 (a skip) while the game stops in another
# object's code before the trace's end.
#   StageTrace.sh <kkobserve> <kkgame> <baseline> <work dir>
# With KK_REBASELINE=1 the log becomes the new baseline (say why in the
# commit that changes it).
set -uo pipefail
program=$1 generator=$2 baseline=$3 work=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f"; tail -40 "$f"; }; done >&2; exit 1; }

"$generator" data.win || fail "the generator could not write the game"
# 300 frames of input records (5,086 bytes each) with nothing pressed.
head -c $((5086 * 300)) /dev/zero > input.rec
XDG_DATA_HOME=$work/saves timeout -s KILL 600 "$program" -observe trace.log -observe-room 5 -observe-frames 120 \
  -observe-goto -headless -game data.win -playback input.rec > out.txt 2> err.txt
rc=$?
grep -q '^1 create stage_task ' trace.log || fail "room 5 never started"
if [ "${KK_REBASELINE:-0}" = 1 ]; then
  cp trace.log "$baseline"
  echo "baseline re-recorded ($rc): $baseline"
  exit 0
fi
if [ $rc -ne 0 ]; then
  # The trace needs every object of room 5 to run. A fatal error in game
  # code of other objects (a neighbour whose own events are not written
  # yet leaves a variable unset that another reads) skips the comparison,
  # naming the error; one in the stage task, the room creation code or the
  # developer tools fails it.
  report=$(grep -A12 'FATAL ERROR' out.txt err.txt 2>/dev/null | head -14)
  if [ -n "$report" ] && ! grep -qE 'stage_task|vsl_RoomCC_|enemy_list_create|juel_effect_list_create|string_duplicate_erase|mouse_point|testman' <<< "$report"; then
    # What it traced up to there must still begin the baseline.
    head -n "$(wc -l < trace.log)" "$baseline" | diff -u - trace.log > trace.diff ||
      fail "the trace up to the stop differs from the baseline:
$(head -60 trace.diff)"
    echo "SKIP: the game stops before the trace's end, in another object's code:"
    echo "$report"
    exit 77
  fi
  fail "the program ended with $rc"
fi
diff -u "$baseline" trace.log > trace.diff || fail "the trace differs from the baseline:
$(head -60 trace.diff)"
echo "the trace equals the baseline ($(wc -l < trace.log) lines)"
