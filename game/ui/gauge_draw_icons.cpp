// The sprite pieces of the HUD picture: the wind and fire gauge
// animations, the two dice gauges and their counters, the HUD frame, the
// skill selector's rows, the weapon icons and the row of instant items.
// Painted relative to x, y (32, 32 on the HUD surface), the frame at the
// fixed point (32, 32).
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_draw_icons {
using namespace game::scripts;

constexpr double kWindSprite = 336, kFireSprite = 337, kDiceSprite = 297;
constexpr double kCounterD = 298, kCounterE = 299;
constexpr double kSwordIcons = 383, kBowIcons = 384, kSkillIcons = 356;
constexpr double kItemSlots = 355, kStockDigits = 350;

void DiceGauge(Ev& e, double dice, double fill, double x, double xscale, double r, double g, double b) {
    const double colour = GaColour(e, r, g, b);
    double frame = fill * 0.26, tint = colour;
    if (Ge(dice, 2)) {
        frame = 25;
        if (Gt(e[dice_anim], 1)) tint = kGaugeWhite;
    }
    GaSpriteExt(e, kDiceSprite, frame, x, e[bv_y] + 6, xscale, 1, tint, 1);
}

double CounterFrame(Ev& e, const VarCell& anim) {
    const double shown = e[anim];
    return (Ge(shown, 2) && Ge(e[dice_anim], 2)) ? shown + 1 : shown;
}

// The caption of a selector entry: its name, and for an item its stock.
ScriptValue Caption(Ev& e, double entry) {
    const int32_t index = static_cast<int32_t>(entry - 1);
    const ScriptValue name = e[sub_name][index];
    if (Lt(entry, 10)) return name;
    return name + Text(" ") +
           Own(e).call(fn_string, global[save_temp][static_cast<int32_t>(130 + (entry - 1) - 9)].value());
}

} // namespace game::ui::gauge_draw_icons

namespace game::ui {

void GaugeDraw_ElementAnimations(Ev& e) {
    using namespace game::ui::gauge_draw_icons;
    const double x = e[bv_x], y = e[bv_y];
    if (e[gauge_wind_anim]) GaSprite(e, kWindSprite, e[gauge_wind_count], x + 308 - 32, y + 41 - 32);
    if (e[gauge_fire_anim]) GaSprite(e, kFireSprite, e[gauge_fire_count], x + 333 - 32, y + 41 - 32);
}

void GaugeDraw_DiceGauges(Ev& e) {
    using namespace game::ui::gauge_draw_icons;
    const double x = e[bv_x];
    DiceGauge(e, e[dice_D], e[D_gauge], x + 268, 1, 0, 179, 227);
    DiceGauge(e, e[dice_E], e[E_gauge], x + 308, -1, 255, 5, 76);
}

void GaugeDraw_Frame(Ev& e, double frameSprite) {
    using namespace game::ui::gauge_draw_icons;
    GaSprite(e, frameSprite, Eq(global[exitem_B], 0) ? 1 : 3, 32, 32);
}

void GaugeDraw_DiceCounters(Ev& e) {
    using namespace game::ui::gauge_draw_icons;
    const double x = e[bv_x], y = e[bv_y];
    GaSprite(e, kCounterD, CounterFrame(e, dice_D_anim), x + 266, y + 28);
    GaSprite(e, kCounterE, CounterFrame(e, dice_E_anim), x + 310, y + 28);
}

// Row 0 is the chosen entry; while the selector opens the following
// entries spread out below it, the bottom row drawn first.
void GaugeDraw_SkillSelector(Ev& e) {
    using namespace game::ui::gauge_draw_icons;
    const double total = global[skill_total];
    if (Le(total, 0)) return;
    const double x = e[bv_x], y = e[bv_y];
    double slot = global[skilluse];
    if (Gt(total, 1)) {
        slot -= 1;
        if (Lt(slot, 0)) slot = total - 1;
    }
    for (int32_t i = static_cast<int32_t>(total) - 1; i >= 0; --i) {
        double shift = 0;
        const double r = e[skill_change_y] + e[skill_separate] * i * (e[skill_open] * 0.1);
        if (global[steam_china]) shift = -3;
        Own(e).call(fn_draw_set_font, global[font7].value());
        if (i == 0 || Gt(e[skill_open], 0)) {
            const double entry = global[skill][static_cast<int32_t>(slot)];
            GaSpriteExt(e, kSkillIcons, entry - 1, x + 63, y + 36 + 2 * r, 1, 1, kGaugeWhite, 1);
            const ScriptValue caption = Caption(e, entry);
            GaColourSet(e, kGaugeBlack);
            Own(e).call(fn_draw_text, x + 85, y + 35 + 2 * r + shift, caption);
            GaColourSet(e, kGaugeWhite);
            Own(e).call(fn_draw_text, x + 84, y + 34 + 2 * r + shift, caption);
        }
        slot -= 1;
        if (Lt(slot, 0)) slot = total - 1;
    }
}

void GaugeDraw_WeaponIcons(Ev& e) {
    using namespace game::ui::gauge_draw_icons;
    const double x = e[bv_x], y = e[bv_y];
    if (Ge(global[extra_equip_B], 0)) GaSprite(e, kSwordIcons, e.of(obj_player)[sw_num], x - 15, y + 11);
    if (Ge(global[extra_equip_C], 0)) GaSprite(e, kBowIcons, e.of(obj_player)[bw_num], x + 1, y + 28);
}

// The instant items from right to left: slot, picture, and a pulsing stock
// digit in the kind's colour over its backing.
void GaugeDraw_InstantItems(Ev& e) {
    using namespace game::ui::gauge_draw_icons;
    const double alpha = e[instant_item_alpha];
    if (!Gt(alpha, 0)) return;
    // One colour for each kind the Step lists (1 and 2).
    ScriptValue stockColours = game::ArrayLiteral({GaColour(e, 254, 6, 234), GaColour(e, 118, 231, 172)});
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t i = 0; Lt(i, game::ArrayLength(global[instant_item]) / 2.0); ++i) {
        const double kind = global[instant_item][2 * i];
        const double stock = global[instant_item][2 * i + 1];
        const double sx = (x - 32) + 515 - 32 * i, sy = (y - 32) + 42;
        GaSpriteExt(e, kItemSlots, 0, sx, sy, 1, 1, kGaugeWhite, alpha);
        GaSpriteExt(e, kItemSlots, kind, sx, sy, 1, 1, kGaugeWhite, alpha);
        if (Gt(stock, 0)) {
            const double pulse = 0.5 + Num(Own(e).script(vsl_Script_sin360, e[count] * 6)) * 0.5;
            GaSpriteExt(e, kStockDigits, stock + 1 + 40, sx + 19, sy + 20, 1, 1, kGaugeWhite, alpha);
            ScriptValue colour;
            ScriptValue_GetIndexed(&colour, &stockColours, static_cast<int32_t>(kind - 1));
            GaSpriteExt(e, kStockDigits, stock + 1, sx + 19, sy + 20, 1, 1, Num(colour), pulse * alpha);
        }
    }
}

} // namespace game::ui
