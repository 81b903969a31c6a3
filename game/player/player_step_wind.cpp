// Row 58, the last of the heroine's Step: the wind drift. A push that wind
// attacks give `wind_move` dies away by 0.1 a step while she stands on the
// ground (in the air it holds), with a pose of being pushed in place of the
// plain standing ones.
//
// Must stay true: the push pose chooses by the sign before this step's
// decrease; a push pose left when the push has gone becomes standing.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"

using namespace vsl;

namespace game::player {

bool StepWind(StepCall& e) {
    const CTargetScope vision = e.of(obj_player_vision);
    if (!Eq(e[wind_move], 0)) {
        if (Gt(e[wind_move], -0.1) && Lt(e[wind_move], 0.1)) e[wind_move] = 0;
        if (Eq(e[ground_D], 0) && !Eq(e[wind_move], 0)) {
            const double push = e[wind_move];
            if (Gt(e[wind_move], 0)) e[wind_move] -= 0.1;
            if (Lt(e[wind_move], 0)) e[wind_move] += 0.1;
            if (PoseIn(vision[sprite_anim], {10, 12})) {
                const bool right = Eq(e[player_dir], 1);
                vision[sprite_anim] = (Gt(push, 0) && right) || (Lt(push, 0) && !right) ? 228 : 226;
            }
        }
    }
    if (Eq(e[wind_move], 0) && PoseIn(vision[sprite_anim], {228, 226})) vision[sprite_anim] = 10;
    return false;
}

} // namespace game::player
