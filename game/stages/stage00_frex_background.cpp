// stage00_frex_background: the distant scenery of the whole stage, painted
// before any layer of the room: a far and a middle layer that repeat
// downwards, dark fills beside the middle layer, a row of floating shapes,
// and in some cells a repeating pattern. Each slides more slowly than the
// room, placed about the centre of the camera's current cell.
//
// Must stay true: the four tile offsets carry over between frames and move
// by at most ten tiles a frame; nothing here changes the shader.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_frex_background {
using namespace game::scripts;
using namespace game::stage00;

game::Var y1_("y1"), y1span("y1span"), y2("y2"), y2span("y2span"), x4("x4"), x4span("x4span"), y4("y4"),
    y4span("y4span"), left_room_end("left_room_end"), right_room_end("right_room_end"),
    bottom_room_end("bottom_room_end");

constexpr double kLayers = 827, kPattern = 828, kShapes = 830;
constexpr double kWhite = 16777215;
constexpr int kAlignPasses = 10;

void Draw(Ev& e, double sprite, double frame, double x, double y) {
    e.call(fn_draw_sprite, sprite, frame, x, y);
}

// Moves a tile offset by one step towards the window [edge - step, edge]
// of the layer's start (start = offset - anchor, or anchor + offset across).
void AlignDown(Ev& e, const VarCell& span, double anchor, double edge, double step) {
    if (Lt(e[span] - anchor, edge - step)) e[span] += step;
    if (Gt(e[span] - anchor, edge)) e[span] -= step;
}

void NinePatterns(Ev& e, double left) {
    const double across = e[x4span], down = e[y4span] - e[y4];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Draw(e, kPattern, 0, left + 384 * j + across, down + 256 * i);
}

// The scenery adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_frex_background, PreCreate_0, e.call(fn_event_inherited))

// Fresh offsets, behind everything.
extern "C" void vsl_Object_stage00_frex_background_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const VarCell* zero : {&y1_, &y1span, &y2, &y2span, &x4, &x4span, &y4, &y4span})
        e[*zero] = 0;
    e[bv_depth] = 1000;
}

// The far layer, the side fills, the middle layer, the floating row and
// the pattern, in that order, about the current cell's centre.
extern "C" void vsl_Object_stage00_frex_background_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double centre = (e.of(obj_scroll)[left_room_end] + e.of(obj_scroll)[right_room_end]) / 2;
    const double bottom = e.of(obj_scroll)[bottom_room_end];
    const ScriptValue camera = e[bv_view_camera][0];
    const double vx = Num(e.call(fn_camera_get_view_x, camera));
    const double vy = Num(e.call(fn_camera_get_view_y, camera));
    const double d = centre - (vx + 320);
    const double a95 = 0.95 * d, a90 = 0.9 * d, a50 = 0.5 * d, a25 = 0.25 * d;
    const double b50 = 0.5 * (bottom - (vy + 180));
    e[y1_] = -0.95 * vy;
    e[y2] = -0.9 * vy;
    e[x4] = centre - a25 - 160;
    e[y4] = -0.25 * vy;
    e.line(2);
    for (int pass = 0; pass < kAlignPasses; ++pass) {
        AlignDown(e, y1span, e[y1_], vy, 360);
        AlignDown(e, y2span, e[y2], vy, 360);
        const double distantX = e[x4];
        if (Lt(distantX + e[x4span], vx - 384)) e[x4span] += 384;
        if (Gt(distantX + e[x4span], vx)) e[x4span] -= 384;
        AlignDown(e, y4span, e[y4], vy, 256);
    }
    e.line(3);
    const double farTop = e[y1span] - e[y1_];
    for (int i = 0; i < 2; ++i)
        Draw(e, kLayers, 0, centre - a95 - 320, farTop + 360 * i);
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 21, 30, 48));
    e.call(fn_draw_rectangle, centre - a90 - 960, farTop, centre - a90 - 320, farTop + 720, 0);
    e.call(fn_draw_rectangle, centre - a90 + 320, farTop, centre - a90 + 960, farTop + 720, 0);
    e.call(fn_draw_set_colour, kWhite);
    const double middleTop = e[y2span] - e[y2];
    for (int i = 0; i < 2; ++i)
        Draw(e, kLayers, 1, centre - a90 - 320, middleTop + 360 * i);
    e.line(4);
    for (int i = 0; i < 10; ++i) {
        const double sx = 128 * Num(e.script(vsl_Script_sin360, 300 * i));
        const double sy = 96 * Num(e.script(vsl_Script_cos360, 200 * i));
        Draw(e, kShapes, 0, centre - a50 - 640 + 128 * i + sx, bottom - b50 + 128 + 180 + sy);
    }
    e.line(5);
    const double column = e.of(obj_scroll)[map_point_x], row = e.of(obj_scroll)[map_point_y];
    if ((Ge(row, 18) && Le(row, 21)) || (Ge(column, 26) && Le(column, 28)))
        NinePatterns(e, centre - a25 - 160);
    if (Ge(row, 17) && Le(row, 21) && Eq(column, 21)) NinePatterns(e, centre - a25 - 160);
}

// The instance itself is never drawn.
extern "C" void vsl_Object_stage00_frex_background_Draw_0(CInstance*, CInstance*) {}

} // namespace game::stages::stage00_frex_background
