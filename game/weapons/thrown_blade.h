// What the heroine's blades (the chainsaw, the stun knife, the bouncing
// knife, the floating sword, the arrows) share: their time-stop push-apart
// from blades of their own kind, their hit row and hit feedback (damage
// number and spark at points of their own, sound 03), the cool-down after a
// hit, the decay of their shake, their jittering Draw, and the arrows'
// stuck knife and element sparks.
//
// Variables: `x_velo`, `y_velo` (push-apart speed) and `hit_friction`
// (shake amplitude) on the blade.
#pragma once

#include <cstdint>

#include "game/weapons/weapon_cells.h"
#include "game/weapons/weapon_hit.h"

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
void BladeFeedback(Ev& e, int32_t enemy, double shown);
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
// A blade's hit row: every touching enemy with `invincible` at most 1 in
// the view widened by 10, for the heroine's attack power times `factor`
// without the element rule, shock 6, no rumble and no status panel; the
// blade's own `feedback` answers each hit.
WeaponHitRow BladeRow(Ev& e, double factor, double damageType, WeaponHook feedback);
// The rest after a hit: while `interval` is 1, `counter` counts the steps,
// and past `rest` both go back to 0.
void BladeCoolDown(Ev& e, const VarCell& interval, const VarCell& counter, double rest);
// A rebound found in a step's flight: its sound, the blade back where the
// step began at (ox, oy), one rebound more counted and the rebound pose on.
void BladeRebound(Ev& e, double ox, double oy);
// A thrown blade's step (the chainsaw's, the stun knife's): the pause, its
// foothold, the push-apart from blades of its own kind, its speed and
// flight; then, outside her time stop, its own work and the view's edge.
struct BladeSteps {
    void (*foothold)(Ev& e);
    int32_t kind;      // its own object, for the push-apart
    double halfHeight; // of the push-apart box
    bool pullToOther;
    bool stillFrameInTimeStop;
    void (*fly)(Ev& e);
    void (*work)(Ev& e);
    bool goneAbove; // the top edge of the view counts
};
void BladeStep(Ev& e, const BladeSteps& steps);
// A stuck knife at (x, y) with the blade's scale, angle and frame, unmoving,
// its `dir` the given heading; its id.
int32_t BladeStuckKnife(Ev& e, double x, double y, double heading);
// An arrow's spark of the element where it is: flying with `heading` and
// `speed`, a wind spark (one of two sprites by chance) along the arrow or a
// fire spark scattered and turned across it.
void BladeTrailSpark(Ev& e, double heading, double speed);

} // namespace game::weapons
