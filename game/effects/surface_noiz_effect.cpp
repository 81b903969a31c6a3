// surface_noiz_effect: a full-screen glitch on pictures of view 0, with
// four modes (noiz_mode). Modes 0 and 1 freeze a picture of the view and
// play a timed sequence over it while the game is held paused; modes 2 and
// 3 are a live filter that shows the view, passed through shader 1, in the
// GUI pass every frame until the creator sets des. An end request takes
// three Draws: the filter stops at once, view 0 returns to the screen at the
// second and the instance ends at the third.
//
// The pause the effect takes at its creation ends with it on every path:
// the live filter releases it at its first Draw, the frozen sequences at
// their end, and an instance that ends while still holding it (an end
// request during a frozen sequence) releases it when destroyed.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/picture_cells.h"
#include "game/effects/screen_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxNoizWhite = 16777215;
constexpr int32_t kFxNoizQuadrantSprite = 441, kFxNoizLineSprite = 442, kFxNoizGlowSprite = 443;

bool FxNoizIs(CInstance* self, double mode) {
    return Equal(Get(self, fx_noiz_mode), Real(mode));
}

bool FxNoizLive(CInstance* self) {
    return FxNoizIs(self, 2) || FxNoizIs(self, 3);
}

bool FxSurfaceExists(CInstance* self, CInstance* other, const game::Var& surface) {
    return Truthy(Call(self, other, fxf_surface_exists, Get(self, surface)));
}

void FxMakeSurface(CInstance* self, CInstance* other, const game::Var& surface) {
    Set(self, surface, Call(self, other, fxf_surface_create, Real(640), Real(360)));
}

void FxViewZeroInto(CInstance* self, const ScriptValue& surface) {
    Set(self, fxb_view_surface_id, surface, 0);
}

void FxHoldPause(CInstance* self, double held) {
    SetOf(obj_input_task, fxo_outpause, Real(held));
}

// The four quadrant sprites of the 640 x 360 picture, mirrored by dir_count.
void FxNoizQuadrants(CInstance* self, CInstance* other, double ox, double oy, double alpha) {
    const int32_t dir = static_cast<int32_t>(Num(Get(self, fx_dir_count)));
    const double xs = (dir == 2 || dir == 3 || dir == 6 || dir == 7) ? -1 : 1;
    const double ys = dir >= 4 ? -1 : 1;
    for (const double qy : {90.0, 270.0})
        for (const double qx : {160.0, 480.0})
            Call(self, other, fn_draw_sprite_ext, Real(kFxNoizQuadrantSprite), Real(0), Real(ox + qx), Real(oy + qy),
                 Real(xs), Real(ys), Real(0), Real(kFxNoizWhite), Real(alpha));
}

double FxNoizSin(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_sin360, self, other, Real(a)));
}

double FxNoizCos(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_cos360, self, other, Real(a)));
}

double FxNoizQuadrantAlpha(CInstance* self, CInstance* other) {
    return 0.5 + 0.25 * FxNoizSin(self, other, Num(Get(self, fx_alpha_rot)) * 45);
}

// The view covered in black, at the view's corner (x, y).
void FxNoizBlack(CInstance* self, CInstance* other, double x, double y) {
    Call(self, other, fxf_draw_set_colour, Real(0));
    Call(self, other, fxf_draw_rectangle, Real(x - 1), Real(y - 1), Real(x + 641), Real(y + 361), Real(0));
    Call(self, other, fxf_draw_set_colour, Real(kFxNoizWhite));
}

void FxNoizSurfaceAt(CInstance* self, CInstance* other, const game::Var& surface, double x, double y,
                     const ScriptValue& colour, double alpha) {
    Call(self, other, fxf_draw_surface_ext, Get(self, surface), Real(x), Real(y), Real(1), Real(1), Real(0), colour,
         Real(alpha));
}

