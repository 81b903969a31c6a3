// The records other objects read at the end of her Step (row 53): her
// position, the kill count, the point enemies aim at and the sword's reach;
// and the idle-experience timer (row 57), which opens a message once she
// has stood still for a minute while 100 experience came in.
//
// Must stay true: several kills in one step count once (the count is of
// steps in which experience rose); while a decoy exists, the aim point
// stays where it was.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

bool StepRecords(StepCall& call) {
    CInstance* self = call.self;
    Set(self, pr_x_temp, Get(self, bv_x));
    Set(self, pr_y_temp, Get(self, bv_y));
    if (Lt(Of(self, pr_experience_temp), Global(experience))) {
        Set(self, pr_experience_temp, GetGlobal(experience));
        Add(self, pr_enemy_des_count, 1);
    }
    if (!Exists(self, obj_after_effect_ob4)) {
        Set(self, pr__x, Get(self, bv_x));
        Set(self, pr__y, Get(self, bv_y));
        Set(self, pr__xscale, Get(self, pr_player_dir));
    }
    if (Is(self, pr_sw_pose, 3))
        Put(self, pr_sw_reach_temp, 16);
    else
        Set(self, pr_sw_reach_temp, Get(self, pr_sw_reach));
    return false;
}

// Any move restarts the timer; after 3600 still steps the message comes on
// the first step with 100 new experience, and the check starts again.
bool StepIdleTimer(StepCall& call) {
    CInstance* self = call.self;
    if (!Eq(Of(self, pr_auto_level_up_x), Of(self, bv_x))) {
        Set(self, pr_auto_level_up_x, Get(self, bv_x));
        Set(self, pr_auto_level_up_exp, GetGlobal(experience));
        Put(self, pr_auto_level_up, 0);
    }
    if (!Eq(Of(self, pr_auto_level_up_y), Of(self, bv_y))) {
        Set(self, pr_auto_level_up_y, Get(self, bv_y));
        Set(self, pr_auto_level_up_exp, GetGlobal(experience));
        Put(self, pr_auto_level_up, 0);
    }
    Add(self, pr_auto_level_up, 1);
    if (Ge(Of(self, pr_auto_level_up), 3600) &&
        Le(Of(self, pr_auto_level_up_exp), Global(experience) - 100)) {
        Put(self, pr_auto_level_up, 0);
        Set(self, pr_auto_level_up_exp, GetGlobal(experience));
        game::RunScript(vsl_Script_message_create, self, call.other, Text("#t33"));
    }
    return false;
}

} // namespace game::player
