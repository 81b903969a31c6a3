# Sourced by the measuring scripts: the X display their program runs on.
# use_display [taskset list]: sets $display to $DISPLAY, or, with none,
# starts a virtual X server (1920 x 1080) on the first free display from
# :90 on, pinned to the list when one is given, and sets $display to it
# and $xvfb to its process (the caller kills it when done).
use_display() {
  local cpus=${1:-}
  display=${DISPLAY:-}
  [ -n "$display" ] && return 0
  command -v Xvfb >/dev/null || { echo "no \$DISPLAY and no Xvfb" >&2; return 1; }
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    if [ -n "$cpus" ]; then
      taskset -c "$cpus" Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    else
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    fi
    xvfb=$!
    display=":$n"
    break
  done
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
}
