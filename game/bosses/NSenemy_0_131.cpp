// NSenemy_0_131, the beast's curving shot: breathed from its mouth in two
// streams, it flies along its direction, speeding up from 4 to 7 pixels a
// step and curving by half its turn each step, hurts the heroine by touch
// (without burning) and bursts on the terrain in blue or orange by its
// element; far off the view it is gone. This file also holds what the
// beast's adds share: their record and the burst of a shot on the terrain.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::bosses {

game::Var z_pos("z_pos"), fire_count("fire_count"), fire_interval("fire_interval"),
    spirit_mode("spirit_mode"), spirit_speed("spirit_speed"), spirit_count("spirit_count"),
    attri_temp("attri_temp");

} // namespace game::bosses

namespace game::bosses::beast_adds {

void BeastAddRecord(Ev& e, double atk, double invincible, bool tiles) {
    EnemyRecordReduced(e, {.hp = 20,
                           .atk = atk,
                           .experience = 2,
                           .category = false,
                           .mp = EnemyRange{1, 2},
                           .invincible = invincible,
                           .attri = {5, 0, 4, 5, 5, 5, 5},
                           .attribute = -1});
    e[atk_on] = 0;
    if (tiles) EnemyCollisionTiles(e);
}

void BeastShotBurst(Ev& e, double sprite, double blend, double iSpeed) {
    const int32_t effect = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = sprite;
    e.of(effect)[bv_image_blend] = blend;
    if (iSpeed > 0) e.of(effect)[i_speed] = iSpeed;
    e.call(fn_instance_destroy);
}

} // namespace game::bosses::beast_adds

namespace game::bosses::NSenemy_0_131 {

using beast_adds::BeastAddRecord;
using beast_adds::BeastShotBurst;

// 28 by touch, never hit, not burning; straight down at 4 until its
// creator aims and turns it.
extern "C" void vsl_Object_NSenemy_0_131_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BeastAddRecord(e, 28, 3, true);
    e.line(1);
    e[set_dir] = 0;
    e[set_speed] = 4;
    e[rot] = 0;
    e[anim] = 0;
    e[knockback_dir] = 0;
    e[fire_atk] = 0;
    e[attri_number] = -1;
}

// Gone far off the view; the flight, the knock-back side, the speeding up,
// the animation and the curve; the burst on the terrain.
extern "C" void vsl_Object_NSenemy_0_131_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, sin360(e, e[set_dir]) * e[set_speed]);
    if (Lt(e[set_speed], 7)) e[set_speed] += 0.1;
    e[anim] += 0.5;
    e[set_dir] -= e[rot] * 0.5;
    e.line(2);
    if (Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y]))) {
        const bool blue = Eq(e[attri_number], 0);
        const ScriptValue blend =
            blue ? e.call(fn_make_colour_rgb, 169, 197, 255) : e.call(fn_make_colour_rgb, 255, 209, 106);
        BeastShotBurst(e, 423, Num(blend), 0);
    }
}

// The shot's picture in its element's colours.
extern "C" void vsl_Object_NSenemy_0_131_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double sprite = Eq(e[attri_number], 0) ? 494 : 493;
    e.call(fn_draw_sprite, sprite, std::floor(static_cast<double>(e[anim])), e[bv_x], e[bv_y]);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_131, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_131
