// The archery booth's machinery behind its targets: the black backdrop,
// the two panel frames, three chain belts running round their gears, the
// gear cluster, the four corner chains and the four lane chains the pieces
// ride on. Only the booth's animation offsets move it (its Step turns
// them); nothing here depends on the game's phase.
//
// Must stay true: the draw colour is white and the alpha 1 when it ends.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"

using namespace vsl;

namespace game::minigames::arc_test_ob_draw {
using namespace game::minigames::archery;

constexpr double kMachine = 878, kLink = 9;
constexpr double kWhite = 16777215;
// The two small gears, back and front frames at the same places.
constexpr std::pair<double, double> kSmallGears[] = {{184, 124}, {232, 244}};

double Grey(Ev& e, double n) {
    return Rgb(e, n, n, n);
}

void Part(Ev& e, double sprite, double frame, double x, double y, double angle, double colour) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, 1, 1, angle, colour, 1);
}

// A belt of 36 links from (d, f0) heading h: on reaching the gear's x it
// turns through half a turn in steps of at most 30 degrees and runs back at
// height back.
struct Belt {
    double d, e, h, k, back, half, end, turn;
    bool rightwards;
};
void DrawBelt(Ev& e, Belt b, double colour) {
    for (int32_t link = 0; link < 36; ++link) {
        double j = 30;
        const bool reached = b.rightwards ? Ge(b.d, b.k) : Le(b.d, b.k);
        if (reached) {
            if (Lt(b.h, b.half)) j = std::min(std::fabs(b.d - b.k) * j / 16, j);
            b.h = b.h + j;
            if (Ge(b.h, b.end))
                b.h = Num(e.call(fn_point_direction, b.d, b.e, b.d + sin360(e, b.h) * 16, b.back)) + 90 + b.turn;
            if (Ge(b.h, b.end)) {
                b.h = b.end;
                b.e = b.back;
            }
        }
        Part(e, kMachine, kLink, b.d, b.e, b.h, colour);
        b.d = b.d + sin360(e, b.h) * 16;
        b.e = b.e + cos360(e, b.h) * 16;
    }
}

// The booth's machinery, back to front, then the lane chains.
extern "C" void vsl_Object_arc_test_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    const double rot = e[gia_rot], chain = e[bg_chain_move], chain2 = e[bg_chain_move2];
    e.line(1);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, x, y, x + 640, y + 360, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.line(2);
    Part(e, 888, 1, x + 64, y + 56, 0, Grey(e, 128));
    e.line(3);
    const double dim = Grey(e, 80);
    DrawBelt(e, {x + 384 + chain2, y + 120, 270, x + 270, y + 180, 360, 450, 360, false}, dim);
    Part(e, 886, 0, x + 270, y + 150, -(rot * 0.833333333333333 * 1.75 * 0.444444444444444) - 3, dim);
    for (const auto& [px, py] : kSmallGears)
        Part(e, 884, 0, x + px, y + py, rot * 1.875 + 11.25, dim);
    DrawBelt(e, {x + 32 + chain, y + 154, 90, x + 176, y + 94, 180, 270, 0, true}, dim);
    DrawBelt(e, {x + 384 - chain, y + 214, 270, x + 240, y + 274, 360, 450, 360, false}, dim);
    e.line(8);
    const double cx = x + 208, cy = y + 184;
    Part(e, 885, 0, cx, cy, -(rot * 0.833333333333333) + 5, dim);
    Part(e, 885, 1, cx, cy, rot * 0.833333333333333 * 1.75 + 11.25, dim);
    for (int32_t i = 0; i < 4; ++i)
        Part(e, 885, 2, cx + sin360(e, 90 * i) * 31, cy + cos360(e, 90 * i) * 31,
             -(rot * 0.833333333333333 * 4.66666666666667) + 90 * i + 30, dim);
    e.line(9);
    for (const auto& [px, py] : kSmallGears)
        Part(e, 884, 1, x + px, y + py, rot * 1.875 + 11.25, dim);
    e.line(10);
    Part(e, 888, 0, x + 64, y + 56, 0, Grey(e, 128));
    e.call(fn_draw_set_alpha, 1);
    e.line(11);
    const double light = Grey(e, 160);
    static const struct {
        double ox, oy, a;
    } kCorners[] = {{48, 104, 135}, {304, 40, 45}, {112, 328, 225}, {368, 264, 315}};
    for (int32_t i = 0; i < 5; ++i)
        for (const auto& c : kCorners) {
            const double d = 16 * i + chain;
            Part(e, kMachine, kLink, x + c.ox + d * sin360(e, c.a), y + c.oy + d * cos360(e, c.a), c.a, light);
        }
    e.line(12);
    const double lane0 = e[kiten_x], span = e[target_span];
    for (int32_t i = 0; i < 22; ++i)
        for (int32_t j = 0; j < 4; ++j)
            e.call(fn_draw_sprite, kMachine, kLink, lane0 - span * j, y + 16 * i + e[chain_move][j]);
}

} // namespace game::minigames::arc_test_ob_draw
