// bounding_knife, the bouncing knife. It flies straight at ten pixels a
// step (ten sub-steps of `move_speed`) and rebounds off front-tile walls
// and the edges of the view, holding a short pose at each rebound. Its
// seventh rebound, or its first at an age of 90 steps or more, drops it:
// it falls, hopping and spinning, blinks from `life` 60 and is gone at 120.
// Until then it hurts every enemy in a circle of 24 pixels about it and
// along the track it has flown since its last rebound, each shape with a
// cool-down of its own. In the heroine's time stop it freezes, and knives
// that overlap push each other apart.
//
// The launcher sets `set_dir` (0 down, 90 right, 180 up, 270 left) and, if
// it wants, `move_speed` right after creating it.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::bounding_knife {

using namespace game::scripts;
using namespace game::weapons;

constexpr double kBkFlightSound = 190;

game::Var x_velos("x_velos"), y_velos("y_velos"), collision_interval2("collision_interval2"),
    interval_count2("interval_count2");
game::Builtin fn_audio_stop_sound("audio_stop_sound");

double BouncerSin(Ev& e, double d) {
    return sin360(e, d);
}
double BouncerCos(Ev& e, double d) {
    return cos360(e, d);
}
bool BouncerSolid(Ev& e, double x, double y) {
    return Eq(Num(e.script(vsl_Script_TestCollision, x, y)), 1);
}
bool BouncerFree(Ev& e, double x, double y) {
    return Eq(Num(e.script(vsl_Script_TestCollision, x, y)), 0);
}
void BouncerAdd(Ev& e, const VarCell& var, double by) {
    e[var] += by;
}
void BouncerFaceFlight(Ev& e) {
    e[bv_image_angle] = e[set_dir] + 180 + e[second_angle];
}

// The bounce pose: frames 1 to 3, unrotated; at 7 the next leg begins at
// the rebound point.
void BouncerPose(Ev& e, double s) {
    BouncerAdd(e, bound_anim_count, 1 * s);
    const double n = e[bound_anim_count];
    if (Eq(n, 1)) {
        e[bv_image_index] = 1;
        e[bv_image_angle] = 0;
    }
    if (Eq(n, 3)) e[bv_image_index] = 2;
    if (Eq(n, 5)) e[bv_image_index] = 3;
    if (Ge(n, 7)) {
        e[bv_image_index] = 0;
        e[bound_anim_count] = 0;
        e[bound] = 0;
        BouncerFaceFlight(e);
        e[start_x] = e[temp_x];
        e[start_y] = e[temp_y];
        e[sound] = 0;
    }
}

// The new course mirrored about the line w (in point_direction's terms).
void BouncerMirror(Ev& e, double w) {
    e[set_dir] = w - ((e[set_dir] + 180) - w);
}
void BouncerMark(Ev& e) {
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[bound_on] = 1;
}

// Off a wall: back out, find the wall's line from two rails beside the
// knife, and mirror the course about it.
void BouncerWall(Ev& e, double s) {
    const double d = e[set_dir], v = e[move_speed] * s;
    const double dx = BouncerSin(e, d), dy = BouncerCos(e, d);
    for (int32_t i = 0; i < 10; ++i) {
        if (BouncerFree(e, e[bv_x] + dx * 5, e[bv_y] + dy * 5)) break;
        e[bv_x] -= dx * v;
        e[bv_y] -= dy * v;
    }
    const double x = e[bv_x], y = e[bv_y];
    const double lx = x + BouncerSin(e, d + 90) * 10, ly = y + BouncerCos(e, d + 90) * 10;
    const double rx = x + BouncerSin(e, d - 90) * 10, ry = y + BouncerCos(e, d - 90) * 10;
    double ax = lx, ay = ly, bx = rx, by = ry;
    for (int32_t i = -20; i < 20; ++i) {
        if (BouncerFree(e, lx + dx * i, ly + dy * i)) {
            ax = lx + dx * i;
            ay = ly + dy * i;
        }
        if (BouncerFree(e, rx + dx * i, ry + dy * i)) {
            bx = rx + dx * i;
            by = ry + dy * i;
        }
    }
    e[temp_x] = x;
    e[temp_y] = y;
    BouncerMirror(e, Num(e.call(fn_point_direction, ax, ay, bx, by)));
    e[bound_on] = 1;
}

