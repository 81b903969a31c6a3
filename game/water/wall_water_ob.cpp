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

#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::wall_water_ob {

using namespace game::effects;

constexpr double kFirstLayer = 938, kFirstLayerStill = 940, kSecondLayer = 939, kTopSpray = 944;

using Rows = std::vector<std::array<double, 3>>;

Rows LoadRows(Ev& e, const VarCell& var, int32_t rows) {
    Rows out(static_cast<size_t>(rows));
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t c = 0; c < 3; ++c)
            out[static_cast<size_t>(i)][static_cast<size_t>(c)] = e[var][WaCell(i, c)];
    return out;
}

void StoreRows(Ev& e, const VarCell& var, const Rows& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (int32_t c = 0; c < 3; ++c)
            e[var][WaCell(static_cast<int32_t>(i), c)] = rows[i][static_cast<size_t>(c)];
}

double PlayerX(Ev& e) {
    return e.of(obj_player)[bv_x];
}

// Half a pixel at a time, twenty times at most, until her x has reached
// `edge` from the side she stands on.
void PushOut(Ev& e, double step, double edge) {
    for (int32_t i = 0; i < 20; ++i) {
        const double px = PlayerX(e) + step;
        e.of(obj_player)[bv_x] = px;
        if (step < 0 ? Le(px, edge) : Ge(px, edge)) break;
    }
}

// The frozen sheet: whoever touches a half is pushed out of it until she
// stands 16 pixels from the centre line (the left half first).
void FrozenWall(Ev& e, double x, double y, double foot) {
    if (WaTouching(e, x - 32, y, x, foot, obj_player) != kNoOne && Gt(PlayerX(e), x - 16))
        PushOut(e, -0.5, x - 16);
    if (WaTouching(e, x + 1, y, x + 32, foot, obj_player) != kNoOne && Lt(PlayerX(e), x + 16))
        PushOut(e, 0.5, x + 16);
}

void Wobble(Ev& e, double s) {
    e[left_sin] += (random_range(e, -5, 30) + 20) * s;
    e[left_power_sin] += (random_range(e, -5, 30) + 20) * s;
    e[right_sin] += (random_range(e, -5, 10) + 20) * s;
    e[right_power_sin] += (random_range(e, -5, 30) + 20) * s;
}

// Every row takes the one above it, carried on by its own decaying speed
// and drifting 0.1 pixel outwards; the top row takes the wobble.
void ShiftRows(Ev& e, Rows& l, Rows& r, int32_t n) {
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
    l[0][0] = sin360(e, e[left_sin]) * 1;
    l[0][1] = sin360(e, e[left_power_sin]) * 1.5;
    r[0][0] = sin360(e, e[right_sin]) * 1;
    r[0][1] = sin360(e, e[right_power_sin]) * 1.5;
}

void Scroll(Ev& e, double s) {
    e[tex1] += 5 * s;
    e[tex2] += 2 * s;
    if (Ge(e[tex1], 128)) e[tex1] -= 128;
    if (Ge(e[tex2], 128)) e[tex2] -= 128;
}

int32_t Splash(Ev& e, double x, double y) {
    return e.create(x, y, 150, obj_mizushibuki_ob);
}

// The first free point above the first solid one under the sheet, every
// 32 pixels down and then 4 pixels up; a splash thrown up from there.
void GroundSplash(Ev& e, double x, double y) {
    const auto solid = [&](double py) { return Truthy(e.script(vsl_Script_TestCollision, x, py)); };
    for (int32_t i = 0; i < 8; ++i) {
        if (!solid(y + 32 * i)) continue;
        for (int32_t j = 0; j < 8; ++j) {
            const double top = y + 32 * i - 4 * j;
            if (solid(top)) continue;
            const double sx = x + random_range(e, -5, 5);
            const int32_t splash = Splash(e, sx, top + 8 + random_range(e, -3, 3));
            e.of(splash)[gravity_C] = random_range(e, -1.5, -3);
            break;
        }
        return;
    }
}

// Into a pool at the foot (its spray source and a push under the fall),
// else onto the ground or at the fixed bottom.
void FootSplash(Ev& e, double x, double y, double foot, double s) {
    e[shibuki_count] += s;
    if (!Gt(e[shibuki_count], 4)) return;
    const int32_t body = IdOf(e.call(fn_collision_circle, x, foot, 10, obj_water_ob, 0, 0));
    if (body != kNoOne) {
        const double bx = e.of(body)[bv_x];
        e.of(body)[shibuki_on] = RoundHalfEven((x - bx) / 2);
        const auto point = static_cast<int32_t>(RoundHalfEven((x - bx) / e.of(body)[wave_scale]));
        e.of(body)[suimen_power][point] = random_range(e, 1, 3);
        e[shibuki_count] = -10;
        return;
    }
    if (Eq(e[move_mode], 0)) {
        const double sx = x + random_range(e, -5, 5);
        Splash(e, sx, foot + random_range(e, -3, 3));
    } else {
        GroundSplash(e, x, y);
    }
    e[shibuki_count] = 0;
}

