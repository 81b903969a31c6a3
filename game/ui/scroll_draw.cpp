// The Draw event of the stage camera `scroll`: the mini-map in play; the
// world map, the two pause layers and their composition over the view
// while the pause screen is open or a redraw of the map was asked for in
// this frame. The order of its sections is the one list below (see
// scroll_draw.h); the cells and small helpers they share live here too.
#include "game/ui/scroll_draw.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui {

game::Var pad_name("pad_name"), pad_name0("pad_name0"), pad_name1("pad_name1"), pad_name2("pad_name2"),
    pad_name9("pad_name9"), def_power("def_power");
game::Var warp_list_array("warp_list_array"), warp_array("warp_array"), select_("select");

game::Builtin fn_frac("frac"), fn_gamepad_get_device_count("gamepad_get_device_count"),
    fn_gamepad_get_description("gamepad_get_description");

void SdSprite(const ScrollDraw& d, double sprite, double frame, double x, double y) {
    Call(d.self, d.other, game::scripts::fn_draw_sprite, Real(sprite), Real(frame), Real(x), Real(y));
}

void SdSpriteExt(const ScrollDraw& d, double sprite, double frame, double x, double y, double xscale,
                 double yscale, double angle, double colour, double alpha) {
    Call(d.self, d.other, game::scripts::fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y),
         Real(xscale), Real(yscale), Real(angle), Real(colour), Real(alpha));
}

void SdColour(const ScrollDraw& d, double colour) {
    Call(d.self, d.other, fn_draw_set_colour, Real(colour));
}

void SdAlpha(const ScrollDraw& d, double alpha) {
    Call(d.self, d.other, fn_draw_set_alpha, Real(alpha));
}

void SdHalign(const ScrollDraw& d, double align) {
    Call(d.self, d.other, fn_draw_set_halign, Real(align));
}

void SdFont(const ScrollDraw& d, const ScriptValue& font) {
    Call(d.self, d.other, fn_draw_set_font, font);
}

bool SdSurfaceExists(const ScrollDraw& d, const VarCell& surface) {
    return Truthy(Call(d.self, d.other, fn_surface_exists, Get(d.self, surface)));
}

void SdBeginLayer(const ScrollDraw& d, const VarCell& surface) {
    if (!SdSurfaceExists(d, surface))
        Set(d.self, surface,
            Call(d.self, d.other, fn_surface_create, Real(kSdSurfaceWidth), Real(kSdSurfaceHeight)));
    Call(d.self, d.other, fn_surface_set_target, Get(d.self, surface));
    Call(d.self, d.other, fn_draw_clear_alpha, Real(kSdWhite), Real(0));
}

double SdRgb(const ScrollDraw& d, double r, double g, double b) {
    return game::scripts::Num(
        Call(d.self, d.other, game::scripts::fn_make_colour_rgb, Real(r), Real(g), Real(b)));
}

ScriptValue SdTextLine(double index) {
    const ScriptValue lines = GetGlobal(txt);
    if (index < 0 || index >= game::ArrayLength(lines)) return Text("");
    return GetGlobal(txt, static_cast<int32_t>(index));
}

double SdFindLine(const ScrollDraw& d, const ScriptValue& key) {
    return game::scripts::Num(game::RunScript(vsl_Script_array_find, d.self, d.other, GetGlobal(txt), key));
}

double SdWeaponNumber(const ScrollDraw& d, const ScriptValue& key) {
    const ScriptValue digits = game::RunScript(vsl_Script_string_right, d.self, d.other, key, Real(2));
    return game::scripts::Num(game::RunScript(vsl_Script_string_to_round, d.self, d.other, digits));
}

ScriptValue SdString(const ScrollDraw& d, const ScriptValue& value) {
    return Call(d.self, d.other, game::scripts::fn_string, value);
}

double SdPauseCount(const ScrollDraw& d) {
    return ScNum(d.self, pause_count);
}

bool SdPauseClosed(const ScrollDraw& d) {
    return !game::scripts::Gt(SdPauseCount(d), 0);
}

namespace {

// In play only a frame with a redraw request goes on past the mini-map.
bool ScrollDrawEnds(const ScrollDraw& d) {
    return SdPauseClosed(d) && !Truthy(Get(d.self, writing_true));
}

} // namespace

} // namespace game::ui

namespace game::ui::scroll_draw {

// The mini-map in play; with the pause screen open or a redraw asked for,
// the world map, the pause layers and their composition over the view.
extern "C" void vsl_Object_scroll_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    ScrollDraw d;
    d.self = self;
    d.other = other;
    ScrollDraw_Locals(d);
    if (SdPauseClosed(d) && !ScInputOn(self, ignore_A)) ScrollDraw_MiniMap(d);
    if (ScrollDrawEnds(d)) return;
    ScrollDraw_MapUpkeep(d);
    e[game::scripts::bv_x] = 0;
    e[game::scripts::bv_y] = 0;
    if (ScrollDrawEnds(d)) return;
    if (game::scripts::Eq(ScNum(self, surf_true), 0)) ScrollDraw_MapRedraw(d);
    ScrollDraw_LowerLayer(d);
    ScrollDraw_UpperLayer(d);
    ScrollDraw_StatusPage(d);
    if (game::scripts::Ge(SdPauseCount(d), kSdPauseOpen)) {
        ScrollDraw_Lists(d);
        ScrollDraw_KeyGlyph(d);
        ScrollDraw_PauseCursor(d);
        ScrollDraw_Details(d);
    }
    ScrollDraw_Composition(d);
}

} // namespace game::ui::scroll_draw
