#!/usr/bin/env bash
# Seeds for fuzz_gamepadmapping: a CR LF mapping file.
set -euo pipefail
corpus=$1
printf '# pads\r\nabc,Pad,platform:Windows,a:b3,dpup:h0.1,lefttrigger:-a2~,\r\n\r\nx,y,leftx:+a0,\r\n' > "$corpus/file"
