// ruk_fire_ob, a flame nothing in the game makes: it does nothing and
// draws nothing, its animation held while the game is paused.
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::ruk_fire_ob {

// Nothing.
KK_EVENT_OF(ruk_fire_ob, Create_0, (void)e)

// Only the pause's hold of its animation.
KK_EVENT_OF(ruk_fire_ob, Step_0, e.script(vsl_Script_pause_code))

// Nothing: it is invisible.
KK_EVENT_OF(ruk_fire_ob, Draw_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(ruk_fire_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::ruk_fire_ob
