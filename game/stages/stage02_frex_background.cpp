// stage02_frex_background: the far scenery of stage 2, painted before any
// layer of the room: two sky layers stacked in tiles of 360, a grey fill
// beside the second, ten far towers scattered about the camera's area and
// a faint mist of tiles drifting up, each following the camera by its own
// share (0.95, 0.9, 0.5 and 0.25).
//
// Must stay true: the tile offsets carry over between frames and move by
// at most ten tiles a frame; it draws while the game is paused too.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage02_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage02_frex_background {
using namespace game::scripts;
using namespace game::stage02;

game::Var y1("y1"), y1span("y1span"), y2("y2"), y2span("y2span"), x4("x4"), y4("y4"), x4span("x4span"),
    y4span("y4span"), y4_count("y4_count"), left_room_end("left_room_end"), right_room_end("right_room_end"),
    bottom_room_end("bottom_room_end");
game::Builtin fn_draw_sprite_ext("draw_sprite_ext");

constexpr double kSky = 862, kTowers = 863, kMist = 866;
constexpr double kWhite = 16777215;

// The scenery adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage02_frex_background, PreCreate_0, e.call(fn_event_inherited))

// Fresh offsets, behind everything.
extern "C" void vsl_Object_stage02_frex_background_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 1000;
    for (const VarCell* zero : {&y1, &y1span, &y2, &y2span, &x4, &y4, &x4span, &y4span, &y4_count})
        e[*zero] = 0;
}

// The instance itself is never drawn.
extern "C" void vsl_Object_stage02_frex_background_Draw_0(CInstance*, CInstance*) {}

// Before the room's layers: the offsets from the camera and its area, the
// tiles' catch-up, then the four layers, nearest last but one.
extern "C" void vsl_Object_stage02_frex_background_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double mid = (e.of(obj_scroll)[left_room_end] + e.of(obj_scroll)[right_room_end]) / 2;
    const double bottom = e.of(obj_scroll)[bottom_room_end];
    const ScriptValue camera = e[bv_view_camera][0];
    const double vx = Num(e.call(fn_camera_get_view_x, camera));
    const double vy = Num(e.call(fn_camera_get_view_y, camera));
    const double dx = mid - (vx + 320), dy = bottom - (vy + 180);
    const double a1 = dx * 0.95, a2 = dx * 0.9, a3 = dx * 0.5, b3 = dy * 0.5;
    e[y4_count] += 0.5;
    e[y1] = -vy * 0.95;
    e[y2] = -vy * 0.9;
    e[x4] = -vx * 0.25;
    e[y4] = -vy * 0.25 + e[y4_count];
    e.line(2);
    for (int pass = 0; pass < 10; ++pass) {
        if (Lt(-e[y1] + e[y1span], vy - 360)) e[y1span] += 360;
        if (Gt(-e[y1] + e[y1span], vy)) e[y1span] -= 360;
        if (Lt(-e[y2] + e[y2span], vy - 360)) e[y2span] += 360;
        if (Gt(-e[y2] + e[y2span], vy)) e[y2span] -= 360;
        if (Lt(-e[x4] + e[x4span], vx - 256)) e[x4span] += 256;
        if (Gt(-e[x4] + e[x4span], vx)) e[x4span] -= 256;
        if (Lt(-e[y4] + e[y4span], vy - 256)) e[y4span] += 256;
        if (Gt(-e[y4] + e[y4span], vy)) e[y4span] -= 256;
    }
    const double top1 = -e[y1] + e[y1span], top2 = -e[y2] + e[y2span];
    const double left4 = -e[x4] + e[x4span], top4 = -e[y4] + e[y4span];
    e.line(3);
    for (int i = 0; i < 2; ++i)
        e.call(fn_draw_sprite, kSky, 0, mid - a1 - 320, top1 + 360 * i);
    e.line(4);
    const double x2 = mid - a2 - 320;
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 103, 125, 125));
    e.call(fn_draw_rectangle, x2 - 640, top1, x2, top1 + 720, 0);
    e.call(fn_draw_rectangle, x2 + 640, top1, x2 + 1280, top1 + 720, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.line(5);
    for (int i = 0; i < 2; ++i)
        e.call(fn_draw_sprite, kSky, 1, x2, top2 + 360 * i);
    e.line(6);
    for (int i = 0; i < 10; ++i)
        e.call(fn_draw_sprite, kTowers, 0, mid - a3 - 640 + 128 * i + 128 * sin360(e, 300 * i),
               bottom - b3 + 128 + 180 + 96 * cos360(e, 200 * i));
    e.line(7);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 4; ++k)
            e.call(fn_draw_sprite_ext, kMist, 0, left4 + 256 * k, top4 + 256 * j, 1, 1, 0, kWhite, 0.5);
}

} // namespace game::stages::stage02_frex_background
