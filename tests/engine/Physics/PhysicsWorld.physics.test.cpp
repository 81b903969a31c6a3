// The room's physics world in a running game: the step and its sub-steps,
// gravity, pausing, categories, bodies bound from templates and objects,
// contacts becoming collision events, and joints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Debug/Profiler.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Path/Path_Main.h"
#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "support/BuiltinCallSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"

namespace {

constexpr int32_t kCollision = 4;

ScriptValue Real(double v) {
    ScriptValue r;
    ScriptValue_SetReal(&r, v);
    return r;
}

// A game whose room has a physics world at 0.1 metres per pixel and no
// gravity unless a test sets it; objects are made before Start.
class PhysicsGame : public ::testing::Test {
protected:
    void SetUp() override {
        room = game.Room("rPhysics");
        CRoomData* r = game.RoomResource(room);
        r->has_physics_world = true;
        r->pixels_to_metres = 0.1f;
        r->gravity_x = 0;
        r->gravity_y = 0;
        // One object that uses physics makes the collision pair list.
        Object_Find(game.Object("oUsesPhysics"))->uses_physics = true;
    }
    void Start() {
        game.Start();
        // Instances made by the tests take ids above the placed ones.
        Instance_SetLastId(200000);
        Physics_RegisterBuiltins();
    }
    CRoomPhysicsWorld* World() { return Physics_CurrentWorld(); }
    // A box template of the half size (pixels) and density.
    int32_t Box(float half, float density) {
        const int32_t f = static_cast<int32_t>(calls.Real("physics_fixture_create", {}));
        calls.Run("physics_fixture_set_box_shape", {double(f), half, half});
        calls.Run("physics_fixture_set_density", {double(f), density});
        return f;
    }
    int32_t Bind(int32_t fixture, CInstance* in) {
        return static_cast<int32_t>(calls.Real("physics_fixture_bind", {double(fixture), -1.0}, in));
    }
    CInstancePhysics* Body(CInstance* in) { return dynamic_cast<CInstancePhysics*>(in->physics); }
    // Starts the game with two dense boxes of objects a (100001) and b
    // (100002) overlapping, so that they touch in the first step.
    void TouchingBoxes(int32_t a, int32_t b) {
        game.Place(room, a, 100, 100, nullptr, nullptr, 100001);
        game.Place(room, b, 105, 100, nullptr, nullptr, 100002);
        Start();
        Bind(Box(10, 1), game.Find(100001));
        Bind(Box(10, 1), game.Find(100002));
    }
    // An open path of 60 pixels straight down.
    int32_t DownPath() {
        const int32_t path = Path_Add();
        CPathData* p = Path_Get(path);
        p->SetClosed(false);
        p->AddPoint(0, 0, 100);
        p->AddPoint(0, 60, 100);
        return path;
    }

    GameHarness game;
    BuiltinCaller calls;
    int32_t room = -1;
};

// --- the world and its step --------------------------------------------------------------

TEST_F(PhysicsGame, ASecondCreateChangesOnlyScaleAndSpeed) {
    Start();
    CRoomPhysicsWorld* w = World();
    ASSERT_NE(w, nullptr);
    calls.Run("physics_world_gravity", {0.0, 5.0});
    w->iterations = 4;
    calls.Run("physics_world_create", {0.5});
    EXPECT_EQ(World(), w);
    EXPECT_FLOAT_EQ(w->pixels_to_metres, 0.5f);
    EXPECT_EQ(w->update_speed, Physics_GameSpeed());
    EXPECT_EQ(w->iterations, 4);
    EXPECT_FLOAT_EQ(w->world->GetGravity().y, 5.0f);
}

TEST_F(PhysicsGame, SubStepsFollowTheUpdateSpeed) {
    const int32_t o = game.Object("oBall");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CRoomPhysicsWorld* w = World();
    CInstance* ball = game.Find(100001);
    Bind(Box(5, 1), ball);
    w->SetGravity(0.0f, 10.0f);
    struct Case {
        int32_t update, game;
        float velocity; // after one step
    } cases[] = {
        {60, 30, 10.0f * 2.0f / 60.0f}, // two steps of 1/60
        {30, 60, 10.0f / 60.0f},        // one step of (30/60) x 1/30
        {0, 30, 0.0f},                  // no library step
        {-5, 30, 0.0f},
    };
    for (const Case& c : cases) {
        Body(ball)->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        w->update_speed = c.update;
        w->Step(c.game, false);
        EXPECT_NEAR(Body(ball)->body->GetLinearVelocity().y, c.velocity, 1e-4f) << c.update << "/" << c.game;
    }
    // Without a library step the instance still follows its body.
    Body(ball)->body->SetTransform(b2Vec2(20.0f, 30.0f), 0.0f);
    w->Step(30, false);
    EXPECT_FLOAT_EQ(ball->x, 200.0f);
    EXPECT_FLOAT_EQ(ball->y, 300.0f);
    // A game speed of 0 does nothing at all.
    Body(ball)->body->SetTransform(b2Vec2(1.0f, 1.0f), 0.0f);
    w->Step(0, false);
    EXPECT_FLOAT_EQ(ball->x, 200.0f);
}

// The whole step is one profiler marker, a step that does nothing for a game
// speed of 0 too.
TEST_F(PhysicsGame, EveryStepIsProfiled) {
    Start();
    const uint32_t key = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::PhysicsWorldUpdate);
    for (const int32_t speed : {30, 0}) {
        Profiler::Start(nullptr, 0);
        Profiler::SetEnabled(true);
        Profiler::BeginFrame();
        World()->Step(speed, false);
        Profiler::EndFrame();
        int64_t calls = 0;
        for (int i = 0; i < Profiler::NodeCount(); ++i)
            if (Profiler::GetNode(i).key == key) calls += Profiler::GetNode(i).calls;
        EXPECT_EQ(calls, 1) << "game speed " << speed;
        Profiler::SetEnabled(false);
        Profiler::Shutdown();
    }
}

TEST_F(PhysicsGame, GravityWakesSleepersUnlessItIsZero) {
    const int32_t o = game.Object("oBall");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* ball = game.Find(100001);
    Bind(Box(5, 1), ball);
    b2Body* body = Body(ball)->body;
    body->SetAwake(false);
    World()->SetGravity(0.0f, 0.0f);
    EXPECT_FALSE(body->IsAwake());
    World()->SetGravity(0.0f, 3.0f);
    EXPECT_TRUE(body->IsAwake());
}

// Gravity is taken as given, a value without a finite size too: the world
// steps on and the body it moves has no finite place any more.
TEST_F(PhysicsGame, GravityIsTakenAsGivenEvenWithoutAFiniteValue) {
    const int32_t o = game.Object("oBall");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* ball = game.Find(100001);
    Bind(Box(5, 1), ball);
    calls.Run("physics_world_gravity", {0.0, INFINITY});
    EXPECT_TRUE(std::isinf(World()->world->GetGravity().y));
    game.Frames(3);
    EXPECT_FALSE(std::isfinite(ball->y));
}

TEST_F(PhysicsGame, APausedWorldStandsStill) {
    const int32_t o = game.Object("oBall");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* ball = game.Find(100001);
    Bind(Box(5, 1), ball);
    calls.Run("physics_world_gravity", {0.0, 10.0});
    calls.Run("physics_pause_enable", {1.0});
    game.Frames(5);
    EXPECT_FLOAT_EQ(ball->y, 100.0f);
    calls.Run("physics_pause_enable", {0.0});
    game.Frames(5);
    EXPECT_GT(ball->y, 100.0f);
}

