// The stage-0 tutorials and tips: the equipment tutorial, the chain of
// fifteen tutorial stages tied to map cells, the save tutorial, the skill
// tutorial, the spirit tips and the sword tip. Progress lasts in save_temp
// (211 the chain's stage, 212 save, 213 skills, 214 equipment, 219 spirit
// tips, 221 sword tip); the controller's ivent flags hold the half-done
// states for as long as it lives.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_tutorials {
using namespace game::scripts;
using namespace game::stage00;

bool BoxOpen(Ev& e) {
    return Exists(e.self, obj_textbox);
}
bool InputFree(Ev& e) {
    return Eq(e.of(obj_input_task)[ignore_A], 0) && Eq(e.of(obj_gauge)[item_get], 0);
}
// The tutorial chain stands at stage n.
bool Stage(Ev& e, double n) {
    return Eq(SlotNumber(e, kChainSlot), n);
}

void EquipmentTutorial(Ev& e) {
    if (SlotSet(kEquipmentSlot)) return;
    if (!(game::ArrayLength(global[extra_array_B]) >= 2 || game::ArrayLength(global[extra_array_C]) >= 1))
        return;
    if (!e[ivent_bool15a]) {
        OpenMessage(e, "#ra4");
        e[ivent_bool15a] = 1;
        e[ivent_bool15b] = e[map_string_temp];
    } else if (!Equal(e[map_string_temp], e[ivent_bool15b])) {
        SetSlot(kEquipmentSlot, "1");
        CloseBox(e);
        e[ivent_bool15a] = 0;
    }
}

// A message shown inside a cell that closes when she leaves it.
void LeaveCloses(Ev& e, const VarCell& flag) {
    if (e[flag] && BoxOpen(e)) {
        CloseBox(e);
        e[flag] = 0;
    }
}

void Stage0(Ev& e) {
    if (!InCell(e, "a")) {
        SetSlot(kChainSlot, "1");
        CloseBox(e);
        return;
    }
    if (Eq(e.of(obj_input_task)[ignore_A], 0) && Gt(e[ivent_bool00], 400) && !e[ivent_bool01a]) {
        OpenMessage(e, "#ra2");
        e[ivent_bool01a] = 1;
    }
    if (Eq(e.of(obj_player)[p_button00_count], 1)) e[ivent_bool01b] = 1;
    if (Eq(e.of(obj_player)[p_button01_count], 1)) e[ivent_bool01c] = 1;
    if (e[ivent_bool01b] && e[ivent_bool01c]) {
        e[ivent_bool01d] += 1;
        if (Ge(e[ivent_bool01d], 180)) {
            SetSlot(kChainSlot, "1");
            CloseBox(e);
        }
    }
}

void Stage1(Ev& e) {
    if (!InCell(e, "b")) {
        LeaveCloses(e, ivent_bool02a);
        return;
    }
    if (Lt(PlayerY(e), 1450)) {
        if (!e[ivent_bool02a]) {
            OpenMessage(e, "#ra3");
            e[ivent_bool02a] = 1;
        }
    } else if (e[ivent_bool02a]) {
        CloseBox(e);
        SetSlot(kChainSlot, "2");
    }
}

void Stage2(Ev& e) {
    if (!InCell(e, "c")) {
        if (e[ivent_bool16a]) {
            for (const VarCell* v : {&ivent_bool16a, &ivent_bool16b, &ivent_bool16c})
                e[*v] = 0;
            CloseBox(e);
        }
        return;
    }
    if (!e[ivent_bool16a]) {
        OpenMessage(e, "#ra22");
        e[ivent_bool16a] = 1;
        return;
    }
    if (e.of(obj_player)[back_dash]) e[ivent_bool16b] = 1;
    if (e[ivent_bool16b]) e[ivent_bool16c] += 1;
    if (Ge(e[ivent_bool16c], 120)) {
        CloseBox(e);
        SetSlot(kChainSlot, "3");
    }
    if (Ge(PlayerX(e), 5340)) {
        CloseBox(e);
        SetSlot(kChainSlot, "3");
    }
}

