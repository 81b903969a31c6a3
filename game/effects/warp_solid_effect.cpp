// warp_solid_effect, the golden silhouette laid over the heroine near a
// warp: her live picture in one colour, opaque at the warp's centre and
// gone from 100 pixels away. It ends when its warp leaves the view, or is
// gone (its creator makes another while the warp is in view).
//
//   master_ob   the warp; -1 (none) ends it on its first advancing step
//   alpha       her distance from the warp x 0.01; image_alpha is 1 - alpha
//   af_sur      her picture, or a surface of its own while she has none
//   warp_alpha  a further factor, lowered by the warp and the stage's white-out
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxWarpGold = 200 + 162 * 256 + 81 * 65536;

// The warp's position outside the view (its edges included in the view).
bool FxWarpOutOfView(CInstance* self, int32_t warp) {
    const double wx = NumOf(self, warp, bv_x), wy = NumOf(self, warp, bv_y);
    const double xx = NumOf(self, obj_gauge, fxo_xx), yy = NumOf(self, obj_gauge, fxo_yy);
    return Lt(wx, xx) || Gt(wx, xx + 640) || Lt(wy, yy) || Gt(wy, yy + 360);
}

} // namespace

void vsl_Object_warp_solid_effect_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_warp_solid_effect_Create_0");
    FxPut(self, fx_master_ob, -1);
    FxPut(self, fx_alpha, 0);
    FxPut(self, fx_af_sur, -1);
    FxPut(self, fx_warp_alpha, 1);
}

void vsl_Object_warp_solid_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_solid_effect_Step_0");
    FxSilhouetteFollow(self);
    FxPut(self, bv_depth, 101);
    if (FxPaused(self, other)) return;
    if (!Eq(FxGet(self, fx_master_ob), -1)) {
        const int32_t warp = static_cast<int32_t>(FxGet(self, fx_master_ob));
        // A warp that is gone is out of view too: the silhouette ends.
        if (!Exists(self, warp)) {
            FxDestroy(self, other);
        } else {
            FxPut(self, fx_alpha,
                  Num(Call(self, other, fxf_point_distance, Get(self, bv_x), Get(self, bv_y),
                           GetOf(self, warp, bv_x), GetOf(self, warp, bv_y))) *
                      0.01);
            if (FxWarpOutOfView(self, warp)) FxDestroy(self, other);
        }
    } else {
        FxDestroy(self, other);
    }
    FxPut(self, bv_image_alpha, 1 - FxGet(self, fx_alpha));
}

void vsl_Object_warp_solid_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_solid_effect_Draw_0");
    FxSilhouetteDraw(self, other, kFxWarpGold);
}

// Frees a surface of its own; her picture stays with player_vision.
void vsl_Object_warp_solid_effect_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_solid_effect_Destroy_0");
    FxReleaseOwnPicture(self, other, fx_af_sur);
}

void vsl_Object_warp_solid_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_solid_effect_PreCreate_0");
    FxPreCreate(self, other);
}
