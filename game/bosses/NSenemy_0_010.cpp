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
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace game::bosses {

double B010Middle(CInstance* self) {
    return (NumSelf(self, bo_x_set_left) + NumSelf(self, bo_x_set_right)) / 2;
}

int32_t B010Leap(CInstance* self, CInstance* other, double side) {
    const int32_t leap = BossCreate(self, other, B010Middle(self) + 576 * side, NumSelf(self, bo_y_set_bottom) + 136,
                                    110, obj_NSenemy_0_011);
    BossSetOf(leap, bo_move_dir, 180 + 35 * side);
    SetOf(leap, bo_y_set_bottom, Get(self, bo_y_set_bottom));
    SetOf(leap, bo_x_set_left, Get(self, bo_x_set_left));
    SetOf(leap, bo_x_set_right, Get(self, bo_x_set_right));
    BossSetOf(leap, bo_is_xscale, side);
    return leap;
}

} // namespace game::bosses

namespace {

constexpr double k010Hp = 1600;

// The falling step, every step once the shared hit points are gone: the
// boss bar off, the laser, drain shots and trails gone, the blink count;
// in its first step the experience, the input block, the music fading and
// a rumble; and once the last hit part has burst, the arena, the camera,
// the input and the stage music back, and the boss gone.
void B010Falling(CInstance* self, CInstance* other) {
    BossSetOf(obj_gauge, bo_boss_mode, 0);
    BossDestroyAll(self, other, obj_NSenemy_0_013);
    BossDestroyAll(self, other, obj_NSenemy_0_014);
    BossDestroyAll(self, other, obj_NSenemy_0_015);
    const double count = NumSelf(self, bo_boss_des_count) + 1;
    BossSetNum(self, bo_boss_des_count, count);
    if (Eq(count, 1)) {
        SetGlobal(en_experience, Real(NumGlobal(en_experience) + NumSelf(self, en_experience)));
        BossSetOf(obj_input_task, eo_ignore_A, 1);
        SetGlobal(bo_music_play, Text("1"));
        BossPadShake(self, other, 10, 1, 1);
    }
    if (Ge(count, 6)) BossSetNum(self, bo_boss_des_count, 2);
    if (!Exists(self, obj_NSenemy_0_012)) {
        BossSetOf(obj_scroll, bo_wall_mode, 0);
        BossSetOf(obj_scroll, bo_scroll_mode, 0);
        BossSetOf(obj_input_task, eo_ignore_A, 0);
        SetGlobal(bo_music_play, Text("bgm00"));
        BossPadShake(self, other, 30, 1, 1);
        Call(self, other, fn_instance_destroy);
    }
}

// The twenty hit parts, in the first live step, at the boss's origin.
void B010Parts(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, bo_first_on))) return;
    BossSetNum(self, bo_first_on, 1);
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t part =
            BossCreate(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y), 0, obj_NSenemy_0_012);
        const int32_t at = game::ArrayLength(Get(self, bo_collision_ob));
        Set(self, bo_collision_ob, Real(part), at);
        SetOf(part, bo_x_set_left, Get(self, bo_x_set_left));
        SetOf(part, bo_x_set_right, Get(self, bo_x_set_right));
        SetOf(part, bo_y_set_bottom, Get(self, bo_y_set_bottom));
    }
}

// The entrance: the serpent leaps across the arena while the heroine is
// held crouching, rises at the right, speaks (once per game), roars with
// the screen shaking, and the fight starts with the boss bar. The count
// waits while a message window is open.
void B010Entrance(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, bo_appearance))) return;
    double c = NumSelf(self, bo_appearance_count);
    if (!Exists(self, obj_textbox)) {
        c += 1;
        BossSetNum(self, bo_appearance_count, c);
    }
    if (Eq(c, 1)) {
        BossSetOf(obj_input_task, eo_ignore_A, 1);
        B010Leap(self, other, 1);
        BossSetNum(self, bo_jump_mode, 1);
        if (!Exists(self, obj_mark00)) BossCreate(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y), 0, obj_mark00);
    }
    if (Le(c, 140)) BossSetOf(obj_input_task, bo_v_button_down, 1);
    if (Eq(c, 140)) {
        BossSetNum(self, bo_hed_wake, 1);
        BossSetNum(self, bv_x, B010Middle(self) + 528);
        BossSetNum(self, bo_is_xscale, 1);
        BossSetNum(self, bo_first_sibuki, 0);
    }
    if (Eq(c, 220) && !Eq(NumGlobal(bo_notsave), 1)) {
        game::RunScript(vsl_Script_message_create, self, other, Text("#s04"));
        SetGlobal(bo_music_play, Text("ivent02"));
    }
    if (Le(230, c) && Lt(c, 330)) {
        BossSetNum(self, bv_image_index, 1);
        if (Lt(NumSelf(self, bo_attack_04a), 1)) BossSetNum(self, bo_attack_04a, NumSelf(self, bo_attack_04a) + 0.01);
        const double beat = NumSelf(self, bo_attack_04b) + 1;
        BossSetNum(self, bo_attack_04b, beat);
        if (Ge(beat, 1)) {
            BossSetNum(self, bo_attack_04b, -5);
            BossShake(self, other, 4);
        }
    }
    if (Eq(c, 230)) BossSound(self, other, 214);
    if (Eq(c, 330)) {
        BossSetNum(self, bv_image_index, 0);
        BossSetOf(obj_input_task, eo_ignore_A, 0);
        BossSetNum(self, bo_hed_wake, 0);
        SetGlobal(bo_music_play, Text("boss00"));
    }
    if (Eq(c, 360)) {
        BossSetNum(self, bo_hed_wake, 0);
        BossSetOf(obj_gauge, bo_boss_mode, 1);
        BossSetNum(self, bo_appearance, 1);
        BossDestroyAll(self, other, obj_mark00);
        SetGlobal(bo_notsave, Real(1));
    }
}

