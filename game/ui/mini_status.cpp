// `mini_status`: left by defeated enemies; it removes itself at its first
// step and draws nothing.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/ui/status_mark.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::mini_status {
using namespace game::scripts;

// The inherited PreCreate and nothing more.
KK_EVENT_OF(mini_status, PreCreate_0, e.call(fn_event_inherited))

// Counters from 0, at the marks' depth.
extern "C" void vsl_Object_mini_status_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StatusMark_Start(e);
}

// Gone at its first step; the rest only moves its own counters.
extern "C" void vsl_Object_mini_status_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    const Ev own(e.self, e.self);
    own.call(game::scripts::fn_instance_destroy);
    StatusMark_Blink(e);
    StatusMark_Close(e);
}

// Nothing: the object's own sprite is not drawn either.
extern "C" void vsl_Object_mini_status_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

} // namespace game::ui::mini_status
