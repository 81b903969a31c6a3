// The cells of the effects folder: the variables of the effect objects,
// what they read of other objects (the heroine, the status display, the
// audio manager, the waterfall), and the built-ins beyond the script
// library's. One set for the whole folder, so that the files of one unity
// batch never declare a name twice; the built-in variables and the common
// built-ins of the script library (game/scripts/script_cells.h) are reused.
//
// Many objects create effects and set their variables right after
// `instance_create_depth`: they name them through these cells.
//
// Must stay true: every name here and in the folder's unnamed namespaces
// carries the folder's prefixes (fx_ for variables, fxo_ for other
// objects' variables, fxf_ for built-ins, Fx for routines), never a bare
// everyday name, because effect files say `using namespace game::effects;`
// and a unity batch joins them with other folders' files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::effects {

// --- shared by several effects ---------------------------------------------------------
extern game::Var fx_count, fx_alpha, fx_anim, fx_gravity_C, fx_velocity_X, fx_velocity_C, fx_velocity_A,
    fx_move_speed, fx_set_speed, fx_set_dir, fx_set_gravity, fx_first_on, fx_life, fx_cate, fx_dir,
    fx_attribute, fx_anim_speed, fx_anim_count;

// --- total_effect_ob ---------------------------------------------------------------------
extern game::Var fx_anim_end, fx_not_stop, fx_feed_out_mode, fx_set_speed_down, fx_set_gravity_max,
    fx_depth_move, fx_notdestroy, fx_life_alpha, fx_i_speed, fx_i_angle;

// --- bomb_maker, hyper_bomb, boss_destroy_ring -------------------------------------------
extern game::Var fx_bomb_count, fx_bomb_count2, fx_bomb_count3, fx_is_big, fx_is_big_onetime;
extern game::Var fx_yscale, fx_xscale, fx_shake_count, fx_shake_size;
extern game::Var fx_ring, fx_boss_ring;

// --- particle ----------------------------------------------------------------------------
extern game::Var fx_set_color1, fx_set_color2, fx_set_wide, fx_particle_array_x, fx_particle_array_y,
    fx_velo_x, fx_velo_y;

// --- player_bullet_effect ----------------------------------------------------------------
extern game::Var fx_second_jump_mode;

// --- hahen_ob ----------------------------------------------------------------------------
extern game::Var fx_rotate, fx_x_array, fx_y_array, fx_velo_array, fx_grav_array, fx_drop_count, fx_end_count,
    fx_reverse, fx_second_hahen, fx_parent_ob, fx_ivent_end;

// --- the drifting sprites ----------------------------------------------------------------
extern game::Var fx_x_ran, fx_y_ran, fx_depth_mode, fx_set_g_MAX;

// --- particle_straight, white_ring -------------------------------------------------------
extern game::Var fx_size, fx_x_velo, fx_y_velo, fx_color;

// --- save_particle -----------------------------------------------------------------------
extern game::Var fx_huwahuwa_round, fx_huwahuwa_span, fx_temp_x, fx_temp_y;

// --- tracing_ob, tracing_smoke -----------------------------------------------------------
extern game::Var fx_move_dir, fx_not_collision, fx_kabe_out;

// --- the water splashes and rain ---------------------------------------------------------
extern game::Var fx_drop, fx_des_mode, fx_y_set_bottom;

// --- mp_sweep_ob, the puffs and motes ----------------------------------------------------
extern game::Var fx_start_x, fx_start_y, fx_afterarray_x, fx_afterarray_y, fx_afterarray_scale, fx_color_r,
    fx_color_g, fx_color_b;
extern game::Var fx_scale, fx_move_y, fx_relative_x, fx_relative_y;

// --- other objects' and the globals --------------------------------------------------------
// player: pause_ivent_count; gauge: xx, yy; audio_task: loop_audio_16;
// wall_water_ob: yscale (fx_yscale); globals: graphic_level, steam_china.
extern game::Var fxo_pause_ivent_count, fxo_xx, fxo_yy, fxo_loop_audio_16, fxo_graphic_level, fxo_steam_china;

// --- built-ins beyond the script library's ---------------------------------------------------
extern game::Builtin fxf_event_inherited, fxf_sprite_get_number, fxf_ds_list_delete, fxf_ds_list_replace,
    fxf_colour_get_red, fxf_colour_get_green, fxf_colour_get_blue, fxf_draw_set_colour, fxf_draw_set_alpha,
    fxf_draw_rectangle, fxf_draw_circle, fxf_draw_line_width, fxf_draw_self, fxf_surface_create,
    fxf_surface_exists, fxf_surface_free, fxf_surface_set_target, fxf_surface_reset_target, fxf_draw_surface,
    fxf_gpu_set_blendmode, fxf_shader_set, fxf_shader_reset;

} // namespace game::effects
