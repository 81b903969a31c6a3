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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;
using namespace game::scripts;

namespace game::ui {
namespace {

constexpr double kGaugeFrameSprite = 231, kGaugeFrameSpriteChina = 233;
constexpr double kGaugeWindowSprite = 461, kGaugePictureSprite = 377;

void GaugePaint(CInstance* self, double frameSprite) {
    Call(self, self, gaf_draw_set_halign, Real(0));
    double damageColour = 255;
    GaugeDraw_DamageBlinkAndBossBar(self, damageColour);
    GaugeDraw_Emblem(self);
    GaugeDraw_HealthAndMagic(self, damageColour);
    GaugeDraw_Reserve(self);
    GaugeDraw_ElementAnimations(self);
    GaugeDraw_DiceGauges(self);
    GaugeDraw_Frame(self, frameSprite);
    GaugeDraw_DiceCounters(self);
    GaugeDraw_SkillSelector(self);
    GaugeDraw_WeaponIcons(self);
    GaugeDraw_Numbers(self);
    GaugeDraw_SkipPrompt(self);
    GaugeDraw_Level(self);
    GaugeDraw_InstantItems(self);
}

// The view widened by 32 pixels on every side, in the current colour.
void GaugeCoverView(CInstance* self) {
    const double xx = GaNum(self, ga_xx), yy = GaNum(self, ga_yy);
    GaRectangle(self, xx - 32, yy - 32, xx + 32 + 640, yy + 32 + 360);
}

void GaugeDarken(CInstance* self, const VarCell& amount) {
    if (!Gt(GaNum(self, amount), 0)) return;
    GaColourSet(self, kGaugeBlack);
    GaAlphaSet(self, GaNum(self, amount) * 0.01);
    GaugeCoverView(self);
    GaAlphaSet(self, 1);
    GaColourSet(self, kGaugeWhite);
}

// The banner picture of an item: groups of items share a picture.
double GaugePictureFrame(double item) {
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

void GaugeBanner(CInstance* self) {
    const double count = GaNum(self, ga_item_get_count);
    if (Ge(count, 50) && Lt(count, 70) && !GaOn(self, ga_item_close))
        GaSet(self, ga_window_size, GaNum(self, ga_window_size) + 0.05);
    if (Gt(GaNum(self, ga_window_size), 0) && GaOn(self, ga_item_close))
        GaSet(self, ga_window_size, GaNum(self, ga_window_size) - 0.05);
    const double xx = GaNum(self, ga_xx), y = GaNum(self, bv_y), size = GaNum(self, ga_window_size);
    if (Ge(count, 50))
        game::RunScript(vsl_Script_draw_nineslice, self, self, Real(kGaugeWindowSprite), Real(xx + 320 - 304 * size),
                        Real((y - 32) + 180 - 48 - 48 * size), Real(xx + 320 + 304 * size),
                        Real((y - 32) + 180 + 48 + 48 * size));
    if (Ge(count, 70)) {
        const double vision = GaNum(self, ga_item_vision_count);
        GaSpriteExt(self, kGaugePictureSprite, GaugePictureFrame(GaNum(self, ga_item_sirial)),
                    (GaNum(self, bv_x) - 32) + 320, (y - 32) + 192 - 2 * vision, 1, 1, kGaugeWhite, vision * 0.1);
    }
}

} // namespace
} // namespace game::ui

// The HUD over the view: painted into its surface, laid over the flash and
// the darkenings at the view's corner, with the pick-up banner on top.
void vsl_Object_gauge_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gauge_Draw_0");
    using namespace game::ui;
    if (!Truthy(Call(self, other, gaf_surface_exists, Get(self, ga_gui_surface))))
        Set(self, ga_gui_surface, Call(self, other, gaf_surface_create, Real(640), Real(360)));
    Call(self, other, gaf_surface_set_target, Get(self, ga_gui_surface));
    Call(self, other, gaf_draw_clear_alpha, Real(kGaugeWhite), Real(0));
    GaSet(self, ga_xx, 0);
    GaSet(self, ga_yy, 0);
    GaSet(self, bv_x, 32);
    GaSet(self, bv_y, 32);
    const double sprite = Truthy(GetGlobal(gag_steam_china)) ? kGaugeFrameSpriteChina : kGaugeFrameSprite;
    if (!GaOn(self, ga_gauge_off)) GaugePaint(self, sprite);

    Call(self, other, gaf_surface_reset_target);
    const ScriptValue camera = Get(self, bv_view_camera, 0);
    Set(self, ga_xx, Call(self, other, fn_camera_get_view_x, camera));
    Set(self, ga_yy, Call(self, other, fn_camera_get_view_y, camera));
    GaSet(self, bv_x, Num(Call(self, other, fn_camera_get_view_x, camera)) + 32);
    GaSet(self, bv_y, Num(Call(self, other, fn_camera_get_view_y, camera)) + 32);
    if (GaOn(self, ga_flash_effect)) {
        GaColourSet(self, kGaugeWhite);
        GaugeCoverView(self);
    }
    Call(self, other, gaf_draw_set_halign, Real(0));
    GaugeDarken(self, ga_blacksolid);
    GaugeDarken(self, ga_blacksolid_item);
    GaAlphaSet(self, 1);
    if (Truthy(Call(self, other, gaf_surface_exists, Get(self, ga_gui_surface))))
        Call(self, other, gaf_draw_surface, Get(self, ga_gui_surface), Get(self, ga_xx),
             Real(GaNum(self, ga_yy) + GaNum(self, ga_gui_yspan)));
    GaugeBanner(self);
}
