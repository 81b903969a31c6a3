// after_effect_enemy, the dark red after-image some enemies leave: the
// enemy's own frame (its creator copies its sprite, frame and scale onto
// it) drawn once as a silhouette and once through shader 1, multiplied
// together and added onto the scene at full strength. It shows from its
// first unpaused step on and fades like the heroine's after-image.
//
//   af_sur, surf_count    the composition; built when its count is 1
//   af_sur2, surf_count2  the silhouette in `color`; drawn when its count is 1
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxEnemyTint = 96 + 16 * 256 + 0 * 65536;

void FxEnemyFrame(CInstance* self, CInstance* other) {
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index), Real(128),
         Real(128), Get(self, bv_image_xscale), Get(self, bv_image_yscale), Get(self, bv_image_angle),
         Real(kFxWhite), Real(1));
}

} // namespace

void vsl_Object_after_effect_enemy_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_enemy_Create_0");
    FxPut(self, fx_alpha, 0);
    FxPut(self, fx_erase, 0);
    FxPut(self, fx_af_sur, FxSurfaceNew(self, other));
    FxPut(self, fx_af_sur2, FxSurfaceNew(self, other));
    FxPut(self, fx_surf_count, 0);
    FxPut(self, fx_surf_count2, 0);
    FxPut(self, fx_color, kFxEnemyTint);
}

// Holds the frame; unless the game is paused, fades and counts.
void vsl_Object_after_effect_enemy_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_enemy_Step_0");
    FxPut(self, bv_image_speed, 0);
    if (FxPaused(self, other)) return;
    FxAfterImageFade(self, other);
    FxAdd(self, fx_surf_count, 1);
    FxAdd(self, fx_surf_count2, 1);
    FxPut(self, bv_image_alpha, FxGet(self, fx_alpha));
}

// Draws the silhouette and the composition once each (again after a lost
// surface), then adds the composition onto the scene.
void vsl_Object_after_effect_enemy_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_enemy_Draw_0");
    if (FxSurfaceRemake(self, other, fx_af_sur2)) FxPut(self, fx_surf_count2, 0);
    if (Eq(FxGet(self, fx_surf_count2), 1)) {
        FxTargetCleared(self, other, FxGet(self, fx_af_sur2));
        FxFog(self, other, FxGet(self, fx_color));
        FxEnemyFrame(self, other);
        FxFogOff(self, other);
        FxTargetReset(self, other);
    }
    if (FxSurfaceRemake(self, other, fx_af_sur)) FxPut(self, fx_surf_count, 0);
    if (Eq(FxGet(self, fx_surf_count), 1)) {
        FxTargetCleared(self, other, FxGet(self, fx_af_sur));
        FxShader(self, other, 1);
        FxEnemyFrame(self, other);
        FxShaderOff(self, other);
        FxBlendMultiply(self, other);
        FxDrawSurface(self, other, FxGet(self, fx_af_sur2), 0, 0);
        FxBlend(self, other, kFxBlendNormal);
        FxTargetReset(self, other);
    }
    if (Ge(FxGet(self, fx_surf_count), 1)) {
        FxBlend(self, other, kFxBlendAdd);
        FxDrawSurfaceExt(self, other, FxGet(self, fx_af_sur), FxGet(self, bv_x) - 128,
                         FxGet(self, bv_y) - 128, 1, kFxWhite, FxGet(self, bv_image_alpha));
        FxBlend(self, other, kFxBlendNormal);
    }
}

void vsl_Object_after_effect_enemy_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_enemy_Destroy_0");
    FxSurfaceRelease(self, other, fx_af_sur);
    FxSurfaceRelease(self, other, fx_af_sur2);
}

void vsl_Object_after_effect_enemy_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_enemy_PreCreate_0");
    FxPreCreate(self, other);
}
