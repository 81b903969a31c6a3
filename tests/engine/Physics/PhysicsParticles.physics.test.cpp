// The particle store of the physics world through its built-ins: groups
// by shape and by region, counts, flags, the buffer export's layout,
// settings, and a water column settling in a static box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BuiltinCallSupport.h"
#include "support/GameHarness.h"

namespace {

class PhysicsParticleGame : public ::testing::Test {
protected:
    void SetUp() override {
        room = game.Room("rWater");
        CRoomData* r = game.RoomResource(room);
        r->has_physics_world = true;
        r->pixels_to_metres = 0.1f;
        r->gravity_y = 10;
        wall = game.Object("oWall");
    }
    void Start() {
        game.Start();
        Physics_RegisterBuiltins();
        calls.Run("physics_particle_set_radius", {2.0});
    }
    CPhysicsParticles& Store() { return Physics_CurrentWorld()->Particles(); }
    // A group of the pending shape at (x, y), with flags.
    void Begin(double x, double y, double flags = 0, double angle = 0) {
        calls.Run("physics_particle_group_begin", {flags, 0, x, y, angle, 0, 0, 0, 0xFF8040, 1, 1, 7});
    }
    double End() { return calls.Real("physics_particle_group_end", {}); }

    GameHarness game;
    BuiltinCaller calls;
    int32_t room = -1;
    int32_t wall = -1;
};

TEST_F(PhysicsParticleGame, GroupsByShapeAndTheirCounts) {
    Start();
    Begin(100, 100);
    calls.Run("physics_particle_group_box", {10, 10});
    EXPECT_EQ(End(), 0.0);
    EXPECT_EQ(End(), 1.0); // the definition stays pending
    const double box = calls.Real("physics_particle_group_count", {0});
    EXPECT_EQ(box, 25.0); // a 20 x 20 pixel box at a 4 pixel stride
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 50.0);
    calls.Run("physics_particle_group_circle", {6, 0});
    EXPECT_EQ(End(), 2.0);
    const double circle = calls.Real("physics_particle_group_count", {2});
    EXPECT_GT(circle, 0.0);
    EXPECT_LT(circle, 16.0);
    calls.Run("physics_particle_group_polygon", {0});
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {20, 0}, {20, 20}}) calls.Run("physics_particle_group_add_point", {x, y, 0});
    EXPECT_EQ(End(), 3.0);
    EXPECT_GT(calls.Real("physics_particle_group_count", {3}), 0.0);
    // Deleting group 1 frees its slot; the next group takes it.
    calls.Run("physics_particle_group_delete", {1});
    EXPECT_EQ(calls.Real("physics_particle_group_count", {1}), 0.0);
    EXPECT_EQ(calls.Real("physics_particle_group_count", {99}), 0.0);
    calls.Run("physics_particle_group_box", {10, 10});
    EXPECT_EQ(End(), 1.0);
    // Regions delete what lies inside them.
    auto inside = [&](float cx, float cy, float hw, float hh) {
        int32_t n = 0;
        for (int32_t i = 0; i < Store().Count(); ++i) {
            const b2Vec2 p = Store().Get(i)->position;
            n += std::fabs(p.x - cx) < hw && std::fabs(p.y - cy) < hh ? 1 : 0;
        }
        return n;
    };
    const double before = calls.Real("physics_particle_count", {});
    const int32_t boxed = inside(10.0f, 10.0f, 1.1f, 1.1f);
    ASSERT_GE(boxed, 50 + int32_t(circle));
    calls.Run("physics_particle_delete_region_box", {100, 100, 11, 11});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), before - boxed);
    EXPECT_EQ(inside(10.0f, 10.0f, 1.1f, 1.1f), 0);
    EXPECT_EQ(calls.Real("physics_particle_group_count", {0}), 0.0);
    const double left = calls.Real("physics_particle_count", {});
    calls.Run("physics_particle_delete_region_circle", {110, 110, 100});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 0.0);
    EXPECT_GT(left, 0.0);
}

TEST_F(PhysicsParticleGame, PendingShapeRules) {
    Start();
    Begin(50, 50, 0, 90);
    calls.Run("physics_particle_group_circle", {5, 0});
    calls.Run("physics_particle_group_add_point", {1, 1, 0}); // not a polygon: nothing
    EXPECT_TRUE(Store().group_def.points.empty());
    calls.Run("physics_particle_group_polygon", {0});
    for (int32_t i = 0; i < 10; ++i) calls.Run("physics_particle_group_add_point", {double(i), double(i * i), 0});
    EXPECT_EQ(Store().group_def.points.size(), 8u);
    calls.Run("physics_particle_group_box", {0, 0}); // a zero half size counts as 1 metre
    EXPECT_FLOAT_EQ(Store().group_def.half.x, 1.0f);
    const double g = End();
    EXPECT_NEAR(calls.Real("physics_particle_group_get_angle", {g}), -90.0, 1e-3);
    EXPECT_NEAR(calls.Real("physics_particle_group_get_x", {g}), 50.0, 1e-4);
}

