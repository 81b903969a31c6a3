// oben_wake_mist: one puff of the green mist that gathers over the stage-0
// boss's background while the boss awakes. It fades in, then slowly out,
// and drifts towards the point 48 pixels above the background, speeding up
// to 2 pixels a step and easing in over the last 80; it is drawn by its
// sprite, twice its size, at a quarter of its own opacity times the fade
// its maker gives it (set_alpha).
//
// Must stay true: it never passes the point; the maker's fade only scales
// the picture, not the mist's life (115 steps).
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::oben_wake_mist {
using namespace game::scripts;

game::Var set_alpha("set_alpha");

constexpr double kTopSpeed = 2;
constexpr double kAbove = 48;

// The mist adds nothing to its parent's pre-creation.
KK_EVENT_OF(oben_wake_mist, PreCreate_0, e.call(fn_event_inherited))

// Green, unseen, turned a quarter a random number of times.
extern "C" void vsl_Object_oben_wake_mist_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_image_blend] = e.call(fn_make_colour_rgb, 118, 231, 172);
    e[bv_image_alpha] = 0;
    e[bv_image_angle] = Num(e.call(fn_floor, random_range(e, 0, 3.99))) * 90;
    SetVars(e, {{alpha, 0}, {count, 0}, {set_speed, 0}, {set_alpha, 1}});
}

// Fading, speeding up and drifting towards the point above the background.
extern "C" void vsl_Object_oben_wake_mist_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[count] += 1;
    e.line(2);
    if (Lt(e[count], 20)) {
        if (Lt(e[alpha], 1)) e[alpha] += 0.05;
    } else if (Le(e[alpha], 0)) {
        e.call(fn_instance_destroy);
    } else {
        e[alpha] -= 0.01;
    }
    e.line(3);
    if (Lt(e[set_speed], kTopSpeed)) e[set_speed] += 0.1;
    e.line(4);
    if (Exists(e.self, obj_stage00_boss_background_ob)) {
        const double tx = e.of(obj_stage00_boss_background_ob)[bv_x];
        const double ty = e.of(obj_stage00_boss_background_ob)[bv_y] - kAbove;
        const double a = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], tx, ty)) + 90;
        const double d = Num(e.call(fn_point_distance, e[bv_x], e[bv_y], tx, ty));
        const double s = Num(e.call(fn_min, e[set_speed], d * 0.025));
        e[bv_x] += sin360(e, a) * s;
        e[bv_y] += cos360(e, a) * s;
    }
    e.line(5);
    e[bv_image_alpha] = e[alpha] * 0.25 * e[set_alpha];
    e.line(6);
    e[bv_image_xscale] = 2;
    e[bv_image_yscale] = 2;
}

} // namespace game::stages::oben_wake_mist
