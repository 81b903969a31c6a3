// Rows 45 and 49 of the heroine's Step: the after-image ring. From her 20th
// counted step on, each step records what her picture shows (sprite, frame,
// position, facing) into five parallel arrays, newest first, 45 entries at
// most; `after_span`, the age of the after-image her drawing shows, falls
// by a quarter a step to 0 except while her time stop runs.
//
// Must stay true: the five arrays always have the same length, and their
// entries at one index belong to the same step.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_ring {

// The last index a shift reaches: the ring keeps 45 entries.
constexpr double kLast = 44;

} // namespace game::player::player_step_ring

namespace game::player {

bool StepAfterImages(StepCall& e) {
    using namespace game::player::player_step_ring;
    e[count] += 1;
    if (!Ge(e[count], 20)) return false;
    for (const HistoryCells& h : kHistories) {
        e[h.history] = e.script(vsl_Script_array_shift, e[h.history], 0, kLast);
        e[h.history][0] = e.of(obj_player_vision)[h.picture];
    }
    return false;
}

bool StepAfterSpan(StepCall& e) {
    if (e[pause_]) return false;
    if (Gt(e[after_span], 0)) e[after_span] -= 0.25;
    return false;
}

} // namespace game::player
