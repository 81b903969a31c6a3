// stage00_bokashi_ob: the blur over the view during the stage's opening.
// Asleep it covers the screen; once the controller wakes it, its four
// layers clear one after another (the first with an ease-in) and it
// removes itself. It runs on while the game is paused.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_bokashi_ob {
using namespace game::scripts;

game::Var wakeup("wakeup"), wakeup_speed("wakeup_speed"), alpha_speed("alpha_speed");
// The four layers, frames 0 to 3 of the blur sprite.
game::Var layer_alpha[4] = {game::Var("alpha1"), game::Var("alpha2"), game::Var("alpha3"),
                            game::Var("alpha4")};
constexpr double kBlurSprite = 832;
constexpr double kEaseEnd = 90;

// The blur adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_bokashi_ob, PreCreate_0, e.call(fn_event_inherited))

// Asleep, every layer opaque.
extern "C" void vsl_Object_stage00_bokashi_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[wakeup] = 0;
    e[wakeup_speed] = 0;
    for (const game::Var& a : layer_alpha)
        e[a] = 1;
    e[alpha_speed] = 0.04;
}

// Awake: the first layer still showing fades, faster as the ease-in ends;
// with all four clear the blur is gone.
extern "C" void vsl_Object_stage00_bokashi_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[wakeup]) return;
    if (Lt(e[wakeup_speed], kEaseEnd)) e[wakeup_speed] += 1.5;
    const double cosine = Num(e.script(vsl_Script_cos360, e[wakeup_speed]));
    const double k = Num(e.call(fn_abs, cosine - 1));
    for (const game::Var& a : layer_alpha) {
        if (Gt(e[a], 0)) {
            e[a] -= e[alpha_speed] * k;
            return;
        }
    }
    e.call(fn_instance_destroy);
}

// The four layers at the view's corner, the first on top.
extern "C" void vsl_Object_stage00_bokashi_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 50;
    const ScriptValue camera = e[bv_view_camera][0];
    const CValue vx = e.call(fn_camera_get_view_x, camera);
    const CValue vy = e.call(fn_camera_get_view_y, camera);
    for (int32_t layer = 3; layer >= 0; --layer)
        e.call(fn_draw_sprite_ext, kBlurSprite, layer, vx, vy, 1, 1, 0, 16777215, e[layer_alpha[layer]]);
}

} // namespace game::stages::stage00_bokashi_ob
