#!/usr/bin/env bash
# The program under a virtual X server, its dialogs answered by keys sent
# through the X server.
#   file_dialog: started with no data file (none beside it, no -game), it
#     opens the file dialog; a path typed there (its folder name not ASCII)
#     starts that fixture game, which reaches its main loop.
#   message: a game whose first instance calls show_message opens a box
#     captioned with the game's name; Return closes it and the game goes on.
#     It runs twice, whatever fonts the machine has: with a font of its own
#     on the X server's font path, where SDL's box shows (its title set as
#     UTF-8), and with the server's built-in fonts only, which SDL's box
#     cannot use, so the program's own window shows (its title a STRING).
#   file_dialog_quit: the same file dialog, open and waiting, ended by
#     SIGTERM and then (a second run) by SIGINT: the program is gone within
#     a second, with the exit code a quit signal gives a running game (0).
#     A third run, started with "-game" and no file, opens the same dialog.
#   error_killed: a game stopped by a fatal error shows its error dialog
#     (from a child process of the game); the game killed while the dialog
#     is up leaves no process of it behind.
#   break_on_error: a game whose first instance asks to break on errors and
#     then raises a runtime error, run under gdb: the program stops with
#     SIGTRAP before its error dialog shows the report, and goes on to show
#     it when continued; run without a tracer it shows the report and ends
#     with exit code 1, no stop. No display: the dialog is the report on
#     the error stream, so the order of the two is seen in one log.
#   async_question: a game whose first instance asks a question without
#     waiting for it (its box the program's own window, captioned with the
#     game's name): the game runs on, 30 frames and more, while the box is
#     up; Return answers Yes, and the game's asynchronous dialog event
#     brings the question's id with status 1, result "1" and value 1. Then
#     a "g" typed into the game's window reaches it as a character: the
#     box left the game's text input on.
#   async_messages: two message boxes asked for in a row show one at a
#     time: only the first until it is answered, then the second; their two
#     events come in the order of the calls, each with its id and status 1.
#   async_quit: with the question up, SIGTERM, and (a second run) a close
#     request to the game's window, end the program within a second, with
#     the exit code of a quit in play (0), and no window of it stays.
#   broken_game: a data file cut short, one that is no data file and one
#     with a damaged chunk (also far down folders of long names) each show
#     the box "Broken game data file" (as a missing one shows its own) across
#     the middle of the screen and wholly on it, with no window manager,
#     besides the line on standard error, which names the file too; Return
#     ends the program with 1, also pressed with xdotool (as a person
#     presses it) with the pointer away from the box: the box has the
#     keyboard with no window manager to give it.
#     SIGTERM, SIGINT or SIGHUP while the box is up ends it within a second,
#     with 1 as well: the start failed, however its box was closed.
#     The program killed while the box of a missing data file is up leaves
#     no process of it behind; SIGTERM then ends it with 1 too.
#   DialogProgram.sh CASE RUNNER DIALOG_GAME FIXTURE XTYPE WORK
set -u
case=$1 runner=$2 dialoggame=$3 fixture=$4 xtype=$5 work=$6
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
folder="$work/Spiele été"
mkdir -p "$work/bin" "$folder"
if [ "$case" = file_dialog ] || [ "$case" = file_dialog_quit ] || [ "$case" = broken_game ]; then
  cp "$runner" "$work/bin/program"
  cat > "$work/game.json" <<'JSON'
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240 }]
}
JSON
else
  cp "$dialoggame" "$work/bin/program"
  object=0
  [ "$case" = error_killed ] && object=1
  [ "$case" = break_on_error ] && object=2
  [ "$case" = async_question ] || [ "$case" = async_quit ] && object=3
  [ "$case" = async_messages ] && object=4
  sed "s/OBJECT/$object/" > "$work/game.json" <<'JSON'
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "displayName": "Dialog Fixture", "windowWidth": 320,
              "windowHeight": 240, "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "objects": [{ "name": "oAsk", "visible": true, "events": [{ "type": 0, "subtype": 0, "codeId": 0 }] },
              { "name": "oFail", "visible": true, "events": [{ "type": 3, "subtype": 0, "codeId": 1 }] },
              { "name": "oBreak", "visible": true, "events": [{ "type": 0, "subtype": 0, "codeId": 2 }] },
              { "name": "oQuestion", "visible": true,
                "events": [{ "type": 0, "subtype": 0, "codeId": 3 }, { "type": 3, "subtype": 0, "codeId": 4 },
                           { "type": 7, "subtype": 63, "codeId": 5 }] },
              { "name": "oMessages", "visible": true,
                "events": [{ "type": 0, "subtype": 0, "codeId": 6 }, { "type": 7, "subtype": 63, "codeId": 7 }] }],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240,
              "instances": [{ "x": 0, "y": 0, "object": OBJECT, "id": 100001 }],
              "layers": [{ "name": "Instances", "id": 1, "type": 2, "depth": 0, "instances": [100001] }] }],
  "code": ["vsl_Object_oAsk_Create_0", "vsl_Object_oFail_Step_0", "vsl_Object_oBreak_Create_0",
           "vsl_Object_oQuestion_Create_0", "vsl_Object_oQuestion_Step_0", "vsl_Object_oQuestion_Other_63",
           "vsl_Object_oMessages_Create_0", "vsl_Object_oMessages_Other_63"]
}
JSON
fi
"$fixture" "$work/game.json" "$folder/game.win" || { echo "the fixture builder failed"; exit 1; }

