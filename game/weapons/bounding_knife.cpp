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
using namespace game::scripts;
using namespace game::weapons;

namespace {

constexpr double kBkFlightSound = 190;

game::Var bk_x_velos("x_velos"), bk_y_velos("y_velos"), bk_sound("sound"), bk_start_x("start_x"),
    bk_start_y("start_y"), bk_temp_x("temp_x"), bk_temp_y("temp_y"),
    bk_collision_interval2("collision_interval2"), bk_interval_count2("interval_count2");
game::Builtin bkf_audio_stop_sound("audio_stop_sound"), bkf_draw_set_colour("draw_set_colour"),
    bkf_draw_line_width("draw_line_width");

double BouncerSin(CInstance* self, CInstance* other, double d) {
    return WpSin360(self, other, d);
}
double BouncerCos(CInstance* self, CInstance* other, double d) {
    return WpCos360(self, other, d);
}
bool BouncerSolid(CInstance* self, CInstance* other, double x, double y) {
    return Eq(Num(CallScript(vsl_Script_TestCollision, self, other, Real(x), Real(y))), 1);
}
bool BouncerFree(CInstance* self, CInstance* other, double x, double y) {
    return Eq(Num(CallScript(vsl_Script_TestCollision, self, other, Real(x), Real(y))), 0);
}
void BouncerAdd(CInstance* self, const VarCell& var, double by) {
    WpPut(self, var, WpGet(self, var) + by);
}
void BouncerFaceFlight(CInstance* self) {
    WpPut(self, bv_image_angle, WpGet(self, wp_set_dir) + 180 + WpGet(self, wp_second_angle));
}

// The bounce pose: frames 1 to 3, unrotated; at 7 the next leg begins at
// the rebound point.
void BouncerPose(CInstance* self, double s) {
    BouncerAdd(self, wp_bound_anim_count, 1 * s);
    const double n = WpGet(self, wp_bound_anim_count);
    if (Eq(n, 1)) {
        WpPut(self, bv_image_index, 1);
        WpPut(self, bv_image_angle, 0);
    }
    if (Eq(n, 3)) WpPut(self, bv_image_index, 2);
    if (Eq(n, 5)) WpPut(self, bv_image_index, 3);
    if (Ge(n, 7)) {
        WpPut(self, bv_image_index, 0);
        WpPut(self, wp_bound_anim_count, 0);
        WpPut(self, wp_bound, 0);
        BouncerFaceFlight(self);
        Set(self, bk_start_x, Get(self, bk_temp_x));
        Set(self, bk_start_y, Get(self, bk_temp_y));
        WpPut(self, bk_sound, 0);
    }
}

// The new course mirrored about the line w (in point_direction's terms).
void BouncerMirror(CInstance* self, double w) {
    WpPut(self, wp_set_dir, w - ((WpGet(self, wp_set_dir) + 180) - w));
}
void BouncerMark(CInstance* self) {
    Set(self, bk_temp_x, Get(self, bv_x));
    Set(self, bk_temp_y, Get(self, bv_y));
    WpPut(self, wp_bound_on, 1);
}

// Off a wall: back out, find the wall's line from two rails beside the
// knife, and mirror the course about it.
void BouncerWall(CInstance* self, CInstance* other, double s) {
    const double d = WpGet(self, wp_set_dir), v = WpGet(self, wp_move_speed) * s;
    const double dx = BouncerSin(self, other, d), dy = BouncerCos(self, other, d);
    for (int32_t i = 0; i < 10; ++i) {
        if (BouncerFree(self, other, WpGet(self, bv_x) + dx * 5, WpGet(self, bv_y) + dy * 5)) break;
        WpPut(self, bv_x, WpGet(self, bv_x) - dx * v);
        WpPut(self, bv_y, WpGet(self, bv_y) - dy * v);
    }
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    const double lx = x + BouncerSin(self, other, d + 90) * 10, ly = y + BouncerCos(self, other, d + 90) * 10;
    const double rx = x + BouncerSin(self, other, d - 90) * 10, ry = y + BouncerCos(self, other, d - 90) * 10;
    double ax = lx, ay = ly, bx = rx, by = ry;
    for (int32_t i = -20; i < 20; ++i) {
        if (BouncerFree(self, other, lx + dx * i, ly + dy * i)) {
            ax = lx + dx * i;
            ay = ly + dy * i;
        }
        if (BouncerFree(self, other, rx + dx * i, ry + dy * i)) {
            bx = rx + dx * i;
            by = ry + dy * i;
        }
    }
    Set(self, bk_temp_x, Real(x));
    Set(self, bk_temp_y, Real(y));
    BouncerMirror(self, Num(Call(self, other, fn_point_direction, Real(ax), Real(ay), Real(bx), Real(by))));
    WpPut(self, wp_bound_on, 1);
}

// The view's edges: clamped onto the edge it passed moving outwards, and
// mirrored about it.
void BouncerEdges(CInstance* self, CInstance* other) {
    const double xx = WpOf(self, obj_gauge, wp_xx), yy = WpOf(self, obj_gauge, wp_yy);
    if (Gt(BouncerSin(self, other, WpGet(self, wp_set_dir)), 0) && Gt(WpGet(self, bv_x), xx + 640)) {
        WpPut(self, bv_x, xx + 640);
        BouncerMirror(self, 270);
        BouncerMark(self);
    }
    if (Lt(BouncerSin(self, other, WpGet(self, wp_set_dir)), 0) && Lt(WpGet(self, bv_x), xx)) {
        WpPut(self, bv_x, xx);
        BouncerMirror(self, 90);
        BouncerMark(self);
    }
    if (Gt(BouncerCos(self, other, WpGet(self, wp_set_dir)), 0) && Gt(WpGet(self, bv_y), yy + 360)) {
        WpPut(self, bv_y, yy + 360);
        BouncerMirror(self, 0);
        BouncerMark(self);
    }
    if (Lt(BouncerCos(self, other, WpGet(self, wp_set_dir)), 0) && Lt(WpGet(self, bv_y), yy)) {
        WpPut(self, bv_y, yy);
        BouncerMirror(self, 180);
        BouncerMark(self);
    }
}

// A rebound in this step's flight: the knife stays where the step began
// and poses; the last rebound drops it at three times its speed.
void BouncerBook(CInstance* self, CInstance* other, double ox, double oy) {
    WpRequest(wp_loop_audio_1045);
    WpPut(self, bv_x, ox);
    WpPut(self, bv_y, oy);
    BouncerAdd(self, wp_bound_count, 1);
    WpPut(self, wp_bound, 1);
    if (Ge(WpGet(self, wp_bound_count), 7)) WpPut(self, wp_bound_end, 1);
    if (Ge(WpGet(self, wp_bound_end_count), 90)) WpPut(self, wp_bound_end, 1);
    if (Truthy(Get(self, wp_bound_end))) {
        const double d = WpGet(self, wp_set_dir), v = WpGet(self, wp_move_speed) * 3;
        WpPut(self, wp_x_velo, BouncerSin(self, other, d) * v);
        WpPut(self, wp_gravity_C, BouncerCos(self, other, d) * v);
    }
    WpPut(self, wp_bound_on, 0);
}

void BouncerFlight(CInstance* self, CInstance* other, double s) {
    if (Eq(WpGet(self, bk_sound), 0)) {
        Call(self, other, bkf_audio_stop_sound, Real(kBkFlightSound));
        Call(self, other, fn_audio_play_sound, Real(kBkFlightSound), Real(10), Real(0));
        WpPut(self, bk_sound, 1);
    }
    const double ox = WpGet(self, bv_x), oy = WpGet(self, bv_y);
    // All ten sub-steps run: after a rebound the knife stands, but the
    // walls and edges are still tested with the course it left.
    for (int32_t i = 0; i < 10; ++i) {
        const double d = WpGet(self, wp_set_dir);
        const double dx = BouncerSin(self, other, d), dy = BouncerCos(self, other, d);
        if (Eq(WpGet(self, wp_bound_on), 0)) {
            const double v = WpGet(self, wp_move_speed) * s;
            WpPut(self, bv_x, WpGet(self, bv_x) + dx * v);
            WpPut(self, bv_y, WpGet(self, bv_y) + dy * v);
        }
        const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
        if (!Eq(Num(Call(self, other, fn_tilemap_get_at_pixel, Get(self, wp_collision_Tiles2), Real(x),
                         Real(y))),
                0) &&
            BouncerSolid(self, other, x + dx * 5, y + dy * 5))
            BouncerWall(self, other, s);
        BouncerEdges(self, other);
    }
    if (Eq(WpGet(self, wp_bound_on), 1)) BouncerBook(self, other, ox, oy);
}

// Falling: hopping off floors, bouncing off walls and ceilings, spinning,
// blinking from 60 and gone at 120 (the step still runs to its end).
void BouncerFall(CInstance* self, CInstance* other, double s) {
    BouncerAdd(self, wp_life, 1 * s);
    if (Ge(WpGet(self, wp_life), 120)) WpDestroy(self, other);
    if (Ge(WpGet(self, wp_life), 60))
        WpPut(self, bv_image_alpha, 0.5 + BouncerSin(self, other, WpGet(self, wp_life) * 90) * 0.5);
    if (Lt(WpGet(self, wp_gravity_C), 8)) BouncerAdd(self, wp_gravity_C, 0.1);
    const auto x = [&] { return WpGet(self, bv_x); };
    const auto y = [&] { return WpGet(self, bv_y); };
    BouncerAdd(self, bv_x, WpGet(self, wp_x_velo) * s);
    for (double side : {5.0, -5.0}) {
        const double vx = WpGet(self, wp_x_velo);
        if (!(side > 0 ? Gt(vx, 0) : Lt(vx, 0)) || !BouncerSolid(self, other, x() + side, y())) continue;
        BouncerAdd(self, bv_x, -vx * s);
        WpPut(self, wp_x_velo, 0 - vx * 0.9);
        for (int32_t i = 0; i < 10; ++i)
            if (BouncerFree(self, other, x() + side, y())) BouncerAdd(self, bv_x, side > 0 ? -1 : 1);
    }
    BouncerAdd(self, bv_y, WpGet(self, wp_gravity_C) * s);
    if (Gt(WpGet(self, wp_gravity_C), 0) && BouncerSolid(self, other, x(), y() + 5)) {
        BouncerAdd(self, bv_y, -WpGet(self, wp_gravity_C) * s);
        WpPut(self, wp_gravity_C, 0 - WpGet(self, wp_gravity_C) * 0.5);
        if (Gt(WpGet(self, wp_gravity_C), -1.5)) WpPut(self, wp_gravity_C, -2);
        for (int32_t i = 0; i < 10; ++i)
            if (BouncerFree(self, other, x(), y() + 5)) BouncerAdd(self, bv_y, -1);
    }
    if (Lt(WpGet(self, wp_gravity_C), 0) && BouncerSolid(self, other, x(), y() - 5)) {
        BouncerAdd(self, bv_y, -WpGet(self, wp_gravity_C) * s);
        WpPut(self, wp_gravity_C, 0 - WpGet(self, wp_gravity_C) * 0.98);
        for (int32_t i = 0; i < 10; ++i)
            if (BouncerFree(self, other, x(), y() - 5)) BouncerAdd(self, bv_y, 1);
    }
    BouncerAdd(self, wp_second_angle,
               Lt(WpGet(self, wp_x_velo), 0) ? WpGet(self, wp_second_rot) : -WpGet(self, wp_second_rot));
}

void BouncerCircleHit(CInstance* self, CInstance* other, int32_t e) {
    BladeFeedback(self, other, e, WpOf(self, obj_player, wp_atk_power) * 1.7);
}
void BouncerTrackHit(CInstance* self, CInstance* other, int32_t e) {
    BladeFeedback(self, other, e, WpOf(self, obj_player, wp_atk_power) * 0.5);
}
void BouncerCircleCool(CInstance* self, CInstance* other, int32_t) {
    WpPut(self, wp_collision_interval, 1);
    CallScript(vsl_Script_window_shake, self, other, Real(1));
}
void BouncerTrackCool(CInstance* self, CInstance* other, int32_t) {
    WpPut(self, bk_collision_interval2, 1);
    CallScript(vsl_Script_window_shake, self, other, Real(1));
}

WeaponHitRow BouncerRow(CInstance* self, double factor, WeaponHook feedback, WeaponHook postHit) {
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(self, obj_player, wp_atk_power) * factor;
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
void BouncerCool(CInstance* self, const VarCell& interval, const VarCell& count) {
    if (!Eq(WpGet(self, interval), 1)) return;
    BouncerAdd(self, count, 1);
    if (Gt(WpGet(self, count), 3)) {
        WpPut(self, count, 0);
        WpPut(self, interval, 0);
    }
}

// The circle about the knife, then the track since its last rebound (10
// pixels or longer), both off during her time stop.
void BouncerHits(CInstance* self, CInstance* other) {
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    if (Eq(WpGet(self, wp_collision_interval), 0) && !Truthy(GetOf(self, obj_player, v_pause)))
        WeaponHitCircle(self, other, x, y, 24, BouncerRow(self, 1.7, BouncerCircleHit, BouncerCircleCool));
    BouncerCool(self, wp_collision_interval, wp_interval_count);
    const double sx = WpGet(self, bk_start_x), sy = WpGet(self, bk_start_y);
    if (Eq(WpGet(self, bk_collision_interval2), 0) && !Truthy(GetOf(self, obj_player, v_pause)) &&
        Ge(Num(Call(self, other, wpf_point_distance, Real(sx), Real(sy), Real(WpGet(self, bv_x)),
                    Real(WpGet(self, bv_y)))),
           10))
        WeaponHitSegment(self, other, sx, sy, WpGet(self, bv_x), WpGet(self, bv_y),
                         BouncerRow(self, 0.5, BouncerTrackHit, BouncerTrackCool));
    BouncerCool(self, bk_collision_interval2, bk_interval_count2);
}

} // namespace

void vsl_Object_bounding_knife_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_knife_PreCreate_0");
    WpPreCreate(self, other);
}

