// The cells of the heroine's and the enemies' pictures: the after-images,
// the back-dash image, the level glow, the invisibility decoy and its
// marks, the warp particles, the silhouettes and the rapid-fire overlay
// (see after_image.h). They follow the folder's naming (effect_cells.h).
#pragma once

#include "game/effects/effect_cells.h"

namespace game::effects {

using namespace game::scripts;

// --- the after-images and silhouettes -------------------------------------------------------
extern game::Var af_sur, af_sur2, erase, surf_count, surf_count2;
extern game::Var self_surf, self_surf2, self_surf3, shad_A, shad_B, shad_C;
extern game::Var return_count;
extern game::Var move_rot;

// --- other objects' and the globals -----------------------------------------------------------
// player_vision: player_surface, make_colors, outline_true, outline;
// player: stop (and pause through the script library's pause_);
// stage01_maguma: maguma_on; globals: mp (attribute is attribute).

// --- built-ins ---------------------------------------------------------------------------------
// The runner's array constructor (its internal name, "@@NewVSLArray@@").
extern game::Builtin fn_new_array;

} // namespace game::effects
