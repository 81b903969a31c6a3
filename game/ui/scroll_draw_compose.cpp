// The end of the Draw of `scroll`: the pause surfaces put over the view in
// one of three arrangements. The quit question shows its picture alone;
// the warp point's fast-travel map shows the world map centred with a
// cursor gliding to the chosen point; otherwise the map, 84 pixels right
// of centre, lies under the lower and the upper pause layers. The map
// fades with the opening and everything with the manual's fade.
//
// Must stay true: a surface is drawn only while it exists (a lost one is
// skipped and made again on the next pass); the event ends with alpha 1.
// Without a valid warp instance in `warp_ob` the cursor stays where it is.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_compose {
using namespace game::scripts;

constexpr double kQuitSprite = 255, kQuitSpriteChina = 256;
constexpr double kWarpCursorSprite = 259, kWarpFrameSprite = 262, kWarpArrowSprite = 260;
constexpr double kCursorEase = 0.4;

// The chosen fast-travel point's cell, when `warp_ob` names a warp that exists.
bool WarpTarget(ScrollDraw& e, double& column, double& row) {
    const ScriptValue warp = e[warp_ob];
    if (Eq(Num(warp), -1) || !game::scripts::Exists(e.self, game::scripts::IdOf(warp))) return false;
    const int32_t id = game::scripts::IdOf(warp);
    const auto chosen = static_cast<int32_t>(3 * e.of(id)[select_]);
    column = e.of(id)[warp_list_array][chosen];
    row = e.of(id)[warp_list_array][chosen + 1];
    return true;
}

// The fast-travel cursor: held at the centre while the map opens, then
// gliding 40 % of the way to the chosen cell's lower-right corner a frame,
// between two frames and two arrows.
void WarpCursor(ScrollDraw& e) {
    if (Lt(SdPauseCount(e), kSdPauseOpen)) {
        e[map_select_x] = e.viewX + 320;
        e[map_select_y] = e.viewY + 180;
        return;
    }
    double column = 0, row = 0;
    if (WarpTarget(e, column, row)) {
        const double targetX = e.viewX + 320 - e.cellW * (e.mapW * 0.5) + e.cellW * column;
        const double targetY = e.viewY + 180 - e.cellH * (e.mapH * 0.5) + e.cellH * row;
        e[map_select_x] += (targetX - e[map_select_x]) * kCursorEase;
        e[map_select_y] += (targetY - e[map_select_y]) * kCursorEase;
    }
    const double cx = e[map_select_x], cy = e[map_select_y];
    const double steps = e[count];
    SdSprite(e, kWarpCursorSprite, static_cast<double>(static_cast<int64_t>(steps * 0.25)), cx, cy);
    e.script(vsl_Script_draw_nineslice_ext, kWarpFrameSprite, cx - 28, e.viewY + 74, cx - 14, e.viewY + 330,
             0, 1);
    e.script(vsl_Script_draw_nineslice_ext, kWarpFrameSprite, cx + 4, e.viewY + 74, cx + 18, e.viewY + 330, 1,
             1);
    SdSpriteExt(e, kWarpArrowSprite, steps, cx - 21, cy - 4, 1, 1, 0, kSdWhite, 1);
    SdSpriteExt(e, kWarpArrowSprite, steps, cx + 11, cy - 4, -1, 1, 0, kSdWhite, 1);
    SdColour(e, kSdWhite);
    SdFont(e, global[font7]);
    SdHalign(e, 1);
}

} // namespace game::ui::scroll_draw_compose

namespace game::ui {

void ScrollDraw_Composition(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_compose;
    e.call(fn_surface_reset_target);
    const ScriptValue camera = e[game::scripts::bv_view_camera][0];
    e.viewX = Num(e.call(game::scripts::fn_camera_get_view_x, camera));
    e.viewY = Num(e.call(game::scripts::fn_camera_get_view_y, camera));
    const double pc = SdPauseCount(e);
    if (!Gt(pc, 0) && !e[writing_true]) return;
    if (e[quit_mode]) {
        const double sprite = Truthy(global[steam_china]) ? kQuitSpriteChina : kQuitSprite;
        SdSprite(e, sprite, e[quit_select], e.viewX + 320, e.viewY + 180);
        return;
    }
    const double uiAlpha = e[ui_off_alpha];
    if (!Gt(uiAlpha, 0)) return;
    SdAlpha(e, pc * 0.1 * uiAlpha);
    const bool mapOn = Truthy(e[map_on]);
    const double shift = mapOn ? 0 : kSdMapPauseShift;
    if (SdSurfaceExists(e, map_surf)) e.call(fn_draw_surface, e[map_surf], e.viewX + shift, e.viewY);
    if (game::scripts::Exists(e.self, obj_warp) && mapOn) {
        WarpCursor(e);
        SdAlpha(e, 1);
        return;
    }
    SdAlpha(e, 1);
    if (SdSurfaceExists(e, scroll_surf2))
        e.call(fn_draw_surface_ext, e[scroll_surf2], e.viewX, e.viewY, 1, 1, 0, kSdWhite, 0.95 * uiAlpha);
    if (SdSurfaceExists(e, scroll_surf))
        e.call(fn_draw_surface_ext, e[scroll_surf], e.viewX, e.viewY, 1, 1, 0, kSdWhite, uiAlpha);
}

} // namespace game::ui
