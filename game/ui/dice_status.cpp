// `dice_status`: the still mark above the heroine when a dice gauge of the
// status display gains a die (sprite 252, the die's frame) or loses one
// (sprite 309, frame 2); the Chinese edition shows sprite 254.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/ui/status_mark.h"

using namespace vsl;
using namespace game::ui;

namespace {
constexpr double kDiceStatusGain = 252, kDiceStatusChina = 254, kDiceStatusLoss = 309;
constexpr double kDiceStatusLossFrame = 2;
}

// The inherited PreCreate and nothing more.
void vsl_Object_dice_status_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dice_status_PreCreate_0");
    Call(self, other, smf_event_inherited);
}

// Counters from 0; the creator sets set_index or down_mode.
void vsl_Object_dice_status_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_dice_status_Create_0");
    for (const game::Var* n : {&sm_set_index, &sm_count, &sm_draw_end})
        Set(self, *n, Real(0));
    Set(self, game::scripts::bv_depth, Real(kStatusMarkDepth));
    Set(self, sm_down_mode, Real(0));
}

// Counts, squashes and goes, paused or not.
void vsl_Object_dice_status_Step_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_dice_status_Step_0");
    StatusMark_Close(self);
}

void vsl_Object_dice_status_Draw_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_dice_status_Draw_0");
    const double index = game::scripts::Num(Get(self, sm_set_index));
    if (Truthy(GetGlobal(sm_steam_china)))
        StatusMark_Draw(self, kDiceStatusChina, index);
    else if (Truthy(Get(self, sm_down_mode)))
        StatusMark_Draw(self, kDiceStatusLoss, kDiceStatusLossFrame);
    else
        StatusMark_Draw(self, kDiceStatusGain, index);
}
