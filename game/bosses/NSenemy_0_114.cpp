// NSenemy_0_114, boss 110's homing shot, and the design it shares with the
// falling orb NSenemy_0_115: a shot that flies along `set_dir`, speeds up
// by 0.1 a step to 7, takes its knock-back side from its sideways motion,
// hurts on contact (and flies on), cannot be hurt, and ends on solid ground
// with a burst or off view. The homing shot turns a degree a step towards a
// point 32 pixels above the heroine and leaves puffs; the orb turns only by
// its `rot`. No time-stop gate.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_114 {

void AccelShotCreate(Event& e, const AccelShot& shot) {
    BossShotRecord(e, 25, 3, shot.attribute);
    EnemyCollisionTiles(e);
    e[set_dir] = 0;
    e[set_speed] = shot.speed;
    e[knockback_dir] = 0;
    e[fire_atk] = 0;
    if (shot.homing) {
        e[effect_count] = 0;
    } else {
        e[anim] = 0;
        e[rot] = 0;
    }
}

// The homing shot's turn towards her and its puffs every 4 to 9 steps.
void Homing(Ev& e) {
    const double target =
        Num(e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(obj_player)[_x], e.of(obj_player)[_y] - 32)) +
        90;
    e[set_dir] = e.script(vsl_Script_homing360, e[set_dir], target, 1);
    e[bv_image_angle] = e[set_dir];
    e[effect_count] += 1;
    if (!Ge(e[effect_count], 1)) return;
    e[effect_count] = random_range(e, -8, -2);
    const double dx = random_range(e, -8, 8), dy = random_range(e, -8, 8);
    const int32_t puff = e.create(e[bv_x] + dx, e[bv_y] + dy, e[bv_depth] + 1, obj_total_effect_ob);
    e.of(puff)[bv_sprite_index] = 711;
    e.of(puff)[bv_image_angle] = e[set_dir];
}

void AccelShotStep(Event& e, const AccelShot& shot) {
    if (BossShotOpen(e, 32, 32)) return;
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, sin360(e, dir) * speed);
    if (Lt(e[set_speed], 7)) e[set_speed] += 0.1;
    e.line(2);
    if (shot.homing) {
        Homing(e);
    } else {
        e[anim] += 0.5;
        e[set_dir] -= e[rot] * 0.5;
    }
    e.line(3);
    if (!EnemySolid(e, e[bv_x], e[bv_y])) return;
    const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
    if (shot.homing) {
        e.of(burst)[bv_sprite_index] = 414;
        e.of(burst)[bv_image_blend] = e.call(fn_make_colour_rgb, 209, 109, 255);
    } else {
        e.of(burst)[bv_sprite_index] = 423;
        e.of(burst)[bv_image_blend] = Eq(e[attri_number], 0) ? e.call(fn_make_colour_rgb, 169, 197, 255)
                                                             : e.call(fn_make_colour_rgb, 255, 209, 106);
    }
    e.call(fn_instance_destroy);
}

constexpr AccelShot kHoming{.attribute = 2, .speed = 0.5, .homing = true};

// The shot record with its own attribute 2, starting at half a pixel a step.
KK_EVENT_OF(NSenemy_0_114, Create_0, AccelShotCreate(e, kHoming))

// The flight, the turn towards her, the puffs and the burst.
KK_EVENT_OF(NSenemy_0_114, Step_0, AccelShotStep(e, kHoming))

// As it stands, turned along its flight.
KK_EVENT_OF(NSenemy_0_114, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_114, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_114
