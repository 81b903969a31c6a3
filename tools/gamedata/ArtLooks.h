// The placeholder pictures: each sprite frame painted after its "look" in
// the asset description, so a person can tell what it is at a glance. The
// heroine is a figure with a head and a facing; enemies and bosses take a
// shape and a colour family from the object they belong to; shots,
// pick-ups, effects, scenery, water, lava, gimmicks and the screens' panels
// each have their own style; key and pad glyphs name their keys; sheets of
// letters show their letters. Frames of one sprite differ visibly so that
// animation shows; no digit is drawn on a picture of the game world.
//
// What must stay true: the picture never changes a sprite's size, origin,
// frame count or mask (the description sets those, and collisions use
// them); painting depends only on the sprite's description and the frame,
// so every build gives the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gamedata/ArtCanvas.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace kkgame::art {

// The looks the painters know; a sprite whose look is none of them is an
// error of the description.
bool KnownLook(const std::string& look);

// The letters of a sprite font or a sheet of letters: one coverage image
// (the frame's w x h) per character in the sheet's order, the number of
// layers (two: a shimmer run, then the base run) and their colour.
struct LetterCells {
    std::vector<std::vector<uint8_t>> cells;
    int32_t layers = 1;
    uint32_t tone = 0xFFFFFF;
    bool rim = true; // a dark rim round the base letters
};

// Paints frame `frame` of the sprite on the canvas (the frame's own
// rectangle, cleared to transparent before): its letters when `letters`
// has cells, else its look; in the sprite's picture part alone when it
// has one.
void PaintFrame(const SpriteAsset& sprite, int32_t frame, Canvas& canvas, const LetterCells& letters);

// The tile of the level layer's tile set: tile t in a size x size cell,
// drawn as the collision shape it stands for (0 empty; 33 and above the
// same shapes that throw arrows back, in another stone).
void PaintTile(int32_t tile, Canvas& canvas);

} // namespace kkgame::art