TEST_F(PhysicsGame, PathsAdvanceInAPausedWorldAndCarryStaticBodies) {
    const int32_t path = DownPath();
    const int32_t o = game.Object("oLift");
    game.On(o, 7, 8, [&](CInstance* self, CInstance*) { game.Log("end", self); });
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* lift = game.Find(100001);
    Bind(Box(5, 0), lift);
    lift->StartPath(path, 20, 1, 0, /*relative*/ true, 0);
    calls.Run("physics_pause_enable", {1.0});
    game.TakeLog();
    game.Frames(2);
    EXPECT_FLOAT_EQ(lift->y, 140.0f);
    EXPECT_NEAR(Body(lift)->body->GetPosition().y, 14.0f, 1e-4f); // the static body went with it
    game.Frames(2);
    EXPECT_EQ(game.TakeLog(), (std::vector<std::string>{"end:100001"}));
    Paths_Free();
}

// The path pass reaches an instance that an End Of Path event makes on a
// path, also where the depth order puts it right behind the one whose event
// made it.
TEST_F(PhysicsGame, ThePathPassReachesAnInstanceAnEndOfPathMakes) {
    const int32_t path = DownPath();
    const int32_t lift = game.Object("oLift");
    const int32_t rider = game.Object("oRider");
    CInstance* made = nullptr;
    game.On(lift, 7, 8, [&](CInstance* self, CInstance*) {
        game.Log("end", self);
        made = Instance_Create(rider, 300, 100);
        made->StartPath(path, 20, 1, 0, /*relative*/ true, 0);
    });
    game.Place(room, lift, 100, 100, nullptr, nullptr, 100001);
    Start();
    game.Find(100001)->StartPath(path, 60, 1, 0, /*relative*/ true, 0);
    game.TakeLog();
    World()->Step(Physics_GameSpeed(), true);
    EXPECT_EQ(game.TakeLog(), (std::vector<std::string>{"end:100001"}));
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->y, 120.0f);
    Paths_Free();
}

TEST_F(PhysicsGame, ABodyWithAPathRecordButNoPathStandsOnItsInstance) {
    const int32_t path = DownPath();
    const int32_t o = game.Object("oLift");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    game.Place(room, o, 300, 100, nullptr, nullptr, 100002);
    Start();
    CInstance* lift = game.Find(100001);
    CInstance* mover = game.Find(100002);
    Bind(Box(5, 0), lift);
    lift->PathRecord(); // a record without a path, as a time line leaves one
    mover->StartPath(path, 20, 1, 0, /*relative*/ true, 0);
    // The body is moved away behind the instance's back; the path pass of
    // the next step puts it back where the instance stands.
    Body(lift)->body->SetTransform(b2Vec2(50.0f, 50.0f), 0.0f);
    World()->Step(Physics_GameSpeed(), true);
    EXPECT_NEAR(Body(lift)->body->GetPosition().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(lift->x, 100.0f);
    EXPECT_FLOAT_EQ(lift->y, 100.0f);
    Paths_Free();
}

TEST_F(PhysicsGame, ARoomsWorldStepsAtTheSpeedItsEntryWasMadeWith) {
    // The clock or the room's speed changed before the world is first asked
    // for: the world keeps the header's game speed (version-2 runtime) or
    // the entry's room speed (otherwise).
    game.RoomResource(room)->speed = 30;
    Start();
    const bool wasVersion2 = g_GameData.version2Runtime;
    const double wasSpeed = g_GameData.gameSpeed;
    const double wasClock = g_GameClock.GetSpeed();
    g_GameData.gameSpeed = 60;
    g_GameClock.SetSpeed(20);
    Run_Room()->speed = 15;
    for (auto [version2, expected] : {std::pair{true, 60}, std::pair{false, 30}}) {
        g_GameData.version2Runtime = version2;
        Physics_RoomGone(Run_Room()); // asked for afresh below
        ASSERT_NE(World(), nullptr);
        EXPECT_EQ(World()->update_speed, expected) << version2;
    }
    g_GameData.version2Runtime = wasVersion2;
    g_GameData.gameSpeed = wasSpeed;
    g_GameClock.SetSpeed(wasClock);
}

TEST_F(PhysicsGame, NoIterationsSolveNoContacts) {
    const int32_t ball = game.Object("oBall");
    const int32_t floor = game.Object("oFloor");
    game.On(ball, kCollision, floor, [](CInstance*, CInstance*) {});
    game.Place(room, floor, 100, 120, nullptr, nullptr, 100001);
    game.Place(room, ball, 100, 100, nullptr, nullptr, 100002);
    game.RoomResource(room)->gravity_y = 10;
    Start();
    Bind(Box(10, 0), game.Find(100001));
    Bind(Box(5, 1), game.Find(100002));
    calls.Run("physics_world_update_iterations", {0.0});
    EXPECT_EQ(World()->iterations, 0);
    game.Frames(60);
    EXPECT_GT(game.Find(100002)->y, 110.0f); // sank into the floor
}

TEST_F(PhysicsGame, TestOverlapPlacesSelfAndTestsTheTargets) {
    const int32_t o = game.Object("oBlock");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    game.Place(room, o, 200, 100, nullptr, nullptr, 100002);
    Start();
    const int32_t f = Box(10, 1);
    Bind(f, game.Find(100001));
    Bind(f, game.Find(100002));
    CInstance* self = game.Find(100001);
    EXPECT_EQ(calls.Real("physics_test_overlap", {150, 100, 0, 100002}, self), 0.0);
    EXPECT_EQ(calls.Real("physics_test_overlap", {185, 100, 45, 100002}, self), 1.0);
    EXPECT_EQ(calls.Real("physics_test_overlap", {100, 100, 0, -1}, self), 1.0); // -1 is self
    // A place that is no number is the library's to answer (it finds the
    // two boxes overlapping there).
    EXPECT_EQ(calls.Real("physics_test_overlap", {std::nan(""), 100, 0, 100002}, self), 1.0);
}

TEST_F(PhysicsGame, WorldBuiltinsWithoutAWorldReport) {
    game.RoomResource(room)->has_physics_world = false;
    Start();
    calls.Run("physics_world_gravity", {0.0, 1.0});
    EXPECT_TRUE(calls.Reported("The current room does not have a physics world representation"));
    calls.Run("physics_pause_enable", {1.0});
    EXPECT_TRUE(calls.Reported("physics_pause_enable() The current room does not have a physics world representation"));
    calls.Run("physics_world_create", {0.2});
    ASSERT_NE(World(), nullptr);
    EXPECT_FLOAT_EQ(World()->pixels_to_metres, 0.2f);
}

TEST_F(PhysicsGame, TheThirtyThirdCategoryIsReportedAndCollidesWithNothing) {
    const int32_t target = game.Object("oTarget");
    std::vector<int32_t> objects;
    for (int32_t i = 0; i < 33; ++i) {
        objects.push_back(game.Object(("oCat" + std::to_string(i)).c_str()));
        game.On(objects.back(), kCollision, target, [](CInstance*, CInstance*) {});
        game.Place(room, objects.back(), 10 * i, 0, nullptr, nullptr, 100001 + i);
    }
    Start();
    const int32_t f = Box(2, 1);
    for (int32_t i = 0; i < 33; ++i) {
        Bind(f, game.Find(100001 + i));
        EXPECT_EQ(calls.Reported("Unable to assign a collision category for object oCat32."), i == 32) << i;
    }
    b2Fixture* last = Body(game.Find(100033))->body->GetFixtureList();
    EXPECT_EQ(Physics_FixtureFilter(last)->category, 0u);
    EXPECT_EQ(Physics_FixtureFilter(last)->mask, 0u);
    EXPECT_EQ(Body(game.Find(100033))->category, -1);
}

// --- contacts and collision events ------------------------------------------------------------

TEST_F(PhysicsGame, StackedBoxesGiveOneEntryWithAManifoldPerSubStep) {
    const int32_t a = game.Object("oA");
    const int32_t b = game.Object("oB");
    const int32_t floor = game.Object("oFloor");
    std::vector<std::string> events;
    auto log = [&](const char* who) {
        return [&, who](CInstance* self, CInstance* other) {
            events.push_back(std::string(who) + " with " + std::to_string(other->id) + " points " +
                             std::to_string(World()->GetContactPointCount(self)));
        };
    };
    game.On(a, kCollision, b, log("A"));
    game.On(b, kCollision, a, log("B"));
    game.On(a, kCollision, floor, [](CInstance*, CInstance*) {});
    game.Place(room, floor, 100, 200, nullptr, nullptr, 100001);
    game.Place(room, a, 100, 180, nullptr, nullptr, 100002);
    game.Place(room, b, 100, 160, nullptr, nullptr, 100003);
    game.RoomResource(room)->gravity_y = 10;
    Start();
    World()->update_speed = 2 * Physics_GameSpeed(); // two sub-steps
    const int32_t ground = Box(10, 0);
    Bind(ground, game.Find(100001));
    const int32_t box = Box(10, 1);
    Bind(box, game.Find(100002));
    Bind(box, game.Find(100003));
    game.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"A with 100003 points 4", "B with 100002 points 4"}));
    // Outside an event there is no contact.
    float x = 0.0f, y = 0.0f;
    EXPECT_EQ(World()->GetContactPointCount(game.Find(100002)), 0);
    EXPECT_FALSE(World()->GetContactPoint(game.Find(100002), 0, &x, &y));
}

