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

game::Var sdo_gauge_off("gauge_off"), sdo_player_level("player_level"), sdo_ignore_A("ignore_A"),
    sdo_xinput("xinput"), sdo_key("key"), sdo_keychar("keychar"), sdo_keyname("keyname"),
    sdo_button("button"), sdo_pad_name("pad_name"), sdo_pad_name0("pad_name0"), sdo_pad_name1("pad_name1"),
    sdo_pad_name2("pad_name2"), sdo_pad_name9("pad_name9"), sdo_atk_power("atk_power"),
    sdo_def_power("def_power");
game::Var sdo_warp_list_array("warp_list_array"), sdo_warp_array("warp_array"), sdo_select("select");
game::Var sdg_steam_china("steam_china"), sdg_font7("font7"), sdg_font3("font3"), sdg_font0x("font0x"),
    sdg_OS("OS"), sdg_experience("experience"), sdg_exp_list("exp_list"), sdg_hpup("hpup"), sdg_mpup("mpup"),
    sdg_exitem_A("exitem_A"), sdg_exitem_B("exitem_B"), sdg_gold("gold");
game::Builtin sdf_surface_set_target("surface_set_target"), sdf_surface_reset_target("surface_reset_target"),
    sdf_draw_clear_alpha("draw_clear_alpha"), sdf_draw_surface("draw_surface"),
    sdf_draw_surface_ext("draw_surface_ext"), sdf_draw_surface_part_ext("draw_surface_part_ext"),
    sdf_draw_set_colour("draw_set_colour"), sdf_draw_set_alpha("draw_set_alpha"),
    sdf_draw_set_font("draw_set_font"), sdf_draw_set_halign("draw_set_halign"),
    sdf_draw_circle("draw_circle"), sdf_draw_text("draw_text"),
    sdf_draw_text_transformed("draw_text_transformed"), sdf_draw_rectangle("draw_rectangle"),
    sdf_frac("frac"), sdf_floor("floor"), sdf_ceil("ceil"), sdf_abs("abs"),
    sdf_gamepad_get_device_count("gamepad_get_device_count"),
    sdf_gamepad_get_description("gamepad_get_description");

void SdSprite(const ScrollDraw& d, double sprite, double frame, double x, double y) {
    Call(d.self, d.other, game::scripts::fn_draw_sprite, Real(sprite), Real(frame), Real(x), Real(y));
}

void SdSpriteExt(const ScrollDraw& d, double sprite, double frame, double x, double y, double xscale,
                 double yscale, double angle, double colour, double alpha) {
    Call(d.self, d.other, game::scripts::fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y),
         Real(xscale), Real(yscale), Real(angle), Real(colour), Real(alpha));
}

void SdColour(const ScrollDraw& d, double colour) {
    Call(d.self, d.other, sdf_draw_set_colour, Real(colour));
}

void SdAlpha(const ScrollDraw& d, double alpha) {
    Call(d.self, d.other, sdf_draw_set_alpha, Real(alpha));
}

void SdHalign(const ScrollDraw& d, double align) {
    Call(d.self, d.other, sdf_draw_set_halign, Real(align));
}

void SdFont(const ScrollDraw& d, const ScriptValue& font) {
    Call(d.self, d.other, sdf_draw_set_font, font);
}

bool SdSurfaceExists(const ScrollDraw& d, const VarCell& surface) {
    return Truthy(Call(d.self, d.other, scf_surface_exists, Get(d.self, surface)));
}

void SdBeginLayer(const ScrollDraw& d, const VarCell& surface) {
    if (!SdSurfaceExists(d, surface))
        Set(d.self, surface,
            Call(d.self, d.other, scf_surface_create, Real(kSdSurfaceWidth), Real(kSdSurfaceHeight)));
    Call(d.self, d.other, sdf_surface_set_target, Get(d.self, surface));
    Call(d.self, d.other, sdf_draw_clear_alpha, Real(kSdWhite), Real(0));
}

double SdRgb(const ScrollDraw& d, double r, double g, double b) {
    return game::scripts::Num(
        Call(d.self, d.other, game::scripts::fn_make_colour_rgb, Real(r), Real(g), Real(b)));
}

ScriptValue SdTextLine(double index) {
    const ScriptValue lines = GetGlobal(scg_txt);
    if (index < 0 || index >= game::ArrayLength(lines)) return Text("");
    return GetGlobal(scg_txt, static_cast<int32_t>(index));
}

double SdFindLine(const ScrollDraw& d, const ScriptValue& key) {
    return game::scripts::Num(
        game::RunScript(vsl_Script_array_find, d.self, d.other, GetGlobal(scg_txt), key));
}

double SdWeaponNumber(const ScrollDraw& d, const ScriptValue& key) {
    const ScriptValue digits = game::RunScript(vsl_Script_string_right, d.self, d.other, key, Real(2));
    return game::scripts::Num(game::RunScript(vsl_Script_string_to_round, d.self, d.other, digits));
}

ScriptValue SdString(const ScrollDraw& d, const ScriptValue& value) {
    return Call(d.self, d.other, game::scripts::fn_string, value);
}

double SdPauseCount(const ScrollDraw& d) {
    return ScNum(d.self, sc_pause_count);
}

bool SdPauseClosed(const ScrollDraw& d) {
    return !game::scripts::Gt(SdPauseCount(d), 0);
}

namespace {

// In play only a frame with a redraw request goes on past the mini-map.
bool ScrollDrawEnds(const ScrollDraw& d) {
    return SdPauseClosed(d) && !Truthy(Get(d.self, sc_writing_true));
}

} // namespace

} // namespace game::ui

// The mini-map in play; with the pause screen open or a redraw asked for,
// the world map, the pause layers and their composition over the view.
void vsl_Object_scroll_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame(__func__);
    Ev e(self, other);
    using namespace game::ui;
    ScrollDraw d;
    d.self = self;
    d.other = other;
    ScrollDraw_Locals(d);
    if (SdPauseClosed(d) && !ScInputOn(self, sdo_ignore_A)) ScrollDraw_MiniMap(d);
    if (ScrollDrawEnds(d)) return;
    ScrollDraw_MapUpkeep(d);
    e[game::scripts::bv_x] = 0;
    e[game::scripts::bv_y] = 0;
    if (ScrollDrawEnds(d)) return;
    if (game::scripts::Eq(ScNum(self, sc_surf_true), 0)) ScrollDraw_MapRedraw(d);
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