// Flying down at one pixel a sub-step until the launcher says otherwise;
// the first leg starts where it is made.
void vsl_Object_bounding_knife_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_knife_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&wp_set_dir, 0},
                              {&wp_move_speed, 1},
                              {&bk_x_velos, 0},
                              {&bk_y_velos, 0},
                              {&wp_x_velo, 0},
                              {&wp_gravity_C, 0},
                              {&wp_bound, 0},
                              {&wp_bound_anim_count, 0},
                              {&wp_bound_count, 0},
                              {&wp_bound_on, 0},
                              {&wp_bound_end, 0},
                              {&wp_bound_end_count, 0},
                              {&wp_second_angle, 0}})
        WpPut(self, *var, value);
    WpPut(self, wp_second_rot, WpRandom(self, other, 7, 13));
    WpPut(self, wp_life, 0);
    WpPut(self, bk_sound, 0);
    for (const VarCell* at : {&bk_start_x, &bk_temp_x})
        Set(self, *at, Get(self, bv_x));
    for (const VarCell* at : {&bk_start_y, &bk_temp_y})
        Set(self, *at, Get(self, bv_y));
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("Collision_map")));
    Set(self, wp_collision_Tiles2, Call(self, other, fn_layer_tilemap_get_id, Text("tile_map1_front")));
    for (const VarCell* zero : {&wp_watar_in, &wp_collision_interval, &wp_interval_count,
                                &bk_collision_interval2, &bk_interval_count2})
        WpPut(self, *zero, 0);
}