// The view's edges: clamped onto the edge it passed moving outwards, and
// mirrored about it.
void BouncerEdges(Ev& e) {
    const double xx_ = WpOf(e.self, obj_gauge, xx), yy_ = WpOf(e.self, obj_gauge, yy);
    if (Gt(BouncerSin(e, e[set_dir]), 0) && Gt(e[bv_x], xx_ + 640)) {
        e[bv_x] = xx_ + 640;
        BouncerMirror(e, 270);
        BouncerMark(e);
    }
    if (Lt(BouncerSin(e, e[set_dir]), 0) && Lt(e[bv_x], xx_)) {
        e[bv_x] = xx_;
        BouncerMirror(e, 90);
        BouncerMark(e);
    }
    if (Gt(BouncerCos(e, e[set_dir]), 0) && Gt(e[bv_y], yy_ + 360)) {
        e[bv_y] = yy_ + 360;
        BouncerMirror(e, 0);
        BouncerMark(e);
    }
    if (Lt(BouncerCos(e, e[set_dir]), 0) && Lt(e[bv_y], yy_)) {
        e[bv_y] = yy_;
        BouncerMirror(e, 180);
        BouncerMark(e);
    }
}

// A rebound in this step's flight: the knife stays where the step began
// and poses; the last rebound drops it at three times its speed.
void BouncerBook(Ev& e, double ox, double oy) {
    WpRequest(loop_audio_1045);
    e[bv_x] = ox;
    e[bv_y] = oy;
    BouncerAdd(e, bound_count, 1);
    e[bound] = 1;
    if (Ge(e[bound_count], 7)) e[bound_end] = 1;
    if (Ge(e[bound_end_count], 90)) e[bound_end] = 1;
    if (e[bound_end]) {
        const double d = e[set_dir], v = e[move_speed] * 3;
        e[x_velo] = BouncerSin(e, d) * v;
        e[gravity_C] = BouncerCos(e, d) * v;
    }
    e[bound_on] = 0;
}

void BouncerFlight(Ev& e, double s) {
    if (Eq(e[sound], 0)) {
        e.call(fn_audio_stop_sound, kBkFlightSound);
        e.call(fn_audio_play_sound, kBkFlightSound, 10, 0);
        e[sound] = 1;
    }
    const double ox = e[bv_x], oy = e[bv_y];
    // All ten sub-steps run: after a rebound the knife stands, but the
    // walls and edges are still tested with the course it left.
    for (int32_t i = 0; i < 10; ++i) {
        const double d = e[set_dir];
        const double dx = BouncerSin(e, d), dy = BouncerCos(e, d);
        if (Eq(e[bound_on], 0)) {
            const double v = e[move_speed] * s;
            e[bv_x] += dx * v;
            e[bv_y] += dy * v;
        }
        const double x = e[bv_x], y = e[bv_y];
        if (!Eq(Num(e.call(fn_tilemap_get_at_pixel, e[collision_Tiles2], x, y)), 0) &&
            BouncerSolid(e, x + dx * 5, y + dy * 5))
            BouncerWall(e, s);
        BouncerEdges(e);
    }
    if (Eq(e[bound_on], 1)) BouncerBook(e, ox, oy);
}

