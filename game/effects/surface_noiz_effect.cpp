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
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/picture_cells.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::effects::surface_noiz_effect {

constexpr double kWhite = 16777215;
constexpr int32_t kQuadrantSprite = 441, kLineSprite = 442, kGlowSprite = 443;

game::Builtin fn_surface_get_target("surface_get_target");

bool ModeIs(Ev& e, double mode) {
    return Equal(e[noiz_mode], mode);
}

bool Live(Ev& e) {
    return ModeIs(e, 2) || ModeIs(e, 3);
}

// The variable's surface exists (its value handed over as it is).
bool HasSurface(Ev& e, const game::Var& surface) {
    return Truthy(e.call(fn_surface_exists, e[surface]));
}

// A new 640 x 360 picture into the variable.
void MakeSurface(Ev& e, const game::Var& surface) {
    e[surface] = e.call(fn_surface_create, 640, 360);
}

// The four quadrant sprites of the 640 x 360 picture, mirrored by dir_count.
void Quadrants(Ev& e, double ox, double oy, double alpha) {
    const int32_t dir = static_cast<int32_t>(e[dir_count]);
    const double xs = (dir == 2 || dir == 3 || dir == 6 || dir == 7) ? -1 : 1;
    const double ys = dir >= 4 ? -1 : 1;
    for (const double qy : {90.0, 270.0})
        for (const double qx : {160.0, 480.0})
            e.call(fn_draw_sprite_ext, kQuadrantSprite, 0, ox + qx, oy + qy, xs, ys, 0, kWhite, alpha);
}

double QuadrantAlpha(Ev& e) {
    return 0.5 + 0.25 * sin360(e, e[alpha_rot] * 45);
}

// The view covered in black, at the view's corner (x, y).
void Black(Ev& e, double x, double y) {
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, x - 1, y - 1, x + 641, y + 361, 0);
    e.call(fn_draw_set_colour, kWhite);
}

void SurfaceAt(Ev& e, const game::Var& surface, double x, double y, double colour, double alpha) {
    e.call(fn_draw_surface_ext, e[surface], x, y, 1, 1, 0, colour, alpha);
}

// The end of a frozen sequence: view 0 back on the screen, the instance
// gone (its pictures freed at once), the pause released.
void End(Ev& e) {
    e[bv_view_surface_id][0] = -1;
    e.call(fn_instance_destroy);
    e.of(obj_input_task)[outpause] = 0;
}

// Mode 0: the frozen picture rolled by J = sin(bure_rot) x 30 + bure_plus,
// tinted, ghosted and swept by the line sprites; an opening of 5 Draws, a
// hold of 60 with its key frames, a closing of 5, the end at the 71st.
void ModeZero(Ev& e) {
    const double rot = e[bure_rot];
    if (rot < 180) {
        if (rot < 90) {
            e[bure_rot] = rot + 18;
        } else if (double(e[bure_second]) < 60) {
            const double second = e[bure_second] + 1;
            e[bure_second] = second;
            const CValue tint = e.call(fn_make_colour_rgb, 118, 231, 172);
            struct Key {
                double second, plus;
                int32_t colour; // 0 kept, 1 white, 2 the tint
            };
            for (const Key k : {Key{5, 5, 1}, Key{10, -20, 2}, Key{25, 180, 0}, Key{40, 0, 0},
                                Key{45, -30, 1}, Key{60, 30, 2}}) {
                if (!Equal(second, k.second)) continue;
                e[bure_plus] = k.plus;
                if (k.colour == 1) e[col] = kWhite;
                if (k.colour == 2) e[col] = tint;
            }
            e[bure_plus] -= 1;
        } else {
            e[bure_rot] = rot + 18;
        }
    } else {
        End(e);
    }
    e[line_count] += 1;
    const double x = e.of(obj_gauge)[xx];
    const double y = e.of(obj_gauge)[yy];
    if (!Equal(e[draw_on], 1)) return;
    Black(e, x, y);
    if (!HasSurface(e, capture_s2)) return;
    const double bure = e[bure_rot];
    const double j = sin360(e, bure) * 30 + e[bure_plus];
    const double noiseColour = e[col];
    SurfaceAt(e, capture_s2, x, y - 360 + j, noiseColour, 1);
    SurfaceAt(e, capture_s2, x, y + j, noiseColour, 1);
    e.call(fn_draw_sprite_ext, kGlowSprite, 0, x + 320, y + 180, 1, 1, 0, noiseColour, e[bure_second] / 120);
    for (const double gx : {x - 640 + j, x + j})
        for (const double gy : {y - 360 + 0.9 * j, y + 0.9 * j})
            SurfaceAt(e, capture_s2, gx, gy, noiseColour, 0.3);
    Quadrants(e, x, y, QuadrantAlpha(e));
    // In the Draw that captures, the view is still being drawn into the
    // frozen picture: it is not drawn into itself, which no device can do.
    if (!Equal(e.call(fn_surface_get_target), e[capture_s])) {
        const double fade = cos360(e, bure);
        SurfaceAt(e, capture_s, x, y - 360 + j, kWhite, fade);
        SurfaceAt(e, capture_s, x, y + j, kWhite, fade);
    }
    const double ly = y + 120 + 2 * e[line_count];
    e.call(fn_draw_sprite, kLineSprite, 0, x, ly);
    e.call(fn_draw_sprite, kLineSprite, 0, x + 320, ly);
}

