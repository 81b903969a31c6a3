// red_dragon_body_ob, everything of the dragon but its head: two flapping
// wings, a hind layer that lags the dragon's rise and fall, the trunk, the
// neck arching from the trunk up to the head (or to the defeat sequence
// once the dragon has fallen), and, while the dragon is away in its seventh
// pattern, the small dragon rising from below the floor. It copies the
// dragon's pose in every Draw and publishes the small dragon's mouth, the
// one thing the dragon reads back. The layers further back shift further
// towards the view's centre as the camera moves.
#include <cmath>

#include "game/bosses/NSenemy_0_070.h"

using namespace vsl;

namespace game::bosses::red_dragon_body_ob {

constexpr double kNeck = 603, kTrunk = 604, kWing = 605, kMiniDragon = 613, kMiniWing = 614;
constexpr double kSegments = 5;

double Grey(Ev& e, double g) {
    return Num(e.call(fn_make_colour_rgb, g, g, g));
}

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double angle,
            double colour) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, angle, colour, 1);
}

// Nothing copied yet: -1 for the pose, the sway clock and the mouth at 0.
extern "C" void vsl_Object_red_dragon_body_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{temp_x, -1}, {temp_y, -1}, {head_size, -1}, {jump_stance, -1}, {jump_stance_rot, -1},
                {wing_rot, -1}, {gravity_C, -1}, {body_type, -1}, {huwahuwa_round, 0}, {mini_dragon_mouth_x, 0},
                {mini_dragon_mouth_y, 0}});
}

// Behind the head; at the dragon's place; the small dragon's sway clock
// running while the dragon is away. No gates: it sways on through a pause.
extern "C" void vsl_Object_red_dragon_body_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 700;
    double away = 0;
    if (Exists(e.self, obj_NSenemy_0_070)) {
        e[bv_x] = e.of(obj_NSenemy_0_070)[bv_x];
        e[bv_y] = e.of(obj_NSenemy_0_070)[bv_y];
        away = e.of(obj_NSenemy_0_070)[exit_mode];
    }
    if (Truthy(away))
        e[huwahuwa_round] += 1;
    else
        e[huwahuwa_round] = 0;
}

// The dragon's pose copied, then wings, hind layer, trunk, the small
// dragon while it shows, and the four segments of the neck, lighter
// towards the head.
extern "C" void vsl_Object_red_dragon_body_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    double rise = 0, leaving = 0, ms = 0, bx = 0, sx = 0, sy = 0, floor = 0, hx = 0, hy = 0, xc = 0;
    if (Exists(e.self, obj_NSenemy_0_070)) {
        auto boss = e.of(obj_NSenemy_0_070);
        for (const VarCell* pose :
             {&temp_x, &temp_y, &head_size, &jump_stance, &jump_stance_rot, &wing_rot, &gravity_C, &body_type})
            e[*pose] = boss[*pose];
        const double h = e[huwahuwa_round];
        sx = sin360(e, h) * (8 * cos360(e, h * 1.25));
        sy = cos360(e, h * 1.5) * (16 * cos360(e, h * 2));
        leaving = boss[exit_mode];
        ms = boss[mini_dragon_scale];
        xc = (boss[x_set_left] + boss[x_set_right]) / 2;
        const double b0 = (e[temp_x] + xc * 6) / 7;
        bx = b0 + (xc - b0) * (boss[mini_dragon_y] * 0.0166666666666667);
        rise = sin360(e, boss[mini_dragon_y] * 1.5) * 222;
        floor = boss[y_set_bottom];
        hx = boss[bv_x];
        hy = boss[bv_y];
    }
    if (Exists(e.self, obj_NSdestroy_0_070)) {
        hx = e.of(obj_NSdestroy_0_070)[bv_x];
        hy = e.of(obj_NSdestroy_0_070)[bv_y];
    }
    e.line(1);
    const double s = 0.8 + e[head_size] * 0.2;
    const double dy = Truthy(e[jump_stance]) ? sin360(e, e[jump_stance_rot]) * 20 : 0;
    double px = 0;
    if (Truthy(leaving)) px = ((e.of(obj_gauge)[xx] + 320) - xc) * 0.35;
    const double tx = e[temp_x], ty = e[temp_y];
    const double cx = e.of(obj_gauge)[xx] + 320;
    const double k1 = (cx - tx) * 0.3, k2 = (cx - tx) * 0.25, k3 = (cx - tx) * 0.2;
    e.line(2);
    const double flap = sin360(e, e[wing_rot]) * 10;
    Sprite(e, kWing, 0, tx - 16 + k1, ty + dy * 0.5, -s, s, flap, Grey(e, 160));
    Sprite(e, kWing, 0, tx + 16 + k1, ty + dy * 0.5, s, s, -flap, Grey(e, 160));
    Sprite(e, kTrunk, 2, tx + k2, ty + dy * 0.5 - e[gravity_C] * 4, s, s, 0, Grey(e, 176));
    Sprite(e, kTrunk, std::trunc(e[body_type]), tx + k3, ty + dy, s, s, 0, Grey(e, 192));
    e.line(3);
    if (Gt(rise, 0)) {
        const double mx = bx + px + sx, my = floor + 64 - rise + sy;
        Sprite(e, kMiniWing, 0, mx - 7, my + 19, ms, ms, -flap, Grey(e, 160));
        Sprite(e, kMiniWing, 0, mx + 25, my + 28, -ms, ms, flap, Grey(e, 160));
        Sprite(e, kMiniDragon, 0, mx, my, ms, ms, 0, Grey(e, 160));
        e[mini_dragon_mouth_x] = mx;
        e[mini_dragon_mouth_y] = my;
    }
    e.line(4);
    const double base = tx + k2;
    for (double i = 1; i < kSegments; i += 1) {
        const double nx = base + ((hx - base) / kSegments) * i;
        const double ny = ty + ((hy - ty) / kSegments) * i + (-48 * sin360(e, (180 / kSegments) * i));
        const double g = std::trunc(192 + i * e[head_size] * 12.8);
        Sprite(e, kNeck, 0, nx, ny, s, s, 0, Grey(e, g));
    }
}

// Only the inherited event.
KK_EVENT_OF(red_dragon_body_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::red_dragon_body_ob
