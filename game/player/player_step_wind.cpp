// Row 58, the last of the heroine's Step: the wind drift. A push that wind
// attacks give `wind_move` dies away by 0.1 a step while she stands on the
// ground (in the air it holds), with a pose of being pushed in place of the
// plain standing ones.
//
// Must stay true: the push pose chooses by the sign before this step's
// decrease; a push pose left when the push has gone becomes standing.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"

namespace game::player {

bool StepWind(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_wind_move, 0)) {
        if (Gt(Of(self, pr_wind_move), -0.1) && Lt(Of(self, pr_wind_move), 0.1)) Put(self, pr_wind_move, 0);
        if (Is(self, pr_ground_D, 0) && !Is(self, pr_wind_move, 0)) {
            const double push = Of(self, pr_wind_move);
            if (Gt(Of(self, pr_wind_move), 0)) Add(self, pr_wind_move, -0.1);
            if (Lt(Of(self, pr_wind_move), 0)) Add(self, pr_wind_move, 0.1);
            if (PoseIn(Pose(self), {10, 12})) {
                const bool right = Is(self, pr_player_dir, 1);
                SetPose((Gt(push, 0) && right) || (Lt(push, 0) && !right) ? 228 : 226);
            }
        }
    }
    if (Is(self, pr_wind_move, 0) && PoseIn(Pose(self), {228, 226})) SetPose(10);
    return false;
}

} // namespace game::player
