// NSenemy_0_021, the ice block of boss 020's rope (and boss 140's): it holds
// the heroine frozen for 119 steps and breaks in the 120th. The block itself
// is the bosses' ice library (common/boss_ice.h).
#include "game/bosses/common/boss_ice.h"

namespace game::bosses::NSenemy_0_021 {

// The rope's catch: her actions held, the break shaking before her picture
// comes back.
KK_BOSS_ICE_EVENTS(NSenemy_0_021, BossIce::Catch)

} // namespace game::bosses::NSenemy_0_021
