// The status display's Draw: the HUD painted into its own 640 x 360
// surface in a fixed order, then over the view the screen flash, the two
// darkenings, the HUD picture at the view's corner and the pick-up banner's
// window and picture. It ends by publishing the view's corner in `xx`, `yy`
// (and `x`, `y` 32 pixels in), which about eighty objects place themselves
// by.
//
// Must stay true: during the painting `xx`, `yy` are 0 and `x`, `y` are 32;
// the painting runs in the one order below; nothing of it is skipped while
// the game is paused.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_draw {

constexpr double kFrameSprite = 231, kFrameSpriteChina = 233;
constexpr double kWindowSprite = 461, kPictureSprite = 377;

void Paint(Ev& e, double frameSprite) {
    Own(e).call(fn_draw_set_halign, 0);
    double damageColour = 255;
    GaugeDraw_DamageBlinkAndBossBar(e, damageColour);
    GaugeDraw_Emblem(e);
    GaugeDraw_HealthAndMagic(e, damageColour);
    GaugeDraw_Reserve(e);
    GaugeDraw_ElementAnimations(e);
    GaugeDraw_DiceGauges(e);
    GaugeDraw_Frame(e, frameSprite);
    GaugeDraw_DiceCounters(e);
    GaugeDraw_SkillSelector(e);
    GaugeDraw_WeaponIcons(e);
    GaugeDraw_Numbers(e);
    GaugeDraw_SkipPrompt(e);
    GaugeDraw_Level(e);
    GaugeDraw_InstantItems(e);
}

// The view widened by 32 pixels on every side, in the current colour.
void CoverView(Ev& e) {
    const double cornerX = e[xx], cornerY = e[yy];
    GaRectangle(e, cornerX - 32, cornerY - 32, cornerX + 32 + 640, cornerY + 32 + 360);
}

void Darken(Ev& e, const VarCell& amount) {
    if (!Gt(e[amount], 0)) return;
    GaColourSet(e, kGaugeBlack);
    GaAlphaSet(e, e[amount] * 0.01);
    CoverView(e);
    GaAlphaSet(e, 1);
    GaColourSet(e, kGaugeWhite);
}

// The banner picture of an item: groups of items share a picture.
double PictureFrame(double item) {
    double v = item;
    if (Ge(v, 20) && Lt(v, 40)) v = 10;
    if (Ge(v, 40) && Lt(v, 60)) v = 11;
    if (Ge(v, 60) && Lt(v, 70)) v = 12;
    if (Ge(v, 70) && Lt(v, 80)) v = 13;
    if (Ge(v, 80) && Lt(v, 89)) v = 14 + (v - 80);
    if (Eq(v, 89)) v = 24;
    if (Ge(v, 90) && Le(v, 95)) v = 25 + (v - 90);
    return v;
}

void Banner(Ev& e) {
    const double count = e[item_get_count];
    if (Ge(count, 50) && Lt(count, 70) && !e[item_close]) e[window_size] += 0.05;
    if (Gt(e[window_size], 0) && e[item_close]) e[window_size] -= 0.05;
    const double cornerX = e[xx], y = e[bv_y], size = e[window_size];
    if (Ge(count, 50))
        Own(e).script(vsl_Script_draw_nineslice, kWindowSprite, cornerX + 320 - 304 * size,
                      (y - 32) + 180 - 48 - 48 * size, cornerX + 320 + 304 * size,
                      (y - 32) + 180 + 48 + 48 * size);
    if (Ge(count, 70)) {
        const double vision = e[item_vision_count];
        GaSpriteExt(e, kPictureSprite, PictureFrame(e[item_sirial]), (e[bv_x] - 32) + 320,
                    (y - 32) + 192 - 2 * vision, 1, 1, kGaugeWhite, vision * 0.1);
    }
}

// The HUD over the view: painted into its surface, laid over the flash and
// the darkenings at the view's corner, with the pick-up banner on top.
extern "C" void vsl_Object_gauge_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    if (!e.call(fn_surface_exists, e[gui_surface])) e[gui_surface] = e.call(fn_surface_create, 640, 360);
    e.call(fn_surface_set_target, e[gui_surface]);
    e.call(fn_draw_clear_alpha, kGaugeWhite, 0);
    e[xx] = 0;
    e[yy] = 0;
    e[bv_x] = 32;
    e[bv_y] = 32;
    const double sprite = Truthy(global[steam_china]) ? kFrameSpriteChina : kFrameSprite;
    if (!e[gauge_off]) Paint(e, sprite);

    e.call(fn_surface_reset_target);
    const ScriptValue camera = e[bv_view_camera][0];
    e[xx] = e.call(fn_camera_get_view_x, camera);
    e[yy] = e.call(fn_camera_get_view_y, camera);
    e[bv_x] = Num(e.call(fn_camera_get_view_x, camera)) + 32;
    e[bv_y] = Num(e.call(fn_camera_get_view_y, camera)) + 32;
    if (e[flash_effect]) {
        GaColourSet(e, kGaugeWhite);
        CoverView(e);
    }
    e.call(fn_draw_set_halign, 0);
    Darken(e, blacksolid);
    Darken(e, blacksolid_item);
    GaAlphaSet(e, 1);
    if (e.call(fn_surface_exists, e[gui_surface]))
        e.call(fn_draw_surface, e[gui_surface], e[xx], e[yy] + e[gui_yspan]);
    Banner(e);
}

} // namespace game::ui::gauge_draw
