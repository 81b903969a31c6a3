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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::water;

namespace {

constexpr int32_t kWaSpraySprite = 941;
constexpr double kWaCyan = 16776960, kWaGrey = 8421504, kWaWhite = 16777215;

double WaGet(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void WaPut(CInstance* self, const VarCell& var, double value, int32_t index = ARRAY_INDEX_NONE) {
    Set(self, var, Real(value), index);
}
double WaAt(CInstance* self, const VarCell& var, int32_t index) {
    return Num(Get(self, var, index));
}

int32_t WaPoints(CInstance* self) {
    return static_cast<int32_t>(64 / WaGet(self, wa_wave_scale) * WaGet(self, wa_xscale));
}

// One frozen block per 8 pixels of width but the last, each at the mean
// height of the four points under it, rounded down to the 8-pixel grid.
void WaLayBlocks(CInstance* self, CInstance* other) {
    const double s = 8 / WaGet(self, wa_wave_scale);
    for (int32_t i = 0; Lt(i, 8 * WaGet(self, wa_xscale) - 1); ++i) {
        double h = 0;
        for (int32_t k = 0; k < 4; ++k) h += WaAt(self, wa_suimen_array, static_cast<int32_t>(s * i + k));
        h /= 4;
        FxCreate(self, other, WaGet(self, bv_x) + 8 * i, WaGet(self, bv_y) + std::ceil(h / 8) * 8,
                 WaGet(self, bv_depth) + 1, obj_water_collision);
    }
}

void WaSpray(CInstance* self, CInstance* other, double f) {
    if (Lt(Num(Call(self, other, fn_array_height_2d, Get(self, wa_shibuki_array))), 4)) {
        for (int32_t r = 0; r < 10; ++r) {
            WaPut(self, wa_shibuki_array, RoundHalfEven(FxRandom(self, other, 0, 40)), WaCell(r, 0));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -12, 12), WaCell(r, 1));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -6, 12), WaCell(r, 2));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -1, 1), WaCell(r, 3));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -1.5, 0.5), WaCell(r, 4));
        }
        return;
    }
    for (int32_t r = 0; r < 10; ++r) {
        if (Ge(WaAt(self, wa_shibuki_array, WaCell(r, 0)), 40)) {
            WaPut(self, wa_shibuki_array, 0, WaCell(r, 0));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -6, 6), WaCell(r, 1));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -6, 6), WaCell(r, 2));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -1, 1), WaCell(r, 3));
            WaPut(self, wa_shibuki_array, FxRandom(self, other, -1.5, 0.5), WaCell(r, 4));
        }
        const auto add = [&](int32_t c, double d) {
            WaPut(self, wa_shibuki_array, WaAt(self, wa_shibuki_array, WaCell(r, c)) + d, WaCell(r, c));
        };
        add(0, f);
        add(1, WaAt(self, wa_shibuki_array, WaCell(r, 3)) * f);
        add(2, WaAt(self, wa_shibuki_array, WaCell(r, 4)) * f);
        add(4, 0.1 * f);
    }
}

// Sizes and zeroes the arrays (pushes written before are lost) and makes
// the working surface: 128, 512 or 1024 pixels each way.
void WaSetUp(CInstance* self, CInstance* other) {
    const int32_t n = WaPoints(self);
    for (const VarCell* array : {&wa_suimen_array, &wa_suimen_power, &wa_suimen_velo}) WaPut(self, *array, 0, n);
    for (int32_t i = 0; i < n; ++i)
        for (const VarCell* array : {&wa_suimen_array, &wa_suimen_power, &wa_suimen_velo}) WaPut(self, *array, 0, i);
    WaPut(self, wa_firston, 1);
    const auto side = [](double length) { return Le(length, 128) ? 128 : Le(length, 512) ? 512 : 1024; };
    const double w = side(64 * WaGet(self, wa_xscale)), h = side(64 * WaGet(self, wa_yscale) + 128);
    Call(self, other, fxf_surface_free, Get(self, wa_water_surf));
    Set(self, wa_water_surf, Call(self, other, fxf_surface_create, Real(w), Real(h)));
}

// The surface model over points 0 .. N - 1 (entry N only receives pushes).
struct WaSurface {
    std::vector<double> h, v, p;
};

WaSurface WaLoad(CInstance* self, int32_t n) {
    WaSurface s{std::vector<double>(n + 1), std::vector<double>(n + 1), std::vector<double>(n + 1)};
    for (int32_t i = 0; i <= n; ++i) {
        s.h[i] = WaAt(self, wa_suimen_array, i);
        s.v[i] = WaAt(self, wa_suimen_velo, i);
        s.p[i] = WaAt(self, wa_suimen_power, i);
    }
    return s;
}

