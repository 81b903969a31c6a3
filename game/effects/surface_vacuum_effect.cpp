// surface_vacuum_effect: the backdrop of the stage-2 boss fight. The view is
// photographed, cut into 144 pieces of 40 x 40 and pulled toward the centre
// of the screen over 40 steps, while a tunnel of nine twisting rings and a
// dark disc fade in; the pieces go at count 60, the tunnel stays until a
// boss sets vision_end, then fades over 80 steps and the effect ends.
//
// The capture and the release run once per effect and once per frame: the
// capture only while no pieces are held and the release only while they
// are, so a paused game or a second view that draws the effect again
// repeats neither.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/picture_cells.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::effects::surface_vacuum_effect {

constexpr int32_t kPieces = 144, kPoints = 170, kRings = 9, kRingPoints = 16;
constexpr int32_t kTunnelSprite = 889, kDiscSprite = 456;

double Perspective(Ev& e, double b, double t) {
    return Num(e.script(vsl_Script_perspective, 128, b, t));
}

bool HoldsPieces(Ev& e) {
    return e[surf_array].value().Kind() == VALUE_ARRAY;
}

void FrontLayer(Ev& e, bool visible) {
    e.call(fn_layer_set_visible, e.call(fn_layer_get_id, "tile_map1_front"), visible ? 1 : 0);
}

// The pieces deleted and the capture freed, whatever of them exists.
void Release(Ev& e) {
    if (HoldsPieces(e)) {
        for (int32_t i = 0; i < kPieces; ++i) {
            const ScriptValue piece = e[surf_array][i];
            if (e.call(fn_sprite_exists, piece)) e.call(fn_sprite_delete, piece);
        }
        e[surf_array] = -1;
    }
    if (e.call(fn_surface_exists, e[capture_s])) e.call(fn_surface_free, e[capture_s]);
}

// The picture cut into 16 x 9 pieces, the grid of 17 x 10 corner points at
// rest, the front tiles hidden.
void Capture(Ev& e) {
    double x = 0, y = 0;
    for (int32_t i = 0; i < kPieces; ++i) {
        e[surf_array][i] = e.call(fn_sprite_create_from_surface, e[capture_s], x, y, 40, 40, 0, 0, 0, 0);
        x += 40;
        if (x >= 640) {
            x = 0;
            y += 40;
        }
    }
    x = 0;
    y = 0;
    // The rest positions are filled as arrays of their own: the pull writes
    // through the current points only. Assigning the whole grid instead
    // would share its record, and the grid, its owner, writes in place.
    for (int32_t i = 0; i < kPoints; ++i) {
        e[point_array_x][i] = x;
        e[point_array_y][i] = y;
        e[point_array_x_temp][i] = x;
        e[point_array_y_temp][i] = y;
        x += 40;
        if (x >= 680) {
            x = 0;
            y += 40;
        }
    }
    FrontLayer(e, false);
}

// The interior grid points pulled toward their targets by k, and every
// piece drawn as the quadrilateral of its four corners.
void Pull(Ev& e, double vx, double vy) {
    const double k = std::min(double(e[count]) * 0.025, 1.0);
    for (int32_t i = 0; i < kPoints; ++i) {
        const int32_t c = i % 17, r = i / 17;
        const double x0 = e[point_array_x_temp][i];
        const double y0 = e[point_array_y_temp][i];
        const double d = Num(e.call(fn_point_distance, x0, y0, 320, 180));
        const double t = d * 0.003125;
        const double a = Num(e.call(fn_point_direction, 320, 180, x0, y0)) + 90;
        const double s = Perspective(e, 8, t) * 320;
        const double tx = 320 + sin360(e, a + 180) * s;
        const double ty = 180 + cos360(e, a + 180) * s;
        if (c >= 1 && c < 16 && r >= 1 && r < 9) {
            e[point_array_x][i] = x0 + (tx - x0) * k;
            e[point_array_y][i] = y0 + (ty - y0) * k;
        }
    }
    if (!HoldsPieces(e)) return;
    for (int32_t i = 0; i < kPieces; ++i) {
        const ScriptValue piece = e[surf_array][i];
        if (!e.call(fn_sprite_exists, piece)) continue;
        const int32_t c = i % 16, r = i / 16;
        const int32_t corners[4] = {r * 17 + c, r * 17 + c + 1, (r + 1) * 17 + c + 1, (r + 1) * 17 + c};
        double at[8];
        for (int32_t n = 0; n < 4; ++n) {
            at[2 * n] = vx + double(e[point_array_x][corners[n]]);
            at[2 * n + 1] = vy + double(e[point_array_y][corners[n]]);
        }
        e.call(fn_draw_sprite_pos, piece, 0, at[0], at[1], at[2], at[3], at[4], at[5], at[6], at[7], 1);
    }
}

