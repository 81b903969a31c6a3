// The cells and the small helpers of the boss folder: the variables the
// bosses and their parts keep beyond the common enemy record
// (game/enemies/common/enemy_cells.h, whose cells are reused), what they
// read and write of other objects, the records and the arena that the
// bosses and their shots open their Create with, the serpent's water
// helpers, and the event of one statement (KK_EVENT_OF of game/system/scripts.h). One set for the
// whole folder, so that the files of one unity batch never declare a name
// twice; a boss file's own helpers and constants live in its file's
// namespace. The boss library builds on the enemy library: its namespace
// sees the script library's and the enemy library's names, and so does
// every boss file's.
//
// What stays true: every helper keeps the game's statements in their order
// and draws a random number only where it says (the magic of BossRecord
// and BossSerpentShotRecord, the spray's offsets and speeds).
#pragma once

#include <array>

#include "engine/Code/Code_Game.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::bosses {

using namespace game::scripts;
using namespace game::enemies;

// --- every boss ------------------------------------------------------------------------
extern game::Var speed_clear, boss_des_count, attack_number, attack_number00, x_set_left, x_set_right,
    is_xscale, hed_wake, first_sibuki, shake_span, body_rot, atk_on;

// --- the water serpent (NSenemy_0_010), whose fight counters the later bosses share ----------
extern game::Var appearance, appearance_count, attack_00a, attack_00b, attack_00c, attack_00d, attack_00e,
    attack_00f, attack_01a, attack_01b, attack_01c, attack_01d, attack_01e, attack_01f, attack_01g,
    attack_02a, attack_02b, attack_02c, attack_02d, attack_02e, attack_03a, attack_04a, attack_04b,
    attack_04c, attack_04d, attack_04e, attack_04f, attack_05a, attack_05b;
// The rings' alpha of the leaping fighters and the melee fighter.
extern game::Var afterarray_alpha;
extern game::Var body_array, body_length, len, water_count, water_on_x, water_on_y, water_sibuki_on,
    water_rain_count, collision_ob, shot_point_x, shot_point_y, shot_point_dir, back_shot_point_x,
    back_shot_point_y;
// Its hit parts (NSenemy_0_012).
extern game::Var hed_mode, boss_des_count2;
// The leaping serpent (NSenemy_0_011).
extern game::Var ground_mode, water_cate, water_on_x1, water_on_y1, water_on_x2, water_on_y2, water_count1,
    water_count2, j;
// The laser (NSenemy_0_013).
extern game::Var laser_pos, laser_gene_effect, laser_number;
// The drain shot (NSenemy_0_014), and the leaping fighter's fire shots.
extern game::Var drain_atk, fire_atk;
// The trail (NSenemy_0_015).
extern game::Var move_pos, afterarray_count, afterarray_pos;

// --- the sword fighter (NSenemy_0_140) --------------------------------------------------------
extern game::Var appearance_wake, message_interval, hp_herf_message, hp_temp, damage_count, attack_08a,
    attack_08b, attack_08c, attack_08d, obe_effect_alpha;

// The great sword on its chain (NSenemy_0_141), its chain gear
// (zeva_big_sword_gia) and the gear's pieces (gia_buhin_ob).
extern game::Var super_knockback, stun_atk, landing_x, landing_y, velocity_dir, chain_dis, drop_mode,
    gia_drop, gia_velo_x, gia_gravity_C, gia_rot, gia_bound, wake_rot, wake_rot2, wake_rot3, arrow_on,
    installation_mode, wake_on;
extern game::Builtin fn_audio_stop_sound;

// --- attack timers several bosses keep -----------------------------------------------------
extern game::Var attack_03b;
// The wings' free-running beat of the dragon and boss 100.
extern game::Var wing_rot;

// --- boss 100 (NSenemy_0_100) and its adds: what the boss sets on them ------------------------
extern game::Var move_on, edge_on, attack00, attack01;

// --- the twins (NSenemy_0_050, NSenemy_0_060) and their magic circles --------------------------
extern game::Var tandem_dir, free_dir, body_invisible, body_alpha, line_mode, huwahuwa2, huwahuwa2_span,
    huwahuwa_round2, effect_random, under_anim, temp_des, par_array;
extern game::Var pos_x, pos_y, pos_span, line_x, line_y, line_span, line_huwahuwa, line_huwahuwa_span,
    total_number, magic_span, magic_alpha;
