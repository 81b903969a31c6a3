// wall_water_ob: a waterfall, a sheet 16 pixels wide falling `yscale` x 32
// pixels from its top centre (x, y). Its two edges are rows 4 pixels apart
// (n = yscale x 8 bands, rows 0 to n) that wobble at the top and carry the
// wobble down one row a step, drifting outwards as they fall. The sheet
// bends round the heroine and sprays over her head; in her time stop it
// freezes into a wall that pushes her out. It drops droplets from its top,
// splashes at its foot (into a pool, onto the ground or at its fixed
// bottom) and sets the loudness of the waterfall sound by its distance to
// the camera's centre.
//   array_left, array_right   rows x (0 offset, 1 its speed, 2 bend)
//   move_mode                 0: the foot splash at the fixed bottom,
//                             else on the ground under the sheet
//   self_sibuki               an extra splash at the bottom while on screen
#include <array>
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

constexpr double kWaFirstLayer = 938, kWaFirstLayerStill = 940, kWaSecondLayer = 939, kWaTopSpray = 944;

using WaFallRows = std::vector<std::array<double, 3>>;

WaFallRows WaFallLoadRows(CInstance* self, const VarCell& var, int32_t rows) {
    WaFallRows out(static_cast<size_t>(rows));
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t c = 0; c < 3; ++c)
            out[static_cast<size_t>(i)][static_cast<size_t>(c)] = Num(Get(self, var, WaCell(i, c)));
    return out;
}

void WaFallStoreRows(CInstance* self, const VarCell& var, const WaFallRows& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (int32_t c = 0; c < 3; ++c)
            Set(self, var, Real(rows[i][static_cast<size_t>(c)]), WaCell(static_cast<int32_t>(i), c));
}

double WaFallPlayerX(CInstance* self) {
    return NumOf(self, obj_player, bv_x);
}

// Half a pixel at a time, twenty times at most, until her x has reached
// `edge` from the side she stands on.
void WaFallPushOut(CInstance* self, double step, double edge) {
    for (int32_t i = 0; i < 20; ++i) {
        const double px = WaFallPlayerX(self) + step;
        SetOf(obj_player, bv_x, Real(px));
        if (step < 0 ? Le(px, edge) : Ge(px, edge)) break;
    }
}

// The frozen sheet: whoever touches a half is pushed out of it until she
// stands 16 pixels from the centre line (the left half first).
void WaFallFrozenWall(CInstance* self, CInstance* other, double x, double y, double foot) {
    if (WaTouching(self, other, x - 32, y, x, foot, obj_player) != kNoOne && Gt(WaFallPlayerX(self), x - 16))
        WaFallPushOut(self, -0.5, x - 16);
    if (WaTouching(self, other, x + 1, y, x + 32, foot, obj_player) != kNoOne && Lt(WaFallPlayerX(self), x + 16))
        WaFallPushOut(self, 0.5, x + 16);
}

void WaFallWobble(CInstance* self, CInstance* other, double s) {
    FxAdd(self, wa_left_sin, (FxRandom(self, other, -5, 30) + 20) * s);
    FxAdd(self, wa_left_power_sin, (FxRandom(self, other, -5, 30) + 20) * s);
    FxAdd(self, wa_right_sin, (FxRandom(self, other, -5, 10) + 20) * s);
    FxAdd(self, wa_right_power_sin, (FxRandom(self, other, -5, 30) + 20) * s);
}

