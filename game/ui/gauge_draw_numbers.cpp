// The figures of the HUD picture: health, magic and gold padded with
// zeros, the frame rate, the boss's hit points, the message window's skip
// prompt, and the two level digits that fill up with the experience gained
// towards the next level.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;
using namespace game::scripts;

namespace game::ui {

namespace {
constexpr double kGaugeLevelDigits = 248, kGaugeWindFill = 246, kGaugeFireFill = 247;

void GaugeText(CInstance* self, double x, double y, const ScriptValue& text) {
    Call(self, self, gaf_draw_text, Real(x), Real(y), text);
}
ScriptValue GaugeFloor(CInstance* self, double value) {
    return Call(self, self, gaf_floor, Real(value));
}
void GaugeBossFigure(CInstance* self, double hp) {
    GaugeText(self, 32 + 533, 32, GaPadded(self, "0000", GaugeFloor(self, hp), 5));
}
double GaugeDigit(CInstance* self, const ScriptValue& text) {
    return Num(game::RunScript(vsl_Script_string_to_round, self, self, text));
}
} // namespace

void GaugeDraw_Numbers(CInstance* self) {
    Call(self, self, gaf_draw_set_font, GetGlobal(gag_font3));
    GaugeText(self, 32 + 143, 32 + 11, GaPadded(self, "00", GaugeFloor(self, GaGlobal(gag_hp)), 3));
    GaugeText(self, 32 + 161, 32 + 11, GaPadded(self, "00", GaugeFloor(self, GaGlobal(gag_mp)), 3));
    GaugeText(self, 32 + 234, 32 + 11, GaPadded(self, "0000000", GetGlobal(gag_gold), 7));
    GaugeText(self, 32 - 8, 32 - 8, Call(self, self, fn_string, Get(self, gab_fps)));
    if (!GaOn(self, ga_boss_mode)) return;
    for (int32_t boss : {obj_NSenemy_0_010, obj_NSenemy_0_020}) 
        if (GaExists(self, boss)) GaugeBossFigure(self, GaOf(self, boss, gao_enemy_hp));
    if (GaExists(self, obj_NSenemy_0_050) && GaExists(self, obj_NSenemy_0_060))
        GaugeBossFigure(self, GaOf(self, obj_NSenemy_0_050, gao_enemy_hp) + GaOf(self, obj_NSenemy_0_060, gao_enemy_hp));
    for (int32_t boss : {obj_NSenemy_0_070, obj_NSenemy_0_120, obj_NSenemy_0_100, obj_NSenemy_0_110,
                         obj_NSenemy_0_130a, obj_NSenemy_0_140})
        if (GaExists(self, boss)) GaugeBossFigure(self, GaOf(self, boss, gao_enemy_hp));
}

// Only for the skippable message window (layout 5); the right alignment it
// sets lasts until the end of the pass.
void GaugeDraw_SkipPrompt(CInstance* self) {
    if (!GaExists(self, obj_textbox) || !Eq(GaOf(self, obj_textbox, gao_format_temp), 5) ||
        !GaOnOf(self, obj_textbox, gao_skip_on))
        return;
    Call(self, self, gaf_draw_set_halign, Real(2));
    Call(self, self, gaf_draw_set_font, GetGlobal(gag_font7));
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    GaugeText(self, (x - 32) + 640 - 32, (y - 32) + 360 - 32,
              Text(Truthy(GetGlobal(gag_steam_china)) ? "跳过=暂停按钮" : "SKIP = PAUSE BUTTON"));
}

// The level's two digits, filled from the bottom by the element's colour as
// the experience nears the next level.
void GaugeDraw_Level(CInstance* self) {
    const double level = GaNum(self, ga_player_level);
    const double below = Num(GetGlobal(gag_exp_list, static_cast<int32_t>(level - 1)));
    const double next = Num(GetGlobal(gag_exp_list, static_cast<int32_t>(level)));
    double e = (GaNum(self, ga_experience_temp) - below) / (next - below);
    if (Ge(e, 1)) e = 1;
    const ScriptValue text = game::RunScript(vsl_Script_string_right, self, self,
                                             Text("0") + Call(self, self, fn_string, Real(level)), Real(2));
    const double digits[2] = {
        GaugeDigit(self, game::RunScript(vsl_Script_string_left, self, self, text, Real(1))),
        GaugeDigit(self, game::RunScript(vsl_Script_string_right, self, self, text, Real(1))),
    };
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    GaColourSet(self, kGaugeWhite);
    for (int32_t d = 0; d < 2; ++d)
        GaSprite(self, kGaugeLevelDigits, digits[d], x + 16 + 12 * d, y - 12);
    const double c = 23 - e * 23;
    const double element = GaGlobal(gag_attribute);
    const double fill = Eq(element, 0) ? kGaugeWindFill : (Eq(element, 1) ? kGaugeFireFill : -1);
    if (fill >= 0)
        for (int32_t d = 0; d < 2; ++d)
            Call(self, self, gaf_draw_sprite_part, Real(fill), Real(GaWhole(digits[d])), Real(0), Real(c), Real(12),
                 Real(24 - c), Real(x + 16 + 12 * d), Real((y - 10) + c));
    GaColourSet(self, kGaugeWhite);
}

} // namespace game::ui
