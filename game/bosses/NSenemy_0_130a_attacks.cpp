// The beast's six attacks (NSenemy_0_130a), run by `attack_number` 2 to 7;
// each ends by setting it back to 1. All but the beam open with the
// approach walk: for 120 steps the beast steps paw by paw so as to keep the
// heroine a fixed distance ahead of it (never closer than 224 pixels to a
// wall), and its timeline then waits until the last paw has come down.
//   2: rears up and breathes two streams of 200 curving shots each;
//   3: crouches and pounces forward;
//   4: leaps, hovers and rains blades from the top of the view;
//   5: rears up, throws helix shots and sweeps a beam from its mouth after
//      the heroine;
//   6: leaps high, calls the upper back part, glides across the arena
//      raining blades and turns round;
//   7: leaps high and stays up while the great back part fights.
#include "game/bosses/NSenemy_0_130a.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_130a_attacks {

using NSenemy_0_130a::EaseDown;
using NSenemy_0_130a::EaseUp;

constexpr double kApproach = 120;
constexpr double kWallKeep = 224;

// The approach walk: A counts every step; before 120 a new paw movement
// whenever none is under way, from 120 on B counts only while none is.
void Approach(Ev& e, const VarCell& a, const VarCell& b, double keep) {
    e[a] += 1;
    if (!Lt(e[a], kApproach)) {
        if (Eq(e[walk_count], 0)) e[b] += 1;
        return;
    }
    if (!Eq(e[walk_count], 0)) return;
    double dir = Lt(e[temp_x], e.of(obj_player)[_x] - keep * e[bv_image_xscale]) ? 1 : -1;
    if (Le(e[temp_x], e[x_set_left] + kWallKeep)) dir = 1;
    if (Ge(e[temp_x], e[x_set_right] - kWallKeep)) dir = -1;
    e[walk] = 1;
    e[move_arm] += 1;
    if (Eq(dir, 1)) {
        if (Eq(e[walk_dir], 0)) e[move_arm] += 1;
        e[walk_dir] = 1;
    } else {
        if (Eq(e[walk_dir], 1)) e[move_arm] += 1;
        e[walk_dir] = 0;
    }
}

// The pose of rearing up, and back from it.
void RearUp(Ev& e) {
    EaseUp(e, body_y_span, 30);
    EaseDown(e, body_x_span, -15);
    EaseDown(e, head_y_span, -30);
    EaseUp(e, head_x_span, 15);
}

void Settle(Ev& e) {
    EaseDown(e, body_y_span, 0);
    EaseDown(e, head_x_span, 0);
    EaseUp(e, body_x_span, 0);
    EaseUp(e, head_y_span, 0);
}

// The head's fast tremble with a screen shake every sixth step.
void Tremble(Ev& e, double shake) {
    e[huwahuwa_round2] += 16;
    e[huwahuwa_span2] = 3;
    e[shake_loop] += 1;
    if (Ge(e[shake_loop], 1)) {
        e[shake_loop] = -5;
        e.script(vsl_Script_window_shake, shake);
    }
}

// The take-off of a leap.
void Leap(Ev& e, double speed, double shake) {
    e[jump_mode] = 1;
    e[gravity_C] = speed;
    e.script(vsl_Script_window_shake, shake);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    PlaySound(e, 12);
}

// Crouching for a high leap (B 30 to 69), and the stretch of the leap.
void Crouch(Ev& e, double b) {
    if (Lt(b, 70) && Ge(b, 30)) {
        EaseUp(e, body_y_span, 40);
        EaseDown(e, head_y_span, -25);
    }
}

void Stretch(Ev& e, double b) {
    if (!Ge(b, 70)) return;
    if (Lt(b, 85)) {
        EaseDown(e, body_y_span, -20);
        EaseUp(e, head_y_span, 60);
    } else {
        EaseUp(e, body_y_span, 0);
        EaseDown(e, head_y_span, 0);
    }
}

// A wing beat's sound every 41 steps.
void WingBeat(Ev& e) {
    e[wing_sound] += 1;
    if (Ge(e[wing_sound], 1)) {
        e[wing_sound] = -40;
        PlaySound(e, 113);
    }
}

double PatternRandom(Ev& e, double seed, double n) {
    return Num(e.script(vsl_Script_pattern_random, seed, n));
}

