#!/usr/bin/env bash
# Runs the program as a player (or a new user following the README) would,
# and checks how it starts, what its window shows and how it ends.
#   ProgramRuns.sh <case> <program> <kkfixture or kkgame> <source dir> <build dir> <work dir> [pixel reader]
# Cases:
#   readme     the README's run command (tools/run.sh) on this build: the game
#              is built and reaches the main loop; a quit request ends it, 0.
#   window     the game on its generated data file (the third argument is
#              the generator) under the X server of $DISPLAY (white root):
#              the window shows the cleared frame, read back from the server.
#   desktop    the game on its generated data file under the X server of
#              $DISPLAY with no window manager (white root), played with
#              keys sent through the X server: the window opens centred at
#              1280 x 720 with the program's icon (_NET_WM_ICON: 16 to 64
#              pixels); Alt+Enter makes it exactly the screen, at its corner,
#              with the picture scaled to fill it (the same colours at the
#              same places as in the window); Alt+Enter again gives back the
#              centred 1280 x 720 window; a quit request ends it with 0.
#   screensizes the game on its generated data file under the X server of
#              $DISPLAY, without a window manager and then under one
#              (openbox): from FULL SCREEN each window size the boot screen
#              offers gives that size, centred, and a window destroyed from
#              outside ends the game as a close does, with one line.
#   demoframe  the demo program (the second argument) on the demo data file
#              (tools/demo/demo.json, built with the fixture builder, the
#              third argument) under the X server of $DISPLAY: every pixel of
#              the window, read back from the server, equals the golden frame
#              tests/app/DemoRoom.golden (background, tilemap, sprites and
#              the banner's line of text, which its Draw event writes).
#   frontroad  the front end's road (tests/game/frontend/FrontRoad.h) in the
#              game as the README's run command starts it on this build,
#              under the X server of $DISPLAY, its keys played back from the
#              record file that kk_front_road (the third argument) writes
#              with the road's slot file and "config.ini": the window shows
#              the save-slot screen's golden frame
#              (tests/game/frontend/SaveSlots.golden) while the screen
#              rests, then the opening's picture, then (the record closing
#              its message) the first stage room; a quit request ends it
#              with 0.
#   stageroad.<segment>, wholeroad.<segment>
#              a segment of the stage road (tests/game/frontend/
#              StageRoadSegments.h) in the game on the generated data file,
#              through the observer (the second argument, kkobserve: the
#              program with a log of what the player sees), under the X
#              server of $DISPLAY, its keys played back from the record
#              that kk_front_road (the third argument) writes; a segment
#              after the first starts with its kept save file
#              (tests/game/frontend/StageRoad/<segment>.sav) in slot 0,
#              which its keys continue from the save-slot screen, and she
#              stands where that file says once the saved room starts.
#              "stageroad" plays the segment's first 3,000 frames (from
#              the boot screen, with its save in the slot if it has one),
#              "wholeroad" all of it, then the segment's own checks
#              (below, road_checks_<segment>: what it picks up, saves,
#              fells and enters) and, when the
#              next segment starts from a save, that this segment leaves the
#              next one's kept file in slot 0 (every entry but the date of
#              the save; KK_RECORD_BASELINE=1 writes it instead). On every
#              frame the heroine's box lies inside view 0 and every open
#              message's balloon inside the 640 x 360 view; nothing piles
#              up (no_pile_up, below); the program
#              writes fewer console lines than it runs frames; at each
#              checkpoint the program holds still and its window matches
#              the checkpoint's coarse golden frame
#              (tests/game/frontend/StageRoad/<segment>/<frame>.coarse;
#              KK_RECORD_BASELINE=1 writes them). Each checkpoint's window
#              is kept beside the log as <frame>.ppm. The game is the
#              build's generated data file (<build dir>/tests/gamefile, which
#              the game's tests read too); a run that passes removes its
#              record file.
#   plantedroad  the stage road's second segment, as "wholeroad.02" plays
#              it, with her presses against the dragon left out: it fails,
#              and its first failure names a frame.
#   quittitle  the quit to the title and back (tests/game/frontend/
#              QuitTitleRoad.h) in the game on the generated data file,
#              through the observer (the second argument), under the X
#              server of $DISPLAY, its keys played back from the record that
#              kk_front_road (the third argument) writes, with the road's
#              save tests/game/frontend/StageRoad/02.sav in slot 0: the run
#              is continued, quit from the pause screen's "EXIT" and
#              continued again from the title, three times. On each visit
#              she stands where the file says at its first frame, left and
#              right held move her, and the window then shows the room, not
#              black; on the title every sparkle plays out.
#   retryspirit  the falls in the lava and the RETRYs (tests/game/frontend/
#              RetrySpiritRoad.h) in the game on the generated data file,
#              through the observer (the second argument), under the X
#              server of $DISPLAY, its keys played back from the record that
#              kk_front_road (the third argument) writes, with the road's
#              save tests/game/frontend/StageRoad/02.sav (saved at the
#              second stage's first save point) in slot 0: the run is
#              continued, she walks into the lava beside the save point and
#              burns, and RETRY brings the save back, three times. On each
#              visit she stands where the file says at its first frame, and
#              at its look her spirit is with her (a fairy made in the visit
#              and alive then) and the status display's bars are in the
#              wind's colour; each visit after the first follows the
#              game-over room. The window at each look is kept as
#              look<n>.ppm.
#   manualpages  every page of the manual read from the pause screen
#              (tests/game/frontend/ManualPagesRoad.h) in the game on the
#              generated data file, through the observer (the second
#              argument), under the X server of $DISPLAY, its keys played
#              back from the record that kk_front_road (the third argument)
#              writes, with the road's save tests/game/frontend/StageRoad/
#              02.sav in slot 0, every page unlocked in it: the run is
#              continued, the pause screen's "MANUAL" opened and each topic's
#              pages turned one after the other. On every page the window
#              shows its picture filling the picture area between the frame
#              bars (its rim along all four sides of 448 x 136 at (96, 88));
#              pages 0100 and 0402 match their coarse golden frames
#              (tests/game/frontend/ManualPages/<page>.coarse;
#              KK_RECORD_BASELINE=1 writes them). Each page's window is kept
#              as <page>.ppm.
#   damaged    the game (the second argument, kkobserve: the program that
#              can enter a room straight after the boot frame, with the texts
#              loaded as the boot screen loads them) on the generated data
#              file (the third argument is the generator), head-less, in
#              stage 0's first room for 300 frames, each run with one game
#              file damaged: the English dialogue file missing, cut short
#              (inside a message, inside a line), a folder, unreadable or
#              not text; the room's music file missing, not Ogg, a folder,
#              unreadable, cut short or damaged inside; the save folder where
#              a file stands, one that cannot be written, a full disk; the
#              settings file a folder, unreadable, random bytes (kept beside
#              it whole), holding values no setting can take (each key
#              told with the value it took) or a line that is no setting
#              (told escaped). Each run says so in exactly one
#              line that names the file and the cause, plays its frames to
#              the end with 0, and leaves what the player had as it was. The
#              disk's failures come from the library of the seventh argument
#              (preloaded). A killed save's temporary file is gone after the
#              start, one still being written stays. Then, through the front
#              end's road (its record written by the eighth argument), a slot
#              file that holds no run and one that cannot be read: each is
#              told, and the new game started there keeps it beside it whole
#              and plays on; and, through the quit to the title's keys, a
#              slot file cut short: told, continued where it was saved, and
#              kept beside it whole by the first save over it. A texture
#              page that cannot be decoded, the boot screen played in a
#              window (an X server of its own), is told once. A game data
#              file that cannot be read says why.
#   collector  a game whose header turns the collector on: head-less it ends
#              after the first room's creation code with 0; in its main loop
#              a quit request ends it with 0; a broken one ends with 1.
#   startup    what a new user sees in the terminal: the game (the second
#              argument) on the generated data file (the third argument is
#              the generator) with no display: the no-function line once,
#              a line saying it runs without a window, every line ended;
#              a missing game file gives its reason; the generator answers
#              "-help" with its usage and refuses an output named "-x".
#   splash     the runner (the second argument) on fixture games under the
#              X server of $DISPLAY: a "splash.png" of one colour beside the
#              game shows that colour fitted into the window with black
#              margins, before the first room (of another colour); a header
#              with bit 16 shows the built-in picture (image 17).
#   trace      a game of its own code table (the second argument) whose
#              Create calls two scripts: with "-trace" it prints both
#              "script call = ..." lines in order, without it none.
#   twowriters a game of its own code table (the second argument) that
#              saves one slot, two copies of it at once (see the case).
#   restart    a game of its own code table (the second argument) that
#              goes round the outer loop twice ("-exit" naming itself):
#              both starts have the same number of built-ins and a
#              built-in called through its cell answers.
#   badgame    a room order naming a room the file does not hold, a folder
#              and an empty file given as the game: exit 1 with a message;
#              the first and a missing file in a folder whose name holds an
#              escape byte: every line naming the file shows it escaped.
#   stuck      a game whose Step never ends (a bytecode loop without end):
#              a quit request ends the process within 5 s all the same, as
#              the signal would, and a second request at once; a recursion
#              without end (each call calls the next, with no base case)
#              ends with the stack-overflow error, exit 1.
# Waits are for conditions (a line in the log, a window on the server),
# each with a generous deadline, never fixed sleeps.
set -uo pipefail
case_name=$1 program=$2 fixture=$3 source=$4 build=$5 work=$6 pixels=${7:-}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

