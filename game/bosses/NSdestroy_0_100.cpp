// NSdestroy_0_100, the defeat of stage 2's boss 100: the beaten figure held on
// sub-image 1 through the shared explosion chain and final blast
// (common/defeat_sequence.h), then on the step after the blast the stage
// handed back with "bgm02" and the sequence removed. It is NSdestroy_0_120
// in every step but the sub-image.
#include "game/bosses/common/defeat_sequence.h"

namespace game::bosses::NSdestroy_0_100 {

// The still picture on sub-image 1, the chain to the blast, then the
// hand-back with "bgm02".
KK_DEFEAT_EVENTS(NSdestroy_0_100, DefeatStillStep(e, 1, {.music = "bgm02"}))

} // namespace game::bosses::NSdestroy_0_100
