// The game step: the fixed order of all its phases over several frames, the
// end of a step when a room change is asked for in any event phase,
// animation with a sprite's frames, and motion with friction and gravity.
#include <gtest/gtest.h>

#include "engine/Debug/Profiler.h"
#include "engine/Function/Function_Resource.h"
#include "engine/IO/IO_Events.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Object/Object_Class.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "support/CollisionTestSupport.h"
#include "support/GameHarness.h"

namespace {

using Log = std::vector<std::string>;

constexpr int32_t kAlarm = 2, kStep = 3, kKeyboard = 5, kOther = 7;

GameHarness* g_game = nullptr;

// Every phase of the step logs itself: the passes of other areas through
// the step's hooks, the event passes through events of the instances, and
// the motion phase through the physics hook, which answers "no world" so the
// instances still move.
void InstallLoggingHooks(GameHarness& game) {
    g_game = &game;
    GameStepHooks& h = GameStep_Hooks();
    h.applyRenderStates = [] { g_game->Log("renderstates"); };
    h.applyQueuedLoad = [] { g_game->Log("queuedload"); };
    h.registerPauseEvent = [] { g_game->Log("pauseevent"); };
    h.pausedInactive = [] {
        g_game->Log("pausecheck");
        return false;
    };
    h.layersStep = [] { g_game->Log("layers"); };
    h.networkEvents = [] { g_game->Log("network"); };
    h.steamCallbacks = [] { g_game->Log("steam"); };
    // The keyboard phase runs the keyboard events too, so a handler of
    // theirs can ask for a room change there.
    h.keyboardEvents = [] {
        g_game->Log("keyboard");
        Input_PerformKeyboardEvents();
    };
    h.joystickEvents = [] { g_game->Log("joystick"); };
    h.mouseEvents = [] { g_game->Log("mouse"); };
    h.physicsStep = [](int32_t, bool) {
        g_game->Log("motion");
        return false;
    };
    h.collisionEvents = [] { g_game->Log("collision"); };
    h.particlesUpdate = [] { g_game->Log("particles"); };
    h.drawRoom = [] { g_game->Log("draw"); };
}

// Sprites with frames for the instances of a harness game (the instances'
// services answer them); made after the game has started, which installs
// the runner's own services.
class SpriteFrames {
public:
    explicit SpriteFrames(int32_t frames) {
        services.sprites[0] = std::make_unique<BoxSprite>(16, 16, frames);
        Instance_SetServices(&services);
    }
    CollisionTestServices services;
};

// A time line with a moment at each of the first steps, one per code,
// running on the instance at speed 1 from position 0.
void RunTimeLine(CInstance* in, const std::vector<int32_t>& codes) {
    auto* line = new CTimeLine;
    for (size_t i = 0; i < codes.size(); ++i) {
        auto* handler = new CObjectEvent(-1);
        handler->Bind(codes[i]);
        line->AppendMoment(static_cast<int32_t>(i), handler);
    }
    TimeLine_SetRecord(0, line);
    PathTimelineRecord* rec = in->PathRecord();
    rec->timelineIndex = 0;
    rec->timelinePosition = 0.0f;
    rec->timelineWord = 0.0f;
    rec->timelineSpeed = 1.0f;
    in->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
}

class GameStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = game.Object("oActor");
        game.On(object, kStep, 1, [this](CInstance* self, CInstance*) { game.Log("begin", self); });
        game.On(object, kAlarm, 0, [this](CInstance* self, CInstance*) { game.Log("alarm0", self); });
        game.On(object, kStep, 0, [this](CInstance* self, CInstance*) {
            game.Log("step", self);
            self->alarms[0] = 1;
        });
        game.On(object, kStep, 2, [this](CInstance* self, CInstance*) { game.Log("end", self); });
        room = game.Room("rMain");
        other = game.Room("rNext");
        InstallLoggingHooks(game);
        // The layer phase belongs to the version-2 runtime.
        version2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = true;
    }
    void TearDown() override { g_GameData.version2Runtime = version2; }

    bool version2 = false;

    GameHarness game;
    int32_t object = 0;
    int32_t room = 0;
    int32_t other = 0;
};

