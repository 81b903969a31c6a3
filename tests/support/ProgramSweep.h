// The sweep of a resource taken away while something holds it, through the
// runner program itself (RunnerProgram.h: a process of its own, started as
// a player starts it, the data file's events bytecode) on a small data file
// of the version-2 runtime, where ResourceSweep.h runs the game in the test
// process: a case here reads what the program drew (the software device's
// frame) and what it printed, a save goes through a file, and the game's
// end is the program's own shutdown. A persistent driver instance steps
// through the same phases in every case:
//
//   step 1  "-- hold"    the case makes its holders
//   step 2  "-- remove"  the case deletes, frees or replaces the resource
//   step 3  "-- step"    the case's check (a step and a draw have run)
//   step 4               game_save and game_load of one file
//   step 6  "-- load"    the check again (the load came in at step 5's
//                        start, and a frame was drawn after it)
//   step 7               room_goto to the second room
//   step 9  "-- room"    the check again (a frame of the new room was drawn)
//   step 10              game_end
//
// and its Draw event runs the case's draw script every frame. The data
// file holds an 8 x 8 white sprite (spr_box, index 0, origin at its
// corner), an object without events that draws itself (oHolder, index 1),
// the same made persistent (oKeeper, index 2), and the two rooms, 64 x 64
// and black. A case names what it prints with Show, so each check's lines
// read "<label> <value>". The run has no window to answer an error dialog:
// an error is printed and the game goes on, unless it is fatal.
//
//   programsweep::Case c;
//   c.name = "a deleted sprite";
//   c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox});
//   c.remove.Call("sprite_delete", {Arg::Global("spr")});
//   programsweep::Show(c.check, "exists", "sprite_exists", {Arg::Global("spr")});
//   c.expected = programsweep::Throughout({"exists 0"});
//   programsweep::Expect(c);
//
// Must stay true: the run's sanitizers see every phase and the game's end;
// a run that reports one, ends with another code or prints other lines is
// a failure naming the case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/RunnerProgram.h"
#include "tools/fixture/FixtureBuilder.h"

namespace programsweep {

using runnerprogram::Arg;
using runnerprogram::ScriptText;

constexpr int kBox = 0;    // spr_box
constexpr int kHolder = 1; // oHolder
constexpr int kKeeper = 2; // oKeeper
constexpr int kRoomSize = 64;

struct Case {
    std::string name;
    ScriptText hold, remove, check, draw;
    // The lines printed from "-- hold" on, and the texts of the errors
    // reported on the way, in order.
    std::vector<std::string> expected;
    std::vector<std::string> errors = {};
    // A runtime error reported on the way (not one only shown) leaves the
    // game's exit code 1.
    int exitCode = 0;
    // Anything more the case's data file needs (added art, layers, a
    // font); runs on the sweep's description before the scripts go in.
    std::function<void(kkfixture::Description&)> setup = {};
    // Events of the holder objects (oHolder and oKeeper both run them).
    struct Event {
        int32_t type, subtype;
        ScriptText script;
    };
    std::vector<Event> holderEvents = {};
    // Files beside the data file (images a replacement loads).
    std::vector<runnerprogram::SideFile> files = {};
};

// A new case of the table, named.
Case& AddCase(std::vector<Case>& cases, const char* name);
// spr_red, a 4 x 4 red sprite on a page of its own, after the sprites the
// description has; its index.
int32_t AddRedSprite(kkfixture::Description& d);

// Prints "<label> <value>" and a line end, the value name(args...) as text.
ScriptText& Show(ScriptText& script, const char* label, const char* name, const std::vector<Arg>& args);
// The lines a case prints when its check prints these at each of the three
// checks (after the step, the load and the room change) and its hold and
// remove scripts print nothing.
std::vector<std::string> Expected(const std::vector<std::string>& step, const std::vector<std::string>& load,
                                  const std::vector<std::string>& room);
std::vector<std::string> Throughout(const std::vector<std::string>& lines);

// The sweep's data file for the case.
kkfixture::Description Game(const Case& c);
// Runs the case and checks its end, its lines and its errors.
void Expect(const Case& c);

} // namespace programsweep