export XDG_DATA_HOME="$work/data"
if [ "$case" = break_on_error ]; then
  command -v gdb > /dev/null || { echo "gdb is missing"; exit 1; }
  unset DISPLAY WAYLAND_DISPLAY
  # The leak check cannot run under a tracer.
  export ASAN_OPTIONS=detect_leaks=0
  fail=0
  report="array_equals :: takes 2 arguments"
  gdb -batch -nx -ex run -ex bt -ex continue --args "$work/bin/program" -game "$folder/game.win" \
    > "$work/gdb.log" 2>&1 < /dev/null
  trap_line=$(grep -n -m 1 "received signal SIGTRAP" "$work/gdb.log" | cut -d: -f1)
  report_line=$(grep -n -m 1 -F "$report" "$work/gdb.log" | cut -d: -f1)
  if [ -z "$trap_line" ]; then
    # A machine that forbids tracing cannot show the stop at all.
    grep -q "ptrace: Operation not permitted\|Could not trace the inferior" "$work/gdb.log" &&
      { echo "tracing is not permitted here"; exit 77; }
    echo "gdb saw no SIGTRAP"; fail=1
  else
    sed -n "$trap_line,\$p" "$work/gdb.log" | grep -q "ShowModal\|Error_Dialog\|Error_Show\|Error_Report" ||
      { echo "the stop was not in the error dialog's opening"; fail=1; }
    [ -n "$report_line" ] && [ "$report_line" -gt "$trap_line" ] ||
      { echo "the report was shown before the stop, or not at all after it"; fail=1; }
  fi
  grep -q "exited with code 01" "$work/gdb.log" || { echo "the continued program did not end with exit code 1"; fail=1; }
  "$work/bin/program" -game "$folder/game.win" > "$work/plain.out" 2> "$work/plain.err" < /dev/null
  rc=$?
  [ "$rc" -eq 1 ] || { echo "without a tracer: exit code $rc"; fail=1; }
  grep -q -F "$report" "$work/plain.err" || { echo "without a tracer: no report"; fail=1; }
  [ "$fail" -ne 0 ] && cat "$work/gdb.log" "$work/plain.out" "$work/plain.err"
  exit "$fail"