// Falling: hopping off floors, bouncing off walls and ceilings, spinning,
// blinking from 60 and gone at 120 (the step still runs to its end).
void BouncerFall(Ev& e, double s) {
    BouncerAdd(e, life, 1 * s);
    if (Ge(e[life], 120)) WpDestroy(e);
    if (Ge(e[life], 60)) e[bv_image_alpha] = 0.5 + BouncerSin(e, e[life] * 90) * 0.5;
    if (Lt(e[gravity_C], 8)) BouncerAdd(e, gravity_C, 0.1);
    const auto x = [&] { return e[bv_x]; };
    const auto y = [&] { return e[bv_y]; };
    BouncerAdd(e, bv_x, e[x_velo] * s);
    for (double side : {5.0, -5.0}) {
        const double vx = e[x_velo];
        if (!(side > 0 ? Gt(vx, 0) : Lt(vx, 0)) || !BouncerSolid(e, x() + side, y())) continue;
        BouncerAdd(e, bv_x, -vx * s);
        e[x_velo] = 0 - vx * 0.9;
        for (int32_t i = 0; i < 10; ++i)
            if (BouncerFree(e, x() + side, y())) BouncerAdd(e, bv_x, side > 0 ? -1 : 1);
    }
    BouncerAdd(e, bv_y, e[gravity_C] * s);
    if (Gt(e[gravity_C], 0) && BouncerSolid(e, x(), y() + 5)) {
        BouncerAdd(e, bv_y, -e[gravity_C] * s);
        e[gravity_C] = 0 - e[gravity_C] * 0.5;
        if (Gt(e[gravity_C], -1.5)) e[gravity_C] = -2;
        for (int32_t i = 0; i < 10; ++i)
            if (BouncerFree(e, x(), y() + 5)) BouncerAdd(e, bv_y, -1);
    }
    if (Lt(e[gravity_C], 0) && BouncerSolid(e, x(), y() - 5)) {
        BouncerAdd(e, bv_y, -e[gravity_C] * s);
        e[gravity_C] = 0 - e[gravity_C] * 0.98;
        for (int32_t i = 0; i < 10; ++i)
            if (BouncerFree(e, x(), y() - 5)) BouncerAdd(e, bv_y, 1);
    }
    BouncerAdd(e, second_angle, Lt(e[x_velo], 0) ? e[second_rot] : -e[second_rot]);
}

void BouncerCircleHit(CInstance* self, CInstance* other, int32_t e_) {
    Ev e(self, other);
    BladeFeedback(e, e_, WpOf(self, obj_player, atk_power) * 1.7);
}
void BouncerTrackHit(CInstance* self, CInstance* other, int32_t e_) {
    Ev e(self, other);
    BladeFeedback(e, e_, WpOf(self, obj_player, atk_power) * 0.5);
}
void BouncerCircleCool(CInstance* self, CInstance* other, int32_t) {
    Ev e(self, other);
    e[collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
}
void BouncerTrackCool(CInstance* self, CInstance* other, int32_t) {
    Ev e(self, other);
    e[collision_interval2] = 1;
    e.script(vsl_Script_window_shake, 1);
}

WeaponHitRow BouncerRow(Ev& e, double factor, WeaponHook feedback, WeaponHook postHit) {
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(e.self, obj_player, atk_power) * factor;
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 2;
    row.rumble = false;
    row.statusPanel = false;
    row.feedback = feedback;
    row.postHit = postHit;
    return row;
}

// A cool-down pair: a hit counts 1 in its step, the shape rests three more.
void BouncerCool(Ev& e, const VarCell& interval, const VarCell& count) {
    if (!Eq(e[interval], 1)) return;
    BouncerAdd(e, count, 1);
    if (Gt(e[count], 3)) {
        e[count] = 0;
        e[interval] = 0;
    }
}

// The circle about the knife, then the track since its last rebound (10
// pixels or longer), both off during her time stop.
void BouncerHits(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    if (Eq(e[collision_interval], 0) && !e.of(obj_player)[pause_])
        WeaponHitCircle(e, x, y, 24, BouncerRow(e, 1.7, BouncerCircleHit, BouncerCircleCool));
    BouncerCool(e, collision_interval, interval_count);
    const double sx = e[start_x], sy = e[start_y];
    if (Eq(e[collision_interval2], 0) && !e.of(obj_player)[pause_] &&
        Ge(Num(e.call(fn_point_distance, sx, sy, double(e[bv_x]), double(e[bv_y]))), 10))
        WeaponHitSegment(e, sx, sy, e[bv_x], e[bv_y], BouncerRow(e, 0.5, BouncerTrackHit, BouncerTrackCool));
    BouncerCool(e, collision_interval2, interval_count2);
}

} // namespace game::weapons::bounding_knife

