#!/usr/bin/env bash
# Keys sent to the system's input queue, in the program under a virtual X
# server of its own: kk_xtype gives its window the keyboard, and the game
# (kk_keys_game, see there) sends keys through the X server and reads them
# back. Skipped (77) where there is no Xvfb.
#   SystemKeys.sh PROGRAM FIXTURE XTYPE WORK
set -u
program=$1 fixture=$2 xtype=$3 work=$4
command -v Xvfb > /dev/null || { echo "Xvfb is missing"; exit 77; }
source "$(dirname "$0")/../support/ProgramWaits.sh"
rm -rf "$work"
mkdir -p "$work"
cat > "$work/game.json" <<'JSON'
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "displayName": "Keys Fixture", "windowWidth": 320,
              "windowHeight": 240, "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "objects": [{ "name": "oTyper", "visible": true, "events": [{ "type": 3, "subtype": 0, "codeId": 0 }] }],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240,
              "instances": [{ "x": 0, "y": 0, "object": 0, "id": 100001 }],
              "layers": [{ "name": "Instances", "id": 1, "type": 2, "depth": 0, "instances": [100001] }] }],
  "code": ["vsl_Object_oTyper_Step_0"]
}
JSON
"$fixture" "$work/game.json" "$work/game.win" || { echo "the fixture builder failed"; exit 1; }
export XDG_DATA_HOME="$work/data"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
xvfb= run=
trap '[ -n "$run" ] && kill "$run" 2> /dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null' EXIT
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
read -r -t 20 display <&5 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
cd "$work"
"$program" -noaudio -game "$work/game.win" > out.txt 2> err.txt &
run=$!
fail=0
"$xtype" "Keys Fixture" "" 30 > xtype.txt 2>&1 || { echo "the game's window did not open"; fail=1; }
# The game ends itself once its checks are done (or it gave up waiting).
if ! wait_for 60 gone "$run"; then
  kill -KILL "$run"
  echo "the game did not end"
  fail=1
fi
wait "$run"
rc=$?
run=
[ "$rc" -eq 0 ] || { echo "exit code $rc"; fail=1; }
[ "$fail" -ne 0 ] && cat xtype.txt out.txt err.txt
exit "$fail"
