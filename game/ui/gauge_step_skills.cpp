// The skill selector of the status display: holding the skill button for
// 15 frames holds the game and opens the list, up and down scroll it one
// skill at a time with auto-repeat, and releasing the button folds it and
// lets the game go on. Runs also while the game is paused.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::gauge_step_skills {
using namespace game::scripts;

constexpr double kHold = 15;
constexpr double kOpen = 10;
constexpr double kRepeat = 45;
constexpr double kOpenSound = 28, kMoveSound = 29, kCloseSound = 30;

bool Input(Ev& e, const VarCell& var) {
    return Truthy(e.of(obj_input_task)[var]);
}

// The skill button's hold counter: up while held, down while released.
void HoldCounter(Ev& e) {
    if (Input(e, systembutton02)) {
        if (Lt(e[skill_press], kHold)) e[skill_press] += 1;
    } else if (Gt(e[skill_press], 0)) {
        e[skill_press] -= 1;
    }
}

// A direction's hold counter; it moves the list on the press, then after
// the auto-repeat delay once every scroll.
void Direction(Ev& e, const VarCell& button, const VarCell& press) {
    if (Input(e, button))
        e[press] += 1;
    else
        e[press] = 0;
}
void DirectionTrigger(Ev& e, const VarCell& press, const VarCell& move) {
    if (Eq(e[press], 1)) {
        e[move] = 1;
        GaSound(e, kMoveSound);
    }
}
void DirectionRepeat(Ev& e, const VarCell& press, const VarCell& move) {
    if (Gt(e[press], kRepeat)) {
        e[move] = 1;
        e[press] = kRepeat - 1;
        GaSound(e, kMoveSound);
    }
}

void Moving(Ev& e) {
    if (!e[skill_change_up] && !e[skill_change_down]) {
        Direction(e, systembutton_up, skill_change_up_press);
        Direction(e, systembutton_down, skill_change_down_press);
        DirectionTrigger(e, skill_change_up_press, skill_change_up);
        DirectionTrigger(e, skill_change_down_press, skill_change_down);
        DirectionRepeat(e, skill_change_up_press, skill_change_up);
        DirectionRepeat(e, skill_change_down_press, skill_change_down);
    }
    const double row = e[skill_separate];
    if (e[skill_change_up]) e[skill_change_y] = e[skill_change_y] - row / 10;
    if (e[skill_change_down]) e[skill_change_y] = e[skill_change_y] + row / 10;
    if (Le(e[skill_change_y], -e[skill_separate])) {
        e[skill_change_y] = 0;
        e[skill_change_up] = 0;
        global[skilluse] += 1;
    }
    if (Ge(e[skill_change_y], e[skill_separate])) {
        e[skill_change_y] = 0;
        e[skill_change_down] = 0;
        global[skilluse] -= 1;
    }
    const double total = global[skill_total];
    if (Lt(global[skilluse], 0)) global[skilluse] = total - 1;
    if (Gt(global[skilluse], total - 1)) global[skilluse] = 0;
}

} // namespace game::ui::gauge_step_skills

namespace game::ui {

void Gauge_SkillSelector(GaugeStep& e) {
    using namespace game::ui::gauge_step_skills;
    const double total = global[skill_total];
    if (Eq(total, 1)) {
        if (!Input(e, ignore_A) && !e.dialogue) HoldCounter(e);
        return;
    }
    if (!Gt(total, 1)) return;
    if (!Input(e, outpause) && !Input(e, ignore_A) && !e.dialogue) HoldCounter(e);
    // Opening, and folding once the hold has taken effect and no scroll runs.
    const bool held = Input(e, systembutton02);
    if (held && Ge(e[skill_press], kHold) && Lt(e[skill_open], kOpen)) {
        if (!Input(e, outpause)) GaSound(e, kOpenSound);
        e[skill_change_mode] = 1;
        e.of(obj_input_task)[outpause] = 1;
        e[skill_open] += 1;
    }
    if (!held && Gt(e[skill_open], 0) && Eq(e.of(obj_input_task)[outpause_count], 2) && !e[skill_change_up] &&
        !e[skill_change_down])
        e[skill_open] -= 1;
    // Closing.
    if (!Input(e, systembutton02) && Eq(e[skill_open], 0) && Gt(e[skill_press], 0) &&
        Eq(e.of(obj_input_task)[outpause_count], 2)) {
        if (e[skill_change_mode]) {
            e.of(obj_input_task)[outpause] = 0;
            GaSound(e, kCloseSound);
            e[skill_change_mode] = 0;
        }
        e[skill_press] = 0;
    }
    if (e[skill_change_mode]) Moving(e);
}

} // namespace game::ui