// The fixed attack cycle 2, 3, 4, 5 (laser, fan, leaps, barrage), each
// chosen after 30 steps between attacks.
void B010Selection(CInstance* self) {
    if (Truthy(GetOf(self, obj_gauge, bo_boss_mode)) && Eq(NumSelf(self, bo_attack_number), 0))
        BossSetNum(self, bo_attack_number, 1);
    if (Eq(NumSelf(self, bo_attack_number), 1)) {
        const double wait = NumSelf(self, bo_attack_interval) + 1;
        BossSetNum(self, bo_attack_interval, wait);
        if (Gt(wait, 30)) {
            const double next = NumSelf(self, bo_attack_number00);
            BossSetNum(self, bo_attack_number, 2 + next);
            BossSetNum(self, bo_attack_number00, Ge(next + 1, 4) ? 0 : next + 1);
        }
    } else {
        BossSetNum(self, bo_attack_interval, 0);
    }
}

} // namespace

// The serpent's record: 1600 hit points shared with its parts, skipped by
// the weapons itself, the arena 5184 to 6336 over the floor 4256, and the
// fight's state at rest.
void vsl_Object_NSenemy_0_010_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_010_Create_0");
    const double hp = Truthy(GetGlobal(bo_boss_hp1)) ? 1 : k010Hp;
    EnemyRecord(self, other,
                {.hp = hp, .kind = 8, .atk = 20, .experience = 250, .name = "karuvetta", .mp = EnemyRange{8, 10},
                 .invincible = 2, .attri = {0, 5, 5, 5, 5, 10, 5}, .attribute = 1});
    frame.Line(1);
    BossSetNum(self, bo_x_set_left, 5184);
    BossSetNum(self, bo_x_set_right, 6336);
    BossSetNum(self, bo_y_set_bottom, 4256);
    for (const VarCell* zero :
         {&bo_appearance, &bo_appearance_count, &bo_attack_number, &bo_attack_number00, &bo_attack_00a, &bo_attack_00b,
          &bo_attack_00c, &bo_attack_00d, &bo_attack_00e, &bo_attack_00f, &bo_attack_01a, &bo_attack_01b,
          &bo_attack_01c, &bo_attack_01d, &bo_attack_01e, &bo_attack_01f, &bo_attack_01g, &bo_attack_02a,
          &bo_attack_02b, &bo_attack_02c, &bo_attack_02d, &bo_attack_02e, &bo_attack_03a, &bo_attack_04a,
          &bo_attack_04b, &bo_hed_wake, &bo_body_rot})
        BossSetNum(self, *zero, 0);
    frame.Line(2);
    Set(self, bo_body_array, game::ArrayLiteral({}));
    BossSetNum(self, bo_body_length, 0);
    BossSetNum(self, bo_len, 10);
    for (const VarCell* zero : {&bo_water_count, &bo_water_on_x, &bo_water_on_y, &bo_water_sibuki_on,
                                &bo_first_sibuki, &bo_water_rain_count, &bo_speed_clear, &bo_is_xscale, &bo_jump_mode})
        BossSetNum(self, *zero, 0);
    BossSetNum(self, bv_image_speed, 0);
    BossSetNum(self, bv_image_index, 0);
    BossSetNum(self, bo_shake_span, 0);
    BossSetNum(self, bo_camera_vs, 0);
    Set(self, bo_collision_ob, game::ArrayLiteral({}));
    for (const VarCell* zero : {&bo_first_on, &bo_shot_point_x, &bo_shot_point_y, &bo_shot_point_dir,
                                &bo_back_shot_point_x, &bo_back_shot_point_y, &bo_boss_des_count})
        BossSetNum(self, *zero, 0);
}

// The boss frame with the serpent's own fall, then the fight: the hit
// parts, the entrance, the attack cycle, the attacks, the body with its
// water and the shared hit points.
void vsl_Object_NSenemy_0_010_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_010_Step_0");
    if (BossFrameOpen(self, other)) return;
    frame.Line(1);
    if (BossFallen(self)) {
        B010Falling(self, other);
        return;
    }
    frame.Line(2);
    BossHitReactions(self);
    BossLiveCount(self);
    frame.Line(3);
    B010Parts(self, other);
    B010Entrance(self, other);
    B010Selection(self);
    frame.Line(4);
    B010Drivers(self, other);
    B010Phases(self, other);
    frame.Line(5);
    B010Body(self, other);
    BossSetNum(self, bv_image_speed, 0);
}

// Nothing to leave behind: the hit parts end the fight.
void vsl_Object_NSenemy_0_010_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_010_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_010_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_010_PreCreate_0");
    EnemyPreCreate(self, other);
}