fi
command -v Xvfb > /dev/null || { echo "Xvfb is missing"; exit 1; }
# A font of the kind SDL's box asks the X server for (medium, roman, normal
# width, 12 point, Latin-1): one blank glyph is all it needs to show.
mkdir -p "$work/fonts"
name=-kk-fixture-medium-r-normal--12-120-75-75-p-60-iso8859-1
{
  printf 'STARTFONT 2.1\nFONT %s\nSIZE 12 75 75\nFONTBOUNDINGBOX 6 12 0 -2\n' "$name"
  printf 'STARTPROPERTIES 4\nFONT_ASCENT 10\nFONT_DESCENT 2\nDEFAULT_CHAR 32\nSPACING "P"\nENDPROPERTIES\n'
  printf 'CHARS 1\nSTARTCHAR space\nENCODING 32\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n'
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do printf '00\n'; done
  printf 'ENDCHAR\nENDFONT\n'
} > "$work/fonts/fixture.bdf"
printf '1\nfixture.bdf %s\n' "$name" > "$work/fonts/fonts.dir"
# The file dialog starts the video system for its own window and ends it
# again, and the X libraries that start loads leave blocks from code that
# is unloaded by the end, which the leak check cannot name (nor its
# suppressions leave out): the check is off for these runs.
export ASAN_OPTIONS=detect_leaks=0
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null' EXIT
# start_xvfb FONT_PATH: a virtual X server of its own; sets DISPLAY.
start_xvfb() {
  exec 5<> <(:)
  Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -fp "$1" > /dev/null 2>&1 &
  xvfb=$!
  read -r -t 20 display <&5 || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$display"
}
stop_xvfb() { kill "$xvfb" 2> /dev/null; wait "$xvfb" 2> /dev/null; xvfb=; }

cd "$work"
fail=0
if [ "$case" = file_dialog ]; then
  start_xvfb built-ins
  bash "$here/../support/run_until_ready.sh" "Entering main loop" 60 ./bin/program > out.txt 2> err.txt &
  run=$!
  "$xtype" "Open" "$folder/game.win
" 30 || { echo "the file dialog did not open"; fail=1; }
  wait "$run"
  rc=$?
  grep -q "KKG Game launching. Game file: $folder/game.win" out.txt || { echo "the typed path was not loaded whole"; fail=1; }
  grep -q "Entering main loop" out.txt || { echo "the game did not reach its main loop"; fail=1; }
  [ "$rc" -eq 0 ] || { echo "exit code $rc"; fail=1; }
  [ "$fail" -ne 0 ] && { cat out.txt; cat err.txt; }
  exit "$fail"
fi
if [ "$case" = file_dialog_quit ]; then
  start_xvfb built-ins
  # The third run is started with "-game" and no file, which asks the same.
  for how in TERM INT TERM-game; do
    signal=${how%-game}
    if [ "$how" = TERM-game ]; then ./bin/program -game > "$how.out" 2> "$how.err" &
    else ./bin/program > "$how.out" 2> "$how.err" &
    fi
    run=$!
    # Typing nothing: kk_xtype only waits for the dialog and gives it the keyboard.
    "$xtype" "Open" "" 30 > /dev/null || { echo "$how: the file dialog did not open"; fail=1; }
    start=$(date +%s%N)
    kill -"$signal" "$run"
    gone=0
    for _ in $(seq 1 200); do
      kill -0 "$run" 2> /dev/null || { gone=1; break; }
      sleep 0.01
    done
    took=$((($(date +%s%N) - start) / 1000000))
    if [ "$gone" -eq 0 ]; then
      # However long that takes: no process is left behind.
      kill -KILL "$run" 2> /dev/null
      wait "$run" 2> /dev/null
      echo "$how: the program was still there after ${took} ms"
      fail=1
      continue
    fi
    wait "$run"
    rc=$?
    [ "$took" -le 1000 ] || { echo "$how: the program took ${took} ms to end"; fail=1; }
    [ "$rc" -eq 0 ] || { echo "$how: exit code $rc"; fail=1; }
    grep -q "No game data file" "$how.err" && { echo "$how: a quit was reported as a missing game"; fail=1; }
    [ "$fail" -ne 0 ] && { cat "$how.out" "$how.err"; }
  done
  exit "$fail"
