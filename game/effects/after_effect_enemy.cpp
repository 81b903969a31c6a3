// after_effect_enemy, the dark red after-image some enemies leave: the
// enemy's own frame (its creator copies its sprite, frame and scale onto
// it) drawn once as a silhouette and once through shader 1, multiplied
// together and added onto the scene at full strength. It shows from its
// first unpaused step on and fades like the heroine's after-image.
//
//   af_sur, surf_count    the composition; built when its count is 1
//   af_sur2, surf_count2  the silhouette in `color`; drawn when its count is 1
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::after_effect_enemy {

constexpr double kEnemyTint = 96 + 16 * 256 + 0 * 65536;

void EnemyFrame(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], 128, 128, e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], kFxWhite, 1);
}

// Unseen, with its two surfaces made; the silhouette in the dark red tint
// unless its creator sets another `color`.
extern "C" void vsl_Object_after_effect_enemy_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[alpha] = 0;
    e[erase] = 0;
    e[af_sur] = FxSurfaceNew(e);
    e[af_sur2] = FxSurfaceNew(e);
    SetVars(e, {{surf_count, 0}, {surf_count2, 0}, {color, kEnemyTint}});
}

// Holds the frame; unless the game is paused, fades and counts.
extern "C" void vsl_Object_after_effect_enemy_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    if (FxPaused(e)) return;
    FxAfterImageFade(e);
    e[surf_count] += 1;
    e[surf_count2] += 1;
    e[bv_image_alpha] = double(e[alpha]);
}

// Draws the silhouette and the composition once each (again after a lost
// surface), then adds the composition onto the scene.
extern "C" void vsl_Object_after_effect_enemy_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxSurfaceRemake(e, af_sur2)) e[surf_count2] = 0;
    if (Eq(e[surf_count2], 1)) {
        FxTargetCleared(e, e[af_sur2]);
        FxFog(e, e[color]);
        EnemyFrame(e);
        FxFogOff(e);
        FxTargetReset(e);
    }
    if (FxSurfaceRemake(e, af_sur)) e[surf_count] = 0;
    if (Eq(e[surf_count], 1)) {
        FxTargetCleared(e, e[af_sur]);
        FxShader(e, 1);
        EnemyFrame(e);
        FxShaderOff(e);
        FxBlendMultiply(e);
        FxDrawSurface(e, e[af_sur2], 0, 0);
        FxBlend(e, kFxBlendNormal);
        FxTargetReset(e);
    }
    if (Ge(e[surf_count], 1)) FxAddPicture(e, af_sur, 1);
}

// Frees the two surfaces it made.
extern "C" void vsl_Object_after_effect_enemy_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSurfaceRelease(e, af_sur);
    FxSurfaceRelease(e, af_sur2);
}

KK_EVENT_OF(after_effect_enemy, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::after_effect_enemy
