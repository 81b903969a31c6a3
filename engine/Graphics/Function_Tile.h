// The legacy tile built-ins: tiles cut from a background and placed in the
// current room at a depth, and "tile layers" (the tiles of one depth).
//
// What must stay true: every built-in acts on the running room's tile list;
// an id that names no tile of it reports "Tile does not exist." (non-fatal)
// and changes nothing; depths compare as floats for exact equality.
#pragma once

#include "engine/Graphics/Function_Graphics.h"

// Registration group "tile_get_x .. tile_layer_depth".
GraphicsBuiltinList Graphics_TileBuiltins();
