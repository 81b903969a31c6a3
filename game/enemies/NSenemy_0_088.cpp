// NSenemy_0_088, the rooted creature's arm shot: it flies straight from the
// hand at 7 pixels a step, turned along its flight, through walls, until it
// is wholly off screen. Nothing can destroy it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_088 {

// The shot's record (never hit, 22 damage on touch), straight down at 7
// pixels a step until its thrower aims it.
extern "C" void vsl_Object_NSenemy_0_088_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 22,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5}},
                        .speed = 7});
    e[knockback_dir] = 0;
}

// Only the pause holds it: gone once wholly 32 pixels off screen (it moves
// once more), its flight, the side it pushes her, its picture turned.
extern "C" void vsl_Object_NSenemy_0_088_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, sin360(e, dir) * speed);
    e[bv_image_angle] = dir + 90;
}

// Its sprite as it stands.
KK_EVENT_OF(NSenemy_0_088, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_088, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_088
