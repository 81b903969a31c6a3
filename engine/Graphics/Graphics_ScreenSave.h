// Saving the game's picture as a PNG file in the save area: the whole
// display rectangle (`screen_save`) or a rectangle of the client area
// (`screen_save_part`).
//
// What must stay true: a name that climbs out of the save area is refused
// with a report and nothing is written; a rectangle that leaves no pixel
// writes nothing; a written image is opaque and complete (the PNG writer
// renames a finished temporary file into place).
#pragma once

#include "engine/Graphics/Function_Graphics.h"

GraphicsBuiltinList Graphics_ScreenSaveBuiltins();
