// The cells of the spirit folder: the variables of the companion spirit,
// its shots, its trail lights and the spirit arrow, what they read and write
// of other objects (the heroine, the status display, the input and audio
// managers, the enemies' combat record, the effects they set up), and the
// built-ins beyond the script library's. One set for the whole folder, so
// that the files of one unity batch never declare a name twice.
//
// Must stay true: every name here carries the folder's prefixes (sp_ for
// variables, spv_ for built-in variables, spf_ for built-ins), because
// spirit files say `using namespace game::spirit;` and a unity batch joins
// them with other folders' files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::spirit {

// --- the spirit ----------------------------------------------------------------------------
extern game::Var sp_count, sp_xpos, sp_ypos, sp_line_mode, sp_line_scale, sp_line_on, sp_line_back,
    sp_line_back_count, sp_line_count, sp_attribute, sp_destroy, sp_destroy_scale, sp_appearance_scale,
    sp_attack_mode, sp_attack_count, sp_attack_count2, sp_attack_search, sp_attack_enemy, sp_attack_on,
    sp_attack_on_count, sp_attack_interval, sp_ex_action, sp_set_dir, sp_line_ob, sp_spd, sp_ns_span,
    sp_huwahuwa_round, sp_attack_bool;

// --- the shots -----------------------------------------------------------------------------
extern game::Var sp_des_anim, sp_drill_ring, sp_collision_Tiles, sp_on_air;

// --- the trail lights ----------------------------------------------------------------------
extern game::Var sp_move_speed, sp_temp_x, sp_temp_y, sp_huwahuwa_count, sp_afterarray_x, sp_afterarray_y,
    sp_move_dis_x, sp_move_dis_y, sp_color, sp_hontai_back, sp_side_move, sp_destroy_count;

// --- the spirit arrow ----------------------------------------------------------------------
extern game::Var sp_anim, sp_dir, sp_image_dir, sp_destination_dir, sp_onetime_bool, sp_col_on, sp_fit_ob_id,
    sp_exaction, sp_slow_speed;

// --- the heroine, the status display, the managers, the globals -----------------------------
extern game::Var sp_player_dir, sp_fighting_true, sp_atk_power, sp_pause, sp_xx, sp_yy, sp_player_level,
    sp_atk_plus, sp_ignore_A, sp_exitem_A, sp_exitem_B, sp_loop_audio_02, sp_loop_audio_03, sp_loop_audio_1006,
    sp_audio_03_overlap;

// --- the enemy's combat record and the pop-ups -----------------------------------------------
extern game::Var sp_invincible, sp_attri_array, sp_enemy_hp, sp_damage_flash, sp_dmage_shockwave, sp_damage_type,
    sp_not_damage_counter, sp_serial_number, sp_counter_val, sp_counter_img;

// --- built-in variables and built-ins ----------------------------------------------------------
extern game::BuiltinVar spv_instance_count, spv_instance_id;
extern game::Builtin spf_event_inherited, spf_point_distance, spf_array_create, spf_gpu_set_fog,
    spf_draw_set_colour, spf_draw_line_width, spf_draw_circle, spf_draw_self;

} // namespace game::spirit
