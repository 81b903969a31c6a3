// after_effect_ob2, the plain picture of the heroine left where a back dash
// starts: her snapshot at full strength for thirty steps, then faded out
// over fifty. It goes on through a pause.
//
//   self_surf  the snapshot, made at the first Draw
//   alpha      strength of the picture
//   life       steps left at full strength
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_after_effect_ob2_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_after_effect_ob2_Create_0");
    FxPut(self, fx_self_surf, -1);
    FxPut(self, fx_alpha, 1);
    FxPut(self, fx_life, 30);
}

void vsl_Object_after_effect_ob2_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob2_Step_0");
    if (Gt(FxGet(self, fx_life), 0))
        FxAdd(self, fx_life, -1);
    else if (Gt(FxGet(self, fx_alpha), 0))
        FxAdd(self, fx_alpha, -0.02);
    else
        FxDestroy(self, other);
}

void vsl_Object_after_effect_ob2_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob2_Draw_0");
    FxSnapshot(self, other, fx_self_surf);
    FxDrawSurfaceExt(self, other, FxGet(self, fx_self_surf), FxGet(self, bv_x) - 128, FxGet(self, bv_y) - 128,
                     1, kFxWhite, FxGet(self, fx_alpha));
}

void vsl_Object_after_effect_ob2_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob2_Destroy_0");
    FxSurfaceRelease(self, other, fx_self_surf);
}

void vsl_Object_after_effect_ob2_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob2_PreCreate_0");
    FxPreCreate(self, other);
}
