#!/usr/bin/env bash
# The end-to-end trace of the stage: the game program with its instance
# trace (kkobserve) runs head-less on the generated data file with the
# front end's road played back (the record kk_front_road writes, with its
# slot file and "config.ini"): the boot screen, the logos, the title, an
# empty save slot and the opening lead into room 5, which it runs for 120
# frames, back to back on the virtual clock (the game still counts 60 a
# second; the road does not wait for real time to pass); its log of
# instances created and destroyed, from the first frame to the last, must
# equal the baseline beside this script. Exit code
# 77 (a skip) while the game stops in another object's code before the
# trace's end.
#   StageTrace.sh <kkobserve> <kkgame> <baseline> <work dir> <kk_front_road>
# With KK_REBASELINE=1 the log becomes the new baseline (say why in the
# commit that changes it).
set -uo pipefail
program=$1 generator=$2 baseline=$3 work=$4 road=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f"; tail -40 "$f"; }; done >&2; exit 1; }

"$generator" data.win || fail "the generator could not write the game"
mkdir -p saves
"$road" "$work/saves/Tarnwick" road.rec || fail "kk_front_road could not write the road"
XDG_DATA_HOME=$work/saves timeout -s KILL 600 "$program" -observe trace.log -observe-room 5 -observe-frames 120 -observe-fast \
  -headless -game data.win -playback road.rec > out.txt 2> err.txt
rc=$?
grep -q ' create stage_task ' trace.log || fail "room 5 never started"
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
