// NSenemy_0_010, the water serpent of stage 0 ("karuvetta"): a long body
// that rises from the water of its arena, breathes a laser, fires fans of
// drain shots, leaps across the arena and raises a column that hurls trails
// at the heroine. It draws the whole serpent; twenty invisible hit parts
// (NSenemy_0_012) on its body take the hits and share its hit points. This
// file holds its record, the order of its Step, its fall, the hit parts'
// creation, the entrance and the attack cycle.
#include "game/bosses/NSenemy_0_010.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_010 {

using NSenemy_0_010_attacks::Drivers;
using NSenemy_0_010_attacks::Phases;
using NSenemy_0_010_body::Body;

constexpr double kHp = 1600;

int32_t Leap(Ev& e, double side) {
    const int32_t leap = e.create(BossMiddle(e) + 576 * side, e[y_set_bottom] + 136, 110, obj_NSenemy_0_011);
    e.of(leap)[move_dir] = 180 + 35 * side;
    e.of(leap)[y_set_bottom] = e[y_set_bottom];
    e.of(leap)[x_set_left] = e[x_set_left];
    e.of(leap)[x_set_right] = e[x_set_right];
    e.of(leap)[is_xscale] = side;
    return leap;
}

// The falling step, every step once the shared hit points are gone: the
// boss bar off, the laser, drain shots and trails gone, the blink count;
// in its first step the experience, the input block, the music fading and
// a rumble; and once the last hit part has burst, the arena, the camera,
// the input and the stage music back, and the boss gone.
void Falling(Ev& e) {
    e.of(obj_gauge)[boss_mode] = 0;
    BossDestroyAll(e, obj_NSenemy_0_013);
    BossDestroyAll(e, obj_NSenemy_0_014);
    BossDestroyAll(e, obj_NSenemy_0_015);
    const double blink = e[boss_des_count] + 1;
    e[boss_des_count] = blink;
    if (Eq(blink, 1)) {
        global[experience] = global[experience] + e[experience];
        e.of(obj_input_task)[ignore_A] = 1;
        global[music_play] = "1";
        e.script(vsl_Script_xinput_pad_shake, 10, 1, 1);
    }
    if (Ge(blink, 6)) e[boss_des_count] = 2;
    if (!Exists(e.self, obj_NSenemy_0_012)) {
        e.of(obj_scroll)[wall_mode] = 0;
        e.of(obj_scroll)[scroll_mode] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
        global[music_play] = "bgm00";
        e.script(vsl_Script_xinput_pad_shake, 30, 1, 1);
        e.call(fn_instance_destroy);
    }
}

// The twenty hit parts, in the first live step, at the boss's origin.
void Parts(Ev& e) {
    if (e[first_on]) return;
    e[first_on] = 1;
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t part = e.create(e[bv_x], e[bv_y], 0, obj_NSenemy_0_012);
        const int32_t at = game::ArrayLength(e[collision_ob]);
        e[collision_ob][at] = part;
        e.of(part)[x_set_left] = e[x_set_left];
        e.of(part)[x_set_right] = e[x_set_right];
        e.of(part)[y_set_bottom] = e[y_set_bottom];
    }
}

// The entrance: the serpent leaps across the arena while the heroine is
// held crouching, rises at the right, speaks (once per game), roars with
// the screen shaking, and the fight starts with the boss bar. The count
// waits while a message window is open.
void Entrance(Ev& e) {
    if (e[appearance]) return;
    double c = e[appearance_count];
    if (!Exists(e.self, obj_textbox)) {
        c += 1;
        e[appearance_count] = c;
    }
    if (Eq(c, 1)) {
        e.of(obj_input_task)[ignore_A] = 1;
        Leap(e, 1);
        e[jump_mode] = 1;
        if (!Exists(e.self, obj_mark00)) e.create(e[bv_x], e[bv_y], 0, obj_mark00);
    }
    if (Le(c, 140)) e.of(obj_input_task)[v_button_down] = 1;
    if (Eq(c, 140)) {
        e[hed_wake] = 1;
        e[bv_x] = BossMiddle(e) + 528;
        e[is_xscale] = 1;
        e[first_sibuki] = 0;
    }
    if (Eq(c, 220) && !Eq(global[notsave], 1)) {
        e.script(vsl_Script_message_create, "#s04");
        global[music_play] = "ivent02";
    }
    if (Le(230, c) && Lt(c, 330)) {
        e[bv_image_index] = 1;
        if (Lt(e[attack_04a], 1)) e[attack_04a] += 0.01;
        const double beat = e[attack_04b] + 1;
        e[attack_04b] = beat;
        if (Ge(beat, 1)) {
            e[attack_04b] = -5;
            e.script(vsl_Script_window_shake, 4);
        }
    }
    if (Eq(c, 230)) PlaySound(e, 214);
    if (Eq(c, 330)) {
        e[bv_image_index] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
        e[hed_wake] = 0;
        global[music_play] = "boss00";
    }
    if (Eq(c, 360)) {
        e[hed_wake] = 0;
        e.of(obj_gauge)[boss_mode] = 1;
        e[appearance] = 1;
        BossDestroyAll(e, obj_mark00);
        global[notsave] = 1;
    }
}

