// The heroine's button view and the story-event hold. Once per step she
// copies the input manager's thirteen buttons (held flag and held-step
// counter each) into her own variables and every later section reads only
// that copy; the masks that follow are the one place where "she cannot act
// now" is enforced (hard landing, skills, hurt, lying, held). During story
// events the input manager reports every button released; the hold here
// stops the slide and back dash that need no button, unless the event let
// them run out (`ivent_action`).
//
// Must stay true: the masks touch her copy only; the next step's copy
// brings the real states back.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// All held flags 0, the counters of the first `cleared` buttons 0 (the
// directions and 00-04 come first in the view), plus button 07's when
// asked. Buttons 05 and 06 (confirm, cancel) and 08 (spirit change) keep
// counting, so a press that starts during a lock is not lost.
void ButtonsMask(CInstance* self, bool clearBackDashCount) {
    Ev e(self, nullptr);
    for (const ButtonCells& b : kButtons)
        e[b.mine] = 0;
    for (int32_t i = kUp; i <= kB04; ++i)
        e[kButtons[i].mineCount] = 0;
    if (clearBackDashCount) e[kButtons[kB07].mineCount] = 0;
}

} // namespace

// Row 15: her copy of the buttons, once the stage has run 5 steps; right
// wins over left.
bool StepButtonCopy(StepCall& call) {
    CInstance* self = call.self;
    if (Exists(self, obj_input_task) && Gt(Num(GetOf(self, obj_stage_task, count)), 5)) {
        for (const ButtonCells& b : kButtons) {
            Set(self, b.mine, GetOf(self, obj_input_task, b.held));
            Set(self, b.mineCount, GetOf(self, obj_input_task, b.count));
        }
    }
    if (Flag(self, pr_p_button_right)) Put(self, pr_p_button_left, 0);
    if (Flag(self, pr_p_button_left)) Put(self, pr_p_button_right, 0);
    return false;
}

// The hard landing's mask, right after the landing (row 16): she reads
// down held and nothing else.
void ApplyLandingStopMask(CInstance* self) {
    Ev e(self, nullptr);
    ButtonsMask(self, false);
    e[pr_p_button_down] = 1;
}

// Row 17: the skill mask, the hurt mask and getting up. On the step she
// leaves the lying pose she still reads nothing and stands still.
bool StepButtonMasks(StepCall& call) {
    CInstance* self = call.self;
    if (Flag(self, pr_skill_ignore)) ButtonsMask(self, false);
    if (Flag(self, pr_down_ignore) || Flag(self, pr_stun) || Flag(self, pr_knock_back) ||
        Flag(self, pr_super_down) || Flag(self, pr_stop))
        ButtonsMask(self, true);
    if (Flag(self, pr_down_ignore) && !Eq(Pose(self), 89)) {
        Put(self, pr_down_ignore, 0);
        Put(self, pr_velocity_A, 0);
    }
    return false;
}

// Row 18: the story-event hold.
bool StepStoryHold(StepCall& call) {
    CInstance* self = call.self;
    if (Truthy(GetOf(self, obj_input_task, ignore_A))) {
        if (Is(self, pr_ivent_action, 0)) {
            if (Is(self, pr_sliding, 1)) Put(self, pr_sliding_count, 500);
            if (Is(self, pr_back_dash, 1)) {
                Put(self, pr_back_dash, 0);
                Put(self, pr_back_dash_count, 0);
            }
        } else if (Is(self, pr_ivent_action, 1)) {
            if (Is(self, pr_sliding, 0) && Is(self, pr_back_dash, 0) &&
                Ge(Of(self, pr_ivent_action_count), 3)) {
                Put(self, pr_ivent_action, 0);
                Put(self, pr_ivent_action_count, 0);
            }
        }
    } else if (Ge(Of(self, pr_ivent_action_count), 3)) {
        Put(self, pr_ivent_action, 0);
        Put(self, pr_ivent_action_count, 0);
    }
    if (Is(self, pr_ivent_action, 1))
        Add(self, pr_ivent_action_count, 1);
    else
        Put(self, pr_ivent_action_count, 0);
    return false;
}

} // namespace game::player
