// testman: a developer warp placed in a room by hand. The heroine's touch
// sends the game to the debug room (room 10) at its entry point 1.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::testman {
using namespace game::scripts;

constexpr double kDebugRoom = 10;
constexpr double kDebugEntry = 1;
constexpr double kTouchRadius = 16;

// The warp adds nothing to its parent's pre-creation.
KK_EVENT_OF(testman, PreCreate_0, e.call(fn_event_inherited))

// The warp keeps nothing of its own.
extern "C" void vsl_Object_testman_Create_0(CInstance*, CInstance*) {}

// On the heroine's touch (precise, within 16 pixels of its origin) the
// room changes at the end of this step.
extern "C" void vsl_Object_testman_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Exists(e.self, obj_player)) return;
    const CValue touch = e.call(fn_collision_circle, e[bv_x], e[bv_y], kTouchRadius, obj_player, 1, 1);
    if (IdOf(touch) == kNoOne) return;
    e.line(2);
    global[mapchange_pos] = kDebugEntry;
    e.line(3);
    e.call(fn_room_goto, kDebugRoom);
}

} // namespace game::stages::testman
