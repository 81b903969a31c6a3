// Boss 130, the four-legged beast of stage 3: its variables beyond the boss
// folder's and the sections of its Step, each in the namespace of its
// file, in the order the Step runs them (NSenemy_0_130a.cpp): the entrance,
// the choice and the sharing with its hit parts beside the Step; the
// attacks with their approach walk in NSenemy_0_130a_attacks.cpp; the
// points of the body in NSenemy_0_130a_body.cpp; the defeat in
// NSenemy_0_130a_defeat.cpp; the picture, which also places the hit parts
// and the beam's objects, in NSenemy_0_130a_draw.cpp.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

// The body's points, its pose and its walk.
extern game::Var head_x, head_dis_x, head_dis_y, head_temp_x, head_temp_y, front_hand_x, front_hand_y,
    front_hand_rot, back_hand_x, back_hand_y, leg_x, leg_y, front_hand_gravity_C, back_hand_gravity_C,
    move_arm, walk, walk_dir, walk_count, walk_interval, body_x_span, body_y_span, head_x_span, head_y_span,
    head_anim3, head_rot, back_leg_rot, huwahuwa_span2, shake_loop;
// The camera, the beam, the back parts' calls, the hit parts and the defeat.
extern game::Var camera_x, free_camera, beam_span, beam_scale, beam_effect, beam_des_count, wing_sound,
    superback_on, superback_interval, afterarray_ob, des_flash, des_interval, des_x_pos, des_x_shake,
    random640;
// What the beast writes on the heroine, the sound manager and its parts.
extern game::Var loop_audio_529, des_mode, shot_on;
// What the adds and the picture shots keep of their own.
extern game::Var z_pos, fire_count, fire_interval, spirit_mode, spirit_speed, spirit_count, attri_temp;

} // namespace game::bosses

namespace game::bosses::beast_adds {

// The record of the beast's adds: 20 hit points, `atk` by touch, 2
// experience, 1 to 2 magic drawn, `invincible` as given, resistances 5, 0,
// 4, 5, 5, 5, 5, no element; `atk_on` 0; the level's tiles when asked.
void BeastAddRecord(Ev& e, double atk, double invincible, bool tiles);
// The terrain-hit ending of the curving shot and the blade: one
// total_effect_ob at the shot's own place and depth showing `sprite` in
// `blend` (with `iSpeed` when above 0), and the shot destroyed.
void BeastShotBurst(Ev& e, double sprite, double blend, double iSpeed);

} // namespace game::bosses::beast_adds

namespace game::bosses::NSenemy_0_130a {

// V += 5 while below t; V -= 5 while above t.
void EaseUp(Ev& e, const VarCell& v, double t);
void EaseDown(Ev& e, const VarCell& v, double t);

} // namespace game::bosses::NSenemy_0_130a

namespace game::bosses::NSenemy_0_130a_attacks {

// The attack of `attack_number` 2 to 7, at most one a step.
void Attacks(Ev& e);

} // namespace game::bosses::NSenemy_0_130a_attacks

namespace game::bosses::NSenemy_0_130a_body {

// Falling or walking, landing, the head's pose, the arena clamp and the
// head and body points with their bobbing.
void Body(Ev& e);
// The trail of the last eleven positions, and the front body on the boss.
void Trail(Ev& e);

} // namespace game::bosses::NSenemy_0_130a_body

namespace game::bosses::NSenemy_0_130a_defeat {

// One step of the defeat, once the shared hit points are gone.
void Defeat(Ev& e);

} // namespace game::bosses::NSenemy_0_130a_defeat
