// move_effect_ob, a puff that drifts along set_dir (0 down, 90 right) at
// set_speed pixels a step while its animation plays once. The pause holds
// it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::move_effect_ob {

// Still until its creator sets a direction and a speed.
extern "C" void vsl_Object_move_effect_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[set_dir] = 0;
    e[set_speed] = 0;
}

// Drifts along set_dir; gone once its animation has played.
extern "C" void vsl_Object_move_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const double dir = e[set_dir];
    e[bv_x] += sin360(e, dir) * e[set_speed];
    e[bv_y] += cos360(e, dir) * e[set_speed];
    FxEndAtLastFrame(e, 0.5);
}

KK_EVENT_OF(move_effect_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::move_effect_ob
