// Fixtures and joints deleted while instances hold them: a fixture removed
// from its body, one removed inside its body's collision event, a template
// deleted after its bind, a joint deleted, a joint whose instance is
// destroyed, a gear joint whose geared joint's instance is destroyed, and a
// joint to a persistent instance when the room changes. Each case does its
// deed, then the game runs its step (the world's step and its collision
// events), the world's debug drawing, the room change (the world goes with
// its room), and the game's end, and after each the holder must be as the
// deed leaves it. A room with a physics world refuses game_save, so the
// cases have no save.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Function/Function_Physics.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BackEndTestKit.h"
#include "support/BuiltinCallSupport.h"
#include "support/HolderPhases.h"

namespace {

constexpr int32_t kCollision = 4;
constexpr const char* kNoJoint = "A joint does not exist";

class PhysicsDeletedWhileHeld : public BackEndFrame {
protected:
    void SetUp() override {
        drawsTexels = false;
        BackEndFrame::SetUp();
    }
    // Both rooms get a world, without gravity; an object that uses physics
    // makes the collision pair list.
    static void Worlds(holders::Game& g) {
        for (const int32_t r : {g.first, g.second}) {
            CRoomData* room = g.harness.RoomResource(r);
            room->has_physics_world = true;
            room->pixels_to_metres = 0.1f;
            room->gravity_x = 0;
            room->gravity_y = 0;
        }
        Object_Find(g.harness.Object("oUsesPhysics"))->uses_physics = true;
    }
    int32_t Box() {
        const double f = calls.Real("physics_fixture_create", {});
        calls.Run("physics_fixture_set_box_shape", {f, 5, 5});
        calls.Run("physics_fixture_set_density", {f, 1});
        return static_cast<int32_t>(f);
    }
    double Bind(int32_t fixture, CInstance* in) {
        return calls.Real("physics_fixture_bind", {double(fixture), -1.0}, in);
    }
    static CInstancePhysics* Body(CInstance* in) {
        return in != nullptr ? dynamic_cast<CInstancePhysics*>(in->physics) : nullptr;
    }
    // The world's debug drawing, and each body's.
    holders::Hooks Hooks() {
        holders::Hooks h;
        h.save = false;
        h.draw = [this] {
            if (CRoomPhysicsWorld* w = Physics_CurrentWorld()) w->DrawDebug(0xFF);
            if (CRoomData* room = Run_Room())
                for (CInstance* in = room->instances.first; in != nullptr; in = in->depthNext)
                    if (Body(in) != nullptr) calls.Run("physics_draw_debug", {}, in);
        };
        return h;
    }
    bool JointGone(double joint) {
        calls.Run("physics_joint_get_value", {joint, 0});
        return calls.Reported(kNoJoint);
    }
    BuiltinCaller calls;
};

struct Held : holders::Held {
    int32_t a = 100101, b = 100102, c = 100103;
    double joint = -1, gear = -1, other = -1;
    int32_t fixture = -1, number = -1;
    int32_t collisions = 0;
    CInstance* Find(int32_t id) const { return game->harness.Find(id); }
};

// A case, and the objects and placed instances of its game.
struct PhysicsCase {
    const char* name;
    std::function<void(Held&)> place;
    std::function<void(Held&)> make;
    std::function<void(Held&)> deed;
    std::function<void(Held&, const char* phase)> check;
};

TEST_F(PhysicsDeletedWhileHeld, EachHolderIsLeftAsItsFixtureOrJointsEndLeavesIt) {
    // Three boxes in a row in the first room, the first of the object given.
    const auto boxes = [](Held& h, int32_t first, int32_t gap) {
        holders::Game& g = *h.game;
        const int32_t o = g.harness.Object("oBox");
        g.harness.Place(g.first, first >= 0 ? first : o, 100, 100, nullptr, nullptr, h.a);
        g.harness.Place(g.first, o, 100 + gap, 100, nullptr, nullptr, h.b);
        g.harness.Place(g.first, o, 300, 100, nullptr, nullptr, h.c);
        return o;
    };
    const auto threeBoxes = [&](Held& h) { boxes(h, -1, 100); };
    const auto bindAll = [&](Held& h) {
        h.fixture = Box();
        for (const int32_t id : {h.a, h.b, h.c})
            h.number = static_cast<int32_t>(Bind(h.fixture, h.Find(id)));
    };
    // Before the room change: after it the first room's world is gone.
    const auto before = [](const char* phase) {
        return !holders::Is(phase, holders::kRoomChange) && !holders::Is(phase, holders::kEnd);
    };
    const std::vector<PhysicsCase> cases = {
        {"a fixture removed from its body", threeBoxes,
         [&](Held& h) {
             bindAll(h);
             h.other = Bind(h.fixture, h.Find(h.a));
         },
         [&](Held& h) {
             EXPECT_EQ(calls.Real("physics_remove_fixture", {double(h.a), h.other}), 1.0);
         },
         [&](Held& h, const char* phase) {
             if (!before(phase)) return;
             // The body keeps its first fixture, and the removed one is no
             // longer found.
             CInstancePhysics* body = Body(h.Find(h.a));
             ASSERT_NE(body, nullptr) << phase;
             EXPECT_EQ(body->body->GetFixtureList()->GetNext(), nullptr) << phase;
             EXPECT_EQ(calls.Real("physics_remove_fixture", {double(h.a), h.other}), 0.0) << phase;
         }},
        {"a fixture removed inside its body's collision event",
         [&](Held& h) {
             const int32_t o = boxes(h, -1, 5);
             h.game->harness.On(o, kCollision, o, [this, &h](CInstance* self, CInstance*) {
                 ++h.collisions;
                 calls.Run("physics_remove_fixture", {double(self->id), double(h.number)});
             });
         },
         [&](Held& h) {
             bindAll(h);
             // A second fixture each, so a removal leaves a body.
             for (const int32_t id : {h.a, h.b})
                 Bind(h.fixture, h.Find(id));
         },
         [](Held&) {},
         [&](Held& h, const char* phase) {
             if (!before(phase)) return;
             EXPECT_GT(h.collisions, 0) << phase;
             for (const int32_t id : {h.a, h.b})
                 EXPECT_NE(Body(h.Find(id)), nullptr) << phase;
         }},
        {"a fixture template deleted after its bind", threeBoxes, bindAll,
         [&](Held& h) { calls.Run("physics_fixture_delete", {double(h.fixture)}); },
         [&](Held& h, const char* phase) {
             if (!before(phase)) return;
             // The bodies keep what the bind made of it.
             EXPECT_NE(Body(h.Find(h.a))->body->GetFixtureList(), nullptr) << phase;
             EXPECT_EQ(PhysicsFixture_Find(h.fixture), nullptr) << phase;
         }},
        {"a joint deleted", threeBoxes,
         [&](Held& h) {
             bindAll(h);
             h.joint = calls.Real("physics_joint_distance_create",
                                  {double(h.a), double(h.b), 100, 100, 200, 100, 0});
         },
         [&](Held& h) { calls.Run("physics_joint_delete", {h.joint}); },
         [&](Held& h, const char* phase) {
             if (!before(phase)) return;
             EXPECT_TRUE(JointGone(h.joint)) << phase;
             EXPECT_EQ(Body(h.Find(h.a))->body->GetJointList(), nullptr) << phase;
         }},
        {"a joint whose instance is destroyed", threeBoxes,
         [&](Held& h) {
             bindAll(h);
             h.joint = calls.Real("physics_joint_revolute_create",
                                  {double(h.a), double(h.b), 150, 100, 0, 0, 0, 0, 0, 0, 0});
         },
         [&](Held& h) { Instance_DestroyWithEvents(h.Find(h.b)); },
         [&](Held& h, const char* phase) {
             if (!before(phase)) return;
             EXPECT_TRUE(JointGone(h.joint)) << phase;
             EXPECT_EQ(Body(h.Find(h.a))->body->GetJointList(), nullptr) << phase;
         }},
        {"a gear joint whose geared joint's instance is destroyed", threeBoxes,
         [&](Held& h) {
             bindAll(h);
             h.joint = calls.Real("physics_joint_revolute_create",
                                  {double(h.c), double(h.a), 100, 100, 0, 0, 0, 0, 0, 0, 0});
             h.other = calls.Real("physics_joint_revolute_create",
                                  {double(h.c), double(h.b), 200, 100, 0, 0, 0, 0, 0, 0, 0});
             h.gear =
                 calls.Real("physics_joint_gear_create", {double(h.a), double(h.b), h.joint, h.other, 1});
             ASSERT_GT(h.gear, 0.0);
         },
         [&](Held& h) { Instance_DestroyWithEvents(h.Find(h.c)); },
         [&](Held& h, const char* phase) {
             if (!before(phase)) return;
             for (const double j : {h.joint, h.other, h.gear})
                 EXPECT_TRUE(JointGone(j)) << phase << " " << j;
             for (const int32_t id : {h.a, h.b})
                 EXPECT_EQ(Body(h.Find(id))->body->GetJointList(), nullptr) << phase;
         }},
        {"a joint to a persistent instance, the room changed",
         [&](Held& h) { boxes(h, h.game->harness.Object("oKeeper", -1, true), 100); },
         [&](Held& h) {
             bindAll(h);
             h.joint = calls.Real("physics_joint_distance_create",
                                  {double(h.a), double(h.b), 100, 100, 200, 100, 0});
         },
         [](Held&) {},
         [&](Held& h, const char* phase) {
             if (!holders::Is(phase, holders::kRoomChange)) return;
             // The joint went with the world of its room; the carried
             // instance lives on in the next room without it.
             EXPECT_TRUE(JointGone(h.joint)) << phase;
             ASSERT_NE(h.Find(h.a), nullptr) << phase;
             if (CInstancePhysics* body = Body(h.Find(h.a))) {
                 EXPECT_EQ(body->body->GetJointList(), nullptr) << phase;
             }
         }},
    };
    std::vector<holders::Case<Held>> run;
    for (const PhysicsCase& c : cases) {
        const auto place = c.place;
        run.push_back({c.name, c.make, c.deed, c.check, [place](Held& h) {
                           Worlds(*h.game);
                           place(h);
                       }});
    }
    // Instances the cases make take ids above the placed ones.
    holders::RunCases<Held>(run, {[this] { return Hooks(); }, [] { Instance_SetLastId(200000); }});
}

} // namespace