// The tornado (NSenemy_0_051), the orbiting shot (NSenemy_0_052), the wind
// wake (NSenemy_0_053) and the ground flame (NSenemy_0_061).
extern game::Var anim_cate, big_mode, big_number, big_count, big_rot, big_end, big_end_count, big_end_number,
    wind_sound, pos, pos_rot, wake_number, end_mode, end_number, effect_count2, effect_rot;

// --- the thunder pods and orbs (NSenemy_0_102, NSenemy_0_112) -----------------------------------
// The electric hits of the thunder pods and orbs, and the buzz they ask of
// audio_task.
extern game::Var thunder_atk, hit_stop_atk, loop_audio_18;

// --- other objects' and the globals ----------------------------------------------------------
extern game::Var v_button_down, boss_hp1, wind_move;
// Sound requests and shot values several bosses set.
extern game::Var loop_audio_02, loop_audio_14, volume_508, set_span;
// The heads of the dragon and the beast, and their parts' way out.
extern game::Var head_y, head_anim, head_anim2, exit_mode;

// The combat record of the stage-0 bosses (the water serpent, the leaping
// fighter): `fullHp` hit points, 1 while the global `boss_hp1` is set,
// enemy kind 8, the name "karuvetta" and 8 to 10 magic drawn, with the
// boss's own values. Answers the hit points.
double BossRecord(Ev& e, double fullHp, EnemyRecordValues values);

// The opening of the water serpent's shots' Create (the laser, the drain
// shot, the trail): the reduced record, 20 hit points, kind 3, 2
// experience, 1 to 2 magic drawn, resistances 0, 5, 5, 5, 5, 5, 5; then,
// as statement 1, `atk_on` 0.
void BossSerpentShotRecord(Event& e, double atk, double invincible);
// The opening of the leaping fighter's shots' Create (knife, fireball,
// flames, homing shot): the reduced record, 20 hit points, 22 attack, 2
// experience, invincible 3, resistances 5, 0, 4, 5, 5, 5, 5 unless the
// shot has its own, then statement 1. Its fire shots (attribute 1) go on
// with `fire_atk` 1 and, where they drain, `drain_atk` 20.
void BossFighterShotRecord(Event& e, double attribute, bool terrain,
                           const std::array<double, 7>& attri = {5, 0, 4, 5, 5, 5, 5});
void BossFireShotRecord(Event& e, bool terrain, bool drains);

// The record of the twins' shots and hazards (tornado, orbiting shot, wind
// wake, ground flame, fire shot): the reduced record, 20 hit points, 2
// experience, then `atk_on` 0 and collision_Tiles.
void BossTwinShotRecord(Event& e, double atk, double invincible, const std::array<double, 7>& attri,
                        double attribute);

// The opening of the later bosses' shots' Create: the reduced record, 20
// hit points, kind 3, `atk`, 2 experience, 1 to 2 magic drawn, `invincible`,
// resistances 5, 0, 4, 5, 5, 5, 5 (or the shot's own `attri`) and the
// shot's `attribute`; then, as statement 1, `atk_on` 0 unless `atkOn` is
// false.
void BossShotRecord(Event& e, double atk, double invincible = 3, double attribute = -1, bool atkOn = true,
                    const std::array<double, 7>& attri = {5, 0, 4, 5, 5, 5, 5});

// The sparks the thunder pods and orbs shed: `effect_count` + 1, and at 1
// or more a spark (majin_thunder_par) up to 8 pixels off on each axis, one
// depth unit behind, the next 2 to 6 steps later (the wait, then the x and y
// offsets drawn).
void BossThunderSpark(Ev& e);

// The arena: x_set_left, x_set_right and y_set_bottom, in that order.
void BossArena(Ev& e, double left, double right, double bottom);
// The arena's middle, (x_set_left + x_set_right) / 2.
double BossMiddle(Ev& e);

// The point at angle `a` (0 down, 90 right) and distance `r` from (x, y),
// its sine and cosine taken with self as other, as the serpent's pictures
// take them.
struct BossPoint {
    double x, y;
};
BossPoint BossPlaced(Ev& e, double x, double y, double a, double r);

// The water serpent in the water (NSenemy_0_010 and the leaping serpent).
// The index of `water`'s surface point under px: (px - x) / wave_scale,
// held to 0 .. xscale x 32.
int32_t BossSurfacePoint(Ev& e, int32_t water, double px);
// One step of spray where the serpent passes the surface at (px, py): a
// drop thrown up (out 38, up 3 to 6.5, drifting from `driftLow` to
// `driftHigh` times is_xscale) and two splashes.
void BossSpray(Ev& e, double px, double py, double driftLow, double driftHigh);

} // namespace game::bosses
