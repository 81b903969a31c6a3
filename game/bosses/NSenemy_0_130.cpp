// NSenemy_0_130, the follower of the beast's head: the beast keeps it on
// its head point every step and removes it at its defeat; what it is in
// play comes from its definition in the data file.
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_130 {

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_130, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_130
