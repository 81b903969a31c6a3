#!/usr/bin/env bash
# Seeds for fuzz_bytecode: small programs as little-endian instruction words,
# after one byte whose low bit asks the target to repair the jumps.
set -euo pipefail
corpus=$1
# pushi 1; conv.i.v; popz.v
printf '\x01\x01\x00\x0f\x84\x00\x00\x52\x07\x00\x00\x05\x9e' > "$corpus/push_pop"
# pushi 2; bt +2; pushi 0; pushi 5; ret.i
printf '\x01\x02\x00\x0f\x84\x02\x00\x00\xb7\x00\x00\x0f\x84\x05\x00\x0f\x84\x00\x00\x02\x9c' > "$corpus/branch"
# pushi 3; conv.i.v; call.i #0 1; popz.v
printf '\x01\x03\x00\x0f\x84\x00\x00\x52\x07\x01\x00\x02\xd9\x00\x00\x00\x00\x00\x00\x05\x9e' > "$corpus/call"
# pushi -3; pushenv +2; popenv -1
printf '\x01\xfd\xff\x0f\x84\x02\x00\x00\xba\xff\xff\x7f\xbb' > "$corpus/with"
# call.i @@NewObject@@ 0; call.i @@ForInIterator@@ 1; call.i #99999 0: an
# error ends the run with the for-in loop's iterator on the stack
printf '\x01\x00\x00\x02\xd9\x15\x00\x00\x00\x01\x00\x02\xd9\x17\x00\x00\x00\x00\x00\x02\xd9\x9f\x86\x01\x00' > "$corpus/forin_error"
# the same iterator dropped by popz.v instead of its delete call
printf '\x01\x00\x00\x02\xd9\x15\x00\x00\x00\x01\x00\x02\xd9\x17\x00\x00\x00\x00\x00\x05\x9e' > "$corpus/forin_dropped"
# pushbltn game_project_name; a Double pop of that text Variable: the text
# stays on the stack and goes with it
printf '\x00\x00\x00\x05\xc3\x7b\x00\x00\x00\x01\x00\x02\x05' > "$corpus/text_popped_as_double"
