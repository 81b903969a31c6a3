// The phases that every holder of a resource must come through once the
// resource it holds is deleted, freed, replaced or re-parented: a step of
// the game, the family's own drawing, a room change, a save with its load,
// and the end of the game. They run on a small game started as the runner
// starts one (GameHarness): two rooms, rFirst and rSecond, each holding an
// instance of oHolder (ids 100001 and 100002), with every family's
// built-ins registered as the runner's start-up registers them. Its fixture
// is a FilePlaces, so the save goes to a save folder of the test's own.
//
// Where ResourceSweep.h loads a data file and ProgramSweep.h runs the runner
// program, this game is made in memory, so a family keeps its own device
// and clock under the test's hand (the manual audio device and its stream
// threads' passes, loopback peers, the software back end) while its
// built-ins run from the test.
//
// A family's table test lists its cases and runs them with RunCases:
//
//   struct Held : holders::Held { double joint = -1; };
//   holders::RunCases<Held>({{"a joint deleted", make, deed, check}}, {[&] { return Hooks(); }});
//
// Must stay true: a case's phases run in the runner's order, each one as
// the runner runs it (the frame, the pending room, the queued load), and the
// end runs the family's own end in the runner's shutdown order before the
// harness frees the game.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/GameHarness.h"

namespace holders {

// What a family adds to the phases.
struct Hooks {
    // After every frame the phases run (the audio engine's tick).
    std::function<void()> frame;
    // The frames of the step: a holder that lets go over a few frames (a
    // voice's soft stop takes three ticks) is checked once they have run.
    int32_t stepFrames = 1;
    // The family's drawing; none when the family draws nothing.
    std::function<void()> draw;
    // A room with a physics world refuses game_save (a fatal error): such
    // a family's cases run without the save and the load.
    bool save = true;
    // The family's part of the game's end, in the runner's order.
    std::function<void()> end;
};

// The phases' names, in their order, as check() is given them.
inline constexpr const char* kStep = "step";
inline constexpr const char* kDraw = "draw";
inline constexpr const char* kRoomChange = "room change";
inline constexpr const char* kSaveAndLoad = "save and load";
inline constexpr const char* kEnd = "end";

inline bool Is(const char* phase, const char* name) {
    return std::string(phase) == name;
}

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Objects, events and placed instances are made on `harness` before
    // Start; the two rooms and oHolder exist already.
    GameHarness harness;
    int32_t first = -1;
    int32_t second = -1;
    int32_t object = -1;

    void Start();
    // The room that is running, and its oHolder instance.
    int32_t Room() const;
    CInstance* Holder();
    // One frame, then the family's frame hook.
    void Frame(const Hooks& hooks);
    // Every phase in order, check(phase) after each one.
    void RunPhases(const Hooks& hooks, const std::function<void(const char* phase)>& check);
};

// What a case keeps from its holder's making to its checks; a family's own
// derives from it.
struct Held {
    Game* game = nullptr;
};

template <typename H> struct Case {
    const char* name;
    // Makes the holder, in the started game.
    std::function<void(H&)> make;
    // Deletes (frees, replaces, stops) what the holder holds.
    std::function<void(H&)> deed;
    // After each phase.
    std::function<void(H&, const char* phase)> check;
    // Before the game starts (its objects and rooms, the sound system it
    // runs on); none when the case needs nothing.
    std::function<void(H&)> prepare = {};
};

// What a family's table gives every case.
struct Family {
    // The phases' hooks, asked for once the deed is done.
    std::function<Hooks()> hooks;
    // After the game starts, before the holder is made (the family's own
    // start, such as a data file's sounds).
    std::function<void()> started = {};
    // After the holder is made, before the deed (the frame in which a sound
    // starts).
    std::function<void()> between = {};
    // After the case's game has gone: puts back what the case changed
    // outside it.
    std::function<void()> afterEach = {};
};

// Runs each case in a game of its own: prepare, start, make, the deed, and
// the phases with the case's check.
template <typename H> void RunCases(const std::vector<Case<H>>& cases, const Family& family) {
    for (const Case<H>& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Game g;
            H h;
            h.game = &g;
            if (c.prepare) c.prepare(h);
            g.Start();
            if (family.started) family.started();
            c.make(h);
            if (family.between) family.between();
            c.deed(h);
            g.RunPhases(family.hooks(), [&](const char* phase) { c.check(h, phase); });
        }
        if (family.afterEach) family.afterEach();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace holders
