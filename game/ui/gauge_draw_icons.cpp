// The sprite pieces of the HUD picture: the wind and fire gauge
// animations, the two dice gauges and their counters, the HUD frame, the
// skill selector's rows, the weapon icons and the row of instant items.
// Painted relative to x, y (32, 32 on the HUD surface), the frame at the
// fixed point (32, 32).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;
using namespace game::scripts;

namespace game::ui {

namespace {
constexpr double kGaugeWindSprite = 336, kGaugeFireSprite = 337, kGaugeDiceSprite = 297;
constexpr double kGaugeCounterD = 298, kGaugeCounterE = 299;
constexpr double kGaugeSwordIcons = 383, kGaugeBowIcons = 384, kGaugeSkillIcons = 356;
constexpr double kGaugeItemSlots = 355, kGaugeStockDigits = 350;

void GaugeDiceGauge(CInstance* self, double dice, double fill, double x, double xscale, double r, double g, double b) {
    const double colour = GaColour(self, r, g, b);
    double frame = fill * 0.26, tint = colour;
    if (Ge(dice, 2)) {
        frame = 25;
        if (Gt(GaNum(self, ga_dice_anim), 1)) tint = kGaugeWhite;
    }
    GaSpriteExt(self, kGaugeDiceSprite, frame, x, GaNum(self, bv_y) + 6, xscale, 1, tint, 1);
}

double GaugeCounterFrame(CInstance* self, const VarCell& anim) {
    const double shown = GaNum(self, anim);
    return (Ge(shown, 2) && Ge(GaNum(self, ga_dice_anim), 2)) ? shown + 1 : shown;
}

// The caption of a selector entry: its name, and for an item its stock.
ScriptValue GaugeCaption(CInstance* self, double entry) {
    const int32_t index = static_cast<int32_t>(entry - 1);
    const ScriptValue name = Get(self, ga_sub_name, index);
    if (Lt(entry, 10)) return name;
    return name + Text(" ") +
           Call(self, self, fn_string, GetGlobal(gag_save_temp, static_cast<int32_t>(130 + (entry - 1) - 9)));
}

} // namespace

void GaugeDraw_ElementAnimations(CInstance* self) {
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    if (GaOn(self, ga_gauge_wind_anim))
        GaSprite(self, kGaugeWindSprite, GaNum(self, ga_gauge_wind_count), x + 308 - 32, y + 41 - 32);
    if (GaOn(self, ga_gauge_fire_anim))
        GaSprite(self, kGaugeFireSprite, GaNum(self, ga_gauge_fire_count), x + 333 - 32, y + 41 - 32);
}

void GaugeDraw_DiceGauges(CInstance* self) {
    const double x = GaNum(self, bv_x);
    GaugeDiceGauge(self, GaNum(self, ga_dice_D), GaNum(self, ga_D_gauge), x + 268, 1, 0, 179, 227);
    GaugeDiceGauge(self, GaNum(self, ga_dice_E), GaNum(self, ga_E_gauge), x + 308, -1, 255, 5, 76);
}

void GaugeDraw_Frame(CInstance* self, double frameSprite) {
    GaSprite(self, frameSprite, Eq(GaGlobal(gag_exitem_B), 0) ? 1 : 3, 32, 32);
}

void GaugeDraw_DiceCounters(CInstance* self) {
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    GaSprite(self, kGaugeCounterD, GaugeCounterFrame(self, ga_dice_D_anim), x + 266, y + 28);
    GaSprite(self, kGaugeCounterE, GaugeCounterFrame(self, ga_dice_E_anim), x + 310, y + 28);
}

// Row 0 is the chosen entry; while the selector opens the following
// entries spread out below it, the bottom row drawn first.
void GaugeDraw_SkillSelector(CInstance* self) {
    const double total = GaGlobal(gag_skill_total);
    if (Le(total, 0)) return;
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    double slot = GaGlobal(gag_skilluse);
    if (Gt(total, 1)) {
        slot -= 1;
        if (Lt(slot, 0)) slot = total - 1;
    }
    for (int32_t i = static_cast<int32_t>(total) - 1; i >= 0; --i) {
        double shift = 0;
        const double r = GaNum(self, ga_skill_change_y) +
                         GaNum(self, ga_skill_separate) * i * (GaNum(self, ga_skill_open) * 0.1);
        if (Truthy(GetGlobal(gag_steam_china))) shift = -3;
        Call(self, self, gaf_draw_set_font, GetGlobal(gag_font7));
        if (i == 0 || Gt(GaNum(self, ga_skill_open), 0)) {
            const double entry = Num(GetGlobal(gag_skill, static_cast<int32_t>(slot)));
            GaSpriteExt(self, kGaugeSkillIcons, entry - 1, x + 63, y + 36 + 2 * r, 1, 1, kGaugeWhite, 1);
            const ScriptValue caption = GaugeCaption(self, entry);
            GaColourSet(self, kGaugeBlack);
            Call(self, self, gaf_draw_text, Real(x + 85), Real(y + 35 + 2 * r + shift), caption);
            GaColourSet(self, kGaugeWhite);
            Call(self, self, gaf_draw_text, Real(x + 84), Real(y + 34 + 2 * r + shift), caption);
        }
        slot -= 1;
        if (Lt(slot, 0)) slot = total - 1;
    }
}

void GaugeDraw_WeaponIcons(CInstance* self) {
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    if (Ge(GaGlobal(gag_extra_equip_B), 0)) GaSprite(self, kGaugeSwordIcons, GaOf(self, obj_player, gao_sw_num), x - 15, y + 11);
    if (Ge(GaGlobal(gag_extra_equip_C), 0)) GaSprite(self, kGaugeBowIcons, GaOf(self, obj_player, gao_bw_num), x + 1, y + 28);
}

// The instant items from right to left: slot, picture, and a pulsing stock
// digit in the kind's colour over its backing.
void GaugeDraw_InstantItems(CInstance* self) {
    const double alpha = GaNum(self, ga_instant_item_alpha);
    if (!Gt(alpha, 0)) return;
    // One colour for each kind the Step lists (1 and 2).
    ScriptValue stockColours = game::ArrayLiteral({Real(GaColour(self, 254, 6, 234)), Real(GaColour(self, 118, 231, 172))});
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    for (int32_t i = 0; Lt(i, game::ArrayLength(GetGlobal(gag_instant_item)) / 2.0); ++i) {
        const double kind = Num(GetGlobal(gag_instant_item, 2 * i));
        const double stock = Num(GetGlobal(gag_instant_item, 2 * i + 1));
        const double sx = (x - 32) + 515 - 32 * i, sy = (y - 32) + 42;
        GaSpriteExt(self, kGaugeItemSlots, 0, sx, sy, 1, 1, kGaugeWhite, alpha);
        GaSpriteExt(self, kGaugeItemSlots, kind, sx, sy, 1, 1, kGaugeWhite, alpha);
        if (Gt(stock, 0)) {
            const double pulse =
                0.5 + Num(game::RunScript(vsl_Script_sin360, self, self, Real(GaNum(self, ga_count) * 6))) * 0.5;
            GaSpriteExt(self, kGaugeStockDigits, stock + 1 + 40, sx + 19, sy + 20, 1, 1, kGaugeWhite, alpha);
            ScriptValue colour;
            ScriptValue_GetIndexed(&colour, &stockColours, static_cast<int32_t>(kind - 1));
            GaSpriteExt(self, kGaugeStockDigits, stock + 1, sx + 19, sy + 20, 1, 1, Num(colour), pulse * alpha);
        }
    }
}

} // namespace game::ui
