// dice_levelup_effect_ob, a mote that rises set_speed pixels a step and
// fades out over 40 steps. The pause holds it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::dice_levelup_effect_ob {

// Opaque, rising 1 to 2 pixels a step unless its creator sets set_speed.
extern "C" void vsl_Object_dice_levelup_effect_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[alpha] = 1;
    e[set_speed] = random_range(e, 1, 2);
}

// Rises and fades by 0.025 a step; gone once faded out.
extern "C" void vsl_Object_dice_levelup_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[bv_y] -= e[set_speed];
    if (Le(e[alpha], 0)) {
        e.call(fn_instance_destroy);
    } else {
        e[alpha] -= 0.025;
    }
    e[bv_image_alpha] = e[alpha];
}

KK_EVENT_OF(dice_levelup_effect_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::dice_levelup_effect_ob
