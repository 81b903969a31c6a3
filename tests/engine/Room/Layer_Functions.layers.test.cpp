// Layers destroyed or moved while something holds them: the instances on
// the layer (active and inactive), the room draw walking the layer (from
// an instance's draw event and from the layer's own begin script), and a
// room whose resource the layer built-ins target; the game then steps,
// draws, changes room, saves, loads and ends with the layers and object
// lists matching the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Runner.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ResourceSweep.h"

namespace {

constexpr int32_t kCreate = 0, kDestroy = 1, kDraw = 8;
// The first room's layers: instances nearer (drawn last) and farther.
constexpr int32_t kNear = 10, kFar = 11;
constexpr int32_t kDestroyingScript = 5;

using sweep::Game;
using sweep::Log;

kkfixture::Layer InstanceLayer(const char* name, int32_t id, int32_t depth, std::vector<int32_t> instances) {
    kkfixture::Layer l;
    l.name = name;
    l.id = id;
    l.type = 2;
    l.depth = depth;
    l.instances = std::move(instances);
    return l;
}

// The first room, its two instance layers holding the ids given.
int32_t LayeredRoom(Game& g, const std::vector<int32_t>& nearIds, const std::vector<int32_t>& farIds) {
    const int32_t room = g.Room("rLayered");
    g.RoomEntry(room).layers = {InstanceLayer("Near", kNear, -100, nearIds),
                                InstanceLayer("Far", kFar, 100, farIds)};
    return room;
}

bool Exists(int32_t id) {
    return Game::Real("instance_exists", {id}) == 1.0;
}

const std::vector<sweep::Case> kLayerCases = {
    {"layer_destroy of a layer with active and inactive instances",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t active = g.Object("oActive");
         const int32_t inactive = g.Object("oInactive");
         g.On(active, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         g.On(inactive, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         g.On(inactive, kCreate, 0,
              [](CInstance* self) { Game::Call("instance_deactivate_object", {self->id}, self); });
         // The ids the first two placements get.
         const int32_t room = LayeredRoom(g, {100001, 100002}, {});
         const int32_t a = g.Place(room, active, 10, 10), b = g.Place(room, inactive, 20, 10);
         g.Act([&log](CInstance*) {
             EXPECT_EQ(Game::Real("layer_destroy", {kNear}), -1.0);
             // An inactive instance outlives its layer, on none.
             Game::Call("instance_activate_all", {});
             log.lines.push_back("layer gone");
         });
         return [&log, a, b](const char* after) {
             EXPECT_EQ(Game::Real("layer_exists", {kNear}), 0.0);
             EXPECT_EQ(log.Count("destroy "), 1) << log.Text();
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_FALSE(Exists(a));
             ASSERT_TRUE(Exists(b));
             const CInstance* survivor = Instance_FindById(b);
             EXPECT_EQ(survivor->instanceFlags & INSTANCE_DEACTIVATED, 0u);
             // The load puts every instance on a layer, of its depth for
             // one that stood on none.
             if (std::string(after) == "step and draw") {
                 EXPECT_EQ(survivor->instanceFlags & INSTANCE_ON_LAYER, 0u);
             }
         };
     }},
    {"layer_destroy of its own layer from an instance's draw event while the draw walks the layer",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t drawer = g.Object("oDrawer");
         g.On(drawer, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         g.On(drawer, kDraw, 0, [&g, &log](CInstance* self) {
             log.Add("draw", self);
             if (g.harness.FrameCount() == 1 && self->layerId == kNear &&
                 Game::Real("layer_exists", {kNear}) == 1.0) {
                 EXPECT_EQ(Game::Real("layer_destroy", {kNear}, self), -1.0);
             }
         });
         const int32_t room = LayeredRoom(g, {100001, 100002}, {100003});
         const int32_t a = g.Place(room, drawer, 10, 10), b = g.Place(room, drawer, 20, 10);
         const int32_t far = g.Place(room, drawer, 30, 10);
         return [&g, &log, a, b, far](const char* after) {
             EXPECT_EQ(Game::Real("layer_exists", {kNear}), 0.0);
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_FALSE(Exists(a));
             EXPECT_FALSE(Exists(b));
             EXPECT_TRUE(Exists(far));
             if (std::string(after) != "step and draw") return;
             // Frames 0, 1 and 2 drew the far layer (first: it is the
             // deeper) each; frame 1 got to the first near instance only.
             EXPECT_EQ(log.Count("draw " + std::to_string(far)), g.harness.FrameCount()) << log.Text();
             EXPECT_EQ(log.Count("draw " + std::to_string(a)) + log.Count("draw " + std::to_string(b)), 3)
                 << log.Text();
             EXPECT_EQ(log.Count("destroy"), 2) << log.Text();
         };
     }},
    {"layer_destroy of its own layer from the layer's begin script",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t drawer = g.Object("oDrawer");
         g.On(drawer, kDraw, 0, [&log](CInstance* self) { log.Add("draw", self); });
         const int32_t room = LayeredRoom(g, {100001}, {100002});
         const int32_t a = g.Place(room, drawer, 10, 10), far = g.Place(room, drawer, 30, 10);
         g.Act([&log](CInstance*) {
             // The layer's begin script, run where the room draw runs layer
             // scripts (at the layer's turn), destroys the layer.
             RoomDraw_Hooks().runScript = [](int32_t script, CInstance* self) {
                 if (script == kDestroyingScript) Game::Call("layer_destroy", {kNear}, self);
             };
             Game::Call("layer_script_begin", {kNear, kDestroyingScript});
             log.lines.clear();
         });
         return [&log, a, far](const char* after) {
             EXPECT_EQ(Game::Real("layer_exists", {kNear}), 0.0);
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_FALSE(Exists(a));
             EXPECT_TRUE(Exists(far));
             if (std::string(after) == "step and draw") {
                 EXPECT_EQ(log.Count("draw " + std::to_string(a)), 0) << log.Text();
                 EXPECT_GT(log.Count("draw " + std::to_string(far)), 0) << log.Text();
             }
         };
     }},
    {"layer_depth of the layer being drawn, from its instance's draw event",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t drawer = g.Object("oDrawer");
         g.On(drawer, kDraw, 0, [&g, &log](CInstance* self) {
             log.Add("draw", self);
             if (g.harness.FrameCount() == 1 && self->layerId == kFar)
                 Game::Call("layer_depth", {kFar, -200}, self);
         });
         const int32_t room = LayeredRoom(g, {100001}, {100002});
         const int32_t near = g.Place(room, drawer, 10, 10), far = g.Place(room, drawer, 30, 10);
         return [&g, &log, near, far](const char* after) {
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_EQ(Game::Real("layer_get_depth", {kFar}), -200.0);
             if (std::string(after) != "step and draw") return;
             // The walk goes on from the layer that came next before the
             // move, and so meets the moved one again where it stands now,
             // in front: drawn twice in that frame, and none passed over.
             EXPECT_EQ(log.Count("draw " + std::to_string(near)), g.harness.FrameCount()) << log.Text();
             EXPECT_EQ(log.Count("draw " + std::to_string(far)), g.harness.FrameCount() + 1) << log.Text();
         };
     }},
    {"layer_destroy of a layer of the room the layer built-ins target, which then starts",
     [](Game& g, Log& log) -> Game::Check {
         (void)log;
         const int32_t placed = g.Object("oPlaced");
         LayeredRoom(g, {}, {});
         const int32_t second = g.Room("rTarget");
         g.RoomEntry(second).layers = {InstanceLayer("Gone", 20, 0, {100001}),
                                       InstanceLayer("Kept", 21, 10, {})};
         const int32_t p = g.Place(second, placed, 10, 10);
         g.Act([second](CInstance*) {
             Game::Call("layer_set_target_room", {second});
             EXPECT_EQ(Game::Real("layer_destroy", {20}), -1.0);
             Game::Call("layer_reset_target_room", {});
             Game::Call("room_goto", {second});
         });
         return [p](const char* after) {
             if (std::string(after) != "step and draw") return;
             EXPECT_EQ(Room_Current(), 1);
             EXPECT_EQ(Game::Real("layer_exists", {20}), 0.0);
             EXPECT_EQ(Game::Real("layer_exists", {21}), 1.0);
             // The placed instance is made, on the layer of its depth.
             ASSERT_TRUE(Exists(p));
             EXPECT_NE(Instance_FindById(p)->layerId, 20);
         };
     }},
};

TEST(LayerInUse, EachHolderOfADestroyedOrMovedLayerStaysSound) {
    // A case sets the room draw's layer-script hook; the next game's start
    // sets it again, and other tests of the program find it as it was.
    sweep::RunCases(kLayerCases, [] { RoomDraw_Hooks().runScript = nullptr; });
}

} // namespace
