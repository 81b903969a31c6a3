// The sections of the water serpent's Step, in the order its Step runs
// them (NSenemy_0_010.cpp), each in the file of its area: the entrance and
// the attack cycle here beside the Step, the attacks in
// NSenemy_0_010_attacks.cpp, the body, the water and the shared damage in
// NSenemy_0_010_body.cpp, the picture in NSenemy_0_010_draw.cpp.
#pragma once

#include <cstdint>
#include "game/system/scripts.h"

class CInstance;

namespace game::bosses {

// The arena's middle, (x_set_left + x_set_right) / 2.
double B010Middle(Ev& e);

// Attack drivers 2 to 5, the sway phase and the laser breath.
void B010Drivers(Ev& e);
// The drain-shot fan, the trail barrage and the depth rule.
void B010Phases(Ev& e);
// The water probe, the growth, the chain walk with the hit parts, the
// water contact, the rain and splashes, the leap placement, the hit-flag
// merge and the shared damage.
void B010Body(Ev& e);

// The leaping serpent made at the arena edge of side s (the entrance and
// the double leap); answers its id.
int32_t B010Leap(Ev& e, double side);

} // namespace game::bosses
