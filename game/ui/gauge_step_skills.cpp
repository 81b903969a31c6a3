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
    if (GaugeInput(self, systembutton02)) {
        if (Lt(GaNum(self, skill_press), kGaugeHold)) e[skill_press] = GaNum(self, skill_press) + 1;
    } else if (Gt(GaNum(self, skill_press), 0)) {
        e[skill_press] = GaNum(self, skill_press) - 1;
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
    if (!GaOn(self, skill_change_up) && !GaOn(self, skill_change_down)) {
        GaugeDirection(e, systembutton_up, skill_change_up_press);
        GaugeDirection(e, systembutton_down, skill_change_down_press);
        GaugeDirectionTrigger(e, skill_change_up_press, skill_change_up);
        GaugeDirectionTrigger(e, skill_change_down_press, skill_change_down);
        GaugeDirectionRepeat(e, skill_change_up_press, skill_change_up);
        GaugeDirectionRepeat(e, skill_change_down_press, skill_change_down);
    }
    const double row = GaNum(self, skill_separate);
    if (GaOn(self, skill_change_up)) e[skill_change_y] = GaNum(self, skill_change_y) - row / 10;
    if (GaOn(self, skill_change_down)) e[skill_change_y] = GaNum(self, skill_change_y) + row / 10;
    if (Le(GaNum(self, skill_change_y), -GaNum(self, skill_separate))) {
        e[skill_change_y] = 0;
        e[skill_change_up] = 0;
        GaSetGlobal(skilluse, GaGlobal(skilluse) + 1);
    }
    if (Ge(GaNum(self, skill_change_y), GaNum(self, skill_separate))) {
        e[skill_change_y] = 0;
        e[skill_change_down] = 0;
        GaSetGlobal(skilluse, GaGlobal(skilluse) - 1);
    }
    const double total = GaGlobal(skill_total);
    if (Lt(GaGlobal(skilluse), 0)) GaSetGlobal(skilluse, total - 1);
    if (Gt(GaGlobal(skilluse), total - 1)) GaSetGlobal(skilluse, 0);
}

} // namespace

void Gauge_SkillSelector(GaugeStep& s) {
    using namespace game::ui::gauge_step_skills;
    CInstance* self = s.self;
    const double total = GaGlobal(skill_total);
    if (Eq(total, 1)) {
        if (!GaugeInput(self, ignore_A) && !s.dialogue) GaugeHoldCounter(self);
        return;
    }
    if (!Gt(total, 1)) return;
    if (!GaugeInput(self, outpause) && !GaugeInput(self, ignore_A) && !s.dialogue) GaugeHoldCounter(self);
    // Opening, and folding once the hold has taken effect and no scroll runs.
    const bool held = GaugeInput(self, systembutton02);
    if (held && Ge(GaNum(self, skill_press), kGaugeHold) && Lt(GaNum(self, skill_open), kGaugeOpen)) {
        if (!GaugeInput(self, outpause)) GaSound(self, kGaugeOpenSound);
        GaSet(self, skill_change_mode, 1);
        GaSetOf(obj_input_task, outpause, 1);
        GaSet(self, skill_open, GaNum(self, skill_open) + 1);
    }
    if (!held && Gt(GaNum(self, skill_open), 0) && Eq(GaOf(self, obj_input_task, outpause_count), 2) &&
        !GaOn(self, skill_change_up) && !GaOn(self, skill_change_down))
        GaSet(self, skill_open, GaNum(self, skill_open) - 1);
    // Closing.
    if (!GaugeInput(self, systembutton02) && Eq(GaNum(self, skill_open), 0) &&
        Gt(GaNum(self, skill_press), 0) && Eq(GaOf(self, obj_input_task, outpause_count), 2)) {
        if (GaOn(self, skill_change_mode)) {
            GaSetOf(obj_input_task, outpause, 0);
            GaSound(self, kGaugeCloseSound);
            GaSet(self, skill_change_mode, 0);
        }
        GaSet(self, skill_press, 0);
    }
    if (GaOn(self, skill_change_mode)) GaugeMoving(self);
}

} // namespace game::ui
