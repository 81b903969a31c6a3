// stage03_frex_background: the distant scenery of stage 3, painted before
// any layer of the room: a near-black fill and two layers of tiles sliding
// slower than the camera; in a few cells a third, nearer layer, and in all
// the others a row of seven shapes among the room's layers, anchored to
// the middle of the camera's area (two of them lower in the beast's arena).
//
// Must stay true: the tile offsets carry over between frames and move by
// at most ten tiles a frame; it leaves the draw colour white; it draws
// while the game is paused too.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage03_frex_background {
using namespace game::scripts;

game::Var x3("x3"), y3("y3"), x3span("x3span"), y3span("y3span"), x4("x4"), y4("y4"), x4span("x4span"),
    y4span("y4span"), x5("x5"), y5("y5"), x5span("x5span"), y5span("y5span"), skip("skip"),
    nasu_mode("nasu_mode"), left_room_end("left_room_end"), right_room_end("right_room_end"),
    bottom_room_end("bottom_room_end");

constexpr double kWhite = 16777215;
constexpr double kShape = 896;
constexpr int kAlignPasses = 10;

// One tiled layer: its offsets and their wrap corrections, how much of the
// camera's movement it keeps, its wrap steps, its tile and how the tiles
// stand.
struct Layer {
    const VarCell &x, &y, &xspan, &yspan;
    double rate, stepX, stepY, sprite;
    int columns, rows;
    double spacingX, spacingY;
};
const Layer kLayers[] = {
    {x3, y3, x3span, y3span, 0.75, 64, 96, 893, 11, 5, 64, 96},
    {x4, y4, x4span, y4span, 0.35, 288, 256, 892, 4, 3, 288, 256},
    {x5, y5, x5span, y5span, 0.35, 384, 256, 894, 3, 3, 384, 192},
};

// Moves a layer's start one wrap step towards the window [edge - step,
// edge] (start = -offset + correction).
void Align(Ev& e, const VarCell& offset, const VarCell& span, double edge, double step) {
    if (Lt(-e[offset] + e[span], edge - step)) e[span] += step;
    if (Gt(-e[offset] + e[span], edge)) e[span] -= step;
}

void Tiles(Ev& e, const Layer& l) {
    const double left = -e[l.x] + e[l.xspan], top = -e[l.y] + e[l.yspan];
    for (int i = 0; i < l.rows; ++i)
        for (int j = 0; j < l.columns; ++j)
            e.call(fn_draw_sprite, l.sprite, 0, left + l.spacingX * j, top + l.spacingY * i);
}

bool CellIs(const ScriptValue& letter, const char* name) {
    return Equal(letter, Text(name));
}

// The scenery adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage03_frex_background, PreCreate_0, e.call(fn_event_inherited))

// Fresh offsets and corrections, behind everything.
extern "C" void vsl_Object_stage03_frex_background_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const VarCell* zero : {&x3, &y3, &x3span, &y3span, &x4, &y4, &x4span, &y4span, &x5, &y5, &x5span,
                                &y5span, &skip, &nasu_mode})
        e[*zero] = 0;
    e[bv_depth] = 1000;
}

// Before the room's layers: the offsets follow the camera, the corrections
// settle, then the fill, the two far layers and, in the cells that show it,
// the near layer; the cell decides whether the row of shapes is drawn.
extern "C" void vsl_Object_stage03_frex_background_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue camera = e[bv_view_camera][0];
    const double cx = Num(e.call(fn_camera_get_view_x, camera));
    const double cy = Num(e.call(fn_camera_get_view_y, camera));
    e.line(2);
    for (const Layer& l : kLayers) {
        e[l.x] = -l.rate * cx;
        e[l.y] = -l.rate * cy;
    }
    e.line(3);
    for (int pass = 0; pass < kAlignPasses; ++pass)
        for (const Layer& l : kLayers) {
            Align(e, l.x, l.xspan, cx, l.stepX);
            Align(e, l.y, l.yspan, cy, l.stepY);
        }
    e.line(4);
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 15, 15, 15));
    e.call(fn_draw_rectangle, cx - 1, cy - 1, cx + 642, cy + 362, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.line(5);
    Tiles(e, kLayers[0]);
    e.line(6);
    Tiles(e, kLayers[1]);
    e.line(7);
    e[skip] = 1;
    e[nasu_mode] = 0;
    const ScriptValue letter = e.of(obj_stage03_task)[map_string_temp];
    for (const char* open : {"y", "c", "e", "g", "L", "l"})
        if (CellIs(letter, open)) e[skip] = 0;
    if (CellIs(letter, "t")) e[nasu_mode] = 1;
    const double column = e.of(obj_scroll)[map_point_x], row = e.of(obj_scroll)[map_point_y];
    if (Eq(column, 7) && Eq(row, 12)) e[skip] = 0;
    if (Eq(column, 4) && Eq(row, 10)) e[skip] = 0;
    e.line(8);
    if (!e[skip]) Tiles(e, kLayers[2]);
    e.line(9);
    e.call(fn_draw_set_colour, kWhite);
}

// Among the room's layers: the row of seven shapes about the middle of the
// camera's area, following the view by 0.15 of its distance from there.
extern "C" void vsl_Object_stage03_frex_background_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double mid = (e.of(obj_scroll)[left_room_end] + e.of(obj_scroll)[right_room_end]) / 2;
    const double bottom = e.of(obj_scroll)[bottom_room_end];
    const ScriptValue camera = e[bv_view_camera][0];
    const double cx = Num(e.call(fn_camera_get_view_x, camera));
    const double cy = Num(e.call(fn_camera_get_view_y, camera));
    e.line(2);
    const double px = (mid - (cx + 320)) * 0.15;
    const double py = (bottom - (cy + 180)) * 0.15;
    e.line(3);
    if (!e[skip]) return;
    for (int i = 0; i < 7; ++i) {
        const double drop = e[nasu_mode] && (i == 3 || i == 4) ? 122 : 0;
        e.call(fn_draw_sprite, kShape, 0, mid - px - 840 + 240 * i, bottom - py + 192 + drop);
    }
}

} // namespace game::stages::stage03_frex_background
