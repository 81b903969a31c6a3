// What the item objects share: the view test of the pick-ups, a sparkle,
// and the colours of the game. The pick-up's drawing and ownership test
// are the scripts `item_effect` and `item_destroy`; sounds, random draws,
// array elements and the angle helpers are the script library's.
//
// Must stay true: each routine is the statements of the game's own events
// in their order (random draws included), on the calling instance's
// variables; destroying an item does not cut its event short.
#pragma once

#include "game/items/item_cells.h"

namespace game::items {

using namespace game::scripts;

constexpr double kWhite = 16777215;

// The item is more than 128 pixels outside the view: it is not drawn.
bool FarOut(Ev& e);
// A sparkle of an item's glitter within 12 pixels of (x, y).
void Sparkle(Ev& e, double x, double y);
// make_colour_rgb.
constexpr double Colour(double r, double g, double b) {
    return r + g * 256 + b * 65536;
}

} // namespace game::items
