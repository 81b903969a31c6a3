// Rows 45 and 49 of the heroine's Step: the after-image ring. From her 20th
// counted step on, each step records what her picture shows (sprite, frame,
// position, facing) into five parallel arrays, newest first, 45 entries at
// most; `after_span`, the age of the after-image her drawing shows, falls
// by a quarter a step to 0 except while her time stop runs.
//
// Must stay true: the five arrays always have the same length, and their
// entries at one index belong to the same step.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// The last index a shift reaches: the ring keeps 45 entries.
constexpr double kRingLast = 44;

struct RingCells {
    const game::Var& ring;
    const VarCell& picture;
};

} // namespace

bool StepAfterImages(StepCall& call) {
    CInstance* self = call.self;
    Add(self, pr_count, 1);
    if (!Ge(Of(self, pr_count), 20)) return false;
    const RingCells rings[] = {
        {pr_afterarray_index, bv_sprite_index},
        {pr_afterarray_image, bv_image_index},
        {pr_afterarray_x, bv_x},
        {pr_afterarray_y, bv_y},
        {pr_afterarray_xscale, bv_image_xscale},
    };
    for (const RingCells& r : rings) {
        Set(self, r.ring,
            game::RunScript(vsl_Script_array_shift, self, call.other, Get(self, r.ring), Real(0),
                            Real(kRingLast)));
        Set(self, r.ring, GetOf(self, obj_player_vision, r.picture), 0);
    }
    return false;
}

bool StepAfterSpan(StepCall& call) {
    CInstance* self = call.self;
    if (Flag(self, pr_pause)) return false;
    if (Gt(Of(self, pr_after_span), 0)) Add(self, pr_after_span, -0.25);
    return false;
}

} // namespace game::player
