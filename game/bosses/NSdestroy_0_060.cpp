// NSdestroy_0_060, the fire twin's defeat (stage 1): the shared explosion
// chain and final blast (common/defeat_sequence.h), and on the step after
// the blast the sequence removes itself; the stage is handed back by the
// wind twin's sequence (NSdestroy_0_050). Away from the console build its
// chain and blast ask for no pad rumble: the wind twin's, falling with it,
// rumbles for both.
#include "game/bosses/common/defeat_sequence.h"

namespace game::bosses::NSdestroy_0_060 {

// The chain to the blast, then the end, releasing nothing.
KK_DEFEAT_EVENTS(NSdestroy_0_060, DefeatShortStep(e, {.pad = DefeatPad::ConsoleOnly}))

} // namespace game::bosses::NSdestroy_0_060
