// zeva_knife_deseffect, a knife stuck in a wall (left by boss 020's knife
// and by enemy 040's): still for 240 steps, then fading 0.02 a step, gone
// in the step its count reaches 290. Only the pause stops it.
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::zeva_knife_deseffect {

// The count from 0.
KK_EVENT_OF(zeva_knife_deseffect, Create_0, e[count] = 0)

// Only the pause stops it: 240 still steps, then the fade, gone at alpha 0.
extern "C" void vsl_Object_zeva_knife_deseffect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    const double age = e[count] + 1;
    e[count] = age;
    if (Ge(age, 240)) e[bv_image_alpha] = 1 - (age - 240) * 0.02;
    if (Le(e[bv_image_alpha], 0)) e.call(fn_instance_destroy);
}

// Only the inherited event.
KK_EVENT_OF(zeva_knife_deseffect, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::zeva_knife_deseffect