// Every row takes the one above it, carried on by its own decaying speed
// and drifting 0.1 pixel outwards; the top row takes the wobble.
void WaFallShiftRows(CInstance* self, CInstance* other, WaFallRows& l, WaFallRows& r, int32_t n) {
    for (int32_t i = n; i >= 1; --i) {
        auto& li = l[static_cast<size_t>(i)];
        auto& ri = r[static_cast<size_t>(i)];
        li = l[static_cast<size_t>(i - 1)];
        ri = r[static_cast<size_t>(i - 1)];
        li[0] += li[1] * 0.1;
        ri[0] += ri[1] * 0.1;
        li[1] *= 0.8;
        ri[1] *= 0.8;
        li[0] -= 0.1;
        ri[0] += 0.1;
    }
    l[0][0] = FxSin360(self, other, FxGet(self, wa_left_sin)) * 1;
    l[0][1] = FxSin360(self, other, FxGet(self, wa_left_power_sin)) * 1.5;
    r[0][0] = FxSin360(self, other, FxGet(self, wa_right_sin)) * 1;
    r[0][1] = FxSin360(self, other, FxGet(self, wa_right_power_sin)) * 1.5;
}

void WaFallScroll(CInstance* self, double s) {
    FxAdd(self, wa_tex1, 5 * s);
    FxAdd(self, wa_tex2, 2 * s);
    if (Ge(FxGet(self, wa_tex1), 128)) FxAdd(self, wa_tex1, -128);
    if (Ge(FxGet(self, wa_tex2), 128)) FxAdd(self, wa_tex2, -128);
}

int32_t WaFallSplash(CInstance* self, CInstance* other, double x, double y) {
    return FxCreate(self, other, x, y, 150, obj_mizushibuki_ob);
}

// The first free point above the first solid one under the sheet, every
// 32 pixels down and then 4 pixels up; a splash thrown up from there.
void WaFallGroundSplash(CInstance* self, CInstance* other, double x, double y) {
    const auto solid = [&](double py) {
        return Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Real(x), Real(py)));
    };
    for (int32_t i = 0; i < 8; ++i) {
        if (!solid(y + 32 * i)) continue;
        for (int32_t j = 0; j < 8; ++j) {
            const double top = y + 32 * i - 4 * j;
            if (solid(top)) continue;
            const double sx = x + FxRandom(self, other, -5, 5);
            const int32_t splash = WaFallSplash(self, other, sx, top + 8 + FxRandom(self, other, -3, 3));
            SetOf(splash, fx_gravity_C, Real(FxRandom(self, other, -1.5, -3)));
            break;
        }
        return;
    }
}

// Into a pool at the foot (its spray source and a push under the fall),
// else onto the ground or at the fixed bottom.
void WaFallFootSplash(CInstance* self, CInstance* other, double x, double y, double foot, double s) {
    FxAdd(self, wa_shibuki_count, s);
    if (!Gt(FxGet(self, wa_shibuki_count), 4)) return;
    const int32_t body = IdOf(Call(self, other, fn_collision_circle, Real(x), Real(foot), Real(10),
                                   Real(obj_water_ob), Real(0), Real(0)));
    if (body != kNoOne) {
        const double bx = NumOf(self, body, bv_x);
        SetOf(body, wa_shibuki_on, Real(RoundHalfEven((x - bx) / 2)));
        const double point = RoundHalfEven((x - bx) / NumOf(self, body, wa_wave_scale));
        WaPushSurface(body, point, FxRandom(self, other, 1, 3));
        FxPut(self, wa_shibuki_count, -10);
        return;
    }
    if (Eq(FxGet(self, wa_move_mode), 0)) {
        const double sx = x + FxRandom(self, other, -5, 5);
        WaFallSplash(self, other, sx, foot + FxRandom(self, other, -3, 3));
    } else {
        WaFallGroundSplash(self, other, x, y);
    }
    FxPut(self, wa_shibuki_count, 0);
}

// The edge on her side bends outwards along a quarter sine from her head
// row down to the bottom row.
void WaFallBend(CInstance* self, CInstance* other, std::vector<std::array<double, 3>>& rows, int32_t n, int32_t o,
            double size) {
    // A head row on the bottom row leaves one bent row: it starts the ramp,
    // at 0.
    const double step = o == n ? 0 : 90.0 / (n - o);
    for (int32_t i = 0; i < n; ++i) {
        if (o + i > n) break;
        rows[static_cast<size_t>(o + i)][2] = FxSin360(self, other, step * i) * size;
    }
}