void WaStore(CInstance* self, const WaSurface& s) {
    for (size_t i = 0; i < s.h.size(); ++i) {
        const auto at = static_cast<int32_t>(i);
        WaPut(self, wa_suimen_array, s.h[i], at);
        WaPut(self, wa_suimen_velo, s.v[i], at);
        WaPut(self, wa_suimen_power, s.p[i], at);
    }
}

// A push travels one point left and one point right per spreading step,
// each neighbour taking 99 % of a stronger push.
void WaSpread(std::vector<double>& p, int32_t n) {
    for (int32_t i = 1; i < n; ++i)
        if (!Eq(p[i], 0) && Lt(std::fabs(p[i - 1]), std::fabs(p[i] * 0.99))) p[i - 1] = p[i] * 0.99;
    for (int32_t i = n - 1; i >= 1; --i)
        if (!Eq(p[i], 0) && Lt(std::fabs(p[i + 1]), std::fabs(p[i] * 0.99))) p[i + 1] = p[i] * 0.99;
}

// Every point pulled back to rest (harder beyond 3 pixels), pushed, moved
// and damped; a point that has nearly stopped snaps to rest.
void WaMove(WaSurface& s, int32_t n, double f, double slow, double bottom) {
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
void WaPlayerWaves(CInstance* self, CInstance* other, bool found, WaSurface& s) {
    const double left = WaGet(self, bv_bbox_left), right = WaGet(self, bv_bbox_right), y = WaGet(self, bv_y);
    const bool inside = Truthy(Get(self, wa_on_player));
    if (!found && !inside) return;
    const double px = NumOf(self, obj_player, bv_x), py = NumOf(self, obj_player, bv_y);
    const bool over = Lt(left, px) && Lt(px, right);
    const auto k = static_cast<int32_t>((px - WaGet(self, bv_x)) / WaGet(self, wa_wave_scale));
    if (over && inside && !found) {
        s.p[k] = NumOf(self, obj_player, fx_gravity_C) * 0.5;
        WaPut(self, wa_on_player, 0);
    } else if (over && !inside && found) {
        s.p[k] = NumOf(self, obj_player, fx_gravity_C) * 0.5;
        WaPut(self, wa_on_player, 1);
    }
    const double speed = std::fabs(NumOf(self, obj_player, wao_velocity_A));
    if (found && Lt(py, y + 64) && over && Gt(speed, 0.5))
        s.p[k] = (FxSin360(self, other, WaGet(self, wa_side_wave)) * 1.5 - speed) * 0.4;
    if (Truthy(Get(self, wa_on_player)) && (Le(px, left) || Ge(px, right) || Lt(py, y)))
        WaPut(self, wa_on_player, 0);
}

} // namespace

void vsl_Object_water_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_ob_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_water_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_ob_Create_0");
    WaPut(self, wa_xscale, 1);
    WaPut(self, wa_yscale, 1);
    WaPut(self, wa_firston, 0);
    WaPut(self, wa_on_player, 0);
    WaPut(self, v_collision_on, 0);
    WaPut(self, wa_side_wave, 0);
    WaPut(self, bv_depth, 110);
    for (const VarCell* array : {&wa_suimen_array, &wa_suimen_power, &wa_suimen_velo})
        Set(self, *array, Call(self, other, waf_array_create, Real(0)));
    Set(self, wa_water_surf, Call(self, other, fxf_surface_create, Real(1024), Real(512)));
    WaPut(self, wa_interval, 0);
    WaPut(self, wa_shibuki_array, 0, 0);
    WaPut(self, wa_shibuki_array, 0, 1);
    WaPut(self, wa_shibuki_on, -1);
    WaPut(self, wa_notstop_count, 0);
    WaPut(self, wa_wave_scale, 4);
    WaPut(self, wa_front_mode, 0);
}

void vsl_Object_water_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_ob_Step_0");
    WaPut(self, bv_image_xscale, WaGet(self, wa_xscale));
    WaPut(self, bv_image_yscale, WaGet(self, wa_yscale));
    const double slow = NumGlobal(v_slow_speed);
    const double f = Eq(slow, 1) ? 1 : 0.25;
    if (!WaOnScreen(self, other)) return;
    if (FxPaused(self, other)) return;
    const bool found = WaTouchesHeroine(self, other);
    if (Truthy(GetOf(self, obj_player, v_pause))) {
        if (Eq(WaGet(self, wa_firston), 1) && Eq(WaGet(self, v_collision_on), 0)) {
            WaLayBlocks(self, other);
            WaPut(self, v_collision_on, 1);
            SetOf(obj_player, wao_in_water, Real(0));
        }
    } else {
        WaPut(self, v_collision_on, 0);
        WaMarkSubmerged(self, found);
    }
    WaPut(self, wa_notstop_count, WaGet(self, wa_notstop_count) + 1);
    if (Gt(WaGet(self, wa_notstop_count), 2) && FxTimeStopped(self, other)) return;
    WaPut(self, wa_side_wave, WaGet(self, wa_side_wave) + 6);
    if (!Eq(WaGet(self, wa_shibuki_on), -1)) WaSpray(self, other, f);
    if (Eq(WaGet(self, wa_firston), 0)) WaSetUp(self, other);

    const int32_t n = WaPoints(self);
    WaSurface s = WaLoad(self, n);
    for (int32_t i = 0; i < n; ++i) s.p[i] *= 1 - 0.02 * f;
    WaPlayerWaves(self, other, found, s);
    double interval = WaGet(self, wa_interval) + 1;
    if (Gt(interval, 3)) interval = 0;
    if (Eq(slow, 1)) interval = 0;
    WaPut(self, wa_interval, interval);
    if (Eq(interval, 0)) WaSpread(s.p, n);
    WaMove(s, n, f, slow, 64 * WaGet(self, wa_yscale));
    WaStore(self, s);
    WaPut(self, bv_depth, Truthy(Get(self, wa_front_mode)) ? 90 : 110);
}

