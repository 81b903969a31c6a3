#!/usr/bin/env bash
# Installs the Debian packages the project needs; only missing packages are
# fetched (through apt-get, as root or with sudo).
#   tools/deps.sh          what building and running the game need (the run
#                          command, tools/run.sh)
#   tools/deps.sh --tests  that and what the tests, benchmarks and developer
#                          tools need besides (the test command, tools/test.sh)
#   KK_APT_WAIT            seconds to wait for apt's lock when another package
#                          manager holds it (default 600)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev zlib1g-dev libpng-dev libjpeg-dev libgif-dev libfreetype-dev
  libbox2d-dev libogg-dev libvorbis-dev libzip-dev libjson-c-dev libpcre3-dev
  libcurl4-openssl-dev libx11-dev libxext-dev libxrender-dev libxtst6 fonts-dejavu-core fonts-wqy-microhei
  libmpg123-dev libcdio-dev libxrandr-dev
)
TEST_PACKAGES=(
  clang ccache mold libgtest-dev libgmock-dev libbenchmark-dev
  unicode-data sox libopenal-dev xvfb xauth openbox xdotool python3-websockets node-ws
  # The MP3 encoder, and the native debugger that the break before the
  # error dialog is shown under.
  lame gdb
)
[ "${1:-}" = --tests ] && PACKAGES+=("${TEST_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# Another package manager may hold apt's locks: on a machine just booted the
# automatic updates often run, or a second install is going on. apt-get gives
# up at once then ("Could not get lock"); wait for the lock instead, saying
# so, for up to KK_APT_WAIT seconds (default 600), and give up only after it.
lock_wait=${KK_APT_WAIT:-600}
lock_log=$(mktemp)
trap 'rm -f "$lock_log"' EXIT
apt_get() {
  local deadline=$((SECONDS + lock_wait)) rc
  while :; do
    rc=0
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get "$@" 2> "$lock_log" || rc=$?
    if [ "$rc" -ne 0 ] && grep -qE 'Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock' "$lock_log"; then
      if [ "$SECONDS" -lt "$deadline" ]; then
        [ -n "${said_waiting:-}" ] || echo "Another package manager holds apt's lock (an automatic update or a second install); waiting up to ${lock_wait} s for it to finish..." >&2
        said_waiting=1
        sleep 5
        continue
      fi
      cat "$lock_log" >&2
      echo "Gave up after ${lock_wait} s: another package manager still holds apt's lock. Run this again when it has finished (KK_APT_WAIT=<seconds> waits longer)." >&2
      return "$rc"
    fi
    cat "$lock_log" >&2
    return "$rc"
  done
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
