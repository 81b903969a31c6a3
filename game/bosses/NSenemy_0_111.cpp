// NSenemy_0_111, boss 110's turning bolt: it flies level at 5 pixels a step
// the way the boss faces and, once 20 steps old and past the heroine, turns
// straight up with a burst and a shake. It trails sparks, bursts on solid
// ground and goes off view. It hurts on contact and cannot be hurt; no
// time-stop gate.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_111 {

// The bolt's look: its own sprite, or 490 with attribute 1.
constexpr double kSecondLook = 490;

// The shot record (29 contact damage), level ground tested, then its
// flight at rest until the boss aims it.
extern "C" void vsl_Object_NSenemy_0_111_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 29);
    e[fire_atk] = 0;
    e[knockback_dir] = 0;
    EnemyCollisionTiles(e);
    e[set_dir] = 0;
    e[set_speed] = 5;
    e[second_move] = 0;
    e[count] = 0;
    e[effect_count] = random_range(e, -10, -5);
    e[effect_sprite] = 0;
}

// The turn: past her x in its flight, straight up, with a burst and a shake.
void Turn(Ev& e) {
    if (!(Ge(e[count], 20) && Eq(e[second_move], 0))) return;
    const double dir = e[set_dir], x = e[bv_x], px = e.of(obj_player)[_x];
    if (!((Lt(dir, 0) && Lt(x, px)) || (Ge(dir, 0) && Gt(x, px)))) return;
    e[set_dir] = 180;
    e[second_move] = 1;
    const int32_t burst = e.create(x, e[bv_y], e[bv_depth] - 1, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = Eq(e[attri_number], 1) ? 417 : 404;
    e.of(burst)[bv_image_yscale] = 0.5;
    e.script(vsl_Script_window_shake, 2);
}

// Paused it hangs; off view it goes (the step runs out); it flies, takes
// its knock-back side, turns, bursts on a wall and trails sparks every 7 to
// 11 steps.
extern "C" void vsl_Object_NSenemy_0_111_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e, 32, 32)) return;
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, sin360(e, dir) * speed);
    e[count] += 1;
    if (Eq(e[attri_number], 1)) e[bv_sprite_index] = kSecondLook;
    Turn(e);
    e[bv_image_angle] = e[set_dir];
    e.line(2);
    const bool first = Eq(e[attri_number], 0);
    if (EnemySolid(e, e[bv_x], e[bv_y])) {
        const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = 455;
        e.of(burst)[bv_image_blend] =
            first ? e.call(fn_make_colour_rgb, 169, 197, 255) : e.call(fn_make_colour_rgb, 255, 209, 106);
        e.call(fn_instance_destroy);
    }
    e.line(3);
    e[effect_count] += 1;
    if (Ge(e[effect_count], 1)) {
        e[effect_sprite] = std::floor(random_range(e, 0, 1.99));
        e[effect_count] = random_range(e, -10, -5);
        const int32_t spark = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
        const bool second = Eq(e[effect_sprite], 1);
        e.of(spark)[bv_sprite_index] = first ? (second ? 35 : 34) : (second ? 445 : 444);
        e.of(spark)[bv_image_angle] = e[set_dir] + 90;
    }
}

// As it stands.
KK_EVENT_OF(NSenemy_0_111, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_111, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_111