TEST_F(GameStepTest, EveryPhaseRunsInTheFixedOrderFrameAfterFrame) {
    const int32_t id = game.Place(room, object, 10, 10);
    game.On(object, kOther, 7, [this](CInstance* self, CInstance*) { game.Log("animationend", self); });
    // An instance outside the room gets Outside Room once, when it is first
    // seen outside.
    const int32_t outsider = game.Object("oOutsider");
    game.On(outsider, kOther, 0, [this](CInstance* self, CInstance*) { game.Log("outside", self); });
    const int32_t outsiderId = game.Place(room, outsider, -100, -100);
    std::vector<int32_t> moments;
    for (int i = 0; i < 3; ++i)
        moments.push_back(game.Code([this](CInstance* self, CInstance*) { game.Log("timeline", self); }));
    game.Start();
    SpriteFrames frames(1);
    CInstance* in = game.Find(id);
    in->spriteIndex = 0;
    in->imageSpeed = 1.0f; // one frame: every step ends the animation
    game.Find(outsiderId)->spriteIndex = 0;
    RunTimeLine(in, moments);
    game.TakeLog();
    const uint32_t steps = g_GameState.stepCounter;
    game.Frames(3);

    auto frame = [](bool alarm, bool outside) {
        Log f = {"renderstates", "queuedload", "pauseevent", "pausecheck", "animationend:100001", "layers",
                 "begin:100001", "network",    "steam",      "timeline:100001"};
        if (alarm) f.push_back("alarm0:100001");
        for (const char* s : {"keyboard", "joystick", "mouse", "step:100001", "motion"})
            f.push_back(s);
        if (outside) f.push_back("outside:100002");
        for (const char* s : {"collision", "end:100001", "particles", "draw"})
            f.push_back(s);
        return f;
    };
    Log expected = frame(false, true);
    for (int i = 0; i < 2; ++i) {
        const Log later = frame(true, false);
        expected.insert(expected.end(), later.begin(), later.end());
    }
    EXPECT_EQ(game.TakeLog(), expected);
    EXPECT_EQ(g_GameState.stepCounter, steps + 3);
}

// A room change asked for in an event phase ends the step right after that
// phase: the other handlers of the phase still run, nothing after it does,
// and the step is not counted.
struct RoomChangeCase {
    int32_t type;
    int32_t subtype;
    const char* name;
    Log expected;
};

class RoomChangeInPhase : public GameStepTest, public ::testing::WithParamInterface<RoomChangeCase> {};

TEST_P(RoomChangeInPhase, EndsTheStepAfterThatPhase) {
    const RoomChangeCase& c = GetParam();
    game.Place(room, object, 0, 0);
    const int32_t quitter = game.Object("oQuitter");
    game.On(quitter, c.type, c.subtype, [this](CInstance*, CInstance*) { g_PendingRoom = other; });
    const int32_t quitterId = game.Place(room, quitter, 0, 0);
    game.Start();
    game.Find(quitterId)->alarms[0] = 1;
    game.Find(100001)->alarms[0] = 1;
    game.TakeLog();
    const uint32_t steps = g_GameState.stepCounter;
    game.Frame();
    EXPECT_EQ(game.TakeLog(), c.expected) << c.name;
    EXPECT_EQ(Room_Current(), other);
    EXPECT_EQ(g_GameState.stepCounter, steps);
}

Log Upto(std::initializer_list<const char*> more) {
    Log l = {"renderstates", "queuedload", "pauseevent", "pausecheck", "layers"};
    l.insert(l.end(), more.begin(), more.end());
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, RoomChangeInPhase,
    ::testing::Values(
        RoomChangeCase{kStep, 1, "BeginStep", Upto({"begin:100001"})},
        RoomChangeCase{kAlarm, 0, "Alarm", Upto({"begin:100001", "network", "steam", "alarm0:100001"})},
        // The key press and release events of the keyboard phase are held
        // back once the change is asked for.
        RoomChangeCase{kKeyboard, 0, "Keyboard",
                       Upto({"begin:100001", "network", "steam", "alarm0:100001", "keyboard"})},
        RoomChangeCase{kStep, 0, "Step",
                       Upto({"begin:100001", "network", "steam", "alarm0:100001", "keyboard", "joystick",
                             "mouse", "step:100001"})},
        RoomChangeCase{kStep, 2, "EndStep",
                       Upto({"begin:100001", "network", "steam", "alarm0:100001", "keyboard", "joystick",
                             "mouse", "step:100001", "motion", "collision", "end:100001"})}),
    [](const ::testing::TestParamInfo<RoomChangeCase>& info) { return std::string(info.param.name); });

