// NSenemy_0_027, the homing shot of boss 020 (and boss 140): it brakes from
// 7 by 0.5 a step while turning towards the heroine (the slower, the
// sharper), then speeds up by 0.25 to 10 while its turn eases off, and
// flies straight at full speed; flames trail it and it bursts on a wall.
// The heroine's slow motion scales its pace; only the pause stops it.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_027 {

game::Var second_speed("second_speed"), fire_random("fire_random");

// An effect of `sprite` up to 24 pixels off the shot, in front of it.
int32_t Effect(Ev& e, double sprite) {
    const double r1 = random_range(e, -24, 24), r2 = random_range(e, -24, 24);
    const int32_t effect = e.create(e[bv_x] + r1, e[bv_y] + r2, e[bv_depth] - 20, obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = sprite;
    return effect;
}

// A wind shot of the fighter's (resistances all 5) with terrain, at 7
// pixels a step, braking first.
extern "C" void vsl_Object_NSenemy_0_027_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossFighterShotRecord(e, 0, true, {5, 5, 5, 5, 5, 5, 5});
    e[set_dir] = 0;
    e[set_speed] = 7;
    e[second_speed] = 0;
    e[fire_random] = 0;
}

// The brake and the turn, then the rush; burst on a wall; a flame
// behind it every sixth step, on either side at random.
extern "C" void vsl_Object_NSenemy_0_027_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double k = global[slow_speed];
    if (BossShotOpen(e)) return;
    e.line(1);
    double speed = e[set_speed];
    if (e[second_speed]) {
        if (Lt(speed, 10)) speed += 0.25;
    } else if (Gt(speed, 0)) {
        speed -= 0.5;
    } else {
        e[second_speed] = 1;
    }
    e[set_speed] = speed;
    const double x = e[bv_x], y = e[bv_y];
    const double aim =
        Num(e.call(fn_point_direction, x, y, e.of(obj_player)[bv_x], e.of(obj_player)[bv_y] - 32)) + 90;
    e[set_dir] = Num(e.script(vsl_Script_homing_first360, e[set_dir], aim, 10 - speed));
    e.line(2);
    const double dir = e[set_dir];
    e[bv_x] = x + sin360(e, dir) * speed * k;
    e[bv_y] = y + cos360(e, dir) * speed * k;
    e[bv_image_angle] = dir;
    if (EnemySolid(e, e[bv_x], e[bv_y])) {
        Effect(e, 404);
        e.call(fn_instance_destroy);
    }
    e.line(3);
    const double trail = e[fire_random] + 1;
    e[fire_random] = trail;
    if (Ge(trail, 1)) {
        const int32_t flame = Effect(e, 523);
        const double side = Num(e.call(fn_round, random_range(e, 0, 1)));
        e.of(flame)[bv_image_xscale] = (side - 0.5) * 2;
        e[fire_random] = -5;
    }
}

// As it stands.
KK_EVENT_OF(NSenemy_0_027, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_027, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_027
