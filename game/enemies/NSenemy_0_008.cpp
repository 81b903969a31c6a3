// NSenemy_0_008, the hovering shooter's bullet: it flies straight at 7
// pixels a step along the direction its shooter gives it (set_dir: 0 down,
// 90 right, 180 up, 270 left), leaves a spark every third step, and ends
// with an impact spark on terrain once it has left the wall it was fired
// from, or far outside the view. Paused or in the time stop it hangs.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_008 {

constexpr double kImpactSprite = 426, kSparkSprite = 494;
constexpr double kScale = 0.5;

// The bullet's record (20 contact damage, out of the weapons' reach), the
// level's tiles, and its flight straight down at 7 until it is aimed.
extern "C" void vsl_Object_NSenemy_0_008_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 20,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attribute = 0},
                        .speed = 7});
    e[fire_random] = 0;
    e[first_count] = 0;
    e[first_col] = 0;
}

// Paused or in the time stop it hangs; far off screen it is removed (the
// step still runs out); it flies, sparks on a wall and ends there, and
// leaves a spark every third step.
extern "C" void vsl_Object_NSenemy_0_008_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double slow = global[slow_speed];
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(e)) return;
    e.line(1);
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed * slow;
    e[bv_y] += cos360(e, dir) * speed * slow;
    e[bv_image_angle] = dir;
    e.line(2);
    if (EnemyShotHitsWall(e)) {
        const int32_t impact = e.create(e[bv_x], e[bv_y], e[bv_depth] - 20, obj_total_effect_ob);
        e.of(impact)[bv_sprite_index] = kImpactSprite;
        e.of(impact)[bv_image_xscale] = kScale;
        e.of(impact)[bv_image_angle] = e[bv_image_angle];
        e.call(fn_instance_destroy);
    }
    e.line(3);
    const double trail = e[fire_random] + 1;
    e[fire_random] = trail;
    if (Ge(trail, 1)) {
        EnemyShotSpark(e, kSparkSprite);
        e[fire_random] = -2;
    }
    e[bv_image_xscale] = kScale;
}

// The sprite along its flight, at half width.
KK_EVENT_OF(NSenemy_0_008, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_008, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_008
