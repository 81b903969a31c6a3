#!/usr/bin/env bash
# A 440 Hz tone mixed by the engine into SDL's disk audio driver must
# measure as 440 Hz at the level the mixer gives it (half scale, centred:
# 0.3536 peak and 0.25 RMS on each channel). Arguments: the test program,
# a work folder.
set -euo pipefail
program=$1
work=$2
mkdir -p "$work"
raw="$work/tone.raw"
rm -f "$raw"

KK_AUDIO_DISK_FILE="$raw" timeout 60 "$program" --gtest_filter=HostAudioDisk.ToneReachesTheDiskDriver

[ -s "$raw" ] || { echo "no samples were written"; exit 1; }
# Skip the start (the device runs before the tone plays), measure half a second.
status=0
for channel in 1 2; do
  stat=$(sox -t raw -e floating-point -b 32 -c 2 -r 48000 "$raw" -n remix $channel trim 0.25 0.5 stat 2>&1)
  freq=$(awk -F: '/Rough[ ]+frequency/ {gsub(/ /, "", $2); print $2}' <<<"$stat")
  rms=$(awk -F: '/RMS[ ]+amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stat")
  peak=$(awk -F: '/Maximum amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stat")
  echo "channel $channel: frequency $freq Hz, RMS $rms, peak $peak"
  awk -v f="$freq" -v r="$rms" -v p="$peak" 'BEGIN {
    ok = (f >= 435 && f <= 445) && (r >= 0.245 && r <= 0.255) && (p >= 0.35 && p <= 0.357)
    exit ok ? 0 : 1 }' || { echo "channel $channel is not the expected tone"; status=1; }
done
exit $status
