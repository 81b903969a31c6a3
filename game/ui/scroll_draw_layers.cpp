// The two pause layers of `scroll`, painted whole in every frame of the
// pause block and laid over the view by the composition. The lower layer
// `scroll_surf2`: the heroine's marker on the map with its ripple, the
// sword and bow panels on the left, the status plate and the menu plates
// on the right, shaded by the cursor. The upper layer `scroll_surf`: the
// frame ornaments, the corner pieces, the mark of the sword panel, the
// caption of the chosen menu entry and the white menu words. Everything
// slides in with `pause_count` (19 pixels a unit sideways, 8 upwards for
// the plate) and stands at its resting place at 10.
//
// Must stay true: the lower layer is reset as the target before the upper
// one is set; the upper layer stays the target for the sections after it,
// with colour white, alpha 1, the menu font and centred text.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/scroll_draw.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_draw_layers {
using namespace game::scripts;

constexpr double kPanelSprite = 281, kPlateSprite = 282, kMenuCapSprite = 283, kMenuPlateSprite = 286;
constexpr double kOrnamentSprite = 291, kCornerSprite = 292, kSwordMarkSprite = 293, kSdMarkerSprite = 319;
constexpr double kSlide = 19, kPlateRise = 8, kMenuRowStep = 26;
constexpr double kRippleStep = 0.1, kRippleEnd = 4;

// The menu's words for the caption, by entry (entry 0 is the lowest).
constexpr const char* kSdMenuWords[] = {"EXIT", "CONTINUE", "MANUAL", "KEY CONFIG", "GAME SETTING"};

double MenuEntries(ScrollDraw& e) {
    return Num(e.call(fn_sprite_get_number, kSdMenuSprite));
}

} // namespace game::ui::scroll_draw_layers

namespace game::ui {

// The lower layer, with the map completion figure worked out first.
void ScrollDraw_LowerLayer(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_layers;
    SdBeginLayer(e, scroll_surf2);
    ScrollDraw_MapCompletion(e);
    const double pc = SdPauseCount(e);
    const double x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];

    double ripple = e[circle] + kRippleStep;
    if (Gt(ripple, kRippleEnd)) ripple = 0;
    e[circle] = ripple;
    const double markerX = x + 320 - e.mapW * 0.5 * e.cellW + e.playerMapX;
    const double markerY = y + 180 - e.mapH * 0.5 * e.cellH + e.playerMapY;
    SdColour(e, kSdWhite);
    SdAlpha(e, pc * 0.1 * (1 - ripple / kRippleEnd));
    e.call(fn_draw_circle, markerX, markerY, ripple * 2, 0);
    SdAlpha(e, 1);
    SdSpriteExt(e, kSdMarkerSprite, 0, markerX, markerY, 1, 1, 0, kSdWhite, pc * 0.1);

    const double plateColour = Rgb(e, 128, 128, 128), capColour = plateColour;
    double swordColour = plateColour, bowColour = plateColour;
    const double plateAlpha = 1;
    if (!Eq(e[side_select], 1)) {
        if (Eq(e[equi_select], 0)) swordColour = Rgb(e, 255, 255, 255);
        if (Eq(e[equi_select], 1)) bowColour = Rgb(e, 255, 255, 255);
    }
    const double panelX = -170 + pc * kSlide;
    SdSpriteExt(e, kPanelSprite, Truthy(e[equip_B_mode]) ? 1 : 0, panelX, 95, 1, 1, 0, swordColour,
                plateAlpha);
    SdSpriteExt(e, kPanelSprite, Truthy(e[equip_C_mode]) ? 1 : 0, panelX, 221, 1, 1, 0, bowColour,
                plateAlpha);
    SdSpriteExt(e, kPlateSprite, 0, 194, 384 - pc * kPlateRise, 1, 1, 0, plateColour, plateAlpha);

    const double entries = MenuEntries(e);
    const double span = e[status_span], under = e[under_select];
    const bool menuColumn = Eq(e[side_select], 1);
    const double menuX = 669 - pc * kSlide;
    for (double i = entries - 1; i >= 0; --i) {
        const double shade = Eq(under, i) ? 255 : 128;
        double colour = Rgb(e, shade, shade, shade);
        if (!menuColumn) colour = Rgb(e, 128, 128, 128);
        const double menuY = 317 - kMenuRowStep * i * span;
        SdSpriteExt(e, kMenuPlateSprite, 0, menuX, menuY, 1, 1, 0, colour, plateAlpha);
        SdSpriteExt(e, kSdMenuSprite, i, menuX, menuY, 1, 1, 0, colour, plateAlpha);
        if (Eq(i, entries - 1))
            SdSpriteExt(e, kMenuCapSprite, 0, menuX, 304 - kMenuRowStep * i * span, 1, 1, 0, capColour,
                        plateAlpha);
    }
    e.call(fn_surface_reset_target);
}

// The upper layer; it stays the drawing target.
void ScrollDraw_UpperLayer(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_layers;
    SdBeginLayer(e, scroll_surf);
    const double pc = SdPauseCount(e);
    const double x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];
    const double slide = 190 - pc * kSlide;
    SdSpriteExt(e, kOrnamentSprite, 0, x + 4 - slide, y + 271, 1, 1, 0, kSdWhite, 1);
    SdSpriteExt(e, kOrnamentSprite, 0, x + 91, y + 358 + slide, -1, 1, -90, kSdWhite, 1);
    SdSpriteExt(e, kOrnamentSprite, 0, x + 638 + slide, y + 271 - e[side_y], -1, 1, 0, kSdWhite, 1);
    SdSpriteExt(e, kOrnamentSprite, 0, x + 551, y + 358 + slide, 1, 1, 90, kSdWhite, 1);

    SdSpriteExt(e, kCornerSprite, 0, x + 9, y + 330, 1, 1, 0, kSdWhite, e[corner_l_alpha]);
    SdSpriteExt(e, kCornerSprite, 0, x + 633, y + 330, -1, 1, 0, kSdWhite, e[corner_r_alpha]);
    SdSpriteExt(e, kSwordMarkSprite, 2, x + 166, y + 89 - e[agl_atk_y] * 11, 1, 1, 0, kSdWhite, pc * 0.1);

    const double entries = MenuEntries(e);
    const double span = e[status_span];
    SdFont(e, global[font7]);
    SdHalign(e, 1);
    const double under = e[under_select];
    const auto word = static_cast<size_t>(under);
    if (under >= 0 && word < sizeof kSdMenuWords / sizeof kSdMenuWords[0])
        e.call(fn_draw_text, x + 550 + slide, y + 307 - (entries - 1) * kMenuRowStep * span,
               Text(kSdMenuWords[word]));

    double count = 1, wordAlpha = 1;
    if (Gt(span, 0)) count = entries;
    for (double i = 0; i < count; ++i) {
        if (i > 0) wordAlpha = span;
        SdSpriteExt(e, kSdMenuSprite, i, 669 - pc * kSlide, 317 - kMenuRowStep * i * span, 1, 1, 0, kSdWhite,
                    wordAlpha);
    }
}

} // namespace game::ui
