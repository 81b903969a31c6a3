// The background built-ins: draw_background* (which draw frame 0 of a
// sprite instead when the data file is a version-2 one, whose backgrounds
// are tile sets), and the background and tile-set texture queries.
//
// What must stay true: a built-in given an unknown background (or, in a
// version-2 game, an unknown sprite) reports the non-fatal "Trying to draw
// non-existing background." or "Trying to get texture from non-existing
// background." and does nothing else.
#pragma once

#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"

// Registration groups.
GraphicsBuiltinList Graphics_BackgroundUVBuiltins();      // background_get_uvs
GraphicsBuiltinList Graphics_BackgroundTextureBuiltins(); // background_get_texture
GraphicsBuiltinList Graphics_BackgroundDrawBuiltins();    // draw_background .. draw_background_tiled_ext

// The tile-set queries the layer family registers among its tilemap names.
KK_BUILTIN(F_TilesetGetTexture);
KK_BUILTIN(F_TilesetGetUVs);
KK_BUILTIN(F_TilesetGetName);