void Stage3(Ev& e) {
    if (!InCell(e, "c")) {
        if (e[ivent_bool03a]) {
            CloseBox(e);
            SetSlot(kChainSlot, "4");
        }
        return;
    }
    if (!e[ivent_bool03a] && InputFree(e) && !BoxOpen(e) && Eq(global[attribute], 0)) {
        OpenMessage(e, "#ra5");
        e[ivent_bool03a] = 1;
    }
    if (e[ivent_bool03a] && Lt(PlayerX(e), 5120)) {
        CloseBox(e);
        SetSlot(kChainSlot, "4");
    }
}

// Stages 4 and 5: a message past a line of the cell that closes, and
// completes the stage, once she is back before the line.
void LineStage(Ev& e, const char* cell, const VarCell& flag, bool vertical, double line, const char* key,
               const char* next) {
    if (!InCell(e, cell)) {
        LeaveCloses(e, flag);
        return;
    }
    const double at = vertical ? PlayerY(e) : PlayerX(e);
    if (e[flag]) {
        if (Lt(at, line) && BoxOpen(e)) {
            CloseBox(e);
            SetSlot(kChainSlot, next);
        }
    } else if (Ge(at, line)) {
        OpenMessage(e, key);
        e[flag] = 1;
    }
}

bool InHOrJ(Ev& e) {
    return InCell(e, "h") || InCell(e, "j");
}

void Stage6(Ev& e) {
    if (!Ge(global[exaction], 1)) return;
    if (!Eq(global[attribute], 0)) {
        e[ivent_bool06b] += 1;
        if (Ge(e[ivent_bool06b], 60)) SetSlot(kChainSlot, "7");
    } else if (InHOrJ(e)) {
        if (InputFree(e) && !e[ivent_bool06a]) {
            OpenMessage(e, "#ra9");
            e[ivent_bool06a] = 1;
        }
    } else {
        LeaveCloses(e, ivent_bool06a);
    }
}

void Stage7(Ev& e) {
    if (!InHOrJ(e)) {
        LeaveCloses(e, ivent_bool07a);
        return;
    }
    if (InView(e, obj_NSenemy_b_00) != kNoOne) {
        if (!e[ivent_bool07a]) {
            OpenMessage(e, "#ra10");
            e[ivent_bool07a] = 1;
        }
    } else {
        LeaveCloses(e, ivent_bool07a);
    }
    if (Gt(PlayerY(e), 1380)) SetSlot(kChainSlot, "8");
}

void Stage8(Ev& e) {
    if (!InCell(e, "k")) {
        if (InCell(e, "l")) SetSlot(kChainSlot, "9");
        if ((Truthy(e[ivent_bool08a]) || e[ivent_bool08b]) && BoxOpen(e)) {
            CloseBox(e);
            e[ivent_bool08a] = 0;
            e[ivent_bool08b] = 0;
        }
        return;
    }
    if (Ge(PlayerX(e), 2560)) {
        if (!e[ivent_bool08a]) {
            OpenMessage(e, "#ra11");
            e[ivent_bool08a] = 1;
        }
    } else if (e[ivent_bool08a] && !e[ivent_bool08b]) {
        CloseBox(e);
        OpenMessage(e, "#ra12");
        e[ivent_bool08b] = 1;
    }
}

void Stage9(Ev& e) {
    if (!InCell(e, "l")) {
        CloseBox(e);
        SetSlot(kChainSlot, "10");
        return;
    }
    if (Ge(global[extra_equip_C], 1) && !e[ivent_bool09a]) {
        HelpPages(e, {"0400", "0401", "0402", "0403"});
        OpenMessage(e, "#ra13");
        e[ivent_bool09a] = 1;
    }
}

