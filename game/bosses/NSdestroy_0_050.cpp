// NSdestroy_0_050, the wind twin's defeat (stage 1): the shared explosion
// chain and final blast (common/defeat_sequence.h), and on the step after
// the blast the stage handed back with "bgm01" and the sequence removed.
// The hand-back of the twins' fight is this sequence's alone: the fire
// twin's (NSdestroy_0_060) only removes itself.
#include "game/bosses/common/defeat_sequence.h"

namespace game::bosses::NSdestroy_0_050 {

// The chain to the blast, then the hand-back with "bgm01" and the end.
KK_DEFEAT_EVENTS(NSdestroy_0_050, DefeatShortStep(e, {.music = "bgm01"}))

} // namespace game::bosses::NSdestroy_0_050
