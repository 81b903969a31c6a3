// stage00_bokashi_ob: the blur over the view during the stage's opening.
// Asleep it covers the screen; once the controller wakes it, its four
// layers clear one after another (the first with an ease-in) and it
// removes itself. It runs on while the game is paused.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumSelf;

namespace {

game::Builtin bk_event_inherited("event_inherited"), bk_abs("abs");
game::Var bk_wakeup("wakeup"), bk_wakeup_speed("wakeup_speed"), bk_alpha_speed("alpha_speed");
// The four layers, frames 0 to 3 of the blur sprite.
game::Var bk_alpha[4] = {game::Var("alpha1"), game::Var("alpha2"), game::Var("alpha3"), game::Var("alpha4")};
constexpr double kBlurSprite = 832;
constexpr double kEaseEnd = 90;

} // namespace

// The blur adds nothing to its parent's pre-creation.
void vsl_Object_stage00_bokashi_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_bokashi_ob_PreCreate_0");
    Call(self, other, bk_event_inherited);
}

// Asleep, every layer opaque.
void vsl_Object_stage00_bokashi_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_stage00_bokashi_ob_Create_0");
    Set(self, bk_wakeup, Real(0));
    Set(self, bk_wakeup_speed, Real(0));
    for (const game::Var& a : bk_alpha)
        Set(self, a, Real(1));
    Set(self, bk_alpha_speed, Real(0.04));
}

// Awake: the first layer still showing fades, faster as the ease-in ends;
// with all four clear the blur is gone.
void vsl_Object_stage00_bokashi_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_bokashi_ob_Step_0");
    if (!Truthy(Get(self, bk_wakeup))) return;
    if (Lt(NumSelf(self, bk_wakeup_speed), kEaseEnd))
        Set(self, bk_wakeup_speed, Real(NumSelf(self, bk_wakeup_speed) + 1.5));
    const double cosine = Num(game::RunScript(vsl_Script_cos360, self, other, Get(self, bk_wakeup_speed)));
    const double k = Num(Call(self, other, bk_abs, Real(cosine - 1)));
    for (const game::Var& a : bk_alpha) {
        if (Gt(NumSelf(self, a), 0)) {
            Set(self, a, Real(NumSelf(self, a) - NumSelf(self, bk_alpha_speed) * k));
            return;
        }
    }
    Call(self, other, game::scripts::fn_instance_destroy);
}

// The four layers at the view's corner, the first on top.
void vsl_Object_stage00_bokashi_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_bokashi_ob_Draw_0");
    Set(self, game::scripts::bv_depth, Real(50));
    const ScriptValue camera = Get(self, game::scripts::bv_view_camera, 0);
    const ScriptValue vx = Call(self, other, game::scripts::fn_camera_get_view_x, camera);
    const ScriptValue vy = Call(self, other, game::scripts::fn_camera_get_view_y, camera);
    for (int32_t layer = 3; layer >= 0; --layer)
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kBlurSprite), Real(layer), vx, vy, Real(1), Real(1),
             Real(0), Real(16777215), Get(self, bk_alpha[layer]));
}
