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

using namespace game::scripts;

constexpr double kFxPictureSize = 256;
constexpr double kFxWhite = 16777215;
constexpr double kFxBlendNormal = 0, kFxBlendAdd = 1, kFxFactorZero = 1, kFxFactorSrcColour = 3;

// --- surfaces ----------------------------------------------------------------------------------
bool FxSurfaceExists(Ev& e, double surface);
bool FxSurfaceHeld(Ev& e, const VarCell& var);
// A new surface, 256 x 256 unless given another size.
double FxSurfaceNew(Ev& e, double width = kFxPictureSize, double height = kFxPictureSize);
// Makes the variable's surface again (of that size) when it has none; true
// when it did.
bool FxSurfaceRemake(Ev& e, const VarCell& var, double width = kFxPictureSize, double height = kFxPictureSize);
// Frees the variable's surface when it exists.
void FxSurfaceRelease(Ev& e, const VarCell& var);
// The heroine's picture: `player_surface` of `player_vision`.
double FxHeroinePicture(Ev& e, CInstance* other);
bool FxHeroinePictureLive(Ev& e);

// Pictures that draw her live picture keep it in a variable: her surface
// while she has one, else a surface of their own (made by FxSurfaceRemake).
// Takes her picture when she has one, freeing a stand-in of its own.
void FxTakeHeroinePicture(Ev& e, const VarCell& var);
// Frees the variable's surface only when it is a live one of its own.
void FxReleaseOwnPicture(Ev& e, const VarCell& var);

// --- drawing -------------------------------------------------------------------------------------
// Draws into the surface cleared to transparent white; `paint` runs between.
void FxTargetCleared(Ev& e, double surface);
void FxTargetReset(Ev& e);
void FxDrawSurface(Ev& e, double surface, double x, double y);
void FxDrawSurfaceExt(Ev& e, double surface, double x, double y, double scale, double colour, double alpha);
void FxFog(Ev& e, double colour);
void FxFogOff(Ev& e);
void FxBlend(Ev& e, double mode);
// (bm_zero, bm_src_colour): what is on the target is multiplied by what is drawn.
void FxBlendMultiply(Ev& e);
void FxShader(Ev& e, double shader);
void FxShaderOff(Ev& e);

// --- the after-images ------------------------------------------------------------------------------
// The picture in the variable added onto the scene where she stood
// (x - 128, y - 128), at image_alpha x strength; the blend back to normal.
void FxAddPicture(Ev& e, const VarCell& picture, double strength);
// The snapshot, taken only while the variable holds no surface: a new
// surface with a copy of the heroine's picture when she has one (an empty
// one for good when she has none).
void FxSnapshot(Ev& e, const VarCell& var);
// The fade of the after-images: in by 0.05 to 1, one step to set `erase`,
// out by 0.02; the step that finds it at 0 or below destroys it.
void FxAfterImageFade(Ev& e);

// --- the silhouettes ------------------------------------------------------------------------------
// Her live picture (af_sur) drawn centred on the silhouette in one solid
// colour, at image_alpha x warp_alpha.
void FxSilhouetteDraw(Ev& e, double colour);
// Stands on her picture's position (every step, paused or not).
void FxSilhouetteFollow(Ev& e);
// Their Create: no controller yet (master_ob -1, its creator sets it),
// unseen, no picture, the full warp factor.
void FxSilhouetteStart(Ev& e);

} // namespace game::effects
