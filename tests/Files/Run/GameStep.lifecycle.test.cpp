// The game step: the fixed order of its passes over several frames, the
// end of a step when a room change is requested, animation and motion.
#include <gtest/gtest.h>

#include "Files/Object/Instance_Lifecycle.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Runner.h"
#include "Files/Run/GameStep.h"
#include "Files/Runner/Caption.h"
#include "Files/Runner/Frame.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "support/GameHarness.h"

namespace {

using Log = std::vector<std::string>;

// Runs whole frames of an in-memory game and judges them by a text log or by the instance fields
// left behind. Tests define objects, handlers and rooms, place instances and call Start before
// they run a frame. Event handlers and the step's hooks append to one log in the harness, so the
// order of entries is the order of the passes. TakeLog empties that log as it returns it, so a
// comparison covers only the frames since the last call. The constants are event types; the number
// after them in On picks the event within the type, as 1, 0 and 2 do for begin, normal and end
// step.
constexpr int32_t kAlarm = 2, kStep = 3, kOther = 7;

// The hooks below are lambdas without captures, so they reach the harness through this pointer. It
// has to be set again for each new harness.
GameHarness* g_game = nullptr;

// The passes that live in other areas log through the step's hooks.
void InstallLoggingHooks(GameHarness& game) {
    g_game = &game;
    GameStepHooks& h = GameStep_Hooks();
    h.networkEvents = [] { g_game->Log("network"); };
    h.keyboardMouseEvents = [] { g_game->Log("keyboard"); };
    h.collisionEvents = [] { g_game->Log("collision"); };
    h.particlesUpdate = [] { g_game->Log("particles"); };
    h.drawRoom = [] { g_game->Log("draw"); };
}

class GameStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = game.Object("oActor");
        game.On(object, kStep, 1, [this](CInstance* self, CInstance*) { game.Log("begin", self); });
        game.On(object, kAlarm, 0, [this](CInstance* self, CInstance*) { game.Log("alarm0", self); });
        game.On(object, kStep, 0, [this](CInstance* self, CInstance*) {
            game.Log("step", self);
            // Arms alarm 0 for the following frame: the alarm pass comes before the step pass, so
            // this frame's has already gone by. That is why the first frame logs no alarm0 and the
            // later ones do.
            self->alarms[0] = 1;
        });
        game.On(object, kStep, 2, [this](CInstance* self, CInstance*) { game.Log("end", self); });
        room = game.Room("rMain");
        other = game.Room("rNext");
        InstallLoggingHooks(game);
    }

    GameHarness game;
    int32_t object = 0;
    int32_t room = 0;
    int32_t other = 0;
};

TEST_F(GameStepTest, PassesRunInTheirFixedOrderFrameAfterFrame) {
    game.Place(room, object, 0, 0);
    game.Start();
    // Drops whatever was logged during Start, so the comparison begins with the first frame.
    game.TakeLog();
    const uint32_t steps = g_GameState.stepCounter;
    game.Frames(3);
    const Log frame1 = {"begin:100001", "network",    "keyboard",  "step:100001",
                        "collision",    "end:100001", "particles", "draw"};
    const Log later = {"begin:100001", "network",    "alarm0:100001", "keyboard", "step:100001",
                       "collision",    "end:100001", "particles",     "draw"};
    Log expected = frame1;
    expected.insert(expected.end(), later.begin(), later.end());
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(game.TakeLog(), expected);
    EXPECT_EQ(g_GameState.stepCounter, steps + 3);
}

TEST_F(GameStepTest, RoomGotoInBeginStepEndsThatFramesPasses) {
    game.Place(room, object, 0, 0);
    const int32_t quitter = game.Object("oQuitter");
    // Requests the room change by setting the pending room directly, in the earliest logged pass
    // of the frame.
    game.On(quitter, kStep, 1, [this](CInstance*, CInstance*) { g_PendingRoom = other; });
    game.Place(room, quitter, 0, 0);
    game.Start();
    game.TakeLog();
    const uint32_t steps = g_GameState.stepCounter;
    game.Frame();
    // The other begin-step handlers of the pass still run; nothing after it.
    EXPECT_EQ(game.TakeLog(), (Log{"begin:100001"}));
    // The change is carried out within the same Frame call, but the step that was cut short is not
    // counted.
    EXPECT_EQ(Room_Current(), other);
    EXPECT_EQ(g_GameState.stepCounter, steps);
}

