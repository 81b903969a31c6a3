// Key and pad button glyphs and names (see glyphs.h).
#include "game/input/glyphs.h"

#include <cmath>

#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"
#include "game/system/system_cells.h"

namespace game::input::glyphs {

using namespace game::scripts;
using namespace game::system;

using namespace vsl;

// Ten digits, the small letters and thirteen signs: frame p - 1 of the key
// sprite shows the p-th.
constexpr const char* kAlphabet[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",
    "y", "z", ".", ",", "/", "#", "-", "^", ";", ":", "]", "[", "@", "*", "+",
};
constexpr int32_t kNamedKeys = 36;
constexpr double kFirstNamedFrame = 49;
constexpr double kFirstNamedButton = 32769;
constexpr int32_t kButtonNames = 12;

template <typename SpriteIndex>
void Sprite(Ev& e, const SpriteIndex& sprite, double frame, double x, double y) {
    e.call(fn_draw_sprite, sprite, frame, x, y);
}

// The glyph of `button` from the pad's name table, drawn from `sprite`.
template <typename SpriteIndex>
void PadGlyph(Ev& e, CInstance* task, const game::Var& table, const SpriteIndex& sprite,
              const ScriptValue& button, double x, double y) {
    const int32_t length = game::ArrayLength(at(task)[table]);
    for (int32_t j = 0; j < length; ++j)
        if (Equal(at(task)[table][j], button)) Sprite(e, sprite, j, x, y);
}

} // namespace game::input::glyphs

namespace glyphs {

void DrawAlphabetGlyph(Ev& e, const ScriptValue& character, double x, double y) {
    using namespace game::input::glyphs;
    // Texts compare byte for byte; a number is never a character.
    if (character.Kind() != VALUE_STRING) return;
    double frame = 0;
    for (const char* c : kAlphabet) {
        if (Equal(character, Text(c))) Sprite(e, kKeySprite, frame, x, y);
        ++frame;
    }
}

void DrawKeyGlyph(CInstance* self, CInstance* other, CInstance* task, const ScriptValue& key,
                  const ScriptValue& character, double x, double y) {
    using namespace game::input::glyphs;
    Ev e(self, other);
    const CValue code = e.call(fn_string, key);
    for (int32_t k = 0; k < kNamedKeys; ++k)
        if (Equal(e.call(fn_string, at(task)[keyname][k * ARRAY_INDEX_ROW_STRIDE]), code))
            Sprite(e, kKeySprite, kFirstNamedFrame + k, x, y);
    DrawAlphabetGlyph(e, character, x, y);
}

void DrawPadGlyph(CInstance* self, CInstance* other, CInstance* task, const game::Var& table,
                  const ScriptValue& sprite, const ScriptValue& button, double x, double y) {
    using namespace game::input::glyphs;
    Ev e(self, other);
    PadGlyph(e, task, table, sprite, button, x, y);
}

void DrawPadGlyphOfKind(Ev& e, CInstance* task, const ScriptValue& button, double x, double y) {
    using namespace game::input::glyphs;
    struct Kind {
        double xinput;
        const game::Var* table;
        double sprite;
    };
    const Kind kinds[] = {{0, &pad_name0, kPadSprite},
                          {1, &pad_name1, kPadSpriteKind1},
                          {2, &pad_name2, kPadSprite},
                          {9, &pad_name9, kPadSpriteConsole}};
    const ScriptValue kind = at(task)[xinput];
    for (const Kind& k : kinds)
        if (Equal(kind, k.xinput)) PadGlyph(e, task, *k.table, k.sprite, button, x, y);
}

ScriptValue PadButtonName(Ev& e, CInstance* task, const ScriptValue& button, const char* word) {
    using namespace game::input::glyphs;
    const double code = Num(button);
    // Codes past the twelve names (the d-pad and the sticks' axes) have no
    // name of their own and read like unnamed buttons.
    const double index = code - kFirstNamedButton;
    if (std::nearbyint(code + 1) >= kFirstNamedButton + 1 && index < kButtonNames)
        return at(task)[gp_buttonname][static_cast<int32_t>(index)];
    return Text(word) + e.call(fn_string, button + 1);
}

} // namespace glyphs
