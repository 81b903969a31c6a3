// The pictures and names of bound keys and pad buttons, drawn from the
// input manager's tables. The key configuration screen draws them beside
// every binding; the message window shows bound keys the same way.
//
//   glyphs::DrawKeyGlyph(self, other, task, key, character, x, y);
//   glyphs::DrawPadGlyphOfKind(self, other, task, button, x, y);
//   ScriptValue name = glyphs::PadButtonName(self, other, task, button, "Button");
//
// `task` is the input manager instance whose tables are read; the draws
// are made as `self`.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game {
class Var;
}

namespace glyphs {

// The glyph sprites: the keyboard's and the pad kinds'.
constexpr double kKeySprite = 800;
constexpr double kPadSprite = 797;
constexpr double kPadSpriteKind1 = 798;
constexpr double kPadSpriteConsole = 799;

// Every named key whose code reads as the key's code draws its own frame;
// then the display character draws its frame of the glyph alphabet. Both
// run, so a key can get two glyphs at one place, and no match draws
// nothing.
void DrawKeyGlyph(CInstance* self, CInstance* other, CInstance* task, const ScriptValue& key,
                  const ScriptValue& character, double x, double y);
// Only the alphabet part: the display character's frame.
void DrawAlphabetGlyph(Ev& e, const ScriptValue& character, double x, double y);
// Every entry of the pad table (a variable of `task`) equal to the button
// draws that frame of the sprite.
void DrawPadGlyph(CInstance* self, CInstance* other, CInstance* task, const game::Var& table,
                  const ScriptValue& sprite, const ScriptValue& button, double x, double y);
// The same with the table and sprite of the current pad kind; no pad (or a
// kind the game does not know) draws nothing.
void DrawPadGlyphOfKind(Ev& e, CInstance* task, const ScriptValue& button, double x, double y);
// The named pad buttons by their name; any other by the word and its
// number counted from 1.
ScriptValue PadButtonName(Ev& e, CInstance* task, const ScriptValue& button, const char* word);

} // namespace glyphs
