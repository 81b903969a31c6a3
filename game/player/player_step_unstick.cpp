// Row 52 of the heroine's Step: two repairs of her position after all of
// the step's moves. A corner of her box inside the level sends her to the
// first free spot on an outward spiral about where she stands; standing
// still on the ground in a standing pose rounds her to whole pixels, so her
// picture does not shimmer.
//
// Must stay true: only the four corner probes count (the upper two lowered
// by `sliding_box2`); after 100 candidates she stays on the last.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_unstick {

bool CornerSolid(Ev& e) {
    const double left = e[bv_bbox_left], right = e[bv_bbox_right];
    const double bottom = e[bv_bbox_bottom], top = e[bv_bbox_top] + 4 + e[sliding_box2];
    return e.script(vsl_Script_TestCollision, right, bottom) ||
           e.script(vsl_Script_TestCollision, left, bottom) ||
           e.script(vsl_Script_TestCollision, right, top) || e.script(vsl_Script_TestCollision, left, top);
}

// Candidate i turns 45 degrees a step about the start, i pixels out.
void Search(Ev& e) {
    const double x0 = e[bv_x], y0 = e[bv_y];
    for (int32_t i = 0; i < 100; ++i) {
        e[bv_x] = x0 + sin360(e, i * 45.0) * i;
        e[bv_y] = y0 + cos360(e, i * 45.0) * i;
        if (!CornerSolid(e)) return;
    }
}

} // namespace game::player::player_step_unstick

namespace game::player {

bool StepUnstick(StepCall& e) {
    using namespace game::player::player_step_unstick;
    if (CornerSolid(e)) Search(e);
    if (Eq(e[ground_D], 0) && PoseIn(e.of(obj_player_vision)[sprite_anim], {10, 17}) &&
        Eq(e[bv_x], e[x_temp]) && Eq(e[bv_y], e[y_temp])) {
        e[bv_x] = e.call(fn_round, e[bv_x]);
        e[bv_y] = e.call(fn_round, e[bv_y]);
    }
    return false;
}

} // namespace game::player
