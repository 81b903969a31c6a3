// What the effect objects share: the guards at the top of their Steps, the
// end of a one-shot animation, the sparks of explosions and impacts, the
// view they measure themselves against, and the start tables of their
// Creates (the skills, the water and the spirit use them too).
//
// An effect is owned by nobody once created: it ends itself by its own
// rule. Most stand still while the game is paused (`pause_code`), some also
// during the heroine's time stop (`theworld`); both hold the effect's
// animation while they last and give it back afterwards. Draw events have
// no guard, so frozen effects stay visible.
//
// Must stay true: each routine is the statements of the game's own events
// in their order (random draws included), on the calling instance's
// variables; destroying an effect does not cut its event short.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/effects/effect_cells.h"

class CInstance;

namespace game::effects {

using namespace game::scripts;

// --- guards ------------------------------------------------------------------------------------
// True while the game is paused (the Step then does nothing more).
bool FxPaused(Ev& e);
// True while the heroine's time stop runs.
bool FxTimeStopped(Ev& e);
// The animation at the slow-motion factor.
void FxSlowMotion(Ev& e);

// --- the end of an animation -------------------------------------------------------------------
// image_index >= image_number - k (the runtime's comparison).
bool FxAnimationDone(Ev& e, double k);
// Destroys the effect once its animation has come within k of its end.
void FxEndAtLastFrame(Ev& e, double k);

// Sparks (`particle`) around the caller at its depth, each offset by a
// random -32 to 32 on x, then on y. Explosion sparks are white to orange
// and two pixels wide; impact sparks keep their own pale colours.
enum class FxSparkKind { Impact, Explosion };
void FxSparks(Ev& e, int32_t count, FxSparkKind kind);

// The caller's box wholly outside the view widened by the margins.
bool FxFrameOut(Ev& e, double mx, double my);
// The bottom edge of the view as the status display keeps it (its yy + 360).
double FxViewBottom(Ev& e);

} // namespace game::effects
