// The pictures of the help pages (the manual window's and the archery
// booth's): one picture a page that shows what its text explains, by the
// sprite's label ("walk", "sword", "stop", "slide" ...), on a dark plate of
// its own. The manual's fill the window's wide picture area: the keys its
// text names on key caps, the heroine in her colours doing the move, the
// gauge it names. Enemies, the spirit and the screens' symbols in them are
// painted by the looks that paint them elsewhere (ArtLooks.h), so the help
// shows what the game shows.
//
// What must stay true: the picture fills the frame it is given, whatever
// its size, and paints the same pixels every run.
#pragma once

#include <cstdint>

#include "tools/gamedata/ArtCanvas.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace kkgame::art {

// Paints the help picture that `sprite`'s label names; an unknown label
// leaves the plate with its label written on it.
void PaintHelpPicture(const SpriteAsset& sprite, int32_t frame, Canvas& canvas);

} // namespace kkgame::art
