// The skill selector of the status display: holding the skill button for
// 15 frames holds the game and opens the list, up and down scroll it one
// skill at a time with auto-repeat, and releasing the button folds it and
// lets the game go on. Runs also while the game is paused.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::gauge_step_skills {
using namespace game::scripts;
} // namespace game::ui::gauge_step_skills

namespace game::ui {

namespace {

constexpr double kGaugeHold = 15;
constexpr double kGaugeOpen = 10;
constexpr double kGaugeRepeat = 45;
constexpr double kGaugeOpenSound = 28, kGaugeMoveSound = 29, kGaugeCloseSound = 30;

bool GaugeInput(CInstance* self, const VarCell& var) {
    using namespace game::ui::gauge_step_skills;
    return GaOnOf(self, obj_input_task, var);
}

// The skill button's hold counter: up while held, down while released.
void GaugeHoldCounter(CInstance* self) {
    using namespace game::ui::gauge_step_skills;
    Ev e(self, nullptr);
    if (GaugeInput(self, gai_systembutton02)) {
        if (Lt(GaNum(self, ga_skill_press), kGaugeHold)) e[ga_skill_press] = GaNum(self, ga_skill_press) + 1;
    } else if (Gt(GaNum(self, ga_skill_press), 0)) {
        e[ga_skill_press] = GaNum(self, ga_skill_press) - 1;
    }
}

// A direction's hold counter; it moves the list on the press, then after
// the auto-repeat delay once every scroll.
void GaugeDirection(Ev& e, const VarCell& button, const VarCell& press) {
    using namespace game::ui::gauge_step_skills;
    if (GaugeInput(e.self, button))
        e[press] = GaNum(e.self, press) + 1;
    else
        e[press] = 0;
}
void GaugeDirectionTrigger(Ev& e, const VarCell& press, const VarCell& move) {
    using namespace game::ui::gauge_step_skills;
    if (Eq(GaNum(e.self, press), 1)) {
        e[move] = 1;
        GaSound(e.self, kGaugeMoveSound);
    }
}
void GaugeDirectionRepeat(Ev& e, const VarCell& press, const VarCell& move) {
    using namespace game::ui::gauge_step_skills;
    if (Gt(GaNum(e.self, press), kGaugeRepeat)) {
        e[move] = 1;
        e[press] = kGaugeRepeat - 1;
        GaSound(e.self, kGaugeMoveSound);
    }
}

void GaugeMoving(CInstance* self) {
    using namespace game::ui::gauge_step_skills;
    Ev e(self, nullptr);
    if (!GaOn(self, ga_skill_change_up) && !GaOn(self, ga_skill_change_down)) {
        GaugeDirection(e, gai_systembutton_up, ga_skill_change_up_press);
        GaugeDirection(e, gai_systembutton_down, ga_skill_change_down_press);
        GaugeDirectionTrigger(e, ga_skill_change_up_press, ga_skill_change_up);
        GaugeDirectionTrigger(e, ga_skill_change_down_press, ga_skill_change_down);
        GaugeDirectionRepeat(e, ga_skill_change_up_press, ga_skill_change_up);
        GaugeDirectionRepeat(e, ga_skill_change_down_press, ga_skill_change_down);
    }
    const double row = GaNum(self, ga_skill_separate);
    if (GaOn(self, ga_skill_change_up)) e[ga_skill_change_y] = GaNum(self, ga_skill_change_y) - row / 10;
    if (GaOn(self, ga_skill_change_down)) e[ga_skill_change_y] = GaNum(self, ga_skill_change_y) + row / 10;
    if (Le(GaNum(self, ga_skill_change_y), -GaNum(self, ga_skill_separate))) {
        e[ga_skill_change_y] = 0;
        e[ga_skill_change_up] = 0;
        GaSetGlobal(gag_skilluse, GaGlobal(gag_skilluse) + 1);
    }
    if (Ge(GaNum(self, ga_skill_change_y), GaNum(self, ga_skill_separate))) {
        e[ga_skill_change_y] = 0;
        e[ga_skill_change_down] = 0;
        GaSetGlobal(gag_skilluse, GaGlobal(gag_skilluse) - 1);
    }
    const double total = GaGlobal(gag_skill_total);
    if (Lt(GaGlobal(gag_skilluse), 0)) GaSetGlobal(gag_skilluse, total - 1);
    if (Gt(GaGlobal(gag_skilluse), total - 1)) GaSetGlobal(gag_skilluse, 0);
}

} // namespace

void Gauge_SkillSelector(GaugeStep& s) {
    using namespace game::ui::gauge_step_skills;
    CInstance* self = s.self;
    const double total = GaGlobal(gag_skill_total);
    if (Eq(total, 1)) {
        if (!GaugeInput(self, gai_ignore_A) && !s.dialogue) GaugeHoldCounter(self);
        return;
    }
    if (!Gt(total, 1)) return;
    if (!GaugeInput(self, gai_outpause) && !GaugeInput(self, gai_ignore_A) && !s.dialogue)
        GaugeHoldCounter(self);
    // Opening, and folding once the hold has taken effect and no scroll runs.
    const bool held = GaugeInput(self, gai_systembutton02);
    if (held && Ge(GaNum(self, ga_skill_press), kGaugeHold) && Lt(GaNum(self, ga_skill_open), kGaugeOpen)) {
        if (!GaugeInput(self, gai_outpause)) GaSound(self, kGaugeOpenSound);
        GaSet(self, ga_skill_change_mode, 1);
        GaSetOf(obj_input_task, gai_outpause, 1);
        GaSet(self, ga_skill_open, GaNum(self, ga_skill_open) + 1);
    }
    if (!held && Gt(GaNum(self, ga_skill_open), 0) && Eq(GaOf(self, obj_input_task, gai_outpause_count), 2) &&
        !GaOn(self, ga_skill_change_up) && !GaOn(self, ga_skill_change_down))
        GaSet(self, ga_skill_open, GaNum(self, ga_skill_open) - 1);
    // Closing.
    if (!GaugeInput(self, gai_systembutton02) && Eq(GaNum(self, ga_skill_open), 0) &&
        Gt(GaNum(self, ga_skill_press), 0) && Eq(GaOf(self, obj_input_task, gai_outpause_count), 2)) {
        if (GaOn(self, ga_skill_change_mode)) {
            GaSetOf(obj_input_task, gai_outpause, 0);
            GaSound(self, kGaugeCloseSound);
            GaSet(self, ga_skill_change_mode, 0);
        }
        GaSet(self, ga_skill_press, 0);
    }
    if (GaOn(self, ga_skill_change_mode)) GaugeMoving(self);
}

} // namespace game::ui
