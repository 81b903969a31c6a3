// player_under: the heroine's foot sensor. At the end of each step it
// carries her with the platforms under her feet and completes her
// drop-through of thin platforms.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::player_under {

game::Var sliding_or_through("sliding_or_through");

// Stands on her position; every platform under her that is solid carries
// her by its move of this step; her drop-through request switches the thin
// ones off.
extern "C" void vsl_Object_player_under_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e[bv_x] = e.of(obj_player)[bv_x];
    e[bv_y] = e.of(obj_player)[bv_y];
    const ScriptValue kinds = global[collision_array];
    const int32_t count = static_cast<int32_t>(Num(e.call(fn_array_length_1d, kinds)));
    const ScriptValue l = e[bv_bbox_left], t = e[bv_bbox_top], r = e[bv_bbox_right], b = e[bv_bbox_bottom];
    for (int32_t k = 0; k < count; ++k) {
        const ScriptValue kind = global[collision_array][k];
        if (IdOf(e.call(fn_collision_rectangle, l, t, r, b, kind, 1, 1)) == kNoOne) continue;
        const CValue list = e.script(vsl_Script_collision_r, l, t, r, b, kind, 1, 1);
        if (IdOf(list) == kNoOne) continue;
        bool thin = false;
        const int32_t n = static_cast<int32_t>(Num(e.call(fn_ds_list_size, list)));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = IdOf(e.call(fn_ds_list_find_value, list, i));
            if (HasVariable(self, p, "down_through") && e.of(p)[down_through]) {
                if (Eq(e.of(obj_player)[sliding_or_through], 2)) e.of(p)[collision_on] = 0;
                thin = true;
            }
            if (HasVariable(self, p, "platform_move") && HasVariable(self, p, "collision_on") &&
                e.of(p)[collision_on] && Eq(e.of(obj_player)[ground_D], 0)) {
                e.of(p)[platform_move] = 0;
                e.of(obj_player)[bv_x] = e.of(obj_player)[bv_x].value() + e.of(p)[x_move].value();
                e.of(obj_player)[bv_y] = e.of(obj_player)[bv_y].value() + e.of(p)[y_move].value();
                e.of(obj_player)[platform_move] = 1;
            }
        }
        if (thin) e.of(obj_player)[sliding_or_through] = 1;
        e.call(fn_ds_list_destroy, list);
    }
}

} // namespace game::scripts::player_under
