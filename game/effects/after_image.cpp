// The routines the pictures share (see after_image.h).
#include "game/effects/after_image.h"

#include "engine/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::effects::after_image {

using namespace game::scripts;

// The variable holds a live surface that is not her picture.
bool OwnsPicture(Ev& e, const VarCell& var) {
    // The liveness test comes first, so a lost or never made surface is not owned whatever number
    // the variable still holds. Ownership is told by id alone: the same id as player_vision's
    // means the picture is borrowed.
    return FxSurfaceHeld(e, var) && !Eq(e[var], FxHeroinePicture(e, e.other));
}

} // namespace game::effects::after_image

namespace game::effects {

bool FxSurfaceExists(Ev& e, double surface) {
    using namespace game::effects::after_image;
    return Truthy(e.call(fn_surface_exists, surface));
}

bool FxSurfaceHeld(Ev& e, const VarCell& var) {
    using namespace game::effects::after_image;
    return FxSurfaceExists(e, e[var]);
}

double FxSurfaceNew(Ev& e, double width, double height) {
    using namespace game::effects::after_image;
    return Num(e.call(fn_surface_create, width, height));
}

// True means the surface is new and holds nothing drawn yet, so a caller that paints only once
// must paint again; after_effect_enemy does so by setting its count back to 0.
bool FxSurfaceRemake(Ev& e, const VarCell& var, double width, double height) {
    using namespace game::effects::after_image;
    if (FxSurfaceHeld(e, var)) return false;
    e[var] = FxSurfaceNew(e, width, height);
    return true;
}

// The variable keeps the old id after the free, so later uses have to test it again or remake it.
void FxSurfaceRelease(Ev& e, const VarCell& var) {
    using namespace game::effects::after_image;
    if (FxSurfaceHeld(e, var)) e.call(fn_surface_free, e[var]);
}

// Hands out the id, not a copy: the surface stays player_vision's and changes as she is redrawn.
double FxHeroinePicture(Ev& e, CInstance*) {
    using namespace game::effects::after_image;
    return e.of(obj_player_vision)[player_surface];
}

bool FxHeroinePictureLive(Ev& e) {
    using namespace game::effects::after_image;
    return FxSurfaceExists(e, FxHeroinePicture(e, e.other));
}

void FxTakeHeroinePicture(Ev& e, const VarCell& var) {
    using namespace game::effects::after_image;
    if (!FxHeroinePictureLive(e)) return;
    // Must come before the assignment, which overwrites the only id of a surface made here. When
    // the variable already holds her picture, nothing is freed.
    FxReleaseOwnPicture(e, var);
    e[var] = FxHeroinePicture(e, e.other);
}

void FxReleaseOwnPicture(Ev& e, const VarCell& var) {
    using namespace game::effects::after_image;
    if (OwnsPicture(e, var)) e.call(fn_surface_free, e[var]);
}

// Everything drawn from here on lands in the surface until FxTargetReset, so the two calls go in
// pairs.
void FxTargetCleared(Ev& e, double surface) {
    using namespace game::effects::after_image;
    e.call(fn_surface_set_target, surface);
    e.call(fn_draw_clear_alpha, kFxWhite, 0);
}

void FxTargetReset(Ev& e) {
    using namespace game::effects::after_image;
    e.call(fn_surface_reset_target);
}

void FxDrawSurface(Ev& e, double surface, double x, double y) {
    using namespace game::effects::after_image;
    e.call(fn_draw_surface, surface, x, y);
}

void FxDrawSurfaceExt(Ev& e, double surface, double x, double y, double scale, double colour, double alpha) {
    using namespace game::effects::after_image;
    e.call(fn_draw_surface_ext, surface, x, y, scale, scale, 0, colour, alpha);
}

void FxFog(Ev& e, double colour) {
    using namespace game::effects::after_image;
    e.call(fn_gpu_set_fog, 1, colour, 0, 1);
}

void FxFogOff(Ev& e) {
    using namespace game::effects::after_image;
    e.call(fn_gpu_set_fog, 0, kFxWhite, 0, 0);
}

void FxBlend(Ev& e, double mode) {
    using namespace game::effects::after_image;
    e.call(fn_gpu_set_blendmode, mode);
}

// The target is scaled by what is drawn: 200 under a drawn 128 becomes about 100. It stays in
// force until FxBlend sets another mode.
void FxBlendMultiply(Ev& e) {
    using namespace game::effects::after_image;
    e.call(fn_gpu_set_blendmode_ext, kFxFactorZero, kFxFactorSrcColour);
}

void FxShader(Ev& e, double shader) {
    using namespace game::effects::after_image;
    e.call(fn_shader_set, shader);
}

void FxShaderOff(Ev& e) {
    using namespace game::effects::after_image;
    e.call(fn_shader_reset);
}

// Copies her pixels, so the picture stays still while hers changes. While the copy lives, further
// calls do nothing; once it is lost, she is taken as she looks then.
void FxSnapshot(Ev& e, const VarCell& var) {
    using namespace game::effects::after_image;
    if (FxSurfaceHeld(e, var)) return;
    e[var] = FxSurfaceNew(e);
    if (!FxHeroinePictureLive(e)) return;
    FxTargetCleared(e, e[var]);
    FxDrawSurface(e, FxHeroinePicture(e, e.other), 0, 0);
    FxTargetReset(e);
}

void FxAddPicture(Ev& e, const VarCell& picture, double strength) {
    using namespace game::effects::after_image;
    FxBlend(e, kFxBlendAdd);
    // The 128 offset centres a 256-pixel picture on the instance. At image_alpha 0.6 and strength
    // 0.5 it is added at 0.3.
    FxDrawSurfaceExt(e, e[picture], e[bv_x] - 128, e[bv_y] - 128, 1, kFxWhite, e[bv_image_alpha] * strength);
    FxBlend(e, kFxBlendNormal);
}

void FxAfterImageFade(Ev& e) {
    using namespace game::effects::after_image;
    if (e[erase]) {
        if (Le(e[alpha], 0))
            e.call(fn_instance_destroy);
        else
            e[alpha] -= 0.02;
    } else if (Lt(e[alpha], 1)) {
        e[alpha] += 0.05;
    } else {
        // Latches the fade-out; without it alpha would climb again as soon as it fell below 1.
        // Alpha stays at its peak for this one step.
        e[erase] = 1;
    }
}

void FxSilhouetteDraw(Ev& e, double colour) {
    using namespace game::effects::after_image;
    FxTakeHeroinePicture(e, af_sur);
    // Makes a surface only when she has no live picture to borrow; the next call that finds hers
    // frees it.
    FxSurfaceRemake(e, af_sur);
    FxFog(e, colour);
    FxDrawSurfaceExt(e, e[af_sur], e[bv_x] - 128, e[bv_y] - 128, 1, kFxWhite,
                     e[bv_image_alpha] * e[warp_alpha]);
    FxFogOff(e);
}

void FxSilhouetteStart(Ev& e) {
    using namespace game::effects::after_image;
    e[master_ob] = -1;
    e[alpha] = 0;
    // No surface held yet, so the first draw borrows or makes one without freeing anything.
    e[af_sur] = -1;
    e[warp_alpha] = 1;
}

void FxSilhouetteFollow(Ev& e) {
    using namespace game::effects::after_image;
    e[bv_x] = double(e.of(obj_player_vision)[bv_x]);
    e[bv_y] = double(e.of(obj_player_vision)[bv_y]);
}

} // namespace game::effects