// Every apply of the deferred changes runs inside its profiler marker: one
// after each phase from Begin Step to End Step, one after the draw and one
// after the scroll.
TEST_F(GameStepTest, EachApplyOfTheDeferredChangesIsProfiled) {
    game.Place(room, object, 0, 0);
    game.Start();
    Profiler::Start(nullptr, 0);
    Profiler::SetEnabled(true);
    Profiler::BeginFrame();
    game.Frame();
    Profiler::EndFrame();
    const uint32_t key = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::UpdateActiveLists);
    int64_t applies = 0;
    for (int i = 0; i < Profiler::NodeCount(); ++i)
        if (Profiler::GetNode(i).key == key) applies += Profiler::GetNode(i).calls;
    Profiler::Shutdown();
    EXPECT_EQ(applies, 15);
}

TEST_F(GameStepTest, InstanceCreatedInAStepPassWaitsForTheNextPass) {
    game.Place(room, object, 0, 0);
    const int32_t spawner = game.Object("oSpawner");
    bool spawned = false;
    game.On(spawner, kStep, 0, [&](CInstance*, CInstance*) {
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

// The event passes walk the objects listed for their event, each object's
// instances from its first, taking the next instance before the handler
// runs and the next object from the list as it stands then. Five objects
// have the pass's handler, the first of them two instances; the first
// instance's handler acts once, on the instance after it or on the lists,
// and the log holds every handler in the order they ran.
TEST(EventPasses, EachPassGoesOnAsItsHandlersLeftTheInstancesAndTheLists) {
    struct Walk {
        const char* name;
        int32_t type, subtype;
        bool inFrame; // else the pass alone, as the input update sends it
    };
    const Walk walks[] = {{"begin step", kStep, 1, true}, {"step", kStep, 0, true},
                          {"end step", kStep, 2, true},   {"alarm 0", kAlarm, 0, true},
                          {"outside room", kOther, 0, true}, {"key press", 9, 'Z', false}};
    enum Act { kDestroyNext, kDeactivateNext, kCreate, kNewParent };
    struct Action {
        const char* name;
        Act act;
        Log visits; // the handlers that run, by instance
    };
    const Log all = {"100001", "100002", "100003", "100004", "100005", "100006"};
    const Log withoutNext = {"100001", "100003", "100004", "100005", "100006"};
    const Action actions[] = {
        // Skipped when the walk reaches it.
        {"destroys the next instance", kDestroyNext, withoutNext},
        {"deactivates the next instance", kDeactivateNext, withoutNext},
        // Made after the pass's stamp: the next pass is its first.
        {"creates an instance of its object", kCreate, all},
        // The lists are built again, the second time with a sixth object
        // that inherited the handler the first time; the pass read its
        // object count when it started.
        {"gives two other objects its object as parent", kNewParent, all},
    };
    for (const Walk& walk : walks) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(walk.name) + ": " + action.name);
            GameHarness game;
            std::vector<int32_t> objects;
            for (const char* name : {"oA", "oB", "oC", "oD", "oE"})
                objects.push_back(game.Object(name));
            const int32_t late = game.Object("oLate");
            const int32_t later = game.Object("oLater");
            bool acted = false;
            for (int32_t o : objects) {
                game.On(o, walk.type, walk.subtype, [&, o](CInstance* self, CInstance*) {
                    game.Log(std::to_string(self->id));
                    if (acted || self->id != 100001) return;
                    acted = true;
                    CInstance* next = game.Find(100002);
                    switch (action.act) {
                    case kDestroyNext:
                        Instance_DestroyWithEvents(next);
                        break;
                    case kDeactivateNext:
                        Instance_SetDeactivated(next, true);
                        break;
                    case kCreate:
                        Instance_Create(o, -100, -100);
                        break;
                    case kNewParent:
                        Object_SetParentChecked(late, o);
                        Object_SetParentChecked(later, o);
                        break;
                    }
                });
            }
            const int32_t r = game.Room("rMain");
            // Outside the room, for the outside-room pass.
            game.Place(r, objects[0], -100, -100);
            for (int32_t o : objects)
                game.Place(r, o, -100, -100);
            game.Place(r, late, -100, -100);
            game.Start();
            for (CInstance* in : game.Instances())
                in->alarms[0] = 1;
            game.TakeLog();
            if (walk.inFrame) {
                game.Frame();
            } else {
                Event_PerformAllKeyPress(walk.subtype);
            }
            EXPECT_EQ(game.TakeLog(), action.visits);
            EXPECT_TRUE(acted);
        }
    }
}

