// dice_levelup_effect_ob, a mote that rises set_speed pixels a step and
// fades out over 40 steps. The pause holds it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_dice_levelup_effect_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dice_levelup_effect_ob_Create_0");
    FxPut(self, fx_alpha, 1);
    FxPut(self, fx_set_speed, FxRandom(self, other, 1, 2));
}

void vsl_Object_dice_levelup_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dice_levelup_effect_ob_Step_0");
    if (FxPaused(self, other)) return;
    FxAdd(self, bv_y, -FxGet(self, fx_set_speed));
    if (Le(FxGet(self, fx_alpha), 0)) {
        FxDestroy(self, other);
    } else {
        FxAdd(self, fx_alpha, -0.025);
    }
    Set(self, bv_image_alpha, Get(self, fx_alpha));
}

void vsl_Object_dice_levelup_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dice_levelup_effect_ob_PreCreate_0");
    FxPreCreate(self, other);
}
