// NSenemy_0_074, the pillar of flame a dragon's fire shot raises where it
// meets the ground: one play of its animation in place, harmless for its
// first six frames, hurting and burning from frame 6 on. Nothing hits it.
#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_074 {

// The hazard record, harmless for now; fire.
extern "C" void vsl_Object_NSenemy_0_074_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DragonHazardRecord(e, 2, 1);
    e[fire_atk] = 1;
}

// Paused it holds (not in the time stop); gone off view or at its
// animation's end; harmful from frame 6.
extern "C" void vsl_Object_NSenemy_0_074_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_depth] = 350;
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
    if (Ge(e[bv_image_index], 6)) e[invincible] = 3;
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_074, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_074