TEST(Alarms, AlarmOfOneFiresInTheNextPassAndAlarmOfZeroNever) {
    GameHarness game;
    const int32_t o = game.Object("oTimer");
    game.On(o, 0, 0, [](CInstance* self, CInstance*) {
        self->alarms[0] = 1;
        self->alarms[1] = 0;
        self->alarms[2] = 2;
    });
    for (int n = 0; n < 3; ++n)
        game.On(o, kAlarm, n, [&game, n](CInstance*, CInstance*) { game.Log("alarm" + std::to_string(n)); });
    // No handler for alarm 3: it is not counted down.
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    game.Find(id)->alarms[3] = 1;
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"alarm0"}));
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
    EXPECT_EQ(in->xPrevious, 12.0f);
    EXPECT_EQ(in->yPrevious, 19.0f);
}

// The motion phase moves every instance of the room's list, also one that
// destroyed itself in its Step event: that one still reaches the end of
// its path and gets End Of Path in that step.
TEST(Motion, AnInstanceDestroyedInItsStepStillEndsItsPath) {
    GameHarness game;
    const int32_t path = Path_Add();
    CPathData* p = Path_Get(path);
    p->SetClosed(false);
    p->AddPoint(10, 10, 100);
    p->AddPoint(10, 110, 100);
    const int32_t o = game.Object("oWalker");
    game.On(o, 0, 0, [path](CInstance* self, CInstance*) { self->StartPath(path, 40, 1, 0, true, 0); });
    game.On(o, kStep, 0, [&game](CInstance* self, CInstance*) {
        if (game.FrameCount() == 2) Instance_DestroyWithEvents(self); // the step that ends the path
    });
    game.On(o, kOther, 8, [&game](CInstance* self, CInstance*) { game.Log("endofpath", self); });
    const int32_t r = game.Room("rMain");
    game.Place(r, o, 200, 300);
    game.Start();
    game.Frames(3);
    EXPECT_EQ(game.TakeLog(), (Log{"endofpath:100001"}));
    EXPECT_EQ(game.Find(100001), nullptr);
    Paths_Free();
}

TEST(Animation, HalfSpeedOverFourFramesWrapsOnceWithOneAnimationEnd) {
    GameHarness game;
    const int32_t o = game.Object("oAnimated");
    game.On(o, kOther, 7, [&game](CInstance* self, CInstance*) {
        game.Log("animationend@" + std::to_string(game.FrameCount() + 1) + ":" +
                 std::to_string(self->imageIndex));
    });
    game.On(o, kStep, 1, [](CInstance* self, CInstance*) {
        EXPECT_LT(self->imageIndex, 4.0f) << "a step always reads an index below the frame count";
    });
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    SpriteFrames frames(4);
    CInstance* in = game.Find(id);
    in->spriteIndex = 0;
    in->imageSpeed = 0.5f;
    in->imageIndex = 0.0f;
    game.Frames(7);
    EXPECT_TRUE(game.TakeLog().empty());
    EXPECT_EQ(in->imageIndex, 3.5f);
    // The eighth step reaches 4: wrapped back to 0, with Animation End in
    // that same step.
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"animationend@8:0.000000"}));
    EXPECT_EQ(in->imageIndex, 0.0f);
    // Backwards, the wrap happens as the index falls below 0.
    in->imageSpeed = -0.5f;
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"animationend@9:3.500000"}));
}