// One step, in its fixed order: the pause, the time stop's push-apart and
// freeze, then the pose or the leg with its flight or fall, the hits, the
// age and the water.
void vsl_Object_bounding_knife_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_knife_Step_0");
    if (WpPaused(self, other)) return;
    BladePushApart(self, other, obj_bounding_knife, 1.5, true, 14, bk_x_velos, bk_y_velos);
    if (WpTimeStopped(self, other)) {
        if (Eq(WpGet(self, wp_bound), 0)) BouncerFaceFlight(self);
        return;
    }
    const double s = NumGlobal(v_slow_speed);
    WpPut(self, bv_depth, 110);
    WpPut(self, bv_image_speed, 0);
    if (Eq(WpGet(self, wp_bound), 1)) {
        BouncerPose(self, s);
    } else if (Eq(WpGet(self, wp_bound), 0)) {
        Set(self, bk_start_x, Get(self, bk_temp_x));
        Set(self, bk_start_y, Get(self, bk_temp_y));
        WpPut(self, bv_image_index, 0);
        BouncerFaceFlight(self);
        if (Truthy(Get(self, wp_bound_end)))
            BouncerFall(self, other, s);
        else
            BouncerFlight(self, other, s);
    }
    if (Lt(WpGet(self, wp_life), 60)) BouncerHits(self, other);
    BouncerAdd(self, wp_bound_end_count, 1 * s);
    WpWater(self, other);
}

