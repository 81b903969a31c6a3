// NSenemy_0_115, the falling orb of boss 110's final orb: the accelerating
// shot's design (NSenemy_0_114.cpp) starting at 4 pixels a step, turning
// only by its `rot` (which no creator sets, so it flies straight), drawn in
// the look its attribute picks.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_115 {

using NSenemy_0_114::AccelShot;

constexpr AccelShot kFalling{.attribute = -1, .speed = 4, .homing = false};

// The shot record, its attribute given by the final orb, at 4 pixels a step.
KK_EVENT_OF(NSenemy_0_115, Create_0, NSenemy_0_114::AccelShotCreate(e, kFalling))

// The flight, the frame, the turn by rot and the burst.
KK_EVENT_OF(NSenemy_0_115, Step_0, NSenemy_0_114::AccelShotStep(e, kFalling))

// Its look by attribute, never its own sprite.
extern "C" void vsl_Object_NSenemy_0_115_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_sprite, Eq(e[attri_number], 0) ? 494 : 493, std::floor(e[anim]), e[bv_x], e[bv_y]);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_115, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_115
