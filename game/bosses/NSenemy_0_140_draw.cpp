// Boss 140's picture: the leaping fighters' picture (leaping_fighter.h),
// with both anchor chains starting at their orbs.
#include "game/bosses/NSenemy_0_140.h"
#include "game/bosses/common/boss_cells.h"

namespace game::bosses::NSenemy_0_140_draw {

// The three after-images, the rope behind or in front, orb 2 behind with
// its white charge, the body with its flash, the anchor chains, and orb 1
// in front (orb 2 as well during the orb barrage).
extern "C" void vsl_Object_NSenemy_0_140_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FighterDraw(e, {.orb2ChainAtOrb = true});
}

} // namespace game::bosses::NSenemy_0_140_draw
