// NSenemy_0_116, the hit zone of one thunder column of boss 110's final
// orb: invisible and still, stretched from its first step to a narrow tall
// column (0.5 x 5 of its mask), an electric stunning hit with a long hit
// stop. It never ends by itself: the orb or the boss's defeat removes it.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_116 {

// The shot record (32 contact damage), and the electric hit: 30 steps of
// hit stop, 100 of stun.
extern "C" void vsl_Object_NSenemy_0_116_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 32);
    EnemyCollisionTiles(e);
    e[hit_stop_atk] = 30;
    e[stun_atk] = 100;
    e[thunder_atk] = 1;
}

// Unless paused, the column's shape.
extern "C" void vsl_Object_NSenemy_0_116_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e[bv_image_xscale] = 0.5;
    e[bv_image_yscale] = 5;
}

// Never drawn.
KK_EVENT_OF(NSenemy_0_116, Draw_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_116, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_116
