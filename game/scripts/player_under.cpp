// player_under: the heroine's foot sensor. At the end of each step it
// carries her with the platforms under her feet and completes her
// drop-through of thin platforms.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using namespace game::scripts;

namespace {

game::Var v_feet_ground_D("ground_D"), v_feet_sliding_or_through("sliding_or_through");

} // namespace

// Stands on her position; every platform under her that is solid carries
// her by its move of this step; her drop-through request switches the thin
// ones off.
void vsl_Object_player_under_Step_2(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_under_Step_2");
    if (Truthy(CallScript(vsl_Script_pause_code, self, other))) return;
    Set(self, bv_x, GetOf(self, obj_player, bv_x));
    Set(self, bv_y, GetOf(self, obj_player, bv_y));
    const ScriptValue kinds = GetGlobal(v_collision_array);
    const int32_t count = static_cast<int32_t>(Num(Call(self, other, fn_array_length_1d, kinds)));
    const ScriptValue l = Get(self, bv_bbox_left), t = Get(self, bv_bbox_top), r = Get(self, bv_bbox_right),
                      b = Get(self, bv_bbox_bottom);
    for (int32_t k = 0; k < count; ++k) {
        const ScriptValue kind = GetGlobal(v_collision_array, k);
        if (IdOf(Call(self, other, fn_collision_rectangle, l, t, r, b, kind, Real(1), Real(1))) == kNoOne) continue;
        const ScriptValue list = CallScript(vsl_Script_collision_r, self, other, l, t, r, b, kind, Real(1), Real(1));
        if (IdOf(list) == kNoOne) continue;
        bool thin = false;
        const int32_t n = static_cast<int32_t>(Num(Call(self, other, fn_ds_list_size, list)));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i)));
            if (HasVariable(self, p, "down_through") && Truthy(GetOf(self, p, v_down_through))) {
                if (Eq(NumOf(self, obj_player, v_feet_sliding_or_through), 2)) SetOf(p, v_collision_on, Real(0));
                thin = true;
            }
            if (HasVariable(self, p, "platform_move") && HasVariable(self, p, "collision_on") &&
                Truthy(GetOf(self, p, v_collision_on)) && Eq(NumOf(self, obj_player, v_feet_ground_D), 0)) {
                SetOf(p, v_platform_move, Real(0));
                SetOf(obj_player, bv_x, GetOf(self, obj_player, bv_x) + GetOf(self, p, v_x_move));
                SetOf(obj_player, bv_y, GetOf(self, obj_player, bv_y) + GetOf(self, p, v_y_move));
                SetOf(obj_player, v_platform_move, Real(1));
            }
        }
        if (thin) SetOf(obj_player, v_feet_sliding_or_through, Real(1));
        Call(self, other, fn_ds_list_destroy, list);
    }
}
