// The bars of the HUD picture: the blinking damage marks, the boss's health
// bar, the element emblem with its glow, the health and magic bars with
// their recovery glows, and the reserve bar. Painted relative to x, y (32,
// 32 on the HUD surface); both bars are 100 pixels long at their maximum.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;
using namespace game::scripts;

namespace game::ui {

namespace {
constexpr double kGaugeBossGreen[3] = {118, 231, 172};
constexpr double kGaugeReserveGold[3] = {197, 167, 93};
constexpr double kGaugeGreen = 65280, kGaugeCyan = 16776960;
constexpr double kGaugeEmblemSprite = 278, kGaugeGlowSprite = 279, kGaugeReserveSprite = 333;
constexpr int32_t kGaugeReserveEntry = 132;
} // namespace

void GaugeDraw_DamageBlinkAndBossBar(CInstance* self, double& damageColour) {
    GaSet(self, ga_impact_gauge_anim, GaNum(self, ga_impact_gauge_anim) + 1);
    if (Ge(GaNum(self, ga_impact_gauge_anim), 4)) GaSet(self, ga_impact_gauge_anim, 0);
    damageColour = Ge(GaNum(self, ga_impact_gauge_anim), 2) ? 128 : 255;
    if (!GaOn(self, ga_boss_mode)) return;
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    const double f = GaNum(self, ga_boss_count) * 0.01;
    GaColourSet(self, damageColour);
    GaRectangle(self, (x + 320 + 206) - 206 * GaNum(self, ga_enemy_hp_impact) * f, y, x + 328 + 206, y + 5);
    GaColourSet(self, GaColour(self, kGaugeBossGreen[0], kGaugeBossGreen[1], kGaugeBossGreen[2]));
    GaRectangle(self, (x + 320 + 206) - 206 * GaNum(self, ga_boss_hp) * f, y, x + 328 + 206, y + 5);
    GaColourSet(self, kGaugeWhite);
}

void GaugeDraw_Emblem(CInstance* self) {
    const double element = GaGlobal(gag_attribute);
    if (!Ge(element, 0)) return;
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    const double strength = GaNum(self, ga_gauge_color_change);
    GaSpriteExt(self, kGaugeEmblemSprite, element, x + 288, y + 2, 1, 1, kGaugeWhite, strength);
    const bool dark = Eq(GaNum(self, ga_obu_effect_switch), 0);
    double glow;
    if (Eq(element, 0))
        glow = dark ? GaColour(self, 14, 53, 106) : GaColour(self, 171, 207, 255);
    else
        glow = dark ? GaColour(self, 99, 18, 12) : GaColour(self, 248, 236, 153);
    const double count = GaNum(self, ga_obu_effect_count);
    const double sine = Num(game::RunScript(vsl_Script_sin360, self, self, Real(count * 1.5)));
    GaSpriteExt(self, kGaugeGlowSprite, count * 0.5, x + 288, y + 2, 1, 1, glow, sine * strength);
}

void GaugeDraw_HealthAndMagic(CInstance* self, double damageColour) {
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    const double maxHp = 100 + 10 * GaGlobal(gag_hpup), maxMp = 100 + 10 * GaGlobal(gag_mpup);
    GaColourSet(self, damageColour);
    GaRectangle(self, x + 54, y, x + 54 + 100 * (GaNum(self, ga_hp_impact) / maxHp), y + 5);
    const double element = GaGlobal(gag_attribute), g = GaNum(self, ga_gauge_color_change);
    if (Lt(element, 0))
        GaColourSet(self, kGaugeWhite);
    else if (Eq(element, 0))
        GaColourSet(self, GaColour(self, 255 - 255 * g, 255 - 96 * g, 255 - 36 * g));
    else if (Eq(element, 1))
        GaColourSet(self, GaColour(self, 255, 255 - 36 * g, 255 - 255 * g));
    const double hpEnd = x + 54 + 1 * (100 / maxHp) * GaGlobal(gag_hp);
    const double mpEnd = x + 161 + 1 * (100 / maxMp) * GaGlobal(gag_mp);
    GaRectangle(self, x + 54, y, hpEnd, y + 5);
    GaRectangle(self, x + 161, y, mpEnd, y + 5);
    if (Gt(GaNum(self, ga_recovery_hp_color), 0)) {
        GaAlphaSet(self, GaNum(self, ga_recovery_hp_color));
        GaColourSet(self, kGaugeGreen);
        GaRectangle(self, x + 54, y, hpEnd, y + 5);
        GaAlphaSet(self, 1);
    }
    if (Gt(GaNum(self, ga_recovery_mp_color), 0)) {
        GaAlphaSet(self, GaNum(self, ga_recovery_mp_color));
        GaColourSet(self, kGaugeCyan);
        GaRectangle(self, x + 161, y, mpEnd, y + 5);
        GaAlphaSet(self, 1);
    }
    GaColourSet(self, kGaugeWhite);
}

// The reserve kept in the save data above 100, as a short gold bar.
void GaugeDraw_Reserve(CInstance* self) {
    const double amount =
        Num(game::RunScript(vsl_Script_string_to_round, self, self, GetGlobal(gag_save_temp, kGaugeReserveEntry))) -
        100;
    if (!Gt(amount, 0)) return;
    const double x = GaNum(self, bv_x), y = GaNum(self, bv_y);
    GaColourSet(self, GaColour(self, kGaugeReserveGold[0], kGaugeReserveGold[1], kGaugeReserveGold[2]));
    GaRectangle(self, x + 105, y + 23, x + 105 + 50 * (amount / 50), y + 23 + 5);
    GaColourSet(self, kGaugeWhite);
    GaSprite(self, kGaugeReserveSprite, 0, x + 91, y + 15);
}

} // namespace game::ui
