// Row 52 of the heroine's Step: two repairs of her position after all of
// the step's moves. A corner of her box inside the level sends her to the
// first free spot on an outward spiral about where she stands; standing
// still on the ground in a standing pose rounds her to whole pixels, so her
// picture does not shimmer.
//
// Must stay true: only the four corner probes count (the upper two lowered
// by `sliding_box2`); after 100 candidates she stays on the last.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

bool UnstickCornerSolid(StepCall& call) {
    CInstance* self = call.self;
    const double left = Of(self, bv_bbox_left), right = Of(self, bv_bbox_right);
    const double bottom = Of(self, bv_bbox_bottom), top = Of(self, bv_bbox_top) + 4 + Of(self, pr_sliding_box2);
    return Solid(self, call.other, right, bottom) || Solid(self, call.other, left, bottom) ||
           Solid(self, call.other, right, top) || Solid(self, call.other, left, top);
}

// Candidate i turns 45 degrees a step about the start, i pixels out.
void UnstickSearch(StepCall& call) {
    CInstance* self = call.self;
    const double x0 = Of(self, bv_x), y0 = Of(self, bv_y);
    for (int32_t i = 0; i < 100; ++i) {
        const ScriptValue angle = Real(i * 45.0);
        Put(self, bv_x, x0 + Num(CallScript(vsl_Script_sin360, self, call.other, angle)) * i);
        Put(self, bv_y, y0 + Num(CallScript(vsl_Script_cos360, self, call.other, angle)) * i);
        if (!UnstickCornerSolid(call)) return;
    }
}

} // namespace

bool StepUnstick(StepCall& call) {
    CInstance* self = call.self;
    if (UnstickCornerSolid(call)) UnstickSearch(call);
    if (Is(self, pr_ground_D, 0) && PoseIn(Pose(self), {10, 17}) && Eq(Of(self, bv_x), Of(self, pr_x_temp)) &&
        Eq(Of(self, bv_y), Of(self, pr_y_temp))) {
        Set(self, bv_x, Call(self, call.other, fn_round, Get(self, bv_x)));
        Set(self, bv_y, Call(self, call.other, fn_round, Get(self, bv_y)));
    }
    return false;
}

} // namespace game::player
