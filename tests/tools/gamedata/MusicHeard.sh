#!/usr/bin/env bash
# The generated music reaches the speakers: the game program (kkobserve,
# head-less) runs on the generated data file under SDL's disk audio driver,
# once on the title screen and once in stage 0 (each entered straight after
# the boot frame and played for five seconds of real time), and what the
# mixer wrote must measure an RMS above 0.01 on each run. The device's
# first second (it opens before any music plays) is left out.
#   MusicHeard.sh <kkobserve> <kkgame> <work dir>
set -uo pipefail
program=$1 generator=$2 work=$3
rm -rf "$work" && mkdir -p "$work/saves" && cd "$work" || exit 1
"$generator" data.win || { echo "FAIL: the generator could not write the game"; exit 1; }
status=0
for run in "title 2" "stage0 5"; do
  set -- $run
  name=$1 room=$2
  raw="$work/$name.raw"
  XDG_DATA_HOME=$work/saves SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw \
    timeout -s KILL 300 "$program" -observe "$name.log" -observe-room "$room" -observe-goto -observe-frames 300 \
    -headless -game data.win > "$name.out" 2> "$name.err"
  rc=$?
  [ $rc -eq 0 ] || { echo "FAIL: $name: the program ended with $rc"; tail -20 "$name.out" "$name.err"; status=1; continue; }
  [ -s "$raw" ] || { echo "FAIL: $name: no samples were written"; status=1; continue; }
  rms=$(sox -t raw -e floating-point -b 32 -c 2 -r 48000 "$raw" -n trim 1 stat 2>&1 |
        awk -F: '/RMS[ ]+amplitude/ {gsub(/ /, "", $2); print $2}')
  echo "$name: RMS $rms"
  awk -v r="$rms" 'BEGIN { exit (r > 0.01) ? 0 : 1 }' || { echo "FAIL: $name: no music heard"; status=1; }
  if grep -q "audio_create_stream : could not" "$name.out"; then
    echo "FAIL: $name: a music file is missing:"; grep "audio_create_stream" "$name.out" | sort -u; status=1
  fi
done
exit $status
