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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/picture_cells.h"
#include "game/effects/screen_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr int32_t kFxVacPieces = 144, kFxVacPoints = 170, kFxVacRings = 9, kFxVacRingPoints = 16;
constexpr int32_t kFxVacTunnelSprite = 889, kFxVacDiscSprite = 456;

double FxVacNum(CInstance* self, const game::Var& v, int32_t index = ARRAY_INDEX_NONE) {
    return Num(Get(self, v, index));
}

void FxVacPut(CInstance* self, const game::Var& v, double value, int32_t index = ARRAY_INDEX_NONE) {
    Set(self, v, Real(value), index);
}

double FxVacSin(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_sin360, self, other, Real(a)));
}

double FxVacCos(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_cos360, self, other, Real(a)));
}

double FxVacPerspective(CInstance* self, CInstance* other, double b, double t) {
    return Num(CallScript(vsl_Script_perspective, self, other, Real(128), Real(b), Real(t)));
}

bool FxVacHoldsPieces(CInstance* self) {
    return Get(self, fx_surf_array).Kind() == VALUE_ARRAY;
}

void FxVacFrontLayer(CInstance* self, CInstance* other, bool visible) {
    Call(self, other, fxf_layer_set_visible, Call(self, other, fxf_layer_get_id, Text("tile_map1_front")),
         Real(visible ? 1 : 0));
}

// The pieces deleted and the capture freed, whatever of them exists.
void FxVacRelease(CInstance* self, CInstance* other) {
    if (FxVacHoldsPieces(self)) {
        for (int32_t i = 0; i < kFxVacPieces; ++i) {
            const ScriptValue piece = Get(self, fx_surf_array, i);
            if (Truthy(Call(self, other, fxf_sprite_exists, piece))) Call(self, other, fxf_sprite_delete, piece);
        }
        FxVacPut(self, fx_surf_array, -1);
    }
    if (Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_capture_s))))
        Call(self, other, fxf_surface_free, Get(self, fx_capture_s));
}