// Stages 10 and 11: a message in the cell; going on into the next cell
// completes the stage.
void OnwardStage(Ev& e, const char* cell, const VarCell& flag, const char* key, const char* nextCell,
                 const char* next) {
    if (InCell(e, cell)) {
        if (!e[flag]) {
            OpenMessage(e, key);
            e[flag] = 1;
        }
    } else if (e[flag]) {
        if (InCell(e, nextCell)) SetSlot(kChainSlot, next);
        CloseBox(e);
        e[flag] = 0;
    }
}

void Stage12(Ev& e) {
    if (!InCell(e, "p")) {
        if (e[ivent_bool11c]) SetSlot(kChainSlot, "13");
        CloseBox(e);
        return;
    }
    const double x = PlayerX(e);
    auto drop = [&](const VarCell& flag) {
        if (e[flag]) {
            e[flag] = 0;
            CloseBox(e);
        }
    };
    auto show = [&](const VarCell& flag, const char* key) {
        if (!e[flag]) {
            OpenMessage(e, key);
            e[flag] = 1;
        }
    };
    if (Lt(x, 8160)) {
        drop(ivent_bool11b);
        show(ivent_bool11a, "#ra16");
    } else if (Lt(x, 8480)) {
        drop(ivent_bool11a);
        drop(ivent_bool11c);
        show(ivent_bool11b, "#ra17");
    } else {
        drop(ivent_bool11b);
        show(ivent_bool11c, "#ra18");
    }
}

void Stage13(Ev& e) {
    if (!InCell(e, "v")) return;
    if (!e[ivent_bool12a]) {
        OpenMessage(e, "#ra19");
        e[ivent_bool12a] = 1;
    }
    if (e[ivent_bool12a] && SlotSet(kRockSwitchSlot)) {
        CloseBox(e);
        SetSlot(kChainSlot, "14");
    }
}

// Stage 14 spans the shutter cells "P" and "Q": a message below a line of
// each, closed above it; climbing out of "Q" completes the chain.
void ShutterCell(Ev& e, const char* cell, const char* otherCell, double line, bool completes) {
    if (!InCell(e, cell)) {
        if (e[ivent_bool20a] && !InCell(e, otherCell)) {
            e[ivent_bool20a] = 0;
            CloseBox(e);
        }
        return;
    }
    if (Ge(PlayerY(e), line) && !e[ivent_bool20a]) {
        OpenMessage(e, "#ra23");
        e[ivent_bool20a] = 1;
    }
    if (e[ivent_bool20a] && Lt(PlayerY(e), line)) {
        e[ivent_bool20a] = 0;
        CloseBox(e);
        if (completes) SetSlot(kChainSlot, "15");
    }
}

void TutorialChain(Ev& e) {
    if (Stage(e, 0)) Stage0(e);
    if (Stage(e, 1)) Stage1(e);
    if (Stage(e, 2)) Stage2(e);
    if (Stage(e, 3) && Eq(SlotNumber(e, kSpiritTipSlot), 1)) Stage3(e);
    if (Stage(e, 4)) LineStage(e, "e", ivent_bool04a, true, 650, "#ra7", "5");
    if (Stage(e, 5)) LineStage(e, "f", ivent_bool05a, false, 5200, "#ra8", "6");
    if (Stage(e, 6)) Stage6(e);
    if (Stage(e, 7) && Eq(SlotNumber(e, kSpiritTipSlot), 2)) Stage7(e);
    if (Stage(e, 8)) Stage8(e);
    if (Stage(e, 9)) Stage9(e);
    if (Stage(e, 10)) OnwardStage(e, "m", ivent_bool10a, "#ra14", "n", "11");
    if (Stage(e, 11)) OnwardStage(e, "n", ivent_bool10b, "#ra15", "o", "12");
    if (Stage(e, 12)) Stage12(e);
    if (Stage(e, 13)) Stage13(e);
    if (Stage(e, 14)) {
        ShutterCell(e, "P", "Q", 1500, false);
        ShutterCell(e, "Q", "P", 1130, true);
    }
}

