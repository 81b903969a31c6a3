// NSenemy_0_101, boss 100's pointed shot: the boss places it in a fan of
// mirrored pairs beside and below itself, where it hangs until the boss sets
// its `move_on`; then it flies along `set_dir`, 0.25 faster a step up to 8.
// It hurts on contact, cannot be hurt, has no time-stop gate and goes once
// far off view. Its flight is shared with the hovering add's bullet
// (NSenemy_0_105).
#include "game/bosses/NSenemy_0_101.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_101 {

void FanShotCreate(Event& e, const FanShot& shot) {
    BossShotRecord(e, shot.atk);
    EnemyCollisionTiles(e);
    e[set_dir] = 0;
    e[set_speed] = 0;
    if (shot.launched) e[move_on] = 0;
    e[knockback_dir] = 0;
    if (!shot.launched) return;
    e[afterarray_image] = game::ArrayLiteral({0});
    e[afterarray_x] = game::ArrayLiteral({e[bv_x].value()});
    e[afterarray_y] = game::ArrayLiteral({e[bv_y].value()});
    e[afterarray_angle] = game::ArrayLiteral({0});
}

void FanShotStep(Event& e, const FanShot& shot) {
    if (BossShotOpen(e)) return;
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, sin360(e, dir) * speed);
    e[bv_image_angle] = e[set_dir];
    if (shot.launched && e[move_on] && Lt(e[set_speed], 8)) e[set_speed] += 0.25;
}

constexpr FanShot kBossShot{.atk = 28, .launched = true};

// The shot record (28 contact damage), at rest until launched, with its
// one-entry rings.
KK_EVENT_OF(NSenemy_0_101, Create_0, FanShotCreate(e, kBossShot))

// Paused it hangs; far off view it goes; it flies and, once launched,
// speeds up.
KK_EVENT_OF(NSenemy_0_101, Step_0, FanShotStep(e, kBossShot))

// As it stands, turned along its flight.
KK_EVENT_OF(NSenemy_0_101, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_101, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_101
