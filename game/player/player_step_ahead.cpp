// Row 51 of the heroine's Step: whether an enemy stands ahead of her within
// the view, for her spirit's attack mode. It is worked out only on a step on
// which her picture has not yet switched to the pose requested (a new pose
// starts) and kept on every other step.
//
// Must stay true: only objects named "NSenemy_0..." or "NSdestroy..." count,
// never one whose `not_fighting` is true; the list is freed.
#include <cstdint>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr double kAheadViewWidth = 640;

bool AheadCounts(CInstance* self, CInstance* other, int32_t id) {
    Ev e(self, other);
    const ScriptValue name = e.call(fn_object_get_name, e.of(id)[bv_object_index]);
    const ScriptValue head = e.call(fn_string_copy, name, 1, 9);
    if (!vsl::Equal(head, Text("NSenemy_0")) && !vsl::Equal(head, Text("NSdestroy"))) return false;
    return !(HasVariable(self, id, "not_fighting") && e.of(id)[not_fighting]);
}

} // namespace

bool StepEnemyAhead(StepCall& call) {
    CInstance* self = call.self;
    CInstance* other = call.other;
    if (Eq(OfObject(self, obj_player_vision, bv_sprite_index), Pose(self))) return false;
    Put(self, pr_fighting_true, 0);
    const double x = Of(self, bv_x), y = Of(self, bv_y), left = OfObject(self, obj_gauge, xx);
    const bool right = Eq(OfObject(self, obj_player_vision, bv_image_xscale), 1);
    const ScriptValue x1 = Real(right ? x : left), x2 = Real(right ? left + kAheadViewWidth : x);
    const ScriptValue y1 = Real(y - 128), y2 = Real(y + 64);
    const ScriptValue all = Real(kAll), precise = Real(1), notme = Real(1);
    if (IdOf(Call(self, other, fn_collision_rectangle, x1, y1, x2, y2, all, precise, notme)) == kNoOne)
        return false;
    const ScriptValue list =
        game::RunScript(vsl_Script_collision_r, self, other, x1, y1, x2, y2, all, precise, notme);
    if (Eq(Num(list), kNoOne)) return false;
    for (int32_t i = 0; Lt(i, Num(Call(self, other, fn_ds_list_size, list))); ++i)
        if (AheadCounts(self, other, IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i)))))
            Put(self, pr_fighting_true, 1);
    Call(self, other, fn_ds_list_destroy, list);
    return false;
}

} // namespace game::player
