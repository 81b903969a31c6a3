// stage00_frex_background: the distant scenery of the whole stage, painted
// before any layer of the room: a far and a middle layer that repeat
// downwards, dark fills beside the middle layer, a row of floating shapes,
// and in some cells a repeating pattern. Each slides more slowly than the
// room, placed about the centre of the camera's current cell.
//
// Must stay true: the four tile offsets carry over between frames and move
// by at most ten tiles a frame; nothing here changes the shader.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

namespace {

using namespace game::stage00;

game::Builtin fb_event_inherited("event_inherited"), fb_draw_set_colour("draw_set_colour"),
    fb_draw_rectangle("draw_rectangle");
game::Var fb_y1("y1"), fb_y1span("y1span"), fb_y2("y2"), fb_y2span("y2span"), fb_x4("x4"), fb_x4span("x4span"),
    fb_y4("y4"), fb_y4span("y4span"), fb_left_room_end("left_room_end"), fb_right_room_end("right_room_end"),
    fb_bottom_room_end("bottom_room_end");

constexpr double kFbLayers = 827, kFbPattern = 828, kFbShapes = 830;
constexpr double kFbWhite = 16777215;
constexpr int kFbAlignPasses = 10;

void FbDraw(CInstance* self, CInstance* other, double sprite, double frame, double x, double y) {
    Call(self, other, game::scripts::fn_draw_sprite, Real(sprite), Real(frame), Real(x), Real(y));
}

// Moves a tile offset by one step towards the window [edge - step, edge]
// of the layer's start (start = offset - anchor, or anchor + offset across).
void FbAlignDown(CInstance* self, const VarCell& span, double anchor, double edge, double step) {
    if (Lt(NumSelf(self, span) - anchor, edge - step)) Set(self, span, Real(NumSelf(self, span) + step));
    if (Gt(NumSelf(self, span) - anchor, edge)) Set(self, span, Real(NumSelf(self, span) - step));
}

void FbNinePatterns(CInstance* self, CInstance* other, double left) {
    const double across = NumSelf(self, fb_x4span), down = NumSelf(self, fb_y4span) - NumSelf(self, fb_y4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            FbDraw(self, other, kFbPattern, 0, left + 384 * j + across, down + 256 * i);
}

} // namespace

// The scenery adds nothing to its parent's pre-creation.
void vsl_Object_stage00_frex_background_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_frex_background_PreCreate_0");
    Call(self, other, fb_event_inherited);
}

// Fresh offsets, behind everything.
void vsl_Object_stage00_frex_background_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_stage00_frex_background_Create_0");
    for (const VarCell* zero : {&fb_y1, &fb_y1span, &fb_y2, &fb_y2span, &fb_x4, &fb_x4span, &fb_y4, &fb_y4span})
        Set(self, *zero, Real(0));
    Set(self, game::scripts::bv_depth, Real(1000));
}

// The far layer, the side fills, the middle layer, the floating row and
// the pattern, in that order, about the current cell's centre.
void vsl_Object_stage00_frex_background_Draw_72(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_frex_background_Draw_72");
    frame.Line(1);
    const double centre = (NumOf(self, obj_scroll, fb_left_room_end) + NumOf(self, obj_scroll, fb_right_room_end)) / 2;
    const double bottom = NumOf(self, obj_scroll, fb_bottom_room_end);
    const ScriptValue camera = Get(self, game::scripts::bv_view_camera, 0);
    const double vx = Num(Call(self, other, game::scripts::fn_camera_get_view_x, camera));
    const double vy = Num(Call(self, other, game::scripts::fn_camera_get_view_y, camera));
    const double d = centre - (vx + 320);
    const double a95 = 0.95 * d, a90 = 0.9 * d, a50 = 0.5 * d, a25 = 0.25 * d;
    const double b50 = 0.5 * (bottom - (vy + 180));
    Set(self, fb_y1, Real(-0.95 * vy));
    Set(self, fb_y2, Real(-0.9 * vy));
    Set(self, fb_x4, Real(centre - a25 - 160));
    Set(self, fb_y4, Real(-0.25 * vy));
    frame.Line(2);
    for (int pass = 0; pass < kFbAlignPasses; ++pass) {
        FbAlignDown(self, fb_y1span, NumSelf(self, fb_y1), vy, 360);
        FbAlignDown(self, fb_y2span, NumSelf(self, fb_y2), vy, 360);
        const double x4 = NumSelf(self, fb_x4);
        if (Lt(x4 + NumSelf(self, fb_x4span), vx - 384)) Set(self, fb_x4span, Real(NumSelf(self, fb_x4span) + 384));
        if (Gt(x4 + NumSelf(self, fb_x4span), vx)) Set(self, fb_x4span, Real(NumSelf(self, fb_x4span) - 384));
        FbAlignDown(self, fb_y4span, NumSelf(self, fb_y4), vy, 256);
    }
    frame.Line(3);
    const double farTop = NumSelf(self, fb_y1span) - NumSelf(self, fb_y1);
    for (int i = 0; i < 2; ++i)
        FbDraw(self, other, kFbLayers, 0, centre - a95 - 320, farTop + 360 * i);
    Call(self, other, fb_draw_set_colour, Call(self, other, game::scripts::fn_make_colour_rgb, Real(21), Real(30), Real(48)));
    Call(self, other, fb_draw_rectangle, Real(centre - a90 - 960), Real(farTop), Real(centre - a90 - 320),
         Real(farTop + 720), Real(0));
    Call(self, other, fb_draw_rectangle, Real(centre - a90 + 320), Real(farTop), Real(centre - a90 + 960),
         Real(farTop + 720), Real(0));
    Call(self, other, fb_draw_set_colour, Real(kFbWhite));
    const double middleTop = NumSelf(self, fb_y2span) - NumSelf(self, fb_y2);
    for (int i = 0; i < 2; ++i)
        FbDraw(self, other, kFbLayers, 1, centre - a90 - 320, middleTop + 360 * i);
    frame.Line(4);
    for (int i = 0; i < 10; ++i) {
        const double sx = 128 * Num(game::RunScript(vsl_Script_sin360, self, other, Real(300 * i)));
        const double sy = 96 * Num(game::RunScript(vsl_Script_cos360, self, other, Real(200 * i)));
        FbDraw(self, other, kFbShapes, 0, centre - a50 - 640 + 128 * i + sx, bottom - b50 + 128 + 180 + sy);
    }
    frame.Line(5);
    const double column = NumOf(self, obj_scroll, s0_map_point_x), row = NumOf(self, obj_scroll, s0_map_point_y);
    if ((Ge(row, 18) && Le(row, 21)) || (Ge(column, 26) && Le(column, 28))) FbNinePatterns(self, other, centre - a25 - 160);
    if (Ge(row, 17) && Le(row, 21) && Eq(column, 21)) FbNinePatterns(self, other, centre - a25 - 160);
}

// The instance itself is never drawn.
void vsl_Object_stage00_frex_background_Draw_0(CInstance*, CInstance*) {}
