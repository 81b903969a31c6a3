// ruk_fire_bullet, a shot nothing in the game makes: it does nothing and
// draws nothing.
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::ruk_fire_bullet {

// Nothing.
KK_EVENT_OF(ruk_fire_bullet, Create_0, (void)e)

// Nothing.
KK_EVENT_OF(ruk_fire_bullet, Step_0, (void)e)

// Nothing: it is invisible.
KK_EVENT_OF(ruk_fire_bullet, Draw_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(ruk_fire_bullet, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::ruk_fire_bullet
