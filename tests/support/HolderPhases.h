// The phases that every holder of a resource must come through once the
// resource it holds is deleted, freed, replaced or re-parented: a step of
// the game, the family's own drawing, a room change, a save with its load,
// and the end of the game. They run on a small game started as the runner
// starts one (GameHarness): two rooms, rFirst and rSecond, game_save and
// game_load. Its fixture is a FilePlaces, so the save goes to a save folder
// of the test's own.
//
//   holders::Game g;                 // a fresh game for each case
//   Physics_RegisterBuiltins();      // the family, after the harness
//   g.Start();
//   ... make the holder, delete what it holds ...
//   g.RunPhases(hooks, [&](const char* phase) { EXPECT_...(...) << phase; });
//
// Must stay true: a case's phases run in the runner's order, each one as
// the runner runs it (the frame, the pending room, the queued load), and the
// end runs the family's own end in the runner's shutdown order before the
// harness frees the game.
#pragma once

#include <functional>
#include <memory>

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

} // namespace holders