// Mode 1: the still torn in two (Draws 2-14), the room showing (15-25), the
// filtered still tinted (26-34), the end at the 35th. A still that has been
// lost is not drawn.
void ModeOne(Ev& e) {
    const double rot = e[bure_rot] + 1;
    e[bure_rot] = rot;
    const double x = e.of(obj_gauge)[xx];
    const double y = e.of(obj_gauge)[yy];
    const double count = e[draw_count];
    if (1 < count && count < 15) {
        Black(e, x, y);
        if (HasSurface(e, capture_s3)) {
            e.call(fn_draw_surface, e[capture_s3], x, y);
            const double s = sin360(e, rot * 45) * 16;
            const double c = cos360(e, rot * 3) * 32;
            for (const double tear : {64.0, -64.0})
                e.call(fn_draw_surface_part, e[capture_s3], 0, 180 + s, 640, 180 - s, x + tear + c,
                       y + 180 + s);
        }
    }
    if (25 < count && count < 35) {
        Black(e, x, y);
        if (HasSurface(e, capture_s2)) SurfaceAt(e, capture_s2, x, y, e[col], 1);
        Quadrants(e, x, y, QuadrantAlpha(e));
    }
    if (Le(35, count)) End(e);
}

// Draw step 2: view 0 held in capture_s for one view pass, then the
// filtered and the plain copy made from it once.
void Capture(Ev& e) {
    if (HasSurface(e, capture_s)) {
        e[bv_view_surface_id][0] = -1;
        if (!HasSurface(e, capture_s2)) {
            MakeSurface(e, capture_s2);
            e.call(fn_surface_set_target, e[capture_s2]);
            e.call(fn_shader_set, 1);
            e.call(fn_draw_surface, e[capture_s], 0, 0);
            e.call(fn_shader_reset);
            e.call(fn_surface_reset_target);
            MakeSurface(e, capture_s3);
            e.call(fn_surface_set_target, e[capture_s3]);
            e.call(fn_draw_surface, e[capture_s], 0, 0);
            e.call(fn_surface_reset_target);
        }
    }
    if (!HasSurface(e, capture_s)) {
        MakeSurface(e, capture_s);
        e[bv_view_surface_id][0] = e[capture_s];
    }
}