// Spray over her head every third step she stands in the sheet, and the
// bend round her.
void WaFallHeroineInSheet(CInstance* self, CInstance* other, WaFallRows& l, WaFallRows& r, double x, double y, double foot,
                      int32_t n) {
    if (WaTouching(self, other, x - 8, y, x + 8, foot, obj_player) == kNoOne) {
        FxPut(self, wa_shibuki_count2, 0);
        return;
    }
    const double px = WaFallPlayerX(self), py = NumOf(self, obj_player, bv_y);
    FxAdd(self, wa_shibuki_count2, 1);
    if (Gt(FxGet(self, wa_shibuki_count2), 0)) {
        SetOf(obj_audio_task, wao_loop_audio_40, Real(1));
        const double sx = px + FxRandom(self, other, -5, 5);
        WaFallSplash(self, other, sx, py - 55 + FxRandom(self, other, -5, 5));
        FxPut(self, wa_shibuki_count2, -2);
    }
    double o = RoundHalfEven((py - 64 - y) / 4);
    if (Lt(o, 0)) o = 0;
    if (Gt(o, n)) o = n;
    const auto head = static_cast<int32_t>(o);
    if (Lt(px, x + 4)) WaFallBend(self, other, l, n, head, (px - (x + 4)) * 0.8);
    if (Gt(px, x - 4)) WaFallBend(self, other, r, n, head, (px - (x - 4)) * 0.8);
}

// Loud within 200 pixels of the view's centre, silent beyond 400; the
// nearest fall sets the loudness.
void WaFallLoudness(CInstance* self, CInstance* other, double x, double y) {
    const double cx = NumOf(self, obj_gauge, fxo_xx) + 320, cy = NumOf(self, obj_gauge, fxo_yy) + 180;
    const double distance = Num(Call(self, other, waf_point_distance, Real(x),
                                     Real(y + FxGet(self, wa_yscale) * 16), Real(cx), Real(cy)));
    double t = 100 - (distance * 0.5 - 100);
    if (Le(t, 0)) t = 0;
    if (Ge(t, 100)) t = 100;
    if (Lt(NumOf(self, obj_audio_task, wao_volume_1018), t)) SetOf(obj_audio_task, wao_volume_1018, Real(t));
}

void WaFallOwnSplash(CInstance* self, CInstance* other, double x, double foot) {
    if (Eq(FxGet(self, wa_self_sibuki), 0) || FxFrameOut(self, other, 0, 0)) return;
    FxAdd(self, wa_self_sibuki_count, 1 * NumGlobal(v_slow_speed));
    if (!Gt(FxGet(self, wa_self_sibuki_count), 0)) return;
    const double sx = x + FxRandom(self, other, -5, 5);
    WaFallSplash(self, other, sx, foot + FxRandom(self, other, -5, 5));
    FxPut(self, wa_self_sibuki_count, -2);
}

} // namespace

void vsl_Object_wall_water_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wall_water_ob_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_wall_water_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wall_water_ob_Create_0");
    FxPut(self, wa_yscale, 4);
    for (const VarCell* rows : {&wa_array_left, &wa_array_right}) {
        Set(self, *rows, Real(0), 0);
        Set(self, *rows, Real(0), 1);
    }
    for (const VarCell* zero : {&wa_begin_on, &wa_left_sin, &wa_left_power_sin, &wa_right_sin, &wa_right_power_sin,
                                &wa_tex1, &wa_tex2})
        FxPut(self, *zero, 0);
    Set(self, wa_wall_water_surf, Call(self, other, fxf_surface_create, Real(128), Real(512)));
    for (const VarCell* zero : {&wa_shibuki_count, &wa_shibuki_count2, &wa_array_shift_count})
        FxPut(self, *zero, 0);
    FxPut(self, bv_depth, 340);
    for (const VarCell* zero : {&fx_anim, &wa_mizutama_count, &wa_notstop_count, &wa_move_mode})
        FxPut(self, *zero, 0);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    FxPut(self, wa_self_sibuki, 0);
    FxPut(self, wa_self_sibuki_count, 0);
}

