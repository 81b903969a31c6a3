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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_compose {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
} // namespace game::ui::scroll_draw_compose

namespace game::ui {

namespace {

constexpr double kSdQuitSprite = 255, kSdQuitSpriteChina = 256;
constexpr double kSdWarpCursorSprite = 259, kSdWarpFrameSprite = 262, kSdWarpArrowSprite = 260;
constexpr double kSdCursorEase = 0.4;

// The chosen fast-travel point's cell, when `warp_ob` names a warp that exists.
bool SdWarpTarget(const ScrollDraw& d, double& column, double& row) {
    using namespace game::ui::scroll_draw_compose;
    CInstance* self = d.self;
    const ScriptValue warp = Get(self, warp_ob);
    if (Eq(Num(warp), -1) || !game::scripts::Exists(self, game::scripts::IdOf(warp))) return false;
    const int32_t id = game::scripts::IdOf(warp);
    const auto chosen = static_cast<int32_t>(3 * Num(GetOf(self, id, select_)));
    column = Num(GetOf(self, id, warp_list_array, chosen));
    row = Num(GetOf(self, id, warp_list_array, chosen + 1));
    return true;
}

// The fast-travel cursor: held at the centre while the map opens, then
// gliding 40 % of the way to the chosen cell's lower-right corner a frame,
// between two frames and two arrows.
void SdWarpCursor(const ScrollDraw& d) {
    using namespace game::ui::scroll_draw_compose;
    CInstance* self = d.self;
    if (Lt(SdPauseCount(d), kSdPauseOpen)) {
        ScSet(self, map_select_x, d.viewX + 320);
        ScSet(self, map_select_y, d.viewY + 180);
        return;
    }
    double column = 0, row = 0;
    if (SdWarpTarget(d, column, row)) {
        const double targetX = d.viewX + 320 - d.cellW * (d.mapW * 0.5) + d.cellW * column;
        const double targetY = d.viewY + 180 - d.cellH * (d.mapH * 0.5) + d.cellH * row;
        ScSet(self, map_select_x,
              ScNum(self, map_select_x) + (targetX - ScNum(self, map_select_x)) * kSdCursorEase);
        ScSet(self, map_select_y,
              ScNum(self, map_select_y) + (targetY - ScNum(self, map_select_y)) * kSdCursorEase);
    }
    const double cx = ScNum(self, map_select_x), cy = ScNum(self, map_select_y);
    const double count_ = ScNum(self, count);
    SdSprite(d, kSdWarpCursorSprite, static_cast<double>(static_cast<int64_t>(count_ * 0.25)), cx, cy);
    game::RunScript(vsl_Script_draw_nineslice_ext, self, d.other, Real(kSdWarpFrameSprite), Real(cx - 28),
                    Real(d.viewY + 74), Real(cx - 14), Real(d.viewY + 330), Real(0), Real(1));
    game::RunScript(vsl_Script_draw_nineslice_ext, self, d.other, Real(kSdWarpFrameSprite), Real(cx + 4),
                    Real(d.viewY + 74), Real(cx + 18), Real(d.viewY + 330), Real(1), Real(1));
    SdSpriteExt(d, kSdWarpArrowSprite, count_, cx - 21, cy - 4, 1, 1, 0, kSdWhite, 1);
    SdSpriteExt(d, kSdWarpArrowSprite, count_, cx + 11, cy - 4, -1, 1, 0, kSdWhite, 1);
    SdColour(d, kSdWhite);
    SdFont(d, GetGlobal(font7));
    SdHalign(d, 1);
}

} // namespace

void ScrollDraw_Composition(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_compose;
    CInstance* self = d.self;
    Call(self, d.other, fn_surface_reset_target);
    const ScriptValue camera = Get(self, game::scripts::bv_view_camera, 0);
    d.viewX = Num(Call(self, d.other, game::scripts::fn_camera_get_view_x, camera));
    d.viewY = Num(Call(self, d.other, game::scripts::fn_camera_get_view_y, camera));
    const double pc = SdPauseCount(d);
    if (!Gt(pc, 0) && !Truthy(Get(self, writing_true))) return;
    if (Truthy(Get(self, quit_mode))) {
        const double sprite = Truthy(GetGlobal(steam_china)) ? kSdQuitSpriteChina : kSdQuitSprite;
        SdSprite(d, sprite, ScNum(self, quit_select), d.viewX + 320, d.viewY + 180);
        return;
    }
    const double uiAlpha = ScNum(self, ui_off_alpha);
    if (!Gt(uiAlpha, 0)) return;
    SdAlpha(d, pc * 0.1 * uiAlpha);
    const bool mapOn = Truthy(Get(self, map_on));
    const double shift = mapOn ? 0 : kSdMapPauseShift;
    if (SdSurfaceExists(d, map_surf))
        Call(self, d.other, fn_draw_surface, Get(self, map_surf), Real(d.viewX + shift), Real(d.viewY));
    if (game::scripts::Exists(self, obj_warp) && mapOn) {
        SdWarpCursor(d);
        SdAlpha(d, 1);
        return;
    }
    SdAlpha(d, 1);
    if (SdSurfaceExists(d, scroll_surf2))
        Call(self, d.other, fn_draw_surface_ext, Get(self, scroll_surf2), Real(d.viewX), Real(d.viewY),
             Real(1), Real(1), Real(0), Real(kSdWhite), Real(0.95 * uiAlpha));
    if (SdSurfaceExists(d, scroll_surf))
        Call(self, d.other, fn_draw_surface_ext, Get(self, scroll_surf), Real(d.viewX), Real(d.viewY),
             Real(1), Real(1), Real(0), Real(kSdWhite), Real(uiAlpha));
}

} // namespace game::ui