// The pool, its surface line and the spray, painted into the pool's own
// surface (rest level at row 128) and added onto the picture.
void vsl_Object_water_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_ob_Draw_0");
    if (!WaOnScreen(self, other)) return;
    if (Eq(WaGet(self, wa_firston), 0)) return;
    if (!Truthy(Call(self, other, fxf_surface_exists, Get(self, wa_water_surf))))
        Set(self, wa_water_surf, Call(self, other, fxf_surface_create, Real(1024), Real(512)));
    Call(self, other, fxf_surface_set_target, Get(self, wa_water_surf));
    Call(self, other, fxf_draw_set_colour, Real(0));
    Call(self, other, fxf_draw_rectangle, Real(0), Real(0), Real(1024), Real(512), Real(0));
    const bool spray = Ge(Num(Call(self, other, fn_array_height_2d, Get(self, wa_shibuki_array))), 4);
    const double on = WaGet(self, wa_shibuki_on);
    if (spray)
        for (int32_t r = 0; r < 10; ++r)
            Call(self, other, fn_draw_sprite, Real(kWaSpraySprite), Get(self, wa_shibuki_array, WaCell(r, 0)),
                 Real(2 * on + WaAt(self, wa_shibuki_array, WaCell(r, 1))),
                 Real(128 + WaAt(self, wa_shibuki_array, WaCell(r, 2))));
    const int32_t n = WaPoints(self);
    const double ws = WaGet(self, wa_wave_scale), bottom = 128 + 64 * WaGet(self, wa_yscale);
    const double fill = Truthy(GetOf(self, obj_player, v_pause)) ? kWaGrey : kWaCyan;
    for (int32_t i = 0; i < n; ++i) {
        const double h = WaAt(self, wa_suimen_array, i), v = WaAt(self, wa_suimen_velo, i);
        if (spray) {
            Call(self, other, fxf_draw_set_colour, Real(0));
            Call(self, other, fxf_draw_rectangle, Real(i * ws), Real(128 + h + 2), Real(i * ws + ws - 1), Real(bottom),
                 Real(0));
        }
        Call(self, other, fxf_draw_set_alpha, Real(0.1));
        Call(self, other, fxf_draw_set_colour, Real(fill));
        Call(self, other, fxf_draw_rectangle, Real(i * ws), Real(128 + h + 1), Real(i * ws + ws - 1), Real(bottom),
             Real(0));
        Call(self, other, fxf_draw_set_colour, Real(kWaWhite));
        const double t = std::fmin((std::fabs(h) + std::fabs(v)) * 0.5, 1);
        Call(self, other, fxf_draw_set_alpha, Real(0.75));
        Call(self, other, fxf_draw_line_width, Real(i * ws), Real(128 + h), Real(i * ws + ws),
             Real(128 + WaAt(self, wa_suimen_array, i + 1)), Real(1 + t));
        Call(self, other, fxf_draw_set_alpha, Real(1));
    }
    Call(self, other, fxf_surface_reset_target);
    Call(self, other, fxf_gpu_set_blendmode, Real(1));
    Call(self, other, fxf_draw_surface, Get(self, wa_water_surf), Get(self, bv_x), Real(WaGet(self, bv_y) - 128));
    Call(self, other, fxf_gpu_set_blendmode, Real(0));
}

// Releases the point arrays and the surface.
void vsl_Object_water_ob_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_ob_Destroy_0");
    for (const VarCell* array : {&wa_suimen_array, &wa_suimen_power, &wa_suimen_velo}) WaPut(self, *array, 0);
    if (Truthy(Call(self, other, fxf_surface_exists, Get(self, wa_water_surf))))
        Call(self, other, fxf_surface_free, Get(self, wa_water_surf));
}