TEST_F(PhysicsParticleGame, FlagsCategoriesAndSettings) {
    Start();
    const double a = calls.Real("physics_particle_create", {0, 10, 10, 0, 0, 0x0000FF, 0.5, 3});
    const double b = calls.Real("physics_particle_create", {0, 30, 10, 0, 0, 0x00FF00, 1, 4});
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    calls.Run("physics_particle_set_category_flags", {4, 2});
    EXPECT_EQ(Store().Get(0)->flags, 0u);
    EXPECT_EQ(Store().Get(1)->flags, 2u);
    calls.Run("physics_particle_set_flags", {0, 4});
    calls.Run("physics_particle_set_flags", {7, 4}); // no such particle
    EXPECT_EQ(Store().Get(0)->flags, 4u);
    calls.Run("physics_particle_set_radius", {3});
    EXPECT_NEAR(calls.Real("physics_particle_get_radius", {}), 3.0, 1e-5);
    calls.Run("physics_particle_set_max_count", {2});
    EXPECT_EQ(calls.Real("physics_particle_get_max_count", {}), 2.0);
    EXPECT_EQ(calls.Real("physics_particle_create", {0, 50, 10, 0, 0, 0, 1, 0}), -1.0);
    calls.Run("physics_particle_set_gravity_scale", {0.5});
    EXPECT_EQ(calls.Real("physics_particle_get_gravity_scale", {}), 0.5);
    calls.Run("physics_particle_set_damping", {0.25});
    EXPECT_EQ(calls.Real("physics_particle_get_damping", {}), 0.25);
    calls.Run("physics_particle_set_density", {2});
    EXPECT_EQ(calls.Real("physics_particle_get_density", {}), 2.0);
    calls.Run("physics_particle_delete", {0});
    calls.Run("physics_particle_delete", {5});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 1.0);
}

TEST_F(PhysicsParticleGame, GetDataWritesThePartsLayoutAndKeepsThePosition) {
    Start();
    calls.Run("physics_particle_create", {1, 10, 20, 0, 0, 0x332211, 1, 9});
    calls.Run("physics_particle_create", {2, 30, 40, 0, 0, 0x665544, 0.5, 8});
    const int32_t buffer = Buffer_Create(64, BUFFER_GROW, 1);
    IBuffer* b = Buffer_Get(buffer);
    b->Seek(0, 4);
    calls.Run("physics_particle_get_data", {double(buffer), 2 | 8});
    EXPECT_EQ(b->Tell(), 4);
    ScriptValue v;
    std::vector<double> got;
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t type : {BUFFER_F32, BUFFER_F32, BUFFER_U32}) {
            ASSERT_TRUE(b->Read(type, &v));
            got.push_back(Arg_GetRealAt(&v, 0));
        }
    }
    EXPECT_EQ(b->Tell(), 4 + 24); // 12 bytes a particle
    EXPECT_NEAR(got[0], 10.0, 1e-4);
    EXPECT_NEAR(got[1], 20.0, 1e-4);
    EXPECT_EQ(got[2], double(0xFF112233u));
    EXPECT_NEAR(got[3], 30.0, 1e-4);
    EXPECT_EQ(got[5], double(0x7F445566u));
    calls.Run("physics_particle_get_data", {9999.0, 2});
    EXPECT_TRUE(calls.Reported("Illegal Buffer Index"));
    Buffer_Delete(buffer);
}

TEST_F(PhysicsParticleGame, WithoutAWorldEveryParticleBuiltinSaysWhich) {
    game.RoomResource(room)->has_physics_world = false;
    game.Start();
    Physics_RegisterBuiltins();
    calls.Run("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_TRUE(calls.Reported("physics_particle_create() The current room does not have a physics world"));
    calls.Run("physics_particle_get_max_count", {});
    EXPECT_TRUE(calls.Reported("physics_particle_max_count() The current room"));
}

TEST_F(PhysicsParticleGame, AWaterColumnSettlesInsideAStaticBox) {
    // A box open at the top: floor 100..200 at y 300, walls up to y 100.
    struct Part {
        int32_t x, y;
        double hw, hh;
    } parts[] = {{150, 305, 60, 5}, {95, 200, 5, 105}, {205, 200, 5, 105}};
    for (const Part& p : parts) game.Place(room, wall, p.x, p.y);
    Start();
    int32_t i = 0;
    for (CInstance* in : game.InstancesOf("oWall")) {
        const double f = calls.Real("physics_fixture_create", {});
        calls.Run("physics_fixture_set_box_shape", {f, parts[i].hw, parts[i].hh});
        calls.Real("physics_fixture_bind", {f, -1}, in);
        ++i;
    }
    Begin(150, 200);
    calls.Run("physics_particle_group_box", {20, 60});
    End();
    const int32_t count = Store().Count();
    ASSERT_GT(count, 100);
    game.Frames(300);
    ASSERT_EQ(Store().Count(), count);
    b2World* world = Physics_CurrentWorld()->world.get();
    float highest = 1e9f;
    for (int32_t k = 0; k < count; ++k) {
        const b2Vec2 p = Store().Get(k)->position;
        ASSERT_GT(p.x, 10.0f) << k;
        ASSERT_LT(p.x, 20.0f) << k;
        ASSERT_LT(p.y, 30.0f) << k;
        highest = std::min(highest, p.y);
        for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
                ASSERT_FALSE(f->TestPoint(p)) << k;
    }
    // Settled: the column spread over the floor, came down and is nearly
    // still (it hit the floor at about 5 metres a second).
    EXPECT_GT(highest, 20.0f);
    float mean = 0.0f;
    for (int32_t k = 0; k < count; ++k) mean += Store().Get(k)->velocity.Length() / static_cast<float>(count);
    EXPECT_LT(mean, 1.0f);
}

} // namespace
