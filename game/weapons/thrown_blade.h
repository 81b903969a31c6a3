// What the thrown blades (the chainsaw and the stun knife) share: their
// time-stop push-apart from blades of their own kind, their hit feedback
// (damage number and spark at points of their own, sound 03), the decay of
// their shake and their jittering Draw.
//
// Variables: `x_velo`, `y_velo` (push-apart speed) and `hit_friction`
// (shake amplitude) on the blade.
#pragma once

#include <cstdint>

#include "game/weapons/weapon_cells.h"

class CInstance;

namespace game::weapons {

using namespace game::scripts;

extern game::Var hit_friction, move_stop;

// Whether the heroine's time stop runs (her `pause`).
bool BladeTimeStop(Ev& e);
// The time-stop push-apart against other instances of `object` touching
// the box of half height `halfHeight` and half width `halfWidth`.
// `pullToOther` adds the second drift towards the blade it touches. The
// drift is kept in `vx`, `vy`.
void BladePushApart(Ev& e, int32_t object, double halfHeight, bool pullToOther, double halfWidth = 16,
                    const VarCell& vx = x_velo, const VarCell& vy = y_velo);
// Damage number showing `shown` (unless the enemy hides numbers), spark,
// and the request of sound 03 with its overlap count.
void BladeFeedback(Ev& e, int32_t e_, double shown);
// Speed: halved while `move_stop` holds it, slowed by a fifth and the
// animation stopped (and, with `stillFrameInTimeStop`, back on frame 0)
// in the time stop, else 10 a step with the animation running.
void BladeSpeed(Ev& e, bool stillFrameInTimeStop);
// `hit_friction` falls by 0.1 a step, to 0 at 0.1 or less.
void BladeShakeDecay(Ev& e);
// The blade outside the view by more than 48 pixels (`above` also counts
// the top edge).
bool BladeOutOfView(Ev& e, bool above);
void BladeDraw(Ev& e);

} // namespace game::weapons
