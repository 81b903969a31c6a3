// save_particle, the mote that rises from a save point: it fades in while
// it shoots up and slows to a hover, sways on a looping path around its
// base point, and after 120 steps narrows its sway to nothing, rises again
// faster and fades out. The pause holds it; the time stop does not.
//   huwahuwa_round   phase of the sway in degrees, + 1 a step
//   huwahuwa_span    scale of the sway (1 full, 0 none)
//   temp_x, temp_y   the base point; temp_y moves by move_speed a step
//   count, alpha     age in steps and opacity (copied to image_alpha)
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::save_particle {

constexpr double kSway = 40;
constexpr double kArrival = 120;

// After 120 steps: the sway narrows, the rise speeds up to 2, then it
// fades and goes.
void Leave(Ev& e) {
    if (Gt(e[huwahuwa_span], 0)) e[huwahuwa_span] -= 0.01;
    if (Gt(e[move_speed], -2)) {
        e[move_speed] -= 0.02;
    } else if (Gt(e[alpha], 0)) {
        e[alpha] -= 0.1;
    } else {
        e.call(fn_instance_destroy);
    }
}

// Unseen, shooting up at 3 a step from its base point, at a random phase
// of its sway.
extern "C" void vsl_Object_save_particle_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[huwahuwa_round] = random_range(e, 0, 360);
    e[huwahuwa_span] = 1;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{move_speed, -3}, {count, 0}, {alpha, 0}});
}

// Sways around the moving base point; arrives, hovers, leaves.
extern "C" void vsl_Object_save_particle_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[huwahuwa_round] += 1;
    const double r = e[huwahuwa_round];
    e[temp_y] += e[move_speed];
    const double span = e[huwahuwa_span];
    e[bv_x] = e[temp_x] + sin360(e, r * 1.5) * kSway * cos360(e, r * 2) * span;
    e[bv_y] = e[temp_y] + cos360(e, r * 0.5) * kSway * sin360(e, r) * span;
    e[count] += 1;
    if (Ge(e[count], kArrival)) {
        Leave(e);
    } else {
        if (Lt(e[alpha], 1)) e[alpha] += 0.01;
        if (Lt(e[move_speed], 0)) e[move_speed] += 0.1;
    }
    e[bv_image_alpha] = e[alpha];
}

KK_EVENT_OF(save_particle, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::save_particle
