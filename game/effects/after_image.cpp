// The routines the pictures share (see after_image.h).
#include "game/effects/after_image.h"

#include "Platform/ScriptObjects/CInstance.h"

using namespace vsl;
using namespace game::scripts;

namespace game::effects {

bool FxSurfaceExists(CInstance* self, CInstance* other, double surface) {
    return Truthy(Call(self, other, fxf_surface_exists, Real(surface)));
}

bool FxSurfaceHeld(CInstance* self, CInstance* other, const VarCell& var) {
    return FxSurfaceExists(self, other, FxGet(self, var));
}

double FxSurfaceNew(CInstance* self, CInstance* other) {
    return Num(Call(self, other, fxf_surface_create, Real(kFxPictureSize), Real(kFxPictureSize)));
}

bool FxSurfaceRemake(CInstance* self, CInstance* other, const VarCell& var) {
    if (FxSurfaceHeld(self, other, var)) return false;
    FxPut(self, var, FxSurfaceNew(self, other));
    return true;
}

void FxSurfaceRelease(CInstance* self, CInstance* other, const VarCell& var) {
    if (FxSurfaceHeld(self, other, var)) Call(self, other, fxf_surface_free, Get(self, var));
}

double FxHeroinePicture(CInstance* self, CInstance*) {
    return NumOf(self, obj_player_vision, fxo_player_surface);
}

bool FxHeroinePictureLive(CInstance* self, CInstance* other) {
    return FxSurfaceExists(self, other, FxHeroinePicture(self, other));
}

namespace {

bool FxOwnsPicture(CInstance* self, CInstance* other, const VarCell& var) {
    return FxSurfaceHeld(self, other, var) && !Eq(FxGet(self, var), FxHeroinePicture(self, other));
}

} // namespace

void FxTakeHeroinePicture(CInstance* self, CInstance* other, const VarCell& var) {
    if (!FxHeroinePictureLive(self, other)) return;
    FxReleaseOwnPicture(self, other, var);
    FxPut(self, var, FxHeroinePicture(self, other));
}

void FxReleaseOwnPicture(CInstance* self, CInstance* other, const VarCell& var) {
    if (FxOwnsPicture(self, other, var)) Call(self, other, fxf_surface_free, Get(self, var));
}

void FxTargetCleared(CInstance* self, CInstance* other, double surface) {
    Call(self, other, fxf_surface_set_target, Real(surface));
    Call(self, other, fxf_draw_clear_alpha, Real(kFxWhite), Real(0));
}

void FxTargetReset(CInstance* self, CInstance* other) {
    Call(self, other, fxf_surface_reset_target);
}

void FxDrawSurface(CInstance* self, CInstance* other, double surface, double x, double y) {
    Call(self, other, fxf_draw_surface, Real(surface), Real(x), Real(y));
}

void FxDrawSurfaceExt(CInstance* self, CInstance* other, double surface, double x, double y, double scale,
                      double colour, double alpha) {
    Call(self, other, fxf_draw_surface_ext, Real(surface), Real(x), Real(y), Real(scale), Real(scale),
         Real(0), Real(colour), Real(alpha));
}

void FxFog(CInstance* self, CInstance* other, double colour) {
    Call(self, other, fxf_gpu_set_fog, Real(1), Real(colour), Real(0), Real(1));
}

void FxFogOff(CInstance* self, CInstance* other) {
    Call(self, other, fxf_gpu_set_fog, Real(0), Real(kFxWhite), Real(0), Real(0));
}

void FxBlend(CInstance* self, CInstance* other, double mode) {
    Call(self, other, fxf_gpu_set_blendmode, Real(mode));
}

void FxBlendMultiply(CInstance* self, CInstance* other) {
    Call(self, other, fxf_gpu_set_blendmode_ext, Real(kFxFactorZero), Real(kFxFactorSrcColour));
}

void FxShader(CInstance* self, CInstance* other, double shader) {
    Call(self, other, fxf_shader_set, Real(shader));
}

void FxShaderOff(CInstance* self, CInstance* other) {
    Call(self, other, fxf_shader_reset);
}

void FxSnapshot(CInstance* self, CInstance* other, const VarCell& var) {
    if (FxSurfaceHeld(self, other, var)) return;
    FxPut(self, var, FxSurfaceNew(self, other));
    if (!FxHeroinePictureLive(self, other)) return;
    FxTargetCleared(self, other, FxGet(self, var));
    FxDrawSurface(self, other, FxHeroinePicture(self, other), 0, 0);
    FxTargetReset(self, other);
}

void FxAfterImageFade(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, fx_erase))) {
        if (Le(FxGet(self, fx_alpha), 0))
            FxDestroy(self, other);
        else
            FxAdd(self, fx_alpha, -0.02);
    } else if (Lt(FxGet(self, fx_alpha), 1)) {
        FxAdd(self, fx_alpha, 0.05);
    } else {
        FxPut(self, fx_erase, 1);
    }
}

void FxSilhouetteDraw(CInstance* self, CInstance* other, double colour) {
    FxTakeHeroinePicture(self, other, fx_af_sur);
    FxSurfaceRemake(self, other, fx_af_sur);
    FxFog(self, other, colour);
    FxDrawSurfaceExt(self, other, FxGet(self, fx_af_sur), FxGet(self, bv_x) - 128, FxGet(self, bv_y) - 128, 1,
                     kFxWhite, FxGet(self, bv_image_alpha) * FxGet(self, fx_warp_alpha));
    FxFogOff(self, other);
}

void FxSilhouetteFollow(CInstance* self) {
    FxPut(self, bv_x, NumOf(self, obj_player_vision, bv_x));
    FxPut(self, bv_y, NumOf(self, obj_player_vision, bv_y));
}

} // namespace game::effects
