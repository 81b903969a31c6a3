// warp_effect, one particle of a warp's swirl: it eases from where it was
// made into its warp's centre, fading in and shrinking from three times its
// size to its own, its progress angle rising half a degree a step; at 90
// degrees (180 steps from 0) it is there, and the next step ends it. It
// waits while it is out of the view or the game is paused, and stops where
// it is if its warp goes.
//
//   move_rot          the progress angle (the warp may preset it)
//   start_x, start_y  where it was made
//   master_ob         the warp; -1 (none) ends it on its first advancing step
//   anim_count        its frame counter (0.75 frames a step)
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxWarpGlint = 255 + 247 * 256 + 227 * 65536;

void FxWarpFly(CInstance* self, CInstance* other, int32_t warp) {
    const double rot = FxGet(self, fx_move_rot);
    const double share = FxSin360(self, other, rot);
    const double sx = FxGet(self, fx_start_x), sy = FxGet(self, fx_start_y);
    FxPut(self, bv_x, sx + (NumOf(self, warp, bv_x) - sx) * share);
    FxPut(self, bv_y, sy + (NumOf(self, warp, bv_y) - sy) * share);
    double a = std::fabs(1 - FxCos360(self, other, rot * 2));
    if (Ge(a, 1)) a = 1;
    FxPut(self, bv_image_alpha, a);
}

} // namespace

void vsl_Object_warp_effect_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_warp_effect_Create_0");
    FxPut(self, fx_move_rot, 0);
    FxPut(self, fx_start_x, FxGet(self, bv_x));
    FxPut(self, fx_start_y, FxGet(self, bv_y));
    FxPut(self, fx_anim_count, 0);
    FxPut(self, fx_master_ob, -1);
}

void vsl_Object_warp_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_effect_Step_0");
    if (FxFrameOut(self, other, 0, 0)) return;
    if (FxPaused(self, other)) return;
    if (Lt(FxGet(self, fx_move_rot), 90))
        FxAdd(self, fx_move_rot, 0.5);
    else
        FxDestroy(self, other);
    if (!Eq(FxGet(self, fx_master_ob), -1)) {
        const int32_t warp = static_cast<int32_t>(FxGet(self, fx_master_ob));
        if (Exists(self, warp)) FxWarpFly(self, other, warp);
    } else {
        FxDestroy(self, other);
    }
    FxAdd(self, fx_anim_count, 1);
}

void vsl_Object_warp_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_effect_Draw_0");
    const double frameIndex = std::trunc(FxGet(self, fx_anim_count) * 0.75);
    const double scale = 1 + (2 - FxSin360(self, other, FxGet(self, fx_move_rot)) * 2);
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Real(frameIndex), Get(self, bv_x),
         Get(self, bv_y), Real(scale), Real(scale), Real(0), Real(kFxWarpGlint), Get(self, bv_image_alpha));
}

void vsl_Object_warp_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_effect_PreCreate_0");
    FxPreCreate(self, other);
}