extern "C" namespace game::weapons::bounding_knife {

    void vsl_Object_bounding_knife_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        WpPreCreate(e);
    }

    // Flying down at one pixel a sub-step until the launcher says otherwise;
    // the first leg starts where it is made.
    extern "C" void vsl_Object_bounding_knife_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        for (auto [var, value] : {std::pair<const VarCell*, double>{&set_dir, 0},
                                  {&move_speed, 1},
                                  {&x_velos, 0},
                                  {&y_velos, 0},
                                  {&x_velo, 0},
                                  {&gravity_C, 0},
                                  {&bound, 0},
                                  {&bound_anim_count, 0},
                                  {&bound_count, 0},
                                  {&bound_on, 0},
                                  {&bound_end, 0},
                                  {&bound_end_count, 0},
                                  {&second_angle, 0}})
            e[*var] = value;
        e[second_rot] = random_range(e, 7, 13);
        e[life] = 0;
        e[sound] = 0;
        for (const VarCell* at : {&start_x, &temp_x})
            e[*at] = e[bv_x];
        for (const VarCell* at : {&start_y, &temp_y})
            e[*at] = e[bv_y];
        e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
        e[collision_Tiles2] = e.call(fn_layer_tilemap_get_id, "tile_map1_front");
        for (const VarCell* zero :
             {&watar_in, &collision_interval, &interval_count, &collision_interval2, &interval_count2})
            e[*zero] = 0;
    }

    // One step, in its fixed order: the pause, the time stop's push-apart and
    // freeze, then the pose or the leg with its flight or fall, the hits, the
    // age and the water.
    extern "C" void vsl_Object_bounding_knife_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (WpPaused(e)) return;
        BladePushApart(e, obj_bounding_knife, 1.5, true, 14, x_velos, y_velos);
        if (WpTimeStopped(e)) {
            if (Eq(e[bound], 0)) BouncerFaceFlight(e);
            return;
        }
        const double s = global[slow_speed];
        e[bv_depth] = 110;
        e[bv_image_speed] = 0;
        if (Eq(e[bound], 1)) {
            BouncerPose(e, s);
        } else if (Eq(e[bound], 0)) {
            e[start_x] = e[temp_x];
            e[start_y] = e[temp_y];
            e[bv_image_index] = 0;
            BouncerFaceFlight(e);
            if (e[bound_end])
                BouncerFall(e, s);
            else
                BouncerFlight(e, s);
        }
        if (Lt(e[life], 60)) BouncerHits(e);
        BouncerAdd(e, bound_end_count, 1 * s);
        WpWater(e);
    }

    // The glowing trail of the current leg (shrinking into the knife during
    // the bounce pose, none once it falls), then the knife.
    extern "C" void vsl_Object_bounding_knife_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        const bool pose = Truthy(e[bound]);
        if (pose || !e[bound_end]) {
            const ScriptValue sx = e[start_x], sy = e[start_y], x = e[bv_x], y = e[bv_y];
            const float a = static_cast<float>(Num(e.call(fn_point_direction, sx, sy, x, y))) + 90.0f;
            const double length = Num(e.call(fn_point_distance, sx, sy, x, y));
            const double ux = BouncerSin(e, a), uy = BouncerCos(e, a);
            const double n = e[bound_anim_count];
            const double shown = pose ? length / 7 * (7 - n) : length;
            double e_ = Num(sx), f = Num(sy);
            if (pose) {
                e_ = Num(sx) + ux * length / 7 * n;
                f = Num(sy) + uy * length / 7 * n;
            }
            const double step = shown / 10;
            const double side[2][2] = {{BouncerSin(e, a + 90) * 8, BouncerCos(e, a + 90) * 8},
                                       {BouncerSin(e, a - 90) * 8, BouncerCos(e, a - 90) * 8}};
            for (int32_t i = 0; i < 10; ++i) {
                const double t = 0.1 * i;
                e.call(fn_draw_set_alpha, 0.5 + 0.05 * i);
                const ScriptValue colour = e.call(fn_make_colour_rgb, std::trunc(39 + 216 * t),
                                                  std::trunc(11 * t), std::trunc(12 + 80 * t));
                e.call(fn_draw_set_colour, colour);
                const double e2 = e_ + ux * step, f2 = f + uy * step;
                e.call(fn_draw_line_width, e_, f, e2, f2, 7);
                for (const auto& o : side)
                    e.call(fn_draw_line_width, e_ + o[0], f + o[1], e2 + o[0], f2 + o[1], 2);
                e_ = e2;
                f = f2;
            }
        }
        e.call(fn_draw_set_alpha, 1);
        e.call(fn_draw_set_colour, 16777215);
        e.call(fn_draw_self);
    }

} // namespace game::weapons::bounding_knife
