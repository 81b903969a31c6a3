// The phases of a deleted resource's holders (see HolderPhases.h).
#include "support/HolderPhases.h"

#include <gtest/gtest.h>

#include "engine/Room/Room_Runner.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/StartUp.h"
#include "engine/ScriptObjects/CInstance.h"

namespace holders {

namespace {

constexpr const char* kSaveName = "holders.sav";

} // namespace

Game::Game() {
    object = harness.Object("oHolder");
    first = harness.Room("rFirst");
    second = harness.Room("rSecond");
    harness.Place(first, object, 10, 10);
    harness.Place(second, object, 10, 10);
}

Game::~Game() = default;

void Game::Start() {
    harness.Start();
    // Every family's built-ins, as the runner's start-up registers them.
    Runner_RegisterBuiltinFamilies();
}

int32_t Game::Room() const {
    return Room_Current();
}

CInstance* Game::Holder() {
    for (CInstance* in : harness.Instances())
        if (in->objectIndex == object) return in;
    return nullptr;
}

void Game::Frame(const Hooks& hooks) {
    harness.Frame();
    if (hooks.frame) hooks.frame();
}

void Game::RunPhases(const Hooks& hooks, const std::function<void(const char* phase)>& check) {
    for (int32_t i = 0; i < hooks.stepFrames; ++i)
        Frame(hooks);
    check(kStep);
    if (hooks.draw) {
        hooks.draw();
        check(kDraw);
    }
    g_PendingRoom = Room() == first ? second : first;
    Frame(hooks);
    check(kRoomChange);
    if (hooks.save) {
        EXPECT_TRUE(Game_Save(kSaveName));
        EXPECT_TRUE(Game_Load(kSaveName));
        // The load is applied at the start of the next step.
        Frame(hooks);
        check(kSaveAndLoad);
    }
    if (hooks.end) hooks.end();
    check(kEnd);
}

} // namespace holders
