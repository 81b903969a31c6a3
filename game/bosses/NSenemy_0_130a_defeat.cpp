// The beast's defeat (NSenemy_0_130a), its own and not a defeat object's:
// on its first step the explosions at body and head, the arena opened, the
// boss bar off, the experience and (for a quick fight) the achievement,
// and every part and shot of the fight gone or told to end; then the body
// blinks, shakes and sinks while 24 double explosions burst round the body
// and the head, 11 steps apart; the final blast follows, and on the next
// step the heroine, the camera and the stage music come back and the beast
// is gone. Input is locked from the 15th step and the music fades at the
// 20th. It runs through the heroine's time stop.
#include "game/bosses/NSenemy_0_130a.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_130a_defeat {

constexpr double kExplosions = 24;
constexpr double kBodySpread = 128, kHeadSpread = 48;
// The most live steps a fight may last for the speed achievement.
constexpr double kSpeedClear = 600;

// What must not outlive the beast: its follower, the shots, the beam's hit
// box, the hit parts and the great back part gone; the fire columns and
// the upper back part told to end as a landing and attack 6 tell them.
void EndTheFight(Ev& e) {
    for (int32_t object : {obj_NSenemy_0_130, obj_NSenemy_0_131, obj_NSenemy_0_132, obj_NSenemy_0_133,
                           obj_NSenemy_0_130b, obj_nasu_bigback_ob})
        BossDestroyAll(e, object);
    if (Exists(e.self, obj_NSenemy_0_134)) e.of(obj_NSenemy_0_134)[des_mode] = 1;
    if (Exists(e.self, obj_nasu_superback_ob)) {
        e.of(obj_nasu_superback_ob)[shot_on] = 0;
        e.of(obj_nasu_superback_ob)[exit_mode] = 1;
    }
}

void FirstStep(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], hx = e[head_x], hy = e[head_y];
    e.script(vsl_Script_xinput_pad_shake, 10, 1, 1);
    e.create(x, y, 0, obj_bomb_maker);
    e.create(hx, hy, 0, obj_bomb_maker);
    e.create(x, y, -100, obj_boss_destroy_ring);
    e.create(hx, hy, -100, obj_boss_destroy_ring);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
    global[experience] = global[experience] + e[experience];
    if (Exists(e.self, obj_boss_brock_ob)) e.of(obj_boss_brock_ob)[destroy] = 1;
    e.of(obj_gauge)[boss_mode] = 0;
    if (Le(e[speed_clear], kSpeedClear)) e.script(vsl_Script_ach_send, "korimo_16");
    EndTheFight(e);
    e[des_x_pos] = e[bv_x];
}

// A burst and a puff at random offsets round (cx, cy).
void Burst(Ev& e, double cx, double cy, double spread) {
    const double bx = cx + random_range(e, -spread, spread);
    const double by = cy + random_range(e, -spread, spread);
    e.create(bx, by, 0, obj_bomb_maker);
    const double sx = cx + random_range(e, -spread, spread);
    const double sy = cy + random_range(e, -spread, spread);
    e.create(sx, sy, 0, obj_smoke);
}

// One of the 24 explosions: round the body, a shake, round the head.
void Explosion(Ev& e) {
    e[bomb_count] = -10;
    e[bomb_count2] += 1;
    Burst(e, e[bv_x], e[bv_y], kBodySpread);
    e.script(vsl_Script_window_shake, 3);
    Burst(e, e[head_x], e[head_y], kHeadSpread);
}

void FinalBlast(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], hx = e[head_x], hy = e[head_y];
    const int32_t body = e.create(x, y, 0, obj_bomb_maker);
    e.of(body)[is_big] = 1;
    const int32_t head = e.create(hx, hy, 0, obj_bomb_maker);
    e.of(head)[is_big] = 1;
    e.create(x, y, -500, obj_hyper_bomb);
    e[des_interval] = 1;
    e.script(vsl_Script_window_shake, 16);
    e.create(x, y, -100, obj_boss_destroy_ring);
    e.create(hx, hy, -100, obj_boss_destroy_ring);
    DefeatRumble(e, DefeatShake::Heavy);
}

void Defeat(Ev& e) {
    e[des_count] += 1;
    e[invincible] = 2;
    if (Eq(e[des_count], 1)) FirstStep(e);
    e[des_flash] += 1;
    if (Gt(e[des_flash], 1)) e[des_flash] = 0;
    e[bomb_count] += 1;
    e[des_x_shake] += 1;
    if (e[des_interval]) {
        DefeatHandBack(e, "bgm03");
        e.call(fn_instance_destroy);
        return;
    }
    e[bv_x] = e[des_x_pos] + sin360(e, e[des_x_shake] * 45) * 2;
    e[bv_y] -= 0.1;
    if (Lt(e[bomb_count2], kExplosions)) {
        if (Ge(e[bomb_count], 1)) Explosion(e);
        if (!Exists(e.self, obj_textbox)) DefeatRumble(e, DefeatShake::Light);
    } else {
        FinalBlast(e);
    }
    if (Eq(e[des_count], 15)) e.of(obj_input_task)[ignore_A] = 1;
    if (Eq(e[des_count], 20)) global[music_play] = "0";
}

} // namespace game::bosses::NSenemy_0_130a_defeat
