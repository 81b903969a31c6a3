// Boss 020's picture: the leaping fighters' picture (leaping_fighter.h),
// with orb 2's anchor chain starting where its bob is turned the other way.
#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"

namespace game::bosses::NSenemy_0_020_draw {

// The three after-images, the rope behind or in front, the orb behind
// with its white charge, the body with its flash, the aim lines, and the
// front orb (both in front during attack 6).
extern "C" void vsl_Object_NSenemy_0_020_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FighterDraw(e, {.orb2ChainAtOrb = false});
}

} // namespace game::bosses::NSenemy_0_020_draw
