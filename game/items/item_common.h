// What the item objects share: the pick-up's drawing and ownership test
// (the scripts `item_effect` and `item_destroy`), a sparkle, a sound played
// at the items' priority, and the colours of the game. The guards, random
// draws, creation and angle helpers of the effects library serve the items
// too (game/effects/effect_common.h).
//
// Must stay true: each routine is the statements of the game's own events
// in their order (random draws included), on the calling instance's
// variables; destroying an item does not cut its event short.
#pragma once

#include "game/effects/effect_common.h"
#include "game/items/item_cells.h"

namespace game::items {

using namespace game::scripts;

constexpr double kItWhite = 16777215;

// The item is more than 128 pixels outside the view: it is not drawn.
bool ItFarOut(Ev& e);
// The bobbing picture with its sparkles (`item_effect`).
void ItItemEffect(Ev& e);
// Removes the item when its number is owned (`item_destroy`).
void ItItemDestroy(Ev& e);
// A sparkle of an item's glitter within 12 pixels of (x, y).
void ItSparkle(Ev& e, double x, double y);
// audio_play_sound(sound, 10, false).
void ItSound(Ev& e, double sound);
// make_colour_rgb.
constexpr double ItColour(double r, double g, double b) {
    return r + g * 256 + b * 65536;
}
// The number of entries of a one-row array.
int32_t ItLength(const ScriptValue& array);
// An element of an array value.
ScriptValue ItAt(const ScriptValue& array, int32_t i);
double ItNumAt(const ScriptValue& array, int32_t i);

} // namespace game::items
