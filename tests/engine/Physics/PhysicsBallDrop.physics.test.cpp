// A ball of a physics object dropped on a static floor in a physics room,
// run through the real game step on the virtual clock: it falls, comes to
// rest on the floor, its instance follows its body, and the classic
// collision pass never runs. The trace of its y positions is kept as a
// baseline beside this file (ball_drop.txt).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/Function/Function_Physics.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/GameStep.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BaselineFile.h"
#include "support/GameHarness.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

int32_t g_classicPasses = 0;

void UsePhysics(int32_t object, int32_t sprite, int32_t shape, std::initializer_list<PhysicsPoint> points,
                float density) {
    CObjectDef* def = Object_Find(object);
    def->sprite_index = sprite;
    def->uses_physics = true;
    def->physics_shape = shape;
    def->physics_density = density;
    def->physics_friction = 0.5f;
    def->physics_restitution = 0.0f;
    def->physics_point_count = static_cast<int32_t>(points.size());
    def->physics_points = new PhysicsPoint[points.size()];
    int32_t i = 0;
    for (const PhysicsPoint& p : points) def->physics_points[i++] = p;
}

TEST(PhysicsBallDrop, TheBallFallsAndRestsOnTheFloor) {
    GameHarness game;
    const int32_t sprite = Sprite_CreateEmpty();
    const int32_t ball = game.Object("oBall");
    const int32_t floor = game.Object("oFloor");
    UsePhysics(ball, sprite, 0, {{0, 0}, {8, 8}}, 1.0f);                        // circle of radius 8
    UsePhysics(floor, sprite, 1, {{-100, -8}, {100, -8}, {100, 8}, {-100, 8}}, 0.0f); // static box
    int32_t events = 0;
    game.On(ball, 4, floor, [&](CInstance*, CInstance*) { ++events; });
    const int32_t room = game.Room("rDrop");
    CRoomData* r = game.RoomResource(room);
    r->has_physics_world = true;
    r->pixels_to_metres = 0.1f;
    r->gravity_y = 10;
    game.Place(room, floor, 160, 200);
    game.Place(room, ball, 160, 40);
    Physics_RegisterBuiltins();
    game.Start();
    g_classicPasses = 0;
    GameStep_Hooks().collisionEvents = [] { ++g_classicPasses; };

    CInstance* b = game.InstancesOf("oBall").at(0);
    ASSERT_NE(b->physics, nullptr);
    std::ostringstream trace;
    for (int32_t frame = 0; frame < 120; ++frame) {
        game.Frame();
        char line[64];
        std::snprintf(line, sizeof line, "%d %.3f\n", frame, b->y);
        trace << line;
    }
    // Resting on the floor's top (192) with its radius and the shapes' skins.
    EXPECT_NEAR(b->y, 184.0f, 0.5f);
    float bx = 0.0f, by = 0.0f;
    b->physics->Position(&bx, &by);
    EXPECT_FLOAT_EQ(b->y, by / 0.1f);
    EXPECT_FLOAT_EQ(b->x, 160.0f);
    EXPECT_GT(events, 0);
    EXPECT_EQ(g_classicPasses, 0);
    Sprite_FreeAll();
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/engine/Physics/ball_drop.txt",
                       trace.str(), "frame, y");
}

} // namespace
