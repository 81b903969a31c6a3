// stage01_frex_background: the far scenery of stage 1, painted before any
// layer of the room: a near-black fill, a picture fixed to the screen, a
// distant layer of tiles sliding at three quarters of the camera's speed
// about the centre of the camera's area, and a faint blue tint.
//
// Must stay true: the tile offsets carry over between frames and move by
// at most ten tiles a frame; it draws while the game is paused too.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage01_frex_background {
using namespace game::scripts;

game::Builtin fn_draw_rectangle("draw_rectangle");
game::Var x4("x4"), x4span("x4span"), y4("y4"), y4span("y4span"), left_room_end("left_room_end"),
    right_room_end("right_room_end");

constexpr double kDistant = 853, kPicture = 854;
constexpr double kWhite = 16777215;

void Fill(Ev& e, double vx, double vy) {
    e.call(fn_draw_rectangle, vx - 1, vy - 1, vx + 642, vy + 362, 0);
}

// The scenery adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage01_frex_background, PreCreate_0, e.call(fn_event_inherited))

// Fresh offsets, behind everything.
extern "C" void vsl_Object_stage01_frex_background_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 1000;
    for (const VarCell* zero : {&x4, &x4span, &y4, &y4span})
        e[*zero] = 0;
}

// The instance itself is never drawn.
extern "C" void vsl_Object_stage01_frex_background_Draw_0(CInstance*, CInstance*) {}

// Before the room's layers: the offsets slide about the middle of the
// camera's area, then the fill, the picture, the nine distant tiles and the
// tint.
extern "C" void vsl_Object_stage01_frex_background_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue camera = e[bv_view_camera][0];
    const double vx = Num(e.call(fn_camera_get_view_x, camera));
    const double vy = Num(e.call(fn_camera_get_view_y, camera));
    const double middle = (e.of(obj_scroll)[left_room_end] + e.of(obj_scroll)[right_room_end]) / 2;
    e[x4] = middle - 0.25 * (middle - (vx + 320)) - 160;
    e[y4] = -0.25 * vy;
    e.line(2);
    for (int pass = 0; pass < 10; ++pass) {
        if (Lt(e[x4] + e[x4span], vx - 384)) e[x4span] += 384;
        if (Gt(e[x4] + e[x4span], vx)) e[x4span] -= 384;
        if (Lt(-e[y4] + e[y4span], vy - 192)) e[y4span] += 192;
        if (Gt(-e[y4] + e[y4span], vy)) e[y4span] -= 192;
    }
    e.line(3);
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 15, 15, 15));
    Fill(e, vx, vy);
    e.call(fn_draw_set_colour, kWhite);
    e.line(4);
    e.call(fn_draw_sprite, kPicture, 0, vx, vy);
    e.line(5);
    const double left = e[x4] + e[x4span];
    const double top = -e[y4] + e[y4span];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e.call(fn_draw_sprite, kDistant, 0, left + 384 * j, top + 192 * i);
    e.line(6);
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 0, 161, 255));
    e.call(fn_draw_set_alpha, 0.1);
    Fill(e, vx, vy);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kWhite);
}

} // namespace game::stages::stage01_frex_background