// The glowing trail of the current leg (shrinking into the knife during
// the bounce pose, none once it falls), then the knife.
void vsl_Object_bounding_knife_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_knife_Draw_0");
    const bool pose = Truthy(Get(self, wp_bound));
    if (pose || !Truthy(Get(self, wp_bound_end))) {
        const ScriptValue sx = Get(self, bk_start_x), sy = Get(self, bk_start_y), x = Get(self, bv_x),
                          y = Get(self, bv_y);
        const float a = static_cast<float>(Num(Call(self, other, fn_point_direction, sx, sy, x, y))) + 90.0f;
        const double length = Num(Call(self, other, wpf_point_distance, sx, sy, x, y));
        const double ux = BouncerSin(self, other, a), uy = BouncerCos(self, other, a);
        const double n = WpGet(self, wp_bound_anim_count);
        const double shown = pose ? length / 7 * (7 - n) : length;
        double e = Num(sx), f = Num(sy);
        if (pose) {
            e = Num(sx) + ux * length / 7 * n;
            f = Num(sy) + uy * length / 7 * n;
        }
        const double step = shown / 10;
        const double side[2][2] = {
            {BouncerSin(self, other, a + 90) * 8, BouncerCos(self, other, a + 90) * 8},
            {BouncerSin(self, other, a - 90) * 8, BouncerCos(self, other, a - 90) * 8}};
        for (int32_t i = 0; i < 10; ++i) {
            const double t = 0.1 * i;
            Call(self, other, wpf_draw_set_alpha, Real(0.5 + 0.05 * i));
            const ScriptValue colour = Call(self, other, fn_make_colour_rgb, Real(std::trunc(39 + 216 * t)),
                                            Real(std::trunc(11 * t)), Real(std::trunc(12 + 80 * t)));
            Call(self, other, bkf_draw_set_colour, colour);
            const double e2 = e + ux * step, f2 = f + uy * step;
            Call(self, other, bkf_draw_line_width, Real(e), Real(f), Real(e2), Real(f2), Real(7));
            for (const auto& o : side)
                Call(self, other, bkf_draw_line_width, Real(e + o[0]), Real(f + o[1]), Real(e2 + o[0]),
                     Real(f2 + o[1]), Real(2));
            e = e2;
            f = f2;
        }
    }
    Call(self, other, wpf_draw_set_alpha, Real(1));
    Call(self, other, bkf_draw_set_colour, Real(16777215));
    Call(self, other, wpf_draw_self);
}
