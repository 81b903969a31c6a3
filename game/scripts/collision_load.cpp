// collision_load: a loader that moves on to the next room the first time
// it is drawn.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::collision_load {

// Leaves for the next room of the room order.
KK_EVENT_OF(collision_load, Draw_0, e.call(fn_room_goto_next))

} // namespace game::scripts::collision_load
