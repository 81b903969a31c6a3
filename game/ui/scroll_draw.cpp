// The Draw event of the stage camera `scroll`: the mini-map in play; the
// world map, the two pause layers and their composition over the view
// while the pause screen is open or a redraw of the map was asked for in
// this frame. The order of its sections is the one list below (see
// scroll_draw.h); the cells and small helpers they share live here too.
#include "game/ui/scroll_draw.h"

#include "engine/ScriptObjects/CInstance.h"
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

void SdSprite(ScrollDraw& e, double sprite, double frame, double x, double y) {
    e.call(game::scripts::fn_draw_sprite, sprite, frame, x, y);
}

void SdSpriteExt(ScrollDraw& e, double sprite, double frame, double x, double y, double xscale, double yscale,
                 double angle, double colour, double alpha) {
    e.call(game::scripts::fn_draw_sprite_ext, sprite, frame, x, y, xscale, yscale, angle, colour, alpha);
}

void SdColour(ScrollDraw& e, double colour) {
    e.call(fn_draw_set_colour, colour);
}

void SdAlpha(ScrollDraw& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}

void SdHalign(ScrollDraw& e, double align) {
    e.call(fn_draw_set_halign, align);
}

void SdFont(ScrollDraw& e, const ScriptValue& font) {
    e.call(fn_draw_set_font, font);
}

bool SdSurfaceExists(ScrollDraw& e, const VarCell& surface) {
    return Truthy(e.call(fn_surface_exists, e[surface]));
}

void SdBeginLayer(ScrollDraw& e, const VarCell& surface) {
    if (!SdSurfaceExists(e, surface))
        e[surface] = e.call(fn_surface_create, kSdSurfaceWidth, kSdSurfaceHeight);
    e.call(fn_surface_set_target, e[surface]);
    e.call(fn_draw_clear_alpha, kSdWhite, 0);
}

ScriptValue SdTextLine(double index) {
    const ScriptValue lines = global[txt];
    if (index < 0 || index >= game::ArrayLength(lines)) return Text("");
    return global[txt][static_cast<int32_t>(index)];
}

double SdFindLine(ScrollDraw& e, const ScriptValue& key) {
    return game::scripts::Num(e.script(vsl_Script_array_find, global[txt], key));
}

double SdWeaponNumber(ScrollDraw& e, const ScriptValue& key) {
    const CValue digits = e.script(vsl_Script_string_right, key, 2);
    return game::scripts::Num(e.script(vsl_Script_string_to_round, digits));
}

ScriptValue SdString(ScrollDraw& e, const ScriptValue& value) {
    return e.call(game::scripts::fn_string, value);
}

double SdPauseCount(ScrollDraw& e) {
    return e[pause_count];
}

bool SdPauseClosed(ScrollDraw& e) {
    return !game::scripts::Gt(SdPauseCount(e), 0);
}

} // namespace game::ui

namespace game::ui::scroll_draw {

// In play only a frame with a redraw request goes on past the mini-map.
bool DrawEnds(ScrollDraw& e) {
    return SdPauseClosed(e) && !e[writing_true];
}

// The mini-map in play; with the pause screen open or a redraw asked for,
// the world map, the pause layers and their composition over the view.
extern "C" void vsl_Object_scroll_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    ScrollDraw d(self, other);
    ScrollDraw_Locals(d);
    if (SdPauseClosed(d) && !e.of(obj_input_task)[ignore_A]) ScrollDraw_MiniMap(d);
    if (DrawEnds(d)) return;
    ScrollDraw_MapUpkeep(d);
    e[game::scripts::bv_x] = 0;
    e[game::scripts::bv_y] = 0;
    if (DrawEnds(d)) return;
    if (game::scripts::Eq(e[surf_true], 0)) ScrollDraw_MapRedraw(d);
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
