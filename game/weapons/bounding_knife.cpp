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

#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::bounding_knife {

constexpr double kFlightSound = 190;

game::Var x_velos("x_velos"), y_velos("y_velos"), collision_interval2("collision_interval2"),
    interval_count2("interval_count2");
game::Builtin fn_audio_stop_sound("audio_stop_sound");

// The level's collision test: 1 is a wall, 0 is free.
bool Solid(Ev& e, double x, double y) {
    return Eq(Num(e.script(vsl_Script_TestCollision, x, y)), 1);
}
bool Free(Ev& e, double x, double y) {
    return Eq(Num(e.script(vsl_Script_TestCollision, x, y)), 0);
}
void FaceFlight(Ev& e) {
    e[bv_image_angle] = e[set_dir] + 180 + e[second_angle];
}

// The bounce pose: frames 1 to 3, unrotated; at 7 the next leg begins at
// the rebound point.
void Pose(Ev& e, double s) {
    e[bound_anim_count] += 1 * s;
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
        FaceFlight(e);
        e[start_x] = e[temp_x];
        e[start_y] = e[temp_y];
        e[sound] = 0;
    }
}

// The new course mirrored about the line w (in point_direction's terms).
void Mirror(Ev& e, double w) {
    e[set_dir] = w - ((e[set_dir] + 180) - w);
}
void Mark(Ev& e) {
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[bound_on] = 1;
}

// Off a wall: back out, find the wall's line from two rails beside the
// knife, and mirror the course about it.
void Wall(Ev& e, double s) {
    const double d = e[set_dir], v = e[move_speed] * s;
    const double dx = sin360(e, d), dy = cos360(e, d);
    for (int32_t i = 0; i < 10; ++i) {
        if (Free(e, e[bv_x] + dx * 5, e[bv_y] + dy * 5)) break;
        e[bv_x] -= dx * v;
        e[bv_y] -= dy * v;
    }
    const double x = e[bv_x], y = e[bv_y];
    const double lx = x + sin360(e, d + 90) * 10, ly = y + cos360(e, d + 90) * 10;
    const double rx = x + sin360(e, d - 90) * 10, ry = y + cos360(e, d - 90) * 10;
    double ax = lx, ay = ly, bx = rx, by = ry;
    for (int32_t i = -20; i < 20; ++i) {
        if (Free(e, lx + dx * i, ly + dy * i)) {
            ax = lx + dx * i;
            ay = ly + dy * i;
        }
        if (Free(e, rx + dx * i, ry + dy * i)) {
            bx = rx + dx * i;
            by = ry + dy * i;
        }
    }
    e[temp_x] = x;
    e[temp_y] = y;
    Mirror(e, e.call(fn_point_direction, ax, ay, bx, by));
    e[bound_on] = 1;
}

// The view's edges: clamped onto the edge it passed moving outwards, and
// mirrored about it; right, left, bottom, top.
struct Edge {
    bool vertical; // the bottom or top edge: the course's cosine and y
    bool far;      // the right or bottom edge, the view's size from its corner
    double size;
    double line; // the mirror line
};
constexpr Edge kEdges[] = {
    {false, true, 640, 270}, {false, false, 0, 90}, {true, true, 360, 0}, {true, false, 0, 180}};

void Edges(Ev& e) {
    const double viewX = e.of(obj_gauge)[xx], viewY = e.of(obj_gauge)[yy];
    for (const Edge& edge : kEdges) {
        const VarCell& at = edge.vertical ? bv_y : bv_x;
        const double corner = edge.vertical ? viewY : viewX;
        const double limit = edge.far ? corner + edge.size : corner;
        const double along = edge.vertical ? cos360(e, e[set_dir]) : sin360(e, e[set_dir]);
        if (!(edge.far ? Gt(along, 0) && Gt(e[at], limit) : Lt(along, 0) && Lt(e[at], limit))) continue;
        e[at] = limit;
        Mirror(e, edge.line);
        Mark(e);
    }
}

// A rebound in this step's flight: the knife stays where the step began
// and poses; the last rebound drops it at three times its speed.
void Book(Ev& e, double ox, double oy) {
    BladeRebound(e, ox, oy);
    if (Ge(e[bound_count], 7)) e[bound_end] = 1;
    if (Ge(e[bound_end_count], 90)) e[bound_end] = 1;
    if (e[bound_end]) {
        const double d = e[set_dir], v = e[move_speed] * 3;
        e[x_velo] = sin360(e, d) * v;
        e[gravity_C] = cos360(e, d) * v;
    }
    e[bound_on] = 0;
}

void Flight(Ev& e, double s) {
    if (Eq(e[sound], 0)) {
        e.call(fn_audio_stop_sound, kFlightSound);
        e.call(fn_audio_play_sound, kFlightSound, 10, 0);
        e[sound] = 1;
    }
    const double ox = e[bv_x], oy = e[bv_y];
    // All ten sub-steps run: after a rebound the knife stands, but the
    // walls and edges are still tested with the course it left.
    for (int32_t i = 0; i < 10; ++i) {
        const double d = e[set_dir];
        const double dx = sin360(e, d), dy = cos360(e, d);
        if (Eq(e[bound_on], 0)) {
            const double v = e[move_speed] * s;
            e[bv_x] += dx * v;
            e[bv_y] += dy * v;
        }
        const double x = e[bv_x], y = e[bv_y];
        if (!Eq(Num(e.call(fn_tilemap_get_at_pixel, e[collision_Tiles2], x, y)), 0) &&
            Solid(e, x + dx * 5, y + dy * 5))
            Wall(e, s);
        Edges(e);
    }
    if (Eq(e[bound_on], 1)) Book(e, ox, oy);
}

// Falling: hopping off floors, bouncing off walls and ceilings, spinning,
// blinking from 60 and gone at 120 (the step still runs to its end).
void Fall(Ev& e, double s) {
    e[life] += 1 * s;
    if (Ge(e[life], 120)) e.call(fn_instance_destroy);
    if (Ge(e[life], 60)) e[bv_image_alpha] = 0.5 + sin360(e, e[life] * 90) * 0.5;
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    const auto x = [&] { return e[bv_x]; };
    const auto y = [&] { return e[bv_y]; };
    e[bv_x] += e[x_velo] * s;
    for (double side : {5.0, -5.0}) {
        const double vx = e[x_velo];
        if (!(side > 0 ? Gt(vx, 0) : Lt(vx, 0)) || !Solid(e, x() + side, y())) continue;
        e[bv_x] -= vx * s;
        e[x_velo] = 0 - vx * 0.9;
        for (int32_t i = 0; i < 10; ++i)
            if (Free(e, x() + side, y())) e[bv_x] += side > 0 ? -1 : 1;
    }
    e[bv_y] += e[gravity_C] * s;
    if (Gt(e[gravity_C], 0) && Solid(e, x(), y() + 5)) {
        e[bv_y] -= e[gravity_C] * s;
        e[gravity_C] = 0 - e[gravity_C] * 0.5;
        if (Gt(e[gravity_C], -1.5)) e[gravity_C] = -2;
        for (int32_t i = 0; i < 10; ++i)
            if (Free(e, x(), y() + 5)) e[bv_y] -= 1;
    }
    if (Lt(e[gravity_C], 0) && Solid(e, x(), y() - 5)) {
        e[bv_y] -= e[gravity_C] * s;
        e[gravity_C] = 0 - e[gravity_C] * 0.98;
        for (int32_t i = 0; i < 10; ++i)
            if (Free(e, x(), y() - 5)) e[bv_y] += 1;
    }
    e[second_angle] += Lt(e[x_velo], 0) ? e[second_rot] : -e[second_rot];
}

