// NSenemy_0_010, the water serpent of stage 0 ("karuvetta"): a long body
// that rises from the water of its arena, breathes a laser, fires fans of
// drain shots, leaps across the arena and raises a column that hurls trails
// at the heroine. It draws the whole serpent; twenty invisible hit parts
// (NSenemy_0_012) on its body take the hits and share its hit points. This
// file holds its record, the order of its Step, its fall, the hit parts'
// creation, the entrance and the attack cycle.
#include "game/bosses/NSenemy_0_010.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_010 {
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;
} // namespace game::bosses::NSenemy_0_010

namespace game::bosses {

double B010Middle(Ev& e) {
    using namespace game::bosses::NSenemy_0_010;
    return (e[bo_x_set_left] + e[bo_x_set_right]) / 2;
}

int32_t B010Leap(Ev& e, double side) {
    using namespace game::bosses::NSenemy_0_010;
    const int32_t leap =
        e.create(B010Middle(e) + 576 * side, e[bo_y_set_bottom] + 136, 110, obj_NSenemy_0_011);
    BossSetOf(leap, bo_move_dir, 180 + 35 * side);
    e.of(leap)[bo_y_set_bottom] = e[bo_y_set_bottom];
    e.of(leap)[bo_x_set_left] = e[bo_x_set_left];
    e.of(leap)[bo_x_set_right] = e[bo_x_set_right];
    BossSetOf(leap, bo_is_xscale, side);
    return leap;
}

} // namespace game::bosses

namespace game::bosses::NSenemy_0_010 {

constexpr double k010Hp = 1600;

// The falling step, every step once the shared hit points are gone: the
// boss bar off, the laser, drain shots and trails gone, the blink count;
// in its first step the experience, the input block, the music fading and
// a rumble; and once the last hit part has burst, the arena, the camera,
// the input and the stage music back, and the boss gone.
void B010Falling(Ev& e) {
    BossSetOf(obj_gauge, bo_boss_mode, 0);
    BossDestroyAll(e, obj_NSenemy_0_013);
    BossDestroyAll(e, obj_NSenemy_0_014);
    BossDestroyAll(e, obj_NSenemy_0_015);
    const double count = e[bo_boss_des_count] + 1;
    e[bo_boss_des_count] = count;
    if (Eq(count, 1)) {
        global[experience] = global[experience] + e[experience];
        BossSetOf(obj_input_task, ignore_A, 1);
        global[bo_music_play] = "1";
        BossPadShake(e, 10, 1, 1);
    }
    if (Ge(count, 6)) e[bo_boss_des_count] = 2;
    if (!Exists(e.self, obj_NSenemy_0_012)) {
        BossSetOf(obj_scroll, bo_wall_mode, 0);
        BossSetOf(obj_scroll, bo_scroll_mode, 0);
        BossSetOf(obj_input_task, ignore_A, 0);
        global[bo_music_play] = "bgm00";
        BossPadShake(e, 30, 1, 1);
        e.call(fn_instance_destroy);
    }
}

// The twenty hit parts, in the first live step, at the boss's origin.
void B010Parts(Ev& e) {
    if (e[bo_first_on]) return;
    e[bo_first_on] = 1;
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t part = e.create(e[bv_x], e[bv_y], 0, obj_NSenemy_0_012);
        const int32_t at = game::ArrayLength(e[bo_collision_ob]);
        e[bo_collision_ob][at] = part;
        e.of(part)[bo_x_set_left] = e[bo_x_set_left];
        e.of(part)[bo_x_set_right] = e[bo_x_set_right];
        e.of(part)[bo_y_set_bottom] = e[bo_y_set_bottom];
    }
}

// The entrance: the serpent leaps across the arena while the heroine is
// held crouching, rises at the right, speaks (once per game), roars with
// the screen shaking, and the fight starts with the boss bar. The count
// waits while a message window is open.
void B010Entrance(Ev& e) {
    if (e[bo_appearance]) return;
    double c = e[bo_appearance_count];
    if (!Exists(e.self, obj_textbox)) {
        c += 1;
        e[bo_appearance_count] = c;
    }
    if (Eq(c, 1)) {
        BossSetOf(obj_input_task, ignore_A, 1);
        B010Leap(e, 1);
        e[bo_jump_mode] = 1;
        if (!Exists(e.self, obj_mark00)) e.create(e[bv_x], e[bv_y], 0, obj_mark00);
    }
    if (Le(c, 140)) BossSetOf(obj_input_task, bo_v_button_down, 1);
    if (Eq(c, 140)) {
        e[bo_hed_wake] = 1;
        e[bv_x] = B010Middle(e) + 528;
        e[bo_is_xscale] = 1;
        e[bo_first_sibuki] = 0;
    }
    if (Eq(c, 220) && !Eq(global[bo_notsave], 1)) {
        e.script(vsl_Script_message_create, "#s04");
        global[bo_music_play] = "ivent02";
    }
    if (Le(230, c) && Lt(c, 330)) {
        e[bv_image_index] = 1;
        if (Lt(e[bo_attack_04a], 1)) e[bo_attack_04a] += 0.01;
        const double beat = e[bo_attack_04b] + 1;
        e[bo_attack_04b] = beat;
        if (Ge(beat, 1)) {
            e[bo_attack_04b] = -5;
            BossShake(e, 4);
        }
    }
    if (Eq(c, 230)) BossSound(e, 214);
    if (Eq(c, 330)) {
        e[bv_image_index] = 0;
        BossSetOf(obj_input_task, ignore_A, 0);
        e[bo_hed_wake] = 0;
        global[bo_music_play] = "boss00";
    }
    if (Eq(c, 360)) {
        e[bo_hed_wake] = 0;
        BossSetOf(obj_gauge, bo_boss_mode, 1);
        e[bo_appearance] = 1;
        BossDestroyAll(e, obj_mark00);
        global[bo_notsave] = 1;
    }
}

