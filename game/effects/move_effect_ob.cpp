// move_effect_ob, a puff that drifts along set_dir (0 down, 90 right) at
// set_speed pixels a step while its animation plays once. The pause holds
// it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_move_effect_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_move_effect_ob_Create_0");
    FxPut(self, fx_set_dir, 0);
    FxPut(self, fx_set_speed, 0);
}

void vsl_Object_move_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_move_effect_ob_Step_0");
    if (FxPaused(self, other)) return;
    const double dir = FxGet(self, fx_set_dir);
    FxAdd(self, bv_x, FxSin360(self, other, dir) * FxGet(self, fx_set_speed));
    FxAdd(self, bv_y, FxCos360(self, other, dir) * FxGet(self, fx_set_speed));
    FxEndAtLastFrame(self, other, 0.5);
}

void vsl_Object_move_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_move_effect_ob_PreCreate_0");
    FxPreCreate(self, other);
}
