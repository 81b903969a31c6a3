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
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_buttons {

// All held flags 0, the counters of the first `cleared` buttons 0 (the
// directions and 00-04 come first in the view), plus button 07's when
// asked. Buttons 05 and 06 (confirm, cancel) and 08 (spirit change) keep
// counting, so a press that starts during a lock is not lost.
void Mask(Ev& e, bool clearBackDashCount) {
    for (const ButtonCells& b : kButtons)
        e[b.mine] = 0;
    for (int32_t i = kUp; i <= kB04; ++i)
        e[kButtons[i].mineCount] = 0;
    if (clearBackDashCount) e[kButtons[kB07].mineCount] = 0;
}

} // namespace game::player::player_step_buttons

namespace game::player {

// Row 15: her copy of the buttons, once the stage has run 5 steps; right
// wins over left.
bool StepButtonCopy(StepCall& e) {
    if (Exists(e, obj_input_task) && Gt(e.of(obj_stage_task)[count], 5)) {
        for (const ButtonCells& b : kButtons) {
            e[b.mine] = e.of(obj_input_task)[b.held];
            e[b.mineCount] = e.of(obj_input_task)[b.count];
        }
    }
    if (e[p_button_right]) e[p_button_left] = 0;
    if (e[p_button_left]) e[p_button_right] = 0;
    return false;
}

// The hard landing's mask, right after the landing (row 16): she reads
// down held and nothing else.
void ApplyLandingStopMask(Ev& e) {
    using namespace game::player::player_step_buttons;
    Mask(e, false);
    e[p_button_down] = 1;
}

// Row 17: the skill mask, the hurt mask and getting up. On the step she
// leaves the lying pose she still reads nothing and stands still.
bool StepButtonMasks(StepCall& e) {
    using namespace game::player::player_step_buttons;
    if (e[skill_ignore]) Mask(e, false);
    if (e[down_ignore] || e[stun] || e[knock_back] || e[super_down] || e[stop]) Mask(e, true);
    if (e[down_ignore] && !Eq(e.of(obj_player_vision)[sprite_anim], 89)) {
        e[down_ignore] = 0;
        e[velocity_A] = 0;
    }
    return false;
}

// Row 18: the story-event hold.
bool StepStoryHold(StepCall& e) {
    if (e.of(obj_input_task)[ignore_A]) {
        if (Eq(e[ivent_action], 0)) {
            if (Eq(e[sliding], 1)) e[sliding_count] = 500;
            if (Eq(e[back_dash], 1)) {
                e[back_dash] = 0;
                e[back_dash_count] = 0;
            }
        } else if (Eq(e[ivent_action], 1)) {
            if (Eq(e[sliding], 0) && Eq(e[back_dash], 0) && Ge(e[ivent_action_count], 3)) {
                e[ivent_action] = 0;
                e[ivent_action_count] = 0;
            }
        }
    } else if (Ge(e[ivent_action_count], 3)) {
        e[ivent_action] = 0;
        e[ivent_action_count] = 0;
    }
    if (Eq(e[ivent_action], 1))
        e[ivent_action_count] += 1;
    else
        e[ivent_action_count] = 0;
    return false;
}

} // namespace game::player
