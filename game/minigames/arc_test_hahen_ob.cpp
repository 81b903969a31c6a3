// arc_test_hahen_ob: a fragment of a hit archery target. Thrown with the
// target's random push, it falls, bounces off the level's solid tiles
// (losing a fifth of its speed on each landing), spins, and once it has
// landed and its 60 steps of life are over fades out in 20 steps. The
// runner draws it (it has no Draw).
//
// Must stay true: each contact test's direction comes from the speed
// before the back-out, and the speed turns whether or not the back-out
// freed it; a pause stops its life too.
#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"

using namespace vsl;

namespace game::minigames::arc_test_hahen_ob {
using namespace game::minigames::archery;

bool Solid(Ev& e, double x, double y) {
    return Truthy(e.script(vsl_Script_TestCollision, x, y));
}

// The spin turns and changes by a random fifth at a contact.
void Rebound(Ev& e) {
    e[velocity_rot] = -(e[velocity_rot] * random_range(e, 0.8, 1.2));
}

// The fragment adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_hahen_ob, PreCreate_0, e.call(fn_event_inherited))

// Still until the target pushes it, on the level's solid tiles, opaque.
extern "C" void vsl_Object_arc_test_hahen_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{gravity_C, 0}, {velocity_X, 0}, {velocity_rot, 0}});
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    SetVars(e, {{bv_image_index, 0}, {bv_image_speed, 0}, {life, 60}, {alpha, 1}, {bound, 0}});
}

// Sideways with its wall bounce, down with gravity and its floor and
// ceiling bounces, then the fade and the spin.
extern "C" void vsl_Object_arc_test_hahen_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) return;
    e.line(2);
    e[bv_image_speed] = 0;
    e[life] -= 1;
    e.line(3);
    e[bv_x] += e[velocity_X];
    e.line(4);
    const double side = Lt(e[velocity_X], 0) ? -5 : 5;
    if (Solid(e, e[bv_x] + side, e[bv_y])) {
        for (int32_t k = 0; k < 16; ++k) {
            e[bv_x] += side < 0 ? 0.5 : -0.5;
            if (!Solid(e, e[bv_x] + side, e[bv_y])) break;
        }
        e[velocity_X] = -e[velocity_X];
        Rebound(e);
    }
    e.line(5);
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    e[bv_y] += e[gravity_C];
    e.line(6);
    const bool rising = Lt(e[gravity_C], 0);
    const double reach = rising ? -5 : 5;
    if (Solid(e, e[bv_x], e[bv_y] + reach)) {
        for (int32_t k = 0; k < 16; ++k) {
            e[bv_y] += rising ? 0.5 : -0.5;
            if (!Solid(e, e[bv_x], e[bv_y] + reach)) break;
        }
        if (rising) {
            e[gravity_C] = -e[gravity_C];
        } else {
            e[gravity_C] = -(e[gravity_C] * 0.8);
            e[bound] = 1;
        }
        Rebound(e);
    }
    e.line(7);
    if (e[bound] && Le(e[life], 0)) {
        if (Le(e[alpha], 0)) {
            e.call(fn_instance_destroy);
        } else {
            e[alpha] -= 0.05;
        }
    }
    e.line(8);
    e[bv_image_alpha] = e[alpha];
    e[bv_image_angle] += e[velocity_rot];
}

} // namespace game::minigames::arc_test_hahen_ob
