// What the effect objects share: the guards at the top of their Steps, the
// end of a one-shot animation, creating an effect, the sparks of
// explosions and impacts, and the view they measure themselves against.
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

#include "game/effects/effect_cells.h"

class CInstance;

namespace game::effects {

// --- guards ------------------------------------------------------------------------------------
// True while the game is paused (the Step then does nothing more).
bool FxPaused(CInstance* self, CInstance* other);
// True while the heroine's time stop runs.
bool FxTimeStopped(CInstance* self, CInstance* other);
// The animation at the slow-motion factor.
void FxSlowMotion(CInstance* self, CInstance* other);

// --- the end of an animation -------------------------------------------------------------------
// image_index >= image_number - k (the runtime's comparison).
bool FxAnimationDone(CInstance* self, double k);
// Destroys the effect once its animation has come within k of its end.
void FxEndAtLastFrame(CInstance* self, CInstance* other, double k);
void FxDestroy(CInstance* self, CInstance* other);
// Every PreCreate of an effect: only the parent's.
void FxPreCreate(CInstance* self, CInstance* other);

// --- making effects ----------------------------------------------------------------------------
int32_t FxCreate(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object);
// random_range(a, b): the next draw of the game's one random sequence.
double FxRandom(CInstance* self, CInstance* other, double a, double b);
// Sparks (`particle`) around the caller at its depth, each offset by a
// random -32 to 32 on x, then on y. Explosion sparks are white to orange
// and two pixels wide; impact sparks keep their own pale colours.
enum class FxSparkKind { Impact, Explosion };
void FxSparks(CInstance* self, CInstance* other, int32_t count, FxSparkKind kind);
// How many instances of the object are active.
double FxCount(CInstance* self, CInstance* other, int32_t object);

// --- angles and the view -----------------------------------------------------------------------
double FxSin360(CInstance* self, CInstance* other, double degrees);
double FxCos360(CInstance* self, CInstance* other, double degrees);
// The caller's box wholly outside the view widened by the margins.
bool FxFrameOut(CInstance* self, CInstance* other, double mx, double my);
// The bottom edge of the view as the status display keeps it (its yy + 360).
double FxViewBottom(CInstance* self);

// --- small helpers -----------------------------------------------------------------------------
inline double FxGet(CInstance* self, const VarCell& var) {
    return game::scripts::NumSelf(self, var);
}
inline void FxPut(CInstance* self, const VarCell& var, double value) {
    vsl::Set(self, var, vsl::Real(value));
}
inline void FxAdd(CInstance* self, const VarCell& var, double delta) {
    FxPut(self, var, FxGet(self, var) + delta);
}

} // namespace game::effects
