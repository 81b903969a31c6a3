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
// Must stay true: every cell is named as the game names it (a built-in as
// fn_<name>), declared once for the folder; the folder's shared routines
// carry the prefix Fx, because the items' and the panels' files also say
// `using namespace game::effects;`. A file's own helpers live in its own
// namespace, game::effects::<file>, so a unity batch never joins them.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::effects {

using namespace game::scripts;

// --- shared by several effects ---------------------------------------------------------
extern game::Var set_gravity;

// --- total_effect_ob ---------------------------------------------------------------------
extern game::Var set_gravity_max, depth_move;

// --- bomb_maker, hyper_bomb, boss_destroy_ring -------------------------------------------
extern game::Var bomb_count3, is_big_onetime;
extern game::Var shake_size;
extern game::Var ring, boss_ring;

// --- particle ----------------------------------------------------------------------------
extern game::Var set_color1, set_color2, set_wide, particle_array_x, particle_array_y, velo_x, velo_y;

// --- player_bullet_effect ----------------------------------------------------------------
extern game::Var second_jump_mode;

// --- hahen_ob ----------------------------------------------------------------------------
extern game::Var rotate, velo_array, grav_array, drop_count, reverse, second_hahen, parent_ob, ivent_end;

// --- the drifting sprites ----------------------------------------------------------------
extern game::Var x_ran, y_ran, depth_mode, set_g_MAX;

// --- particle_straight, white_ring -------------------------------------------------------

// --- save_particle -----------------------------------------------------------------------

// --- tracing_ob, tracing_smoke -----------------------------------------------------------
extern game::Var not_collision, kabe_out;

// --- the water splashes and rain ---------------------------------------------------------
extern game::Var des_mode;

// --- mp_sweep_ob, the puffs and motes ----------------------------------------------------
extern game::Var afterarray_scale, color_r, color_g, color_b;
extern game::Var relative_x, relative_y;

// --- other objects' and the globals --------------------------------------------------------
// player: pause_ivent_count; gauge: xx, yy; audio_task: loop_audio_16;
// wall_water_ob: yscale (yscale); globals: graphic_level, steam_china.

// --- built-ins beyond the script library's ---------------------------------------------------
extern game::Builtin fn_ds_list_delete, fn_ds_list_replace, fn_colour_get_red, fn_colour_get_green,
    fn_colour_get_blue;

} // namespace game::effects
