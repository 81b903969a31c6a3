// majin_thunder_par, a thunder spark that the thunder orbs and beams shed:
// it curls away at 2 pixels a step, its heading turning by up to 4 degrees
// a step, and vanishes when its animation has played through once. Only the
// pause holds it.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::majin_thunder_par {

// A heading and a turn drawn, in that order.
extern "C" void vsl_Object_majin_thunder_par_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_dir] = random_range(e, 0, 360);
    e[rot] = random_range(e, -4, 4);
}

// Paused it hangs; it moves on the heading before this step's turn, turns,
// and goes at the half of its last frame.
extern "C" void vsl_Object_majin_thunder_par_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e[bv_x] += sin360(e, e[set_dir]) * 2;
    e[bv_y] += cos360(e, e[set_dir]) * 2;
    e[set_dir] += e[rot];
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
}

// Only the inherited event.
KK_EVENT_OF(majin_thunder_par, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::majin_thunder_par