// The end of a frozen sequence: view 0 back on the screen, the instance
// gone (its pictures freed at once), the pause released.
void FxNoizEnd(CInstance* self, CInstance* other) {
    FxViewZeroInto(self, Real(-1));
    Call(self, other, fn_instance_destroy);
    FxHoldPause(self, 0);
}

// Mode 0: the frozen picture rolled by J = sin(bure_rot) x 30 + bure_plus,
// tinted, ghosted and swept by the line sprites; an opening of 5 Draws, a
// hold of 60 with its key frames, a closing of 5, the end at the 71st.
void FxNoizModeZero(CInstance* self, CInstance* other) {
    const double rot = Num(Get(self, fx_bure_rot));
    if (rot < 180) {
        if (rot < 90) {
            Set(self, fx_bure_rot, Real(rot + 18));
        } else if (Num(Get(self, fx_bure_second)) < 60) {
            const double second = Num(Get(self, fx_bure_second)) + 1;
            Set(self, fx_bure_second, Real(second));
            const ScriptValue tint = Call(self, other, fn_make_colour_rgb, Real(118), Real(231), Real(172));
            struct Key {
                double second, plus;
                int32_t colour; // 0 kept, 1 white, 2 the tint
            };
            for (const Key k : {Key{5, 5, 1}, Key{10, -20, 2}, Key{25, 180, 0}, Key{40, 0, 0}, Key{45, -30, 1},
                                Key{60, 30, 2}}) {
                if (!Equal(Real(second), Real(k.second))) continue;
                Set(self, fx_bure_plus, Real(k.plus));
                if (k.colour == 1) Set(self, fx_col, Real(kFxNoizWhite));
                if (k.colour == 2) Set(self, fx_col, tint);
            }
            Set(self, fx_bure_plus, Real(Num(Get(self, fx_bure_plus)) - 1));
        } else {
            Set(self, fx_bure_rot, Real(rot + 18));
        }
    } else {
        FxNoizEnd(self, other);
    }
    Set(self, fx_line_count, Real(Num(Get(self, fx_line_count)) + 1));
    const double x = Num(GetOf(self, obj_gauge, fxo_xx));
    const double y = Num(GetOf(self, obj_gauge, fxo_yy));
    if (!Equal(Get(self, fx_draw_on), Real(1))) return;
    FxNoizBlack(self, other, x, y);
    if (!FxSurfaceExists(self, other, fx_capture_s2)) return;
    const double bure = Num(Get(self, fx_bure_rot));
    const double j = FxNoizSin(self, other, bure) * 30 + Num(Get(self, fx_bure_plus));
    const ScriptValue col = Get(self, fx_col);
    FxNoizSurfaceAt(self, other, fx_capture_s2, x, y - 360 + j, col, 1);
    FxNoizSurfaceAt(self, other, fx_capture_s2, x, y + j, col, 1);
    Call(self, other, fn_draw_sprite_ext, Real(kFxNoizGlowSprite), Real(0), Real(x + 320), Real(y + 180), Real(1),
         Real(1), Real(0), col, Real(Num(Get(self, fx_bure_second)) / 120));
    for (const double gx : {x - 640 + j, x + j})
        for (const double gy : {y - 360 + 0.9 * j, y + 0.9 * j})
            FxNoizSurfaceAt(self, other, fx_capture_s2, gx, gy, col, 0.3);
    FxNoizQuadrants(self, other, x, y, FxNoizQuadrantAlpha(self, other));
    const double fade = FxNoizCos(self, other, bure);
    FxNoizSurfaceAt(self, other, fx_capture_s, x, y - 360 + j, Real(kFxNoizWhite), fade);
    FxNoizSurfaceAt(self, other, fx_capture_s, x, y + j, Real(kFxNoizWhite), fade);
    const double ly = y + 120 + 2 * Num(Get(self, fx_line_count));
    Call(self, other, fn_draw_sprite, Real(kFxNoizLineSprite), Real(0), Real(x), Real(ly));
    Call(self, other, fn_draw_sprite, Real(kFxNoizLineSprite), Real(0), Real(x + 320), Real(ly));
}