void vsl_Object_wall_water_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wall_water_ob_Step_0");
    if (FxPaused(self, other)) return;
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    const double foot = y + FxGet(self, wa_yscale) * 32;
    if (Truthy(GetOf(self, obj_player, v_pause))) WaFallFrozenWall(self, other, x, y, foot);
    FxAdd(self, wa_notstop_count, 1);
    if (Gt(FxGet(self, wa_notstop_count), 1) && FxTimeStopped(self, other)) return;
    const double s = Eq(NumGlobal(v_slow_speed), 1) ? 1 : 0.2;
    const auto n = static_cast<int32_t>(FxGet(self, wa_yscale) * 8);
    WaFallRows l, r;
    if (Eq(FxGet(self, wa_begin_on), 0)) {
        l.assign(static_cast<size_t>(n + 1), {0, 0, 0});
        r = l;
        WaFallStoreRows(self, wa_array_left, l);
        WaFallStoreRows(self, wa_array_right, r);
        FxPut(self, wa_begin_on, 1);
        FxPut(self, bv_image_yscale, FxGet(self, wa_yscale));
    } else {
        l = WaFallLoadRows(self, wa_array_left, n + 1);
        r = WaFallLoadRows(self, wa_array_right, n + 1);
    }
    WaFallWobble(self, other, s);
    FxAdd(self, wa_array_shift_count, s);
    if (Ge(FxGet(self, wa_array_shift_count), 1)) {
        WaFallShiftRows(self, other, l, r, n);
        FxPut(self, wa_array_shift_count, 0);
    }
    WaFallScroll(self, s);
    FxAdd(self, wa_mizutama_count, s);
    if (Ge(FxGet(self, wa_mizutama_count), 1)) {
        const double dx = x + FxRandom(self, other, -12, 12);
        FxCreate(self, other, dx, y + FxRandom(self, other, -3, 3), 330, obj_taki_mizushibuki);
        FxPut(self, wa_mizutama_count, -3);
    }
    WaFallFootSplash(self, other, x, y, foot, s);
    WaFallHeroineInSheet(self, other, l, r, x, y, foot, n);
    WaFallStoreRows(self, wa_array_left, l);
    WaFallStoreRows(self, wa_array_right, r);
    FxAdd(self, fx_anim, s);
    WaFallLoudness(self, other, x, y);
    WaFallOwnSplash(self, other, x, foot);
}

void vsl_Object_wall_water_ob_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wall_water_ob_Destroy_0");
    if (Truthy(Call(self, other, fxf_surface_exists, Get(self, wa_wall_water_surf))))
        Call(self, other, fxf_surface_free, Get(self, wa_wall_water_surf));
}

namespace {

// One texture layer: tiles 128 pixels apart down the surface's centre.
void WaFallLayer(CInstance* self, CInstance* other, double sprite, double offset, double yscale) {
    const auto tile = [&](double ty) {
        Call(self, other, fn_draw_sprite, Real(sprite), Real(0), Real(64), Real(ty));
    };
    tile(offset - 128);
    tile(offset);
    if (Gt(yscale, 4)) tile(offset + 128);
    if (Gt(yscale, 8)) tile(offset + 256);
}

// Black over everything outside the two edges, band by band: each band
// shows the texture between the outer of its two boundary points on
// either side, moved by the row's bend.
void WaFallMask(CInstance* self, CInstance* other, const WaFallRows& l, const WaFallRows& r, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const auto& li = l[static_cast<size_t>(i)];
        const auto& ri = r[static_cast<size_t>(i)];
        const double a = 64 + li[0] - 8, b = 64 + l[static_cast<size_t>(i + 1)][0] - 8;
        const double m = Lt(a, b) ? a : b;
        Call(self, other, fxf_draw_rectangle, Real(0), Real(4 * i), Real(m + li[2]), Real(4 * (i + 1)), Real(0));
        const double c = 64 + ri[0] + 8, d = 64 + r[static_cast<size_t>(i + 1)][0] + 8;
        const double big = Le(c, d) ? d : c;
        Call(self, other, fxf_draw_rectangle, Real(big + 1 + ri[2]), Real(4 * i), Real(128), Real(4 * (i + 1)),
             Real(0));
    }
}

