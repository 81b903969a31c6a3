#!/usr/bin/env bash
# Measures what a frame of each stage room costs the real program's main
# thread: the game on the generated game file with default settings (a
# fresh save folder), in a window on the X display ($DISPLAY, else a
# virtual X server started here), at its own pace (60 frames a second),
# each room entered through the program's own start-up as the observer
# enters it (kkobserve -observe-goto: the boot screen's loading, then the
# room at its entry point). For each room it reports, over KK_SECONDS of
# play after the room has settled, the main thread's processor time per
# frame (from /proc/<pid>/task/<pid>/schedstat, nanoseconds on the
# processor, over the frames the game's own pace of 60 a second plays in
# that time) and the whole process's, each run's figure and their median.
# The room's start is read from the observer's creation log, which it
# writes out every frame: the frame that makes the room's heroine.
#
#   tools/measure_rooms.sh [build folder] [room ...]
# The build folder (default build/release) is configured as a Release build
# and the program, the observer and the game generator are built when they
# are missing (KK_JOBS jobs at once, 4 by default). Rooms default to the
# stage rooms 5 6 7 8.
#   KK_RUNS          runs of each room (default 3)
#   KK_SECONDS       seconds measured in each run (default 10)
#   KK_SETTLE        frames left out after the room starts (default 120)
#   KK_CPU           processors the program runs on (taskset list; none by default)
#   KK_SERVER_CPU    processors the virtual X server runs on (likewise)
#   KK_AGAINST       another build folder to compare with: each run of a
#                    room runs both programs, one straight after the other
#                    (the one first in turn), on the one X display, and the
#                    median of the runs' differences is printed beside them
# The figures mean little on a busy machine: the machine's load is printed
# beside them. Its load also drifts over the minutes a room's runs take, by
# as much as half a millisecond a frame between two calls of this script
# with the same build: compare two builds with KK_AGAINST rather than by
# calling it once for each.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/release}")
shift || true
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(5 6 7 8)
runs=${KK_RUNS:-3}
seconds=${KK_SECONDS:-10}
settle=${KK_SETTLE:-120}
rate=60

builds=("$build")
[ -n "${KK_AGAINST:-}" ] && builds=("$(realpath -m "$KK_AGAINST")" "$build")

for b in "${builds[@]}"; do
  for tool in tarnwick tools/kkgame tools/kkobserve; do
    if [ ! -x "$b/$tool" ]; then
      cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
      cmake --build "$b" -j "${KK_JOBS:-4}" --target tarnwick kkgame kkobserve || exit 1
      break
    fi
  done
done

pin() { # <taskset list> <command...>: becomes the command, pinned when a list is given
  local cpus=$1
  shift
  if [ -n "$cpus" ]; then exec taskset -c "$cpus" "$@"; else exec "$@"; fi
}

work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Each build plays the game file its own generator makes.
for i in "${!builds[@]}"; do
  "${builds[$i]}/tools/kkgame" "$work/game$i.win" >/dev/null || exit 1
done

. tools/display.sh
use_display "${KK_SERVER_CPU:-}" || exit 1

main_ns() { # <pid>: the main thread's nanoseconds on the processor
  awk '{ print $1 }' "/proc/$1/task/$1/schedstat" 2>/dev/null
}

process_ns() { # <pid>: every thread's, summed
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# One run of a room: prints "<main ms per frame> <process ms per frame>",
# or nothing when the room did not run.
measure() { # <build index> <room>
  local at=$1 room=$2
  rm -rf "$work/save" "$work/observe.log" && mkdir -p "$work/save"
  (DISPLAY="$display" XDG_DATA_HOME="$work/save" pin "${KK_CPU:-}" "${builds[$at]}/tools/kkobserve" \
    -observe "$work/observe.log" -observe-room "$room" -observe-goto \
    -observe-frames $((settle + (seconds + 60) * rate)) -game "$work/game$at.win" >"$work/out" 2>&1) &
  program=$!
  # A shell may keep the background process as the program's parent: the
  # program is then its child of that name.
  local child
  for _ in $(seq 100); do
    [ "$(cat /proc/$program/comm 2>/dev/null)" = kkobserve ] && break
    child=$(pgrep -P "$program" -x kkobserve) && { program=$child; break; }
    sleep 0.05
  done
  local deadline=$((SECONDS + 120))
  until grep -q ' create player ' "$work/observe.log" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$program" 2>/dev/null; then
      kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; program=""; return
    fi
    sleep 0.05
  done
  sleep "$(awk -v f="$settle" -v r="$rate" 'BEGIN { print f / r }')"
  local t0 t1 m0 m1 p0 p1
  t0=$(date +%s%N); m0=$(main_ns "$program"); p0=$(process_ns "$program")
  sleep "$seconds"
  t1=$(date +%s%N); m1=$(main_ns "$program"); p1=$(process_ns "$program")
  if [ -z "$m0" ] || [ -z "$m1" ]; then kill "$program" 2>/dev/null; program=""; return; fi
  kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; program=""
  awk -v t=$((t1 - t0)) -v m=$((m1 - m0)) -v p=$((p1 - p0)) -v r="$rate" \
    'BEGIN { n = t / 1e9 * r; printf "%.3f %.3f\n", m / n / 1e6, p / n / 1e6 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

echo "processor time per frame (ms), $seconds s after $settle frames, $runs runs a room"
echo "load: $(uptime | sed 's/.*load average/load average/')"
[ ${#builds[@]} -gt 1 ] && printf 'build %d: %s\n' 1 "${builds[0]}" 2 "${builds[1]}"
printf '%-6s %-30s %-8s %-30s %-8s\n' room "main thread, each run" median "whole process, each run" median
for room in "${rooms[@]}"; do
  mains=() wholes=() # each build's runs, a line of them per build
  for i in "${!builds[@]}"; do mains[$i]="" wholes[$i]=""; done
  for r in $(seq "$runs"); do
    for k in "${!builds[@]}"; do
      # The builds take turns at going first.
      i=$(((k + r) % ${#builds[@]}))
      read -r m p < <(measure "$i" "$room")
      [ -n "${m:-}" ] || { echo "room $room: the program did not run its frames (see below)"; tail -5 "$work/out"; continue 3; }
      mains[$i]+="$m " wholes[$i]+="$p "
    done
  done
  for i in "${!builds[@]}"; do
    label=$room
    [ ${#builds[@]} -gt 1 ] && label="$room/$((i + 1))"
    printf '%-6s %-30s %-8s %-30s %-8s\n' "$label" "${mains[$i]% }" "$(printf '%s\n' ${mains[$i]} | median)" \
      "${wholes[$i]% }" "$(printf '%s\n' ${wholes[$i]} | median)"
  done
  if [ ${#builds[@]} -gt 1 ]; then
    # Build 2's figure less build 1's, run by run.
    differences() { paste -d ' ' <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{ printf "%.3f\n", $2 - $1 }'; }
    printf '%-6s %-30s %-8s %-30s %-8s\n' "$room/2-1" "$(differences "${mains[0]}" "${mains[1]}" | xargs)" \
      "$(differences "${mains[0]}" "${mains[1]}" | median)" "$(differences "${wholes[0]}" "${wholes[1]}" | xargs)" \
      "$(differences "${wholes[0]}" "${wholes[1]}" | median)"
  fi
done
echo "load: $(uptime | sed 's/.*load average/load average/')"
