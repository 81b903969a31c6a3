#!/usr/bin/env bash
# Measures what an idle frame costs the real program: the boot room of the
# generated game file with default settings (a fresh save folder), run as a
# player runs it, in three set-ups:
#   window    a window on the X display ($DISPLAY, else a virtual X server
#             started here);
#   headless  no display (the null window);
#   sleeping  the window again with sleep-based timing, as the game's
#             display_set_timing_method sets it (switched on by gdb at the
#             first frame): the pacing sleeps for every frame's wait instead
#             of waiting for the vertical blank, as it also does on displays
#             whose rate is not a whole multiple of the game's.
# For each it reports
#   - the share of one core the process used over 10 s (user + system time
#     from /proc/<pid>/stat, all threads);
#   - a table of the errors of 600 frame starts against their slots (the
#     previous frame's start plus 16,666 µs, the wait the pacing computes at
#     60 frames a second), read by gdb at the frame's first call after its
#     wait (Audio_FrameTick) from the frame record (g_Frame, whose first field
#     is the frame start and fourth the wait it computed), in a separate run;
#     frames whose pacing waited on the vertical blank instead are counted;
# and the machine's load beside them (these figures mean little on a busy
# machine).
#
#   tools/measure_frames.sh [build folder]
# The build folder (default build/release) is configured as a Release build
# and the program and the game generator are built when they are missing
# (KK_JOBS jobs at once, 4 by default).
# Needs gdb, and Xvfb when there is no $DISPLAY.
set -uo pipefail
cd "$(dirname "$0")/.."
ulimit -c 0 # gdb told to stop in the middle of a breakpoint may abort: no core files here
build=$(realpath -m "${1:-build/release}")
seconds=10
frames=600
settle=120 # frames left out at the start: the window takes its size

if [ ! -x "$build/tarnwick" ] || [ ! -x "$build/tools/kkgame" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j "${KK_JOBS:-4}" --target tarnwick kkgame || exit 1
fi
command -v gdb >/dev/null || { echo "gdb is needed for the frame starts" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
"$build/tools/kkgame" "$work/game.win" >/dev/null || exit 1

. tools/display.sh
use_display || exit 1

# run <set-up> <output file> <gdb commands file>: the program under gdb in
# the background with a fresh save folder; sets $pid (gdb's).
run() {
  local setup=$1 out=$2 commands=$3
  rm -rf "$work/save" && mkdir -p "$work/save"
  local program=(gdb -q -batch -x "$commands" --args "$build/tarnwick" -game "$work/game.win")
  if [ "$setup" = headless ]; then
    env -u DISPLAY XDG_DATA_HOME="$work/save" "${program[@]}" >"$out" 2>&1 &
  else
    env DISPLAY="$display" XDG_DATA_HOME="$work/save" "${program[@]}" >"$out" 2>&1 &
  fi
  pid=$!
}

# gdb commands: <set-up> <log frame starts: 0 or 1>. The first frame switches
# to sleep-based timing for the sleeping set-up; then the frame start and
# the wait are printed at every frame, or the breakpoint goes.
gdb_commands() {
  local sleeping=0
  [ "$1" = sleeping ] && sleeping=1
  cat <<GDB
set pagination off
set print thread-events off
set confirm off
handle SIGTERM nostop noprint pass
set \$switched = 0
break Audio_FrameTick
commands
silent
if \$switched == 0 && $sleeping
  call ((void (*)(int)) 'Display_SetTimingMethod(bool)')(1)
end
set \$switched = 1
if $2
  printf "start %ld %ld\\n", *(long *)&g_Frame, *(long *)((char *)&g_Frame + 24)
else
  delete 1
end
continue
end
run
GDB
}

wait_for_line() { # <file> <text> <seconds>
  local deadline=$((SECONDS + $3))
  until grep -q -- "$2" "$1" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

stop() { # <pid>: gdb, which ends by itself once its program has ended
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

cpu_ticks() { # utime + stime of a process, in clock ticks
  awk '{print $14 + $15}' "/proc/$1/stat"
}

program_pid() { # the program under gdb
  pgrep -P "$pid" -x tarnwick
}

measure_cpu() { # <set-up>
  gdb_commands "$1" 0 >"$work/cpu.gdb"
  run "$1" "$work/cpu.out" "$work/cpu.gdb"
  if ! wait_for_line "$work/cpu.out" "Entering main loop" 60; then
    echo "  the program did not reach its main loop"; stop "$pid"; return
  fi
  sleep 2 # the boot screen gives the window its size
  local hz a b program
  program=$(program_pid)
  hz=$(getconf CLK_TCK)
  a=$(cpu_ticks "$program")
  sleep "$seconds"
  b=$(cpu_ticks "$program")
  kill -TERM "$program" 2>/dev/null
  stop "$pid"
  awk -v t=$((b - a)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "  CPU share over %d s: %.1f %% of one core\n", s, 100 * t / hz / s }'
}

measure_starts() { # <set-up>
  gdb_commands "$1" 1 >"$work/starts.gdb"
  run "$1" "$work/gdb.out" "$work/starts.gdb"
  local deadline=$((SECONDS + 120)) need=$((settle + frames + 1))
  # Counted from standard input: a count even before gdb has made the file.
  until [ "$(cat "$work/gdb.out" 2>/dev/null | grep -c '^start ')" -ge "$need" ]; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "  no frame starts read (gdb output follows)"; tail -5 "$work/gdb.out"; stop "$pid"; return
    fi
    sleep 0.2
  done
  kill -TERM "$(program_pid)" 2>/dev/null
  stop "$pid"
  # One error a line: |start - slot| and the signed value.
  grep '^start ' "$work/gdb.out" | awk -v skip="$settle" -v n="$frames" '
    NR > skip && NR <= skip + n + 1 {
      if (have) { e = $2 - prev - 16666; print (e < 0 ? -e : e), e, $3 }
      prev = $2; have = 1
    }' | sort -n >"$work/errors"
  awk '
    { errs[NR] = $1; if ($2 < -200) early++; if ($3 == 0) blank++
      for (b = 1; b <= 6; ++b) if ($1 <= limit[b]) { count[b]++; break } }
    BEGIN { split("50 100 200 500 1000 1000000000", limit, " ")
            split("<= 0.05 ms|<= 0.1 ms|<= 0.2 ms|<= 0.5 ms|<= 1 ms|> 1 ms", name, "|") }
    END {
      k = NR
      printf "  frame-start errors over %d frames (|start - (previous start + 16,666 us)|):\n", k
      printf "    %-12s %8s %8s\n", "error", "frames", "share"
      for (b = 1; b <= 6; ++b) printf "    %-12s %8d %7.1f%%\n", name[b], count[b], 100 * count[b] / k
      printf "    median %d us, 90th %d us, 99th %d us, largest %d us; %d started more than 0.2 ms early\n",
             errs[int(k * 0.5)], errs[int(k * 0.9)], errs[int(k * 0.99)], errs[k], early
      printf "    frames paced by the vertical blank (no wait of their own): %d\n", blank
    }' "$work/errors"
}

for setup in window headless sleeping; do
  echo "== $setup =="
  echo "  load: $(uptime | sed 's/.*load average/load average/')"
  measure_cpu "$setup"
  measure_starts "$setup"
done
echo "  load: $(uptime | sed 's/.*load average/load average/')"
