// The records other objects read at the end of her Step (row 53): her
// position, the kill count, the point enemies aim at and the sword's reach;
// and the idle-experience timer (row 57), which opens a message once she
// has stood still for a minute while 100 experience came in.
//
// Must stay true: several kills in one step count once (the count is of
// steps in which experience rose); while a decoy exists, the aim point
// stays where it was.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player {

bool StepRecords(StepCall& e) {
    e[x_temp] = e[bv_x];
    e[y_temp] = e[bv_y];
    if (Lt(e[experience_temp], global[experience])) {
        e[experience_temp] = global[experience];
        e[enemy_des_count] += 1;
    }
    if (!Exists(e, obj_after_effect_ob4)) {
        e[_x] = e[bv_x];
        e[_y] = e[bv_y];
        e[_xscale] = e[player_dir];
    }
    if (Eq(e[sw_pose], 3))
        e[sw_reach_temp] = 16;
    else
        e[sw_reach_temp] = e[sw_reach];
    return false;
}

// Any move restarts the timer; after 3600 still steps the message comes on
// the first step with 100 new experience, and the check starts again.
bool StepIdleTimer(StepCall& e) {
    if (!Eq(e[auto_level_up_x], e[bv_x])) {
        e[auto_level_up_x] = e[bv_x];
        e[auto_level_up_exp] = global[experience];
        e[auto_level_up] = 0;
    }
    if (!Eq(e[auto_level_up_y], e[bv_y])) {
        e[auto_level_up_y] = e[bv_y];
        e[auto_level_up_exp] = global[experience];
        e[auto_level_up] = 0;
    }
    e[auto_level_up] += 1;
    if (Ge(e[auto_level_up], 3600) && Le(e[auto_level_up_exp], global[experience] - 100)) {
        e[auto_level_up] = 0;
        e[auto_level_up_exp] = global[experience];
        e.script(vsl_Script_message_create, "#t33");
    }
    return false;
}

} // namespace game::player