// The fixed attack cycle 2, 3, 4, 5 (laser, fan, leaps, barrage), each
// chosen after 30 steps between attacks.
void B010Selection(Ev& e) {
    if (e.of(obj_gauge)[bo_boss_mode] && Eq(e[bo_attack_number], 0)) e[bo_attack_number] = 1;
    if (Eq(e[bo_attack_number], 1)) {
        const double wait = e[bo_attack_interval] + 1;
        e[bo_attack_interval] = wait;
        if (Gt(wait, 30)) {
            const double next = e[bo_attack_number00];
            e[bo_attack_number] = 2 + next;
            e[bo_attack_number00] = Ge(next + 1, 4) ? 0 : next + 1;
        }
    } else {
        e[bo_attack_interval] = 0;
    }
}

} // namespace game::bosses::NSenemy_0_010

// The serpent's record: 1600 hit points shared with its parts, skipped by
// the weapons itself, the arena 5184 to 6336 over the floor 4256, and the
// fight's state at rest.
void vsl_Object_NSenemy_0_010_Create_0(CInstance* self, CInstance* other) {
    using namespace game::bosses::NSenemy_0_010;
    CFrame frame(__func__);
    Ev e(self, other);
    const double hp = Truthy(global[bo_boss_hp1]) ? 1 : k010Hp;
    EnemyRecord(e, {.hp = hp,
                    .kind = 8,
                    .atk = 20,
                    .experience = 250,
                    .name = "karuvetta",
                    .mp = EnemyRange{8, 10},
                    .invincible = 2,
                    .attri = {0, 5, 5, 5, 5, 10, 5},
                    .attribute = 1});
    frame.Line(1);
    e[bo_x_set_left] = 5184;
    e[bo_x_set_right] = 6336;
    e[bo_y_set_bottom] = 4256;
    for (const VarCell* zero :
         {&bo_appearance, &bo_appearance_count, &bo_attack_number, &bo_attack_number00, &bo_attack_00a,
          &bo_attack_00b, &bo_attack_00c,       &bo_attack_00d,    &bo_attack_00e,      &bo_attack_00f,
          &bo_attack_01a, &bo_attack_01b,       &bo_attack_01c,    &bo_attack_01d,      &bo_attack_01e,
          &bo_attack_01f, &bo_attack_01g,       &bo_attack_02a,    &bo_attack_02b,      &bo_attack_02c,
          &bo_attack_02d, &bo_attack_02e,       &bo_attack_03a,    &bo_attack_04a,      &bo_attack_04b,
          &bo_hed_wake,   &bo_body_rot})
        e[*zero] = 0;
    frame.Line(2);
    e[bo_body_array] = game::ArrayLiteral({});
    e[bo_body_length] = 0;
    e[bo_len] = 10;
    for (const VarCell* zero :
         {&bo_water_count, &bo_water_on_x, &bo_water_on_y, &bo_water_sibuki_on, &bo_first_sibuki,
          &bo_water_rain_count, &bo_speed_clear, &bo_is_xscale, &bo_jump_mode})
        e[*zero] = 0;
    e[bv_image_speed] = 0;
    e[bv_image_index] = 0;
    e[bo_shake_span] = 0;
    e[bo_camera_vs] = 0;
    e[bo_collision_ob] = game::ArrayLiteral({});
    for (const VarCell* zero : {&bo_first_on, &bo_shot_point_x, &bo_shot_point_y, &bo_shot_point_dir,
                                &bo_back_shot_point_x, &bo_back_shot_point_y, &bo_boss_des_count})
        e[*zero] = 0;
}

// The boss frame with the serpent's own fall, then the fight: the hit
// parts, the entrance, the attack cycle, the attacks, the body with its
// water and the shared hit points.
void vsl_Object_NSenemy_0_010_Step_0(CInstance* self, CInstance* other) {
    using namespace game::bosses::NSenemy_0_010;
    CFrame frame(__func__);
    Ev e(self, other);
    if (BossFrameOpen(e)) return;
    frame.Line(1);
    if (BossFallen(e)) {
        B010Falling(e);
        return;
    }
    frame.Line(2);
    BossHitReactions(e);
    BossLiveCount(e);
    frame.Line(3);
    B010Parts(e);
    B010Entrance(e);
    B010Selection(e);
    frame.Line(4);
    B010Drivers(e);
    B010Phases(e);
    frame.Line(5);
    B010Body(e);
    e[bv_image_speed] = 0;
}

// Nothing to leave behind: the hit parts end the fight.
void vsl_Object_NSenemy_0_010_Destroy_0(CInstance* self, CInstance* other) {
    using namespace game::bosses::NSenemy_0_010;
    CFrame frame(__func__);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_010_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::bosses::NSenemy_0_010;
    CFrame frame(__func__);
    Ev e(self, other);
    EnemyPreCreate(e);
}
