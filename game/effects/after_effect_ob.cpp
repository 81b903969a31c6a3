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
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::after_effect_ob {

constexpr double kWindTint = 169 + 197 * 256 + 255 * 65536;
constexpr double kFireTint = 255 + 148 * 256 + 53 * 65536;

// The snapshot through shader 1, multiplied by the element's colour.
void Compose(Ev& e) {
    const double snapshot = e[af_sur2];
    FxTargetCleared(e, e[af_sur]);
    FxShader(e, 1);
    FxDrawSurface(e, snapshot, 0, 0);
    FxShaderOff(e);
    const double element = global[attribute];
    if (Eq(element, 0)) FxFog(e, kWindTint);
    if (Eq(element, 1)) FxFog(e, kFireTint);
    FxBlendMultiply(e);
    FxDrawSurfaceExt(e, snapshot, 0, 0, 1, kFxWhite, 1);
    FxBlend(e, kFxBlendNormal);
    FxTargetReset(e);
}

// Unseen and fading in; the composition's surface made, the snapshot
// still to be taken.
extern "C" void vsl_Object_after_effect_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[alpha] = 0;
    e[erase] = 0;
    e[af_sur] = FxSurfaceNew(e);
    e[af_sur2] = -1;
}

// Fades unless the game is paused.
extern "C" void vsl_Object_after_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    FxAfterImageFade(e);
    e[bv_image_alpha] = double(e[alpha]);
}

// Takes the snapshot once, recomposes the tinted picture and adds it onto
// the scene at half strength.
extern "C" void vsl_Object_after_effect_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSnapshot(e, af_sur2);
    FxSurfaceRemake(e, af_sur);
    Compose(e);
    FxFogOff(e);
    FxAddPicture(e, af_sur, 0.5);
}

// Frees the composition and the snapshot.
extern "C" void vsl_Object_after_effect_ob_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSurfaceRelease(e, af_sur);
    FxSurfaceRelease(e, af_sur2);
}

KK_EVENT_OF(after_effect_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::after_effect_ob
