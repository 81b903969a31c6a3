// The cells of the items folder: the variables of the pick-ups, the reward
// orbs and sequence, the special and event items, the homing orbs and the
// recovery particles; what they read and write of other objects and of the
// game's global state; and the built-ins beyond the script and effect
// libraries'. One set for the whole folder, so that the files of one unity
// batch never declare a name twice.
//
// Must stay true: every name here and in the folder's unnamed namespaces
// carries the folder's prefixes (it_ for variables, ito_ for other objects'
// and global variables, itf_ for built-ins, It for routines), because item
// files say `using namespace game::items;` and a unity batch joins them
// with other folders' files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::items {

// --- the pick-ups (placed, weapons, boss reward, special item) ---------------------------
extern game::Var it_item_number, it_verticalp, it_particle_count, it_out_erase, it_collision_Tiles;
extern game::Var it_x_velo, it_gravity_C, it_drop_end, it_rot_angle, it_rot_speed, it_rot_dir, it_test_count;
extern game::Var it_count, it_key_on, it_start_x, it_start_y, it_alpha, it_afterarray_x, it_afterarray_y,
    it_anim, it_yugami_array, it_yugami_array_x, it_yugami_array_r, it_yugami_interval, it_yugami_count,
    it_yugami_create, it_yugami_alpha;

// --- the reward orbs and their spawner ---------------------------------------------------
extern game::Var it_master_ob, it_end_x, it_end_y, it_huwahuwa_round, it_serial_number, it_rot, it_set_span,
    it_second_span, it_alpha_span;

// --- the rolling event item --------------------------------------------------------------
extern game::Var it_wake_count, it_scale, it_bool00, it_end_anim, it_end_count, it_text_create;

// --- the homing orbs ---------------------------------------------------------------------
extern game::Var it_is_coin, it_is_dice, it_is_color, it_dir, it_move_speed, it_second_speed, it_homing,
    it_dis_x, it_dis_y, it_x_array, it_y_array;

// --- the recovery particles --------------------------------------------------------------
extern game::Var it_x_span, it_y_span, it_life, it_cate, it_ex_color;

// --- other objects' and the globals --------------------------------------------------------
// gauge: xx, yy, flash_effect, recovery_mp_color; scroll: equip_B_done,
// equip_C_done; player_vision: make_colors, outline_true, outline;
// stage_task: count (it_count); get_a_weapon_ob: cate, serial_number;
// ex_villain01: outline_true, exit_mode; audio_task: loop_audio_28.
extern game::Var ito_xx, ito_yy, ito_flash_effect, ito_recovery_mp_color, ito_equip_B_done, ito_equip_C_done,
    ito_make_colors, ito_outline_true, ito_outline, ito_exit_mode, ito_loop_audio_28;
// The global state: weapons owned, found and equipped; gold and the dice
// gauges; the element and the extra actions; hit and magic points.
extern game::Var ito_extra_array_B, ito_extra_array_C, ito_sword_list_txt, ito_bow_list_txt, ito_extra_equip_B,
    ito_extra_equip_C, ito_gold, ito_extra_round_D, ito_extra_round_E, ito_attribute, ito_exaction, ito_hp,
    ito_hpup, ito_mp, ito_mpup;

// --- built-ins beyond the script and effect libraries' -------------------------------------
extern game::Builtin itf_string_char_at, itf_point_distance, itf_draw_line_width_color, itf_floor;

} // namespace game::items
