// The picture surfaces enemies keep in a variable of their own. An enemy
// whose own events never free its surface (no Destroy event) has it freed
// by whoever removes it, before it goes.
//
// Reads: the named variable of every instance of the object (instances
// without it are passed over). Writes: nothing; frees the surfaces.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game::enemies {

// Frees the surface every instance of the object holds in the variable,
// where it still exists.
void EnemyFreeSurfaces(Ev& e, int32_t object, const VarCell& surface);

} // namespace game::enemies
