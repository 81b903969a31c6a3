// black_smoke_effect_ob, a smoke wisp (black unless its creator tints it):
// it fades in over 10 steps, then fades out while it grows, drifting by
// move_y a step, and goes in its 76th step. The pause holds it.
//   count   steps lived
//   alpha   opacity before the quarter factor
//   scale   size
//   move_y  vertical drift (negative rises)
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_black_smoke_effect_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_black_smoke_effect_ob_Create_0");
    FxPut(self, fx_count, 0);
    FxPut(self, fx_alpha, 0);
    FxPut(self, fx_scale, 0.5);
    FxPut(self, fx_move_y, 0);
    FxPut(self, bv_image_alpha, 0);
    FxPut(self, bv_image_xscale, 0.5);
    FxPut(self, bv_image_yscale, 0.5);
    FxPut(self, bv_image_blend, 0);
}

void vsl_Object_black_smoke_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_black_smoke_effect_ob_Step_0");
    if (FxPaused(self, other)) return;
    FxAdd(self, fx_count, 1);
    const double count = FxGet(self, fx_count);
    if (Lt(count, 10)) {
        FxPut(self, fx_alpha, count * 0.1);
    } else {
        FxPut(self, fx_alpha, 1 - (count - 10) * 0.015);
        FxPut(self, fx_scale, 0.5 + (count - 10) * 0.007);
    }
    if (Ge(count, 76)) FxDestroy(self, other);
    FxPut(self, bv_image_alpha, FxGet(self, fx_alpha) * 0.25);
    Set(self, bv_image_xscale, Get(self, fx_scale));
    Set(self, bv_image_yscale, Get(self, fx_scale));
    FxAdd(self, bv_y, FxGet(self, fx_move_y));
}

void vsl_Object_black_smoke_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_black_smoke_effect_ob_PreCreate_0");
    FxPreCreate(self, other);
}
