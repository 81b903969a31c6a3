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
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::NumGlobal;
using game::scripts::NumOf;

namespace game::stage01 {

namespace {

game::Var tu_message_tutorial_color("message_tutorial_color");

constexpr double kTutorialRed = 255;

void GearTutorial(CInstance* self, CInstance* other) {
    if (SlotSet(kGearTipSlot)) return;
    if (InCell(self, "j") && Eq(SelfNum(self, s1_ivent_bool03a), 0)) {
        Set(self, s1_ivent_bool03a, Real(1));
        OpenMessage(self, other, "#ra24");
    }
    if (InCell(self, "k") && Eq(SelfNum(self, s1_ivent_bool03a), 1)) {
        SetSlot(kGearTipSlot, "1");
        CloseBox(self);
    }
    if (InCell(self, "h") && Eq(SelfNum(self, s1_ivent_bool03a), 1) && Exists(self, obj_textbox)) {
        CloseBox(self);
        Set(self, s1_ivent_bool03a, Real(0));
    }
}

void FireTutorial(CInstance* self, CInstance* other) {
    if (SlotSet(kFireTipSlot)) return;
    if (!InCell(self, "u")) {
        if (Eq(SelfNum(self, s1_ivent_bool04a), 1) && Exists(self, obj_textbox)) {
            CloseBox(self);
            Set(self, s1_ivent_bool04a, Real(0));
        }
        return;
    }
    if (Eq(SelfNum(self, s1_ivent_bool04a), 0)) {
        Set(self, s1_ivent_bool04a, Real(1));
        OpenMessage(self, other, "#ra25");
        if (Exists(self, obj_textbox)) SetOf(obj_textbox, tu_message_tutorial_color, Real(kTutorialRed));
    }
    if (Eq(SelfNum(self, s1_ivent_bool04a), 1) && Lt(PlayerX(self), 4000) && Eq(NumGlobal(s1_attribute), 1)) {
        CloseBox(self);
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

void SkillTutorial(CInstance* self, CInstance* other, const SkillTip& t) {
    const double banner = NumOf(self, obj_gauge, s1_item_get);
    if (Eq(SelfNum(self, t.open), 0) && Eq(NumOf(self, obj_input_task, s1_ignore_A), 0) && Eq(banner, 0)) {
        if (Eq(SelfNum(self, t.paged), 0)) {
            if (!Exists(self, obj_manual_ob)) {
                HelpPages(self, other, {t.page});
                Set(self, t.paged, Real(1));
            } else if (t.markPageAlways) {
                Set(self, t.paged, Real(1));
            }
        }
        Set(self, t.open, Real(1));
        OpenMessage(self, other, t.message);
        Set(self, t.cell, Get(self, s1_map_string_temp));
    }
    if (Eq(SelfNum(self, t.open), 0) && !Eq(NumOf(self, obj_gauge, s1_item_get), 0) && !Exists(self, obj_manual_ob)) {
        HelpPages(self, other, {t.page});
        Set(self, t.paged, Real(1));
    }
    if (Eq(SelfNum(self, t.open), 1) && !Equal(Get(self, s1_map_string_temp), Get(self, t.cell))) {
        SetSlot(kSkillSlot, t.done);
        if (Exists(self, obj_textbox)) {
            CloseBox(self);
            Set(self, t.open, Real(0));
        }
    }
}

} // namespace

void Tutorials(CInstance* self, CInstance* other) {
    GearTutorial(self, other);
    FireTutorial(self, other);
    if (Lt(SlotNumber(self, other, kSkillSlot), 1) && Gt(NumGlobal(s1_skill_total), 0))
        SkillTutorial(self, other,
                      {s1_ivent_bool14a, s1_ivent_bool14b, s1_ivent_bool14c, "0500", "#ra20", "1", false});
    if (Eq(SlotNumber(self, other, kSkillSlot), 1) && Gt(NumGlobal(s1_skill_total), 1))
        SkillTutorial(self, other,
                      {s1_ivent_bool17a, s1_ivent_bool17b, s1_ivent_bool17c, "0501", "#ra21", "2", true});
}

} // namespace game::stage01