TEST_F(PhysicsGame, ASensorContactHasNoPoints) {
    const int32_t a = game.Object("oSensor");
    const int32_t b = game.Object("oBody");
    std::vector<int32_t> points;
    game.On(a, kCollision, b, [&](CInstance* self, CInstance*) { points.push_back(World()->GetContactPointCount(self)); });
    game.Place(room, a, 100, 100, nullptr, nullptr, 100001);
    game.Place(room, b, 104, 100, nullptr, nullptr, 100002);
    Start();
    const int32_t sensor = Box(10, 1);
    calls.Run("physics_fixture_set_sensor", {double(sensor), 1.0});
    Bind(sensor, game.Find(100001));
    Bind(Box(10, 1), game.Find(100002));
    game.Frames(3);
    EXPECT_EQ(points, (std::vector<int32_t>{0})); // recorded once, when it began
}

TEST_F(PhysicsGame, AnEventThatDestroysTheOtherDoesNotStopItsEvent) {
    const int32_t a = game.Object("oA");
    const int32_t b = game.Object("oB");
    std::vector<std::string> events;
    game.On(a, kCollision, b, [&](CInstance*, CInstance* other) {
        events.push_back("A");
        Instance_DestroyWithEvents(other);
    });
    game.On(b, kCollision, a, [&](CInstance*, CInstance*) { events.push_back("B"); });
    TouchingBoxes(a, b);
    game.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B"}));
}

// The second event of an entry is performed for the object the first
// instance is of by then: one that the first event changed into another
// object is met as that object.
TEST_F(PhysicsGame, TheSecondEventMeetsTheObjectTheFirstBecame) {
    const int32_t a = game.Object("oA");
    const int32_t b = game.Object("oB");
    const int32_t c = game.Object("oC");
    std::vector<std::string> events;
    game.On(a, kCollision, b, [&](CInstance* self, CInstance*) {
        events.push_back("A");
        self->ChangeObject(c);
    });
    game.On(b, kCollision, a, [&](CInstance*, CInstance*) { events.push_back("B with A"); });
    game.On(b, kCollision, c, [&](CInstance*, CInstance*) { events.push_back("B with C"); });
    TouchingBoxes(a, b);
    for (int32_t i = 0; i < 3 && events.empty(); ++i) game.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B with C"}));
}

// The first event of an entry takes its own fixture away; the other instance
// of the entry, whose fixture stands, still reads the contact's points.
TEST_F(PhysicsGame, AContactStillAnswersTheSideWhoseFixtureStands) {
    const int32_t a = game.Object("oA");
    const int32_t b = game.Object("oB");
    std::vector<int32_t> points;
    const auto event = [&](CInstance* self, CInstance*) {
        points.push_back(World()->GetContactPointCount(self));
        if (points.size() == 1) {
            EXPECT_EQ(calls.Real("physics_remove_fixture", {-1.0, 0.0}, self), 1.0);
        }
    };
    game.On(a, kCollision, b, event);
    game.On(b, kCollision, a, event);
    TouchingBoxes(a, b);
    for (int32_t i = 0; i < 3 && points.empty(); ++i) game.Frame();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_GT(points[0], 0);
    EXPECT_EQ(points[1], points[0]);
}

// --- bodies -------------------------------------------------------------------------------------------

TEST_F(PhysicsGame, DensityZeroMakesAStaticBodyThatStaysStatic) {
    const int32_t o = game.Object("oWall");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* wall = game.Find(100001);
    EXPECT_EQ(Bind(Box(5, 0), wall), 0);
    EXPECT_EQ(Body(wall)->body->GetType(), b2_staticBody);
    EXPECT_EQ(Bind(Box(5, 2), wall), 1);
    EXPECT_EQ(Body(wall)->body->GetType(), b2_staticBody);
}

TEST_F(PhysicsGame, ObjectsWithoutEventsPassThroughUnlessTheyShareAPositiveGroup) {
    const int32_t floor = game.Object("oFloor");
    const int32_t ball = game.Object("oBall");
    game.Place(room, floor, 100, 120, nullptr, nullptr, 100001);
    game.Place(room, ball, 100, 100, nullptr, nullptr, 100002);
    game.Place(room, floor, 300, 120, nullptr, nullptr, 100003);
    game.Place(room, ball, 300, 100, nullptr, nullptr, 100004);
    game.RoomResource(room)->gravity_y = 10;
    Start();
    Bind(Box(10, 0), game.Find(100001));
    Bind(Box(5, 1), game.Find(100002));
    const int32_t groundGroup = Box(10, 0), ballGroup = Box(5, 1);
    calls.Run("physics_fixture_set_collision_group", {double(groundGroup), 3.0});
    calls.Run("physics_fixture_set_collision_group", {double(ballGroup), 3.0});
    Bind(groundGroup, game.Find(100003));
    Bind(ballGroup, game.Find(100004));
    game.Frames(60);
    EXPECT_GT(game.Find(100002)->y, 140.0f);  // fell through
    EXPECT_NEAR(game.Find(100004)->y, 105.0f, 0.5f); // rests on the floor
}

