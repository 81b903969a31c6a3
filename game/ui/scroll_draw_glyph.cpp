// Two small pieces of the fully open pause screen. The key glyph: while
// the menu column shows, the picture of the key that continues the game
// beside "CONTINUE": the Pause key on the keyboard, or the Cancel button
// in the style of the gamepad in use. The pause cursor: the frame on the
// chosen slot or menu row, with an animated arrow beside it.
//
// Must stay true: the pad's style comes from the descriptions of the
// connected pads (the last known one wins), or the console's on a console.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_draw.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_draw_glyph {
using namespace game::scripts;

constexpr double kKeySprite = 800;
constexpr double kPauseKeyEntry = 8, kCancelButtonEntry = 6;
constexpr double kNamedKeyLimit = 35, kFirstNamedKeyFrame = 49;
constexpr int32_t kNamedKeys = 36;
constexpr const char* kSdKeyCharacters = "0123456789abcdefghijklmnopqrstuvwxyz.,/#-^;:][@*+";
constexpr double kSdConsoleOS = 6, kConsolePad = 9;
constexpr double kPauseCursorSprite = 280, kArrowSprite = 260;

struct PadKind {
    double kind;
    const game::Var* codes;
    double sprite;
};
const PadKind kPadKinds[] = {
    {0, &pad_name0, 797}, {1, &pad_name1, 798}, {2, &pad_name2, 797}, {9, &pad_name9, 799}};

void Glyph(ScrollDraw& e, double sprite, double frame, double x, double y, double alpha) {
    SdSpriteExt(e, sprite, frame, x, y, 1, 1, 0, kSdWhite, alpha);
}

// The Pause key: a special key (code 35 or below) by its place in the
// input manager's table of named keys, any other by its display character.
void KeyboardGlyph(ScrollDraw& e, double x, double y, double alpha) {
    const auto entry = static_cast<int32_t>(kPauseKeyEntry);
    const ScriptValue code = e.of(obj_input_task)[key][entry];
    if (!Gt(Num(code), kNamedKeyLimit)) {
        for (int32_t i = 0; i < kNamedKeys; ++i)
            if (Equal(e.of(obj_input_task)[keyname][i * ARRAY_INDEX_ROW_STRIDE], code))
                Glyph(e, kKeySprite, kFirstNamedKeyFrame + i, x, y, alpha);
        return;
    }
    const ScriptValue character = e.of(obj_input_task)[keychar][entry];
    const ScriptValue characters = Text(kSdKeyCharacters);
    const double length = Num(e.call(game::scripts::fn_string_length, characters));
    for (double i = 1; i <= length; ++i)
        if (Equal(character, e.call(fn_string_char_at, characters, i)))
            Glyph(e, kKeySprite, i - 1, x, y, alpha);
}

// The Cancel button, in the style of the connected pad the game knows.
void PadGlyph(ScrollDraw& e, double x, double y, double alpha) {
    double kind = -1;
    const double devices = Num(e.call(fn_gamepad_get_device_count));
    const int32_t names = game::ArrayLength(e.of(obj_input_task)[pad_name]);
    for (double i = 0; i < devices; ++i) {
        const CValue description = e.call(fn_gamepad_get_description, i);
        for (int32_t j = 0; j < names; ++j)
            if (Equal(e.of(obj_input_task)[pad_name][j], description)) kind = j;
    }
    if (Eq(global[OS], kSdConsoleOS)) kind = kConsolePad;
    const ScriptValue cancel = e.of(obj_input_task)[button][static_cast<int32_t>(kCancelButtonEntry)];
    for (const PadKind& pad : kPadKinds) {
        if (!Eq(kind, pad.kind)) continue;
        const int32_t codes = game::ArrayLength(e.of(obj_input_task)[*pad.codes]);
        for (int32_t code = 0; code < codes; ++code)
            if (Equal(cancel, e.of(obj_input_task)[*pad.codes][code]))
                Glyph(e, pad.sprite, code, x, y, alpha);
    }
}

} // namespace game::ui::scroll_draw_glyph

namespace game::ui {

// Beside "CONTINUE" while the menu column shows, rising as it fades in.
void ScrollDraw_KeyGlyph(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_glyph;
    const double span = e[status_span];
    if (!Gt(span, 0)) return;
    const double pc = SdPauseCount(e);
    const double alpha = pc * 0.1 * span;
    const double offset = 190 - 19 * pc;
    const double x = e[game::scripts::bv_x] + 475 + offset + 121;
    const double y = e[game::scripts::bv_y] + 320 - 26 * span;
    if (Lt(e.of(obj_input_task)[xinput], 0))
        KeyboardGlyph(e, x, y, alpha);
    else
        PadGlyph(e, x, y, alpha);
}

// The frame on the chosen slot or row, the arrow to its left on the menu
// column and mirrored to its right on the equipment column.
void ScrollDraw_PauseCursor(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_glyph;
    const double x = e[game::scripts::bv_x] + e[pause_x];
    const double y = e[game::scripts::bv_y] + e[pause_y];
    const double side = e[side_select];
    SdSprite(e, kPauseCursorSprite, side, x, y);
    const double frame = static_cast<double>(static_cast<int64_t>(e[count] * 0.5));
    if (!Eq(side, 0))
        SdSpriteExt(e, kArrowSprite, frame, x - 90, y + 3, 1, 1, 0, kSdWhite, 1);
    else
        SdSpriteExt(e, kArrowSprite, frame, x + 94, y, -1, 1, 0, kSdWhite, 1);
    SdColour(e, kSdWhite);
}

} // namespace game::ui
