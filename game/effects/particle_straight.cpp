// particle_straight, a small filled square that moves in a straight line
// and shrinks to nothing in 20 steps, whatever the pause, the time stop or
// slow motion do.
//   size          side in pixels, 4, less 0.2 a step
//   x_velo, y_velo  velocity; the square moves a fifth of it a step
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::particle_straight {

// Four pixels wide, still until its creator sets its velocity.
extern "C" void vsl_Object_particle_straight_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{size, 4}, {x_velo, 0}, {y_velo, 0}});
}

// Shrinks (gone at 0) and moves.
extern "C" void vsl_Object_particle_straight_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Gt(e[size], 0)) {
        e[size] -= 0.2;
    } else {
        e.call(fn_instance_destroy);
    }
    e[bv_x] += e[x_velo] * 0.2;
    e[bv_y] += e[y_velo] * 0.2;
}

// The square grows right and down from its position, in the current draw
// colour and alpha.
extern "C" void vsl_Object_particle_straight_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y], grown = e[size];
    e.call(fn_draw_rectangle, x, y, x + grown, y + grown, 0);
}

KK_EVENT_OF(particle_straight, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::particle_straight
