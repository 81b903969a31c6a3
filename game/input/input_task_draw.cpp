// The input manager's drawing: the key configuration screen over its
// backdrop and cursor (thirteen rows of label, key and pad button with their
// glyphs, and a help line), and the ordinary draw's text settings.
#include "engine/Code/Code_Game.h"
#include "game/input/glyphs.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/system_cells.h"

namespace game::input::input_task_draw {

using namespace game::scripts;
using namespace game::system;

using namespace vsl;

constexpr double kWhite = 16777215;
constexpr double kBlack = 0;
constexpr double kOrange = 4235519;
constexpr double kRed = 255;
constexpr double kConsole = 6;
constexpr int32_t kRows = 13;
constexpr int32_t kFirstActionRow = 4;
constexpr int32_t kNamedKeyRows = 36;
constexpr double kHalf = 0.5;
constexpr double kHelpGlyphAdvance = 26;
constexpr int32_t kConfirmAction = 5; // action 5 (confirm)
constexpr int32_t kConfirmRow = 9;    // its row

void Colour(Ev& e, double colour) {
    e.call(fn_draw_set_color, colour);
}

void HalfText(Ev& e, double x, double y, const ScriptValue& text) {
    e.call(fn_draw_text_transformed, x, y, text, kHalf, kHalf, 0);
}

// A variable of the cursor object; 0 until it has set it.
ScriptValue CursorValue(const game::Var& var) {
    return game::ValueOrZero(obj_config_c, var);
}

bool Console() {
    return Equal(global[OS], kConsole);
}

// The console's and the Chinese edition's fixed help: the change-layout
// line, then the defaults (or, once they are loaded, save-and-exit) line.
void FixedHelp(Ev& e, double X, double Y, const ScriptValue& changeLayout, const char* defaults,
               const char* saveAndExit) {
    e.call(fn_draw_text, X - 280, Y + 150, changeLayout);
    const bool loaded = !Less(e[default_on], 1);
    if (loaded) Colour(e, kRed);
    HalfText(e, X - 280, Y + 164, Text(loaded ? saveAndExit : defaults));
}

// A line of the text file; a line the file lacks reads as empty, so a short
// or missing text file leaves the help shorter rather than stopping the game.
ScriptValue TextLine(int32_t line) {
    const ScriptValue text = global[txt][line];
    return text.Kind() == VALUE_STRING ? text : Text("");
}

// One line from the text file: the change-layout help with the pad's and
// the key's glyph in its text, then the defaults or save prompt in colour,
// drawn character by character.
void ComposedHelp(Ev& e, double X, double Y) {
    const int32_t base = static_cast<int32_t>(double(e[config_txt]));
    const bool padKnown = !Less(e[xinput], 0);
    const bool loaded = !Less(e[default_on], 1);
    const ScriptValue first = TextLine(base + 1) + Text(padKnown ? "-①or②  " : "-②  ");
    const ScriptValue second = TextLine(base + (loaded ? 3 : 2)) + Text("-F2KEY");
    const ScriptValue line = first + second;
    const int32_t firstLength = static_cast<int32_t>(double(e.call(fn_string_length, first)));
    const int32_t length = static_cast<int32_t>(double(e.call(fn_string_length, line)));
    double offset = 0;
    for (int32_t i = 1; i <= length; ++i) {
        if (i == firstLength + 1) Colour(e, loaded ? kRed : kOrange);
        const CValue c = e.call(fn_string_char_at, line, i);
        const double x = X - 280 + offset;
        if (Equal(c, Text("①"))) {
            ::glyphs::DrawPadGlyph(e.self, e.other, e.self, pnx, e[extra_font], e[button][kConfirmAction], x,
                                   Y + 151);
            offset += kHelpGlyphAdvance;
        } else if (Equal(c, Text("②"))) {
            ::glyphs::DrawKeyGlyph(e.self, e.other, e.self, e[key][kConfirmRow], e[keychar][kConfirmRow], x,
                                   Y + 151);
            offset += kHelpGlyphAdvance;
        } else {
            HalfText(e, x, Y + 154, c);
            offset += double(e.call(fn_string_width, c)) / 2;
        }
    }
}

void HelpLine(Ev& e, double X, double Y) {
    const ScriptValue confirmButton = e[button][kConfirmAction];
    if (Console()) {
        const ScriptValue name = ::glyphs::PadButtonName(e, e.self, confirmButton, "Button");
        FixedHelp(e, X, Y, Text("Change layout - ") + name, "Default - L & R & X",
                  "Save and Exit - L & R & A");
        return;
    }
    if (global[steam_china]) {
        const ScriptValue name = ::glyphs::PadButtonName(e, e.self, confirmButton, "Button");
        FixedHelp(e, X, Y, Text("更改布局 -") + e[keychar][kConfirmRow].value() + Text(" 或 ") + name,
                  "默认 - F2键", "保存并离开 - F2键");
        return;
    }
    ComposedHelp(e, X, Y);
}

// Row r: its label, its key by name and glyph, and for an action its pad
// button by name and glyph. The selected row is black, orange while it
// waits for a new binding.
void Row(Ev& e, double X, double Y, int32_t r) {
    const double textY = Y - 138 + 22 * r, glyphY = Y - 140 + 22 * r;
    double colour = kWhite;
    if (Equal(CursorValue(config_V), r)) colour = Truthy(CursorValue(changebutton)) ? kOrange : kBlack;
    Colour(e, colour);
    const bool console = Console();
    if (!console) {
        HalfText(e, X - 200, textY, e[actionname][r]);
        const CValue code = e.call(fn_string, e[temp_key][r]);
        for (int32_t k = 0; k < kNamedKeyRows; ++k) {
            if (!Equal(e.call(fn_string, e[keyname][k * ARRAY_INDEX_ROW_STRIDE]), code)) continue;
            HalfText(e, X + 5, textY, e[keyname][k * ARRAY_INDEX_ROW_STRIDE + 1]);
            e.call(fn_draw_sprite, ::glyphs::kKeySprite, 49 + k, X + 96, glyphY);
        }
        const ScriptValue character = e[temp_keychar][r];
        HalfText(e, X + 5, textY, character);
        ::glyphs::DrawAlphabetGlyph(e, character, X + 96, glyphY);
    }
    if (r < kFirstActionRow) return;
    const ScriptValue button = e[temp_button][r - kFirstActionRow];
    const char* word = Truthy(global[steam_china]) ? "按钮" : "Button";
    HalfText(e, X + 133, textY, ::glyphs::PadButtonName(e, e.self, button, word));
    ::glyphs::DrawPadGlyphOfKind(e, e.self, button, X + 252, glyphY);
}

// The input manager's own draw sets the text state that later draws start
// from: white, the small font, left aligned. It draws nothing itself.
extern "C" void vsl_Object_input_task_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    Colour(e, kWhite);
    e.line(2);
    e.call(fn_draw_set_font, global[font7]);
    e.line(3);
    e.call(fn_draw_set_halign, 0);
    e.line(4);
    Colour(e, kWhite);
}

// The key configuration screen, on top of its backdrop and cursor while it
// is open: the help line below, then the thirteen bindings as the player is
// editing them.
extern "C" void vsl_Object_input_task_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!global[config]) return;
    e.line(2);
    Colour(e, kWhite);
    e.call(fn_draw_set_font, global[font0x]);
    e.line(3);
    if (!e.call(fn_instance_exists, obj_config_system) || !e.call(fn_instance_exists, obj_config_c)) return;
    e.line(4);
    const double X = double(e.of(obj_config_system)[bv_x]);
    const double Y = double(e.of(obj_config_system)[bv_y]);
    e.line(5);
    HelpLine(e, X, Y);
    e.line(6);
    for (int32_t r = 0; r < kRows; ++r)
        Row(e, X, Y, r);
}

} // namespace game::input::input_task_draw
