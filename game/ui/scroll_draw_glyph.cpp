// Two small pieces of the fully open pause screen. The key glyph: while
// the menu column shows, the picture of the key that continues the game
// beside "CONTINUE": the Pause key on the keyboard, or the Cancel button
// in the style of the gamepad in use. The pause cursor: the frame on the
// chosen slot or menu row, with an animated arrow beside it.
//
// Must stay true: the pad's style comes from the descriptions of the
// connected pads (the last known one wins), or the console's on a console.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_glyph {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
} // namespace game::ui::scroll_draw_glyph

namespace game::ui {

namespace {

constexpr double kSdKeySprite = 800;
constexpr double kSdPauseKeyEntry = 8, kSdCancelButtonEntry = 6;
constexpr double kSdNamedKeyLimit = 35, kSdFirstNamedKeyFrame = 49;
constexpr int32_t kSdNamedKeys = 36;
constexpr const char* kSdKeyCharacters = "0123456789abcdefghijklmnopqrstuvwxyz.,/#-^;:][@*+";
constexpr double kSdConsoleOS = 6, kSdConsolePad = 9;
constexpr double kSdPauseCursorSprite = 280, kSdArrowSprite = 260;

struct SdPadKind {
    double kind;
    const game::Var* codes;
    double sprite;
};
const SdPadKind kSdPadKinds[] = {
    {0, &pad_name0, 797}, {1, &pad_name1, 798}, {2, &pad_name2, 797}, {9, &pad_name9, 799}};

void SdGlyph(const ScrollDraw& d, double sprite, double frame, double x, double y, double alpha) {
    using namespace game::ui::scroll_draw_glyph;
    SdSpriteExt(d, sprite, frame, x, y, 1, 1, 0, kSdWhite, alpha);
}

// The Pause key: a special key (code 35 or below) by its place in the
// input manager's table of named keys, any other by its display character.
void SdKeyboardGlyph(const ScrollDraw& d, double x, double y, double alpha) {
    using namespace game::ui::scroll_draw_glyph;
    CInstance* self = d.self;
    const auto entry = static_cast<int32_t>(kSdPauseKeyEntry);
    const ScriptValue code = GetOf(self, obj_input_task, key, entry);
    if (!Gt(Num(code), kSdNamedKeyLimit)) {
        for (int32_t i = 0; i < kSdNamedKeys; ++i)
            if (Equal(GetOf(self, obj_input_task, keyname, i * ARRAY_INDEX_ROW_STRIDE), code))
                SdGlyph(d, kSdKeySprite, kSdFirstNamedKeyFrame + i, x, y, alpha);
        return;
    }
    const ScriptValue character = GetOf(self, obj_input_task, keychar, entry);
    const ScriptValue characters = Text(kSdKeyCharacters);
    const double length = Num(Call(self, d.other, game::scripts::fn_string_length, characters));
    for (double i = 1; i <= length; ++i)
        if (Equal(character, Call(self, d.other, fn_string_char_at, characters, Real(i))))
            SdGlyph(d, kSdKeySprite, i - 1, x, y, alpha);
}

// The Cancel button, in the style of the connected pad the game knows.
void SdPadGlyph(const ScrollDraw& d, double x, double y, double alpha) {
    using namespace game::ui::scroll_draw_glyph;
    CInstance* self = d.self;
    double kind = -1;
    const double devices = Num(Call(self, d.other, fn_gamepad_get_device_count));
    const int32_t names = game::ArrayLength(GetOf(self, obj_input_task, pad_name));
    for (double i = 0; i < devices; ++i) {
        const ScriptValue description = Call(self, d.other, fn_gamepad_get_description, Real(i));
        for (int32_t j = 0; j < names; ++j)
            if (Equal(GetOf(self, obj_input_task, pad_name, j), description)) kind = j;
    }
    if (Eq(game::scripts::NumGlobal(OS), kSdConsoleOS)) kind = kSdConsolePad;
    const ScriptValue cancel =
        GetOf(self, obj_input_task, button, static_cast<int32_t>(kSdCancelButtonEntry));
    for (const SdPadKind& pad : kSdPadKinds) {
        if (!Eq(kind, pad.kind)) continue;
        const int32_t codes = game::ArrayLength(GetOf(self, obj_input_task, *pad.codes));
        for (int32_t e = 0; e < codes; ++e)
            if (Equal(cancel, GetOf(self, obj_input_task, *pad.codes, e)))
                SdGlyph(d, pad.sprite, e, x, y, alpha);
    }
}

} // namespace

// Beside "CONTINUE" while the menu column shows, rising as it fades in.
void ScrollDraw_KeyGlyph(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_glyph;
    CInstance* self = d.self;
    const double span = ScNum(self, status_span);
    if (!Gt(span, 0)) return;
    const double pc = SdPauseCount(d);
    const double alpha = pc * 0.1 * span;
    const double offset = 190 - 19 * pc;
    const double x = Num(Get(self, game::scripts::bv_x)) + 475 + offset + 121;
    const double y = Num(Get(self, game::scripts::bv_y)) + 320 - 26 * span;
    if (Lt(Num(GetOf(self, obj_input_task, xinput)), 0))
        SdKeyboardGlyph(d, x, y, alpha);
    else
        SdPadGlyph(d, x, y, alpha);
}

// The frame on the chosen slot or row, the arrow to its left on the menu
// column and mirrored to its right on the equipment column.
void ScrollDraw_PauseCursor(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_glyph;
    CInstance* self = d.self;
    const double x = Num(Get(self, game::scripts::bv_x)) + ScNum(self, pause_x);
    const double y = Num(Get(self, game::scripts::bv_y)) + ScNum(self, pause_y);
    const double side = ScNum(self, side_select);
    SdSprite(d, kSdPauseCursorSprite, side, x, y);
    const double frame = static_cast<double>(static_cast<int64_t>(ScNum(self, count) * 0.5));
    if (!Eq(side, 0))
        SdSpriteExt(d, kSdArrowSprite, frame, x - 90, y + 3, 1, 1, 0, kSdWhite, 1);
    else
        SdSpriteExt(d, kSdArrowSprite, frame, x + 94, y, -1, 1, 0, kSdWhite, 1);
    SdColour(d, kSdWhite);
}

} // namespace game::ui
