// after_effect_ob3, the glow that passes over the heroine when a dice level
// of the status display reaches its third level: her live picture as a dark
// silhouette, a bright band of it (through shaders 1 and 4) rising from her
// feet to her head, motes thrown off every third step, and a fade. It
// follows her, also through a pause, in which its fade stands still. Its
// creator sets the two colours of its level.
//
//   self_surf              her picture: player_vision's own surface, or one
//                          of the glow's while she has none
//   self_surf2, self_surf3 her picture through shader 1, then shader 4
//   shad_A                 set once shad_B has reached 1
//   shad_B                 fade-in 0 to 1; the band is shad_B x 128 rows high
//   shad_C                 fade-out 1 to 0
//   effect_count           the motes' step counter
//   first_color            the band's and the motes' colour
//   second_color           the silhouette's colour
//   x, y                   the top-left corner of the pictures
//
// Must stay true: the glow frees only the surfaces it made. Her picture
// belongs to player_vision and is never freed here (other after-images may
// still have to copy it before her next Draw); a surface the glow made for
// itself while she had none is freed when her picture comes back, and at
// the glow's end.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::after_effect_ob3 {

constexpr double kBand = 255 + 219 * 256 + 0 * 65536;
constexpr double kShade = 95 + 25 * 256 + 0 * 65536;

// src through the shader into dst.
void ShaderPass(Ev& e, const VarCell& dst, double shader, double src) {
    FxTargetCleared(e, e[dst]);
    FxShader(e, shader);
    FxDrawSurface(e, src, 0, 0);
    FxShaderOff(e);
    FxTargetReset(e);
}

void ThrowMote(Ev& e) {
    const double x = e[bv_x] + 128 + random_range(e, -32, 32);
    const double y = e[bv_y] + 128 + random_range(e, -32, 32);
    const int32_t mote = e.create(x, y, e[bv_depth] - 10, obj_dice_levelup_effect_ob);
    e.of(mote)[bv_image_blend] = e[first_color];
    e.of(mote)[bv_image_yscale] = random_range(e, 0.5, 1);
    e.of(mote)[set_speed] = random_range(e, 1, 3);
}

// Her picture (when she has one) and its two shader passes; dark, fading
// in, at her position, in the colours its creator may change.
extern "C" void vsl_Object_after_effect_ob3_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[self_surf] = FxHeroinePictureLive(e) ? FxHeroinePicture(e, other) : -1;
    e[self_surf2] = FxSurfaceNew(e);
    e[self_surf3] = FxSurfaceNew(e);
    SetVars(e, {{shad_A, 0}, {shad_B, 0}, {shad_C, 1}, {effect_count, 0}, {first_color, kBand}});
    e[second_color] = kShade;
    e[bv_x] = e.of(obj_player)[bv_x] - 128;
    e[bv_y] = e.of(obj_player)[bv_y] - 160;
}

// Follows her picture; unless the game is paused, grows, fades and throws
// off a mote every third step while it is still bright.
extern "C" void vsl_Object_after_effect_ob3_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_x] = e.of(obj_player_vision)[bv_x] - 128;
    e[bv_y] = e.of(obj_player_vision)[bv_y] - 128;
    if (FxPaused(e)) return;
    if (Eq(e[shad_A], 0)) {
        if (Lt(e[shad_B], 1))
            e[shad_B] += 0.05;
        else
            e[shad_A] = 1;
    } else if (Le(e[shad_C], 0)) {
        e.call(fn_instance_destroy);
    } else {
        e[shad_C] -= 0.02;
    }
    if (Gt(e[shad_C], 0.25)) {
        e[effect_count] += 1;
        if (Ge(e[effect_count], 1)) {
            e[effect_count] = -2;
            ThrowMote(e);
        }
    }
}

// End of each step: the object keeps this event, and it does nothing.
extern "C" void vsl_Object_after_effect_ob3_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Her picture through the two shaders, then the silhouette and the band.
extern "C" void vsl_Object_after_effect_ob3_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxTakeHeroinePicture(e, self_surf);
    FxSurfaceRemake(e, self_surf);
    FxSurfaceRemake(e, self_surf2);
    ShaderPass(e, self_surf2, 1, e[self_surf]);
    FxSurfaceRemake(e, self_surf3);
    ShaderPass(e, self_surf3, 4, e[self_surf2]);
    const double x = e[bv_x], y = e[bv_y];
    const double rise = e[shad_B], fade = e[shad_C];
    FxFog(e, e[second_color]);
    FxDrawSurfaceExt(e, e[self_surf], x, y, 1, kFxWhite, rise * fade);
    FxFogOff(e);
    FxBlend(e, kFxBlendAdd);
    const double h = rise * 128;
    e.call(fn_draw_surface_part_ext, e[self_surf3], 0, 192 - h, 256, h, x, y + 192 - h, 1, 1, e[first_color],
           fade);
    FxBlend(e, kFxBlendNormal);
}

// Frees its own surfaces; her picture stays with player_vision.
extern "C" void vsl_Object_after_effect_ob3_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxReleaseOwnPicture(e, self_surf);
    FxSurfaceRelease(e, self_surf2);
    FxSurfaceRelease(e, self_surf3);
}

KK_EVENT_OF(after_effect_ob3, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::after_effect_ob3
