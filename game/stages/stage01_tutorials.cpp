// The stage-1 tutorials: "#ra24" on the gear shutters (opened in "j",
// finished by going on to "k", cancelled by going back to "h"), "#ra25" on
// the fire element in "u" (finished left of x 4000 with the fire spirit),
// and the first and second skill's messages with their help pages.
// Completion lasts in save_temp: 227, 230, and 213 ("1", then "2").
#include "Platform/ScriptObjects/CInstance.h"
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

// One skill tutorial: the help page (once a room, at once or during the
// skill's item banner), the message in the cell she is in, and its end as
// she leaves that cell. The second skill's marks its page asked for even
// when a help window was already open.
struct SkillTip {
    const VarCell& open;
    const VarCell& cell;
    const VarCell& paged;
    const char* page;
    const char* message;
    const char* done;
    bool markPageAlways;
};

void SkillTutorial(Ev& e, const SkillTip& t) {
    const double banner = e.of(obj_gauge)[item_get];
    if (Eq(e[t.open], 0) && Eq(e.of(obj_input_task)[ignore_A], 0) && Eq(banner, 0)) {
        if (Eq(e[t.paged], 0)) {
            if (!Exists(e.self, obj_manual_ob)) {
                HelpPages(e, {t.page});
                e[t.paged] = 1;
            } else if (t.markPageAlways) {
                e[t.paged] = 1;
            }
        }
        e[t.open] = 1;
        OpenMessage(e, t.message);
        e[t.cell] = e[map_string_temp];
    }
    if (Eq(e[t.open], 0) && !Eq(e.of(obj_gauge)[item_get], 0) && !Exists(e.self, obj_manual_ob)) {
        HelpPages(e, {t.page});
        e[t.paged] = 1;
    }
    if (Eq(e[t.open], 1) && !Equal(e[map_string_temp], e[t.cell])) {
        SetSlot(kSkillSlot, t.done);
        if (Exists(e.self, obj_textbox)) {
            CloseBox(e);
            e[t.open] = 0;
        }
    }
}

} // namespace game::stages::stage01_tutorials

namespace game::stage01 {

void Tutorials(Ev& e) {
    using namespace game::stages::stage01_tutorials;
    GearTutorial(e);
    FireTutorial(e);
    if (Lt(SlotNumber(e, kSkillSlot), 1) && Gt(global[skill_total], 0))
        SkillTutorial(e, {ivent_bool14a, ivent_bool14b, ivent_bool14c, "0500", "#ra20", "1", false});
    if (Eq(SlotNumber(e, kSkillSlot), 1) && Gt(global[skill_total], 1))
        SkillTutorial(e, {ivent_bool17a, ivent_bool17b, ivent_bool17c, "0501", "#ra21", "2", true});
}

} // namespace game::stage01
