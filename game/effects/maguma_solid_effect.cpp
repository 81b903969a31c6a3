// maguma_solid_effect, the dark red silhouette of the heroine sinking below
// the view into the lava: invisible at the view's bottom edge, opaque 10
// pixels below it, and held at most 20 pixels below so that it stays in
// sight. It ends when the lava controller's flag is off.
//
//   master_ob   the lava controller; -1 (none) ends it on its first advancing step
//   alpha       how far below the edge, 0 to 1 (x 0.1 a pixel); also image_alpha
//   af_sur      her picture, or a surface of its own while she has none
//   warp_alpha  a further factor on the drawn alpha (1)
#include <algorithm>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxLavaRed = 139 + 0 * 256 + 0 * 65536;

} // namespace

void vsl_Object_maguma_solid_effect_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_maguma_solid_effect_Create_0");
    FxPut(self, fx_master_ob, -1);
    FxPut(self, fx_alpha, 0);
    FxPut(self, fx_af_sur, -1);
    FxPut(self, fx_warp_alpha, 1);
}

void vsl_Object_maguma_solid_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_maguma_solid_effect_Step_0");
    FxSilhouetteFollow(self);
    FxPut(self, bv_image_speed, 0);
    if (FxPaused(self, other)) return;
    if (!Eq(FxGet(self, fx_master_ob), -1)) {
        const int32_t lava = static_cast<int32_t>(FxGet(self, fx_master_ob));
        if (Exists(self, lava)) {
            FxPut(self, fx_alpha,
                  std::max(std::min((FxGet(self, bv_y) - FxViewBottom(self)) * 0.1, 1.0), 0.0));
            if (!Truthy(GetOf(self, lava, fxo_maguma_on))) FxDestroy(self, other);
        }
    } else {
        FxDestroy(self, other);
    }
    FxPut(self, bv_image_alpha, FxGet(self, fx_alpha));
    if (Gt(FxGet(self, bv_y), FxViewBottom(self) + 20))
        FxPut(self, bv_y, NumOf(self, obj_gauge, fxo_yy) + 380);
}

void vsl_Object_maguma_solid_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_maguma_solid_effect_Draw_0");
    FxSilhouetteDraw(self, other, kFxLavaRed);
}

// Frees a surface of its own; her picture stays with player_vision.
void vsl_Object_maguma_solid_effect_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_maguma_solid_effect_Destroy_0");
    FxReleaseOwnPicture(self, other, fx_af_sur);
}

void vsl_Object_maguma_solid_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_maguma_solid_effect_PreCreate_0");
    FxPreCreate(self, other);
}