TEST_F(PhysicsGame, BindingATargetBindsEveryInstance) {
    const int32_t o = game.Object("oCrate");
    for (int32_t i = 0; i < 3; ++i) game.Place(room, o, 50 * i, 0, nullptr, nullptr, 100001 + i);
    const int32_t caller = game.Object("oCaller");
    game.Place(room, caller, 0, 300, nullptr, nullptr, 100010);
    Start();
    const int32_t f = Box(5, 1);
    EXPECT_EQ(calls.Real("physics_fixture_bind", {double(f), double(o)}, game.Find(100010)), 0.0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NE(Body(game.Find(100001 + i)), nullptr);
    EXPECT_EQ(Body(game.Find(100010)), nullptr);
    // -2 names the calling instance itself.
    EXPECT_EQ(calls.Real("physics_fixture_bind", {double(f), -2.0}, game.Find(100010)), 0.0);
    EXPECT_NE(Body(game.Find(100010)), nullptr);
    EXPECT_EQ(calls.Real("physics_fixture_bind", {9999.0, -1.0}, game.Find(100010)), -1.0);
    EXPECT_TRUE(calls.Reported("The physics fixture does not exist"));
}

TEST_F(PhysicsGame, MaterialsAndVelocities) {
    const int32_t o = game.Object("oThing");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* in = game.Find(100001);
    const int32_t n = Bind(Box(5, 0), in);
    calls.Run("physics_set_friction", {double(n), -1.0}, in);
    EXPECT_EQ(calls.Real("physics_get_friction", {double(n)}, in), 0.0);
    EXPECT_EQ(calls.Real("physics_get_density", {42.0}, in), 0.0); // no such fixture
    // A velocity on a static body makes it kinematic and moving.
    Body(in)->SetLinearVelocity(1.0f, 0.0f);
    EXPECT_EQ(Body(in)->body->GetType(), b2_kinematicBody);
    game.Frames(Physics_GameSpeed()); // one second
    EXPECT_NEAR(in->x, 110.0f, 0.01f);
    // Without a body the body built-ins report.
    const int32_t other = game.Object("oNone");
    CInstance* bare = Instance_Create(other, 0, 0);
    EXPECT_EQ(calls.Real("physics_get_density", {0.0}, bare), -1.0);
    EXPECT_TRUE(calls.Reported("The instance does not have an associated physics representation"));
}

// A body goes wherever its position is set, a thousand kilometres out and
// beyond included, also to a position that is no number.
TEST_F(PhysicsGame, ABodysPositionIsSetFarOut) {
    const int32_t o = game.Object("oThing");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* in = game.Find(100001);
    Bind(Box(5, 1), in);
    for (const float metres : {1.0e6f, 2.5e7f, -3.0e9f}) {
        Body(in)->SetPosition(metres, 4.0f);
        EXPECT_EQ(Body(in)->body->GetPosition().x, metres);
        EXPECT_EQ(Body(in)->body->GetPosition().y, 4.0f);
    }
    Body(in)->SetPosition(std::nanf(""), 5.0f);
    EXPECT_TRUE(std::isnan(Body(in)->body->GetPosition().x));
    EXPECT_EQ(Body(in)->body->GetPosition().y, 5.0f);
    game.Frames(2);
}

// The body built-ins hand the library a value that is no number as they do
// any other, and the game steps on with the body where that puts it.
TEST_F(PhysicsGame, BodyValuesThatAreNoNumberAreTaken) {
    const int32_t o = game.Object("oThing");
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::function<void(CInstance*)> set;
        std::function<float(b2Body*)> read;
    } cases[] = {
        {"force", [&](CInstance* in) { calls.Run("physics_apply_force", {100.0, 100.0, nan, 0.0}, in); },
         [](b2Body* b) { return b->GetPosition().x; }},
        {"impulse", [&](CInstance* in) { calls.Run("physics_apply_impulse", {100.0, 100.0, nan, 0.0}, in); },
         [](b2Body* b) { return b->GetLinearVelocity().x; }},
        {"local impulse", [&](CInstance* in) { calls.Run("physics_apply_local_impulse", {0.0, 0.0, 0.0, nan}, in); },
         [](b2Body* b) { return b->GetLinearVelocity().y; }},
        {"torque", [&](CInstance* in) { calls.Run("physics_apply_torque", {nan}, in); },
         [](b2Body* b) { return b->GetAngle(); }},
        {"angular impulse", [&](CInstance* in) { calls.Run("physics_apply_angular_impulse", {nan}, in); },
         [](b2Body* b) { return b->GetAngularVelocity(); }},
        {"linear velocity", [&](CInstance* in) { Body(in)->SetLinearVelocity(std::nanf(""), 0.0f); },
         [](b2Body* b) { return b->GetLinearVelocity().x; }},
        {"angular velocity", [&](CInstance* in) { Body(in)->SetAngularVelocity(std::nanf("")); },
         [](b2Body* b) { return b->GetAngularVelocity(); }},
        {"rotation", [&](CInstance* in) { Body(in)->SetRotation(std::nanf("")); },
         [](b2Body* b) { return b->GetAngle(); }},
        {"friction", [&](CInstance* in) { calls.Run("physics_set_friction", {0.0, nan}, in); },
         [](b2Body* b) { return b->GetFixtureList()->GetFriction(); }},
        {"restitution", [&](CInstance* in) { calls.Run("physics_set_restitution", {0.0, nan}, in); },
         [](b2Body* b) { return b->GetFixtureList()->GetRestitution(); }},
    };
    const int32_t count = static_cast<int32_t>(std::size(cases));
    for (int32_t i = 0; i < count; ++i) game.Place(room, o, 100, 100 + 50 * i, nullptr, nullptr, 100001 + i);
    Start();
    const int32_t box = Box(5, 1);
    int32_t id = 100001;
    for (const Case& c : cases) {
        CInstance* in = game.Find(id++);
        Bind(box, in);
        c.set(in);
    }
    game.Frames(2);
    id = 100001;
    for (const Case& c : cases) EXPECT_TRUE(std::isnan(c.read(Body(game.Find(id++))->body))) << c.what;
    EXPECT_EQ(calls.Report(), "");
}

// Every force, impulse and torque wakes its body afresh, so a body pushed
// on every step never falls asleep, however gently it is pushed.
TEST_F(PhysicsGame, ABodyPushedOnEveryStepStaysAwake) {
    const int32_t o = game.Object("oThing");
    const char* pushes[] = {"physics_apply_force", "physics_apply_impulse", "physics_apply_local_force",
                            "physics_apply_local_impulse", "physics_apply_torque", "physics_apply_angular_impulse"};
    for (int32_t i = 0; i < 6; ++i) game.Place(room, o, 100 + 100 * i, 100, nullptr, nullptr, 100001 + i);
    Start();
    const int32_t box = Box(5, 1);
    for (int32_t i = 0; i < 6; ++i) Bind(box, game.Find(100001 + i));
    for (int32_t frame = 0; frame < 2 * Physics_GameSpeed(); ++frame) {
        for (int32_t i = 0; i < 6; ++i) {
            CInstance* in = game.Find(100001 + i);
            if (i < 4)
                calls.Run(pushes[i], {in->x, in->y, 1.0e-6, 0.0}, in);
            else
                calls.Run(pushes[i], {1.0e-6}, in);
        }
        game.Frame();
        for (int32_t i = 0; i < 6; ++i)
            ASSERT_TRUE(Body(game.Find(100001 + i))->body->IsAwake()) << pushes[i] << " frame " << frame;
    }
}

// A template's friction and restitution bind whatever their value, to a new
// body and to one that has a fixture already.
TEST_F(PhysicsGame, MaterialsThatAreNoNumberBind) {
    const int32_t o = game.Object("oThing");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* in = game.Find(100001);
    const int32_t f = Box(5, 1);
    calls.Run("physics_fixture_set_friction", {double(f), std::nan("")});
    calls.Run("physics_fixture_set_restitution", {double(f), INFINITY});
    EXPECT_EQ(Bind(f, in), 0);
    EXPECT_EQ(Bind(f, in), 1);
    EXPECT_EQ(calls.Report(), "");
    EXPECT_TRUE(std::isnan(calls.Real("physics_get_friction", {1.0}, in)));
    EXPECT_EQ(calls.Real("physics_get_restitution", {0.0}, in), INFINITY);
    game.Frames(2);
}

TEST_F(PhysicsGame, PolygonPointsMustTurnClockwiseOnScreen) {
    Start();
    const int32_t f = static_cast<int32_t>(calls.Real("physics_fixture_create", {}));
    calls.Run("physics_fixture_set_polygon_shape", {double(f)});
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}}) {
        calls.Run("physics_fixture_add_point", {double(f), x, y});
        EXPECT_EQ(calls.Report(), "");
    }
    const int32_t g = static_cast<int32_t>(calls.Real("physics_fixture_create", {}));
    calls.Run("physics_fixture_set_polygon_shape", {double(g)});
    calls.Run("physics_fixture_add_point", {double(g), 0, 0});
    calls.Run("physics_fixture_add_point", {double(g), 0, 10});
    EXPECT_EQ(calls.Report(), "");
    calls.Run("physics_fixture_add_point", {double(g), 10, 10});
    EXPECT_TRUE(calls.Reported("The fixture must be a polygon shape, convex, ordered clockwise"));
}

