#!/usr/bin/env bash
# The desktop's display modes changed by the runner program in a window
# on the X server of $DISPLAY (a virtual one of 1920 x 1080, whose output
# is given 1280 x 720 at 60 and 50 Hz and 1024 x 768 to offer):
#   - display_test_all answers which modes could be set and changes
#     nothing; display_set_size of a size the output does not offer
#     answers 0 and changes nothing;
#   - display_set_size of an offered size answers 1 and the server shows
#     it; display_set_frequency moves to the other rate; the readers tell
#     the new mode; the window in full screen then covers the new mode;
#   - a data file whose options ask for a mode at start gets it;
#   - window_set_size alone takes the window to its new size where it
#     stands for the frames its display change waits, and the change then
#     centres it; window_center centres it on the display the game reads
#     through display_get_width and display_get_height (the first output
#     as the device found it at start, after display_set_size too);
#   - the desktop's own mode is back when the game ends, when a quit
#     signal ends it (also one that has to end a game stuck in its step
#     by itself), and when a runtime error does.
#   DisplayModes.sh <kkrunner> <kkfixture> <kk_xrandr_modes> <kk_xwindow_pixels> <work dir>
set -uo pipefail
program=$1 fixture=$2 modes=$3 pixels=$4 work=$5
source "$(dirname "$0")/../../support/ProgramWaits.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export XDG_DATA_HOME=$work/saves
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.out; do [ -f "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done >&2; exit 1; }

"$modes" add 1280x720@60 1280x720@50 1024x768@60 > modes.out &
holder=$!
trap 'kill $holder 2>/dev/null' EXIT
wait_for 30 has_line modes.out ready || fail "the modes could not be added"
# shows <name> <mode> [<screen size>]: the server shows that mode now.
shows() {
  local now
  now=$("$modes" current) || fail "$1: the server has no mode to read"
  [ "${now%% *}" = "$2" ] && { [ -z "${3:-}" ] || [ "${now##* }" = "$3" ]; } ||
    fail "$1: the server shows $now, not $2 ${3:-}"
}
shows desktop 1920x1080@0 1920x1080

# Bytecode: "<label> <value>" printed, the value made by the code given.
print() { printf 'push.s \\"%s \\"\\nconv.s.v\\n%scall.i string 1\\nadd.v.v\\ncall.i show_debug_message 1\\npopz.v\\n' "$1" "$2"; }
# A built-in called with integer arguments (pushed last first).
call() {
  local name=$1 code="" i; shift
  for ((i = $#; i >= 1; i--)); do code+="pushi ${!i}\\nconv.i.v\\n"; done
  printf '%scall.i %s %d\\n' "$code" "$name" $#
}
say() { printf 'push.s \\"%s\\"\\nconv.s.v\\ncall.i show_debug_message 1\\npopz.v\\n' "$1"; }
# game <file> <option flags> <resolution code> <create code> <step code>
game() {
  cat >"$1.json" <<JSON
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true, "flags": $2, "resolutionCode": $3 },
  "code": ["vsl_Object_oModes_Create_0", "vsl_Object_oModes_Step_0"],
  "bytecode": ["pushi 0\\nconv.i.v\\npop.v.v global.n\\n$4",
               "push.v global.n\\npushi 1\\nconv.i.v\\nadd.v.v\\npop.v.v global.n\\n$5"],
  "variables": [{ "name": "n", "scope": -5, "id": 0 }, { "name": "missing", "scope": -5, "id": 1 }],
  "functions": ["display_test_all", "display_set_size", "display_set_frequency", "display_get_frequency",
                "display_get_colordepth", "window_set_fullscreen", "show_debug_message", "string", "game_end",
                "display_get_width", "display_get_height", "window_set_size", "window_set_position",
                "window_center", "window_get_x", "window_get_y", "window_get_width", "window_get_height"],
  "objects": [{ "name": "oModes", "events": [{ "type": 0, "subtype": 0, "codeId": 0 }, { "type": 3, "subtype": 0, "codeId": 1 }] }],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "speed": 60, "instances": [{ "x": 0, "y": 0, "object": 0, "id": 100001 }] }]
}
JSON
  "$fixture" "$1.json" "$1.win" || fail "kkfixture $1"
}
flags=328208          # the fixture's default option flags
startflags=328336     # and bit 7: change the display mode at start
# at <frame> <code>: Step code run on that frame.
at() { printf 'push.v global.n\\npushi %d\\nconv.i.v\\nset.v.v eq\\nbf past%d\\n%spast%d:\\n' "$1" "$1" "$2" "$1"; }

start() {
  "$program" -noerrors -game "$work/$1.win" >"$1.out" 2>&1 &
  pid=$!
  wait_for 60 has_line "$1.out" "^ready" || { kill -KILL $pid; fail "$1: never ready"; }
}
# finish <name> <how> [<exit code>]: waits for the end (after a quit
# request when asked), with that exit code; the desktop's mode is back.
finish() {
  [ "$2" = signal ] && kill -TERM $pid
  if ! wait_for 30 gone $pid; then kill -KILL $pid; fail "$1: still running"; fi
  wait $pid; rc=$?
  [ -z "${3:-}" ] || [ "$rc" -eq "$3" ] || fail "$1: exit code $rc, not $3"
  shows "$1 (after its end by $2)" 1920x1080@0 1920x1080
}
expect() { has_line "$1.out" "^$2\$" || fail "$1: no line \"$2\""; }