void WaFallEdgeLines(CInstance* self, CInstance* other, const WaFallRows& l, const WaFallRows& r, int32_t n, double x,
                 double y) {
    for (int32_t i = 0; i < n; ++i) {
        const auto& l0 = l[static_cast<size_t>(i)];
        const auto& l1 = l[static_cast<size_t>(i + 1)];
        const auto& r0 = r[static_cast<size_t>(i)];
        const auto& r1 = r[static_cast<size_t>(i + 1)];
        Call(self, other, waf_draw_line, Real(x + l0[0] - 8 + l0[2]), Real(y + 4 * i), Real(x + l1[0] - 8 + l1[2]),
             Real(y + 4 * (i + 1)));
        Call(self, other, waf_draw_line, Real(x + r0[0] + 8 + r0[2]), Real(y + 4 * i), Real(x + r1[0] + 8 + r1[2]),
             Real(y + 4 * (i + 1)));
    }
}

} // namespace

// The pulsing spray at the top, the two scrolling layers masked to the
// sheet in its own surface and added onto the picture, and faint edges.
void vsl_Object_wall_water_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wall_water_ob_Draw_0");
    const double yscale = FxGet(self, wa_yscale);
    const auto n = static_cast<int32_t>(yscale * 8);
    bool still = false;
    if (Truthy(GetOf(self, obj_player, v_slow))) still = true;
    else if (Truthy(GetOf(self, obj_player, v_pause))) still = true;
    if (!Truthy(Call(self, other, fxf_surface_exists, Get(self, wa_wall_water_surf))))
        Set(self, wa_wall_water_surf, Call(self, other, fxf_surface_create, Real(128), Real(512)));
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y), anim = FxGet(self, fx_anim);
    Call(self, other, fn_draw_sprite_ext, Real(kWaTopSpray), Real(0), Real(x), Real(y),
         Real(1 + FxSin360(self, other, anim * 12) * 0.1), Real(1 + FxCos360(self, other, anim * 12) * 0.2), Real(0),
         Real(16777215), Real(0.5));
    Call(self, other, fxf_surface_set_target, Get(self, wa_wall_water_surf));
    Call(self, other, fxf_draw_set_colour, Real(0));
    Call(self, other, fxf_draw_rectangle, Real(0), Real(0), Real(128), Real(128), Real(0));
    Call(self, other, fxf_draw_set_colour, Real(16777215));
    WaFallLayer(self, other, still ? kWaFirstLayerStill : kWaFirstLayer, FxGet(self, wa_tex1), yscale);
    WaFallLayer(self, other, kWaSecondLayer, FxGet(self, wa_tex2), yscale);
    Call(self, other, fxf_draw_set_colour, Real(0));
    const bool built = Ge(Num(Call(self, other, fn_array_height_2d, Get(self, wa_array_left))), n);
    WaFallRows l, r;
    if (built) {
        l = WaFallLoadRows(self, wa_array_left, n + 1);
        r = WaFallLoadRows(self, wa_array_right, n + 1);
        WaFallMask(self, other, l, r, n);
    }
    Call(self, other, fxf_draw_set_colour, Real(16777215));
    Call(self, other, fxf_surface_reset_target);
    Call(self, other, fxf_gpu_set_blendmode, Real(1));
    Call(self, other, waf_draw_surface_part, Get(self, wa_wall_water_surf), Real(0), Real(0), Real(128),
         Real(yscale * 32), Real(x - 64), Real(y));
    Call(self, other, fxf_gpu_set_blendmode, Real(0));
    Call(self, other, fxf_draw_set_alpha, Real(0.3));
    if (built) WaFallEdgeLines(self, other, l, r, n, x, y);
    Call(self, other, fxf_draw_set_alpha, Real(1));
}