fail() { echo "FAIL: $*" >&2; for f in "$work"/*.out "$work"/*.err; do [ -f "$f" ] && { echo "--- $f"; tail -40 "$f"; }; done >&2; exit 1; }

source "$source/tests/support/ProgramWaits.sh"
# save_entry <file> <n>: entry n of a save file, its line n + 1, decoded
# (the game writes one base64 text a line, each ended by CR LF).
save_entry() { sed -n "$(($2 + 1))p" "$1" | tr -d '\r' | base64 -d; }

# stop <pid>: a quit request; the program must end by itself within 30 s.
# Sets $rc to its exit code.
stop() {
  kill -TERM "$1"
  if ! wait_for 30 gone "$1"; then
    kill -KILL "$1"; wait "$1" 2>/dev/null
    fail "the program ignored the quit request and had to be killed"
  fi
  wait "$1"; rc=$?
}

# run_until <seconds> <out> <err> <command...>: runs to its end; rc 124 when
# it had to be killed at the deadline.
run_until() {
  local seconds=$1 out=$2 err=$3; shift 3
  timeout -s KILL "$seconds" "$@" >"$out" 2>"$err"
  rc=$?
}

collector_json() {
  # Bit 15 turns the collector on (bit 1 as the demo has it). The first room
  # has creation code and instances with events.
  cat <<JSON
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 32770, "roomOrder": [$1], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "code": ["vsl_Object_oThing_Create_0", "vsl_RoomCC_rFirst_0_Create"],
  "objects": [{ "name": "oThing", "events": [{ "type": 0, "subtype": 0, "codeId": 0 }] }],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "creationCode": 1,
              "instances": [{ "x": 10, "y": 20, "object": 0, "id": 100001 },
                            { "x": 30, "y": 40, "object": 0, "id": 100002 }] }]
}
JSON
}

# The checks of each segment of the stage road, on its observer log
# (observe.log: "<frame> create|destroy <object> <id> <x> <y> <depth>") and
# road log (road.log: "<frame> <room> <x> <y> ..."); each failure names the
# frames it saw.
# felled <boss object> <its defeat's object> <what>: the boss rose and its
# defeat began.
felled() {
  local rose
  rose=$(awk -v o="$1" '$2 == "create" && $3 == o { print $1; exit }' observe.log)
  [ -n "$rose" ] || fail "$3 never rose (no $1 in frames 0 to $last)"
  grep -q " create $2 " observe.log || fail "$3 rose at frame $rose and was not felled by frame $last (no $2)"
}
# entered <room>: her road went into the room (the ending's rooms show no
# heroine).
entered() {
  has_line road.log "^[0-9]* $1 " || fail "she never walked into room $1 (frames 0 to $last)"
}
# never_lost: no frame in the game-over room.
never_lost() {
  local over
  over=$(awk '$1 != "stop" && $2 == 4 { print $1; exit }' road.log)
  [ -z "$over" ] || fail "frame $over: she lost (the game-over room)"
}
# saved_at <room> <x> <y>: slot 0 holds a save made at that room's save
# point at (x, y): the room (entry 102, line 103) and where she stands
# again when it is continued (entries 100 and 101), at the point.
saved_at() {
  local got
  got="$(save_entry "$saves/game0.sav" 102) $(save_entry "$saves/game0.sav" 100)"
  got="$got $(save_entry "$saves/game0.sav" 101)"
  echo "$got" | awk -v r="$1" -v x="$2" -v y="$3" '{ exit !($1 == r && $2 - x <= 32 && x - $2 <= 32 && $3 - y <= 48 && y - $3 <= 48) }' ||
    fail "the run was not saved at room $1's save point ($2, $3): slot 0 holds room, x, y $got"
}
# no_pile_up: no object's count grows without end in a room. At every
# frame, at most 200 instances of any one object that were made more than
# 20 seconds (1,200 frames) before may still be alive in the room they were
# made in (a room change ends them; the observer logs no destroy for it, and
# one logged later was a persistent instance's). An effect, a shot or a
# spark ends within seconds, so what a fight makes is gone long before. What
# the road keeps that long is what its rooms hold: stage 0's thirty
# fireflies, a cell's enemies (20), and a warp's swirl, whose particles
# made above the view wait for the view there: about one in three of the one
# a warp makes every fifth step while she stands by it (36 on the road), so
# that 200 of them would take her over a minute beside a warp.
no_pile_up() {
  awk -v W=1200 -v K=200 '
    FNR == NR { if ($1 != "stop") { room[$1] = $2; end = $1 }; next }
    # Every frame up to f; the ages are counted only for an object with
    # more than K alive.
    function upto(f,   id, o, crowded) {
      while (cur < f) {
        cur++
        if ((cur in room) && ((cur - 1) in room) && room[cur] != room[cur - 1]) {
          for (id in born) delete born[id]
          for (o in live) delete live[o]
        }
        crowded = 0
        for (o in live) if (live[o] > K) crowded = 1
        if (!crowded) continue
        delete old
        for (id in born) if (born[id] <= cur - W) old[kind[id]]++
        for (o in old) if (old[o] > K) {
          printf "frame %d: %d %s made more than %d frames before are alive in room %d (at most %d may stay)\n", cur, old[o], o, W, room[cur], K
          bad = 1
          exit 1
        }
      }
    }
    { upto($1) }
    $2 == "create" { born[$4] = $1; kind[$4] = $3; live[$3]++ }
    $2 == "destroy" && ($4 in born) { delete born[$4]; live[$3]-- }
    END { if (!bad) upto(end); exit bad }' road.log observe.log >pileup.txt || fail "$(head -1 pileup.txt)"
}
road_checks_01() {
  # The bow was picked up on the way, and the save point saved the run.
  grep -q " destroy bow_item_ob " observe.log || fail "the bow was never picked up"
  # The pouncer struck down (its orbs paid where it fell), the serpent
  # risen and hit (a number of its own, in a frame that hurt no one else),
  # the game-over room, and RETRY back in room 5 at the save point.
  awk '$3 == "NSenemy_0_003" && $2 == "destroy" { gone[$1] = 1 }
       $3 == "mp_get_ob" && $2 == "create" && gone[$1] { found = 1 }
       END { exit !found }' observe.log || fail "the pouncer was never struck down"
  awk '$3 == "NSenemy_0_010" && $2 == "create" { risen = 1 }
       risen && $2 == "create" && $3 == "damage" { hurt[$1] = 1 }
       risen && $2 == "create" && $3 == "counter_object" { number[$1] = 1 }
       END { for (f in number) if (!hurt[f]) exit 0; exit 1 }' observe.log || fail "the serpent was never hit"
  awk '$1 != "stop" && $2 == 4 { over = 1 } over && $2 == 5 && $3 != "-" && back == "" { back = $3 }
       END { exit !(back >= 2816 && back <= 2944) }' road.log || fail "RETRY did not bring her back at the save point"
  # After RETRY: the serpent felled (its reward thrown up where it fell),
  # the stage's boss felled (its defeat under way), the spirit taken in the
  # doorway at the end of its arena, her walk through the exit into room 6,
  # and the save at room 6's first save point, with her spirit (entry 127,
  # her element, 0 or more).
  felled NSenemy_0_010 NSitem_0_89 "the water serpent"
  felled NSenemy_0_020 NSdestroy_0_020 "the stage's boss"
  grep -q " destroy NSitem_0_80 " observe.log || fail "the spirit was never taken"
  entered 6
  saved_at 6 1904 4592
  [ "$(save_entry "$saves/game0.sav" 127)" -ge 0 ] 2>/dev/null ||
    fail "she left the first stage without her spirit: slot 0's entry 127 is $(save_entry "$saves/game0.sav" 127)"
}
road_checks_02() {
  # From room 6's first save point into the dragon's arena, never lost on
  # the way or in the fight: the villain's message seen, the dragon risen
  # and felled (its defeat under way), and the run saved again at the save
  # point after it (slot 0 is the next segment's kept file: see below).
  never_lost
  grep -q " create ex_villain00 " observe.log || fail "the villain never came into the dragon's arena"
  felled NSenemy_0_070 NSdestroy_0_070 "the dragon"
  saved_at 6 1904 4592
}
road_checks_03() {
  # The run saved after the dragon's fall, continued, east and up the E
  # column, never lost on the way, to the save point beside the lower warp,
  # which saves the run again (slot 0 is the next segment's kept file).
  never_lost
  saved_at 6 4064 3152
}
road_checks_04() {
  # The run saved beside the lower warp, continued, up into the middle rows,
  # east through the wall's door and down, never lost on the way, to the
  # save point before the twins' arena, which saves the run again.
  never_lost
  saved_at 6 7360 3568
}
road_checks_05() {
  # The run saved before the twins' arena, continued, never lost: the
  # spirit's change picked up on the arena's floor, both twins risen and
  # felled (their defeats under way), one round at the dice table settled
  # (its verdict shown while the table is open), and the run saved again
  # at the save point before the arena.
  never_lost
  grep -q " destroy NSitem_0_81 " observe.log || fail "the spirit's change was never picked up"
  felled NSenemy_0_050 NSdestroy_0_050 "the wind twin"
  felled NSenemy_0_060 NSdestroy_0_060 "the fire twin"
  awk '$3 == "gambling" { open = $2 == "create" }
       open && $2 == "create" && ($3 == "ui_sprite_font_ob2" || $3 == "ui_sprite_font_ob3") { found = 1 }
       END { exit !found }' observe.log || fail "no round at the dice table was settled"
  saved_at 6 7360 3568
}
road_checks_06() {
  # The run saved with the twins felled, continued, never lost: the shop
  # keeper's screen opened, one item bought (the visit of room 6's shop in
  # entry 217, its second character, and the 100 gold she paid: entry 118
  # below the kept save's, by 100 less the coins of the orbs she took on
  # the way), and the run saved again at the save point before the arena.
  never_lost
  grep -q " create purchase " observe.log || fail "the shop keeper's screen never opened"
  local visits gold had
  visits=$(save_entry "$saves/game0.sav" 217)
  gold=$(save_entry "$saves/game0.sav" 118)
  had=$(save_entry "$kept/06.sav" 118)
  [ "${visits:1:1}" = 1 ] || fail "room 6's shop is not marked visited (entry 217 reads '$visits')"
  [ "$gold" -lt "$had" ] && [ "$gold" -ge $((had - 100)) ] ||
    fail "the purchase was not paid: entry 118 (gold) reads '$gold', not $had less 100 (and the coins taken)"
  saved_at 6 7360 3568
}
road_checks_07() {
  # The run saved after the purchase, continued, never lost: up out of the
  # twins' row and back west through room 6 into the second stage's room,
  # and the run saved at the save point at its start.
  never_lost
  entered 7
  saved_at 7 13312 4240
}
road_checks_08() {
  # The run saved at the second stage's start, continued, never lost: west
  # along the row above past the rooted creature, the villains' scene in
  # their cell (both come, the first hands her the item they leave) and
  # its end kept in entry 238, and the run saved at the save point below
  # the lower arena.
  never_lost
  grep -q " create ex_villain00 " observe.log || fail "the villains never came"
  grep -q " create ivent_item_00 " observe.log || fail "the villains left her nothing"
  [ "$(save_entry "$saves/game0.sav" 238)" = 1 ] || fail "the villains' scene is not kept as played (entry 238)"
  saved_at 7 2240 3568
}
road_checks_09() {
  # The run saved below the lower arena, continued, never lost: one game at
  # the archery booth, a target hit (its points shown) and the game over
  # with its results; and the run saved again at the save point below the
  # lower arena.
  never_lost
  grep -q " create arc_test_front_vision " observe.log || fail "the archery booth's menu never opened"
  grep -q " create arc_test_score_ob " observe.log || fail "no target was hit at the archery booth"
  awk '$2 == "create" && $3 == "arc_test_target_ob" { playing = 1 }
       playing && $2 == "create" && $3 == "ui_sprite_font_ob2" { found = 1 }
       END { exit !found }' observe.log || fail "the archery game was never over"
  saved_at 7 2240 3568
}
road_checks_10() {
  # The run saved below the lower arena, continued, never lost: east to the
  # e column, up it and back west along the row above past its rooted
  # creatures, and the run saved at the save point before the walkers.
  never_lost
  saved_at 7 6528 3216
}
road_checks_11() {
  # The run saved before the walkers, continued, never lost: on west past
  # them, and the run saved at the save point by the lower arena's right
  # wall on the way into it.
  never_lost
  saved_at 7 2544 3184
}
road_checks_12() {
  # The run saved by the lower arena's right wall, continued, never lost:
  # west into the arena, the hooded caster's fight until it falls (its
  # defeat brings the melee fighter), the melee fighter's fight until it
  # falls, and the run saved again at that save point.
  never_lost
  grep -q " create NSenemy_0_110 " observe.log || fail "the hooded caster never came"
  felled NSenemy_0_120 NSdestroy_0_120 "the melee fighter"
  saved_at 7 2544 3184
}
road_checks_13() {
  # The run saved with the lower arena's bosses felled, continued, never
  # lost: up the r and t columns, and the run saved beside the warp.
  never_lost
  saved_at 7 4064 2480
}
road_checks_14() {
  # The run saved beside the warp, continued, never lost: up the I, J and S
  # columns, and the run saved beside the upper warp.
  never_lost
  saved_at 7 2112 1040
}
road_checks_15() {
  # The run saved beside the upper warp, continued, never lost: along the
  # row and up the U column, and the run saved before the upper arena.
  never_lost
  saved_at 7 4800 688
}
road_checks_16() {
  # The run saved before the upper arena, continued, never lost: west into
  # it, the hooded caster's second fight until it falls (its defeat brings
  # the winged boss), the winged boss's fight until it falls, and the run
  # saved again at the save point before the arena.
  never_lost
  grep -q " create NSenemy_0_110 " observe.log || fail "the hooded caster never came"
  felled NSenemy_0_100 NSdestroy_0_100 "the winged boss"
  saved_at 7 4800 688
}
road_checks_17() {
  # The run saved before the upper arena with both its bosses felled,
  # continued, never lost: west through the open arena into the third
  # stage's room, and the run saved at the save point at its start.
  never_lost
  entered 8
  saved_at 8 3280 3888
}
road_checks_18() {
  # The run saved at the third stage's start, continued, never lost: up the
  # a, b, v and p columns, and the run saved at the save point below the
  # beast's arena.
  never_lost
  saved_at 8 2240 2480
}
road_checks_19() {
  # The run saved below the beast's arena, continued, never lost: up into
  # the arena, the beast's fight until it falls (its body plays its own
  # defeat, its rings), and the run saved again at the save point below the
  # arena.
  never_lost
  felled NSenemy_0_130a boss_destroy_ring "the four-legged beast"
  grep -q " destroy NSenemy_0_130a " observe.log || fail "the four-legged beast's defeat never ended (it was never removed)"
  saved_at 8 2240 2480
}
road_checks_20() {
  # The run saved below the beast's arena, continued, never lost: the swords
  # set in the rock whose points stood in her floor struck free by her
  # arrows, and the run saved at the save point beside the middle warp.
  never_lost
  # Each sword torn free bursts three pieces from its gear's mount.
  [ "$(grep -c " create gia_buhin_ob " observe.log)" -ge 6 ] || fail "the swords set in the rock never came free"
  saved_at 8 6592 2480
}
road_checks_21() {
  # The run saved beside the middle warp, continued, never lost, east and
  # down to the save point before the sword fighter's arena, which saves the
  # run.
  never_lost
  saved_at 8 11840 2864
}
road_checks_22() {
  # The run saved before the sword fighter's arena, continued, never lost:
  # the sword fighter risen and felled (its defeat under way), the closing
  # played in the first stage's room, and the ending room entered (the last
  # golden frame is the staff roll's last block).
  never_lost
  felled NSenemy_0_140 NSdestroy_0_140 "the sword fighter"
  entered 5
  entered 11
}

# road_save_run <option> <record>: the real program, in a save area of its
# own outside the source tree (removed at the end), continues the road's save
# at the second stage's first save point from slot 0 with the keys the
# fixture records for <option>, and stops at each visit's look (the frames in
# $stops; stopped <frame> waits for one). Sets last, visits, look, the
# fixture's other numbers in rest, and pid.
road_save_run() {
  export XDG_DATA_HOME
  XDG_DATA_HOME=$(mktemp -d) || fail "no temporary folder"
  trap 'rm -rf "$XDG_DATA_HOME"' EXIT
  saves=$XDG_DATA_HOME/Tarnwick
  kept=$source/tests/game/frontend/StageRoad/02.sav
  game=$build/tests/gamefile/data.win
  [ -s "$game" ] || fail "no generated data file $game (target kk_game_file)"
  "$fixture" "--$1" "$saves" "$work/$2" || fail "kk_front_road --$1"
  read -r last visits look rest < <("$fixture" "--$1-run") || fail "kk_front_road --$1-run"
  cp "$kept" "$saves/game0.sav" || fail "the saved run cannot be put into slot 0"
  stops=""
  for v in ${visits//,/ }; do stops+="${stops:+,}$((v + look))"; done
  "$program" -observe observe.log -observe-road road.log -observe-stops "$stops" -observe-until "$last" -observe-fast \
    -game "$game" -playback "$work/$2" >run.out 2>run.err &
  pid=$!
  stopped() { has_line road.log "^stop $1\$" || gone "$pid"; }
}

# road_save_ended: the run of road_save_run went on to its end and ended
# with 0. Sets room, x and y: where the save put her.
road_save_ended() {
  wait_for $((300 + last / 4)) gone $pid || { kill -KILL $pid; wait $pid 2>/dev/null; fail "the program did not end"; }
  wait $pid; rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  room=$(save_entry "$kept" 102) x=$(save_entry "$kept" 100) y=$(save_entry "$kept" 101)
}

case $case_name in
splash)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  splash_json() {
    # A blue first room; the window is 320 x 240 (4:3).
    cat <<JSON
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": $1, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "colour": 16711680, "showColour": true }]
}
JSON
  }
  # A square red picture: 40 pixels of black on the left and right.
  mkdir -p file builtin
  splash_json 2 >file/game.json
  "$fixture" file/game.json file/game.win || fail "kkfixture"
  python3 "$source/tools/splash/gen_splash_images.py" --flat 100 100 FF0000 file/splash.png || fail "the splash picture"
  "$program" -game "$work/file/game.win" >file.out 2>file.err &
  pid=$!
  seen=""
  fitted() { seen=$("$pixels" $pid) && set -- $seen && [ "$1" = "320x240" ] && [ "$2" = "FF0000" ] && [ "$3" = "000000" ] && [ "$4" = "000000" ] && [ "$5" = "000000" ] && [ "$6" = "000000" ]; }
  wait_for 60 fitted || { kill -KILL $pid 2>/dev/null; fail "the window shows '$seen', not the red splash between black margins"; }
  # Then the first room (a quit request is taken once the main loop runs).
  room() { seen=$("$pixels" $pid) && set -- $seen && [ "$2" = "0000FF" ] && [ "$3" = "0000FF" ]; }
  wait_for 60 room || { kill -KILL $pid 2>/dev/null; fail "the window shows '$seen', not the first room after the splash"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  # Bit 16: the built-in 16:9 picture, black above and below.
  splash_json 65538 >builtin/game.json
  "$fixture" builtin/game.json builtin/game.win || fail "kkfixture"
  "$program" -game "$work/builtin/game.win" >builtin.out 2>builtin.err &
  pid=$!
  builtin_shown() { seen=$("$pixels" $pid) && set -- $seen && [ "$1" = "320x240" ] && { [ "$2" = "F2E8C9" ] || [ "$2" = "1B2A41" ]; } && [ "$3" = "000000" ] && [ "$4" = "000000" ] && [ "$5" = "000000" ] && [ "$6" = "000000" ]; }
  wait_for 60 builtin_shown || { kill -KILL $pid 2>/dev/null; fail "the window shows '$seen', not the built-in splash"; }
  wait_for 60 room || { kill -KILL $pid 2>/dev/null; fail "the window shows '$seen', not the first room after the splash"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  ;;
startup)
  "$fixture" game.win || fail "kkgame"
  env -u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$program" -game "$work/game.win" >startup.out 2>startup.err &
  pid=$!
  # The boot screen's first steps resize the (null) window.
  wait_for 120 has_line startup.out "Resizing window" || { kill -KILL $pid 2>/dev/null; fail "the game never resized its window"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  [ "$(grep -c "code entries are empty (they do nothing)" startup.out)" -eq 1 ] || fail "the no-function line is not there once"
  grep -q "^  [0-9]* vsl_" startup.out && fail "the unbound entries are listed without -debug"
  grep -q "runs without a window" startup.out || fail "no line says the game runs without a window"
  # Lines that end where they should: each of these messages is a line of its own.
  for line in "Resizing swap chain..." "Resizing window..." "InitPushFunctions..."; do
    grep -F -- "$line" startup.out | grep -qvx -F -- "$line" && fail "'$line' shares its line: $(grep -F -- "$line" startup.out | head -1)"
  done
  run_until 60 missing.out missing.err "$program" -headless -game "$work/absent.win"
  [ "$rc" -eq 1 ] || fail "exit code $rc for a missing game file"
  grep -qx "FAILED to load File .*absent.win" missing.out || fail "the failed load is not told in its line"
  grep -qx "Unable to find game!!: .*absent.win" missing.err || fail "the missing game is not told in its message"
  "$fixture" -help >help.out 2>help.err || fail "kkgame -help failed"
  grep -q "^usage: kkgame" help.out || fail "kkgame -help printed no usage"
  "$fixture" -x 2>dash.err && fail "kkgame wrote an output named -x"
  [ -e -help ] || [ -e -x ] && fail "kkgame wrote a file named after an option"
  ;;
trace)
  cat >trace.json <<JSON
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "code": ["vsl_Object_oCaller_Create_0", "vsl_Script_scr_first", "vsl_Script_scr_second",
           "vsl_RoomCC_rFirst_0_Create"],
  "scripts": [{ "name": "scr_first", "codeId": 1 }, { "name": "scr_second", "codeId": 2 }],
  "objects": [{ "name": "oCaller", "events": [{ "type": 0, "subtype": 0, "codeId": 0 }] }],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "creationCode": 3,
              "instances": [{ "x": 10, "y": 20, "object": 0, "id": 100001 }] }]
}
JSON
  "$fixture" trace.json trace.win || fail "kkfixture"
  run_until 60 traced.out traced.err "$program" -headless -trace -game "$work/trace.win"
  [ "$rc" -eq 0 ] || fail "exit code $rc with -trace"
  calls=$(grep "^script call = " traced.out | tr '\n' '|')
  [ "$calls" = "script call = scr_first|script call = scr_second|" ] || fail "the traced calls are '$calls'"
  run_until 60 plain.out plain.err "$program" -headless -game "$work/trace.win"
  [ "$rc" -eq 0 ] || fail "exit code $rc without -trace"
  grep -q "script call" plain.out plain.err && fail "script calls printed without -trace"
  ;;
twowriters)
  # Two copies of a game of its own (kk_save_game) write one slot at once,
  # the first with its flush held for 4 s (the library of the seventh
  # argument, preloaded), the second while the first waits: both report the
  # save made, the slot holds the whole save of the copy that wrote last,
  # and no temporary file is left. Then a copy killed while it waits leaves
  # its temporary, which the next copy's start removes (a copy that saves
  # nothing), as the next copy's save would.
  cat >save.json <<JSON
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "projectName": "SaveRace", "windowWidth": 320,
              "windowHeight": 240, "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "code": ["vsl_RoomCC_rFirst_0_Create"],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "creationCode": 0 }]
}
JSON
  "$fixture" save.json save.win || fail "kkfixture"
  folder=$XDG_DATA_HOME/SaveRace
  mkdir -p "$folder"
  faults=$pixels
  slow() {
    env LD_PRELOAD="$faults" KK_FAULT_SLOW_FSYNC="$folder:4" KK_SAVE_MARK="$1" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      "$program" -headless -game "$work/save.win" >"$1.out" 2>"$1.err" &
    pid=$!
    wait_for 60 has_line "$1.err" "slow flush" || { kill -KILL $pid 2>/dev/null; fail "$1: its save never began"; }
  }
  # whole <mark>: the slot is the complete save of that copy, line by line.
  whole() {
    [ "$(tr -d '\r' <"$folder/game0.sav" | awk -v m="$1" '$0 != m " " NR - 1 { bad = 1 } END { print NR, !bad }')" = "2000 1" ]
  }
  no_temporaries() { [ -z "$(find "$folder" -name '.game0.sav.*')" ]; }
  slow slowcopy
  slowpid=$pid
  KK_SAVE_MARK=quickcopy run_until 60 quickcopy.out quickcopy.err "$program" -headless -game "$work/save.win"
  [ "$rc" -eq 0 ] && has_line quickcopy.out "^saved quickcopy" || fail "the quick copy's save: $rc"
  whole quickcopy || fail "the slot is not the quick copy's whole save while the slow one waits"
  wait_for 60 gone $slowpid || { kill -KILL $slowpid; fail "the slow copy never ended"; }
  wait $slowpid; rc=$?
  [ "$rc" -eq 0 ] && has_line slowcopy.out "^saved slowcopy" || fail "the slow copy's save was lost: $rc"
  whole slowcopy || fail "the slot is not the whole save of the copy that wrote last"
  no_temporaries || fail "a temporary file is left: $(ls -a "$folder")"
  # A copy killed while its flush waits leaves its temporary behind.
  slow killed
  kill -KILL $pid
  wait $pid 2>/dev/null
  [ -n "$(find "$folder" -name '.game0.sav.*')" ] || fail "the killed copy left no temporary (the test proves nothing)"
  KK_SAVE_MARK=- run_until 60 start.out start.err "$program" -headless -game "$work/save.win"
  [ "$rc" -eq 0 ] || fail "the start after the killed copy: $rc"
  no_temporaries || fail "the start left the killed copy's temporary: $(ls -a "$folder")"
  slow killedagain
  kill -KILL $pid
  wait $pid 2>/dev/null
  [ -n "$(find "$folder" -name '.game0.sav.*')" ] || fail "the copy killed again left no temporary"
  KK_SAVE_MARK=after run_until 60 after.out after.err "$program" -headless -game "$work/save.win"
  [ "$rc" -eq 0 ] && has_line after.out "^saved after" || fail "the save after the killed copy: $rc"
  whole after || fail "the slot is not the whole save after the killed copy"
  no_temporaries || fail "the killed copy's temporary was not removed: $(ls -a "$folder")"
  ;;
restart)
  cat >restart.json <<JSON
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "code": ["vsl_RoomCC_rFirst_0_Create"],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "creationCode": 0 }]
}
JSON
  "$fixture" restart.json restart.win || fail "kkfixture"
  # DISPLAY unset: the null window, whose loop runs until the game ends.
  env -u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout -s KILL 90 "$program" -game "$work/restart.win" -exit "$work/restart.win" >restart.out 2>restart.err
  rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  passes=$(grep "^pass " restart.out)
  [ "$(printf '%s\n' "$passes" | wc -l)" -eq 2 ] || fail "not two passes: $passes"
  first=$(printf '%s\n' "$passes" | head -1 | sed 's/^pass 1: //')
  case $first in
    *" built-ins, string_length(\"four\") = 4") ;;
    *) fail "the first start says '$first'" ;;
  esac
  printf '%s\n' "$passes" | grep -qxF "pass 2: $first" || fail "the second start differs from the first: $passes"
  ;;
readme)
  # DISPLAY unset: the window is the null window and the loop runs on.
  # Leak checks off: the host's libraries keep blocks of a window session.
  env -u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" KK_RUN_BUILD="$build" \
    "$source/tools/run.sh" >run.out 2>run.err &
  pid=$!
  wait_for 300 has_line run.out "Entering main loop" || { kill -KILL $pid 2>/dev/null; fail "the game never reached the main loop"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  [ -s "$build/game/data.win" ] || fail "no game data file at $build/game/data.win"
  ;;
window)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  "$fixture" game.win || fail "kkgame"
  "$program" -game "$work/game.win" >window.out 2>window.err &
  pid=$!
  seen=""
  read_window() {
    seen=$("$pixels" $pid) || return 1
    set -- $seen
    # The boot screen's first step gives the window its default size
    # (1280 x 720); no point shows the white root (what the boot screen
    # draws depends on the built-ins the runner has).
    [ "$1" = "1280x720" ] && [ "$2" != "FFFFFF" ] && [ "$3" != "FFFFFF" ] && [ "$4" != "FFFFFF" ] && [ "$5" != "FFFFFF" ] && [ "$6" != "FFFFFF" ]
  }
  wait_for 60 read_window || { kill -KILL $pid 2>/dev/null; fail "the window shows '$seen', not the boot screen's frame"; }
  grep -q "Vsync timing not supported" window.out && fail "a window on a display reported no vertical-blank timing"
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  ;;
desktop)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  "$fixture" game.win || fail "kkgame"
  "$program" -game "$work/game.win" >desktop.out 2>desktop.err &
  pid=$!
  # shows <geometry>: the window is there with that geometry and its icon,
  # and no sample is the white root or black; once $picture is known, the
  # samples are those.
  seen="" picture=""
  shows() {
    seen=$("$pixels" $pid --where | tr '\n' ' ') || return 1
    set -- $seen
    [ "$1" = "$geometry" ] && [ "$2" = screen ] && [ "$4" = icon ] || return 1
    case ",$5," in *,16x16,*) ;; *) return 1 ;; esac
    case ",$5," in *,32x32,*) ;; *) return 1 ;; esac
    shift 5
    case " $* " in *" FFFFFF "* | *" 000000 "*) return 1 ;; esac
    [ -z "$picture" ] || [ "$*" = "$picture" ]
  }
  screen_size() { size=$("$pixels" $pid --where 2>/dev/null | awk 'NR == 1 { print $3 }') && [ -n "$size" ]; }
  wait_for 60 screen_size || { kill -KILL $pid 2>/dev/null; fail "no window appeared"; }
  sw=${size%x*} sh=${size#*x}
  # The boot screen's window size, centred on the screen.
  centred="1280x720+$(((sw - 1280) / 2))+$(((sh - 720) / 2))"
  geometry=$centred
  wait_for 60 shows || { kill -KILL $pid 2>/dev/null; fail "the window shows '$seen', not $centred with the icon"; }
  picture=$(echo "$seen" | cut -d' ' -f6- | sed 's/ *$//')
  "$pixels" $pid --press Alt_L+Return || fail "Alt+Enter could not be pressed"
  geometry="${sw}x${sh}+0+0"
  wait_for 20 shows || { kill -KILL $pid 2>/dev/null; fail "after Alt+Enter the window shows '$seen', not the whole screen showing '$picture'"; }
  "$pixels" $pid --press Alt_L+Return || fail "Alt+Enter could not be pressed"
  geometry=$centred
  wait_for 20 shows || { kill -KILL $pid 2>/dev/null; fail "after Alt+Enter again the window shows '$seen', not $centred showing '$picture'"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  ;;
screensizes)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  "$fixture" game.win || fail "kkgame"
  # sizes <label>: the game starts in full screen (the stored choice) and
  # the boot screen's keys go from FULL SCREEN to each neighbouring window
  # size and back, and along the window sizes: each gives that size, its
  # client centred on the screen, or the whole screen. Then the window is
  # destroyed from outside: the game ends as on a close, with one line.
  sizes() {
    local label=$1
    rm -rf saves && mkdir -p saves/Tarnwick
    printf '[sound]\r\nwindoww="5"\r\n' >saves/Tarnwick/config.ini
    XDG_DATA_HOME=$work/saves "$program" -game "$work/game.win" >"$label.out" 2>"$label.err" &
    pid=$!
    screen_size() { size=$("$pixels" $pid --where 2>/dev/null | awk 'NR == 1 { print $3 }') && [ -n "$size" ]; }
    wait_for 60 screen_size || { kill -KILL $pid 2>/dev/null; fail "$label: no window appeared"; }
    local sw=${size%x*} sh=${size#*x} step key want seen=""
    placed() { seen=$("$pixels" $pid --where 2>/dev/null | awk 'NR == 1 { print $1 }') && [ "$seen" = "$want" ]; }
    want="${sw}x${sh}+0+0"
    wait_for 60 placed || { kill -KILL $pid 2>/dev/null; fail "$label: the stored full screen shows $seen"; }
    # The boot screen listens once it is drawn (no sample black or white).
    drawn() { seen=$("$pixels" $pid) && ! echo " $seen " | grep -q " 000000 \| FFFFFF "; }
    wait_for 60 drawn || { kill -KILL $pid 2>/dev/null; fail "$label: the boot screen never showed: $seen"; }
    for step in Up:1280x720 Down:full Down:640x360 Down:960x540 Up:640x360 Up:full Up:1280x720; do
      key=${step%:*} want=${step#*:}
      if [ "$want" = full ]; then
        want="${sw}x${sh}+0+0"
      else
        local w=${want%x*} h=${want#*x}
        want="${want}+$(((sw - w) / 2))+$(((sh - h) / 2))"
      fi
      # Held until the window has changed, as a player holds a key until
      # the game answers. A slow manager is held still for a second over
      # the press: the game's requests are all made before it answers any.
      [ "$label" = slow ] && kill -STOP $manager
      "$pixels" $pid --down "$key" || fail "$label: $key could not be pressed"
      [ "$label" = slow ] && { sleep 1; kill -CONT $manager; }
      wait_for 30 placed || { kill -KILL $pid 2>/dev/null; fail "$label: after $key the window is $seen, not $want"; }
      "$pixels" $pid --up "$key" || fail "$label: $key could not be let go"
      # And up for some frames before the next press, as a finger is.
      sleep 0.3
    done
    "$pixels" $pid --destroy || fail "$label: the window could not be destroyed"
    if ! wait_for 30 gone $pid; then
      kill -KILL $pid; wait $pid 2>/dev/null
      fail "$label: the game did not end when its window was destroyed"
    fi
    wait $pid; rc=$?
    [ "$rc" -eq 0 ] || fail "$label: exit code $rc when its window was destroyed"
    [ "$(grep -c "window was destroyed by another program" "$label.err")" -eq 1 ] ||
      fail "$label: not one line about the destroyed window"
    grep -q "X Error" "$label.err" && fail "$label: the X library's error dump"
    true
  }
  sizes bare
  # The same under a window manager (a test package of the project's), and
  # under one that answers late ("slow").
  command -v openbox >/dev/null || fail "no window manager (openbox) to run under"
  openbox >openbox.out 2>&1 &
  manager=$!
  trap 'kill $manager 2>/dev/null' EXIT
  manages() { "$pixels" 0 --manager; }
  wait_for 30 manages || fail "the window manager did not start"
  sizes managed
  sizes slow
  ;;
demoframe)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  "$fixture" "$source/tools/demo/demo.json" demo.win || fail "kkfixture"
  "$program" -game "$work/demo.win" >demo.out 2>demo.err &
  pid=$!
  seen=""
  matches() { seen=$("$pixels" $pid --expect "$source/tests/app/DemoRoom.golden"); }
  wait_for 60 matches || { kill -KILL $pid 2>/dev/null; fail "the window does not show the golden frame: $seen"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  ;;
frontroad)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  # The save area lies outside the source tree, where the README's command
  # runs: the runner resolves a save file's path a second time as a name,
  # which sends a save folder inside the current folder astray.
  export XDG_DATA_HOME
  XDG_DATA_HOME=$(mktemp -d) || fail "no temporary folder"
  trap 'rm -rf "$XDG_DATA_HOME"' EXIT
  "$fixture" "$XDG_DATA_HOME/Tarnwick" "$work/road.rec" || fail "kk_front_road"
  KK_RUN_BUILD="$build" "$source/tools/run.sh" -playback "$work/road.rec" >run.out 2>run.err &
  pid=$!
  seen=""
  slots() { seen=$("$pixels" $pid --expect "$source/tests/game/frontend/SaveSlots.golden"); }
  wait_for 300 slots || { kill -KILL $pid 2>/dev/null; fail "the window never showed the save-slot screen: $seen"; }
  # The opening picture (its placeholder colour) at the window's centre and
  # near its corners, the message window above the centre.
  opening() {
    seen=$("$pixels" $pid) || return 1
    set -- $seen
    [ "$1" = "640x360" ] && [ "$2" = "$OPENING_PICTURE" ]
  }
  OPENING_PICTURE=361E1D
  wait_for 120 opening || { kill -KILL $pid 2>/dev/null; fail "the window never showed the opening: $seen"; }
  # Then the first stage room once its fade-in is over: the samples the
  # harness's road reads off the same frame.
  expected=$("$fixture" --stage-samples) || fail "kk_front_road --stage-samples"
  stage() { seen=$("$pixels" $pid) && [ "$seen" = "$expected" ]; }
  wait_for 120 stage || { kill -KILL $pid 2>/dev/null; fail "the window never showed the first stage room: $seen"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "exit code $rc after the quit request"
  ;;
stageroad.*|wholeroad.*)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  segment=${case_name#*.}
  ci=ci
  [ "${case_name%%.*}" = wholeroad ] && ci=""
  export XDG_DATA_HOME
  XDG_DATA_HOME=$(mktemp -d) || fail "no temporary folder"
  trap 'rm -rf "$XDG_DATA_HOME"' EXIT
  saves=$XDG_DATA_HOME/Tarnwick
  kept=$source/tests/game/frontend/StageRoad
  game=$build/tests/gamefile/data.win
  [ -s "$game" ] || fail "no generated data file $game (target kk_game_file)"
  # KK_ROAD_WITHOUT="<from> <to>": the record without the presses of those
  # frames (the planted fault of "plantedroad").
  without=()
  [ -n "${KK_ROAD_WITHOUT:-}" ] && read -r -a without <<<"--without $KK_ROAD_WITHOUT"
  "$fixture" --road-segment "$segment" "$saves" "$work/road.rec" "${without[@]}" ||
    fail "kk_front_road --road-segment $segment ${without[*]}"
  read -r last checkpoints from_save play next < <("$fixture" --road-segment-run "$segment" $ci) ||
    fail "kk_front_road --road-segment-run $segment"
  if [ "$from_save" = 1 ]; then
    [ -s "$kept/$segment.sav" ] || fail "no kept save file $kept/$segment.sav"
    cp "$kept/$segment.sav" "$saves/game0.sav" || fail "the kept save file cannot be put into slot 0"
  fi
  stops=()
  [ "$checkpoints" = - ] || stops=(-observe-stops "$checkpoints")
  "$program" -observe observe.log -observe-road road.log "${stops[@]}" -observe-until "$last" -observe-fast \
    -game "$game" -playback "$work/road.rec" >run.out 2>run.err &
  pid=$!
  goldens=$kept/$segment
  # A new segment's golden frames are recorded into a folder of its own.
  if [ "${KK_RECORD_BASELINE:-}" = 1 ]; then mkdir -p "$goldens" || fail "cannot make $goldens"; fi
  stopped() { has_line road.log "^stop $1\$" || gone "$pid"; }
  # Some four frames a second at the least from one checkpoint to the next
  # and on to the run's end: the sanitizer build on a busy machine plays a
  # crowded fight's frames at five a second.
  since=0
  for frame in ${checkpoints//,/ }; do
    [ "$frame" = - ] && break
    wait_for $((300 + (frame - since) / 4)) stopped "$frame" ||
      { kill -KILL $pid 2>/dev/null; fail "the road never reached checkpoint $frame"; }
    since=$frame
    gone "$pid" && fail "the program ended before checkpoint $frame"
    # The held frame is on the window once the server has taken it. A busy
    # server can still show an older frame when the hold begins, so a golden
    # frame is recorded only once a second read, half a second later,
    # matches the first.
    seen=""
    if [ "${KK_RECORD_BASELINE:-}" = 1 ]; then
      settled() {
        "$pixels" $pid --coarse "$work/$frame.coarse" "$work/$frame.ppm" >/dev/null && sleep 0.5 &&
          KK_RECORD_BASELINE=0 "$pixels" $pid --coarse "$work/$frame.coarse" >/dev/null
      }
      wait_for 20 settled || { kill -KILL $pid 2>/dev/null; fail "checkpoint $frame: the window never held still"; }
      cp "$work/$frame.coarse" "$goldens/$frame.coarse" || fail "cannot write $goldens/$frame.coarse"
    else
      shown() { seen=$("$pixels" $pid --coarse "$goldens/$frame.coarse" "$work/$frame.ppm"); }
      wait_for 10 shown || { kill -KILL $pid 2>/dev/null; fail "checkpoint $frame: the window differs from its golden frame: $seen (see $work/$frame.ppm)"; }
    fi
    kill -USR1 $pid
  done
  if ! wait_for $((300 + (last - since) / 4)) gone $pid; then
    kill -KILL $pid; wait $pid 2>/dev/null
    fail "the program did not end after the road"
  fi
  wait $pid; rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  frames=$(grep -vc '^stop ' road.log)
  [ "$frames" -eq $((last + 1)) ] || fail "the road ran $frames of its $((last + 1)) frames"
  # Her box (16 x 48 above her feet) inside view 0, and every balloon on
  # the screen, frame by frame; the view's corner is in whole pixels, her
  # feet are not (a pixel of slack). The line of the frame that changed the
  # room is the new room before its first step, which no frame shows.
  awk '$1 == "stop" { next }
       { first = $2 != room; room = $2 }
       !first && $3 != "-" {
         x = $3; y = $4; vx = $5; vy = $6
         if (x - 8 < vx - 1 || x + 8 > vx + 641 || y - 48 < vy - 1 || y > vy + 361) {
           print "frame " $1 ": her box at (" x ", " y ") outside the view at (" vx ", " vy ")"; bad = 1
         }
         for (i = 7; i + 3 <= NF; i += 4)
           if ($i < 0 || $(i + 1) < 0 || $(i + 2) > 640 || $(i + 3) > 360) {
             print "frame " $1 ": a message at (" $i ", " $(i + 1) ")-(" $(i + 2) ", " $(i + 3) ") off the screen"; bad = 1
           }
       }
       END { exit bad }' road.log >offscreen.txt || fail "$(head -5 offscreen.txt)"
  no_pile_up
  # Fewer console lines than frames: nothing printed every frame. The
  # runner's own line for each surface made or freed is not counted: the
  # game's effects make and free one as often as a few times a second.
  lines=$(cat run.out run.err | grep -Evc '^(Create [0-9]+x[0-9]+|Free) surface \(id [0-9]+\)$')
  [ "$lines" -lt "$frames" ] || fail "$lines console lines in $frames frames"
  # A segment from a save: the saved room starts at its first frame of play
  # with her where the file says (entries 100, 101 and 102 on its lines 101
  # to 103).
  if [ "$from_save" = 1 ]; then
    entry() { save_entry "$kept/$segment.sav" "$1"; }
    want="$play $(entry 102) $(entry 100) $(entry 101) "
    got=$(grep -m1 "^$play " road.log)
    [ "${got#"$want"}" != "$got" ] || fail "the save was not continued: frame $play reads '$got', not '$want...'"
  fi
  # The record is some 50 to 170 MB for a whole segment.
  rm -f road.rec
  [ -n "$ci" ] && { echo "ok: $case_name"; exit 0; }
  road_checks_$segment
  # The next segment's kept file is what this one saved, but for the date
  # of the save (entry 107, the 108th line).
  if [ "$next" != - ]; then
    written=$saves/game0.sav
    [ -s "$written" ] || fail "nothing saved into slot 0 for segment $next"
    if [ "${KK_RECORD_BASELINE:-}" = 1 ]; then
      cp "$written" "$kept/$next.sav" || fail "cannot write $kept/$next.sav"
    elif ! cmp -s <(sed 108d "$written") <(sed 108d "$kept/$next.sav"); then
      line=$(cmp <(sed 108d "$written") <(sed 108d "$kept/$next.sav") | sed -n 's/.* line \([0-9]*\)$/\1/p')
      [ -n "$line" ] && [ "$line" -ge 108 ] && line=$((line + 1))
      fail "slot 0 is not the kept save file of segment $next: entry $((${line:-1} - 1)) differs"
    fi
  fi
  ;;
quittitle)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  road_save_run quit-title quit.rec
  read -r left_from left_to right_from right_to <<<"$rest"
  # At each visit's read the window shows the room: its size, and not the
  # black of a veil that never lifts (the picture is kept as look<n>.ppm).
  n=0
  for frame in ${stops//,/ }; do
    n=$((n + 1))
    wait_for $((300 + frame / 4)) stopped "$frame" || { kill -KILL $pid 2>/dev/null; fail "the run never reached frame $frame"; }
    gone "$pid" && fail "the program ended before frame $frame"
    seen=$("$pixels" $pid) || { kill -KILL $pid 2>/dev/null; fail "visit $n: the window cannot be read"; }
    KK_RECORD_BASELINE=1 "$pixels" $pid --coarse "$work/look$n.coarse" "$work/look$n.ppm" >/dev/null
    set -- $seen
    [ "$1" = 640x360 ] || { kill -KILL $pid 2>/dev/null; fail "visit $n (frame $frame): the window is $1"; }
    shift
    case " $* " in *" 000000 000000 000000 000000 000000 "*)
      kill -KILL $pid 2>/dev/null; fail "visit $n (frame $frame): the window stays black ($seen)" ;;
    esac
    kill -USR1 $pid
  done
  road_save_ended
  # her x at a frame of the road log
  at() { awk -v f="$1" '$1 == f { print $3; exit }' road.log; }
  n=0
  for v in ${visits//,/ }; do
    n=$((n + 1))
    got=$(grep -m1 "^$v " road.log)
    [ "${got#"$v $room $x $y "}" != "$got" ] || fail "visit $n: the saved run did not go on: frame $v reads '$got', not '$v $room $x $y ...'"
    a=$(at $((v + left_from))) b=$(at $((v + left_to + 1)))
    awk -v a="$a" -v b="$b" 'BEGIN { exit !(b < a - 20) }' || fail "visit $n: left held does not move her ($a to $b)"
    a=$(at $((v + right_from))) b=$(at $((v + right_to + 1)))
    awk -v a="$a" -v b="$b" 'BEGIN { exit !(b > a + 20) }' || fail "visit $n: right held does not move her ($a to $b)"
  done
  # On the title every sparkle plays out (its animation is 8 frames) or
  # goes with the room; none stands still.
  awk 'NR == FNR { if ($1 != "stop") room[$1] = $2; next }
       $2 == "create" && $3 == "total_effect_ob" && room[$1] == 2 { made[$4] = $1; titled++ }
       $2 == "destroy" && ($4 in made) { if ($1 - made[$4] > 20) { print "frame " made[$4] ": a sparkle of the title lived " $1 - made[$4] " frames"; bad = 1 } delete made[$4] }
       END { for (id in made) {
               # Gone with the title room (its end is not in the log).
               for (f = made[id]; (f in room) && room[f] == 2; f++) {}
               if (f - made[id] > 20) { print "frame " made[id] ": a sparkle of the title never ended"; bad = 1 }
             }
             if (!titled) { print "the title made no sparkle"; bad = 1 }
             exit bad }' road.log observe.log >sparkles.txt || fail "$(head -3 sparkles.txt)"
  rm -f quit.rec
  echo "ok: $case_name"
  ;;
retryspirit)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  road_save_run retry-spirit retry.rec
  # At each look the status display's HP and MP bars (along the top left of
  # the 640 x 360 window) are counted in the wind spirit's colour, which
  # they show only while she has her spirit (white without).
  wind=()
  n=0
  for frame in ${stops//,/ }; do
    n=$((n + 1))
    wait_for $((300 + frame / 4)) stopped "$frame" || { kill -KILL $pid 2>/dev/null; fail "the run never reached frame $frame"; }
    gone "$pid" && fail "the program ended before frame $frame"
    seen=$("$pixels" $pid --count 80,20,300,45 009FDB 40 "$work/look$n.ppm") ||
      { kill -KILL $pid 2>/dev/null; fail "visit $n: the window cannot be read"; }
    set -- $seen
    [ "$1" = 640x360 ] || { kill -KILL $pid 2>/dev/null; fail "visit $n (frame $frame): the window is $1"; }
    wind[$n]=$7
    kill -USR1 $pid
  done
  road_save_ended
  n=0 prev=-1
  for v in ${visits//,/ }; do
    n=$((n + 1))
    got=$(grep -m1 "^$v " road.log)
    [ "${got#"$v $room $x $y "}" != "$got" ] || fail "visit $n: the saved run did not come back: frame $v reads '$got', not '$v $room $x $y ...'"
    if [ "$prev" -ge 0 ]; then
      awk -v a="$prev" -v b="$v" '$1 != "stop" && $1 > a && $1 < b && $2 == 4 { over = 1 } END { exit !over }' road.log ||
        fail "visit $n: no game-over screen between frames $prev and $v"
    fi
    # Q and A are pressed before the look; the turn needs the spirit's
    # change, which this save does not hold yet, so her spirit stays.
    awk -v a="$v" -v b="$((v + look))" '$2 == "create" && $3 == "fairy" && $1 >= a && $1 <= b { with[$4] = 1 }
         $2 == "destroy" && $3 == "fairy" && ($4 in with) && $1 <= b { delete with[$4] }
         END { for (id in with) exit 0; exit 1 }' observe.log ||
      fail "visit $n (frame $v): her spirit is not with her by frame $((v + look)) (no fairy made and alive)"
    [ "${wind[$n]:-0}" -ge 200 ] ||
      fail "visit $n (frame $((v + look))): the status display's bars are not in the wind's colour (${wind[$n]:-0} pixels of 009FDB)"
    prev=$v
  done
  rm -f retry.rec
  echo "ok: $case_name"
  ;;
manualpages)
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  export XDG_DATA_HOME
  XDG_DATA_HOME=$(mktemp -d) || fail "no temporary folder"
  trap 'rm -rf "$XDG_DATA_HOME"' EXIT
  saves=$XDG_DATA_HOME/Tarnwick
  kept=$source/tests/game/frontend/StageRoad/02.sav
  goldens=$source/tests/game/frontend/ManualPages
  game=$build/tests/gamefile/data.win
  [ -s "$game" ] || fail "no generated data file $game (target kk_game_file)"
  "$fixture" --manual-pages "$saves" "$work/manual.rec" || fail "kk_front_road --manual-pages"
  read -r last looks codes < <("$fixture" --manual-pages-run) || fail "kk_front_road --manual-pages-run"
  # The road's save with every page unlocked: entry 129 (its line 130) is
  # the list of the unlocked page codes, each followed by a comma.
  list=$(printf '%s,' ${codes//,/ } | base64 -w0)
  { sed -n 1,129p "$kept"; printf '%s\r\n' "$list"; sed -n '131,$p' "$kept"; } >"$saves/game0.sav" ||
    fail "the saved run cannot be put into slot 0"
  "$program" -observe observe.log -observe-road road.log -observe-stops "$looks" -observe-until "$last" -observe-fast \
    -game "$game" -playback "$work/manual.rec" >run.out 2>run.err &
  pid=$!
  stopped() { has_line road.log "^stop $1\$" || gone "$pid"; }
  # The picture's light rim along the four sides of the picture area, 448
  # x 136 with its top-left corner at (96, 88): each side nearly whole.
  framed() {
    local strip want got
    for strip in 96,88,544,89:440 96,223,544,224:440 96,88,97,224:130 543,88,544,224:130; do
      want=${strip#*:}
      got=$("$pixels" $pid --count "${strip%:*}" 9DB4E8 24 "$work/$code.ppm") || return 1
      set -- $got
      [ "$1" = 640x360 ] && [ "${7:-0}" -ge "$want" ] || { seen="side ${strip%:*}: ${7:-none} of its pixels"; return 1; }
    done
  }
  pages=(${codes//,/ })
  n=0
  for frame in ${looks//,/ }; do
    code=${pages[$n]}
    n=$((n + 1))
    wait_for $((300 + frame / 4)) stopped "$frame" ||
      { kill -KILL $pid 2>/dev/null; fail "the run never reached page $code (frame $frame)"; }
    gone "$pid" && fail "the program ended before page $code (frame $frame)"
    seen=""
    wait_for 10 framed ||
      { kill -KILL $pid 2>/dev/null; fail "page $code (frame $frame): its picture does not fill the picture area ($seen; see $work/$code.ppm)"; }
    if [ "$code" = 0100 ] || [ "$code" = 0402 ]; then
      if [ "${KK_RECORD_BASELINE:-}" = 1 ]; then
        mkdir -p "$goldens" || fail "cannot make $goldens"
        settled() {
          "$pixels" $pid --coarse "$work/$code.coarse" >/dev/null && sleep 0.5 &&
            KK_RECORD_BASELINE=0 "$pixels" $pid --coarse "$work/$code.coarse" >/dev/null
        }
        wait_for 20 settled || { kill -KILL $pid 2>/dev/null; fail "page $code: the window never held still"; }
        cp "$work/$code.coarse" "$goldens/$code.coarse" || fail "cannot write $goldens/$code.coarse"
      else
        shown() { seen=$("$pixels" $pid --coarse "$goldens/$code.coarse"); }
        wait_for 10 shown ||
          { kill -KILL $pid 2>/dev/null; fail "page $code: the window differs from its golden frame: $seen (see $work/$code.ppm)"; }
      fi
    fi
    kill -USR1 $pid
  done
  wait_for $((300 + last / 4)) gone $pid || { kill -KILL $pid; wait $pid 2>/dev/null; fail "the program did not end"; }
  wait $pid; rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  # One window a topic, each opened from the topic list.
  [ "$(grep -c " create manual_ob " observe.log)" -eq 6 ] ||
    fail "$(grep -c " create manual_ob " observe.log) manual windows opened, not one for each of the six topics"
  rm -f manual.rec
  echo "ok: $case_name"
  ;;
plantedroad)
  # The second segment with none of her presses from the dragon's rise
  # (frame 1,906) to its fall (16,371): its whole run must fail, and say at
  # which frame and which check.
  KK_ROAD_WITHOUT="1906 16371" "$BASH" "$source/tests/app/ProgramRuns.sh" wholeroad.02 "$program" "$fixture" \
    "$source" "$build" "$work/segment" "$pixels" >planted.log 2>&1
  planted=$?
  failure=$(grep -m1 '^FAIL: ' planted.log)
  [ "$planted" -ne 0 ] || fail "the segment passed without her presses against the dragon"
  # The frame it names lies where her presses were left out, and the run
  # played on to it: a failure of the run itself (never reaching a frame,
  # ending early) is not the checks catching the fault.
  at=$(echo "$failure" | grep -Eo '(frame|checkpoint) [0-9]+' | head -1 | grep -Eo '[0-9]+')
  [ -n "$at" ] || fail "the planted fault failed without naming a frame: ${failure:-exit code $planted}"
  [ "$at" -ge 1906 ] || fail "the planted run failed at frame $at, before her presses were left out: $failure"
  case $failure in
  *"never reached"* | *"ended before"* | *"did not end"*) fail "the planted run did not play its frames: $failure" ;;
  esac
  echo "ok: the planted fault fails it: ${failure#FAIL: }"
  ;;
damaged)
  "$fixture" game.win || fail "kkgame"
  cp -r data pristine
  # The library that gives the disk's failures (the seventh argument) and
  # the road's record writer (the eighth).
  faults=$pixels road=${8:-}
  # with_faults: $faulted is what a command is run with for the failures
  # that $fault asks for (KK_FAULT_... settings of the library), if any.
  with_faults() {
    faulted=(env)
    [ ${#fault[@]} -eq 0 ] && return
    faulted=(env LD_PRELOAD="$faults" "${fault[@]}"
             ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  }
  # one_line <case> <name> <what it says>: exactly one line of the run names
  # the file, and it says what it must.
  one_line() {
    local lines
    lines=$(cat "$1.out" "$1.err" | grep -c -F -- "$2")
    [ "$lines" -eq 1 ] || { grep -F -- "$2" "$1.out" "$1.err" >&2; fail "$1: $lines lines name $2, not one"; }
    cat "$1.out" "$1.err" | grep -F -- "$2" | grep -q -F -- "$3" || fail "$1: the line naming $2 does not say '$3'"
  }
  # damaged_run <case> <name the line gives> <what it says instead> <damage...>:
  # a fresh copy of the game's files, the damage done in it, and one run
  # that plays its frames to the end; $check (set by the damage) then holds.
  damaged_run() {
    local name=$1 needle=$2 instead=$3
    shift 3
    rm -rf data saves && cp -r pristine data && mkdir -p saves
    saves=$work/saves fault=() check=true
    "$@"
    with_faults
    XDG_DATA_HOME=$saves LC_ALL=C.UTF-8 LANG=en_US.UTF-8 SDL_AUDIODRIVER=dummy \
      run_until 300 "$name.out" "$name.err" "${faulted[@]}" "$program" -observe "$name.log" -observe-room 5 -observe-goto \
      -observe-fast -observe-frames 300 -headless -game "$work/game.win"
    [ "$rc" -eq 0 ] || fail "$name: the game ended with $rc"
    one_line "$name" "$needle" "$instead"
    eval "$check" || fail "$name: what the player had is not as it was ($check)"
  }
  cut_inside_message() {
    # Up to and through the first line of the third message: its end is lost.
    awk '/^#s/ { n++ } { print } n == 3 && !/^#s/ { exit }' pristine/dial_e.txt >data/dial_e.txt
  }
  # page_at <n>: where the n-th page from the end of the room's music starts.
  page_at() { grep -obUa OggS pristine/ivent01.ogg | cut -d: -f1 | tail -"$1" | head -1; }
  cut_inside_last_page() { head -c $(($(page_at 1) + 100)) pristine/ivent01.ogg >data/ivent01.ogg; }
  garble_a_page() {
    python3 - "$(page_at 2)" <<'PY'
import sys
at = int(sys.argv[1]) + 60
data = bytearray(open("pristine/ivent01.ogg", "rb").read())
for i in range(at, at + 30):
    data[i] ^= 0x5A
open("data/ivent01.ogg", "wb").write(data)
PY
  }
  # A settings file the player had: its bytes are kept to be compared.
  had_config() {
    mkdir -p saves/Tarnwick
    printf '[sound]\r\nmaster_gain="20"\r\n' >saves/Tarnwick/config.ini
    cp saves/Tarnwick/config.ini had.ini
    check="cmp -s had.ini saves/Tarnwick/config.ini"
  }
  damaged_run dialogue_missing data/dial_e.txt "stay blank" rm data/dial_e.txt
  damaged_run dialogue_cut_in_message data/dial_e.txt "stay blank" cut_inside_message
  damaged_run dialogue_cut_in_line data/dial_e.txt "stay blank" eval 'head -c 6001 pristine/dial_e.txt >data/dial_e.txt'
  damaged_run dialogue_folder data/dial_e.txt "is a folder, not a file" eval 'rm data/dial_e.txt; mkdir data/dial_e.txt'
  damaged_run dialogue_unreadable data/dial_e.txt "cannot be read" eval 'fault=(KK_FAULT_UNREADABLE=$work/data/dial_e.txt)'
  damaged_run dialogue_not_text data/dial_e.txt "is not a text file" eval 'head -c 4000 /dev/zero >data/dial_e.txt'
  # Stage 0's first room, entered straight, plays this music.
  damaged_run music_missing ivent01.ogg "nothing plays" rm data/ivent01.ogg
  damaged_run music_not_ogg ivent01.ogg "nothing plays" eval 'head -c 4000 /dev/zero | tr "\0" x >data/ivent01.ogg'
  damaged_run music_folder ivent01.ogg "a folder stands in its place" eval 'rm data/ivent01.ogg; mkdir data/ivent01.ogg'
  damaged_run music_unreadable ivent01.ogg "no permission to read it" eval 'fault=(KK_FAULT_UNREADABLE=$work/data/ivent01.ogg)'
  damaged_run music_cut ivent01.ogg "it plays up to the cut" cut_inside_last_page
  damaged_run music_damaged ivent01.ogg "damaged" garble_a_page
  # The save folder and the settings file: what the game cannot write or
  # read is told, the run goes on with what it has, and what was there stays.
  damaged_run save_folder "$work/blocked/Tarnwick" "not kept" eval 'echo "a file" >blocked; saves=$work/blocked'
  damaged_run save_folder_unwritable "$work/saves/Tarnwick/config.ini" "no permission to write there" \
    eval 'fault=(KK_FAULT_NO_WRITE=$saves/Tarnwick)'
  damaged_run disk_full "$work/saves/Tarnwick/config.ini" "its disk is full" \
    eval 'had_config; fault=(KK_FAULT_FULL=$saves/Tarnwick)'
  damaged_run config_folder "$work/saves/Tarnwick/config.ini" "leaves the file as it is" \
    eval 'mkdir -p saves/Tarnwick/config.ini/inner; check="[ -d saves/Tarnwick/config.ini/inner ]"'
  damaged_run config_unreadable "$work/saves/Tarnwick/config.ini" "no permission to read it" \
    eval 'had_config; fault=(KK_FAULT_UNREADABLE=$saves/Tarnwick/config.ini)'
  # A settings file of random bytes (not one INI line among them) is kept
  # beside it whole before the game writes its own; one with values no
  # setting can take tells what each key took, and is written back so.
  noise_config() {
    mkdir -p saves/Tarnwick
    python3 -c 'import random, sys; random.seed(20270101); sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(3000)))' \
      >saves/Tarnwick/config.ini
    cp saves/Tarnwick/config.ini had.ini
    check="cmp -s had.ini saves/Tarnwick/config.ini.unreadable && grep -q '^\[sound\]' saves/Tarnwick/config.ini"
  }
  damaged_run config_noise "$work/saves/Tarnwick/config.ini" \
    "holds no settings the game can read: it is kept as '$work/saves/Tarnwick/config.ini.unreadable'" noise_config
  bad_values() {
    mkdir -p saves/Tarnwick
    printf '[sound]\r\nmaster_gain="loud"\r\nwindoww="99"\r\n' >saves/Tarnwick/config.ini
    check="[ ! -e saves/Tarnwick/config.ini.unreadable ] && grep -q '^master_gain=\"0.000000\"' saves/Tarnwick/config.ini"
  }
  damaged_run config_bad_values "The settings file config.ini" \
    'holds values no setting can take: master_gain "loud" is taken as 0 and windoww "99" as 5 (full screen).' bad_values
  # A line that is no setting (control bytes and text, no "=") is told,
  # escaped, and the settings beside it play as written.
  junk_line() {
    mkdir -p saves/Tarnwick
    printf '[sound]\r\nvsync="1"\r\n\001\033[31mjunk text\r\n' >saves/Tarnwick/config.ini
    check="grep -q '^vsync=\"1' saves/Tarnwick/config.ini"
  }
  damaged_run config_junk_line "The settings file config.ini" \
    'holds a line that is no setting: "\x01\x1B[31mjunk text".' junk_line
  # A save killed before its rename left its temporary file in the save
  # folder: the start removes it; one whose writer still holds its lock (a
  # copy of the game saving there now, this shell here) stays.
  rm -rf data saves && cp -r pristine data && mkdir -p saves/Tarnwick
  printf 'the first lines of a save' >saves/Tarnwick/.game1.sav.writing-Ab12Cd
  printf 'being written' >saves/Tarnwick/.game2.sav.writing-Live00
  exec 9<saves/Tarnwick/.game2.sav.writing-Live00
  flock -x 9 || fail "killed_save: the live temporary file cannot be locked"
  XDG_DATA_HOME=$work/saves LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy \
    run_until 300 killed_save.out killed_save.err "$program" -observe killed_save.log -observe-room 5 -observe-goto \
    -observe-fast -observe-frames 300 -headless -game "$work/game.win"
  exec 9<&-
  [ "$rc" -eq 0 ] || fail "killed_save: the game ended with $rc"
  [ ! -e saves/Tarnwick/.game1.sav.writing-Ab12Cd ] || fail "killed_save: the killed save's temporary file is still there"
  [ "$(cat saves/Tarnwick/.game2.sav.writing-Live00)" = "being written" ] ||
    fail "killed_save: a temporary file still being written was taken"
  # A save slot the screen cannot read, through the front end's road (which
  # starts a new game in slot 0): the screen says so, the new game keeps the
  # old file beside it before it can save there, and the road goes on.
  # slot_run <case> <what the first line says> <damage...>
  slot_run() {
    local name=$1 says=$2
    shift 2
    rm -rf data saves && cp -r pristine data && mkdir -p saves
    saves=$work/saves fault=()
    "$road" "$saves/Tarnwick" "$work/road.rec" || fail "$name: kk_front_road"
    "$@"
    cp "$saves/Tarnwick/game0.sav" had.sav
    with_faults
    XDG_DATA_HOME=$saves LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy \
      run_until 300 "$name.out" "$name.err" "${faulted[@]}" "$program" -observe "$name.log" -observe-until 1700 \
      -observe-fast -headless -game "$work/game.win" -playback "$work/road.rec"
    [ "$rc" -eq 0 ] || fail "$name: the game ended with $rc"
    one_line "$name" "The save file game0.sav" "$says"
    one_line "$name" "is kept as game0.sav.unreadable in the save folder" "The unreadable save file game0.sav"
    cmp -s had.sav "$saves/Tarnwick/game0.sav.unreadable" || fail "$name: the old file was not kept whole"
    grep -q '^1[67][0-9][0-9] .* stage00_' "$name.log" || fail "$name: the new game never reached the first stage"
    rm -f road.rec
  }
  slot_run slot_no_run "holds no saved run the game can read" eval 'printf "not a save\r\n" >$saves/Tarnwick/game0.sav'
  slot_run slot_unreadable "cannot be read" \
    eval 'cp $saves/Tarnwick/game1.sav $saves/Tarnwick/game0.sav; fault=(KK_FAULT_UNREADABLE=$saves/Tarnwick/game0.sav)'
  # A slot file cut short (the first 3,000 bytes of a road save), through
  # the quit to the title's keys: the screen tells it, the run goes on where
  # it was saved, and the first save there (she walks off the save point and
  # back) keeps the cut file beside it whole before it writes the slot's
  # 2,000 lines.
  rm -rf data saves && cp -r pristine data && mkdir -p saves
  saves=$work/saves
  "$road" --quit-title "$saves/Tarnwick" "$work/quit.rec" || fail "cut_slot: kk_front_road --quit-title"
  read -r _ visits _ < <("$road" --quit-title-run) || fail "cut_slot: kk_front_road --quit-title-run"
  first=${visits%%,*}
  head -c 3000 "$source/tests/game/frontend/StageRoad/02.sav" >cut.sav
  cp cut.sav "$saves/Tarnwick/game0.sav"
  XDG_DATA_HOME=$saves LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy \
    run_until 300 cut_slot.out cut_slot.err "$program" -observe cut_slot.log -observe-road cut_road.log \
    -observe-until 1700 -observe-fast -headless -game "$work/game.win" -playback "$work/quit.rec"
  [ "$rc" -eq 0 ] || fail "cut_slot: the game ended with $rc"
  one_line cut_slot "The save file game0.sav" "is shorter than a save"
  one_line cut_slot "is kept as game0.sav.short in the save folder" "The cut save file game0.sav"
  cmp -s cut.sav "$saves/Tarnwick/game0.sav.short" || fail "cut_slot: the cut file was not kept whole"
  [ "$(grep -c $'\r$' "$saves/Tarnwick/game0.sav")" -eq 2000 ] || fail "cut_slot: the slot was not saved whole"
  room=$(save_entry cut.sav 102) x=$(save_entry cut.sav 100) y=$(save_entry cut.sav 101)
  got=$(grep -m1 "^$first " cut_road.log)
  [ "${got#"$first $room $x $y "}" != "$got" ] ||
    fail "cut_slot: the saved run did not go on: frame $first reads '$got', not '$first $room $x $y ...'"
  rm -f quit.rec
  # A texture page whose pixels cannot be decoded (one byte inverted in the
  # middle of the compressed data of the file's third PNG, the boot
  # screen's), 600 frames of the boot screen in a window on an X server of
  # the run's own: the page is told once, by one number, not decoded again
  # frame after frame, and the game plays on; the line is ended, so the
  # next one starts on its own.
  command -v Xvfb >/dev/null || fail "undecodable page: Xvfb is missing"
  python3 - game.win page.win <<'PY' || fail "undecodable page: the page could not be damaged"
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = -1
for _ in range(3):
    at = data.index(b"\x89PNG\r\n\x1a\n", at + 1)
at += 8
while data[at + 4:at + 8] != b"IDAT":
    at += 12 + struct.unpack(">I", data[at:at + 4])[0]
data[at + 8 + struct.unpack(">I", data[at:at + 4])[0] // 2] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY
  rm -rf data saves && cp -r pristine data && mkdir -p saves
  exec 5<> <(:)
  Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  read -r -t 20 display <&5 || fail "undecodable page: Xvfb did not start"
  DISPLAY=:$display XDG_DATA_HOME=$work/saves LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy \
    run_until 300 page.out page.err "$program" -observe page.log -observe-until 600 -observe-fast -game "$work/page.win"
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; trap - EXIT
  [ "$rc" -eq 0 ] || fail "undecodable page: the game ended with $rc"
  told=$(cat page.out page.err | grep -i -c "texture page")
  [ "$told" -eq 1 ] || fail "undecodable page: $told lines tell a texture page, not one"
  grep -qxF "ReadPNG :: a PNG error occured (texture page 2, file $work/page.win)" page.out ||
    fail "undecodable page: its line does not name page 2 of $work/page.win on a line of its own: $(grep -F 'texture page' page.out)"
  # A game data file that cannot be read says why, and the program ends.
  fault=(KK_FAULT_UNREADABLE="$work/game.win")
  with_faults
  run_until 60 unreadable_game.out unreadable_game.err "${faulted[@]}" "$program" -observe unreadable_game.log \
    -observe-until 1 -headless -game "$work/game.win"
  [ "$rc" -eq 1 ] || fail "unreadable game file: exit code $rc"
  has_line unreadable_game.err "Unable to read the game data file $work/game.win: Permission denied." ||
    fail "unreadable game file: the reason is not given"
  ;;
collector)
  collector_json 0 >game.json
  "$fixture" game.json game.win || fail "kkfixture"
  run_until 60 headless.out headless.err "$program" -headless -game "$work/game.win"
  [ "$rc" -eq 0 ] || fail "head-less run: exit code $rc (124: it never ended)"
  # The main loop with the null window (no display), ended by a quit request.
  # Leak checks are off for this run only: the host's dynamically loaded
  # libraries (the window system's) keep blocks of a session that they never
  # free.
  env -u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$program" -game "$work/game.win" >loop.out 2>loop.err &
  pid=$!
  wait_for 60 has_line loop.out "Entering main loop" || { kill -KILL $pid 2>/dev/null; fail "never reached the main loop"; }
  stop $pid
  [ "$rc" -eq 0 ] || fail "main loop run: exit code $rc"
  has_line loop.out "Not shutting down steam as it is not initialised" || fail "the shutdown did not run"
  "$fixture" game.json broken.win --break chunk-past-end || fail "kkfixture"
  run_until 60 broken.out broken.err "$program" -headless -game "$work/broken.win"
  [ "$rc" -eq 1 ] || fail "broken file: exit code $rc (124: it never ended)"
  has_line broken.err "Broken game data file: " || fail "broken file: no message on standard error"
  has_line broken.out "Broken game data file" && fail "broken file: the message went to standard output"
  ;;
badgame)
  collector_json "0, 2147483647" >game.json
  "$fixture" game.json game.win || fail "kkfixture"
  run_until 60 order.out order.err "$program" -headless -game "$work/game.win"
  [ "$rc" -eq 1 ] || fail "exit code $rc (124: it never ended)"
  has_line order.err "entry 1 of the room order names room 2147483647, but the file holds 1 rooms" ||
    fail "no clear message on standard error"
  # A folder or an empty file given as the game says what is wrong with it.
  mkdir folder.win && : >empty.win
  run_until 60 folder.out folder.err "$program" -headless -game "$work/folder.win"
  [ "$rc" -eq 1 ] && has_line folder.err "is a folder, not a file" || fail "folder as the game: $rc"
  run_until 60 empty.out empty.err "$program" -headless -game "$work/empty.win"
  [ "$rc" -eq 1 ] && has_line empty.err "is empty" || fail "empty file as the game: $rc"
  # A folder whose name holds an escape byte: every line of the start that
  # names the file shows it escaped, the progress lines as the error lines,
  # and no escape reaches the terminal.
  escaped="$work/es"$'\e'"[31mc"
  mkdir "$escaped" && cp game.win "$escaped/game.win"
  for file in game absent; do
    run_until 60 escaped_$file.out escaped_$file.err "$program" -headless -game "$escaped/$file.win"
    [ "$rc" -eq 1 ] || fail "the game in a folder with an escape byte ($file): exit code $rc"
    ! grep -q $'\e' escaped_$file.out escaped_$file.err || fail "an escape byte reached the terminal ($file)"
    has_line escaped_$file.out "KKG Game launching. Game file: $work/es\\\\x1B\[31mc/$file.win" ||
      fail "the launching line does not show the path escaped ($file)"
  done
  has_line escaped_game.err "Broken game data file: $work/es\\\\x1B\[31mc/game.win: " ||
    fail "the refusal does not name the path escaped"
  has_line escaped_absent.err "Unable to find game!!: $work/es\\\\x1B\[31mc/absent.win" ||
    fail "the missing game's message does not name the path escaped"
  ;;
stuck)
  cat >stuck.json <<'JSON'
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "code": ["vsl_Object_oStuck_Step_0"],
  "bytecode": ["again:\nb again"],
  "objects": [{ "name": "oStuck", "events": [{ "type": 3, "subtype": 0, "codeId": 0 }] }],
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240, "instances": [{ "x": 0, "y": 0, "object": 0, "id": 100001 }] }]
}
JSON
  "$fixture" stuck.json stuck.win || fail "kkfixture"
  for signals in 1 2; do
    "$program" -headless -game "$work/stuck.win" >stuck$signals.out 2>stuck$signals.err &
    pid=$!
    wait_for 60 has_line stuck$signals.out "Entering main loop" || { kill -KILL $pid; fail "never reached the main loop"; }
    sleep 0.2 # into the first step
    kill -TERM $pid
    # Two signals sent back to back may merge into one pending signal: the
    # second goes once the first has been taken.
    if [ $signals -eq 2 ]; then sleep 0.5; kill -TERM $pid; fi
    limit=$((signals == 1 ? 5 : 2))
    if ! wait_for $limit gone $pid; then
      kill -KILL $pid; wait $pid 2>/dev/null
      fail "$signals quit request(s): still running after $limit s"
    fi
    wait $pid; rc=$?
    [ "$rc" -eq 143 ] || fail "$signals quit request(s): exit code $rc, not the signal's"
  done
  # f(n) = f(n - 1) + 1 down to 0, called with 1,000,000 by the global
  # initialisation code.
  cat >recursion.json <<'JSON'
{
  "header": { "formatVersion": 17 },
  "code": ["vsl_Script_f", "vsl_Script_start"],
  "bytecode": ["push.v arg.#0\npushi 1\nconv.i.v\nadd.v.v\ncall.i #100000 1\nret.v",
               "push.i 0\nconv.i.v\ncall.i #100000 1\npopz.v"],
  "scripts": [{ "name": "f", "codeId": 0 }, { "name": "start", "codeId": 1 }],
  "globalInit": [1],
  "rooms": [{ "name": "rFirst" }]
}
JSON
  "$fixture" recursion.json recursion.win || fail "kkfixture"
  run_until 60 recursion.out recursion.err "$program" -headless -game "$work/recursion.win"
  [ "$rc" -eq 1 ] || fail "endless recursion: exit code $rc (124: it never ended)"
  has_line recursion.out "Stack overflow detected - f" || fail "endless recursion: no stack-overflow error"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
