// The game-setting menu's picture: the panel and the cursor in the room,
// and in the GUI layer the row labels, their values, the volume bar and the
// help line whose pad and key glyphs show what confirms. Both events draw
// for as long as the menu lives and change nothing but the draw state.
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/input/glyphs.h"
#include "game/system/game_values.h"
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::game_setting_system_draw {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kPanel = 801;
constexpr double kBlack = 0;
constexpr double kEditColour = 4235519;
constexpr int32_t kRows = 6;
constexpr int32_t kConfirmKey = 9;    // entry of `key` and `keychar`
constexpr int32_t kConfirmButton = 5; // entry of `button`
constexpr double kGlyphAdvance = 26;
constexpr const char* kPadMark = "\xE2\x91\xA0"; // circled one
constexpr const char* kKeyMark = "\xE2\x91\xA1"; // circled two

ScriptValue Str(Ev& e, const ScriptValue& v) {
    return e.call(game::scripts::fn_string, v);
}

// The value shown at the end of row `row`.
void RowValue(Ev& e, int32_t row, double y) {
    const bool editing = Truthy(e[changebutton]);
    ScriptValue text = Text("");
    switch (row) {
    case 0:
        text = global[lang][static_cast<int32_t>(e[language_temp])];
        break;
    case 1: {
        const ScriptValue volume = Text("00") + Str(e, e[volume_temp]) + Text("%");
        text = e.script(vsl_Script_string_right, volume, 4);
        FillRect(e, 488, 143, 488 + 68 * e[volume_temp] * 0.01, 150);
        break;
    }
    case 2:
        text = Text(Truthy(e[vibrate_temp]) ? "ON" : "OFF");
        break;
    case 3:
        text = global[screen][static_cast<int32_t>(global[screen_num])];
        break;
    case 4:
        text = Text(Truthy(global[vsync]) ? "ON" : "OFF");
        break;
    case 5:
        if (!(editing && Eq(e[config_V], 5))) return;
        text = Text(Truthy(e[default_temp]) ? "Reset" : "Cancel");
        break;
    default:
        return;
    }
    HalfText(e, 453, y, text);
}

// The help line drawn a character at a time: the two marks become the
// glyphs of the pad button and the key that confirm.
void HelpLine(Ev& e) {
    const bool pad = Ge(e.of(obj_input_task)[xinput], 0);
    const ScriptValue tail = pad ? Text("-") + Text(kPadMark) + Text("or") + Text(kKeyMark) + Text("  ")
                                 : Text("-") + Text(kKeyMark) + Text("  ");
    ScriptValue text = TextLine(e[config_txt] + 1) + tail;
    CInstance* task = game::frontend::InputTask(e);
    const int32_t n = static_cast<int32_t>(Num(e.call(game::scripts::fn_string_length, text)));
    double offset = 0;
    for (int32_t k = 0; k < n; ++k) {
        const CValue c = e.call(fn_string_char_at, text, 1);
        double advance = Num(e.call(fn_string_width, c)) / 2;
        if (Equal(c, Text(kPadMark))) {
            advance = kGlyphAdvance;
            if (task != nullptr)
                glyphs::DrawPadGlyph(e.self, e.other, task, pnx, at(task)[extra_font],
                                     at(task)[button][kConfirmButton], 40 + offset, 331);
        } else if (Equal(c, Text(kKeyMark))) {
            advance = kGlyphAdvance;
            if (task != nullptr)
                glyphs::DrawKeyGlyph(e.self, e.other, task, at(task)[key][kConfirmKey],
                                     at(task)[keychar][kConfirmKey], 40 + offset, 331);
        } else {
            HalfText(e, 40 + offset, 334, c);
        }
        offset += advance;
        const double rest = Num(e.call(game::scripts::fn_string_length, text)) - 1;
        text = e.script(vsl_Script_string_right, text, rest);
    }
}

// The panel at the view's corner and the cursor over it, pulsing while a
// row is edited.
extern "C" void vsl_Object_game_setting_system_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(game::scripts::fn_draw_sprite, kPanel, 0, e[bv_x], e[bv_y]);
    e.call(game::scripts::fn_draw_sprite_ext, e[draw_sprite_i], std::trunc(e[anim] * 0.25), e[draw_x],
           e[draw_y], 1, 1, 0, kWhite, e[bv_image_alpha]);
}

// The rows' labels and values, the cursor row dark (orange while edited),
// and the help line.
extern "C" void vsl_Object_game_setting_system_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_font, global[font0x]);
    e.call(fn_draw_set_halign, 0);
    const bool editing = Truthy(e[changebutton]);
    for (int32_t i = 0; i < kRows; ++i) {
        const double y = 119 + 22 * i;
        SetColour(e, Eq(e[config_V], i) ? (editing ? kEditColour : kBlack) : kWhite);
        HalfText(e, 120, y, e[settingname][i]);
        RowValue(e, i, y);
    }
    SetColour(e, kWhite);
    HelpLine(e);
}

} // namespace game::ui::game_setting_system_draw
