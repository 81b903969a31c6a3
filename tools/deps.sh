#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# One list, used by both the run and the test command; only missing
# packages are fetched.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang ccache mold
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev zlib1g-dev libpng-dev libjpeg-dev libgif-dev libfreetype-dev
  libbox2d-dev libogg-dev libvorbis-dev libzip-dev libjson-c-dev libpcre3-dev
  libcurl4-openssl-dev unicode-data libx11-dev libxext-dev libxrender-dev libxtst6 sox libopenal-dev
  xvfb xauth fonts-dejavu-core fonts-wqy-microhei python3-websockets node-ws
  libmpg123-dev libcdio-dev libxrandr-dev
  # For the tests only: the MP3 encoder, and the native debugger that the
  # break before the error dialog is shown under.
  lame gdb
)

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
