// The sections of the water serpent's Step, in the order its Step runs
// them (NSenemy_0_010.cpp), each in the namespace of the file of its area:
// the entrance and the attack cycle beside the Step, the attacks in
// NSenemy_0_010_attacks.cpp, the body, the water and the shared damage in
// NSenemy_0_010_body.cpp, the picture in NSenemy_0_010_draw.cpp.
#pragma once

#include <cstdint>

#include "game/system/scripts.h"

namespace game::bosses::NSenemy_0_010 {

// The leaping serpent made at the arena edge of side s (the entrance and
// the double leap); answers its id.
int32_t Leap(Ev& e, double side);

} // namespace game::bosses::NSenemy_0_010

namespace game::bosses::NSenemy_0_010_attacks {

// Attack drivers 2 to 5, the sway phase and the laser breath.
void Drivers(Ev& e);
// The drain-shot fan, the trail barrage and the depth rule.
void Phases(Ev& e);

} // namespace game::bosses::NSenemy_0_010_attacks

namespace game::bosses::NSenemy_0_010_body {

// The water probe, the growth, the chain walk with the hit parts, the
// water contact, the rain and splashes, the leap placement, the hit-flag
// merge and the shared damage.
void Body(Ev& e);

} // namespace game::bosses::NSenemy_0_010_body
