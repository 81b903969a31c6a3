# The waits of the scripts that run the program as a player would: for a
# condition, each with a deadline, never for a fixed time. Sourced.
# wait_for <seconds> <command...>: polls the command every 50 ms.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}
# has_line <file> <pattern>: a line of the file matches.
has_line() { grep -q -- "$2" "$1" 2>/dev/null; }
# gone <pid>: the process has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }
