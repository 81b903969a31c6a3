// water_ob: a pool whose top edge is a row of surface points moved as
// damped waves. Anyone may push a point by writing one element of
// `suimen_power`; the pool fades, spreads and applies the pushes, tells the
// heroine when she is under water, lays a row of frozen blocks when her time
// stop begins, animates the spray under a waterfall and draws itself through
// a surface of its own that is added onto the picture.
//
// The pool is (x, y) to (x + 64 xscale, y + 64 yscale), y being the rest
// level; its points are `wave_scale` pixels apart, N = 64 / wave_scale *
// xscale of them, in arrays of N + 1 (entry N stays at rest).
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_ob {

using namespace game::effects;

constexpr int32_t kSpraySprite = 941;
constexpr double kCyan = 16776960, kGrey = 8421504, kWhite = 16777215;

int32_t PointCount(Ev& e) {
    return static_cast<int32_t>(64 / e[wave_scale] * e[xscale]);
}

// One frozen block per 8 pixels of width but the last, each at the mean
// height of the four points under it, rounded down to the 8-pixel grid.
void LayBlocks(Ev& e) {
    const double s = 8 / e[wave_scale];
    for (int32_t i = 0; Lt(i, 8 * e[xscale] - 1); ++i) {
        double h = 0;
        for (int32_t k = 0; k < 4; ++k)
            h += e[suimen_array][static_cast<int32_t>(s * i + k)];
        h /= 4;
        e.create(e[bv_x] + 8 * i, e[bv_y] + std::ceil(h / 8) * 8, e[bv_depth] + 1, obj_water_collision);
    }
}

void AnimateSpray(Ev& e, double f) {
    if (Lt(Num(e.call(fn_array_height_2d, e[shibuki_array])), 4)) {
        for (int32_t r = 0; r < 10; ++r) {
            e[shibuki_array][WaCell(r, 0)] = RoundHalfEven(random_range(e, 0, 40));
            e[shibuki_array][WaCell(r, 1)] = random_range(e, -12, 12);
            e[shibuki_array][WaCell(r, 2)] = random_range(e, -6, 12);
            e[shibuki_array][WaCell(r, 3)] = random_range(e, -1, 1);
            e[shibuki_array][WaCell(r, 4)] = random_range(e, -1.5, 0.5);
        }
        return;
    }
    for (int32_t r = 0; r < 10; ++r) {
        if (Ge(e[shibuki_array][WaCell(r, 0)], 40)) {
            e[shibuki_array][WaCell(r, 0)] = 0;
            e[shibuki_array][WaCell(r, 1)] = random_range(e, -6, 6);
            e[shibuki_array][WaCell(r, 2)] = random_range(e, -6, 6);
            e[shibuki_array][WaCell(r, 3)] = random_range(e, -1, 1);
            e[shibuki_array][WaCell(r, 4)] = random_range(e, -1.5, 0.5);
        }
        const auto add = [&](int32_t c, double d) { e[shibuki_array][WaCell(r, c)] += d; };
        add(0, f);
        add(1, e[shibuki_array][WaCell(r, 3)] * f);
        add(2, e[shibuki_array][WaCell(r, 4)] * f);
        add(4, 0.1 * f);
    }
}

// Sizes and zeroes the arrays (pushes written before are lost) and makes
// the working surface: 128, 512 or 1024 pixels each way.
void SetUpArrays(Ev& e) {
    const int32_t n = PointCount(e);
    for (const VarCell* array : {&suimen_array, &suimen_power, &suimen_velo})
        e[*array][n] = 0;
    for (int32_t i = 0; i < n; ++i)
        for (const VarCell* array : {&suimen_array, &suimen_power, &suimen_velo})
            e[*array][i] = 0;
    e[firston] = 1;
    const auto side = [](double length) { return Le(length, 128) ? 128 : Le(length, 512) ? 512 : 1024; };
    const double w = side(64 * e[xscale]), h = side(64 * e[yscale] + 128);
    e.call(fn_surface_free, e[water_surf]);
    e[water_surf] = e.call(fn_surface_create, w, h);
}

// The surface model over points 0 .. N - 1 (entry N only receives pushes).
struct Wave {
    std::vector<double> h, v, p;
};

Wave LoadWave(Ev& e, int32_t n) {
    Wave s{std::vector<double>(n + 1), std::vector<double>(n + 1), std::vector<double>(n + 1)};
    for (int32_t i = 0; i <= n; ++i) {
        s.h[i] = e[suimen_array][i];
        s.v[i] = e[suimen_velo][i];
        s.p[i] = e[suimen_power][i];
    }
    return s;
}

void StoreWave(Ev& e, const Wave& s) {
    for (size_t i = 0; i < s.h.size(); ++i) {
        const auto at = static_cast<int32_t>(i);
        e[suimen_array][at] = s.h[i];
        e[suimen_velo][at] = s.v[i];
        e[suimen_power][at] = s.p[i];
    }
}

// A push travels one point left and one point right per spreading step,
// each neighbour taking 99 % of a stronger push.
void SpreadPushes(std::vector<double>& p, int32_t n) {
    for (int32_t i = 1; i < n; ++i)
        if (!Eq(p[i], 0) && Lt(std::fabs(p[i - 1]), std::fabs(p[i] * 0.99))) p[i - 1] = p[i] * 0.99;
    for (int32_t i = n - 1; i >= 1; --i)
        if (!Eq(p[i], 0) && Lt(std::fabs(p[i + 1]), std::fabs(p[i] * 0.99))) p[i + 1] = p[i] * 0.99;
}

// Every point pulled back to rest (harder beyond 3 pixels), pushed, moved
// and damped; a point that has nearly stopped snaps to rest.
void MoveWave(Wave& s, int32_t n, double f, double slow, double bottom) {
    for (int32_t i = 0; i < n; ++i) {
        double& h = s.h[i];
        double& v = s.v[i];
        if (Gt(h, 0)) v -= 0.1 * f;
        if (Lt(h, 0)) v += 0.1 * f;
        if (Gt(h, 3 * f)) v -= 0.3 * f;
        if (Lt(h, -3 * f)) v += 0.3 * f;
        h += s.p[i] * slow;
        h += v * f;
        v *= 1 - 0.05 * f;
        if (Lt(-0.1, h) && Lt(h, 0.1) && Lt(-0.1, v) && Lt(v, 0.1)) h = v = 0;
        if (Gt(h, bottom) && Gt(v, 0)) v = 0;
    }
}

// Entry, exit and wading of the heroine (she must be over the pool).
void PlayerWaves(Ev& e, bool found, Wave& s) {
    const double left = e[bv_bbox_left], right = e[bv_bbox_right], y = e[bv_y];
    const bool inside = Truthy(e[on_player]);
    if (!found && !inside) return;
    const double px = e.of(obj_player)[bv_x], py = e.of(obj_player)[bv_y];
    const bool over = Lt(left, px) && Lt(px, right);
    const auto k = static_cast<int32_t>((px - e[bv_x]) / e[wave_scale]);
    if (over && inside && !found) {
        s.p[k] = e.of(obj_player)[gravity_C] * 0.5;
        e[on_player] = 0;
    } else if (over && !inside && found) {
        s.p[k] = e.of(obj_player)[gravity_C] * 0.5;
        e[on_player] = 1;
    }
    const double speed = std::fabs(e.of(obj_player)[velocity_A]);
    if (found && Lt(py, y + 64) && over && Gt(speed, 0.5))
        s.p[k] = (sin360(e, e[side_wave]) * 1.5 - speed) * 0.4;
    if (e[on_player] && (Le(px, left) || Ge(px, right) || Lt(py, y))) e[on_player] = 0;
}

KK_EVENT_OF(water_ob, PreCreate_0, e.call(fn_event_inherited))

// One unit each way, at rest, its arrays empty and its surface made,
// no spray, points 4 pixels apart, behind the heroine.
extern "C" void vsl_Object_water_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{xscale, 1}, {yscale, 1}, {firston, 0}, {on_player, 0}, {collision_on, 0}, {side_wave, 0}});
    e[bv_depth] = 110;
    for (const VarCell* array : {&suimen_array, &suimen_power, &suimen_velo})
        e[*array] = e.call(fn_array_create, 0);
    e[water_surf] = e.call(fn_surface_create, 1024, 512);
    e[interval] = 0;
    e[shibuki_array][0] = 0;
    e[shibuki_array][1] = 0;
    SetVars(e, {{shibuki_on, -1}, {notstop_count, 0}, {wave_scale, 4}, {front_mode, 0}});
}

// On screen and unpaused: frozen blocks when her time stop begins, else she
// is told when she is under water; outside the time stop the spray, the
// set-up, and the surface's step.
extern "C" void vsl_Object_water_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_xscale] = e[xscale];
    e[bv_image_yscale] = e[yscale];
    const double slow = global[slow_speed];
    const double f = Eq(slow, 1) ? 1 : 0.25;
    if (!WaOnScreen(e)) return;
    if (FxPaused(e)) return;
    const bool found = WaTouchesHeroine(e);
    if (e.of(obj_player)[pause_]) {
        if (Eq(e[firston], 1) && Eq(e[collision_on], 0)) {
            LayBlocks(e);
            e[collision_on] = 1;
            e.of(obj_player)[in_water] = 0;
        }
    } else {
        e[collision_on] = 0;
        WaMarkSubmerged(e, found);
    }
    e[notstop_count] += 1;
    if (Gt(e[notstop_count], 2) && FxTimeStopped(e)) return;
    e[side_wave] += 6;
    if (!Eq(e[shibuki_on], -1)) AnimateSpray(e, f);
    if (Eq(e[firston], 0)) SetUpArrays(e);

    const int32_t n = PointCount(e);
    Wave s = LoadWave(e, n);
    for (int32_t i = 0; i < n; ++i)
        s.p[i] *= 1 - 0.02 * f;
    PlayerWaves(e, found, s);
    double next = e[interval] + 1;
    if (Gt(next, 3)) next = 0;
    if (Eq(slow, 1)) next = 0;
    e[interval] = next;
    if (Eq(next, 0)) SpreadPushes(s.p, n);
    MoveWave(s, n, f, slow, 64 * e[yscale]);
    StoreWave(e, s);
    e[bv_depth] = Truthy(e[front_mode]) ? 90 : 110;
}

// The pool, its surface line and the spray, painted into the pool's own
// surface (rest level at row 128) and added onto the picture.
extern "C" void vsl_Object_water_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!WaOnScreen(e)) return;
    if (Eq(e[firston], 0)) return;
    if (!e.call(fn_surface_exists, e[water_surf])) e[water_surf] = e.call(fn_surface_create, 1024, 512);
    e.call(fn_surface_set_target, e[water_surf]);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, 0, 0, 1024, 512, 0);
    const bool spray = Ge(Num(e.call(fn_array_height_2d, e[shibuki_array])), 4);
    const double on = e[shibuki_on];
    if (spray)
        for (int32_t r = 0; r < 10; ++r)
            e.call(fn_draw_sprite, kSpraySprite, e[shibuki_array][WaCell(r, 0)],
                   2 * on + e[shibuki_array][WaCell(r, 1)], 128 + e[shibuki_array][WaCell(r, 2)]);
    const int32_t n = PointCount(e);
    const double ws = e[wave_scale], bottom = 128 + 64 * e[yscale];
    const double fill = Truthy(e.of(obj_player)[pause_]) ? kGrey : kCyan;
    for (int32_t i = 0; i < n; ++i) {
        const double h = e[suimen_array][i], v = e[suimen_velo][i];
        if (spray) {
            e.call(fn_draw_set_colour, 0);
            e.call(fn_draw_rectangle, i * ws, 128 + h + 2, i * ws + ws - 1, bottom, 0);
        }
        e.call(fn_draw_set_alpha, 0.1);
        e.call(fn_draw_set_colour, fill);
        e.call(fn_draw_rectangle, i * ws, 128 + h + 1, i * ws + ws - 1, bottom, 0);
        e.call(fn_draw_set_colour, kWhite);
        const double t = std::fmin((std::fabs(h) + std::fabs(v)) * 0.5, 1);
        e.call(fn_draw_set_alpha, 0.75);
        e.call(fn_draw_line_width, i * ws, 128 + h, i * ws + ws, 128 + e[suimen_array][i + 1], 1 + t);
        e.call(fn_draw_set_alpha, 1);
    }
    e.call(fn_surface_reset_target);
    e.call(fn_gpu_set_blendmode, 1);
    e.call(fn_draw_surface, e[water_surf], e[bv_x], e[bv_y] - 128);
    e.call(fn_gpu_set_blendmode, 0);
}

// Releases the point arrays and the surface.
extern "C" void vsl_Object_water_ob_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* array : {&suimen_array, &suimen_power, &suimen_velo})
        e[*array] = 0;
    if (e.call(fn_surface_exists, e[water_surf])) e.call(fn_surface_free, e[water_surf]);
}

} // namespace game::water::water_ob
