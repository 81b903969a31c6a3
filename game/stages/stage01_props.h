// What the props of stage 1 share: the lava's splashes (a burst of
// droplets thrown up and falling back, a puff that stays where it is and
// plays once), made by the magma floor when she lands in it and by a
// collapsing bridge when it hits it; and the map cells whose bottom is
// lava.
//
// Must stay true: the random draws come in the order of the writing: the
// point (x, then y) before the creation, then the droplet's speed, heading,
// gravity and (for the magma's) its animation speed.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage01 {

// One lava droplet at the point; the magma's also animate at a drawn speed.
void LavaDroplet(Ev& e, double x, double y, double depth, bool drawnImageSpeed);
// One lava puff at the point.
void LavaPuff(Ev& e, double x, double y, double depth);

} // namespace game::stage01

namespace game::stages::stage01_maguma {

// Is the bottom of this map cell (world-map column and row) lava?
bool LavaCell(double column, double row);

} // namespace game::stages::stage01_maguma