fi
# box_children <pid>: waits until the program has a child, the process of
# its box, and sets $children to them (empty when the program ended first
# or none came).
box_children() {
  children=
  for _ in $(seq 1 300); do
    children=$(pgrep -P "$1" | tr '\n' ' ')
    [ -n "$children" ] && break
    kill -0 "$1" 2> /dev/null || break
    sleep 0.1
  done
}
# no_child_left <pid> <children>: the children of a killed program are gone.
no_child_left() {
  local left child
  for _ in $(seq 1 50); do
    left=
    for child in $2; do
      kill -0 "$child" 2> /dev/null && left="$left $child"
    done
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  echo "the dialog's process outlived the game:$left"
  kill -KILL $left
  return 1
}
# on_screen <xtype output>: the box stands across the screen's middle and
# wholly on it (its text inside it: SDL sizes its box to its lines).
on_screen() {
  local geometry
  geometry=$(sed -n 's/.* at \([0-9]*\)x\([0-9]*\)+\([0-9-]*\)+\([0-9-]*\) on \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4 \5 \6/p' "$1" | tail -1)
  [ -n "$geometry" ] || { echo "no place of the box in $1"; return 1; }
  set -- $geometry
  local middle=$(($3 + $1 / 2)) centre=$(($5 / 2))
  [ "$3" -ge 0 ] && [ "$4" -ge 0 ] && [ $(($3 + $1)) -le "$5" ] && [ $(($4 + $2)) -le "$6" ] &&
    [ "$middle" -ge $((centre - 1)) ] && [ "$middle" -le $((centre + 1)) ] ||
    { echo "the box stands at $1x$2+$3+$4 on a $5x$6 screen"; return 1; }
}
if [ "$case" = broken_game ]; then
  start_xvfb "$work/fonts,built-ins"
  head -c 100 "$folder/game.win" > "$work/cut.win"
  printf 'not a data file at all\n' > "$work/text.win"
  "$fixture" "$work/game.json" "$work/chunk.win" --break short-chunk > /dev/null || { echo "kkfixture"; exit 1; }
  # A damaged chunk far down folders of long names: the box's one line
  # would run some 3,000 pixels wide.
  deep="$work/$(printf 'f%.0s' $(seq 1 200))/$(printf 'g%.0s' $(seq 1 200))"
  mkdir -p "$deep" && cp "$work/chunk.win" "$deep/deep.win"
  for broken in cut text chunk deep; do
    game="$work/$broken.win"
    [ $broken = deep ] && game="$deep/deep.win"
    ./bin/program -game "$game" > $broken.out 2> $broken.err &
    run=$!
    "$xtype" "Broken game data file" "
