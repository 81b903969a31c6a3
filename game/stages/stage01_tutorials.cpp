// The stage-1 tutorials: "#ra24" on the gear shutters (opened in "j",
// finished by going on to "k", cancelled by going back to "h"), "#ra25" on
// the fire element in "u" (finished left of x 4000 with the fire spirit),
// and the first and second skill's messages with their help pages.
// Completion lasts in save_temp: 227, 230, and 213 ("1", then "2").
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage01_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage01_tutorials {
using namespace game::scripts;
using namespace game::stage01;

game::Var message_tutorial_color("message_tutorial_color");

constexpr double kTutorialRed = 255;

void GearTutorial(Ev& e) {
    if (SlotSet(kGearTipSlot)) return;
    if (InCell(e, "j") && Eq(e[ivent_bool03a], 0)) {
        e[ivent_bool03a] = 1;
        OpenMessage(e, "#ra24");
    }
    if (InCell(e, "k") && Eq(e[ivent_bool03a], 1)) {
        SetSlot(kGearTipSlot, "1");
        CloseBox(e);
    }
    if (InCell(e, "h") && Eq(e[ivent_bool03a], 1) && Exists(e.self, obj_textbox)) {
        CloseBox(e);
        e[ivent_bool03a] = 0;
    }
}

void FireTutorial(Ev& e) {
    if (SlotSet(kFireTipSlot)) return;
    if (!InCell(e, "u")) {
        if (Eq(e[ivent_bool04a], 1) && Exists(e.self, obj_textbox)) {
            CloseBox(e);
            e[ivent_bool04a] = 0;
        }
        return;
    }
    if (Eq(e[ivent_bool04a], 0)) {
        e[ivent_bool04a] = 1;
        OpenMessage(e, "#ra25");
        if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[message_tutorial_color] = kTutorialRed;
    }
    if (Eq(e[ivent_bool04a], 1) && Lt(PlayerX(e), 4000) && Eq(global[attribute], 1)) {
        CloseBox(e);
        SetSlot(kFireTipSlot, "1");
    }
}

} // namespace game::stages::stage01_tutorials

namespace game::stage01 {

void Tutorials(Ev& e) {
    using namespace game::stages::stage01_tutorials;
    GearTutorial(e);
    FireTutorial(e);
    if (Lt(SlotNumber(e, kSkillSlot), 1) && Gt(global[skill_total], 0))
        SkillTutorial(e, {ivent_bool14a, ivent_bool14b, ivent_bool14c, "#ra20", kSkillSlot, "1"}, {"0500"});
    if (Eq(SlotNumber(e, kSkillSlot), 1) && Gt(global[skill_total], 1))
        SkillTutorial(e, {ivent_bool17a, ivent_bool17b, ivent_bool17c, "#ra21", kSkillSlot, "2", true},
                      {"0501"});
}

} // namespace game::stage01