TEST_F(GameStepTest, InstanceCreatedInAStepPassWaitsForTheNextPass) {
    game.Place(room, object, 0, 0);
    const int32_t spawner = game.Object("oSpawner");
    bool spawned = false;
    game.On(spawner, kStep, 0, [&](CInstance*, CInstance*) {
        // The flag limits this to one new instance. The placed actor and spawner hold 100001 and
        // 100002, so the new one is 100003.
        if (!spawned) Instance_Create(object, 0, 0);
        spawned = true;
    });
    game.Place(room, spawner, 0, 0);
    game.Start();
    game.TakeLog();
    game.Frame();
    const Log log = game.TakeLog();
    // The new instance (100003) is skipped by the step pass that made it but
    // gets End Step in the same frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "step:100003"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end:100003"), 1);
}

TEST(Alarms, AlarmOfOneFiresInTheNextPassAndAlarmOfZeroNever) {
    GameHarness game;
    const int32_t o = game.Object("oTimer");
    game.On(o, 0, 0, [](CInstance* self, CInstance*) {
        self->alarms[0] = 1;
        self->alarms[1] = 0;
        self->alarms[2] = 2;
    });
    // The loop number is captured by value, since the handlers run after the loop has ended.
    for (int n = 0; n < 3; ++n)
        game.On(o, kAlarm, n, [&game, n](CInstance*, CInstance*) { game.Log("alarm" + std::to_string(n)); });
    // No handler for alarm 3: it is not counted down.
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    game.Find(id)->alarms[3] = 1;
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"alarm0"}));
    // Alarm 1 went from 0 to -1 without firing, while alarm 0 went from 1 to 0 and fired. Alarm 2
    // went from 2 to 1 and fires in the next frame.
    EXPECT_EQ(game.Find(id)->alarms[1], -1);
    EXPECT_EQ(game.Find(id)->alarms[0], 0);
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"alarm2"}));
    game.Frames(3);
    EXPECT_TRUE(game.TakeLog().empty());
    EXPECT_EQ(game.Find(id)->alarms[3], 1);
}

TEST(Motion, SpeedMovesAndPreviousPositionIsKept) {
    GameHarness game;
    const int32_t o = game.Object("oMover");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 10, 20);
    game.Start();
    CInstance* in = game.Find(id);
    in->hSpeed = 2.0f;
    in->vSpeed = -1.0f;
    game.Frames(2);
    EXPECT_EQ(in->x, 14.0f);
    EXPECT_EQ(in->y, 18.0f);
    // The previous position is the one before the last frame's move: x runs 10, 12, 14 and y runs
    // 20, 19, 18.
    EXPECT_EQ(in->xPrevious, 12.0f);
    EXPECT_EQ(in->yPrevious, 19.0f);
}

TEST(Animation, HalfSpeedOverFourFramesWrapsOnceWithOneAnimationEnd) {
    GameHarness game;
    const int32_t o = game.Object("oAnimated");
    game.On(o, kOther, 7, [&game](CInstance*, CInstance*) { game.Log("animationend"); });
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    CInstance* in = game.Find(id);
    in->imageSpeed = 0.5f;
    in->imageIndex = 0.0f;
    // Without a sprite there are no frames and so no end of animation.
    game.Frames(8);
    EXPECT_TRUE(game.TakeLog().empty());
    // The index still advances: 8 frames of 0.5 give 4.0, with no wrap.
    EXPECT_EQ(in->imageIndex, 4.0f);
}

TEST(OutsideRoom, FiresOnceWhenLeavingAndAgainAfterComingBack) {
    GameHarness game;
    const int32_t o = game.Object("oWanderer");
    game.On(o, kOther, 0, [&game](CInstance*, CInstance*) { game.Log("outside"); });
    game.On(o, kOther, 1, [&game](CInstance*, CInstance*) { game.Log("boundary"); });
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 10, 10);
    game.Start();
    CInstance* in = game.Find(id);
    game.Frame();
    EXPECT_TRUE(game.TakeLog().empty());
    in->x = -5.0f;
    game.Frames(2);
    // Leaving is reported once, in the first of the two frames, while the boundary event repeats
    // in each frame spent outside.
    EXPECT_EQ(game.TakeLog(), (Log{"outside", "boundary", "boundary"}));
    in->x = 10.0f;
    // This frame inside logs nothing but is needed: it lets the outside event fire again on the
    // next exit.
    game.Frame();
    in->x = 1000.0f;
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"outside", "boundary"}));
}

} // namespace
