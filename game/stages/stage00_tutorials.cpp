// The stage-0 tutorials and tips: the equipment tutorial, the chain of
// fifteen tutorial stages tied to map cells, the save tutorial, the skill
// tutorial, the spirit tips and the sword tip. Progress lasts in save_temp
// (211 the chain's stage, 212 save, 213 skills, 214 equipment, 219 spirit
// tips, 221 sword tip); the controller's ivent flags hold the half-done
// states for as long as it lives.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::kNoOne;
using game::scripts::Lt;
using game::scripts::NumGlobal;
using game::scripts::NumOf;

namespace game::stage00 {

namespace {


bool Flag(CInstance* self, const VarCell& var) {
    return Truthy(Get(self, var));
}
void Raise(CInstance* self, const VarCell& var) {
    Set(self, var, Real(1));
}
void Lower(CInstance* self, const VarCell& var) {
    Set(self, var, Real(0));
}
bool BoxOpen(CInstance* self) {
    return Exists(self, obj_textbox);
}
bool InputFree(CInstance* self) {
    return Eq(NumOf(self, obj_input_task, s0_ignore_A), 0) && Eq(NumOf(self, obj_gauge, s0_item_get), 0);
}
bool Stage(CInstance* self, CInstance* other, double n) {
    return Eq(SlotNumber(self, other, kChainSlot), n);
}

void EquipmentTutorial(CInstance* self, CInstance* other) {
    if (SlotSet(kEquipmentSlot)) return;
    if (!(game::ArrayLength(GetGlobal(s0_extra_array_B)) >= 2 || game::ArrayLength(GetGlobal(s0_extra_array_C)) >= 1))
        return;
    if (!Flag(self, s0_ivent_bool15a)) {
        OpenMessage(self, other, "#ra4");
        Raise(self, s0_ivent_bool15a);
        Set(self, s0_ivent_bool15b, Get(self, s0_map_string_temp));
    } else if (!Equal(Get(self, s0_map_string_temp), Get(self, s0_ivent_bool15b))) {
        SetSlot(kEquipmentSlot, "1");
        CloseBox(self);
        Lower(self, s0_ivent_bool15a);
    }
}

// A message shown inside a cell that closes when she leaves it.
void LeaveCloses(CInstance* self, const VarCell& flag) {
    if (Flag(self, flag) && BoxOpen(self)) {
        CloseBox(self);
        Lower(self, flag);
    }
}

void Stage0(CInstance* self, CInstance* other) {
    if (!InCell(self, "a")) {
        SetSlot(kChainSlot, "1");
        CloseBox(self);
        return;
    }
    if (Eq(NumOf(self, obj_input_task, s0_ignore_A), 0) && Gt(SelfNum(self, s0_ivent_bool00), 400) &&
        !Flag(self, s0_ivent_bool01a)) {
        OpenMessage(self, other, "#ra2");
        Raise(self, s0_ivent_bool01a);
    }
    if (Eq(NumOf(self, obj_player, s0_p_button00_count), 1)) Raise(self, s0_ivent_bool01b);
    if (Eq(NumOf(self, obj_player, s0_p_button01_count), 1)) Raise(self, s0_ivent_bool01c);
    if (Flag(self, s0_ivent_bool01b) && Flag(self, s0_ivent_bool01c)) {
        Add(self, s0_ivent_bool01d);
        if (Ge(SelfNum(self, s0_ivent_bool01d), 180)) {
            SetSlot(kChainSlot, "1");
            CloseBox(self);
        }
    }
}

void Stage1(CInstance* self, CInstance* other) {
    if (!InCell(self, "b")) {
        LeaveCloses(self, s0_ivent_bool02a);
        return;
    }
    if (Lt(PlayerY(self), 1450)) {
        if (!Flag(self, s0_ivent_bool02a)) {
            OpenMessage(self, other, "#ra3");
            Raise(self, s0_ivent_bool02a);
        }
    } else if (Flag(self, s0_ivent_bool02a)) {
        CloseBox(self);
        SetSlot(kChainSlot, "2");
    }
}

void Stage2(CInstance* self, CInstance* other) {
    if (!InCell(self, "c")) {
        if (Flag(self, s0_ivent_bool16a)) {
            for (const VarCell* v : {&s0_ivent_bool16a, &s0_ivent_bool16b, &s0_ivent_bool16c})
                Lower(self, *v);
            CloseBox(self);
        }
        return;
    }
    if (!Flag(self, s0_ivent_bool16a)) {
        OpenMessage(self, other, "#ra22");
        Raise(self, s0_ivent_bool16a);
        return;
    }
    if (Truthy(GetOf(self, obj_player, s0_back_dash))) Raise(self, s0_ivent_bool16b);
    if (Flag(self, s0_ivent_bool16b)) Add(self, s0_ivent_bool16c);
    if (Ge(SelfNum(self, s0_ivent_bool16c), 120)) {
        CloseBox(self);
        SetSlot(kChainSlot, "3");
    }
    if (Ge(PlayerX(self), 5340)) {
        CloseBox(self);
        SetSlot(kChainSlot, "3");
    }
}

void Stage3(CInstance* self, CInstance* other) {
    if (!InCell(self, "c")) {
        if (Flag(self, s0_ivent_bool03a)) {
            CloseBox(self);
            SetSlot(kChainSlot, "4");
        }
        return;
    }
    if (!Flag(self, s0_ivent_bool03a) && InputFree(self) && !BoxOpen(self) && Eq(NumGlobal(s0_attribute), 0)) {
        OpenMessage(self, other, "#ra5");
        Raise(self, s0_ivent_bool03a);
    }
    if (Flag(self, s0_ivent_bool03a) && Lt(PlayerX(self), 5120)) {
        CloseBox(self);
        SetSlot(kChainSlot, "4");
    }
}

// Stages 4 and 5: a message past a line of the cell that closes, and
// completes the stage, once she is back before the line.
void LineStage(CInstance* self, CInstance* other, const char* cell, const VarCell& flag, bool vertical, double line,
               const char* key, const char* next) {
    if (!InCell(self, cell)) {
        LeaveCloses(self, flag);
        return;
    }
    const double at = vertical ? PlayerY(self) : PlayerX(self);
    if (Flag(self, flag)) {
        if (Lt(at, line) && BoxOpen(self)) {
            CloseBox(self);
            SetSlot(kChainSlot, next);
        }
    } else if (Ge(at, line)) {
        OpenMessage(self, other, key);
        Raise(self, flag);
    }
}

bool InHOrJ(CInstance* self) {
    return InCell(self, "h") || InCell(self, "j");
}

void Stage6(CInstance* self, CInstance* other) {
    if (!Ge(NumGlobal(s0_exaction), 1)) return;
    if (!Eq(NumGlobal(s0_attribute), 0)) {
        Add(self, s0_ivent_bool06b);
        if (Ge(SelfNum(self, s0_ivent_bool06b), 60)) SetSlot(kChainSlot, "7");
    } else if (InHOrJ(self)) {
        if (InputFree(self) && !Flag(self, s0_ivent_bool06a)) {
            OpenMessage(self, other, "#ra9");
            Raise(self, s0_ivent_bool06a);
        }
    } else {
        LeaveCloses(self, s0_ivent_bool06a);
    }
}

void Stage7(CInstance* self, CInstance* other) {
    if (!InHOrJ(self)) {
        LeaveCloses(self, s0_ivent_bool07a);
        return;
    }
    if (InView(self, other, obj_NSenemy_b_00) != kNoOne) {
        if (!Flag(self, s0_ivent_bool07a)) {
            OpenMessage(self, other, "#ra10");
            Raise(self, s0_ivent_bool07a);
        }
    } else {
        LeaveCloses(self, s0_ivent_bool07a);
    }
    if (Gt(PlayerY(self), 1380)) SetSlot(kChainSlot, "8");
}

void Stage8(CInstance* self, CInstance* other) {
    if (!InCell(self, "k")) {
        if (InCell(self, "l")) SetSlot(kChainSlot, "9");
        if ((Flag(self, s0_ivent_bool08a) || Flag(self, s0_ivent_bool08b)) && BoxOpen(self)) {
            CloseBox(self);
            Lower(self, s0_ivent_bool08a);
            Lower(self, s0_ivent_bool08b);
        }
        return;
    }
    if (Ge(PlayerX(self), 2560)) {
        if (!Flag(self, s0_ivent_bool08a)) {
            OpenMessage(self, other, "#ra11");
            Raise(self, s0_ivent_bool08a);
        }
    } else if (Flag(self, s0_ivent_bool08a) && !Flag(self, s0_ivent_bool08b)) {
        CloseBox(self);
        OpenMessage(self, other, "#ra12");
        Raise(self, s0_ivent_bool08b);
    }
}

void Stage9(CInstance* self, CInstance* other) {
    if (!InCell(self, "l")) {
        CloseBox(self);
        SetSlot(kChainSlot, "10");
        return;
    }
    if (Ge(NumGlobal(s0_extra_equip_C), 1) && !Flag(self, s0_ivent_bool09a)) {
        HelpPages(self, other, {"0400", "0401", "0402", "0403"});
        OpenMessage(self, other, "#ra13");
        Raise(self, s0_ivent_bool09a);
    }
}

// Stages 10 and 11: a message in the cell; going on into the next cell
// completes the stage.
void OnwardStage(CInstance* self, CInstance* other, const char* cell, const VarCell& flag, const char* key,
                 const char* nextCell, const char* next) {
    if (InCell(self, cell)) {
        if (!Flag(self, flag)) {
            OpenMessage(self, other, key);
            Raise(self, flag);
        }
    } else if (Flag(self, flag)) {
        if (InCell(self, nextCell)) SetSlot(kChainSlot, next);
        CloseBox(self);
        Lower(self, flag);
    }
}

void Stage12(CInstance* self, CInstance* other) {
    if (!InCell(self, "p")) {
        if (Flag(self, s0_ivent_bool11c)) SetSlot(kChainSlot, "13");
        CloseBox(self);
        return;
    }
    const double x = PlayerX(self);
    auto drop = [&](const VarCell& flag) {
        if (Flag(self, flag)) {
            Lower(self, flag);
            CloseBox(self);
        }
    };
    auto show = [&](const VarCell& flag, const char* key) {
        if (!Flag(self, flag)) {
            OpenMessage(self, other, key);
            Raise(self, flag);
        }
    };
    if (Lt(x, 8160)) {
        drop(s0_ivent_bool11b);
        show(s0_ivent_bool11a, "#ra16");
    } else if (Lt(x, 8480)) {
        drop(s0_ivent_bool11a);
        drop(s0_ivent_bool11c);
        show(s0_ivent_bool11b, "#ra17");
    } else {
        drop(s0_ivent_bool11b);
        show(s0_ivent_bool11c, "#ra18");
    }
}

void Stage13(CInstance* self, CInstance* other) {
    if (!InCell(self, "v")) return;
    if (!Flag(self, s0_ivent_bool12a)) {
        OpenMessage(self, other, "#ra19");
        Raise(self, s0_ivent_bool12a);
    }
    if (Flag(self, s0_ivent_bool12a) && SlotSet(kRockSwitchSlot)) {
        CloseBox(self);
        SetSlot(kChainSlot, "14");
    }
}

// Stage 14 spans the shutter cells "P" and "Q": a message below a line of
// each, closed above it; climbing out of "Q" completes the chain.
void ShutterCell(CInstance* self, CInstance* other, const char* cell, const char* otherCell, double line,
                 bool completes) {
    if (!InCell(self, cell)) {
        if (Flag(self, s0_ivent_bool20a) && !InCell(self, otherCell)) {
            Lower(self, s0_ivent_bool20a);
            CloseBox(self);
        }
        return;
    }
    if (Ge(PlayerY(self), line) && !Flag(self, s0_ivent_bool20a)) {
        OpenMessage(self, other, "#ra23");
        Raise(self, s0_ivent_bool20a);
    }
    if (Flag(self, s0_ivent_bool20a) && Lt(PlayerY(self), line)) {
        Lower(self, s0_ivent_bool20a);
        CloseBox(self);
        if (completes) SetSlot(kChainSlot, "15");
    }
}

void TutorialChain(CInstance* self, CInstance* other) {
    if (Stage(self, other, 0)) Stage0(self, other);
    if (Stage(self, other, 1)) Stage1(self, other);
    if (Stage(self, other, 2)) Stage2(self, other);
    if (Stage(self, other, 3) && Eq(SlotNumber(self, other, kSpiritTipSlot), 1)) Stage3(self, other);
    if (Stage(self, other, 4)) LineStage(self, other, "e", s0_ivent_bool04a, true, 650, "#ra7", "5");
    if (Stage(self, other, 5)) LineStage(self, other, "f", s0_ivent_bool05a, false, 5200, "#ra8", "6");
    if (Stage(self, other, 6)) Stage6(self, other);
    if (Stage(self, other, 7) && Eq(SlotNumber(self, other, kSpiritTipSlot), 2)) Stage7(self, other);
    if (Stage(self, other, 8)) Stage8(self, other);
    if (Stage(self, other, 9)) Stage9(self, other);
    if (Stage(self, other, 10)) OnwardStage(self, other, "m", s0_ivent_bool10a, "#ra14", "n", "11");
    if (Stage(self, other, 11)) OnwardStage(self, other, "n", s0_ivent_bool10b, "#ra15", "o", "12");
    if (Stage(self, other, 12)) Stage12(self, other);
    if (Stage(self, other, 13)) Stage13(self, other);
    if (Stage(self, other, 14)) {
        ShutterCell(self, other, "P", "Q", 1500, false);
        ShutterCell(self, other, "Q", "P", 1130, true);
    }
}

void SaveTutorial(CInstance* self, CInstance* other) {
    if (SlotSet(kSaveSlot)) return;
    const ScriptValue lastSave = GetGlobal(s0_save_temp, kLastSaveRoomSlot);
    if (!Equal(lastSave, Real(0)) && !Equal(lastSave, Text("#"))) {
        // A player who has saved before needs no lesson.
        SetSlot(kSaveSlot, "1");
        return;
    }
    const int32_t point = InView(self, other, obj_save_object);
    if (point != kNoOne) {
        if (Flag(self, s0_ivent_bool13a)) {
            if (Truthy(GetOf(self, point, s0_save_complete)) && BoxOpen(self)) {
                CloseBox(self);
                SetSlot(kSaveSlot, "1");
            }
        } else {
            Raise(self, s0_ivent_bool13a);
            OpenMessage(self, other, "#ra6");
        }
    } else if (Flag(self, s0_ivent_bool13a)) {
        Lower(self, s0_ivent_bool13a);
        CloseBox(self);
    }
}

// One part of the skill tutorial: the message, the cell it was shown in
// and whether its help pages were opened; leaving that cell completes it.
struct SkillPart {
    const VarCell& shown;
    const VarCell& cell;
    const VarCell& helped;
    const char* key;
    const char* done;
};

void SkillFirstPart(CInstance* self, CInstance* other, const SkillPart& p,
                    std::initializer_list<const char*> pages) {
    if (Flag(self, p.shown)) {
        if (!Equal(Get(self, s0_map_string_temp), Get(self, p.cell))) {
            SetSlot(kSkillSlot, p.done);
            if (BoxOpen(self)) {
                CloseBox(self);
                Lower(self, p.shown);
            }
        }
        return;
    }
    if (InputFree(self)) {
        if (!Flag(self, p.helped) && !Exists(self, obj_manual_ob)) {
            HelpPages(self, other, pages);
            Raise(self, p.helped);
        }
        Raise(self, p.shown);
        OpenMessage(self, other, p.key);
        Set(self, p.cell, Get(self, s0_map_string_temp));
    }
    if (Truthy(GetOf(self, obj_gauge, s0_item_get)) && !Exists(self, obj_manual_ob)) {
        HelpPages(self, other, pages);
        Raise(self, p.helped);
    }
}

void SkillTutorial(CInstance* self, CInstance* other) {
    const SkillPart first{s0_ivent_bool14a, s0_ivent_bool14b, s0_ivent_bool14c, "#ra20", "1"};
    if (Lt(SlotNumber(self, other, kSkillSlot), 1)) {
        const double skills = NumGlobal(s0_skill_total);
        if (Eq(skills, 1)) {
            SkillFirstPart(self, other, first, {"0500"});
        } else if (Ge(skills, 2)) {
            SkillPart both = first;
            both.done = "2";
            SkillFirstPart(self, other, both, {"0500", "0501"});
        }
    }
    if (!Eq(SlotNumber(self, other, kSkillSlot), 1) || !Ge(NumGlobal(s0_skill_total), 2)) return;
    const SkillPart second{s0_ivent_bool17a, s0_ivent_bool17b, s0_ivent_bool17c, "#ra21", "2"};
    if (Flag(self, second.shown)) {
        SkillFirstPart(self, other, second, {"0501"});
        return;
    }
    if (InputFree(self)) {
        // The help page opens only the first time, the flag is raised anyway.
        if (!Flag(self, second.helped)) {
            if (!Exists(self, obj_manual_ob)) HelpPages(self, other, {"0501"});
            Raise(self, second.helped);
        }
        Raise(self, second.shown);
        OpenMessage(self, other, second.key);
        Set(self, second.cell, Get(self, s0_map_string_temp));
    }
    if (Truthy(GetOf(self, obj_gauge, s0_item_get)) && !Exists(self, obj_manual_ob)) {
        HelpPages(self, other, {"0501"});
        Raise(self, second.helped);
    }
}

// A tip after thirty steps (not necessarily in a row) with the element.
void SpiritTips(CInstance* self, CInstance* other) {
    if (Eq(SlotNumber(self, other, kSpiritTipSlot), 0) && Eq(NumGlobal(s0_attribute), 0)) {
        Add(self, s0_ivent_bool21a);
        if (Eq(SelfNum(self, s0_ivent_bool21a), 30)) {
            SetSlot(kSpiritTipSlot, "1");
            OpenMessage(self, other, "#t10");
        }
    }
    if (Eq(SlotNumber(self, other, kSpiritTipSlot), 1) && Eq(NumGlobal(s0_attribute), 1)) {
        Add(self, s0_ivent_bool22a);
        if (Eq(SelfNum(self, s0_ivent_bool22a), 30)) {
            SetSlot(kSpiritTipSlot, "2");
            OpenMessage(self, other, "#t11");
        }
    }
}

} // namespace

void TutorialsAndTips(CInstance* self, CInstance* other) {
    EquipmentTutorial(self, other);
    TutorialChain(self, other);
    SaveTutorial(self, other);
    SkillTutorial(self, other);
    SpiritTips(self, other);
}

void SwordTip(CInstance* self, CInstance* other) {
    if (SlotSet(kSwordTipSlot)) return;
    if (!Eq(NumOf(self, obj_player, s0_sw_num), 0)) {
        Add(self, s0_ivent_bool25a);
        if (Eq(SelfNum(self, s0_ivent_bool25a), 30)) {
            SetSlot(kSwordTipSlot, "1");
            OpenMessage(self, other, "#t14");
        }
    }
    if (InCell(self, "r")) SetSlot(kSwordTipSlot, "1");
}

} // namespace game::stage00
