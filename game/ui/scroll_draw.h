// The sections of the Draw event of the stage camera `scroll`, in the order
// the event runs them (scroll_draw.cpp holds the one ordered list):
//
//   locals: grid size, cell size, the heroine's point on the map
//   mini-map (play only)                        scroll_draw_map.cpp
//   -- play without a redraw request ends here --
//   upkeep of map_surf                          scroll_draw_map.cpp
//   x = y = 0; the pause block:
//     redraw of map_surf (when surf_true is 0)  scroll_draw_map.cpp
//     lower layer scroll_surf2, with the map
//       completion figure                       scroll_draw_layers.cpp, scroll_draw_status.cpp
//     upper layer scroll_surf                   scroll_draw_layers.cpp
//     status page                               scroll_draw_status.cpp
//     fully open only: weapon lists             scroll_draw_lists.cpp
//                      key glyph, cursor        scroll_draw_glyph.cpp
//                      equipment details        scroll_draw_details.cpp
//   composition over the view                   scroll_draw_compose.cpp
//
// The Draw GUI Begin event (the area cover and the printed texts) and the
// Draw GUI event (clears `map_on`) are in scroll_draw_gui.cpp.
//
// Must stay true: positions inside the surfaces are offsets from `x`, `y`
// of `scroll`, which are 0 from the upkeep on; a section that makes a
// surface the drawing target resets it before the next surface is set
// (the upper layer stays the target through the fully-open sections and
// the composition resets it), so after the event the view is the target.
// The values a section works out for later ones live in ScrollDraw for
// this one event; everything that outlives it is a variable of `scroll`.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/Code_Game.h"
#include "game/system/game_values.h"
#include "game/ui/scroll_cells.h"

class CInstance;

namespace game::ui {

using namespace game::scripts;

constexpr double kSdWhite = 16777215;
constexpr double kSdPauseOpen = 10;
constexpr double kSdMenuSprite = 285;
constexpr double kSdSurfaceWidth = 640, kSdSurfaceHeight = 360;
// The pause screen shows the map this far right of the screen's centre.
constexpr double kSdMapPauseShift = 84;

// The event's context with its locals, set up first and read by every
// section.
struct ScrollDraw : Ev {
    ScrollDraw() : Ev(nullptr, nullptr) {}
    ScrollDraw(CInstance* self_, CInstance* other_) : Ev(self_, other_) {}
    // The inner grid (39 x 27) and a cell's size on the map (10 x 8).
    double mapW = 0, mapH = 0, cellW = 10, cellH = 8;
    int32_t stageObject = -1;
    // The heroine's point on the map, 84 to the right as the pause screen
    // shows the map.
    double playerMapX = 0, playerMapY = 0;
    // The view's corner.
    double viewX = 0, viewY = 0;
    // The share of the map explored, in whole percent.
    double mapPercent = 0;
};

// --- the world map (scroll_draw_map.cpp) ------------------------------------------------
void ScrollDraw_Locals(ScrollDraw& e);
void ScrollDraw_MiniMap(ScrollDraw& e);
void ScrollDraw_MapUpkeep(ScrollDraw& e);
void ScrollDraw_MapRedraw(ScrollDraw& e);
// The frame of the cell tile by its same-letter neighbours and door code.
double ScrollDraw_TileFrame(bool up, bool down, bool right, bool left, const std::string& door);

// --- the pause layers (scroll_draw_layers.cpp) ------------------------------------------
void ScrollDraw_LowerLayer(ScrollDraw& e);
void ScrollDraw_UpperLayer(ScrollDraw& e);

// --- the status page (scroll_draw_status.cpp) -------------------------------------------
void ScrollDraw_MapCompletion(ScrollDraw& e);
void ScrollDraw_StatusPage(ScrollDraw& e);

// --- the fully open screen --------------------------------------------------------------
void ScrollDraw_Lists(ScrollDraw& e);       // scroll_draw_lists.cpp
void ScrollDraw_KeyGlyph(ScrollDraw& e);    // scroll_draw_glyph.cpp
void ScrollDraw_PauseCursor(ScrollDraw& e); // scroll_draw_glyph.cpp
void ScrollDraw_Details(ScrollDraw& e);     // scroll_draw_details.cpp

// --- over the view (scroll_draw_compose.cpp) --------------------------------------------
void ScrollDraw_Composition(ScrollDraw& e);

// --- cells of the drawing ---------------------------------------------------------------
// The status display's, the input manager's and the heroine's.
extern game::Var pad_name, pad_name0, pad_name1, pad_name2, pad_name9, def_power;
// The warp point's fast-travel points, their discovered flags and its choice.
extern game::Var warp_list_array, warp_array, select_;
// Globals.

// Built-ins beyond the script library's and scroll's.
extern game::Builtin fn_frac, fn_gamepad_get_device_count, fn_gamepad_get_description;

// --- helpers ----------------------------------------------------------------------------
void SdSprite(ScrollDraw& e, double sprite, double frame, double x, double y);
void SdSpriteExt(ScrollDraw& e, double sprite, double frame, double x, double y, double xscale, double yscale,
                 double angle, double colour, double alpha);
void SdColour(ScrollDraw& e, double colour);
void SdAlpha(ScrollDraw& e, double alpha);
void SdHalign(ScrollDraw& e, double align);
void SdFont(ScrollDraw& e, const ScriptValue& font);
bool SdSurfaceExists(ScrollDraw& e, const VarCell& surface);
// The surface is made again at 640 x 360 when it was lost, becomes the
// drawing target and is cleared to transparent.
void SdBeginLayer(ScrollDraw& e, const VarCell& surface);
// Line `index` of the language's text table; a line the table lacks
// (before its start or past its end) reads as an empty text.
ScriptValue SdTextLine(double index);
// array_find(txt, key): the key's line in the text table, -1 when none.
double SdFindLine(ScrollDraw& e, const ScriptValue& key);
// The weapon number: the two digits that end a weapon key.
double SdWeaponNumber(ScrollDraw& e, const ScriptValue& key);
// The text of a value as `string` prints it.
ScriptValue SdString(ScrollDraw& e, const ScriptValue& value);
template <typename T, std::enable_if_t<vsl::kIsNumber<T>, int> = 0>
ScriptValue SdString(ScrollDraw& e, T number) {
    return e.call(fn_string, number);
}
// pause_count, and whether the screen counts as closed (not above 0).
double SdPauseCount(ScrollDraw& e);
bool SdPauseClosed(ScrollDraw& e);

} // namespace game::ui
