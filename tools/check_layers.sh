#!/usr/bin/env bash
# The program's folders include one way, each from itself and from those
# below it:
#
#   app  ->  game  ->  engine  ->  base  ->  platform
#
# (the entry, the game logic, the runner's engine, its base library, and
# the operating-system layer). An include that names a folder above its
# own fails the check, one line per include. Tests, benchmarks and tools
# may include anything.
#
#   tools/check_layers.sh [top folder]    exit 0: clean, 1: upward includes
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layers=(app game engine base platform)
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${layers[@]}" \
    --include='*.cpp' --include='*.h' --include='*.c' --include='*.inc' |
  awk -v order="${layers[*]}" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      split($0, parts, ":")
      file = parts[1]; line = parts[2]
      split(file, path, "/"); from = path[1]
      target = $0
      sub(/^[^<"]*#[[:space:]]*include[[:space:]]*[<"]/, "", target)
      sub(/[>"].*$/, "", target)
      split(target, tpath, "/"); to = tpath[1]
      if ((to in rank) && rank[to] < rank[from]) {
        printf "%s:%s: %s/ may not include %s (it is above, in %s/)\n", file, line, from, target, to
        bad = 1
      }
    }
    END { exit bad }'