" 30 > $broken.xtype || { echo "$broken: no box"; fail=1; }
    on_screen $broken.xtype || fail=1
    # Its Return has closed the box: the program ends, refusing the file.
    for _ in $(seq 1 300); do kill -0 "$run" 2> /dev/null || break; sleep 0.1; done
    if kill -0 "$run" 2> /dev/null; then kill -KILL "$run"; echo "$broken: the program did not end"; fail=1; fi
    wait "$run"
    rc=$?
    [ "$rc" -eq 1 ] || { echo "$broken: exit code $rc"; fail=1; }
    grep -q -F "Broken game data file: $game" $broken.err || { echo "$broken: no line naming the file on standard error"; fail=1; }
    [ "$fail" -ne 0 ] && { cat $broken.xtype $broken.out $broken.err; exit 1; }
  done
  # The box has the keyboard without a window manager: Return pressed as a
  # person presses it (xdotool), the pointer resting in a corner away from
  # the box, answers it, and the program ends with 1.
  command -v xdotool > /dev/null || { echo "xdotool is missing"; exit 1; }
  ./bin/program -game "$work/chunk.win" > keyboard.out 2> keyboard.err &
  run=$!
  "$xtype" "Broken game data file" "" 30 1 find > keyboard.xtype || { echo "keyboard: no box"; fail=1; }
  xdotool mousemove 0 0 key Return
  for _ in $(seq 1 300); do kill -0 "$run" 2> /dev/null || break; sleep 0.01; done
  if kill -0 "$run" 2> /dev/null; then
    kill -KILL "$run"
    echo "keyboard: Return did not reach the box"
    fail=1
  fi
  wait "$run"
  rc=$?
  [ "$fail" -eq 0 ] && [ "$rc" -ne 1 ] && { echo "keyboard: exit code $rc"; fail=1; }
  [ "$fail" -ne 0 ] && { cat keyboard.xtype keyboard.out keyboard.err; exit 1; }
  # A quit signal while the box is up ends the program as fast as in play,
  # with the code of the failed start (1).
  for signal in TERM INT HUP; do
    ./bin/program -game "$work/chunk.win" > quit$signal.out 2> quit$signal.err &
    run=$!
    "$xtype" "Broken game data file" "" 30 > quit$signal.xtype || { echo "$signal: no box"; fail=1; }
    start=$(date +%s%N)
    kill -$signal "$run"
    for _ in $(seq 1 500); do kill -0 "$run" 2> /dev/null || break; sleep 0.01; done
    took=$((($(date +%s%N) - start) / 1000000))
    if kill -0 "$run" 2> /dev/null; then kill -KILL "$run"; fi
    wait "$run"
    rc=$?
    [ "$took" -le 1000 ] || { echo "$signal with the box up: the program took ${took} ms to end"; fail=1; }
    [ "$rc" -eq 1 ] || { echo "$signal with the box up: exit code $rc"; fail=1; }
    [ "$fail" -ne 0 ] && { cat quit$signal.xtype quit$signal.out quit$signal.err; exit 1; }
  done
  # The box's own process ends with the program, however the program ends:
  # here the box of a game file that is not there.
  ./bin/program -game "$work/absent.win" > killed.out 2> killed.err &
  run=$!
  box_children "$run"
  [ -n "$children" ] || { echo "no box opened"; cat killed.out killed.err; exit 1; }
  sleep 0.5
  kill -KILL "$run"
  wait "$run" 2> /dev/null
  no_child_left "$run" "$children" || fail=1
  # That box ended by a quit signal fails the start as well (1).
  ./bin/program -game "$work/absent.win" > absentTERM.out 2> absentTERM.err &
  run=$!
  box_children "$run"
  [ -n "$children" ] || { echo "absent, TERM: no box opened"; cat absentTERM.out absentTERM.err; exit 1; }
  kill -TERM "$run"
  for _ in $(seq 1 500); do kill -0 "$run" 2> /dev/null || break; sleep 0.01; done
  if kill -0 "$run" 2> /dev/null; then kill -KILL "$run"; fi
  wait "$run"
  rc=$?
  [ "$rc" -eq 1 ] || { echo "TERM with the box of a missing game file up: exit code $rc"; fail=1; }
  exit "$fail"
