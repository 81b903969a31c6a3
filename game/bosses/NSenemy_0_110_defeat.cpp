// Boss 110's defeat chain: the blast, its shots cleared and the reward on
// the first step; at step 50 the story number picks the next boss (120 for
// the lower arena, 100 for the upper) with its line; the picture pulled in
// by the vacuum effect, the next boss taking shape (the Draw), and at step
// 329 the next boss made where the caster stood, which then goes.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_110_defeat {

constexpr double kDefeatPose = 920;
constexpr double kSpeedClear = 600;

// The first step: rumble, input held, blast and ring, the defeat sound and
// shake, the experience, every shot of the caster gone, the boss bar off,
// the speed achievement, and a last look at her.
void Fall(Ev& e) {
    e.script(vsl_Script_xinput_pad_shake, 10, 1, 1);
    e.of(obj_input_task)[ignore_A] = 1;
    e.create(e[bv_x], e[bv_y], 0, obj_bomb_maker);
    e.create(e[bv_x], e[bv_y], -100, obj_boss_destroy_ring);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
    global[experience] = global[experience] + e[experience];
    for (int32_t shot : {obj_NSenemy_0_111, obj_NSenemy_0_112, obj_NSenemy_0_113, obj_NSenemy_0_114,
                         obj_NSenemy_0_115, obj_NSenemy_0_116, obj_vesh_final_bullet})
        BossDestroyAll(e, shot);
    e.of(obj_gauge)[boss_mode] = 0;
    if (Le(e[speed_clear], kSpeedClear)) e.script(vsl_Script_ach_send, "korimo_16");
    e.script(vsl_Script_enemy_direction);
}

// Step 50: the next boss by the story number, with its line the first
// time. A story past both fights has no next boss: the arena opens and the
// stage is handed back at once, so that the heroine is not held for good.
void Choose(Ev& e) {
    const double story = global[notsave];
    if (Eq(story, 5)) {
        e.script(vsl_Script_message_create, "#t31");
        e[new_enemy1_create] = 1;
    } else if (Eq(story, 6)) {
        e[new_enemy1_create] = 1;
    } else if (Eq(story, 7)) {
        e.script(vsl_Script_message_create, "#t38");
        e[new_enemy2_create] = 1;
    } else if (Eq(story, 8)) {
        e[new_enemy2_create] = 1;
    } else {
        if (Exists(e.self, obj_boss_brock_ob)) e.of(obj_boss_brock_ob)[destroy] = 1;
        DefeatHandBack(e, "bgm02");
        e.call(fn_instance_destroy);
    }
}

// The next boss where the caster stands: boss 120 on the floor facing her
// (its own introduction gives back her input), or boss 100 above the floor
// with her input and the boss bar back at once.
void Arrival(Ev& e) {
    const double facing = Lt(e[bv_x], e.of(obj_player)[bv_x]) ? -1 : 1;
    if (Truthy(e[new_enemy1_create])) {
        const int32_t next = e.create(e[bv_x], e[y_set_bottom] - 32, e[bv_depth], obj_NSenemy_0_120);
        e.of(next)[bv_image_xscale] = facing;
    }
    if (Truthy(e[new_enemy2_create]))
        e.create(e[bv_x], e[y_set_bottom] - 128, e[bv_depth], obj_NSenemy_0_100);
    if (Truthy(e[new_enemy2_create])) {
        e.of(obj_input_task)[ignore_A] = 0;
        e.of(obj_gauge)[boss_mode] = 1;
    }
    e.call(fn_instance_destroy);
}

void DefeatStep(Ev& e) {
    e[invincible] = 2;
    e[des_count] += 1;
    const double step = e[des_count];
    if (Eq(step, 1)) Fall(e);
    if (Eq(step, 50)) Choose(e);
    if (!Ge(step, 50)) return;
    if (Truthy(e[new_enemy1_create])) {
        e[new_enemy_count] += 1;
        e.of(obj_gauge)[boss_mode] = 0;
    }
    if (Truthy(e[new_enemy2_create])) {
        e[new_enemy_count] += 1;
        global[notsave] = 8;
    }
    const double count = e[new_enemy_count];
    if (Eq(count, 1)) {
        const int32_t vacuum =
            e.create(e.of(obj_gauge)[xx], e.of(obj_gauge)[yy], 550, obj_surface_vacuum_effect);
        e.of(vacuum)[start_x] = BossMiddle(e);
        e[bv_sprite_index] = kDefeatPose;
    }
    if (Eq(count, 200)) PlaySound(e, 239);
    if (Eq(count, 280)) Arrival(e);
    if (Eq(e[bv_sprite_index], kDefeatPose) && Ge(e[bv_image_index], e[bv_image_number] - 0.5))
        e[bv_image_alpha] = 0;
}

} // namespace game::bosses::NSenemy_0_110_defeat