TEST_F(PhysicsGame, ANinthPolygonPointIsRefused) {
    Start();
    const int32_t f = static_cast<int32_t>(calls.Real("physics_fixture_create", {}));
    calls.Run("physics_fixture_set_polygon_shape", {double(f)});
    for (int32_t i = 0; i < 8; ++i) {
        const double a = -2.0 * 3.14159265 * i / 8.0; // clockwise on screen
        calls.Run("physics_fixture_add_point", {double(f), 20 * std::cos(a), -20 * std::sin(a)});
        ASSERT_EQ(calls.Report(), "") << i;
    }
    calls.Run("physics_fixture_add_point", {double(f), 0, 0});
    EXPECT_TRUE(calls.Reported("no more than 8 points"));
    EXPECT_EQ(PhysicsFixture_Find(f)->points.size(), 8u);
    // A polygon shape after chain points starts empty.
    calls.Run("physics_fixture_set_chain_shape", {double(f), 0.0});
    calls.Run("physics_fixture_add_point", {double(f), 0, 0});
    calls.Run("physics_fixture_add_point", {double(f), 5, 0});
    calls.Run("physics_fixture_set_polygon_shape", {double(f)});
    EXPECT_TRUE(PhysicsFixture_Find(f)->points.empty());
}

// A shape the library would assert on is refused at the bind, and nothing
// is bound; every shape it takes binds, however small, thin or large (the
// world at 0.1 metres a pixel: 0.04 pixels is 4 mm, below the library's
// 5 mm slop, which only a chain's neighbouring points must keep), and the
// world steps with them all in one place, colliding.
TEST_F(PhysicsGame, OnlyShapesTheLibraryAssertsOnAreRefused) {
    const int32_t o = game.Object("oThing");
    int32_t contacts = 0;
    game.On(o, kCollision, o, [&](CInstance*, CInstance*) { ++contacts; });
    Start();
    enum Shape { kChain, kPolygon, kCircle, kBox, kEdge };
    const double nan = std::nan("");
    struct Case {
        const char* what;
        Shape shape;
        std::vector<std::pair<double, double>> points; // pixels; a circle's radius or a box's halves first
        double density;
        bool taken;
        const char* refusal = nullptr; // what a refused one reports, when it is the shape's own text
    } cases[] = {
        {"two equal chain points", kChain, {{1, 1}, {1, 1}}, 0, false, "Physics fixture has an invalid chain"},
        {"chain points 4 mm apart", kChain, {{0, 0}, {0.04, 0}}, 0, false, "Physics fixture has an invalid chain"},
        {"one chain point", kChain, {{1, 1}}, 0, false},
        {"edge of two equal points", kEdge, {{1, 1}, {1, 1}}, 0, true},
        {"edge of 4 mm", kEdge, {{0, 0}, {0.04, 0}}, 0, true},
        {"edge with a point that is no number", kEdge, {{nan, 0}, {1, 0}}, 0, false,
         "Physics fixture has an invalid edge"},
        {"dense circle of radius 1e6 m", kCircle, {{1e7, 0}}, 1, true},
        {"static circle of radius 5e7 m", kCircle, {{5e8, 0}}, 0, true},
        {"static circle of radius 1e9 m", kCircle, {{1e10, 0}}, 0, true},
        {"static circle of radius 5e13 m", kCircle, {{5e14, 0}}, 0, true},
        {"circle of radius 1e15 m", kCircle, {{1e16, 0}}, 0, false, "Physics fixture has an invalid circle radius"},
        {"static box of half size 5e8 m", kBox, {{5e9, 5e9}}, 0, true},
        {"box of half size 1e10 m", kBox, {{1e11, 1e11}}, 0, false, "Physics fixture has an invalid box size"},
        {"edge 5e8 m out", kEdge, {{5e9, 0}, {5e9, 10}}, 0, true},
        {"edge with a point 2e9 m out", kEdge, {{2e10, 0}, {1, 0}}, 0, false, "Physics fixture has an invalid edge"},
        {"circle of infinite radius", kCircle, {{HUGE_VAL, 0}}, 0, false,
         "Physics fixture has an invalid circle radius"},
        {"circle of a radius that is no number", kCircle, {{nan, 0}}, 0, false,
         "Physics fixture has an invalid circle radius"},
        {"polygon points on one line", kPolygon, {{0, 0}, {10, 0}, {20, 0}}, 1, false},
        {"polygon points welded into one", kPolygon, {{0, 0}, {0.01, 0}, {0.01, 0.01}}, 1, false},
        {"a sliver of no area", kPolygon, {{0, 0}, {100, 0}, {200, 1e-7}}, 0, false},
        {"a dense box of no size", kBox, {{0, 0}}, 1, false},
        {"polygon with a middle point on an edge", kPolygon, {{0, 0}, {10, 0}, {20, 0}, {20, 20}}, 1, true},
        {"polygon of sides below the slop", kPolygon, {{0, 0}, {0.04, 0}, {0.04, 0.04}}, 0, true},
        {"circle of radius 0", kCircle, {{0, 0}}, 1, true},
        {"circle of negative radius", kCircle, {{-1, 0}}, 1, true},
        {"dense box of half size 4 mm", kBox, {{0.04, 0.04}}, 1, true},
        {"static box of no size", kBox, {{0, 0}}, 0, true},
        {"box of negative density", kBox, {{5, 5}}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* in = Instance_Create(o, 100, 100);
        const int32_t f = static_cast<int32_t>(calls.Real("physics_fixture_create", {}));
        switch (c.shape) {
        case kChain:
            calls.Run("physics_fixture_set_chain_shape", {double(f), 0.0});
            break;
        case kPolygon:
            calls.Run("physics_fixture_set_polygon_shape", {double(f)});
            break;
        case kCircle:
            calls.Run("physics_fixture_set_circle_shape", {double(f), c.points[0].first});
            break;
        case kBox:
            calls.Run("physics_fixture_set_box_shape", {double(f), c.points[0].first, c.points[0].second});
            break;
        case kEdge:
            calls.Run("physics_fixture_set_edge_shape",
                      {double(f), c.points[0].first, c.points[0].second, c.points[1].first, c.points[1].second});
            break;
        }
        if (c.shape == kChain || c.shape == kPolygon)
            for (auto [x, y] : c.points) calls.Run("physics_fixture_add_point", {double(f), x, y});
        ASSERT_EQ(calls.Report(), "") << "the points are clockwise on screen";
        calls.Run("physics_fixture_set_density", {double(f), c.density});
        if (c.taken) {
            EXPECT_EQ(Bind(f, in), 0);
            EXPECT_EQ(calls.Report(), "");
            EXPECT_NE(Body(in), nullptr);
            if (Body(in) != nullptr) {
                EXPECT_EQ(Body(in)->body->GetType(), c.density > 0 ? b2_dynamicBody : b2_staticBody);
            }
        } else {
            EXPECT_EQ(Bind(f, in), -1);
            const std::string report = calls.Report();
            EXPECT_NE(report, "");
            if (c.refusal != nullptr) {
                EXPECT_NE(report.find(c.refusal), std::string::npos) << report;
            }
            EXPECT_EQ(in->physics, nullptr);
        }
    }
    game.Frames(5);
    EXPECT_GT(contacts, 0);
}

// Too few polygon points are a fatal runtime error, reported with the
// header of the event it happened in; a template without shape is shown as
// its text alone, fatal too.
TEST_F(PhysicsGame, BindsWithoutAShapeToBindAreFatal) {
    const int32_t o = game.Object("oThing");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* in = game.Find(100001);
    const int32_t f = static_cast<int32_t>(calls.Real("physics_fixture_create", {}));
    calls.Run("physics_fixture_set_polygon_shape", {double(f)});
    calls.Run("physics_fixture_add_point", {double(f), 0, 0});
    calls.Run("physics_fixture_add_point", {double(f), 10, 0});
    EXPECT_EQ(Bind(f, in), -1);
    const std::string report = calls.Report();
    EXPECT_NE(report.find("FATAL ERROR in"), std::string::npos) << report;
    EXPECT_NE(report.find("\n\n\nToo few vertices in polygon shape fixture for oThing"), std::string::npos) << report;
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_EQ(Bind(static_cast<int32_t>(calls.Real("physics_fixture_create", {})), in), -1);
    EXPECT_EQ(calls.Report(), "No fixture shape data present for oThing\n");
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_EQ(in->physics, nullptr);
}

// A body made from its object's shape is bound from a template of the
// table (the next template takes the number after it) with every point of
// the shape, also when they turn the wrong way, which is reported; a shape
// kind the object does not know binds no shape.
TEST_F(PhysicsGame, ObjectBodiesTakeATemplateNumberAndEveryPoint) {
    const int32_t sprite = Sprite_CreateEmpty();
    const int32_t o = game.Object("oShape");
    CObjectDef* def = Object_Find(o);
    def->sprite_index = sprite;
    def->uses_physics = true;
    def->physics_shape = 2;
    def->physics_density = 1.0f;
    def->physics_point_count = 4;
    def->physics_points = new PhysicsPoint[4]{{0, 0}, {0, 10}, {10, 10}, {10, 0}}; // anti-clockwise on screen
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    const int32_t before = PhysicsFixture_Create()->fixture_id;
    PhysicsFixture_Delete(before);
    Physics_RegisterBuiltins(); // placed instances get their bodies at the room's start
    Start();
    ASSERT_NE(Body(game.Find(100001)), nullptr);
    const b2Fixture* fixture = Body(game.Find(100001))->body->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count, 4);
    EXPECT_EQ(PhysicsFixture_Find(before + 1), nullptr);
    EXPECT_EQ(calls.Real("physics_fixture_create", {}), before + 2);

    def->physics_shape = 3;
    const std::string report = valuetest::ErrorReportOf([&] { Instance_Create(o, 50, 50); });
    EXPECT_EQ(report, "No fixture shape data present for oShape\n");
    Sprite_FreeAll();
}

