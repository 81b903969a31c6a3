// NSenemy_0_105, the hovering add's bullet: five to a volley, it flies
// straight at the speed the add gives it (the fan shot's flight,
// NSenemy_0_101.cpp, without the launch). It hurts on contact, cannot be
// hurt, has no time-stop gate and goes once far off view.
#include "game/bosses/NSenemy_0_101.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_105 {

using NSenemy_0_101::FanShot;

constexpr FanShot kAddBullet{.atk = 26, .launched = false};

// The shot record (26 contact damage), at rest until the add aims it.
KK_EVENT_OF(NSenemy_0_105, Create_0, NSenemy_0_101::FanShotCreate(e, kAddBullet))

// Paused it hangs; far off view it goes; it flies.
KK_EVENT_OF(NSenemy_0_105, Step_0, NSenemy_0_101::FanShotStep(e, kAddBullet))

// As it stands, turned along its flight.
KK_EVENT_OF(NSenemy_0_105, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_105, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_105
