// testman: a developer warp placed in a room by hand. The heroine's touch
// sends the game to the debug room (room 10) at its entry point 1.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"

using namespace vsl;

namespace kk_testman {

game::Var tm_mapchange_pos("mapchange_pos");
game::Builtin tm_event_inherited("event_inherited"), tm_room_goto("room_goto");

constexpr double kDebugRoom = 10;
constexpr double kDebugEntry = 1;
constexpr double kTouchRadius = 16;

} // namespace kk_testman

// The warp adds nothing to its parent's pre-creation.
void vsl_Object_testman_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_testman_PreCreate_0");
    Call(self, other, kk_testman::tm_event_inherited);
}

// The warp keeps nothing of its own.
void vsl_Object_testman_Create_0(CInstance*, CInstance*) {}

// On the heroine's touch (precise, within 16 pixels of its origin) the
// room changes at the end of this step.
void vsl_Object_testman_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_testman;
    CFrame frame("vsl_Object_testman_Step_0");
    frame.Line(1);
    if (!game::scripts::Exists(self, obj_player)) return;
    const ScriptValue touch =
        Call(self, other, game::scripts::fn_collision_circle, Get(self, game::scripts::bv_x),
             Get(self, game::scripts::bv_y), Real(kTouchRadius), Real(obj_player), Real(1), Real(1));
    if (game::scripts::IdOf(touch) == game::scripts::kNoOne) return;
    frame.Line(2);
    SetGlobal(tm_mapchange_pos, Real(kDebugEntry));
    frame.Line(3);
    Call(self, other, tm_room_goto, Real(kDebugRoom));
}