// Attack 2: two streams of curving shots from the mouth, the first of one
// element and the head in pose 5, the second of the other in pose 4.
void Attack2(Ev& e) {
    const double was = e[attack_00b];
    Approach(e, attack_00a, attack_00b, 512);
    const double b = e[attack_00b];
    if (Eq(was, 0) && Eq(b, 1)) e[attack_00c] += 1;
    const double s = e[bv_image_xscale];
    if (Lt(b, 540)) {
        if (Ge(b, 30)) RearUp(e);
        if (Ge(b, 66)) {
            e[head_anim] = 4 + e[attack_00c];
            if (Eq(b, 66)) PlaySound(e, 215);
        }
        if (Ge(b, 70)) Tremble(e, 1);
        if ((Le(110, b) && Lt(b, 310)) || (Le(330, b) && Lt(b, 530))) {
            const double sx =
                e[head_x] + 40 * s + sin360(e, 21) * 28 * cos360(e, PatternRandom(e, b * 666, 360));
            const double sy = e[head_y] + cos360(e, 21) * 28 * sin360(e, PatternRandom(e, b * 333, 360));
            const int32_t shot = e.create(sx, sy, 400, obj_NSenemy_0_131);
            e.of(shot)[set_dir] = 80 * s + PatternRandom(e, b * 444, 30) - 15;
            e.of(shot)[rot] = PatternRandom(e, b * 444, 5) - 2.5;
            e.of(shot)[attri_number] = e[attack_00c];
            e.of(obj_audio_task)[loop_audio_02] = 1;
        }
        if (Eq(b, 329)) e[attack_00c] += 1;
        if (Gt(e[attack_00c], 1)) e[attack_00c] -= 2;
        return;
    }
    e[head_anim] = 0;
    Settle(e);
    if (Eq(b, 560)) {
        e[attack_00a] = 0;
        e[attack_00b] = 0;
        e[attack_number] = 1;
    }
}

// Attack 3: a crouch and a pounce of 5 pixels a step.
void Attack3(Ev& e) {
    Approach(e, attack_01a, attack_01b, 800);
    const double b = e[attack_01b];
    if (Lt(b, 70) && Ge(b, 30)) {
        EaseUp(e, body_y_span, 25);
        EaseDown(e, body_x_span, -40);
        EaseDown(e, head_y_span, -25);
        EaseDown(e, head_x_span, -30);
    }
    if (Eq(b, 70)) Leap(e, -5, 3);
    if (!Ge(b, 70)) return;
    if (e[jump_mode]) {
        e[temp_x] += 5 * e[bv_image_xscale];
        EaseDown(e, body_y_span, 0);
        EaseUp(e, body_x_span, 0);
        EaseUp(e, head_y_span, 0);
        EaseUp(e, head_x_span, 0);
    } else {
        e[attack_01a] = 0;
        e[attack_01b] = 0;
        e[attack_number] = 1;
    }
}

