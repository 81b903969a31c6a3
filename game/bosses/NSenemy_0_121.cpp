// NSenemy_0_121, the hold of boss 120's grab: the ice blocks' hold
// (common/boss_ice.h) on the heroine, 120 steps with her running actions
// cleared, her fall to the ground with one landing shake and the push out
// of it, drawn before her with her facing. It is never hit and deals no
// contact damage; the boss's throw ends it early.
#include "game/bosses/common/boss_ice.h"

namespace game::bosses::NSenemy_0_121 {

// The hold's record, its Step and its picture; PreCreate the inherited event.
KK_BOSS_ICE_EVENTS(NSenemy_0_121, game::bosses::BossIce::Hold)

} // namespace game::bosses::NSenemy_0_121