# Tests and a size the output does not offer change nothing.
game tests $flags 0 "$(print test1 "$(call display_test_all 1280 720 0 0)")$(print test2 "$(call display_test_all 800 600 0 0)")$(print test3 "$(call display_test_all 1280 720 75 0)")$(print test4 "$(call display_test_all 0 0 0 16)")$(print set1 "$(call display_set_size 800 600)")$(say ready)" ""
start tests
for line in "test1 1" "test2 0" "test3 0" "test4 0" "set1 0"; do expect tests "$line"; done
shows tests 1920x1080@0
finish tests signal 0

# An offered size, then the other frequency; the game ends by itself.
setmode="$(print set "$(call display_set_size 1280 720)")$(print hz "$(call display_get_frequency)")$(print depth "$(call display_get_colordepth)")"
game sets $flags 0 "$setmode$(say ready)" "$(at 60 "$(print rate "$(call display_set_frequency 50)")$(print hz2 "$(call display_get_frequency)")$(call window_set_fullscreen 1)popz.v\\n")$(at 90 "$(say rated)")$(at 150 "call.i game_end 0\\npopz.v\\n")"
start sets
for line in "set 1" "hz 60" "depth 32"; do expect sets "$line"; done
shows sets 1280x720@60 1280x720
wait_for 30 has_line sets.out "^rated" || fail "sets: the frequency was never set"
for line in "rate 1" "hz2 50"; do expect sets "$line"; done
shows sets 1280x720@50
where=$("$pixels" $pid --where) || fail "sets: no window"
[ "${where%% *}" = "1280x720+0+0" ] || fail "sets: the full-screen window is at $where"
finish sets end 0

# The same size, the game ended by a quit signal.
game signal $flags 0 "$setmode$(say ready)" ""
start signal
shows signal 1280x720@60
finish signal signal 0

# A game stuck in its step: the quit signal ends the process by itself.
game stuck $flags 0 "$setmode$(say ready)" "again:\\nb again\\n"
start stuck
shows stuck 1280x720@60
finish stuck signal 143

# The options' mode at start: resolution code 4, 1024 x 768.
game option $startflags 4 "$(say ready)" ""
start option
shows option 1024x768@60 1024x768
finish option signal

# window_set_size alone: through the change's countdown the window keeps
# its place at the new size, and the change itself then centres it.
place="$(print x "$(call window_get_x)")$(print y "$(call window_get_y)")"
place+="$(print w "$(call window_get_width)")$(print h "$(call window_get_height)")"
steps="$(at 20 "$place$(call window_set_size 400 300)popz.v\\n")"
for frame in 21 29 30; do steps+="$(at $frame "$(say "frame $frame")$place")"; done
game resize $flags 0 "$(say ready)" "$steps$(at 40 "call.i game_end 0\\npopz.v\\n")"
start resize
finish resize end 0
# placed <after line> <x y w h>: the next four values after that line.
placed() {
  local got
  got=$(awk -v from="$1" '$0 == from { on = 1; next } on && NF == 2 { printf "%s%s", sep, $2; sep = " "; if (++n == 4) exit }' resize.out)
  [ "$got" = "$2" ] || fail "resize: after \"$1\" the window is at $got (x y w h), not $2"
}
read -r x0 y0 w0 h0 < <(awk '$1 ~ /^[xywh]$/ && NF == 2 { printf "%s ", $2; if (++n == 4) exit }' resize.out)
[ "$w0 $h0" = "320 240" ] || fail "resize: the window started at $w0 x $h0"
placed "frame 21" "$x0 $y0 400 300"
placed "frame 29" "$x0 $y0 400 300"
placed "frame 30" "760 390 400 300"

# window_center centres the window on the display the game reads: after
# display_set_size that is still the first output as the device found it
# at start, as display_get_width and display_get_height tell it.
centre="$(print dw "$(call display_get_width)")$(print dh "$(call display_get_height)")$place"
game centre $flags 0 "$setmode$(say ready)" "$(at 10 "$(call window_set_position 10 20)popz.v\\n")$(at 20 "$(call window_center)popz.v\\n")$(at 21 "$centre")$(at 30 "call.i game_end 0\\npopz.v\\n")"
start centre
finish centre end 0
value() { awk -v k="$1" '$1 == k { print $2; exit }' centre.out; }
dw=$(value dw) dh=$(value dh) w=$(value w) h=$(value h)
[ "$dw $dh" = "1920 1080" ] || fail "centre: the game reads a display of $dw x $dh"
[ "$(value x) $(value y)" = "$(((dw - w) / 2)) $(((dh - h) / 2))" ] ||
  fail "centre: the $w x $h window is at $(value x), $(value y), not centred on $dw x $dh"

# A runtime error (a global read before it is set) after the change.
game error $flags 0 "$setmode$(say ready)" "$(at 30 "push.v global.missing\\npopz.v\\n")"
start error
finish error end
has_line error.out "not set before reading it" || fail "error: no runtime error"
echo "ok"
