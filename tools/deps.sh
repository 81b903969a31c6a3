#!/usr/bin/env bash
# Installs the Debian packages the project needs; only missing packages are
# fetched (through apt-get, as root or with sudo).
#   tools/deps.sh          what building and running the game need (the run
#                          command, tools/run.sh)
#   tools/deps.sh --tests  that and what the tests, benchmarks and developer
#                          tools need besides (the test command, tools/test.sh)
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
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
