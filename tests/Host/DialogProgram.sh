#!/usr/bin/env bash
# The program under a virtual X server, started with no data file (none
# beside it, no -game): it opens the file dialog, a path typed there through
# the X server (its folder name not ASCII) starts that fixture game, and the
# game reaches its main loop.
#   DialogProgram.sh PROGRAM FIXTURE XTYPE WORK
set -u
program=$1 fixture=$2 xtype=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
folder="$work/Spiele été"
mkdir -p "$work/bin" "$folder"
cp "$program" "$work/bin/runner"
cat > "$work/game.json" <<'JSON'
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240 }]
}
JSON
"$fixture" "$work/game.json" "$folder/game.win" || { echo "the fixture builder failed"; exit 1; }

command -v Xvfb > /dev/null || { echo "Xvfb is missing"; exit 1; }
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null' EXIT
read -r -t 20 display <&5 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
export XDG_DATA_HOME="$work/data"
export ASAN_OPTIONS=detect_leaks=0

cd "$work"
bash "$here/../support/run_until_ready.sh" "Entering main loop" 60 ./bin/runner > out.txt 2> err.txt &
run=$!
"$xtype" "Open" "$folder/game.win
" 30 || { echo "the file dialog did not open"; kill "$run"; cat err.txt; exit 1; }
wait "$run"
rc=$?
fail=0
grep -q "KKG Game launching. Game file: $folder/game.win" out.txt || { echo "the typed path was not loaded whole"; fail=1; }
grep -q "Entering main loop" out.txt || { echo "the game did not start"; fail=1; }
[ "$rc" -eq 0 ] || { echo "exit code $rc"; fail=1; }
if [ "$fail" -ne 0 ]; then
  cat out.txt
  cat err.txt
fi
exit "$fail"
