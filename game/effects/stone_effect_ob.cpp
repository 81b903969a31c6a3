// stone_effect_ob, the rubble of breaking stone. `cate` picks the kind of
// piece and its frame:
//   0  a crumb that sinks 1.5 a step and fades out in 20 steps
//   1  a stone that hops a little, falls and vanishes on the ground
//   2  a spinning rock that bounces once at half speed and breaks at its
//      second touch
//   3  a stone thrown up with the creator's speeds, falling back into the
//      ground (it tests the point 8 pixels above it only while falling)
// Every kind also ends below the view. Nothing stops it: pause, time stop
// and slow motion alike.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

bool FxStoneSolid(CInstance* self, CInstance* other, double x, double y) {
    return Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Real(x), Real(y)));
}

void FxStoneBelowView(CInstance* self, CInstance* other) {
    if (Ge(FxGet(self, bv_y), FxViewBottom(self))) FxDestroy(self, other);
}

void FxStoneMove(CInstance* self) {
    FxAdd(self, bv_x, FxGet(self, fx_velocity_C));
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C));
}

void FxStoneFall(CInstance* self, double cap) {
    if (Lt(FxGet(self, fx_gravity_C), cap)) FxAdd(self, fx_gravity_C, 0.1);
}

void FxStoneCrumb(CInstance* self, CInstance* other) {
    FxAdd(self, bv_y, 1.5);
    FxAdd(self, bv_image_alpha, -0.05);
    if (Le(FxGet(self, bv_image_alpha), 0)) FxDestroy(self, other);
}

void FxStoneFalling(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, fx_first_on))) {
        FxPut(self, fx_gravity_C, FxRandom(self, other, -1, 0));
        FxPut(self, fx_velocity_C, FxRandom(self, other, -0.15, 0.15));
        FxPut(self, fx_first_on, 1);
    }
    FxStoneFall(self, 4);
    FxStoneMove(self);
    if (FxStoneSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y))) FxDestroy(self, other);
    FxStoneBelowView(self, other);
}

void FxStoneBouncing(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, fx_first_on))) {
        FxPut(self, fx_gravity_C, FxRandom(self, other, -2, -1));
        FxPut(self, fx_velocity_C, FxRandom(self, other, -0.5, 0.5));
        FxPut(self, fx_velocity_A, FxRandom(self, other, -6, 6));
        FxPut(self, fx_first_on, 1);
    }
    FxStoneFall(self, 8);
    FxStoneMove(self);
    if (FxStoneSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y))) {
        FxAdd(self, bv_y, -FxGet(self, fx_gravity_C));
        FxPut(self, fx_gravity_C, -FxGet(self, fx_gravity_C) * 0.5);
        FxAdd(self, fx_life, -1);
    }
    FxStoneBelowView(self, other);
    FxAdd(self, bv_image_angle, FxGet(self, fx_velocity_A));
    if (Le(FxGet(self, fx_life), 0)) FxDestroy(self, other);
}

void FxStoneThrown(CInstance* self, CInstance* other) {
    FxStoneMove(self);
    FxStoneBelowView(self, other);
    FxStoneFall(self, 8);
    if (Ge(FxGet(self, fx_gravity_C), 0) &&
        FxStoneSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y) - 8))
        FxDestroy(self, other);
}

} // namespace

// A crumb on frame 0 that does not animate, until the creator says which
// kind it is.
void vsl_Object_stone_effect_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stone_effect_ob_Create_0");
    FxPut(self, fx_cate, 0);
    FxPut(self, bv_image_speed, 0);
    Set(self, bv_image_index, Get(self, fx_cate));
    FxPut(self, fx_gravity_C, 0);
    FxPut(self, fx_velocity_C, 0);
    FxPut(self, fx_velocity_A, 0);
    FxPut(self, fx_first_on, 0);
    FxPut(self, fx_life, 2);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
}

// Shows the frame of its kind and runs that kind's rule.
void vsl_Object_stone_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stone_effect_ob_Step_0");
    Set(self, bv_image_index, Get(self, fx_cate));
    const double kind = FxGet(self, fx_cate);
    if (Eq(kind, 0)) FxStoneCrumb(self, other);
    if (Eq(kind, 1)) FxStoneFalling(self, other);
    if (Eq(kind, 2)) FxStoneBouncing(self, other);
    if (Eq(kind, 3)) FxStoneThrown(self, other);
}

void vsl_Object_stone_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stone_effect_ob_PreCreate_0");
    FxPreCreate(self, other);
}
