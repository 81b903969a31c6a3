// after_effect_ob, the heroine's glowing after-image: a still picture of her
// taken at its first Draw, tinted in her element's colour (light blue for
// the wind, orange for the fire, none otherwise), added onto the scene at
// half its strength. It fades in over twenty steps and out over fifty, and
// stands still while the game is paused.
//
//   alpha    0 to 1, copied into image_alpha every step
//   erase    set once alpha has reached 1 (fading out)
//   af_sur   the tinted composition, rebuilt in every Draw
//   af_sur2  the snapshot; -1 until the first Draw takes it
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxWindTint = 169 + 197 * 256 + 255 * 65536;
constexpr double kFxFireTint = 255 + 148 * 256 + 53 * 65536;

// The snapshot through shader 1, multiplied by the element's colour.
void FxAfterCompose(CInstance* self, CInstance* other) {
    const double snapshot = FxGet(self, fx_af_sur2);
    FxTargetCleared(self, other, FxGet(self, fx_af_sur));
    FxShader(self, other, 1);
    FxDrawSurface(self, other, snapshot, 0, 0);
    FxShaderOff(self, other);
    const double element = NumGlobal(fx_attribute);
    if (Eq(element, 0)) FxFog(self, other, kFxWindTint);
    if (Eq(element, 1)) FxFog(self, other, kFxFireTint);
    FxBlendMultiply(self, other);
    FxDrawSurfaceExt(self, other, snapshot, 0, 0, 1, kFxWhite, 1);
    FxBlend(self, other, kFxBlendNormal);
    FxTargetReset(self, other);
}

} // namespace

void vsl_Object_after_effect_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob_Create_0");
    FxPut(self, fx_alpha, 0);
    FxPut(self, fx_erase, 0);
    FxPut(self, fx_af_sur, FxSurfaceNew(self, other));
    FxPut(self, fx_af_sur2, -1);
}

// Fades unless the game is paused.
void vsl_Object_after_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob_Step_0");
    if (FxPaused(self, other)) return;
    FxAfterImageFade(self, other);
    FxPut(self, bv_image_alpha, FxGet(self, fx_alpha));
}

// Takes the snapshot once, recomposes the tinted picture and adds it onto
// the scene at half strength.
void vsl_Object_after_effect_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob_Draw_0");
    FxSnapshot(self, other, fx_af_sur2);
    FxSurfaceRemake(self, other, fx_af_sur);
    FxAfterCompose(self, other);
    FxFogOff(self, other);
    FxBlend(self, other, kFxBlendAdd);
    FxDrawSurfaceExt(self, other, FxGet(self, fx_af_sur), FxGet(self, bv_x) - 128, FxGet(self, bv_y) - 128, 1,
                     kFxWhite, FxGet(self, bv_image_alpha) * 0.5);
    FxBlend(self, other, kFxBlendNormal);
}

void vsl_Object_after_effect_ob_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob_Destroy_0");
    FxSurfaceRelease(self, other, fx_af_sur);
    FxSurfaceRelease(self, other, fx_af_sur2);
}

void vsl_Object_after_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob_PreCreate_0");
    FxPreCreate(self, other);
}