fi
# wait_line <file> <pattern> <seconds>: the line shows in the file in time.
wait_line() {
  for _ in $(seq 1 $(($3 * 20))); do
    grep -q -- "$2" "$1" && return 0
    sleep 0.05
  done
  return 1
}
# ended <pid> <seconds>: the program ends in time (killed if it does not);
# sets $rc to its exit code.
ended() {
  for _ in $(seq 1 $(($2 * 100))); do
    kill -0 "$1" 2> /dev/null || break
    sleep 0.01
  done
  if kill -0 "$1" 2> /dev/null; then
    kill -KILL "$1"
    wait "$1" 2> /dev/null
    rc=kill
    return 1
  fi
  wait "$1"
  rc=$?
}
# The boxes that the game does not wait for are the program's own window,
# which needs no font of the X server, owned by the game's window: a window
# manager (a test package of the project's) keeps them over it, as on a
# desktop.
start_manager() {
  command -v openbox > /dev/null || { echo "no window manager (openbox) to run under"; exit 1; }
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable --startup "touch $work/manager.ready" > openbox.out 2>&1 &
  manager=$!
  trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; kill "$manager" 2> /dev/null' EXIT
  for _ in $(seq 1 200); do
    [ -e "$work/manager.ready" ] && return 0
    sleep 0.05
  done
  echo "the window manager did not start"
  exit 1
}
if [ "$case" = async_question ]; then
  start_xvfb built-ins
  start_manager
  ./bin/program -game "$folder/game.win" > q.out 2> q.err &
  run=$!
  # The program's window and the box, both captioned with the game's name.
  "$xtype" "Dialog Fixture" "" 30 2 > q.xtype || { echo "no question box"; fail=1; }
  wait_line q.out "30 frames ran with the question up" 10 ||
    { echo "the game's frames did not run on while the question was up"; fail=1; }
  "$xtype" "Dialog Fixture" "
" 30 2 >> q.xtype || { echo "the box could not be answered"; fail=1; }
  wait_line q.out "dialog event" 10 || { echo "no event after the answer"; fail=1; }
  id=$(sed -n 's/.*asked question \([0-9]*\)$/\1/p' q.out)
  [ -n "$id" ] || { echo "no id of the question"; fail=1; }
  grep -q "dialog event id=$id status=1 result=\"1\" value=1$" q.out ||
    { echo "no event of the question $id with status 1, result \"1\" and value 1"; fail=1; }
  "$xtype" "Dialog Fixture" "g" 10 >> q.xtype || { echo "the game's window could not be typed into"; fail=1; }
  ended "$run" 10 || { echo "the game did not read the g typed into its window after the box"; fail=1; }
  [ "$rc" = 0 ] || { echo "exit code $rc"; fail=1; }
  [ "$fail" -ne 0 ] && cat q.xtype q.out q.err
  exit "$fail"
fi
if [ "$case" = async_messages ]; then
  start_xvfb built-ins
  start_manager
  ./bin/program -game "$folder/game.win" > m.out 2> m.err &
  run=$!
  "$xtype" "Dialog Fixture" "" 30 2 > m.xtype || { echo "no message box"; fail=1; }
  # One box only, while the game runs on.
  "$xtype" "Dialog Fixture" "" 2 3 >> m.xtype 2>&1 && { echo "both boxes were up at once"; fail=1; }
  "$xtype" "Dialog Fixture" "
" 30 2 >> m.xtype || { echo "the first box could not be answered"; fail=1; }
  wait_line m.out "dialog event" 10 || { echo "no event after the first box"; fail=1; }
  # The second box was shown when the first one's event was sent.
  "$xtype" "Dialog Fixture" "
" 30 2 >> m.xtype || { echo "no second box"; fail=1; }
  ended "$run" 10 || { echo "the game did not end after the second event"; fail=1; }
  read -r first second < <(sed -n 's/.*asked messages \([0-9]*\) \([0-9]*\)$/\1 \2/p' m.out)
  events=$(grep "dialog event" m.out | sed 's/.*dialog event/dialog event/' | tr '\n' ';')
  [ -n "$first" ] && [ "$events" = "dialog event id=$first status=1;dialog event id=$second status=1;" ] ||
    { echo "the events were '$events', not those of $first and then $second with status 1"; fail=1; }
  [ "$rc" = 0 ] || { echo "exit code $rc"; fail=1; }
  [ "$fail" -ne 0 ] && cat m.xtype m.out m.err
  exit "$fail"
