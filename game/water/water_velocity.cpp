// water_velocity: a current, a band 2 x set_xsize wide and 32 pixels tall
// round (x, y) that carries the heroine downstream, hardest at its centre,
// and shows its flow with bubbles (water_bubble_ob) rising at its upstream
// end. water_bubble_ob drifts across the band, fading in and out, and goes
// once it has crossed it.
//   set_xvelo   flow speed, positive to the right
//   set_xsize   half the band's width; for a bubble, set_alpha_life
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_velocity {

using namespace game::effects;

KK_EVENT_OF(water_velocity, PreCreate_0, e.call(fn_event_inherited))

// A current to the right at 4, 128 pixels either side of it.
extern "C" void vsl_Object_water_velocity_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{bubble_count, 0}, {set_xvelo, 4}, {set_xsize, 128}});
}

// After her own movement of the frame: the push (half the flow at the
// centre, nothing at the band's ends), then a bubble every third step.
extern "C" void vsl_Object_water_velocity_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e) || FxTimeStopped(e)) return;
    const double x = e[bv_x], y = e[bv_y];
    const double size = e[set_xsize], flow = e[set_xvelo];
    if (WaTouching(e, x - size, y - 16, x + size, y + 16, obj_player) != kNoOne) {
        e.of(obj_player)[platform_move] = 1;
        const double px = e.of(obj_player)[bv_x];
        const double push = flow * (1 - std::fabs(px - x) * (1 / size)) * 0.5;
        e.of(obj_player)[bv_x] = e.of(obj_player)[bv_x] + push;
    }
    e[bubble_count] += 1 * global[slow_speed];
    if (!Ge(e[bubble_count], 1)) return;
    e[bubble_count] = -2;
    const double d = Gt(flow, 0) ? -1 : 1;
    const double bx = x + size * d + random_range(e, -28, 28);
    const int32_t bubble = e.create(bx, y + random_range(e, -28, 28), 150, obj_water_bubble_ob);
    e.of(bubble)[set_xvelo] = flow;
    e.of(bubble)[set_alpha_life] = size;
    e.of(bubble)[set_random] = random_range(e, -1, 1);
    e.of(bubble)[bv_image_index] = random_range(e, 0, 3.9);
    e.of(bubble)[bv_image_alpha] = 0;
}

KK_EVENT_OF(water_bubble_ob, PreCreate_0, e.call(fn_event_inherited))

// Unseen at the start of its way, until its current sets its flow.
extern "C" void vsl_Object_water_bubble_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{set_xvelo, 4}, {set_alpha_life, 128}, {set_random, 0}, {alpha_rot, 0}});
    e[bv_image_speed] = 0;
}

// Fades in and out along a half sine while it drifts the band's width.
extern "C" void vsl_Object_water_bubble_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e) || FxTimeStopped(e)) return;
    e[bv_image_alpha] = sin360(e, 180 * (e[alpha_rot] * 0.01));
    const double flow = e[set_xvelo], offset = e[set_random];
    e[bv_x] += (flow + offset) * global[slow_speed];
    e[alpha_rot] += (100 / (e[set_alpha_life] * 2)) * (std::fabs(flow) + offset);
    if (Ge(e[alpha_rot], 100)) e.call(fn_instance_destroy);
    e[bv_image_speed] = 0;
}

} // namespace game::water::water_velocity