void SaveTutorial(Ev& e) {
    if (SlotSet(kSaveSlot)) return;
    // The slot holds 0, the text "#" or the room of the save: each is
    // compared with a value of its own kind (a text against a number would
    // stop the game).
    const ScriptValue lastSave = global[save_temp][kLastSaveRoomSlot];
    const bool text = lastSave.Kind() == VALUE_STRING;
    if (text ? !Equal(lastSave, Text("#")) : !Equal(lastSave, 0)) {
        // A player who has saved before needs no lesson; one who has just
        // saved in front of it has learnt it, and its box closes (left open
        // it would hold every scene that waits for the messages to close).
        SetSlot(kSaveSlot, "1");
        if (e[ivent_bool13a]) {
            e[ivent_bool13a] = 0;
            if (BoxOpen(e)) CloseBox(e);
        }
        return;
    }
    const int32_t point = InView(e, obj_save_object);
    if (point != kNoOne) {
        if (e[ivent_bool13a]) {
            if (e.of(point)[save_complete] && BoxOpen(e)) {
                CloseBox(e);
                SetSlot(kSaveSlot, "1");
            }
        } else {
            e[ivent_bool13a] = 1;
            OpenMessage(e, "#ra6");
        }
    } else if (e[ivent_bool13a]) {
        e[ivent_bool13a] = 0;
        CloseBox(e);
    }
}

// The skill tutorial: its first part (with both skills' pages once she
// has two), then its second.
void SkillTutorials(Ev& e) {
    if (Lt(SlotNumber(e, kSkillSlot), 1)) {
        const double skills = global[skill_total];
        if (Eq(skills, 1))
            SkillTutorial(e, {ivent_bool14a, ivent_bool14b, ivent_bool14c, "#ra20", kSkillSlot, "1"},
                          {"0500"});
        else if (Ge(skills, 2))
            SkillTutorial(e, {ivent_bool14a, ivent_bool14b, ivent_bool14c, "#ra20", kSkillSlot, "2"},
                          {"0500", "0501"});
    }
    if (Eq(SlotNumber(e, kSkillSlot), 1) && Ge(global[skill_total], 2))
        SkillTutorial(e, {ivent_bool17a, ivent_bool17b, ivent_bool17c, "#ra21", kSkillSlot, "2", true},
                      {"0501"});
}

// A tip after thirty steps (not necessarily in a row) with the element.
void SpiritTips(Ev& e) {
    if (Eq(SlotNumber(e, kSpiritTipSlot), 0) && Eq(global[attribute], 0)) {
        e[ivent_bool21a] += 1;
        if (Eq(e[ivent_bool21a], 30)) {
            SetSlot(kSpiritTipSlot, "1");
            OpenMessage(e, "#t10");
        }
    }
    if (Eq(SlotNumber(e, kSpiritTipSlot), 1) && Eq(global[attribute], 1)) {
        e[ivent_bool22a] += 1;
        if (Eq(e[ivent_bool22a], 30)) {
            SetSlot(kSpiritTipSlot, "2");
            OpenMessage(e, "#t11");
        }
    }
}

} // namespace game::stages::stage00_tutorials

namespace game::stage00 {

void TutorialsAndTips(Ev& e) {
    using namespace game::stages::stage00_tutorials;
    EquipmentTutorial(e);
    TutorialChain(e);
    SaveTutorial(e);
    SkillTutorials(e);
    SpiritTips(e);
}

void SwordTip(Ev& e) {
    using namespace game::stages::stage00_tutorials;
    if (SlotSet(kSwordTipSlot)) return;
    if (!Eq(e.of(obj_player)[sw_num], 0)) {
        e[ivent_bool25a] += 1;
        if (Eq(e[ivent_bool25a], 30)) {
            SetSlot(kSwordTipSlot, "1");
            OpenMessage(e, "#t14");
        }
    }
    if (InCell(e, "r")) SetSlot(kSwordTipSlot, "1");
}

} // namespace game::stage00
