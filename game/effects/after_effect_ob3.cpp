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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxGlowBand = 255 + 219 * 256 + 0 * 65536;
constexpr double kFxGlowShade = 95 + 25 * 256 + 0 * 65536;

// src through the shader into dst.
void FxGlowPass(CInstance* self, CInstance* other, const VarCell& dst, double shader, double src) {
    FxTargetCleared(self, other, FxGet(self, dst));
    FxShader(self, other, shader);
    FxDrawSurface(self, other, src, 0, 0);
    FxShaderOff(self, other);
    FxTargetReset(self, other);
}

void FxGlowMote(CInstance* self, CInstance* other) {
    const double x = FxGet(self, bv_x) + 128 + FxRandom(self, other, -32, 32);
    const double y = FxGet(self, bv_y) + 128 + FxRandom(self, other, -32, 32);
    const int32_t mote = FxCreate(self, other, x, y, FxGet(self, bv_depth) - 10, obj_dice_levelup_effect_ob);
    SetOf(mote, bv_image_blend, Get(self, fx_first_color));
    SetOf(mote, bv_image_yscale, Real(FxRandom(self, other, 0.5, 1)));
    SetOf(mote, fx_set_speed, Real(FxRandom(self, other, 1, 3)));
}

} // namespace

void vsl_Object_after_effect_ob3_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob3_Create_0");
    FxPut(self, fx_self_surf, FxHeroinePictureLive(self, other) ? FxHeroinePicture(self, other) : -1);
    FxPut(self, fx_self_surf2, FxSurfaceNew(self, other));
    FxPut(self, fx_self_surf3, FxSurfaceNew(self, other));
    FxPut(self, fx_shad_A, 0);
    FxPut(self, fx_shad_B, 0);
    FxPut(self, fx_shad_C, 1);
    FxPut(self, fx_effect_count, 0);
    FxPut(self, fx_first_color, kFxGlowBand);
    FxPut(self, fx_second_color, kFxGlowShade);
    FxPut(self, bv_x, NumOf(self, obj_player, bv_x) - 128);
    FxPut(self, bv_y, NumOf(self, obj_player, bv_y) - 160);
}

// Follows her picture; unless the game is paused, grows, fades and throws
// off a mote every third step while it is still bright.
void vsl_Object_after_effect_ob3_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob3_Step_0");
    FxPut(self, bv_x, NumOf(self, obj_player_vision, bv_x) - 128);
    FxPut(self, bv_y, NumOf(self, obj_player_vision, bv_y) - 128);
    if (FxPaused(self, other)) return;
    if (Eq(FxGet(self, fx_shad_A), 0)) {
        if (Lt(FxGet(self, fx_shad_B), 1))
            FxAdd(self, fx_shad_B, 0.05);
        else
            FxPut(self, fx_shad_A, 1);
    } else if (Le(FxGet(self, fx_shad_C), 0)) {
        FxDestroy(self, other);
    } else {
        FxAdd(self, fx_shad_C, -0.02);
    }
    if (Gt(FxGet(self, fx_shad_C), 0.25)) {
        FxAdd(self, fx_effect_count, 1);
        if (Ge(FxGet(self, fx_effect_count), 1)) {
            FxPut(self, fx_effect_count, -2);
            FxGlowMote(self, other);
        }
    }
}

void vsl_Object_after_effect_ob3_Step_2(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_after_effect_ob3_Step_2");
}

// Her picture through the two shaders, then the silhouette and the band.
void vsl_Object_after_effect_ob3_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob3_Draw_0");
    FxTakeHeroinePicture(self, other, fx_self_surf);
    FxSurfaceRemake(self, other, fx_self_surf);
    FxSurfaceRemake(self, other, fx_self_surf2);
    FxGlowPass(self, other, fx_self_surf2, 1, FxGet(self, fx_self_surf));
    FxSurfaceRemake(self, other, fx_self_surf3);
    FxGlowPass(self, other, fx_self_surf3, 4, FxGet(self, fx_self_surf2));
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    const double rise = FxGet(self, fx_shad_B), fade = FxGet(self, fx_shad_C);
    FxFog(self, other, FxGet(self, fx_second_color));
    FxDrawSurfaceExt(self, other, FxGet(self, fx_self_surf), x, y, 1, kFxWhite, rise * fade);
    FxFogOff(self, other);
    FxBlend(self, other, kFxBlendAdd);
    const double h = rise * 128;
    Call(self, other, fxf_draw_surface_part_ext, Get(self, fx_self_surf3), Real(0), Real(192 - h), Real(256),
         Real(h), Real(x), Real(y + 192 - h), Real(1), Real(1), Get(self, fx_first_color), Real(fade));
    FxBlend(self, other, kFxBlendNormal);
}

// Frees its own surfaces; her picture stays with player_vision.
void vsl_Object_after_effect_ob3_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob3_Destroy_0");
    FxReleaseOwnPicture(self, other, fx_self_surf);
    FxSurfaceRelease(self, other, fx_self_surf2);
    FxSurfaceRelease(self, other, fx_self_surf3);
}

void vsl_Object_after_effect_ob3_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob3_PreCreate_0");
    FxPreCreate(self, other);
}
