// The boss arena's variables, shared by its events
// (stage00_boss_background_ob.cpp) and its pictures
// (stage00_boss_background_draw.cpp).
#pragma once

#include "game/system/cells.h"

namespace game::stage00 {

extern game::Var oben_wake_count, oben_wake_black, oben_noiz, oben_mist_y, oben_mist_loop, oben_shake,
    thunder_on, thunder_count, mist_x;
// The ten overlays: on flag and clock each, overlay k at k - 1.
extern game::Var overlay_on[10], overlay_clock[10];

// The clock of the thunderbolt, from which the sky is red and the black
// cover lies over the room instead of the screen.
constexpr double kThunderClock = 1000;

} // namespace game::stage00
