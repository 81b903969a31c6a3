// A frame's texts and sprites where the window shows them, taken from the
// draw calls the game harness logged (with the draw state each was made
// in), and the check that none lies where another text's box is: two texts
// must not run into each other, a key, pad or icon glyph must not cover a
// word, and a picture drawn beside a text in the text's own layer must not
// reach into it. Pictures a text is written on (those that hold the whole
// text, and frames named as backdrops) may lie under texts.
//
//   game.LogCalls(screentest::DrawCalls());   // before LoadGame
//   game.calls.clear();
//   game.Frame();
//   EXPECT_EQ(screentest::Overlaps(screentest::PiecesOf(game), {}), "");
//
// A text's box is each of its lines as the font measures it (spaces at its
// ends left out), placed by its alignment and scale; a sprite's box is its
// frame at its origin, scaled (a part drawn: the part; an instance's own
// picture, where the instance stood as it drew it). A surface's pieces
// are moved to where the frame drew the surface; the room's (the
// application surface) by view 0; a sprite drawn turned, by the box round
// its turned frame; a sprite font's text, by its glyph sprite's origin; the GUI layer's stay (the window is the
// 640 x 360 view). Pieces wholly outside the window and drawn at alpha 0
// are left out.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace screentest {

struct Piece {
    bool text = false;
    int32_t sprite = -1;
    std::string what;  // the text, or "sprite <n>:<frame>"
    std::string space; // where it was drawn, in words: its layer
    int32_t surface = -1;
    bool gui = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    size_t order = 0;
    // Where it stands among the frame's pieces as the window shows them:
    // its own order, or, drawn into a surface, where that surface was put
    // on the screen (later ones lie over earlier ones).
    size_t shown = 0;

    bool Overlaps(const Piece& o) const;
    bool Contains(const Piece& o) const;
    std::string Text() const;
};

// The glyphs of keys, pad buttons and the message icons.
bool IsGlyph(int32_t sprite);

// The built-ins that draw a text or a sprite, and those that put a
// surface where it is seen.
const std::vector<std::string>& DrawCalls();

// The pieces the game's logged calls drew (its `calls`, in order).
std::vector<Piece> PiecesOf(GameHarness& game);

// Every overlap, one a line pair ("" when there is none); the backdrops are
// sprites that may lie under texts of their own layer.
std::string Overlaps(const std::vector<Piece>& pieces, const std::set<int32_t>& backdrops = {});

// The pieces that stand partly outside the 640 x 360 view (those wholly
// outside it are out of sight by design: a panel waiting to slide in), one
// a line; "" when there is none. With `only`, the texts and those sprites
// (a screen's own, not the room's scenery behind it).
std::string CutByTheEdges(const std::vector<Piece>& pieces, const std::set<int32_t>& only = {});

// The texts that read as a numbered stand-in name ("Creature 070", "Sword
// 00", "魔物140"), one a line; "" when there is none.
std::string StandInNames(const std::vector<Piece>& pieces);

// Runs the next frame (false when it fails) and gives what it drew, where
// the window shows it; the logged calls are cleared before and after.
bool NextFrame(GameHarness& game, std::vector<Piece>& pieces);

// With KK_SCREEN_SHOTS=<folder>, keeps the last frame there as <name>.png
// (the game must draw pixels); without it, nothing.
void KeepShot(GameHarness& game, const std::string& name);

} // namespace screentest