// Mode 1: the still torn in two (Draws 2-14), the room showing (15-25), the
// filtered still tinted (26-34), the end at the 35th. A still that has been
// lost is not drawn.
void FxNoizModeOne(CInstance* self, CInstance* other) {
    const double rot = Num(Get(self, fx_bure_rot)) + 1;
    Set(self, fx_bure_rot, Real(rot));
    const double x = Num(GetOf(self, obj_gauge, fxo_xx));
    const double y = Num(GetOf(self, obj_gauge, fxo_yy));
    const double count = Num(Get(self, fx_draw_count));
    if (1 < count && count < 15) {
        FxNoizBlack(self, other, x, y);
        if (FxSurfaceExists(self, other, fx_capture_s3)) {
            Call(self, other, fxf_draw_surface, Get(self, fx_capture_s3), Real(x), Real(y));
            const double s = FxNoizSin(self, other, rot * 45) * 16;
            const double c = FxNoizCos(self, other, rot * 3) * 32;
            for (const double tear : {64.0, -64.0})
                Call(self, other, fxf_draw_surface_part, Get(self, fx_capture_s3), Real(0), Real(180 + s), Real(640),
                     Real(180 - s), Real(x + tear + c), Real(y + 180 + s));
        }
    }
    if (25 < count && count < 35) {
        FxNoizBlack(self, other, x, y);
        if (FxSurfaceExists(self, other, fx_capture_s2))
            FxNoizSurfaceAt(self, other, fx_capture_s2, x, y, Get(self, fx_col), 1);
        FxNoizQuadrants(self, other, x, y, FxNoizQuadrantAlpha(self, other));
    }
    if (Le(35, count)) FxNoizEnd(self, other);
}

// Draw step 2: view 0 held in capture_s for one view pass, then the
// filtered and the plain copy made from it once.
void FxNoizCapture(CInstance* self, CInstance* other) {
    if (FxSurfaceExists(self, other, fx_capture_s)) {
        FxViewZeroInto(self, Real(-1));
        if (!FxSurfaceExists(self, other, fx_capture_s2)) {
            FxMakeSurface(self, other, fx_capture_s2);
            Call(self, other, fxf_surface_set_target, Get(self, fx_capture_s2));
            Call(self, other, fxf_shader_set, Real(1));
            Call(self, other, fxf_draw_surface, Get(self, fx_capture_s), Real(0), Real(0));
            Call(self, other, fxf_shader_reset);
            Call(self, other, fxf_surface_reset_target);
            FxMakeSurface(self, other, fx_capture_s3);
            Call(self, other, fxf_surface_set_target, Get(self, fx_capture_s3));
            Call(self, other, fxf_draw_surface, Get(self, fx_capture_s), Real(0), Real(0));
            Call(self, other, fxf_surface_reset_target);
        }
    }
    if (!FxSurfaceExists(self, other, fx_capture_s)) {
        FxMakeSurface(self, other, fx_capture_s);
        FxViewZeroInto(self, Get(self, fx_capture_s));
    }
}

