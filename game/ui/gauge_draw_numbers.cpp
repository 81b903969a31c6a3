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

namespace game::ui::gauge_draw_numbers {
using namespace game::scripts;

constexpr double kGaugeLevelDigits = 248, kGaugeWindFill = 246, kGaugeFireFill = 247;

void GaugeText(Ev& e, double x, double y, const ScriptValue& text) {
    Call(e.self, e.self, fn_draw_text, Real(x), Real(y), text);
}
ScriptValue GaugeFloor(Ev& e, double value) {
    return Call(e.self, e.self, fn_floor, Real(value));
}
void GaugeBossFigure(Ev& e, double hp) {
    GaugeText(e, 32 + 533, 32, GaPadded(e, "0000", GaugeFloor(e, hp), 5));
}
double GaugeDigit(Ev& e, const ScriptValue& text) {
    return Num(game::RunScript(vsl_Script_string_to_round, e.self, e.self, text));
}

} // namespace game::ui::gauge_draw_numbers

namespace game::ui {

void GaugeDraw_Numbers(Ev& e) {
    using namespace game::ui::gauge_draw_numbers;
    Call(e.self, e.self, fn_draw_set_font, global[font3].value());
    GaugeText(e, 32 + 143, 32 + 11, GaPadded(e, "00", GaugeFloor(e, GaGlobal(hp)), 3));
    GaugeText(e, 32 + 161, 32 + 11, GaPadded(e, "00", GaugeFloor(e, GaGlobal(mp)), 3));
    GaugeText(e, 32 + 234, 32 + 11, GaPadded(e, "0000000", global[gold], 7));
    GaugeText(e, 32 - 8, 32 - 8, Call(e.self, e.self, fn_string, e[bv_fps].value()));
    if (!e[boss_mode]) return;
    for (int32_t boss : {obj_NSenemy_0_010, obj_NSenemy_0_020})
        if (GaExists(e, boss)) GaugeBossFigure(e, GaOf(e, boss, enemy_hp));
    if (GaExists(e, obj_NSenemy_0_050) && GaExists(e, obj_NSenemy_0_060))
        GaugeBossFigure(e, GaOf(e, obj_NSenemy_0_050, enemy_hp) + GaOf(e, obj_NSenemy_0_060, enemy_hp));
    for (int32_t boss : {obj_NSenemy_0_070, obj_NSenemy_0_120, obj_NSenemy_0_100, obj_NSenemy_0_110,
                         obj_NSenemy_0_130a, obj_NSenemy_0_140})
        if (GaExists(e, boss)) GaugeBossFigure(e, GaOf(e, boss, enemy_hp));
}

// Only for the skippable message window (layout 5); the right alignment it
// sets lasts until the end of the pass.
void GaugeDraw_SkipPrompt(Ev& e) {
    using namespace game::ui::gauge_draw_numbers;
    if (!GaExists(e, obj_textbox) || !Eq(GaOf(e, obj_textbox, format_temp), 5) ||
        !GaOnOf(e, obj_textbox, skip_on))
        return;
    Call(e.self, e.self, fn_draw_set_halign, Real(2));
    Call(e.self, e.self, fn_draw_set_font, global[font7].value());
    const double x = e[bv_x], y = e[bv_y];
    GaugeText(e, (x - 32) + 640 - 32, (y - 32) + 360 - 32,
              Text(Truthy(global[steam_china]) ? "跳过=暂停按钮" : "SKIP = PAUSE BUTTON"));
}

// The level's two digits, filled from the bottom by the element's colour as
// the experience nears the next level.
void GaugeDraw_Level(Ev& e) {
    using namespace game::ui::gauge_draw_numbers;
    const double level = e[player_level];
    const double below = global[exp_list][static_cast<int32_t>(level - 1)];
    const double next = global[exp_list][static_cast<int32_t>(level)];
    double e_ = (e[experience_temp] - below) / (next - below);
    if (Ge(e_, 1)) e_ = 1;
    const ScriptValue text =
        game::RunScript(vsl_Script_string_right, e.self, e.self,
                        Text("0") + Call(e.self, e.self, fn_string, Real(level)), Real(2));
    const double digits[2] = {
        GaugeDigit(e, game::RunScript(vsl_Script_string_left, e.self, e.self, text, Real(1))),
        GaugeDigit(e, game::RunScript(vsl_Script_string_right, e.self, e.self, text, Real(1))),
    };
    const double x = e[bv_x], y = e[bv_y];
    GaColourSet(e, kGaugeWhite);
    for (int32_t d = 0; d < 2; ++d)
        GaSprite(e, kGaugeLevelDigits, digits[d], x + 16 + 12 * d, y - 12);
    const double c = 23 - e_ * 23;
    const double element = GaGlobal(attribute);
    const double fill = Eq(element, 0) ? kGaugeWindFill : (Eq(element, 1) ? kGaugeFireFill : -1);
    if (fill >= 0)
        for (int32_t d = 0; d < 2; ++d)
            Call(e.self, e.self, fn_draw_sprite_part, Real(fill), Real(GaWhole(digits[d])), Real(0), Real(c),
                 Real(12), Real(24 - c), Real(x + 16 + 12 * d), Real((y - 10) + c));
    GaColourSet(e, kGaugeWhite);
}

} // namespace game::ui
