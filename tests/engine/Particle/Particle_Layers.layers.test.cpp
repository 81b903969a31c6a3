// Particle systems in layered rooms: systems made for a layer, by name or
// id, persistent or going with their room, finding the next room's layer
// of the same name; depth changes applied in the deferred phase; the
// effect systems' depths and their clearing at room start.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Runner.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Particle/Function_Particle.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"

using builtintest::Call;
using builtintest::CallReal;
using layerstest::LayersTest;
using valuetest::Real;
using valuetest::Str;

namespace {

// The particle area inside a layered test game: its built-ins, its hooks
// into the step and the room changes, and nothing left behind.
struct ParticlesInGame {
    ParticlesInGame() {
        if (Builtin_FindByName("part_type_create") < 0) Particle_RegisterBuiltins();
        Particles_Init();
    }
    ~ParticlesInGame() {
        Particles_Reset();
        // The room start made the cameras' script instance; it goes before
        // the harness frees the instance runtime under it.
        CameraManager::Clear();
    }
};

} // namespace

TEST_F(LayersTest, ParticleSystemsOnLayersAcrossRoomChanges) {
    LoadRoom(roomstest::RoomSpec{}, {{.name = "Fx", .id = 10, .type = 0, .depth = 300}});
    LoadRoom(roomstest::RoomSpec{}, {{.name = "FX", .id = 20, .type = 0, .depth = -40}});
    game->Start();
    ParticlesInGame particles;
    CRoomData* room = Run_Room();
    EXPECT_EQ(CallReal("part_system_create_layer", {Str("nothing")}), -1);
    EXPECT_EQ(ParticleSystem_Count(), 0);

    const double forRoom = CallReal("part_system_create_layer", {Str("fx")});
    const double kept = CallReal("part_system_create_layer", {Real(10), Real(1)});
    const double free = CallReal("part_system_create", {});
    EXPECT_EQ(CallReal("part_system_get_layer", {Real(forRoom)}), 10);
    EXPECT_EQ(ParticleSystem_Get(static_cast<int32_t>(kept))->depth, 300.0f);
    const int32_t freeLayer = static_cast<int32_t>(CallReal("part_system_get_layer", {Real(free)}));
    ASSERT_NE(Layer_FindById(room, freeLayer), nullptr);
    EXPECT_EQ(Layer_FindById(room, freeLayer)->depth, 0);
    EXPECT_TRUE(Layer_FindById(room, freeLayer)->dynamic);
    EXPECT_EQ(Layer_FindById(room, 10)->elements.count, 2);

    // part_system_layer answers -1 also when it moved the system.
    EXPECT_EQ(CallReal("part_system_layer", {Real(free), Str("Fx")}), -1);
    EXPECT_EQ(CallReal("part_system_get_layer", {Real(free)}), 10);
    EXPECT_EQ(ParticleSystem_Get(static_cast<int32_t>(free))->depth, 300.0f);

    Room_End(false);
    Room_Start(1, false);
    // The one made for its layer alone went with the room; the others found
    // the next room's layer of that name.
    EXPECT_FALSE(ParticleSystem_Exists(static_cast<int32_t>(forRoom)));
    EXPECT_EQ(CallReal("part_system_get_layer", {Real(kept)}), 20);
    EXPECT_EQ(CallReal("part_system_get_layer", {Real(free)}), 20);
    EXPECT_EQ(Layer_FindById(Run_Room(), 20)->elements.count, 2);
}

TEST_F(LayersTest, ADepthChangeMovesTheSystemAtTheDeferredPhaseAndEffectsClearAtRoomStart) {
    game->Room("r0");
    game->Room("r1");
    game->Start();
    ParticlesInGame particles;
    const int32_t s = static_cast<int32_t>(CallReal("part_system_create", {}));
    Call("part_system_depth", {Real(s), Real(75)});
    Call("part_system_depth", {Real(s), Real(80)});
    EXPECT_EQ(
        Layer_FindById(Run_Room(), static_cast<int32_t>(CallReal("part_system_get_layer", {Real(s)})))->depth,
        0);
    game->Frame();
    const int32_t layer = static_cast<int32_t>(CallReal("part_system_get_layer", {Real(s)}));
    ASSERT_NE(Layer_FindById(Run_Room(), layer), nullptr);
    EXPECT_EQ(Layer_FindById(Run_Room(), layer)->depth, 80);
    // Exactly one element: the second change did not add another.
    EXPECT_EQ(Layer_FindById(Run_Room(), layer)->elements.count, 1);
    // NaN, or a depth past the range of layer depths, puts the system at
    // depth 0, as it puts an instance there.
    for (const double depth : {std::nan(""), 1e30}) {
        Call("part_system_depth", {Real(s), Real(depth)});
        game->Frame();
        const int32_t at = static_cast<int32_t>(CallReal("part_system_get_layer", {Real(s)}));
        ASSERT_NE(Layer_FindById(Run_Room(), at), nullptr) << depth;
        EXPECT_EQ(Layer_FindById(Run_Room(), at)->depth, 0) << depth;
    }

    Call("effect_create_below", {Real(3), Real(10), Real(10), Real(0), Real(0xFF)});
    const int32_t below = static_cast<int32_t>(CallReal("part_particles_count", {Real(s + 1)}));
    EXPECT_EQ(below, 75);
    EXPECT_EQ(ParticleSystem_Get(s + 1)->depth, 50.0f);
    EXPECT_EQ(ParticleSystem_Get(s + 2)->depth, -15000.0f);
    Room_End(false);
    Room_Start(1, false);
    EXPECT_EQ(CallReal("part_particles_count", {Real(s + 1)}), 0);
    EXPECT_EQ(CallReal("part_system_exists", {Real(s + 1)}), 1);
    EXPECT_EQ(CallReal("part_system_exists", {Real(s)}), 1);
}

// A system whose layer is destroyed under it stays, on no layer of this
// room, and is given one at its depth when the next room starts.
TEST_F(LayersTest, ASystemWhoseLayerIsDestroyedStaysAndTakesALayerInTheNextRoom) {
    LoadRoom(roomstest::RoomSpec{}, {{.name = "Fx", .id = 10, .type = 0, .depth = 300}});
    LoadRoom(roomstest::RoomSpec{}, {});
    game->Start();
    ParticlesInGame particles;
    const double s = CallReal("part_system_create_layer", {Str("Fx"), Real(1)});
    Call("layer_destroy", {Str("Fx")});
    EXPECT_EQ(Layer_FindById(Run_Room(), 10), nullptr);
    EXPECT_EQ(CallReal("part_system_exists", {Real(s)}), 1);
    EXPECT_EQ(CallReal("part_system_get_layer", {Real(s)}), -1);

    Room_End(false);
    Room_Start(1, false);
    const int32_t at = static_cast<int32_t>(CallReal("part_system_get_layer", {Real(s)}));
    ASSERT_NE(Layer_FindById(Run_Room(), at), nullptr);
    EXPECT_EQ(Layer_FindById(Run_Room(), at)->depth, 300);
}