// Attack 4: a leap, a hover at its top and a blade every 6 steps from the
// top of the view, in the order of the fixed table.
void Attack4(Ev& e) {
    Approach(e, attack_02a, attack_02b, 800);
    const double b = e[attack_02b];
    const double s = e[bv_image_xscale];
    Crouch(e, b);
    if (Eq(b, 70)) Leap(e, -10, 6);
    Stretch(e, b);
    if (e[jump_mode] && Lt(b, 460)) {
        if (Lt(e[gravity_C], 0)) {
            e[attack_02c] = e[temp_y];
        } else {
            e[gravity_C] = 0;
            WingBeat(e);
            e[temp_y] = e[attack_02c];
            e[attack_02d] += 1;
            if (Lt(b, 400)) {
                e.of(obj_audio_task)[loop_audio_529] = 1;
                if (Ge(e[attack_02d], 1)) {
                    e[attack_02d] = -5;
                    const double offset = e[random640][static_cast<int32_t>(e[attack_02e])];
                    const double bx = e.of(obj_gauge)[xx] + 320 + (offset * 1.125 - 360) * s;
                    const int32_t blade = e.create(bx, e.of(obj_gauge)[yy], 100, obj_NSenemy_0_132);
                    e.of(blade)[set_dir] = 20 * s;
                    e[attack_02e] += 1;
                    if (Ge(e[attack_02e], 100)) e[attack_02e] = 0;
                }
            }
        }
        EaseUp(e, body_rot, 45);
    }
    if (Ge(b, 460) && !e[jump_mode]) {
        for (const VarCell* zero :
             {&attack_02a, &attack_02b, &attack_02c, &attack_02d, &attack_02e, &wing_sound})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

// The impact of the beam: along the beam from the mouth, 32 pixels at a
// time, the first point in the level's tiles; from there back 4 pixels at
// a time to the first free point, where the beam splashes.
void BeamImpact(Ev& e) {
    const double s = e[bv_image_xscale];
    const double hx = e[head_x], hy = e[head_y];
    const double a = Num(e.call(fn_point_direction, hx, hy, hx + 23 * s, hy)) + 90 + e[head_rot];
    const double mx = hx + sin360(e, a) * 23, my = hy + cos360(e, a) * 23;
    const double dir = 80 * s + e[head_rot];
    const double dx = sin360(e, dir), dy = cos360(e, dir);
    for (int32_t i = 0; i < 32; ++i) {
        const double px = mx + 32 * i * dx, py = my + 32 * i * dy;
        if (!Truthy(e.script(vsl_Script_TestCollision, px, py))) continue;
        for (int32_t j = 0; j < 8; ++j) {
            const double qx = px - 4 * j * dx, qy = py - 4 * j * dy;
            if (Truthy(e.script(vsl_Script_TestCollision, qx, qy))) continue;
            const int32_t splash = e.create(qx, qy, e[bv_depth] - 1, obj_total_effect_ob);
            e.of(splash)[bv_sprite_index] = 731;
            e.of(splash)[bv_image_angle] = dir - 90;
            DebugLine(e, Text("bullet_des"));
            break;
        }
        break;
    }
}

// Attack 5: rearing up, pairs of helix shots, then the beam from the mouth
// that follows the heroine, and back.
void Attack5(Ev& e) {
    e[attack_03a] += 1;
    const double a = e[attack_03a];
    const double s = e[bv_image_xscale];
    if (Le(30, a) && Lt(a, 310)) RearUp(e);
    if (Eq(a, 66)) {
        e[head_anim] = 2;
        PlaySound(e, 214);
    }
    if (!Ge(a, 70)) return;
    if (Le(a, 230)) {
        e[beam_effect] += 1;
        if (Ge(e[beam_effect], 1)) {
            e[beam_effect] = -50;
            for (int32_t k = 0; k < 2; ++k) {
                const int32_t shot =
                    e.create(e[head_x] + 23, e[head_y], e[bv_depth], obj_nasu_beam_bullet_ob);
                e.of(shot)[set_dir] = 80 * s;
                if (k == 1) e.of(shot)[rot] = 180;
            }
        }
    }
    Tremble(e, 2);
    if (Eq(a, 125)) {
        const int32_t beam = e.create(e[head_x] + 23, e[head_y], 0, obj_NSenemy_0_133);
        e.of(beam)[set_dir] = 80 * s;
        PlaySound(e, 15);
    }
    if (Le(120, a) && Lt(a, 330)) e.of(obj_audio_task)[volume_508] = 100;
    if (Le(120, a) && Lt(a, 340)) {
        e[beam_span] += 0.1;
        if (Ge(e[beam_span], 1)) e[beam_span] -= 1;
        if (Lt(a, 330)) {
            if (Lt(e[beam_scale], 1)) e[beam_scale] += 0.1;
            if (Ge(e[beam_scale], 0.5)) {
                e[beam_des_count] += 1;
                if (Ge(e[beam_des_count], 1)) {
                    e[beam_des_count] = -10;
                    BeamImpact(e);
                }
            }
        } else if (Gt(e[beam_scale], 0)) {
            e[beam_scale] -= 0.1;
            BossDestroyAll(e, obj_NSenemy_0_133);
        }
    }
    if (Lt(a, 340)) {
        if (Ge(a, 135)) {
            const double aim = Num(e.call(fn_point_direction, e[head_x], e[head_y], e.of(obj_player)[_x],
                                          e.of(obj_player)[_y] - 32)) +
                               90;
            e[head_rot] = Num(e.script(vsl_Script_homing360, e[head_rot] + 80 * s, aim, 0.1)) - 80 * s;
        }
        return;
    }
    e[head_rot] = 0;
    Settle(e);
    e[head_anim] = 0;
    if (Eq(a, 390)) {
        e[attack_03a] = 0;
        e[attack_number] = 1;
        e[beam_effect] = 0;
    }
}

// Attack 6: a high leap; the upper back part comes in while the count
// stands for 60 steps at the top; the glide towards the far side with a
// blade every 5 steps; the fall, turning round on the way.
void Attack6(Ev& e) {
    Approach(e, attack_04a, attack_04b, 800);
    const double s = e[bv_image_xscale];
    Crouch(e, e[attack_04b]);
    if (Eq(e[attack_04b], 70)) Leap(e, -20, 6);
    Stretch(e, e[attack_04b]);
    if (e[jump_mode] && Lt(e[attack_04b], 460)) {
        if (Eq(e[attack_04b], 140) && Eq(e[superback_on], 0)) {
            e[superback_on] = 1;
            const int32_t back =
                e.create(BossMiddle(e), e.of(obj_gauge)[yy] - 170, 1050, obj_nasu_superback_ob);
            e.of(back)[x_velo] = -s;
        }
        if (Lt(e[gravity_C], 0)) {
            e[attack_04c] = e[temp_y];
            e[attack_04e] = e[temp_x];
        } else {
            e[gravity_C] = 0;
            if (e[superback_on] && Lt(e[superback_interval], 60)) {
                e[superback_interval] += 1;
                e[attack_04b] -= 1;
            }
            WingBeat(e);
            if (Exists(e.self, obj_nasu_superback_ob)) {
                if (Eq(e[attack_04b], 360)) e.of(obj_nasu_superback_ob)[shot_on] = 0;
                if (Eq(e[attack_04b], 440)) e.of(obj_nasu_superback_ob)[exit_mode] = 1;
            }
            e[temp_y] = e[attack_04c];
            e[attack_04d] += 1;
            const double target = !Eq(s, 1) ? e[x_set_left] + 244 : e[x_set_right] - 244;
            e[temp_x] = e[attack_04e] + (target - e[attack_04e]) / 290 * e[attack_04b];
            if (Lt(e[attack_04b], 420) && Ge(e[superback_interval], 60)) {
                e.of(obj_audio_task)[loop_audio_529] = 1;
                if (Ge(e[attack_04d], 1)) {
                    e[attack_04d] = -4;
                    const double offset = e[random640][static_cast<int32_t>(e[attack_04f])];
                    const int32_t blade = e.create(e.of(obj_gauge)[xx] + offset * 1.125, e.of(obj_gauge)[yy],
                                                   100, obj_NSenemy_0_132);
                    e.of(blade)[set_dir] = 0;
                    e[attack_04f] += 1;
                    if (Ge(e[attack_04f], 100)) e[attack_04f] = 0;
                }
            }
        }
        EaseUp(e, body_rot, 45);
    }
    if (!Ge(e[attack_04b], 460)) return;
    if (Eq(e[attack_04b], 500)) {
        e[bv_image_xscale] = -e[bv_image_xscale];
        const double x = e[bv_x], y = e[bv_y];
        e[front_hand_x] = x + 187;
        e[front_hand_y] = y + 88;
        e[back_hand_x] = x + 295;
        e[back_hand_y] = y + 88;
        e[leg_x] = x - 195;
        e[leg_y] = y + 88;
        for (const VarCell* zero : {&front_hand_rot, &front_hand_gravity_C, &back_hand_gravity_C, &move_arm})
            e[*zero] = 0;
    }
    if (!e[jump_mode]) {
        for (const VarCell* zero :
             {&attack_04a, &attack_04b, &attack_04c, &attack_04d, &attack_04e, &attack_04f, &wing_sound})
            e[*zero] = 0;
        e[attack_number] = 1;
        e[superback_on] = 0;
        e[superback_interval] = 0;
    }
}

// Attack 7: a high leap, held near its top (the camera on the arena's
// middle) while the great back part fights; down again from B 820.
void Attack7(Ev& e) {
    Approach(e, attack_05a, attack_05b, 800);
    const double b = e[attack_05b];
    Crouch(e, b);
    if (Eq(b, 70)) Leap(e, -20, 6);
    Stretch(e, b);
    if (e[jump_mode]) {
        if (Lt(b, 820)) {
            if (Eq(b, 90)) {
                const int32_t big =
                    e.create(e.of(obj_gauge)[xx] - 40, e.of(obj_gauge)[yy], 999, obj_nasu_bigback_ob);
                e.of(big)[wake_on] = 1;
                e.of(big)[x_set_left] = e[x_set_left];
                e.of(big)[x_set_right] = e[x_set_right];
                e.of(big)[y_set_bottom] = e[y_set_bottom];
                e[free_camera] = 1;
                e[camera_x] = BossMiddle(e);
            }
            if (Ge(e[gravity_C], 0)) e[gravity_C] = 0;
            EaseUp(e, body_rot, 45);
        } else {
            e[free_camera] = 0;
        }
        return;
    }
    if (!Ge(b, 820)) return;
    BossDestroyAll(e, obj_nasu_bigback_ob);
    e[attack_05a] = 0;
    e[attack_05b] = 0;
    e[attack_number] = 1;
}

void Attacks(Ev& e) {
    const double n = e[attack_number];
    if (Eq(n, 2)) Attack2(e);
    if (Eq(n, 3)) Attack3(e);
    if (Eq(n, 4)) Attack4(e);
    if (Eq(n, 5)) Attack5(e);
    if (Eq(n, 6)) Attack6(e);
    if (Eq(n, 7)) Attack7(e);
}

} // namespace game::bosses::NSenemy_0_130a_attacks