// The picture cut into 16 x 9 pieces, the grid of 17 x 10 corner points at
// rest, the front tiles hidden.
void FxVacCapture(CInstance* self, CInstance* other) {
    double x = 0, y = 0;
    for (int32_t i = 0; i < kFxVacPieces; ++i) {
        Set(self, fx_surf_array,
            Call(self, other, fxf_sprite_create_from_surface, Get(self, fx_capture_s), Real(x), Real(y), Real(40),
                 Real(40), Real(0), Real(0), Real(0), Real(0)),
            i);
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
    for (int32_t i = 0; i < kFxVacPoints; ++i) {
        FxVacPut(self, fx_point_array_x, x, i);
        FxVacPut(self, fx_point_array_y, y, i);
        FxVacPut(self, fx_point_array_x_temp, x, i);
        FxVacPut(self, fx_point_array_y_temp, y, i);
        x += 40;
        if (x >= 680) {
            x = 0;
            y += 40;
        }
    }
    FxVacFrontLayer(self, other, false);
}

// The interior grid points pulled toward their targets by k, and every
// piece drawn as the quadrilateral of its four corners.
void FxVacPull(CInstance* self, CInstance* other, double vx, double vy) {
    const double k = std::min(FxVacNum(self, fx_count) * 0.025, 1.0);
    for (int32_t i = 0; i < kFxVacPoints; ++i) {
        const int32_t c = i % 17, r = i / 17;
        const double x0 = FxVacNum(self, fx_point_array_x_temp, i);
        const double y0 = FxVacNum(self, fx_point_array_y_temp, i);
        const double d = Num(Call(self, other, fxf_point_distance, Real(x0), Real(y0), Real(320), Real(180)));
        const double t = d * 0.003125;
        const double a =
            Num(Call(self, other, fn_point_direction, Real(320), Real(180), Real(x0), Real(y0))) + 90;
        const double s = FxVacPerspective(self, other, 8, t) * 320;
        const double tx = 320 + FxVacSin(self, other, a + 180) * s;
        const double ty = 180 + FxVacCos(self, other, a + 180) * s;
        if (c >= 1 && c < 16 && r >= 1 && r < 9) {
            FxVacPut(self, fx_point_array_x, x0 + (tx - x0) * k, i);
            FxVacPut(self, fx_point_array_y, y0 + (ty - y0) * k, i);
        }
    }
    if (!FxVacHoldsPieces(self)) return;
    for (int32_t i = 0; i < kFxVacPieces; ++i) {
        const ScriptValue piece = Get(self, fx_surf_array, i);
        if (!Truthy(Call(self, other, fxf_sprite_exists, piece))) continue;
        const int32_t c = i % 16, r = i / 16;
        const int32_t corners[4] = {r * 17 + c, r * 17 + c + 1, (r + 1) * 17 + c + 1, (r + 1) * 17 + c};
        ScriptValue at[8];
        for (int32_t n = 0; n < 4; ++n) {
            at[2 * n] = Real(vx + FxVacNum(self, fx_point_array_x, corners[n]));
            at[2 * n + 1] = Real(vy + FxVacNum(self, fx_point_array_y, corners[n]));
        }
        Call(self, other, fxf_draw_sprite_pos, piece, Real(0), at[0], at[1], at[2], at[3], at[4], at[5], at[6], at[7],
             Real(1));
    }
}

// The nine rings placed by their phase, leaning with x_pos, then the 128
// quads between them, far rows first, and the disc.
void FxVacTunnel(CInstance* self, CInstance* other, double vx, double vy) {
    const double count = FxVacNum(self, fx_count);
    const double z = FxVacNum(self, fx_drc_point_z);
    const double lean = FxVacNum(self, fx_x_pos);
    for (int32_t j = 0; j < kFxVacRings; ++j) {
        const double sj = j + z / 16;
        const double pj = FxVacPerspective(self, other, 16, sj / 9);
        const double wobble = FxVacSin(self, other, sj * 45 + count) * (pj * 32);
        const double radius = pj * 1920;
        for (int32_t p = 0; p < kFxVacRingPoints; ++p) {
            const double angle = p * 22.5 + wobble;
            FxVacPut(self, fx_drc_point_x, FxVacSin(self, other, angle) * radius + lean * radius, p + 16 * j);
            FxVacPut(self, fx_drc_point_y, FxVacCos(self, other, angle) * radius, p + 16 * j);
        }
    }
    const bool ending = Truthy(Get(self, fx_vision_end));
    const double endCount = FxVacNum(self, fx_end_count);
    const auto corner = [&](int32_t ring, int32_t point, ScriptValue* out) {
        out[0] = Real(vx + 320 + FxVacNum(self, fx_drc_point_x, point + 16 * ring));
        out[1] = Real(vy + 180 + FxVacNum(self, fx_drc_point_y, point + 16 * ring));
    };
    for (int32_t j = 0; j < kFxVacRings - 1; ++j) {
        const double alpha =
            std::max(std::min(((ending ? endCount : count - 45) + 5 * j) * 0.05, 1.0), 0.0);
        for (int32_t p = 0; p < kFxVacRingPoints; ++p) {
            const int32_t q = p < 15 ? p + 1 : 0;
            ScriptValue at[8];
            corner(j, p, at);
            corner(j, q, at + 2);
            corner(j + 1, q, at + 4);
            corner(j + 1, p, at + 6);
            Call(self, other, fxf_draw_sprite_pos, Real(kFxVacTunnelSprite), Real(0), at[0], at[1], at[2], at[3],
                 at[4], at[5], at[6], at[7], Real(alpha));
        }
    }
    const double disc = ending ? std::max(std::min(FxVacNum(self, fx_vision_end) * 0.05, 1.0), 0.0)
                               : std::max(std::min((count - 25) * 0.05, 1.0), 0.0);
    Call(self, other, fn_draw_sprite_ext, Real(kFxVacDiscSprite), Real(0), Real(vx + 320), Real(vy + 180), Real(3),
         Real(3), Real(0), Real(0), Real(disc));
}

} // namespace

// Nothing captured yet; the tunnel far off and sinking; drawn at 500.
void vsl_Object_surface_vacuum_effect_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_vacuum_effect_Create_0");
    Set(self, bv_depth, Real(500));
    FxVacPut(self, fx_draw_count, 0);
    FxVacPut(self, fx_count, 0);
    FxVacPut(self, fx_capture_s, -1);
    FxVacPut(self, fx_surf_array, -1);
    for (const game::Var* v : {&fx_point_array_x, &fx_point_array_y, &fx_point_array_x_temp, &fx_point_array_y_temp,
                               &fx_drc_point_x, &fx_drc_point_y})
        Set(self, *v, Call(self, other, fxf_new_array));
    FxVacPut(self, fx_drc_point_z, 48);
    FxVacPut(self, fx_drc_speed, -1);
    FxVacPut(self, fx_vision_end, 0);
    FxVacPut(self, fx_end_count, 20);
    FxVacPut(self, fx_x_pos, -0.6);
    FxVacPut(self, fx_start_x, 3840);
}