// Every built-in reads its arguments first to last, so of two that hold no
// number the error names the earlier one.
TEST_F(PhysicsGame, ArgumentsAreReadFirstToLast) {
    const int32_t o = game.Object("oThing");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    game.Place(room, o, 200, 100, nullptr, nullptr, 100002);
    Start();
    CInstance* in = game.Find(100001);
    const int32_t box = Box(5, 1);
    Bind(box, in);
    Bind(box, game.Find(100002));
    const double j = calls.Real("physics_joint_distance_create", {100001, 100002, 100, 100, 200, 100, 0});
    const ScriptValue u; // undefined: no number
    const ScriptValue f = Real(box), id1 = Real(100001), id2 = Real(100002), z = Real(0), one = Real(1);
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        int first;
    };
    const Case cases[] = {
        {"physics_fixture_set_box_shape", {f, u, u}, 2},
        {"physics_fixture_set_edge_shape", {f, u, z, z, u}, 2},
        {"physics_fixture_add_point", {f, u, u}, 2},
        {"physics_fixture_bind", {u, u}, 1},
        {"physics_fixture_bind_ext", {f, z, u, u}, 3},
        {"physics_set_density", {u, u}, 1},
        {"physics_set_friction", {u, u}, 1},
        {"physics_set_restitution", {u, u}, 1},
        {"physics_mass_properties", {u, z, z, u}, 1},
        {"physics_joint_distance_create", {id1, id2, u, u, z, z, z}, 3},
        {"physics_joint_rope_create", {id1, id2, z, z, z, u, u, z}, 6},
        {"physics_joint_revolute_create", {id1, id2, z, z, u, u, z, z, z, z, z}, 5},
        {"physics_joint_prismatic_create", {id1, id2, z, z, one, z, z, z, z, u, u, z, z}, 10},
        {"physics_joint_pulley_create", {id1, id2, z, z, z, z, u, u, z, z, one, z}, 7},
        {"physics_joint_wheel_create", {id1, id2, z, z, one, z, z, z, z, u, u, z}, 10},
        {"physics_joint_weld_create", {id1, id2, z, z, u, u, z, z}, 5},
        {"physics_joint_friction_create", {id1, id2, z, z, u, u, z}, 5},
        {"physics_joint_set_value", {Real(j), u, u}, 2},
    };
    for (const Case& c : cases) {
        const std::string error = valuetest::ErrorMessageOf([&] { calls.Call(c.name, c.args, in); });
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << c.name << ": " << error;
    }
}

TEST_F(PhysicsGame, RemovingAFixtureTwice) {
    const int32_t o = game.Object("oThing");
    game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
    Start();
    CInstance* in = game.Find(100001);
    const int32_t n = Bind(Box(5, 1), in);
    EXPECT_EQ(calls.Real("physics_remove_fixture", {-1.0, double(n)}, in), 1.0);
    EXPECT_EQ(calls.Real("physics_remove_fixture", {-1.0, double(n)}, in), 0.0);
    EXPECT_EQ(Body(in)->body->GetFixtureList(), nullptr);
}

TEST_F(PhysicsGame, FilterWordsAboveBitFifteen) {
    PhysicsFilter a{1u << 20, 1u << 21, 0};
    PhysicsFilter b{1u << 21, 1u << 20, 0};
    PhysicsFilter c{1u << 21, 1u << 22, 0};
    EXPECT_TRUE(PhysicsFilter_Collide(a, b));
    EXPECT_FALSE(PhysicsFilter_Collide(a, c));
    PhysicsFilter g1{0, 0, 4}, g2{0, 0, 4}, n1{0xFFFFFFFF, 0xFFFFFFFF, -4}, n2{0xFFFFFFFF, 0xFFFFFFFF, -4};
    EXPECT_TRUE(PhysicsFilter_Collide(g1, g2));
    EXPECT_FALSE(PhysicsFilter_Collide(n1, n2));

    // The same words in a running world: a ball over a floor.
    const int32_t floor = game.Object("oFloor");
    const int32_t ball = game.Object("oBall");
    game.Place(room, floor, 100, 120, nullptr, nullptr, 100001);
    game.Place(room, ball, 100, 100, nullptr, nullptr, 100002);
    game.Place(room, floor, 300, 120, nullptr, nullptr, 100003);
    game.Place(room, ball, 300, 100, nullptr, nullptr, 100004);
    game.RoomResource(room)->gravity_y = 10;
    Start();
    const int32_t ground = Box(10, 0), box = Box(5, 1);
    for (int32_t id : {100001, 100002, 100003, 100004}) Bind(id % 2 == 1 ? ground : box, game.Find(id));
    auto set = [&](int32_t id, PhysicsFilter f) {
        b2Fixture* fixture = Body(game.Find(id))->body->GetFixtureList();
        *Physics_FixtureFilter(fixture) = f;
        fixture->Refilter();
    };
    set(100001, a);
    set(100002, b);
    set(100003, a);
    set(100004, c);
    game.Frames(60);
    EXPECT_NEAR(game.Find(100002)->y, 105.0f, 0.5f);
    EXPECT_GT(game.Find(100004)->y, 140.0f);
}

