// The boss arena's variables, shared by its events
// (stage00_boss_background_ob.cpp) and its pictures
// (stage00_boss_background_draw.cpp).
#pragma once

#include "game/system/cells.h"

namespace game::stage00 {

extern game::Var bb_start_x, bb_count, bb_oben_wake, bb_oben_wake_count, bb_oben_wake_black, bb_oben_noiz,
    bb_oben_mist_y, bb_oben_mist_loop, bb_oben_shake, bb_thunder_on, bb_thunder_count, bb_mist_x;
// The ten overlays: on flag and clock each, overlay k at k - 1.
extern game::Var bb_on[10], bb_clock[10];

// The clock of the thunderbolt, from which the sky is red and the black
// cover lies over the room instead of the screen.
constexpr double kThunderClock = 1000;

} // namespace game::stage00
