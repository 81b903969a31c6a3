// black_smoke_effect_ob, a smoke wisp (black unless its creator tints it):
// it fades in over 10 steps, then fades out while it grows, drifting by
// move_y a step, and goes in its 76th step. The pause holds it.
//   count   steps lived
//   alpha   opacity before the quarter factor
//   scale   size
//   move_y  vertical drift (negative rises)
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::black_smoke_effect_ob {

// Unseen and half size, not drifting until its creator sets move_y.
extern "C" void vsl_Object_black_smoke_effect_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{count, 0}, {alpha, 0}, {scale, 0.5}, {move_y, 0}});
    SetVars(e, {{bv_image_alpha, 0}, {bv_image_xscale, 0.5}, {bv_image_yscale, 0.5}, {bv_image_blend, 0}});
}

// Ages a step: fades in for 10 steps, then fades out and grows; gone at
// 76. Shown at a quarter of its alpha, then it drifts.
extern "C" void vsl_Object_black_smoke_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[count] += 1;
    const double age = e[count];
    if (Lt(age, 10)) {
        e[alpha] = age * 0.1;
    } else {
        e[alpha] = 1 - (age - 10) * 0.015;
        e[scale] = 0.5 + (age - 10) * 0.007;
    }
    if (Ge(age, 76)) e.call(fn_instance_destroy);
    e[bv_image_alpha] = e[alpha] * 0.25;
    e[bv_image_xscale] = e[scale];
    e[bv_image_yscale] = e[scale];
    e[bv_y] += e[move_y];
}

KK_EVENT_OF(black_smoke_effect_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::black_smoke_effect_ob