// Draw step 6: this frame's view through shader 1, composed into capture_s3
// with the pattern, the tint, the status display and the pause screen.
void FxNoizLiveFilter(CInstance* self, CInstance* other) {
    Set(self, fx_noiz_count, Real(Num(Get(self, fx_noiz_count)) + 1));
    if (Equal(Get(self, fx_noiz_count), Real(1))) FxHoldPause(self, 0);
    if (!Equal(Get(self, fx_draw_on), Real(1))) return;
    if (!FxSurfaceExists(self, other, fx_capture_s)) FxMakeSurface(self, other, fx_capture_s);
    FxViewZeroInto(self, Get(self, fx_capture_s));
    if (!FxSurfaceExists(self, other, fx_capture_s)) return;
    if (!FxSurfaceExists(self, other, fx_capture_s2)) FxMakeSurface(self, other, fx_capture_s2);
    Call(self, other, fxf_surface_set_target, Get(self, fx_capture_s2));
    Call(self, other, fxf_draw_clear_alpha, Real(kFxNoizWhite), Real(0));
    Call(self, other, fxf_shader_set, Real(1));
    Call(self, other, fxf_draw_surface, Get(self, fx_capture_s), Real(0), Real(0));
    Call(self, other, fxf_shader_reset);
    if (FxNoizIs(self, 2)) {
        const double pulse = FxNoizSin(self, other, Num(Get(self, fx_alpha_rot)) * 45);
        FxNoizQuadrants(self, other, 0, 0, 0.1 + 0.05 * pulse);
        double line = Num(Get(self, fx_line_count)) + 1;
        if (Le(180, line)) line = 0;
        Set(self, fx_line_count, Real(line));
        const double alpha = 0.15 * FxNoizSin(self, other, line);
        for (const double lx : {0.0, 320.0})
            Call(self, other, fn_draw_sprite_ext, Real(kFxNoizLineSprite), Real(0), Real(lx), Real(1.5 * line),
                 Real(1), Real(1), Real(0), Real(kFxNoizWhite), Real(alpha));
    }
    Call(self, other, fxf_surface_reset_target);
    if (!FxSurfaceExists(self, other, fx_capture_s3)) FxMakeSurface(self, other, fx_capture_s3);
    if (!FxSurfaceExists(self, other, fx_capture_s2)) return;
    Call(self, other, fxf_surface_set_target, Get(self, fx_capture_s3));
    Call(self, other, fxf_draw_clear_alpha, Real(kFxNoizWhite), Real(0));
    Call(self, other, fxf_draw_set_colour, Real(0));
    Call(self, other, fxf_draw_rectangle, Real(0), Real(0), Real(640), Real(360), Real(0));
    Call(self, other, fxf_draw_set_colour, Real(kFxNoizWhite));
    if (FxNoizIs(self, 2)) {
        Call(self, other, fxf_draw_surface_ext, Get(self, fx_capture_s2), Real(0), Real(0), Real(1), Real(1), Real(0),
             Get(self, fx_col), Real(1));
    } else {
        Call(self, other, fxf_draw_surface_ext, Get(self, fx_capture_s2), Real(0), Real(0), Real(1), Real(1), Real(0),
             Real(kFxNoizWhite), Real(1));
        Call(self, other, fxf_draw_surface_ext, Get(self, fx_capture_s), Real(0), Real(0), Real(1), Real(1), Real(0),
             Real(kFxNoizWhite), Real(0.25));
    }
    if (Truthy(Call(self, other, fn_instance_exists, Real(obj_gauge)))) {
        const ScriptValue hud = GetOf(self, obj_gauge, fxo_gui_surface);
        if (Truthy(Call(self, other, fxf_surface_exists, hud)))
            Call(self, other, fxf_draw_surface, hud, Real(0), Real(0));
    }
    if (Truthy(Call(self, other, fn_instance_exists, Real(obj_scroll))) &&
        Less(Real(0), GetOf(self, obj_scroll, fxo_pause_count))) {
        const ScriptValue shade = GetOf(self, obj_scroll, fxo_scroll_surf2);
        if (Truthy(Call(self, other, fxf_surface_exists, shade)))
            Call(self, other, fxf_draw_surface_ext, shade, Real(0), Real(0), Real(1), Real(1), Real(0),
                 Real(kFxNoizWhite), Real(0.8));
        const ScriptValue screen = GetOf(self, obj_scroll, fxo_scroll_surf);
        if (Truthy(Call(self, other, fxf_surface_exists, screen)))
            Call(self, other, fxf_draw_surface, screen, Real(0), Real(0));
    }
    Call(self, other, fxf_surface_reset_target);
}

} // namespace

