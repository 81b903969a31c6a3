// The game-setting menu's picture: the panel and the cursor in the room,
// and in the GUI layer the row labels, their values, the volume bar and the
// help line whose pad and key glyphs show what confirms. Both events draw
// for as long as the menu lives and change nothing but the draw state.
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/input/glyphs.h"
#include "game/system/game_values.h"
#include "game/ui/menu_common.h"

namespace kk_game_setting_draw {

using namespace vsl;
using namespace game::menus;
using game::scripts::bv_image_alpha;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Num;

constexpr double kPanel = 801;
constexpr double kBlack = 0;
constexpr double kEditColour = 4235519;
constexpr int32_t kRows = 6;
constexpr int32_t kConfirmKey = 9;    // entry of `key` and `keychar`
constexpr int32_t kConfirmButton = 5; // entry of `button`
constexpr double kGlyphAdvance = 26;
constexpr const char* kPadMark = "\xE2\x91\xA0"; // circled one
constexpr const char* kKeyMark = "\xE2\x91\xA1"; // circled two

ScriptValue Str(CInstance* self, CInstance* other, const ScriptValue& v) {
    return Call(self, other, game::scripts::fn_string, v);
}

// The value shown at the end of row `row`.
void RowValue(CInstance* self, CInstance* other, int32_t row, double y) {
    const bool editing = Truthy(Get(self, mn_changebutton));
    ScriptValue text = Text("");
    switch (row) {
    case 0:
        text = GetGlobal(mg_lang, static_cast<int32_t>(N(self, mn_language_temp)));
        break;
    case 1: {
        const ScriptValue volume = Text("00") + Str(self, other, Get(self, mn_volume_temp)) + Text("%");
        text = game::RunScript(vsl_Script_string_right, self, other, volume, Real(4));
        FillRect(self, other, 488, 143, 488 + 68 * N(self, mn_volume_temp) * 0.01, 150);
        break;
    }
    case 2:
        text = Text(Truthy(Get(self, mn_vibrate_temp)) ? "ON" : "OFF");
        break;
    case 3:
        text = GetGlobal(mg_screen, static_cast<int32_t>(G(mg_screen_num)));
        break;
    case 4:
        text = Text(Truthy(GetGlobal(mg_vsync)) ? "ON" : "OFF");
        break;
    case 5:
        if (!(editing && Eq(N(self, mn_config_V), 5))) return;
        text = Text(Truthy(Get(self, mn_default_temp)) ? "Reset" : "Cancel");
        break;
    default:
        return;
    }
    HalfText(self, other, 453, y, text);
}

// The help line drawn a character at a time: the two marks become the
// glyphs of the pad button and the key that confirm.
void HelpLine(CInstance* self, CInstance* other) {
    const bool pad = Ge(In(self, mi_xinput), 0);
    const ScriptValue tail = pad ? Text("-") + Text(kPadMark) + Text("or") + Text(kKeyMark) + Text("  ")
                                 : Text("-") + Text(kKeyMark) + Text("  ");
    ScriptValue text = TextLine(N(self, mn_config_txt) + 1) + tail;
    CInstance* task = game::frontend::InputTask(self, other);
    const int32_t n = static_cast<int32_t>(Num(Call(self, other, game::scripts::fn_string_length, text)));
    double offset = 0;
    for (int32_t k = 0; k < n; ++k) {
        const ScriptValue c = Call(self, other, mf_string_char_at, text, Real(1));
        double advance = Num(Call(self, other, mf_string_width, c)) / 2;
        if (Equal(c, Text(kPadMark))) {
            advance = kGlyphAdvance;
            if (task != nullptr)
                glyphs::DrawPadGlyph(self, other, task, mi_pnx, Get(task, mi_extra_font),
                                     Get(task, mi_button, kConfirmButton), 40 + offset, 331);
        } else if (Equal(c, Text(kKeyMark))) {
            advance = kGlyphAdvance;
            if (task != nullptr)
                glyphs::DrawKeyGlyph(self, other, task, Get(task, mi_key, kConfirmKey),
                                     Get(task, mi_keychar, kConfirmKey), 40 + offset, 331);
        } else {
            HalfText(self, other, 40 + offset, 334, c);
        }
        offset += advance;
        const double rest = Num(Call(self, other, game::scripts::fn_string_length, text)) - 1;
        text = game::RunScript(vsl_Script_string_right, self, other, text, Real(rest));
    }
}

} // namespace kk_game_setting_draw

// The panel at the view's corner and the cursor over it, pulsing while a
// row is edited.
void vsl_Object_game_setting_system_Draw_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_game_setting_system_Draw_0");
    using namespace kk_game_setting_draw;
    Call(self, other, game::scripts::fn_draw_sprite, Real(kPanel), Real(0), Get(self, bv_x), Get(self, bv_y));
    Call(self, other, game::scripts::fn_draw_sprite_ext, Get(self, mn_draw_sprite_i),
         Real(std::trunc(N(self, mn_anim) * 0.25)), Get(self, mn_draw_x), Get(self, mn_draw_y), Real(1),
         Real(1), Real(0), Real(kWhite), Get(self, bv_image_alpha));
}

// The rows' labels and values, the cursor row dark (orange while edited),
// and the help line.
void vsl_Object_game_setting_system_Draw_74(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_game_setting_system_Draw_74");
    using namespace kk_game_setting_draw;
    Call(self, other, mf_draw_set_font, GetGlobal(mg_font0x));
    Call(self, other, mf_draw_set_halign, Real(0));
    const bool editing = Truthy(Get(self, mn_changebutton));
    for (int32_t i = 0; i < kRows; ++i) {
        const double y = 119 + 22 * i;
        SetColour(self, other, Eq(N(self, mn_config_V), i) ? (editing ? kEditColour : kBlack) : kWhite);
        HalfText(self, other, 120, y, Get(self, mn_settingname, i));
        RowValue(self, other, i, y);
    }
    SetColour(self, other, kWhite);
    HelpLine(self, other);
}
