// The cells of the heroine's and the enemies' pictures: the after-images,
// the back-dash image, the level glow, the invisibility decoy and its
// marks, the warp particles, the silhouettes and the rapid-fire overlay
// (see after_image.h). They follow the folder's naming (effect_cells.h):
// fx_ for the objects' own variables, fxo_ for what they read and write of
// other objects and the globals, fxf_ for built-ins.
#pragma once

#include "game/effects/effect_cells.h"

namespace game::effects {

// --- the after-images and silhouettes -------------------------------------------------------
extern game::Var fx_af_sur, fx_af_sur2, fx_erase, fx_surf_count, fx_surf_count2;
extern game::Var fx_self_surf, fx_self_surf2, fx_self_surf3, fx_shad_A, fx_shad_B, fx_shad_C, fx_effect_count,
    fx_first_color, fx_second_color;
extern game::Var fx_yugami_array, fx_yugami_array_x, fx_yugami_array_r, fx_yugami_create, fx_yugami_interval,
    fx_yugami_count, fx_yugami_alpha, fx_return_mode, fx_return_count;
extern game::Var fx_master_ob, fx_move_rot, fx_warp_alpha;

// --- other objects' and the globals -----------------------------------------------------------
// player_vision: player_surface, make_colors, outline_true, outline;
// player: stop (and pause through the script library's pause_);
// stage01_maguma: maguma_on; globals: mp (attribute is attribute).
extern game::Var fxo_player_surface, fxo_make_colors, fxo_outline_true, fxo_outline, fxo_stop, fxo_maguma_on,
    fxo_mp;

// --- built-ins ---------------------------------------------------------------------------------
extern game::Builtin fxf_draw_surface_ext, fxf_draw_surface_part_ext, fxf_gpu_set_fog,
    fxf_gpu_set_blendmode_ext, fxf_draw_clear_alpha, fxf_point_distance, fxf_floor, fxf_new_array;

} // namespace game::effects
