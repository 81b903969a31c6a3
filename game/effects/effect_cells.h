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
extern game::Var count, alpha, anim, gravity_C, velocity_X, velocity_C, velocity_A, move_speed, set_speed,
    set_dir, set_gravity, first_on, life, cate, dir, attribute, anim_speed, anim_count;

// --- total_effect_ob ---------------------------------------------------------------------
extern game::Var anim_end, not_stop, feed_out_mode, set_speed_down, set_gravity_max, depth_move, notdestroy,
    life_alpha, i_speed, i_angle;

// --- bomb_maker, hyper_bomb, boss_destroy_ring -------------------------------------------
extern game::Var bomb_count, bomb_count2, bomb_count3, is_big, is_big_onetime;
extern game::Var yscale, xscale, shake_count, shake_size;
extern game::Var ring, boss_ring;

// --- particle ----------------------------------------------------------------------------
extern game::Var set_color1, set_color2, set_wide, particle_array_x, particle_array_y, velo_x, velo_y;

// --- player_bullet_effect ----------------------------------------------------------------
extern game::Var second_jump_mode;

// --- hahen_ob ----------------------------------------------------------------------------
extern game::Var rotate, x_array, y_array, velo_array, grav_array, drop_count, end_count, reverse,
    second_hahen, parent_ob, ivent_end;

// --- the drifting sprites ----------------------------------------------------------------
extern game::Var x_ran, y_ran, depth_mode, set_g_MAX;

// --- particle_straight, white_ring -------------------------------------------------------
extern game::Var size, x_velo, y_velo, color;

// --- save_particle -----------------------------------------------------------------------
extern game::Var huwahuwa_round, huwahuwa_span, temp_x, temp_y;

// --- tracing_ob, tracing_smoke -----------------------------------------------------------
extern game::Var move_dir, not_collision, kabe_out;

// --- the water splashes and rain ---------------------------------------------------------
extern game::Var drop, des_mode, y_set_bottom;

// --- mp_sweep_ob, the puffs and motes ----------------------------------------------------
extern game::Var start_x, start_y, afterarray_x, afterarray_y, afterarray_scale, color_r, color_g, color_b;
extern game::Var scale, move_y, relative_x, relative_y;

// --- other objects' and the globals --------------------------------------------------------
// player: pause_ivent_count; gauge: xx, yy; audio_task: loop_audio_16;
// wall_water_ob: yscale (yscale); globals: graphic_level, steam_china.
extern game::Var pause_ivent_count, xx, yy, loop_audio_16, graphic_level, steam_china;

// --- built-ins beyond the script library's ---------------------------------------------------
extern game::Builtin fn_event_inherited, fn_sprite_get_number, fn_ds_list_delete, fn_ds_list_replace,
    fn_colour_get_red, fn_colour_get_green, fn_colour_get_blue, fn_draw_set_colour, fn_draw_set_alpha,
    fn_draw_rectangle, fn_draw_circle, fn_draw_line_width, fn_draw_self, fn_surface_create, fn_surface_exists,
    fn_surface_free, fn_surface_set_target, fn_surface_reset_target, fn_draw_surface, fn_gpu_set_blendmode,
    fn_shader_set, fn_shader_reset;

} // namespace game::effects