// A persistent instance of a physics object gets its body in each room with
// a world that it is carried into, where it stood, whether it comes alone or
// takes over a placed instance of its id.
TEST_F(PhysicsGame, ACarriedPhysicsInstanceGetsItsBodyInTheNextRoom) {
    const int32_t keeper = game.Object("oKeeper", -1, true);
    CObjectDef* def = Object_Find(keeper);
    def->sprite_index = Sprite_CreateEmpty();
    def->uses_physics = true;
    def->physics_shape = 1;
    def->physics_density = 1.0f;
    def->physics_point_count = 4;
    def->physics_points = new PhysicsPoint[4]{{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
    const int32_t alone = game.Room("rAlone");
    const int32_t over = game.Room("rOver");
    for (const int32_t r : {alone, over}) {
        CRoomData* resource = game.RoomResource(r);
        resource->has_physics_world = true;
        resource->pixels_to_metres = 0.1f;
        resource->gravity_x = 0;
        resource->gravity_y = 0;
    }
    game.Place(room, keeper, 30, 40, nullptr, nullptr, 100001);
    game.Place(over, keeper, 200, 200, nullptr, nullptr, 100001);
    Physics_RegisterBuiltins(); // placed instances get their bodies as the room starts
    Start();
    ASSERT_NE(game.Find(100001)->physics, nullptr);
    for (const int32_t next : {alone, over}) {
        SCOPED_TRACE(next == alone ? "alone" : "over a placed instance");
        g_PendingRoom = next;
        game.Frame();
        CInstance* in = game.Find(100001);
        ASSERT_NE(in, nullptr);
        ASSERT_NE(Body(in), nullptr);
        EXPECT_EQ(Physics_BodyInstance(Body(in)->body), in);
        EXPECT_FLOAT_EQ(Body(in)->body->GetPosition().x, 3.0f);
        EXPECT_FLOAT_EQ(Body(in)->body->GetPosition().y, 4.0f);
        EXPECT_EQ(World()->world->GetBodyCount(), 1);
    }
    Sprite_FreeAll();
}

// --- joints ---------------------------------------------------------------------------------------------

class PhysicsJoints : public PhysicsGame {
protected:
    void Make() {
        const int32_t o = game.Object("oLink");
        game.Place(room, o, 100, 100, nullptr, nullptr, 100001);
        game.Place(room, o, 200, 100, nullptr, nullptr, 100002);
        Start();
        a = game.Find(100001);
        b = game.Find(100002);
        const int32_t f = Box(5, 1);
        Bind(f, a);
        Bind(f, b);
    }
    double Value(double joint, int32_t n) { return calls.Real("physics_joint_get_value", {joint, double(n)}); }
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

TEST_F(PhysicsJoints, RevoluteLimitsReadBackInDegrees) {
    Make();
    const double j = calls.Real("physics_joint_revolute_create",
                                {100001, 100002, 150, 100, -45, 45, 1, 0, 0, 0, 0});
    ASSERT_GT(j, 0.0);
    EXPECT_NEAR(Value(j, 19), -45.0, 1e-4);
    EXPECT_NEAR(Value(j, 20), 45.0, 1e-4);
    EXPECT_EQ(Value(j, 21), 1.0);
    EXPECT_EQ(Value(j, 11), 0.0); // a prismatic value
    Body(b)->body->SetTransform(Body(b)->body->GetPosition(), 0.5f);
    EXPECT_NEAR(Value(j, 8), 0.5, 1e-5); // radians
    // A lower limit past the upper one moves both.
    calls.Run("physics_joint_set_value", {j, 19, 60});
    EXPECT_NEAR(Value(j, 20), 60.0, 1e-4);
    // Limits given the wrong way round are kept as they are.
    const double k = calls.Real("physics_joint_revolute_create",
                                {100001, 100002, 150, 100, 45, -45, 1, 0, 0, 0, 0});
    ASSERT_GT(k, 0.0);
    EXPECT_NEAR(Value(k, 19), 45.0, 1e-4);
    EXPECT_NEAR(Value(k, 20), -45.0, 1e-4);
    game.Frames(5);
    EXPECT_EQ(calls.Report(), "");
}

// A motor's or friction's maximum only caps the impulse the solver finds,
// so any finite one is taken, however strong; the bodies stay numbers.
TEST_F(PhysicsJoints, AnyFiniteMaximumMotorOrFrictionCapIsTaken) {
    Make();
    const double j = calls.Real("physics_joint_revolute_create", {100001, 100002, 150, 100, 0, 0, 0, 1e10, 5, 1, 0});
    ASSERT_GT(j, 0.0);
    EXPECT_EQ(Value(j, 10), 1e10);
    const double f = calls.Real("physics_joint_friction_create", {100001, 100002, 150, 100, 1e9, 1e9, 0});
    ASSERT_GT(f, 0.0);
    struct Case {
        double joint;
        int32_t number;
    } cases[] = {{j, 10}, {f, 23}, {f, 24}};
    for (const Case& c : cases) {
        calls.Run("physics_joint_set_value", {c.joint, double(c.number), 1e12});
        EXPECT_FLOAT_EQ(float(Value(c.joint, c.number)), 1e12f) << c.number;
    }
    const double p = calls.Real("physics_joint_prismatic_create",
                                {100001, 100002, 150, 100, 1, 0, 0, 0, 0, 1e9, 5, 1, 0});
    ASSERT_GT(p, 0.0);
    calls.Run("physics_joint_set_value", {p, 14, 1e12});
    EXPECT_FLOAT_EQ(float(Value(p, 14)), 1e12f);
    game.Frames(5);
    EXPECT_TRUE(std::isfinite(Body(b)->body->GetPosition().x));
    EXPECT_TRUE(std::isfinite(Body(b)->body->GetAngularVelocity()));
    EXPECT_EQ(calls.Report(), "");
}

// A wheel joint's speed is the wheel's turn, body B's spin less body A's.
TEST_F(PhysicsJoints, AWheelsJointSpeedIsItsSpin) {
    Make();
    const double j = calls.Real("physics_joint_wheel_create", {100001, 100002, 150, 100, 0, 1, 0, 0, 0, 4, 0.7, 0});
    ASSERT_GT(j, 0.0);
    Body(a)->body->SetAngularVelocity(1.0f);
    Body(b)->body->SetAngularVelocity(3.0f);
    EXPECT_NEAR(Value(j, 12), 2.0, 1e-5);
}

// The reaction and motor values are asked for at 1 / update_speed: a world
// that steps at 0 a second asks at an infinite rate.
TEST_F(PhysicsJoints, ValuesOfAWorldAtNoUpdateSpeed) {
    Make();
    const double j = calls.Real("physics_joint_revolute_create", {100001, 100002, 150, 100, 0, 0, 0, 0, 0, 0, 0});
    calls.Run("physics_world_update_speed", {0});
    for (int32_t n : {4, 5, 6, 9}) EXPECT_FALSE(std::isfinite(Value(j, n))) << n;
    calls.Run("physics_world_update_speed", {60});
    for (int32_t n : {4, 5, 6, 9}) EXPECT_EQ(Value(j, n), 0.0) << n;
}

TEST_F(PhysicsJoints, DistanceLengthFollowsTheScale) {
    Make();
    const double j = calls.Real("physics_joint_distance_create", {100001, 100002, 100, 100, 200, 100, 0});
    calls.Run("physics_joint_set_value", {j, 15, 64});
    auto* joint = static_cast<b2DistanceJoint*>(PhysicsJoint_Find(int32_t(j))->joint);
    EXPECT_NEAR(joint->GetLength(), 6.4f, 1e-5f);
    EXPECT_NEAR(Value(j, 15), 64.0, 1e-4);
    // Frequency and damping ratio are kept as given.
    calls.Run("physics_joint_set_value", {j, 18, 4});
    calls.Run("physics_joint_set_value", {j, 17, 0.5});
    EXPECT_EQ(Value(j, 18), 4.0);
    EXPECT_EQ(Value(j, 17), 0.5);
    EXPECT_GT(joint->GetStiffness(), 0.0f);
}

// A distance joint without a spring (a frequency of 0 or less) holds its
// bodies at its length; one given a frequency springs about it.
TEST_F(PhysicsJoints, ADistanceJointWithAFrequencySprings) {
    Make();
    const double rigid = calls.Real("physics_joint_distance_create", {100001, 100002, 100, 100, 200, 100, 0});
    calls.Run("physics_joint_set_value", {rigid, 18, -1});
    EXPECT_EQ(Value(rigid, 18), -1.0);
    calls.Run("physics_joint_set_value", {rigid, 15, 50});
    game.Frames(5);
    EXPECT_NEAR(b->x - a->x, 50.0f, 1.0f);
    calls.Run("physics_joint_delete", {rigid});
    const double spring = calls.Real("physics_joint_distance_create", {100001, 100002, a->x, 100, b->x, 100, 0});
    calls.Run("physics_joint_set_value", {spring, 18, 1});
    calls.Run("physics_joint_set_value", {spring, 15, 100});
    game.Frames(5);
    EXPECT_GT(b->x - a->x, 51.0f);
    EXPECT_LT(b->x - a->x, 70.0f); // a 1 Hz spring, a twelfth of a second on
    EXPECT_NEAR(Value(spring, 15), 100.0, 1e-3);
    game.Frames(25);
    EXPECT_GT(b->x - a->x, 100.0f); // past its length half a period on
}

TEST_F(PhysicsJoints, ARopeHoldsBodiesAtMostItsLengthApart) {
    Make();
    const double j = calls.Real("physics_joint_rope_create", {100001, 100002, 100, 100, 200, 100, 150, 0});
    ASSERT_GT(j, 0.0);
    EXPECT_EQ(PhysicsJoint_Find(int32_t(j))->kind, PHYSICS_JOINT_ROPE);
    EXPECT_NEAR(Value(j, 22), 150.0, 1e-3);
    EXPECT_EQ(Value(j, 15), 0.0); // a rope is no distance joint to the built-ins
    // Its length reads back as given, also where the library holds it at
    // its slop.
    const double slack = calls.Real("physics_joint_rope_create", {100001, 100002, 100, 100, 200, 100, 0, 0});
    EXPECT_EQ(Value(slack, 22), 0.0);
    calls.Run("physics_joint_set_value", {slack, 22, 64});
    EXPECT_NEAR(Value(slack, 22), 64.0, 1e-4);
    calls.Run("physics_joint_set_value", {slack, 22, 0});
    EXPECT_EQ(Value(slack, 22), 0.0);
    calls.Run("physics_joint_delete", {slack});
    Body(a)->body->SetType(b2_staticBody);
    Body(b)->SetLinearVelocity(20.0f, 0.0f);
    float farthest = 0.0f;
    for (int32_t i = 0; i < 60; ++i) {
        game.Frame();
        farthest = std::max(farthest, b->x - a->x);
    }
    EXPECT_LT(farthest, 151.0f);
    EXPECT_GT(farthest, 140.0f);
}

TEST_F(PhysicsJoints, BuilderErrors) {
    Make();
    EXPECT_EQ(calls.Real("physics_joint_distance_create", {-3, 100002, 0, 0, 0, 0, 0}), -1.0);
    EXPECT_TRUE(calls.Reported("Unable to find instance: -3"));
    const int32_t bare = game.Object("oBare");
    CInstance* c = Instance_Create(bare, 0, 0);
    EXPECT_EQ(calls.Real("physics_joint_distance_create", {100001, double(c->id), 0, 0, 0, 0, 0}), -1.0);
    EXPECT_TRUE(calls.Reported("physics_joint_distance_create: An instance does not have an associated physics "
                               "representation"))
        << calls.Report();
    EXPECT_EQ(calls.Real("physics_joint_weld_create", {100001, 100001, 0, 0, 0, 0, 0, 0}), -1.0);
    const double rev = calls.Real("physics_joint_revolute_create", {100001, 100002, 150, 100, 0, 0, 0, 0, 0, 0, 0});
    const double dis = calls.Real("physics_joint_distance_create", {100001, 100002, 100, 100, 200, 100, 0});
    EXPECT_EQ(calls.Real("physics_joint_gear_create", {100001, 100002, rev, dis, 1}), -1.0);
    EXPECT_EQ(calls.Real("physics_joint_gear_create", {100001, 100002, rev, 9999, 1}), -1.0);
    EXPECT_TRUE(calls.Reported("A joint does not exist"));
    // Each geared joint's second body must move (the library asserts it).
    Body(b)->body->SetType(b2_staticBody);
    const double still = calls.Real("physics_joint_revolute_create", {100001, 100002, 150, 100, 0, 0, 0, 0, 0, 0, 0});
    const double pri = calls.Real("physics_joint_prismatic_create", {100002, 100001, 150, 100, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(calls.Real("physics_joint_gear_create", {100001, 100002, still, pri, 1}), -1.0);
    EXPECT_EQ(calls.Real("physics_joint_gear_create", {100001, 100002, pri, still, 1}), -1.0);
}

TEST_F(PhysicsJoints, JointsGoWithTheirInstance) {
    Make();
    const double rev = calls.Real("physics_joint_revolute_create", {100001, 100002, 150, 100, 0, 0, 0, 0, 0, 0, 0});
    const double pri = calls.Real("physics_joint_prismatic_create",
                                  {100001, 100002, 150, 100, 1, 0, -10, 10, 1, 5, 1, 1, 0});
    const double gear = calls.Real("physics_joint_gear_create", {100001, 100002, rev, pri, 2});
    ASSERT_GT(gear, 0.0);
    Instance_DestroyWithEvents(b);
    game.Frame();
    for (double j : {rev, pri, gear}) {
        calls.Run("physics_joint_get_value", {j, 0});
        EXPECT_TRUE(calls.Reported("A joint does not exist")) << j;
    }
    EXPECT_EQ(Body(a)->body->GetJointList(), nullptr);
}

TEST_F(PhysicsJoints, EveryBuilderMakesItsKind) {
    Make();
    struct Case {
        const char* name;
        std::vector<double> args;
        int32_t kind;
    } cases[] = {
        {"physics_joint_pulley_create", {100001, 100002, 100, 0, 200, 0, 0, 0, 0, 0, 1, 0}, PHYSICS_JOINT_PULLEY},
        {"physics_joint_wheel_create", {100001, 100002, 150, 100, 0, 1, 1, 10, 2, 4, 0.7, 0}, PHYSICS_JOINT_WHEEL},
        {"physics_joint_weld_create", {100001, 100002, 150, 100, 90, 4, 0.5, 0}, PHYSICS_JOINT_WELD},
        {"physics_joint_friction_create", {100001, 100002, 150, 100, 3, 2, 0}, PHYSICS_JOINT_FRICTION},
        // What the library takes however little it holds: a pulley side of
        // no length, an axis of no length, a negative friction force.
        {"physics_joint_pulley_create", {100001, 100002, 100, 100, 200, 0, 0, 0, 0, 0, 1, 0}, PHYSICS_JOINT_PULLEY},
        {"physics_joint_prismatic_create", {100001, 100002, 150, 100, 0, 0, -10, 10, 1, 5, 1, 1, 0},
         PHYSICS_JOINT_PRISMATIC},
        {"physics_joint_wheel_create", {100001, 100002, 150, 100, 0, 0, 1, 10, 2, 4, 0.7, 0}, PHYSICS_JOINT_WHEEL},
        {"physics_joint_friction_create", {100001, 100002, 150, 100, -3, -2, 0}, PHYSICS_JOINT_FRICTION},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (double v : c.args) args.push_back(Real(v));
        const double j = calls.Call(c.name, args).real;
        EXPECT_GT(j, 0.0) << c.name;
        if (j > 0.0) {
            EXPECT_EQ(PhysicsJoint_Find(int32_t(j))->kind, c.kind) << c.name;
        }
    }
    game.Frames(5);
    EXPECT_EQ(calls.Report(), "");
}

} // namespace
