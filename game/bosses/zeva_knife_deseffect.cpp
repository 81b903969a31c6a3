// zeva_knife_deseffect, a knife stuck in a wall (left by boss 020's knife
// and by enemy 040's): still for 240 steps, then fading 0.02 a step, gone
// in the step its count reaches 290. Only the pause stops it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::zeva_knife_deseffect {
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;
} // namespace game::bosses::zeva_knife_deseffect

extern "C" namespace game::bosses::zeva_knife_deseffect {

    void vsl_Object_zeva_knife_deseffect_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        e[count] = 0;
    }

    extern "C" void vsl_Object_zeva_knife_deseffect_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
        const double count_ = e[count] + 1;
        e[count] = count_;
        if (Ge(count_, 240)) e[bv_image_alpha] = 1 - (count_ - 240) * 0.02;
        if (Le(e[bv_image_alpha], 0)) e.call(fn_instance_destroy);
    }

    extern "C" void vsl_Object_zeva_knife_deseffect_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        EnemyPreCreate(e);
    }

} // namespace game::bosses::zeva_knife_deseffect