// The edge on her side bends outwards along a quarter sine from her head
// row down to the bottom row.
void Bend(Ev& e, std::vector<std::array<double, 3>>& rows, int32_t n, int32_t o, double size) {
    // A head row on the bottom row leaves one bent row: it starts the ramp,
    // at 0.
    const double step = o == n ? 0 : 90.0 / (n - o);
    for (int32_t i = 0; i < n; ++i) {
        if (o + i > n) break;
        rows[static_cast<size_t>(o + i)][2] = sin360(e, step * i) * size;
    }
}

// Spray over her head every third step she stands in the sheet, and the
// bend round her.
void HeroineInSheet(Ev& e, Rows& l, Rows& r, double x, double y, double foot, int32_t n) {
    if (WaTouching(e, x - 8, y, x + 8, foot, obj_player) == kNoOne) {
        e[shibuki_count2] = 0;
        return;
    }
    const double px = PlayerX(e), py = e.of(obj_player)[bv_y];
    e[shibuki_count2] += 1;
    if (Gt(e[shibuki_count2], 0)) {
        e.of(obj_audio_task)[loop_audio_40] = 1;
        const double sx = px + random_range(e, -5, 5);
        Splash(e, sx, py - 55 + random_range(e, -5, 5));
        e[shibuki_count2] = -2;
    }
    double o = RoundHalfEven((py - 64 - y) / 4);
    if (Lt(o, 0)) o = 0;
    if (Gt(o, n)) o = n;
    const auto head = static_cast<int32_t>(o);
    if (Lt(px, x + 4)) Bend(e, l, n, head, (px - (x + 4)) * 0.8);
    if (Gt(px, x - 4)) Bend(e, r, n, head, (px - (x - 4)) * 0.8);
}

// Loud within 200 pixels of the view's centre, silent beyond 400; the
// nearest fall sets the loudness.
void Loudness(Ev& e, double x, double y) {
    const double cx = e.of(obj_gauge)[xx] + 320, cy = e.of(obj_gauge)[yy] + 180;
    const double distance = Num(e.call(fn_point_distance, x, y + e[yscale] * 16, cx, cy));
    double t = 100 - (distance * 0.5 - 100);
    if (Le(t, 0)) t = 0;
    if (Ge(t, 100)) t = 100;
    if (Lt(e.of(obj_audio_task)[volume_1018], t)) e.of(obj_audio_task)[volume_1018] = t;
}

void OwnSplash(Ev& e, double x, double foot) {
    if (Eq(e[self_sibuki], 0) || FxFrameOut(e, 0, 0)) return;
    e[self_sibuki_count] += 1 * global[slow_speed];
    if (!Gt(e[self_sibuki_count], 0)) return;
    const double sx = x + random_range(e, -5, 5);
    Splash(e, sx, foot + random_range(e, -5, 5));
    e[self_sibuki_count] = -2;
}

KK_EVENT_OF(wall_water_ob, PreCreate_0, e.call(fn_event_inherited))

// Four units tall, its edges straight, its surface made, nothing splashed
// yet, on the room's collision tiles.
extern "C" void vsl_Object_wall_water_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[yscale] = 4;
    for (const VarCell* rows : {&array_left, &array_right}) {
        e[*rows][0] = 0;
        e[*rows][1] = 0;
    }
    for (const VarCell* zero :
         {&begin_on, &left_sin, &left_power_sin, &right_sin, &right_power_sin, &tex1, &tex2})
        e[*zero] = 0;
    e[wall_water_surf] = e.call(fn_surface_create, 128, 512);
    for (const VarCell* zero : {&shibuki_count, &shibuki_count2, &array_shift_count})
        e[*zero] = 0;
    e[bv_depth] = 340;
    for (const VarCell* zero : {&anim, &mizutama_count, &notstop_count, &move_mode})
        e[*zero] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[self_sibuki] = 0;
    e[self_sibuki_count] = 0;
}

// Unless paused: frozen into a wall in her time stop; else its rows are
// set up or loaded, wobble and shift, the texture scrolls, drops fall, the
// foot splashes, she is pushed out of the sheet, its loudness and its own
// splash.
extern "C" void vsl_Object_wall_water_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const double x = e[bv_x], y = e[bv_y];
    const double foot = y + e[yscale] * 32;
    if (e.of(obj_player)[pause_]) FrozenWall(e, x, y, foot);
    e[notstop_count] += 1;
    if (Gt(e[notstop_count], 1) && FxTimeStopped(e)) return;
    const double s = Eq(global[slow_speed], 1) ? 1 : 0.2;
    const auto n = static_cast<int32_t>(e[yscale] * 8);
    Rows l, r;
    if (Eq(e[begin_on], 0)) {
        l.assign(static_cast<size_t>(n + 1), {0, 0, 0});
        r = l;
        StoreRows(e, array_left, l);
        StoreRows(e, array_right, r);
        e[begin_on] = 1;
        e[bv_image_yscale] = double(e[yscale]);
    } else {
        l = LoadRows(e, array_left, n + 1);
        r = LoadRows(e, array_right, n + 1);
    }
    Wobble(e, s);
    e[array_shift_count] += s;
    if (Ge(e[array_shift_count], 1)) {
        ShiftRows(e, l, r, n);
        e[array_shift_count] = 0;
    }
    Scroll(e, s);
    e[mizutama_count] += s;
    if (Ge(e[mizutama_count], 1)) {
        const double dx = x + random_range(e, -12, 12);
        e.create(dx, y + random_range(e, -3, 3), 330, obj_taki_mizushibuki);
        e[mizutama_count] = -3;
    }
    FootSplash(e, x, y, foot, s);
    HeroineInSheet(e, l, r, x, y, foot, n);
    StoreRows(e, array_left, l);
    StoreRows(e, array_right, r);
    e[anim] += s;
    Loudness(e, x, y);
    OwnSplash(e, x, foot);
}