fi
if [ "$case" = async_quit ]; then
  start_xvfb built-ins
  start_manager
  for how in TERM close; do
    ./bin/program -game "$folder/game.win" > $how.out 2> $how.err &
    run=$!
    "$xtype" "Dialog Fixture" "" 30 2 > $how.xtype || { echo "$how: no question box"; fail=1; }
    start=$(date +%s%N)
    if [ $how = TERM ]; then
      kill -TERM "$run"
    else
      "$xtype" "Dialog Fixture" "" 5 2 close >> $how.xtype || { echo "close: no window to close"; fail=1; }
    fi
    ended "$run" 5 || { echo "$how: the program did not end"; fail=1; }
    took=$((($(date +%s%N) - start) / 1000000))
    [ "$took" -le 1000 ] || { echo "$how: the program took ${took} ms to end"; fail=1; }
    [ "$rc" = 0 ] || { echo "$how: exit code $rc"; fail=1; }
    # Nothing of it is left on the screen.
    "$xtype" "Dialog Fixture" "" 1 > /dev/null 2>&1 && { echo "$how: a window outlived the program"; fail=1; }
    [ "$fail" -ne 0 ] && { cat $how.xtype $how.out $how.err; break; }
  done
  exit "$fail"
fi
if [ "$case" = error_killed ]; then
  # The fixture font lets SDL's box, the dialog shown from a child process,
  # open on any machine.
  start_xvfb "$work/fonts,built-ins"
  ./bin/program -game "$folder/game.win" > killed.out 2> killed.err &
  game=$!
  # The dialog is up once the game has a child (the box's own process).
  box_children "$game"
  if [ -z "$children" ]; then
    # SDL's box needs a core font on the X server; without one the error goes
    # to stderr and there is no dialog to outlive the game. (Only a game
    # still running is killed: the number of one that ended may be another
    # process's by now.)
    if kill -0 "$game" 2> /dev/null; then kill -KILL "$game"; fi
    wait "$game" 2> /dev/null
    grep -q "the game cannot go on" killed.err && { echo "no X core fonts: the box cannot open here"; exit 77; }
    echo "no error dialog opened"
    exit 1
  fi
  sleep 0.5
  kill -KILL "$game"
  wait "$game" 2> /dev/null
  no_child_left "$game" "$children" || fail=1
  [ "$fail" -ne 0 ] && { cat killed.out killed.err; }
  exit "$fail"
fi
# SDL's box (a font it can use), then the program's own window (none).
for path in sdl own; do
  if [ $path = sdl ]; then start_xvfb "$work/fonts,built-ins"; else start_xvfb built-ins; fi
  bash "$here/../support/run_until_ready.sh" "Entering main loop" 60 ./bin/program -game "$folder/game.win" \
    > $path.out 2> $path.err &
  run=$!
  "$xtype" "Dialog Fixture" "
" 30 2 > $path.xtype || { echo "$path: no message box captioned with the game's name"; fail=1; }
  wait "$run"
  rc=$?
  stop_xvfb
  if [ $path = sdl ]; then
    grep -q "WM_NAME UTF-\?8" $path.xtype || { echo "sdl: the box shown was not SDL's"; fail=1; }
  else
    grep -q "WM_NAME UTF-\?8" $path.xtype && { echo "own: SDL's box showed without a font it can use"; fail=1; }
  fi
  grep -q "the message box was answered" $path.out || { echo "$path: the game did not go on after the box"; fail=1; }
  grep -q "Entering main loop" $path.out || { echo "$path: the game did not reach its main loop"; fail=1; }
  [ "$rc" -eq 0 ] || { echo "$path: exit code $rc"; fail=1; }
  [ "$fail" -ne 0 ] && { cat $path.xtype $path.out $path.err; break; }
done
exit "$fail"
