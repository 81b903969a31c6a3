// The figures of the HUD picture: health, magic and gold padded with
// zeros, the frame rate, the boss's hit points, the message window's skip
// prompt, and the two level digits that fill up with the experience gained
// towards the next level.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_draw_numbers {
using namespace game::scripts;

constexpr double kLevelDigits = 248, kWindFill = 246, kFireFill = 247;

void GaugeText(Ev& e, double x, double y, const ScriptValue& text) {
    Own(e).call(fn_draw_text, x, y, text);
}
ScriptValue Floor(Ev& e, double value) {
    return Own(e).call(fn_floor, value);
}
void BossFigure(Ev& e, double hp) {
    GaugeText(e, 32 + 533, 32, GaPadded(e, "0000", Floor(e, hp), 5));
}
double Digit(Ev& e, const ScriptValue& text) {
    return Num(Own(e).script(vsl_Script_string_to_round, text));
}

} // namespace game::ui::gauge_draw_numbers

namespace game::ui {

void GaugeDraw_Numbers(Ev& e) {
    using namespace game::ui::gauge_draw_numbers;
    Own(e).call(fn_draw_set_font, global[font3].value());
    GaugeText(e, 32 + 143, 32 + 11, GaPadded(e, "00", Floor(e, global[hp]), 3));
    GaugeText(e, 32 + 161, 32 + 11, GaPadded(e, "00", Floor(e, global[mp]), 3));
    GaugeText(e, 32 + 234, 32 + 11, GaPadded(e, "0000000", global[gold], 7));
    GaugeText(e, 32 - 8, 32 - 8, Own(e).call(fn_string, e[bv_fps].value()));
    if (!e[boss_mode]) return;
    for (int32_t boss : {obj_NSenemy_0_010, obj_NSenemy_0_020})
        if (Exists(e.self, boss)) BossFigure(e, e.of(boss)[enemy_hp]);
    if (Exists(e.self, obj_NSenemy_0_050) && Exists(e.self, obj_NSenemy_0_060))
        BossFigure(e, e.of(obj_NSenemy_0_050)[enemy_hp] + e.of(obj_NSenemy_0_060)[enemy_hp]);
    for (int32_t boss : {obj_NSenemy_0_070, obj_NSenemy_0_120, obj_NSenemy_0_100, obj_NSenemy_0_110,
                         obj_NSenemy_0_130a, obj_NSenemy_0_140})
        if (Exists(e.self, boss)) BossFigure(e, e.of(boss)[enemy_hp]);
}

// Only for the skippable message window (layout 5); the right alignment it
// sets lasts until the end of the pass.
void GaugeDraw_SkipPrompt(Ev& e) {
    using namespace game::ui::gauge_draw_numbers;
    if (!Exists(e.self, obj_textbox) || !Eq(e.of(obj_textbox)[format_temp], 5) || !e.of(obj_textbox)[skip_on])
        return;
    Own(e).call(fn_draw_set_halign, 2);
    Own(e).call(fn_draw_set_font, global[font7].value());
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
    double progress = (e[experience_temp] - below) / (next - below);
    if (Ge(progress, 1)) progress = 1;
    const ScriptValue text =
        Own(e).script(vsl_Script_string_right, Text("0") + Own(e).call(fn_string, level), 2);
    const double digits[2] = {
        Digit(e, Own(e).script(vsl_Script_string_left, text, 1)),
        Digit(e, Own(e).script(vsl_Script_string_right, text, 1)),
    };
    const double x = e[bv_x], y = e[bv_y];
    GaColourSet(e, kGaugeWhite);
    for (int32_t d = 0; d < 2; ++d)
        GaSprite(e, kLevelDigits, digits[d], x + 16 + 12 * d, y - 12);
    const double c = 23 - progress * 23;
    const double element = global[attribute];
    const double fill = Eq(element, 0) ? kWindFill : (Eq(element, 1) ? kFireFill : -1);
    if (fill >= 0)
        for (int32_t d = 0; d < 2; ++d)
            Own(e).call(fn_draw_sprite_part, fill, GaWhole(digits[d]), 0, c, 12, 24 - c, x + 16 + 12 * d,
                        (y - 10) + c);
    GaColourSet(e, kGaugeWhite);
}

} // namespace game::ui
