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

// --- every boss ------------------------------------------------------------------------
extern game::Var bo_speed_clear, bo_boss_des_count, bo_attack_number, bo_attack_interval, bo_attack_number00,
    bo_x_set_left, bo_x_set_right, bo_y_set_bottom, bo_camera_vs, bo_jump_mode, bo_is_xscale, bo_hed_wake,
    bo_first_sibuki, bo_shake_span, bo_body_rot, bo_attack_hit00, bo_atk_on, bo_set_dir, bo_set_speed;

// --- the water serpent (NSenemy_0_010) ------------------------------------------------------
extern game::Var bo_appearance, bo_appearance_count, bo_attack_00a, bo_attack_00b, bo_attack_00c,
    bo_attack_00d, bo_attack_00e, bo_attack_00f, bo_attack_01a, bo_attack_01b, bo_attack_01c, bo_attack_01d,
    bo_attack_01e, bo_attack_01f, bo_attack_01g, bo_attack_02a, bo_attack_02b, bo_attack_02c, bo_attack_02d,
    bo_attack_02e, bo_attack_03a, bo_attack_04a, bo_attack_04b;
extern game::Var bo_body_array, bo_body_length, bo_len, bo_water_count, bo_water_on_x, bo_water_on_y,
    bo_water_sibuki_on, bo_water_rain_count, bo_collision_ob, bo_first_on, bo_shot_point_x, bo_shot_point_y,
    bo_shot_point_dir, bo_back_shot_point_x, bo_back_shot_point_y;
// Its hit parts (NSenemy_0_012).
extern game::Var bo_hed_mode, bo_not_damage_counter, bo_boss_des_count2;
// The leaping serpent (NSenemy_0_011).
extern game::Var bo_move_dir, bo_move_speed, bo_ground_mode, bo_count, bo_shake_count, bo_water_cate,
    bo_water_on_x1, bo_water_on_y1, bo_water_on_x2, bo_water_on_y2, bo_water_count1, bo_water_count2, bo_j;
// The laser (NSenemy_0_013).
extern game::Var bo_des, bo_laser_pos, bo_laser_gene_effect, bo_laser_number;
// The drain shot (NSenemy_0_014).
extern game::Var bo_attribute, bo_drain_atk;
// The trail (NSenemy_0_015).
extern game::Var bo_start_x, bo_start_y, bo_end_x, bo_end_y, bo_move_count, bo_move_pos, bo_afterarray_count,
    bo_afterarray_pos;

// --- other objects' and the globals ----------------------------------------------------------
extern game::Var bo_boss_mode, bo_xx, bo_yy, bo_v_button_down, bo_wall_mode, bo_scroll_mode, bo_music_play,
    bo_notsave, bo_boss_hp1, bo_loop_audio_40, bo_drop, bo_gravity_C, bo_velocity_X, bo_velocity_C,
    bo_counter_val, bo_counter_img, bo_x_velo, bo_wave_scale, bo_xscale, bo_suimen_power;

// --- built-ins beyond the script library's ----------------------------------------------------
extern game::Builtin bo_draw_sprite_pos;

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
