// Row 51 of the heroine's Step: whether an enemy stands ahead of her within
// the view, for her spirit's attack mode. It is worked out only on a step on
// which her picture has not yet switched to the pose requested (a new pose
// starts) and kept on every other step.
//
// Must stay true: only objects named "NSenemy_0..." or "NSdestroy..." count,
// never one whose `not_fighting` is true; the list is freed.
#include <cstdint>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_ahead {

constexpr double kViewWidth = 640;

// Only enemies count: objects named "NSenemy_0..." or "NSdestroy...", none
// whose `not_fighting` is true.
bool Counts(Ev& e, int32_t id) {
    const CValue name = e.call(fn_object_get_name, e.of(id)[bv_object_index]);
    const CValue head = e.call(fn_string_copy, name, 1, 9);
    if (!Equal(head, Text("NSenemy_0")) && !Equal(head, Text("NSdestroy"))) return false;
    return !(HasVariable(e.self, id, "not_fighting") && e.of(id)[not_fighting]);
}

} // namespace game::player::player_step_ahead

namespace game::player {

bool StepEnemyAhead(StepCall& e) {
    using namespace game::player::player_step_ahead;
    if (Eq(e.of(obj_player_vision)[bv_sprite_index], e.of(obj_player_vision)[sprite_anim])) return false;
    e[fighting_true] = 0;
    const double x = e[bv_x], y = e[bv_y], left = e.of(obj_gauge)[xx];
    const bool right = Eq(e.of(obj_player_vision)[bv_image_xscale], 1);
    const double x1 = right ? x : left, x2 = right ? left + kViewWidth : x, y1 = y - 128, y2 = y + 64;
    if (IdOf(e.call(fn_collision_rectangle, x1, y1, x2, y2, kAll, 1, 1)) == kNoOne) return false;
    const CValue list = e.script(vsl_Script_collision_r, x1, y1, x2, y2, kAll, 1, 1);
    if (Eq(Num(list), kNoOne)) return false;
    for (int32_t i = 0; Lt(i, e.call(fn_ds_list_size, list)); ++i)
        if (Counts(e, IdOf(e.call(fn_ds_list_find_value, list, i)))) e[fighting_true] = 1;
    e.call(fn_ds_list_destroy, list);
    return false;
}

} // namespace game::player
