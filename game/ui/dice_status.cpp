// `dice_status`: the still mark above the heroine when a dice gauge of the
// status display gains a die (sprite 252, the die's frame) or loses one
// (sprite 309, frame 2); the Chinese edition shows sprite 254.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/ui/status_mark.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::dice_status {
using namespace game::scripts;

constexpr double kGain = 252, kChina = 254, kLoss = 309;
constexpr double kLossFrame = 2;

// The inherited PreCreate and nothing more.
KK_EVENT_OF(dice_status, PreCreate_0, e.call(fn_event_inherited))

// Counters from 0; the creator sets set_index or down_mode.
extern "C" void vsl_Object_dice_status_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const game::Var* n : {&set_index, &count, &draw_end})
        e[*n] = 0;
    e[game::scripts::bv_depth] = kStatusMarkDepth;
    e[down_mode] = 0;
}

// Counts, squashes and goes, paused or not.
extern "C" void vsl_Object_dice_status_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StatusMark_Close(e);
}

// The die's frame of the gain mark, the loss mark, or the Chinese
// edition's sheet at the die's frame.
extern "C" void vsl_Object_dice_status_Draw_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    const double index = e[set_index];
    if (global[steam_china])
        StatusMark_Draw(e, kChina, index);
    else if (e[down_mode])
        StatusMark_Draw(e, kLoss, kLossFrame);
    else
        StatusMark_Draw(e, kGain, index);
}

} // namespace game::ui::dice_status