// Draw step 6: this frame's view through shader 1, composed into capture_s3
// with the pattern, the tint, the status display and the pause screen.
void LiveFilter(Ev& e) {
    e[noiz_count] += 1;
    if (Equal(e[noiz_count], 1)) e.of(obj_input_task)[outpause] = 0;
    if (!Equal(e[draw_on], 1)) return;
    if (!HasSurface(e, capture_s)) MakeSurface(e, capture_s);
    e[bv_view_surface_id][0] = e[capture_s];
    if (!HasSurface(e, capture_s)) return;
    if (!HasSurface(e, capture_s2)) MakeSurface(e, capture_s2);
    e.call(fn_surface_set_target, e[capture_s2]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    e.call(fn_shader_set, 1);
    e.call(fn_draw_surface, e[capture_s], 0, 0);
    e.call(fn_shader_reset);
    if (ModeIs(e, 2)) {
        const double pulse = sin360(e, e[alpha_rot] * 45);
        Quadrants(e, 0, 0, 0.1 + 0.05 * pulse);
        double line = e[line_count] + 1;
        if (Le(180, line)) line = 0;
        e[line_count] = line;
        const double alpha = 0.15 * sin360(e, line);
        for (const double lx : {0.0, 320.0})
            e.call(fn_draw_sprite_ext, kLineSprite, 0, lx, 1.5 * line, 1, 1, 0, kWhite, alpha);
    }
    e.call(fn_surface_reset_target);
    if (!HasSurface(e, capture_s3)) MakeSurface(e, capture_s3);
    if (!HasSurface(e, capture_s2)) return;
    e.call(fn_surface_set_target, e[capture_s3]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, 0, 0, 640, 360, 0);
    e.call(fn_draw_set_colour, kWhite);
    if (ModeIs(e, 2)) {
        e.call(fn_draw_surface_ext, e[capture_s2], 0, 0, 1, 1, 0, e[col], 1);
    } else {
        e.call(fn_draw_surface_ext, e[capture_s2], 0, 0, 1, 1, 0, kWhite, 1);
        e.call(fn_draw_surface_ext, e[capture_s], 0, 0, 1, 1, 0, kWhite, 0.25);
    }
    if (e.call(fn_instance_exists, obj_gauge)) {
        const ScriptValue hud = e.of(obj_gauge)[gui_surface];
        if (e.call(fn_surface_exists, hud)) e.call(fn_draw_surface, hud, 0, 0);
    }
    if (e.call(fn_instance_exists, obj_scroll) && Less(0, e.of(obj_scroll)[pause_count])) {
        const ScriptValue shade = e.of(obj_scroll)[scroll_surf2];
        if (e.call(fn_surface_exists, shade)) e.call(fn_draw_surface_ext, shade, 0, 0, 1, 1, 0, kWhite, 0.8);
        const ScriptValue screen = e.of(obj_scroll)[scroll_surf];
        if (e.call(fn_surface_exists, screen)) e.call(fn_draw_surface, screen, 0, 0);
    }
    e.call(fn_surface_reset_target);
}

// No pictures yet; the game held paused; drawn late in view 0's pass.
extern "C" void vsl_Object_surface_noiz_effect_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&capture_s, &capture_s2, &capture_s3})
        e[*v] = -1;
    for (const game::Var* v :
         {&draw_on, &draw_count, &alpha_rot, &dir_count, &bure_rot, &bure_plus, &bure_second, &line_count})
        e[*v] = 0;
    e[col] = e.call(fn_make_colour_rgb, 118, 231, 172);
    e.of(obj_input_task)[outpause] = 1;
    e[bv_depth] = -600;
    for (const game::Var* v : {&noiz_mode, &noiz_count, &des, &des_count})
        e[*v] = 0;
}

// Start, capture, counters, the mode's work, the end request, in order.
extern "C" void vsl_Object_surface_noiz_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[draw_count] += 1;
    if (Equal(e[draw_count], 1)) {
        e[draw_on] = 1;
        if (ModeIs(e, 0)) e.call(fn_audio_play_sound, 216, 10, 0);
        if (ModeIs(e, 1)) e.call(fn_audio_play_sound, 217, 10, 0);
    }
    if (Equal(e[draw_on], 1) && !ModeIs(e, 2)) Capture(e);
    e[alpha_rot] += 1;
    double dir = e[dir_count] + 1;
    if (Le(8, dir)) dir = 0;
    e[dir_count] = dir;
    if (ModeIs(e, 0)) ModeZero(e);
    if (ModeIs(e, 1)) ModeOne(e);
    if (Equal(e[des], 0) && Live(e)) LiveFilter(e);
    if (Equal(e[des], 1)) {
        e[des_count] += 1;
        if (Equal(e[des_count], 2)) e[bv_view_surface_id][0] = -1;
        if (Equal(e[des_count], 3)) e.call(fn_instance_destroy);
    }
}

// The live filter's picture over the screen.
extern "C" void vsl_Object_surface_noiz_effect_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Equal(e[des], 0) && Live(e) && HasSurface(e, capture_s3))
        e.call(fn_draw_surface_ext, e[capture_s3], 0, 0, 1, 1, 0, kWhite, 1);
}

// The pictures freed; a pause still held by a frozen sequence released.
extern "C" void vsl_Object_surface_noiz_effect_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&capture_s2, &capture_s, &capture_s3})
        if (HasSurface(e, *v)) e.call(fn_surface_free, e[*v]);
    if (!Live(e) && e.call(fn_instance_exists, obj_input_task)) e.of(obj_input_task)[outpause] = 0;
}

KK_EVENT_OF(surface_noiz_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::surface_noiz_effect
