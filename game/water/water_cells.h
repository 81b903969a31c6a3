// The cells of the water folder: the variables of the water objects, what
// they read and write of the heroine, and the built-ins beyond those of the
// script library and the effects library.
//
// Must stay true: every name here and in the folder's unnamed namespaces
// carries the folder's prefixes (wa_ for variables, wao_ for other
// objects' variables, waf_ for built-ins, Wa for routines), because a unity
// batch joins these files with other folders' files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/effects/effect_common.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"

namespace game::water {

// --- water_ob ----------------------------------------------------------------------------
extern game::Var wa_xscale, wa_yscale, wa_firston, wa_on_player, wa_side_wave, wa_suimen_array,
    wa_suimen_power, wa_suimen_velo, wa_water_surf, wa_interval, wa_shibuki_array, wa_shibuki_on,
    wa_notstop_count, wa_wave_scale, wa_front_mode;

// --- water_sibuki ------------------------------------------------------------------------
extern game::Var wa_gravity_X;

// --- water_collision -----------------------------------------------------------------------
// count (the effects' count).
extern game::Var wa_random_anim;

// --- wall_water_ob -------------------------------------------------------------------------
// yscale (wa_yscale), notstop_count (wa_notstop_count), anim (the effects'
// anim), collision_Tiles (the script library's collision_Tiles).
extern game::Var wa_array_left, wa_array_right, wa_begin_on, wa_left_sin, wa_left_power_sin, wa_right_sin,
    wa_right_power_sin, wa_tex1, wa_tex2, wa_wall_water_surf, wa_shibuki_count, wa_shibuki_count2,
    wa_array_shift_count, wa_mizutama_count, wa_move_mode, wa_self_sibuki, wa_self_sibuki_count;

// --- water_velocity, water_bubble_ob -------------------------------------------------------
extern game::Var wa_set_xvelo, wa_set_xsize, wa_bubble_count, wa_set_alpha_life, wa_set_random, wa_alpha_rot;

// --- rain_ob ---------------------------------------------------------------------------------
// anim (anim), collision_Tiles (collision_Tiles).
extern game::Var wa_des_anim, wa_des;

// --- the heroine's ---------------------------------------------------------------------------
// player: in_water, gravity_C (the effects' gravity_C), velocity_A, pause
// (the script library's pause_).
extern game::Var wao_in_water, wao_velocity_A;
// audio_task: volume_1018, loop_audio_40; scroll: map_point_x, map_point_y;
// gauge: xx, yy (the effects' xx, yy).
extern game::Var wao_volume_1018, wao_loop_audio_40, wao_map_point_x, wao_map_point_y;

// --- built-ins -------------------------------------------------------------------------------
extern game::Builtin waf_array_create, waf_draw_surface_part, waf_draw_line, waf_point_distance;

// --- shared by the pool and the still water ------------------------------------------------
// The caller's rectangle (x, y, 64 xscale by 64 yscale) touches the
// 640 x 360 view of camera 0, edges included.
bool WaOnScreen(Ev& e);
// The first heroine whose mask touches the caller's box, or none.
bool WaTouchesHeroine(Ev& e);
// She is in the water once her origin is more than 32 pixels under the
// caller's top edge.
void WaMarkSubmerged(Ev& e, bool touches);

// Pushes the surface of water body `body` at point `index` (a write, not
// an addition; an index past the body's last point is kept and never used).
void WaPushSurface(int32_t body, double index, double push);
// The first instance of `object` whose box touches the rectangle (not
// precise, self included), or none.
int32_t WaTouching(Ev& e, double x1, double y1, double x2, double y2, int32_t object);

// The 2-D index of row r, column c of a script array.
constexpr int32_t WaCell(int32_t r, int32_t c) {
    return r * 32000 + c;
}

} // namespace game::water