// Frees its surface if it still has one.
KK_EVENT_OF(wall_water_ob, Destroy_0,
            if (e.call(fn_surface_exists, e[wall_water_surf])) e.call(fn_surface_free, e[wall_water_surf]))

// One texture layer: tiles 128 pixels apart down the surface's centre.
void Layer(Ev& e, double sprite, double offset, double yscale) {
    const auto tile = [&](double ty) { e.call(fn_draw_sprite, sprite, 0, 64, ty); };
    tile(offset - 128);
    tile(offset);
    if (Gt(yscale, 4)) tile(offset + 128);
    if (Gt(yscale, 8)) tile(offset + 256);
}

// Black over everything outside the two edges, band by band: each band
// shows the texture between the outer of its two boundary points on
// either side, moved by the row's bend.
void Mask(Ev& e, const Rows& l, const Rows& r, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const auto& li = l[static_cast<size_t>(i)];
        const auto& ri = r[static_cast<size_t>(i)];
        const double a = 64 + li[0] - 8, b = 64 + l[static_cast<size_t>(i + 1)][0] - 8;
        const double m = Lt(a, b) ? a : b;
        e.call(fn_draw_rectangle, 0, 4 * i, m + li[2], 4 * (i + 1), 0);
        const double c = 64 + ri[0] + 8, d = 64 + r[static_cast<size_t>(i + 1)][0] + 8;
        const double big = Le(c, d) ? d : c;
        e.call(fn_draw_rectangle, big + 1 + ri[2], 4 * i, 128, 4 * (i + 1), 0);
    }
}

void EdgeLines(Ev& e, const Rows& l, const Rows& r, int32_t n, double x, double y) {
    for (int32_t i = 0; i < n; ++i) {
        const auto& l0 = l[static_cast<size_t>(i)];
        const auto& l1 = l[static_cast<size_t>(i + 1)];
        const auto& r0 = r[static_cast<size_t>(i)];
        const auto& r1 = r[static_cast<size_t>(i + 1)];
        e.call(fn_draw_line, x + l0[0] - 8 + l0[2], y + 4 * i, x + l1[0] - 8 + l1[2], y + 4 * (i + 1));
        e.call(fn_draw_line, x + r0[0] + 8 + r0[2], y + 4 * i, x + r1[0] + 8 + r1[2], y + 4 * (i + 1));
    }
}

// The pulsing spray at the top, the two scrolling layers masked to the
// sheet in its own surface and added onto the picture, and faint edges.
extern "C" void vsl_Object_wall_water_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double height = e[yscale];
    const auto n = static_cast<int32_t>(height * 8);
    bool still = false;
    if (e.of(obj_player)[slow])
        still = true;
    else if (e.of(obj_player)[pause_])
        still = true;
    if (!e.call(fn_surface_exists, e[wall_water_surf]))
        e[wall_water_surf] = e.call(fn_surface_create, 128, 512);
    const double x = e[bv_x], y = e[bv_y], frame = e[anim];
    e.call(fn_draw_sprite_ext, kTopSpray, 0, x, y, 1 + sin360(e, frame * 12) * 0.1,
           1 + cos360(e, frame * 12) * 0.2, 0, 16777215, 0.5);
    e.call(fn_surface_set_target, e[wall_water_surf]);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, 0, 0, 128, 128, 0);
    e.call(fn_draw_set_colour, 16777215);
    Layer(e, still ? kFirstLayerStill : kFirstLayer, e[tex1], height);
    Layer(e, kSecondLayer, e[tex2], height);
    e.call(fn_draw_set_colour, 0);
    const bool built = Ge(Num(e.call(fn_array_height_2d, e[array_left])), n);
    Rows l, r;
    if (built) {
        l = LoadRows(e, array_left, n + 1);
        r = LoadRows(e, array_right, n + 1);
        Mask(e, l, r, n);
    }
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_surface_reset_target);
    e.call(fn_gpu_set_blendmode, 1);
    e.call(fn_draw_surface_part, e[wall_water_surf], 0, 0, 128, height * 32, x - 64, y);
    e.call(fn_gpu_set_blendmode, 0);
    e.call(fn_draw_set_alpha, 0.3);
    if (built) EdgeLines(e, l, r, n, x, y);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::water::wall_water_ob
