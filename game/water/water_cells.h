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
extern game::Var wa_xscale, wa_yscale, wa_firston, wa_on_player, wa_side_wave, wa_suimen_array, wa_suimen_power,
    wa_suimen_velo, wa_water_surf, wa_interval, wa_shibuki_array, wa_shibuki_on, wa_notstop_count,
    wa_wave_scale, wa_front_mode;

// --- water_sibuki ------------------------------------------------------------------------
extern game::Var wa_gravity_X;

// --- the heroine's ---------------------------------------------------------------------------
// player: in_water, gravity_C (the effects' fx_gravity_C), velocity_A, pause
// (the script library's v_pause).
extern game::Var wao_in_water, wao_velocity_A;

// --- built-ins -------------------------------------------------------------------------------
extern game::Builtin waf_array_create;

// --- shared by the pool and the still water ------------------------------------------------
// The caller's rectangle (x, y, 64 xscale by 64 yscale) touches the
// 640 x 360 view of camera 0, edges included.
bool WaOnScreen(CInstance* self, CInstance* other);
// The first heroine whose mask touches the caller's box, or none.
bool WaTouchesHeroine(CInstance* self, CInstance* other);
// She is in the water once her origin is more than 32 pixels under the
// caller's top edge.
void WaMarkSubmerged(CInstance* self, bool touches);

// The 2-D index of row r, column c of a script array.
constexpr int32_t WaCell(int32_t r, int32_t c) {
    return r * 32000 + c;
}

} // namespace game::water
