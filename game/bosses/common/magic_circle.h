// The twins' magic circles: the 26 pieces each twin makes around itself
// (boss_kaze_par_ob for the wind twin, boss_fire_par_ob for the fire twin),
// one design with a table of differences (the boss followed, the circles'
// colour, the sounds of piece 0).
//
// While the boss is hidden the pieces stand in a swaying column on the
// floor under it (`line_mode` 1); when `line_mode` is cleared they fly to
// their places round the boss along a swirl (`pos_span` up, `line_span`
// down, 0.01 a step), the two end pieces' circles travel onto the boss in
// the last half of the flight (`magic_span`), and once there they clear the
// boss's `body_invisible`. Setting `line_mode` again takes them back into
// the column once the boss's body has faded out (their `image_alpha`, which
// the boss writes, at 1). A piece whose boss is gone ends itself.
//
// It reads the boss's `x`, `y`, `image_xscale` (guarded) and the heroine's
// `depth` (unguarded: every fight has her) and writes the boss's
// `body_invisible`. No random draw.
#pragma once

#include <cstdint>

#include "game/system/scripts.h"

namespace game::bosses {

struct MagicCircleSet {
    int32_t boss;  // the object followed
    double colour; // both circles'
    bool sounds;   // piece 0's sounds as the column forms (25) and dissolves (69)
};

void MagicCircleCreate(Event& e);
void MagicCircleStep(Event& e, const MagicCircleSet& set);
void MagicCircleDraw(Event& e, const MagicCircleSet& set);

} // namespace game::bosses
