// What the pictures of the heroine and the enemies share: the 256 x 256
// surfaces they keep (made, tested, remade and freed), the snapshot of the
// heroine's picture that after-images take once, the fade of the
// after-images, and the fog and blend switches of their compositions.
//
// The heroine's picture is `player_surface` of `player_vision`, which
// draws her into it every frame with her at its centre; an after-image
// drawn at (x - 128, y - 128) stands where she stood.
//
// Must stay true: a picture frees only surfaces it made itself, each once
// (every free is guarded by surface_exists); `player_vision`'s surface is
// read and drawn, never freed, so after-images taken by others stay whole.
#pragma once

#include "game/effects/effect_common.h"
#include "game/effects/picture_cells.h"

namespace game::effects {

constexpr double kFxPictureSize = 256;
constexpr double kFxWhite = 16777215;
constexpr double kFxBlendNormal = 0, kFxBlendAdd = 1, kFxFactorZero = 1, kFxFactorSrcColour = 3;

// --- surfaces ----------------------------------------------------------------------------------
bool FxSurfaceExists(CInstance* self, CInstance* other, double surface);
bool FxSurfaceHeld(CInstance* self, CInstance* other, const VarCell& var);
double FxSurfaceNew(CInstance* self, CInstance* other);
// Makes the variable's surface again when it has none; true when it did.
bool FxSurfaceRemake(CInstance* self, CInstance* other, const VarCell& var);
// Frees the variable's surface when it exists.
void FxSurfaceRelease(CInstance* self, CInstance* other, const VarCell& var);
// The heroine's picture: `player_surface` of `player_vision`.
double FxHeroinePicture(CInstance* self, CInstance* other);
bool FxHeroinePictureLive(CInstance* self, CInstance* other);

// Pictures that draw her live picture keep it in a variable: her surface
// while she has one, else a surface of their own (made by FxSurfaceRemake).
// Takes her picture when she has one, freeing a stand-in of its own.
void FxTakeHeroinePicture(CInstance* self, CInstance* other, const VarCell& var);
// Frees the variable's surface only when it is a live one of its own.
void FxReleaseOwnPicture(CInstance* self, CInstance* other, const VarCell& var);

// --- drawing -------------------------------------------------------------------------------------
// Draws into the surface cleared to transparent white; `paint` runs between.
void FxTargetCleared(CInstance* self, CInstance* other, double surface);
void FxTargetReset(CInstance* self, CInstance* other);
void FxDrawSurface(CInstance* self, CInstance* other, double surface, double x, double y);
void FxDrawSurfaceExt(CInstance* self, CInstance* other, double surface, double x, double y, double scale,
                      double colour, double alpha);
void FxFog(CInstance* self, CInstance* other, double colour);
void FxFogOff(CInstance* self, CInstance* other);
void FxBlend(CInstance* self, CInstance* other, double mode);
// (bm_zero, bm_src_colour): what is on the target is multiplied by what is drawn.
void FxBlendMultiply(CInstance* self, CInstance* other);
void FxShader(CInstance* self, CInstance* other, double shader);
void FxShaderOff(CInstance* self, CInstance* other);

// --- the after-images ------------------------------------------------------------------------------
// The snapshot, taken only while the variable holds no surface: a new
// surface with a copy of the heroine's picture when she has one (an empty
// one for good when she has none).
void FxSnapshot(CInstance* self, CInstance* other, const VarCell& var);
// The fade of the after-images: in by 0.05 to 1, one step to set `erase`,
// out by 0.02; the step that finds it at 0 or below destroys it.
void FxAfterImageFade(CInstance* self, CInstance* other);

// --- the silhouettes ------------------------------------------------------------------------------
// Her live picture (af_sur) drawn centred on the silhouette in one solid
// colour, at image_alpha x warp_alpha.
void FxSilhouetteDraw(CInstance* self, CInstance* other, double colour);
// Stands on her picture's position (every step, paused or not).
void FxSilhouetteFollow(CInstance* self);

} // namespace game::effects
