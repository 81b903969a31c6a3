// The bars of the HUD picture: the blinking damage marks, the boss's health
// bar, the element emblem with its glow, the health and magic bars with
// their recovery glows, and the reserve bar. Painted relative to x, y (32,
// 32 on the HUD surface); both bars are 100 pixels long at their maximum.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_draw_bars {
using namespace game::scripts;

// Paints the bars as plain rectangles whose lengths are worked out afresh on each draw from the
// current values. The boss bar function must run first, because it advances the blink and hands
// back the damage colour that the health bar then uses. Where a bar has a damage mark, the mark
// goes down first and the current value covers it, leaving just the lost part visible. Functions
// that change the draw colour end by setting it back to white.
constexpr double kBossGreen[3] = {118, 231, 172};
constexpr double kReserveGold[3] = {197, 167, 93};
constexpr double kGreen = 65280, kCyan = 16776960;
constexpr double kEmblemSprite = 278, kGlowSprite = 279, kReserveSprite = 333;
constexpr int32_t kReserveEntry = 132;

} // namespace game::ui::gauge_draw_bars

namespace game::ui {

void GaugeDraw_DamageBlinkAndBossBar(Ev& e, double& damageColour) {
    using namespace game::ui::gauge_draw_bars;
    // Counts 1, 2, 3, 0, so the mark is bright red (255) for two draws and dark red (128) for two.
    // This runs before the boss check because the health bar needs the colour without a boss too.
    e[impact_gauge_anim] += 1;
    if (Ge(e[impact_gauge_anim], 4)) e[impact_gauge_anim] = 0;
    damageColour = Ge(e[impact_gauge_anim], 2) ? 128 : 255;
    if (!e[boss_mode]) return;
    const double x = e[bv_x], y = e[bv_y];
    const double f = e[boss_count] * 0.01;
    GaColourSet(e, damageColour);
    // The right edge is fixed at x + 534 and the left edge moves. With f at 1 and a value of 0.5,
    // the bar starts at x + 526 - 103 = x + 423; at 0 an 8 pixel stub remains.
    GaRectangle(e, (x + 320 + 206) - 206 * e[enemy_hp_impact] * f, y, x + 328 + 206, y + 5);
    GaColourSet(e, GaColour(e, kBossGreen[0], kBossGreen[1], kBossGreen[2]));
    GaRectangle(e, (x + 320 + 206) - 206 * e[boss_hp] * f, y, x + 328 + 206, y + 5);
    GaColourSet(e, kGaugeWhite);
}

void GaugeDraw_Emblem(Ev& e) {
    using namespace game::ui::gauge_draw_bars;
    const double element = global[attribute];
    // A negative element means none is chosen, so neither emblem nor glow is drawn.
    if (!Ge(element, 0)) return;
    const double x = e[bv_x], y = e[bv_y];
    const double strength = e[gauge_color_change];
    GaSpriteExt(e, kEmblemSprite, element, x + 288, y + 2, 1, 1, kGaugeWhite, strength);
    const bool dark = Eq(e[obu_effect_switch], 0);
    double glow;
    if (Eq(element, 0))
        glow = dark ? GaColour(e, 14, 53, 106) : GaColour(e, 171, 207, 255);
    else
        glow = dark ? GaColour(e, 99, 18, 12) : GaColour(e, 248, 236, 153);
    const double count = e[obu_effect_count];
    const double sine = Num(Own(e).script(vsl_Script_sin360, count * 1.5));
    GaSpriteExt(e, kGlowSprite, count * 0.5, x + 288, y + 2, 1, 1, glow, sine * strength);
}

void GaugeDraw_HealthAndMagic(Ev& e, double damageColour) {
    using namespace game::ui::gauge_draw_bars;
    const double x = e[bv_x], y = e[bv_y];
    // Each upgrade adds 10 to the maximum while the bar keeps its length. With hpup 3 the maximum
    // is 130, and 65 health fills 50 pixels.
    const double maxHp = 100 + 10 * global[hpup], maxMp = 100 + 10 * global[mpup];
    GaColourSet(e, damageColour);
    GaRectangle(e, x + 54, y, x + 54 + 100 * (e[hp_impact] / maxHp), y + 5);
    const double element = global[attribute], g = e[gauge_color_change];
    // The tint fades in from white as g goes from 0 to 1, reaching (0, 159, 219) for element 0 and
    // (255, 219, 0) for element 1. A further element needs its own branch, or both bars keep the
    // damage colour.
    if (Lt(element, 0))
        GaColourSet(e, kGaugeWhite);
    else if (Eq(element, 0))
        GaColourSet(e, GaColour(e, 255 - 255 * g, 255 - 96 * g, 255 - 36 * g));
    else if (Eq(element, 1))
        GaColourSet(e, GaColour(e, 255, 255 - 36 * g, 255 - 255 * g));
    const double hpEnd = x + 54 + 1 * (100 / maxHp) * global[hp];
    const double mpEnd = x + 161 + 1 * (100 / maxMp) * global[mp];
    GaRectangle(e, x + 54, y, hpEnd, y + 5);
    GaRectangle(e, x + 161, y, mpEnd, y + 5);
    if (Gt(e[recovery_hp_color], 0)) {
        // The glow repaints exactly the filled length. Alpha must return to 1 afterwards, or the
        // rectangles that follow would be drawn translucent.
        GaAlphaSet(e, e[recovery_hp_color]);
        GaColourSet(e, kGreen);
        GaRectangle(e, x + 54, y, hpEnd, y + 5);
        GaAlphaSet(e, 1);
    }
    if (Gt(e[recovery_mp_color], 0)) {
        GaAlphaSet(e, e[recovery_mp_color]);
        GaColourSet(e, kCyan);
        GaRectangle(e, x + 161, y, mpEnd, y + 5);
        GaAlphaSet(e, 1);
    }
    GaColourSet(e, kGaugeWhite);
}

// The reserve kept in the save data above 100, as a short gold bar.
void GaugeDraw_Reserve(Ev& e) {
    using namespace game::ui::gauge_draw_bars;
    const double amount =
        Num(Own(e).script(vsl_Script_string_to_round, global[save_temp][kReserveEntry].value())) - 100;
    // At 100 or below, both the bar and its sprite are left out.
    if (!Gt(amount, 0)) return;
    const double x = e[bv_x], y = e[bv_y];
    GaColourSet(e, GaColour(e, kReserveGold[0], kReserveGold[1], kReserveGold[2]));
    // One pixel per unit above 100: an entry of 130 draws 30 pixels. The length has no upper limit
    // here.
    GaRectangle(e, x + 105, y + 23, x + 105 + 50 * (amount / 50), y + 23 + 5);
    GaColourSet(e, kGaugeWhite);
    GaSprite(e, kReserveSprite, 0, x + 91, y + 15);
}

} // namespace game::ui
