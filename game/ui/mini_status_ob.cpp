// `mini_status_ob`: a blinking mark of sprite 253 for about a second over an
// enemy the heroine's element does not hurt (frames 0 and 1) or over the
// heroine when she guards (frames 2 and 3). Not shown in the Chinese
// edition.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/ui/status_mark.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::mini_status_ob {
using namespace game::scripts;

constexpr double kSprite = 253;

// The inherited PreCreate and nothing more.
KK_EVENT_OF(mini_status_ob, PreCreate_0, e.call(fn_event_inherited))

// Counters from 0; drawn over the enemies. The creator sets set_index.
extern "C" void vsl_Object_mini_status_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StatusMark_Start(e);
}

// Blinks, counts, squashes and goes, paused or not.
extern "C" void vsl_Object_mini_status_ob_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StatusMark_Blink(e);
    StatusMark_Close(e);
}

// The blinking mark over the enemy; none in the Chinese edition.
extern "C" void vsl_Object_mini_status_ob_Draw_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    if (global[steam_china]) return;
    StatusMark_Draw(e, kSprite, e[set_index] + e[anim]);
}

} // namespace game::ui::mini_status_ob
