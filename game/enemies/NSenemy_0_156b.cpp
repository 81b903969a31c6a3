// NSenemy_0_156b, the slow homing orb the seven-body flier (NSenemy_0_156)
// releases: it drifts off along `set_dir` at a pixel a step, bends towards
// the heroine by at most a degree a step while it slows to a stop over 80
// steps, then, harmless, fades out and is gone. It hurts on touch while it
// moves; weapons pass through it. Only the pause holds it. It is drawn
// tinted and half transparent, swelling a little as it slows.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_156b {

using game::bosses::fire_atk;

constexpr double kOrb = 430;

// The orb's record (never hit, 25 damage on touch, no burn), slow and
// straight down until its flier aims it, turned one of four ways, unseen.
extern "C" void vsl_Object_NSenemy_0_156b_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 25,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5},
                                   .attribute = 2},
                        .speed = 1,
                        .lineAfterTiles = true});
    e[fire_atk] = 0;
    e[anim] = 0;
    e[rot] = std::floor(random_range(e, 0, 3.9)) * 90;
    e[alpha] = 0;
}

// Leaving the view by 32 it goes (finishing the step); it moves, knocks
// back the way it moves, slows while fading in, or once stopped turns
// harmless and fades out until gone; it turns a degree towards the point
// 32 above her.
extern "C" void vsl_Object_NSenemy_0_156b_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    const double v = sin360(e, dir) * speed;
    e[bv_x] += v;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, v);
    if (Le(speed, 0)) {
        e[invincible] = 2;
        if (Le(e[alpha], 0)) {
            e.call(fn_instance_destroy);
        } else {
            e[alpha] -= 0.05;
        }
    } else {
        e[set_speed] = speed - 0.0125;
        if (Lt(e[alpha], 1)) e[alpha] += 0.1;
    }
    e.line(2);
    EnemyShotHomeIn(e, dir, 1);
    e[anim] += 1;
    e[bv_image_xscale] = 1.5;
    e[bv_image_yscale] = 1.5;
}

// The orb, a frame every second step, from 0.8 to full size as it slows,
// in its violet tint at half its opacity.
extern "C" void vsl_Object_NSenemy_0_156b_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double scale = 1 - e[set_speed] * 0.2;
    e.call(fn_draw_sprite_ext, kOrb, std::floor(e[anim] * 0.5), e[bv_x], e[bv_y], scale, scale, e[rot],
           e.call(fn_make_colour_rgb, 209, 109, 255), e[alpha] * 0.5);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_156b, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_156b
