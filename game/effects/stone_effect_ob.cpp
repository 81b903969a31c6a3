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
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::stone_effect_ob {

bool Solid(Ev& e, double x, double y) {
    return Truthy(e.script(vsl_Script_TestCollision, x, y));
}

void BelowView(Ev& e) {
    if (Ge(e[bv_y], FxViewBottom(e))) e.call(fn_instance_destroy);
}

void Move(Ev& e) {
    e[bv_x] += e[velocity_C];
    e[bv_y] += e[gravity_C];
}

void Fall(Ev& e, double cap) {
    if (Lt(e[gravity_C], cap)) e[gravity_C] += 0.1;
}

void Crumb(Ev& e) {
    e[bv_y] += 1.5;
    e[bv_image_alpha] -= 0.05;
    if (Le(e[bv_image_alpha], 0)) e.call(fn_instance_destroy);
}

void Falling(Ev& e) {
    if (!e[first_on]) {
        e[gravity_C] = random_range(e, -1, 0);
        e[velocity_C] = random_range(e, -0.15, 0.15);
        e[first_on] = 1;
    }
    Fall(e, 4);
    Move(e);
    if (Solid(e, e[bv_x], e[bv_y])) e.call(fn_instance_destroy);
    BelowView(e);
}

void Bouncing(Ev& e) {
    if (!e[first_on]) {
        e[gravity_C] = random_range(e, -2, -1);
        e[velocity_C] = random_range(e, -0.5, 0.5);
        e[velocity_A] = random_range(e, -6, 6);
        e[first_on] = 1;
    }
    Fall(e, 8);
    Move(e);
    if (Solid(e, e[bv_x], e[bv_y])) {
        e[bv_y] -= e[gravity_C];
        e[gravity_C] = -e[gravity_C] * 0.5;
        e[life] -= 1;
    }
    BelowView(e);
    e[bv_image_angle] += e[velocity_A];
    if (Le(e[life], 0)) e.call(fn_instance_destroy);
}

void Thrown(Ev& e) {
    Move(e);
    BelowView(e);
    Fall(e, 8);
    if (Ge(e[gravity_C], 0) && Solid(e, e[bv_x], e[bv_y] - 8)) e.call(fn_instance_destroy);
}

// A crumb on frame 0 that does not animate, until the creator says which
// kind it is.
extern "C" void vsl_Object_stone_effect_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[cate] = 0;
    e[bv_image_speed] = 0;
    e[bv_image_index] = e[cate];
    SetVars(e, {{gravity_C, 0}, {velocity_C, 0}, {velocity_A, 0}, {first_on, 0}, {life, 2}});
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
}

// Shows the frame of its kind and runs that kind's rule.
extern "C" void vsl_Object_stone_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_index] = e[cate];
    const double kind = e[cate];
    if (Eq(kind, 0)) Crumb(e);
    if (Eq(kind, 1)) Falling(e);
    if (Eq(kind, 2)) Bouncing(e);
    if (Eq(kind, 3)) Thrown(e);
}

KK_EVENT_OF(stone_effect_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::stone_effect_ob
