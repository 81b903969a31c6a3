// NSenemy_0_133, the hit box of the beast's mouth beam: invisible, it is
// stretched into a long thin box along the beam, which the beast's picture
// keeps on its mouth, and hurts the heroine by touch with the strong
// knock-back, away from the beast's side, and a heavy stun; the beast
// removes it when the beam closes.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_133 {

using beast_adds::BeastAddRecord;

// 50 by touch, never hit; the strong knock-back and 100 of stun.
extern "C" void vsl_Object_NSenemy_0_133_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BeastAddRecord(e, 50, 3, true);
    e.line(1);
    e[set_dir] = 0;
    e[super_knockback] = 1;
    e[knockback_dir] = 0;
    e[stun_atk] = 100;
}

// The knock-back away from the beam's side, and the box along the beam.
extern "C" void vsl_Object_NSenemy_0_133_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e[knockback_dir] = Gt(e[set_dir], 0) ? -1 : 1;
    e[bv_image_angle] = e[set_dir];
    e[bv_image_xscale] = 1.5;
    e[bv_image_yscale] = 16;
}

// The box is never drawn: the beast draws the beam.
extern "C" void vsl_Object_NSenemy_0_133_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_133, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_133
