// The cells of the water folder: the variables of the water objects, what
// they read and write of the heroine, and the built-ins beyond those of the
// script library and the effects library.
//
// Must stay true: every cell is named as the game names it, declared once
// for the folder; the folder's shared routines carry the prefix Wa (water
// files also say `using namespace game::effects;`); a file's own helpers
// live in its own namespace, game::water::<file>.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/effects/effect_common.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"

namespace game::water {

using namespace game::scripts;

// --- water_ob ----------------------------------------------------------------------------
// Anyone pushes a pool's surface by writing one element of its
// `suimen_power` (a write, not an addition; an index past its last point is
// kept and never used).
extern game::Var firston, on_player, side_wave, suimen_array, suimen_velo, water_surf, shibuki_array,
    shibuki_on, notstop_count;

// --- water_sibuki ------------------------------------------------------------------------

// --- water_collision -----------------------------------------------------------------------
// count (the effects' count).
extern game::Var random_anim;

// --- wall_water_ob -------------------------------------------------------------------------
// yscale (yscale), notstop_count (notstop_count), anim (the effects'
// anim), collision_Tiles (the script library's collision_Tiles).
extern game::Var array_left, array_right, begin_on, left_sin, left_power_sin, right_sin, right_power_sin,
    tex1, tex2, wall_water_surf, shibuki_count, shibuki_count2, array_shift_count, mizutama_count, move_mode,
    self_sibuki, self_sibuki_count;

// --- water_velocity, water_bubble_ob -------------------------------------------------------
extern game::Var set_xvelo, set_xsize, bubble_count, set_alpha_life, set_random;

// --- rain_ob ---------------------------------------------------------------------------------
// anim (anim), collision_Tiles (collision_Tiles).

// --- the heroine's ---------------------------------------------------------------------------
// player: in_water, gravity_C (the effects' gravity_C), velocity_A, pause
// (the script library's pause_).
extern game::Var in_water;
// audio_task: volume_1018, loop_audio_40; scroll: map_point_x, map_point_y;
// gauge: xx, yy (the effects' xx, yy).
extern game::Var volume_1018;

// --- built-ins -------------------------------------------------------------------------------

// --- shared by the pool and the still water ------------------------------------------------
// The caller's rectangle (x, y, 64 xscale by 64 yscale) touches the
// 640 x 360 view of camera 0, edges included.
bool WaOnScreen(Ev& e);
// The first heroine whose mask touches the caller's box, or none.
bool WaTouchesHeroine(Ev& e);
// She is in the water once her origin is more than 32 pixels under the
// caller's top edge.
void WaMarkSubmerged(Ev& e, bool touches);

// The first instance of `object` whose box touches the rectangle (not
// precise, self included), or none.
int32_t WaTouching(Ev& e, double x1, double y1, double x2, double y2, int32_t object);

// The 2-D index of row r, column c of a script array.
constexpr int32_t WaCell(int32_t r, int32_t c) {
    return r * 32000 + c;
}

} // namespace game::water