// The fixed attack cycle 2, 3, 4, 5 (laser, fan, leaps, barrage), each
// chosen after 30 steps between attacks.
void Selection(Ev& e) {
    if (e.of(obj_gauge)[boss_mode] && Eq(e[attack_number], 0)) e[attack_number] = 1;
    if (Eq(e[attack_number], 1)) {
        const double wait = e[attack_interval] + 1;
        e[attack_interval] = wait;
        if (Gt(wait, 30)) {
            const double next = e[attack_number00];
            e[attack_number] = 2 + next;
            e[attack_number00] = Ge(next + 1, 4) ? 0 : next + 1;
        }
    } else {
        e[attack_interval] = 0;
    }
}

// The serpent's record: 1600 hit points shared with its parts, skipped by
// the weapons itself, the arena 5184 to 6336 over the floor 4256, and the
// fight's state at rest.
extern "C" void vsl_Object_NSenemy_0_010_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossRecord(
        e, kHp,
        {.atk = 20, .experience = 250, .invincible = 2, .attri = {0, 5, 5, 5, 5, 10, 5}, .attribute = 1});
    e.line(1);
    BossArena(e, 5184, 6336, 4256);
    for (const VarCell* zero :
         {&appearance, &appearance_count, &attack_number, &attack_number00, &attack_00a, &attack_00b,
          &attack_00c, &attack_00d,       &attack_00e,    &attack_00f,      &attack_01a, &attack_01b,
          &attack_01c, &attack_01d,       &attack_01e,    &attack_01f,      &attack_01g, &attack_02a,
          &attack_02b, &attack_02c,       &attack_02d,    &attack_02e,      &attack_03a, &attack_04a,
          &attack_04b, &hed_wake,         &body_rot})
        e[*zero] = 0;
    e.line(2);
    e[body_array] = game::ArrayLiteral({});
    e[body_length] = 0;
    e[len] = 10;
    for (const VarCell* zero : {&water_count, &water_on_x, &water_on_y, &water_sibuki_on, &first_sibuki,
                                &water_rain_count, &speed_clear, &is_xscale, &jump_mode})
        e[*zero] = 0;
    e[bv_image_speed] = 0;
    e[bv_image_index] = 0;
    e[shake_span] = 0;
    e[camera_vs] = 0;
    e[collision_ob] = game::ArrayLiteral({});
    for (const VarCell* zero : {&first_on, &shot_point_x, &shot_point_y, &shot_point_dir, &back_shot_point_x,
                                &back_shot_point_y, &boss_des_count})
        e[*zero] = 0;
}

// The boss frame with the serpent's own fall, then the fight: the hit
// parts, the entrance, the attack cycle, the attacks, the body with its
// water and the shared hit points.
extern "C" void vsl_Object_NSenemy_0_010_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e)) return;
    e.line(1);
    if (BossFallen(e)) {
        Falling(e);
        return;
    }
    e.line(2);
    BossHitReactions(e);
    BossLiveCount(e);
    e.line(3);
    Parts(e);
    Entrance(e);
    Selection(e);
    e.line(4);
    Drivers(e);
    Phases(e);
    e.line(5);
    Body(e);
    e[bv_image_speed] = 0;
}

// Nothing to leave behind: the hit parts end the fight.
extern "C" void vsl_Object_NSenemy_0_010_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_010, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_010
