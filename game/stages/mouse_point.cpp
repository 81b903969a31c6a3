// mouse_point: a developer readout placed in a room by hand. It follows the
// mouse and shows, at the pointer, the value of the level's collision tile
// under it, the pointer's place inside that 32 x 32 tile, and a dot that is
// red where the tile's shape is solid and white where it is free.
//
// Must stay true: the readout knows the shapes 1 to 24 only and takes the
// tile value as it stands (a bouncing wall, value + 32, reads as free).
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::mouse_point {
using namespace game::scripts;

game::BuiltinVar bv_mouse_x("mouse_x"), bv_mouse_y("mouse_y");

constexpr double kRed = 255;
constexpr double kWhite = 16777215;
constexpr double kTile = 32;

// Whether the point (dx, dy) of a tile of each shape is solid, shapes 1 to
// 24 at indices 1 to 24 (y grows downwards inside the tile).
using Shape = bool (*)(double dx, double dy);
constexpr Shape kShapes[] = {
    nullptr,
    [](double, double) { return true; },
    [](double dx, double dy) { return Ge(dy, dx / 2); },
    [](double dx, double dy) { return Ge(dy, 16 + dx / 2); },
    [](double dx, double dy) { return Ge(dy, 32 - dx / 2); },
    [](double dx, double dy) { return Ge(dy, 16 - dx / 2); },
    [](double dx, double dy) { return Ge(dy, dx); },
    [](double dx, double dy) { return Ge(dy, 32 - dx); },
    [](double dx, double dy) { return Ge(dy, dx / 4); },
    [](double dx, double dy) { return Ge(dy, 8 + dx / 4); },
    [](double dx, double dy) { return Ge(dy, 16 + dx / 4); },
    [](double dx, double dy) { return Ge(dy, 24 + dx / 4); },
    [](double dx, double dy) { return Ge(dy, 32 - dx / 4); },
    [](double dx, double dy) { return Ge(dy, 24 - dx / 4); },
    [](double dx, double dy) { return Ge(dy, 16 - dx / 4); },
    [](double dx, double dy) { return Ge(dy, 8 - dx / 4); },
    [](double, double dy) { return Ge(dy, 16); },
    [](double, double dy) { return Ge(dy, 8); },
    [](double, double dy) { return Le(dy, 16); },
    [](double dx, double dy) { return Le(dy, 32 - dx); },
    [](double dx, double dy) { return Le(dy, dx); },
    [](double dx, double dy) { return Le(dx, dy) && Lt(dy, dx + 16); },
    [](double dx, double dy) { return Le(32 - dx, dy) && Lt(dy, 48 - dx); },
    [](double dx, double dy) { return Le(dy, dx - 16); },
    [](double dx, double dy) { return Le(dy, 16 - dx); },
};
constexpr int32_t kShapeCount = sizeof kShapes / sizeof kShapes[0];

bool Solid(double t, double dx, double dy) {
    for (int32_t shape = 1; shape < kShapeCount; ++shape)
        if (Eq(t, shape)) return kShapes[shape](dx, dy);
    return false;
}

// The readout adds nothing to its parent's pre-creation.
KK_EVENT_OF(mouse_point, PreCreate_0, e.call(fn_event_inherited))

// Finds the level's collision tilemap once.
KK_EVENT_OF(mouse_point, Create_0, e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map"))

// Stands on the mouse, over the level.
extern "C" void vsl_Object_mouse_point_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_x] = e[bv_mouse_x];
    e[bv_y] = e[bv_mouse_y];
    e.line(2);
    e[bv_depth] = -500;
}

// The dot at the pointer and "tile dx dy" 16 pixels above it.
extern "C" void vsl_Object_mouse_point_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const ScriptValue x = e[bv_x], y = e[bv_y];
    e.line(1);
    const CValue t = e.call(fn_tilemap_get_at_pixel, e[collision_Tiles], x, y);
    e.line(2);
    const CValue gx = e.call(fn_floor, x / kTile) * kTile;
    const CValue gy = e.call(fn_floor, y / kTile) * kTile;
    e.line(3);
    const ScriptValue dx = x - gx, dy = y - gy;
    e.line(4);
    const bool solid = Solid(Num(t), Num(dx), Num(dy));
    e.line(5);
    e.call(fn_draw_set_colour, solid ? kRed : kWhite);
    e.line(6);
    e.call(fn_draw_circle, x, y, 2, 0);
    e.line(7);
    e.call(fn_draw_set_font, global[font7]);
    e.line(8);
    const ScriptValue space = Text(" ");
    e.call(fn_draw_text, x, y - 16,
           e.call(fn_string, t) + space + e.call(fn_string, dx) + space + e.call(fn_string, dy));
}

} // namespace game::stages::mouse_point
