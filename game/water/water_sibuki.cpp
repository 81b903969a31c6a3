// water_sibuki: a white 2 x 2 speck thrown up where the heroine enters or
// leaves the water. It rises, slows and fades, and vanishes at the top of
// its flight. Pause and time stop hold it; slow motion does not slow it.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_sibuki {

using namespace game::effects;

KK_EVENT_OF(water_sibuki, PreCreate_0, e.call(fn_event_inherited))

// Thrown up at 2 to 4 a step, drifting a little sideways.
extern "C" void vsl_Object_water_sibuki_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[gravity_C] = random_range(e, -2, -4);
    e[gravity_X] = random_range(e, -0.5, 0.5);
}

// Slows by 0.1 a step and is gone in the step its speed turns downwards
// (after that last small move).
extern "C" void vsl_Object_water_sibuki_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (FxTimeStopped(e)) return;
    e[gravity_C] += 0.1;
    if (Gt(e[gravity_C], 0)) e.call(fn_instance_destroy);
    e[bv_y] += e[gravity_C];
    e[bv_x] += e[gravity_X];
}

// Opaque while it rises at 2 pixels a step or faster, fading to nothing.
extern "C" void vsl_Object_water_sibuki_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double alpha = std::fmin(std::fabs(e[gravity_C]) * 0.5, 1);
    e.call(fn_draw_set_alpha, alpha);
    e.call(fn_draw_set_colour, 16777215);
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_draw_rectangle, x, y, x + 1, y + 1, 0);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::water::water_sibuki
