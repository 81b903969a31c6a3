// invisivirity_effect, a mark of the invisibility decoy's way back: a
// filled disc that shrinks from radius 16 to nothing while it turns from
// white to grey green over ten advancing steps; the step after, it ends and
// resets the heroine's outline (white, drawn, from 0). Only the pause
// holds it.
//
//   count  0 to 1 by 0.1 a step; radius and colour follow it
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_invisivirity_effect_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_invisivirity_effect_Create_0");
    FxPut(self, fx_count, 0);
}

void vsl_Object_invisivirity_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_invisivirity_effect_Step_0");
    if (FxPaused(self, other)) return;
    if (Lt(FxGet(self, fx_count), 1)) {
        FxAdd(self, fx_count, 0.1);
        return;
    }
    FxDestroy(self, other);
    SetOf(obj_player_vision, fxo_make_colors,
          Call(self, other, fn_make_colour_rgb, Real(255), Real(255), Real(255)));
    SetOf(obj_player_vision, fxo_outline_true, Real(1));
    SetOf(obj_player_vision, fxo_outline, Real(0));
}

void vsl_Object_invisivirity_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_invisivirity_effect_Draw_0");
    const double count = FxGet(self, fx_count);
    const ScriptValue colour = Call(self, other, fn_make_colour_rgb, Real(std::trunc(255 - count * 130)),
                                    Real(std::trunc(255 - count * 99)), Real(std::trunc(255 - count * 130)));
    Call(self, other, fxf_draw_set_colour, colour);
    Call(self, other, fxf_draw_circle, Get(self, bv_x), Get(self, bv_y), Real(16 - count * 16), Real(0));
    Call(self, other, fxf_draw_set_colour, Real(kFxWhite));
}

void vsl_Object_invisivirity_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_invisivirity_effect_PreCreate_0");
    FxPreCreate(self, other);
}