// No pictures yet; the game held paused; drawn late in view 0's pass.
void vsl_Object_surface_noiz_effect_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_noiz_effect_Create_0");
    for (const game::Var* v : {&fx_capture_s, &fx_capture_s2, &fx_capture_s3})
        Set(self, *v, Real(-1));
    for (const game::Var* v : {&fx_draw_on, &fx_draw_count, &fx_alpha_rot, &fx_dir_count, &fx_bure_rot,
                               &fx_bure_plus, &fx_bure_second, &fx_line_count})
        Set(self, *v, Real(0));
    Set(self, fx_col, Call(self, other, fn_make_colour_rgb, Real(118), Real(231), Real(172)));
    FxHoldPause(self, 1);
    Set(self, bv_depth, Real(-600));
    for (const game::Var* v : {&fx_noiz_mode, &fx_noiz_count, &fx_des, &fx_des_count})
        Set(self, *v, Real(0));
}

// Start, capture, counters, the mode's work, the end request, in order.
void vsl_Object_surface_noiz_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_noiz_effect_Draw_0");
    Set(self, fx_draw_count, Real(Num(Get(self, fx_draw_count)) + 1));
    if (Equal(Get(self, fx_draw_count), Real(1))) {
        Set(self, fx_draw_on, Real(1));
        if (FxNoizIs(self, 0)) Call(self, other, fn_audio_play_sound, Real(216), Real(10), Real(0));
        if (FxNoizIs(self, 1)) Call(self, other, fn_audio_play_sound, Real(217), Real(10), Real(0));
    }
    if (Equal(Get(self, fx_draw_on), Real(1)) && !FxNoizIs(self, 2)) FxNoizCapture(self, other);
    Set(self, fx_alpha_rot, Real(Num(Get(self, fx_alpha_rot)) + 1));
    double dir = Num(Get(self, fx_dir_count)) + 1;
    if (Le(8, dir)) dir = 0;
    Set(self, fx_dir_count, Real(dir));
    if (FxNoizIs(self, 0)) FxNoizModeZero(self, other);
    if (FxNoizIs(self, 1)) FxNoizModeOne(self, other);
    if (Equal(Get(self, fx_des), Real(0)) && FxNoizLive(self)) FxNoizLiveFilter(self, other);
    if (Equal(Get(self, fx_des), Real(1))) {
        Set(self, fx_des_count, Real(Num(Get(self, fx_des_count)) + 1));
        if (Equal(Get(self, fx_des_count), Real(2))) FxViewZeroInto(self, Real(-1));
        if (Equal(Get(self, fx_des_count), Real(3))) Call(self, other, fn_instance_destroy);
    }
}

// The live filter's picture over the screen.
void vsl_Object_surface_noiz_effect_Draw_74(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_noiz_effect_Draw_74");
    if (Equal(Get(self, fx_des), Real(0)) && FxNoizLive(self) && FxSurfaceExists(self, other, fx_capture_s3))
        Call(self, other, fxf_draw_surface_ext, Get(self, fx_capture_s3), Real(0), Real(0), Real(1), Real(1), Real(0),
             Real(kFxNoizWhite), Real(1));
}

// The pictures freed; a pause still held by a frozen sequence released.
void vsl_Object_surface_noiz_effect_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_noiz_effect_Destroy_0");
    for (const game::Var* v : {&fx_capture_s2, &fx_capture_s, &fx_capture_s3})
        if (FxSurfaceExists(self, other, *v)) Call(self, other, fxf_surface_free, Get(self, *v));
    if (!FxNoizLive(self) && Truthy(Call(self, other, fn_instance_exists, Real(obj_input_task))))
        FxHoldPause(self, 0);
}

void vsl_Object_surface_noiz_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_surface_noiz_effect_PreCreate_0");
    FxPreCreate(self, other);
}
