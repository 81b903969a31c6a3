// The cells of the boss folder: the variables the bosses and their parts
// keep beyond the common enemy record (game/enemies/common/enemy_cells.h,
// whose cells are reused), what they read and write of other objects, and
// the built-ins beyond the script library's. One set for the whole folder,
// so that the files of one unity batch never declare a name twice; every
// name carries the folder's prefix `bo_`, and a boss file's own helpers
// carry its number (B010..., k010...).
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::bosses {

using namespace game::scripts;

// --- every boss ------------------------------------------------------------------------
extern game::Var speed_clear, boss_des_count, attack_number, attack_number00, x_set_left, x_set_right,
    is_xscale, hed_wake, first_sibuki, shake_span, body_rot, atk_on;

// --- the water serpent (NSenemy_0_010) ------------------------------------------------------
extern game::Var appearance, appearance_count, attack_00a, attack_00b, attack_00c, attack_00d, attack_00e,
    attack_00f, attack_01a, attack_01b, attack_01c, attack_01d, attack_01e, attack_01f, attack_01g,
    attack_02a, attack_02b, attack_02c, attack_02d, attack_02e, attack_03a, attack_04a, attack_04b;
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
// The drain shot (NSenemy_0_014).
extern game::Var drain_atk;
// The trail (NSenemy_0_015).
extern game::Var move_pos, afterarray_count, afterarray_pos;

// --- other objects' and the globals ----------------------------------------------------------
extern game::Var v_button_down, boss_hp1;

// --- built-ins beyond the script library's ----------------------------------------------------

// --- small helpers ---------------------------------------------------------------------------
double BossSin(CInstance* self, CInstance* other, double degrees);
double BossCos(CInstance* self, CInstance* other, double degrees);
void BossSound(Ev& e, double sound);
void BossShake(Ev& e, double strength);
void BossPadShake(Ev& e, double count, double left, double right);
double BossNumOf(Ev& e, int32_t target, const VarCell& var, int32_t index);
void BossSetNum(CInstance* self, const VarCell& var, double value);
void BossSetOf(int32_t target, const VarCell& var, double value);

} // namespace game::bosses