// The nine rings placed by their phase, leaning with x_pos, then the 128
// quads between them, far rows first, and the disc.
void Tunnel(Ev& e, double vx, double vy) {
    const double steps = e[count];
    const double z = e[drc_point_z];
    const double lean = e[x_pos];
    for (int32_t j = 0; j < kRings; ++j) {
        const double sj = j + z / 16;
        const double pj = Perspective(e, 16, sj / 9);
        const double wobble = sin360(e, sj * 45 + steps) * (pj * 32);
        const double radius = pj * 1920;
        for (int32_t p = 0; p < kRingPoints; ++p) {
            const double angle = p * 22.5 + wobble;
            e[drc_point_x][p + 16 * j] = sin360(e, angle) * radius + lean * radius;
            e[drc_point_y][p + 16 * j] = cos360(e, angle) * radius;
        }
    }
    const bool ending = Truthy(e[vision_end]);
    const double endCount = e[end_count];
    const auto corner = [&](int32_t ring, int32_t point, double* out) {
        out[0] = vx + 320 + double(e[drc_point_x][point + 16 * ring]);
        out[1] = vy + 180 + double(e[drc_point_y][point + 16 * ring]);
    };
    for (int32_t j = 0; j < kRings - 1; ++j) {
        const double alpha = std::max(std::min(((ending ? endCount : steps - 45) + 5 * j) * 0.05, 1.0), 0.0);
        for (int32_t p = 0; p < kRingPoints; ++p) {
            const int32_t q = p < 15 ? p + 1 : 0;
            double at[8];
            corner(j, p, at);
            corner(j, q, at + 2);
            corner(j + 1, q, at + 4);
            corner(j + 1, p, at + 6);
            e.call(fn_draw_sprite_pos, kTunnelSprite, 0, at[0], at[1], at[2], at[3], at[4], at[5], at[6],
                   at[7], alpha);
        }
    }
    const double disc = ending ? std::max(std::min(double(e[vision_end]) * 0.05, 1.0), 0.0)
                               : std::max(std::min((steps - 25) * 0.05, 1.0), 0.0);
    e.call(fn_draw_sprite_ext, kDiscSprite, 0, vx + 320, vy + 180, 3, 3, 0, 0, disc);
}

// Nothing captured yet; the tunnel far off and sinking; drawn at 500.
extern "C" void vsl_Object_surface_vacuum_effect_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{bv_depth, 500}, {draw_count, 0}, {count, 0}, {capture_s, -1}, {surf_array, -1}});
    for (const game::Var* v : {&point_array_x, &point_array_y, &point_array_x_temp, &point_array_y_temp,
                               &drc_point_x, &drc_point_y})
        e[*v] = e.call(fn_new_array);
    SetVars(e, {{drc_point_z, 48}, {drc_speed, -1}, {vision_end, 0}, {end_count, 20}, {x_pos, -0.6}});
    e[start_x] = 3840;
}

// Counters, the start sound, the ring phase, the ending; the boss blocks
// held behind; the tunnel's lean from the camera.
extern "C" void vsl_Object_surface_vacuum_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[draw_count] += 1;
    if (double(e[draw_count]) >= 3) {
        e[count] += 1;
        if (Equal(e[count], 1)) e.call(fn_audio_play_sound, 238, 10, 0);
        e[drc_point_z] += e[drc_speed];
        if (e[vision_end]) {
            e[end_count] -= 1;
            if (Le(e[end_count], -60)) {
                FrontLayer(e, true);
                e.call(fn_instance_destroy);
            }
        }
    }
    if (e.call(fn_instance_exists, obj_boss_brock_ob)) e.of(obj_boss_brock_ob)[bv_depth] = 501;
    const double lean = (e.of(obj_gauge)[xx] + 320 - double(e[start_x])) * 0.0019;
    e[x_pos] = std::max(std::min(lean, 0.6), -0.6);
}

// Set-up, capture, pull and pieces, release, ring speed and phase, tunnel,
// disc, in order; drawn also while paused, with the counters standing.
extern "C" void vsl_Object_surface_vacuum_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double drawCount = e[draw_count];
    if (drawCount == 0) return;
    if (Equal(drawCount, 1) && !e.call(fn_surface_exists, e[capture_s])) {
        e[capture_s] = e.call(fn_surface_create, 640, 360);
        e[bv_view_surface_id][0] = e[capture_s];
    }
    if (Equal(drawCount, 2) && !HoldsPieces(e)) {
        e[bv_view_surface_id][0] = -1;
        Capture(e);
    }
    if (drawCount < 3) return;
    const double vx = Num(e.call(fn_camera_get_view_x, global[bv_view_camera][0]));
    const double vy = Num(e.call(fn_camera_get_view_y, global[bv_view_camera][0]));
    const double steps = e[count];
    if (steps < 60) Pull(e, vx, vy);
    if (Equal(steps, 60)) Release(e);
    if (steps >= 100 && Lt(e[drc_speed], 1)) e[drc_speed] += 0.0025;
    const double z = e[drc_point_z];
    if (Lt(e[drc_speed], 0)) {
        if (Lt(z, 0)) e[drc_point_z] = z + 16;
    } else if (!e[vision_end] && Ge(z, 16)) {
        e[drc_point_z] = z - 16;
    }
    Tunnel(e, vx, vy);
}

// Whatever of the pieces and the capture exists, freed.
KK_EVENT_OF(surface_vacuum_effect, Destroy_0, Release(e))

KK_EVENT_OF(surface_vacuum_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::surface_vacuum_effect