// A sprite timed in frames per second moves the index by its speed over the
// clock's speed, a double: the step is taken in double precision and
// rounded as it is added, so three steps of one sixtieth make 0.05f (in
// single precision they would overshoot it by a unit of the last place).
TEST(Animation, FramesPerSecondStepsAreWorkedOutInDoublePrecision) {
    GameHarness game;
    const int32_t o = game.Object("oTimed");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    SpriteFrames frames(4);
    GameStepHooks& hooks = GameStep_Hooks();
    const auto savedSpeed = hooks.spriteSpeed;
    const bool savedVersion2 = g_GameData.version2Runtime;
    const double savedClock = g_GameClock.TargetSpeed();
    hooks.spriteSpeed = [](int32_t, float* speed, int32_t* kind) {
        *speed = 1.0f;
        *kind = 0; // frames per second
        return true;
    };
    g_GameData.version2Runtime = true;
    g_GameClock.SetSpeed(60.0);
    CInstance* in = game.Find(id);
    in->spriteIndex = 0;
    in->imageSpeed = 1.0f;
    in->imageIndex = 0.0f;
    for (int i = 0; i < 3; ++i)
        Instance_AnimateImage(in);
    EXPECT_EQ(in->imageIndex, 0.05f);
    for (int i = 0; i < 3; ++i)
        Instance_AnimateImage(in);
    EXPECT_EQ(in->imageIndex, 0.1f);
    hooks.spriteSpeed = savedSpeed;
    g_GameData.version2Runtime = savedVersion2;
    g_GameClock.SetSpeed(savedClock);
}

// Without a sprite the number of images is 0: the index runs on without
// wrapping, and every step ends an animation, going forwards or backwards.
TEST(Animation, WithoutASpriteEveryStepEndsAnAnimation) {
    GameHarness game;
    const int32_t o = game.Object("oPlain");
    game.On(o, kOther, 7, [&game](CInstance*, CInstance*) { game.Log("animationend"); });
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    game.TakeLog();
    game.Find(id)->imageSpeed = 0.5f;
    game.Frames(8);
    EXPECT_EQ(game.TakeLog(), Log(8, "animationend"));
    EXPECT_EQ(game.Find(id)->imageIndex, 4.0f);
    game.Find(id)->imageSpeed = -1.0f;
    game.Frames(6);
    EXPECT_EQ(game.TakeLog(), Log(6, "animationend"));
    EXPECT_EQ(game.Find(id)->imageIndex, -2.0f);
}

// Motion through the step: friction and gravity change the speed first,
// then the instance moves by the new speed.
struct MotionCase {
    const char* name;
    float direction, speed, friction, gravity;
    float speedAfter1, xAfter1, yAfter1; // after one step, from (100, 100)
    float speedAfter2, xAfter2, yAfter2;
};

class MotionStep : public ::testing::TestWithParam<MotionCase> {};

TEST_P(MotionStep, FrictionAndGravityComeBeforeTheMove) {
    const MotionCase& c = GetParam();
    GameHarness game;
    const int32_t o = game.Object("oMover");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 100, 100);
    game.Start();
    CInstance* in = game.Find(id);
    in->SetDirection(c.direction);
    in->SetSpeed(c.speed);
    in->friction = c.friction;
    in->gravity = c.gravity; // gravity direction 270 by default: down
    game.Frame();
    EXPECT_EQ(in->speed, c.speedAfter1) << c.name;
    EXPECT_EQ(in->x, c.xAfter1) << c.name;
    EXPECT_EQ(in->y, c.yAfter1) << c.name;
    game.Frame();
    EXPECT_EQ(in->speed, c.speedAfter2) << c.name;
    EXPECT_EQ(in->x, c.xAfter2) << c.name;
    EXPECT_EQ(in->y, c.yAfter2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotionStep,
    ::testing::Values(
        MotionCase{"FrictionSlowsAForwardSpeed", 0, 3.0f, 0.5f, 0, 2.5f, 102.5f, 100, 2.0f, 104.5f, 100},
        // A negative speed runs backwards; friction still pulls it towards 0.
        MotionCase{"FrictionSlowsANegativeSpeed", 0, -3.0f, 0.5f, 0, -2.5f, 97.5f, 100, -2.0f, 95.5f, 100},
        MotionCase{"FrictionNeverPassesZero", 0, 0.75f, 0.5f, 0, 0.25f, 100.25f, 100, 0, 100.25f, 100},
        MotionCase{"NegativeFrictionRaisesTheSpeed", 0, 1.0f, -0.5f, 0, 1.5f, 101.5f, 100, 2.0f, 103.5f, 100},
        MotionCase{"GravityAddsBeforeTheMove", 0, 0, 0, 0.5f, 0.5f, 100, 100.5f, 1.0f, 100, 101.5f}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(game.TakeLog(), (Log{"outside", "boundary", "boundary"}));
    in->x = 10.0f;
    game.Frame();
    in->x = 1000.0f;
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"outside", "boundary"}));
}

