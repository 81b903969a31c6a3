// The one-way rule of the rotated platforms: solid towards the heroine on
// their upper side, passable once she is past the line on the other side.
#pragma once
#include "game/system/scripts.h"

class CInstance;

namespace game::scripts {

// Sets the caller's collision_on from the heroine's position against the
// two reference points s1 and s2 along its image_angle.
void RotatedOneWayRule(Ev& e, double s1, double s2);

} // namespace game::scripts