void CircleHit(Ev& e, int32_t enemy) {
    BladeFeedback(e, enemy, e.of(obj_player)[atk_power] * 1.7);
}
void TrackHit(Ev& e, int32_t enemy) {
    BladeFeedback(e, enemy, e.of(obj_player)[atk_power] * 0.5);
}
void CircleCool(Ev& e, int32_t) {
    e[collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
}
void TrackCool(Ev& e, int32_t) {
    e[collision_interval2] = 1;
    e.script(vsl_Script_window_shake, 1);
}

WeaponHitRow Row(Ev& e, double factor, WeaponHook feedback, WeaponHook postHit) {
    WeaponHitRow row = BladeRow(e, factor, 2, feedback);
    row.postHit = postHit;
    return row;
}

// The circle about the knife, then the track since its last rebound (10
// pixels or longer), both off during her time stop; a hit counts 1 in its
// step, the shape rests three more.
void Hits(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    if (Eq(e[collision_interval], 0) && !e.of(obj_player)[pause_])
        WeaponHitCircle(e, x, y, 24, Row(e, 1.7, CircleHit, CircleCool));
    BladeCoolDown(e, collision_interval, interval_count, 3);
    const double sx = e[start_x], sy = e[start_y];
    if (Eq(e[collision_interval2], 0) && !e.of(obj_player)[pause_] &&
        Ge(e.call(fn_point_distance, sx, sy, double(e[bv_x]), double(e[bv_y])), 10))
        WeaponHitSegment(e, sx, sy, e[bv_x], e[bv_y], Row(e, 0.5, TrackHit, TrackCool));
    BladeCoolDown(e, collision_interval2, interval_count2, 3);
}

KK_EVENT_OF(bounding_knife, PreCreate_0, e.call(fn_event_inherited))

// Flying down at one pixel a sub-step until the launcher says otherwise;
// the first leg starts where it is made.
extern "C" void vsl_Object_bounding_knife_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_dir] = 0;
    e[move_speed] = 1;
    Zero(e, {&x_velos, &y_velos, &x_velo, &gravity_C, &bound, &bound_anim_count, &bound_count, &bound_on,
             &bound_end, &bound_end_count, &second_angle});
    e[second_rot] = random_range(e, 7, 13);
    e[life] = 0;
    e[sound] = 0;
    for (const VarCell* at : {&start_x, &temp_x})
        e[*at] = e[bv_x];
    for (const VarCell* at : {&start_y, &temp_y})
        e[*at] = e[bv_y];
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
    e[collision_Tiles2] = e.call(fn_layer_tilemap_get_id, "tile_map1_front");
    Zero(e, {&watar_in, &collision_interval, &interval_count, &collision_interval2, &interval_count2});
}

// One step, in its fixed order: the pause, the time stop's push-apart and
// freeze, then the pose or the leg with its flight or fall, the hits, the
// age and the water.
extern "C" void vsl_Object_bounding_knife_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    BladePushApart(e, obj_bounding_knife, 1.5, true, 14, x_velos, y_velos);
    if (e.script(vsl_Script_theworld)) {
        if (Eq(e[bound], 0)) FaceFlight(e);
        return;
    }
    const double s = global[slow_speed];
    e[bv_depth] = 110;
    e[bv_image_speed] = 0;
    if (Eq(e[bound], 1)) {
        Pose(e, s);
    } else if (Eq(e[bound], 0)) {
        e[start_x] = e[temp_x];
        e[start_y] = e[temp_y];
        e[bv_image_index] = 0;
        FaceFlight(e);
        if (e[bound_end])
            Fall(e, s);
        else
            Flight(e, s);
    }
    if (Lt(e[life], 60)) Hits(e);
    e[bound_end_count] += 1 * s;
    WpWater(e);
}

// The glowing trail of the current leg (shrinking into the knife during
// the bounce pose, none once it falls), then the knife.
extern "C" void vsl_Object_bounding_knife_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const bool pose = Truthy(e[bound]);
    if (pose || !e[bound_end]) {
        const ScriptValue sx = e[start_x], sy = e[start_y], x = e[bv_x], y = e[bv_y];
        const float a = static_cast<float>(Num(e.call(fn_point_direction, sx, sy, x, y))) + 90.0f;
        const double length = e.call(fn_point_distance, sx, sy, x, y);
        const double ux = sin360(e, a), uy = cos360(e, a);
        const double n = e[bound_anim_count];
        const double shown = pose ? length / 7 * (7 - n) : length;
        double px = Num(sx), py = Num(sy);
        if (pose) {
            px = Num(sx) + ux * length / 7 * n;
            py = Num(sy) + uy * length / 7 * n;
        }
        const double step = shown / 10;
        const double side[2][2] = {{sin360(e, a + 90) * 8, cos360(e, a + 90) * 8},
                                   {sin360(e, a - 90) * 8, cos360(e, a - 90) * 8}};
        for (int32_t i = 0; i < 10; ++i) {
            const double t = 0.1 * i;
            e.call(fn_draw_set_alpha, 0.5 + 0.05 * i);
            const CValue colour = e.call(fn_make_colour_rgb, std::trunc(39 + 216 * t), std::trunc(11 * t),
                                         std::trunc(12 + 80 * t));
            e.call(fn_draw_set_colour, colour);
            const double px2 = px + ux * step, py2 = py + uy * step;
            e.call(fn_draw_line_width, px, py, px2, py2, 7);
            for (const auto& o : side)
                e.call(fn_draw_line_width, px + o[0], py + o[1], px2 + o[0], py2 + o[1], 2);
            px = px2;
            py = py2;
        }
    }
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_draw_self);
}

} // namespace game::weapons::bounding_knife