// Counters, the start sound, the ring phase, the ending; the boss blocks
// held behind; the tunnel's lean from the camera.
void vsl_Object_surface_vacuum_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_vacuum_effect_Step_0");
    if (Truthy(CallScript(vsl_Script_pause_code, self, other))) return;
    FxVacPut(self, fx_draw_count, FxVacNum(self, fx_draw_count) + 1);
    if (FxVacNum(self, fx_draw_count) >= 3) {
        FxVacPut(self, fx_count, FxVacNum(self, fx_count) + 1);
        if (Equal(Get(self, fx_count), Real(1)))
            Call(self, other, fn_audio_play_sound, Real(238), Real(10), Real(0));
        FxVacPut(self, fx_drc_point_z, FxVacNum(self, fx_drc_point_z) + FxVacNum(self, fx_drc_speed));
        if (Truthy(Get(self, fx_vision_end))) {
            FxVacPut(self, fx_end_count, FxVacNum(self, fx_end_count) - 1);
            if (Le(FxVacNum(self, fx_end_count), -60)) {
                FxVacFrontLayer(self, other, true);
                Call(self, other, fn_instance_destroy);
            }
        }
    }
    if (Truthy(Call(self, other, fn_instance_exists, Real(obj_boss_brock_ob))))
        SetOf(obj_boss_brock_ob, bv_depth, Real(501));
    const double lean = (Num(GetOf(self, obj_gauge, fxo_xx)) + 320 - FxVacNum(self, fx_start_x)) * 0.0019;
    FxVacPut(self, fx_x_pos, std::max(std::min(lean, 0.6), -0.6));
}

// Set-up, capture, pull and pieces, release, ring speed and phase, tunnel,
// disc, in order; drawn also while paused, with the counters standing.
void vsl_Object_surface_vacuum_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_vacuum_effect_Draw_0");
    const double drawCount = FxVacNum(self, fx_draw_count);
    if (drawCount == 0) return;
    if (Equal(Real(drawCount), Real(1)) && !Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_capture_s)))) {
        Set(self, fx_capture_s, Call(self, other, fxf_surface_create, Real(640), Real(360)));
        Set(self, fxb_view_surface_id, Get(self, fx_capture_s), 0);
    }
    if (Equal(Real(drawCount), Real(2)) && !FxVacHoldsPieces(self)) {
        Set(self, fxb_view_surface_id, Real(-1), 0);
        FxVacCapture(self, other);
    }
    if (drawCount < 3) return;
    const double vx = Num(Call(self, other, fn_camera_get_view_x, GetGlobal(bv_view_camera, 0)));
    const double vy = Num(Call(self, other, fn_camera_get_view_y, GetGlobal(bv_view_camera, 0)));
    const double count = FxVacNum(self, fx_count);
    if (count < 60) FxVacPull(self, other, vx, vy);
    if (Equal(Real(count), Real(60))) FxVacRelease(self, other);
    if (count >= 100 && FxVacNum(self, fx_drc_speed) < 1)
        FxVacPut(self, fx_drc_speed, FxVacNum(self, fx_drc_speed) + 0.0025);
    const double z = FxVacNum(self, fx_drc_point_z);
    if (FxVacNum(self, fx_drc_speed) < 0) {
        if (z < 0) FxVacPut(self, fx_drc_point_z, z + 16);
    } else if (!Truthy(Get(self, fx_vision_end)) && z >= 16) {
        FxVacPut(self, fx_drc_point_z, z - 16);
    }
    FxVacTunnel(self, other, vx, vy);
}

// Whatever of the pieces and the capture exists, freed.
void vsl_Object_surface_vacuum_effect_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_vacuum_effect_Destroy_0");
    FxVacRelease(self, other);
}

void vsl_Object_surface_vacuum_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_vacuum_effect_PreCreate_0");
    FxPreCreate(self, other);
}