// The old runtime (views without cameras) for the life of a test.
struct OldRuntime {
    OldRuntime() : saved(g_GameData.version2Runtime) { g_GameData.version2Runtime = false; }
    ~OldRuntime() { g_GameData.version2Runtime = saved; }
    bool saved;
};

// A room of 100 x 100 whose views 0 and 1 both show all of it.
int32_t TwoViewRoom(GameHarness& game) {
    const int32_t r = game.Room("rMain");
    CRoomData* resource = game.RoomResource(r);
    resource->width = resource->height = 100;
    resource->views_enabled = true;
    for (int v = 0; v < 2; ++v) {
        RoomView& view = resource->views[v];
        view.visible = true;
        view.x = view.y = 0.0f;
        view.width = view.height = 100.0f;
    }
    return r;
}

// Each of the outside-view and boundary-view passes takes one stamp for all
// eight views: an instance made by a handler for view 0 is not seen by view 1
// in that step, and gets both events in the next.
TEST(ViewEvents, AnInstanceMadeForOneViewWaitsForTheNextStepForTheOthers) {
    struct Case {
        const char* name;
        int32_t view0; // the event of view 0; view 1's is the next
        bool bounded;  // a box across the views' left edge, else a point beyond them
    };
    const Case cases[] = {{"outside view", 40, false}, {"boundary view", 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldRuntime oldRuntime;
        GameHarness game;
        const int32_t o = game.Object("oWatcher");
        const int32_t r = TwoViewRoom(game);
        const float x = c.bounded ? -8.0f : 500.0f;
        bool made = false;
        game.On(o, kOther, c.view0, [&](CInstance* self, CInstance*) {
            game.Log("view0", self);
            if (made) return;
            made = true;
            CInstance* spawned = Instance_Create(o, x, 50.0f);
            if (c.bounded) spawned->SetSpriteIndex(0);
        });
        game.On(o, kOther, c.view0 + 1, [&](CInstance* self, CInstance*) { game.Log("view1", self); });
        const int32_t id = game.Place(r, o, static_cast<int32_t>(x), 50);
        game.Start();
        SpriteFrames sprites(1);
        if (c.bounded) game.Find(id)->SetSpriteIndex(0);
        game.TakeLog();
        game.Frame();
        EXPECT_EQ(game.TakeLog(), (Log{"view0:100001", "view1:100001"}));
        game.Frame();
        EXPECT_EQ(game.TakeLog(), (Log{"view0:100001", "view0:100002", "view1:100001", "view1:100002"}));
    }
}

// Whether an instance has a box is asked of its sprite and of its mask: with
// its sprite there and a mask_index that names no sprite it is tested by its
// box (the point box at the whole pixel, here x 0), with neither by its
// position (x -0.5, left of the room and of view 0).
TEST(ViewEvents, AnInstanceWhoseSpriteExistsIsTestedByItsBoxThoughItsMaskIsMissing) {
    struct Case {
        const char* name;
        int32_t sprite, mask;
        Log events;
    };
    const Case cases[] = {{"sprite, missing mask", 0, 5, {"boundaryview"}},
                          {"missing sprite, mask", 5, 0, {"boundaryview"}},
                          {"neither", -1, -1, {"outside", "boundary", "outsideview"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldRuntime oldRuntime;
        GameHarness game;
        const int32_t o = game.Object("oProbe");
        const std::pair<int32_t, const char*> events[] = {
            {0, "outside"}, {1, "boundary"}, {40, "outsideview"}, {50, "boundaryview"}};
        for (const auto& event : events) {
            const char* name = event.second;
            game.On(o, kOther, event.first, [&game, name](CInstance*, CInstance*) { game.Log(name); });
        }
        const int32_t id = game.Place(TwoViewRoom(game), o, 0, 50);
        game.Start();
        SpriteFrames sprites(1);
        CInstance* in = game.Find(id);
        in->SetSpriteIndex(c.sprite);
        in->SetMaskIndex(c.mask);
        in->SetPosition(-0.5f, 50.0f);
        game.TakeLog();
        game.Frame();
        EXPECT_EQ(game.TakeLog(), c.events);
    }
}

} // namespace
