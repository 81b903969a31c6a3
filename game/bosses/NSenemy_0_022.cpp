// NSenemy_0_022, the ice block the thrown chain leaves on the heroine: it
// holds her like the rope's block, and each fresh left or right press brings
// its break 2 steps closer. The block itself is the bosses' ice library
// (common/boss_ice.h).
#include "game/bosses/common/boss_ice.h"

namespace game::bosses::NSenemy_0_022 {

// The chain's hold: its sounds at the start, the mashing and the chain's
// animation on the block.
KK_BOSS_ICE_EVENTS(NSenemy_0_022, BossIce::Chain)

} // namespace game::bosses::NSenemy_0_022
