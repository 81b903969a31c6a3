// stage00_qr_code_ob: a still sign with one frame per interface language;
// it shows the language chosen when it was made.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_qr_code_ob {
using namespace game::scripts;

// The sign adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_qr_code_ob, PreCreate_0, e.call(fn_event_inherited))

// In the scenery (depth 579), still, on the frame of the game's language.
extern "C" void vsl_Object_stage00_qr_code_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 579;
    e[bv_image_speed] = 0;
    e[bv_image_index] = global[language];
}

} // namespace game::stages::stage00_qr_code_ob
