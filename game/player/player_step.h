// The heroine's Step as an ordered table of rows. Each row is one guarded
// section of her frame; the rows run in increasing number, and a section
// answers true when the Step ends there (nothing after it runs this frame).
// The table itself is in player_step.cpp; the sections live in
// player_step_<area>.cpp.
//
// Must stay true: a section keeps what lives for one frame only inside
// itself; the one value that crosses rows, the frame's horizontal step d
// (moved by row 28, taken back by the wall push-out of row 32), rides in
// the StepCall, which is her Step's event context: a section says e[...].
#pragma once

#include <cstdint>

#include "game/system/scripts.h"

namespace game::player {

// One run of her Step: her context, the row-crossing move and the Step's
// call-stack record (whose line is the row running; none in a test that
// runs rows by themselves).
struct StepCall : Ev {
    StepCall(CInstance* self_, CInstance* other_, vsl::CFrame* frame_ = nullptr)
        : Ev(self_, other_), frame(frame_) {}
    double d = 0; // this frame's horizontal move, for the wall push-out
    vsl::CFrame* frame;
};

using StepSection = bool (*)(StepCall& e);

struct StepRow {
    int32_t number;
    const char* name;
    StepSection run;
};

// The rows in Step order.
struct StepRows {
    const StepRow* rows;
    int32_t count;
};
StepRows PlayerStepRows();

// Told before each row runs (a test's log, a profiler).
struct StepObserver {
    void (*before)(void* user, const StepRow& row);
    void* user;
};
// Runs the rows in order until one ends the Step; answers the number of the
// row that ended it, 0 when all ran.
int32_t RunPlayerStep(StepCall& step, const StepObserver* observer = nullptr);

// --- the sections, by area ----------------------------------------------------------------
// Prologue: health rules, hit stop, knock-back pose, pause gate, stuck
// knives, long idle, combat stats and time-stop counters.
bool StepDebugHealth(StepCall& e);
bool StepHitStop(StepCall& e);
bool StepKnockBackPose(StepCall& e);
bool StepPauseGate(StepCall& e);
bool StepKnifeCap(StepCall& e);
bool StepLongIdle(StepCall& e);
bool StepCombatStats(StepCall& e);
bool StepTimeStopCounters(StepCall& e);
// The skill backdrop and the spirit casts.
bool StepSkillBackdrop(StepCall& e);
bool StepSpiritCasts(StepCall& e);
// The item skills and the substitute doll.
bool StepItemSkill(StepCall& e);
bool StepScapeDoll(StepCall& e);
// Held by an enemy or frozen.
bool StepHeld(StepCall& e);
// Her button view and the story-event hold.
bool StepButtonCopy(StepCall& e);
bool StepButtonMasks(StepCall& e);
bool StepStoryHold(StepCall& e);
// The hard landing's mask of her buttons (row 16 applies it).
void ApplyLandingStopMask(Ev& e);
// Ground contact and landing.
bool StepGroundProbe(StepCall& e);
bool StepLandingDust(StepCall& e);
// Running, the double-tap dash, braking and crouching.
bool StepRunning(StepCall& e);
bool StepDash(StepCall& e);
bool StepBraking(StepCall& e);
bool StepCrouch(StepCall& e);
// Horizontal and vertical motion.
bool StepHorizontalMove(StepCall& e);
bool StepArenaLock(StepCall& e);
bool StepSlope(StepCall& e);
bool StepWallPushOut(StepCall& e);
bool StepVerticalMove(StepCall& e);
// Jumping.
bool StepJump(StepCall& e);
// Water, splashes and breath.
bool StepWater(StepCall& e);
// The drill slide, the slide and the drop-through, and the slide's motion.
bool StepDrillSlide(StepCall& e);
bool StepSlide(StepCall& e);
bool StepSlideMotion(StepCall& e);
// The drill strike and the slide kick.
bool StepSlideStrikes(StepCall& e);
// The back dash.
bool StepBackDash(StepCall& e);
// The hover.
bool StepHover(StepCall& e);
// The sword: swings, combos, the hit object and the down-swing bounce.
bool StepSword(StepCall& e);
bool StepSwordHit(StepCall& e);
// The air-strike flag and the swing poses.
bool StepAirStrikeFlag(StepCall& e);
bool StepSwingPoses(StepCall& e);
// The bow.
bool StepBow(StepCall& e);
// The companion spirit: respawn and element switch.
bool StepSpirit(StepCall& e);
// The fire-blade flashes.
bool StepFireBlade(StepCall& e);
// Item pick-up.
bool StepPickUp(StepCall& e);
// The after-image ring and the age of the after-image shown.
bool StepAfterImages(StepCall& e);
bool StepAfterSpan(StepCall& e);
// The skill trigger.
bool StepSkillTrigger(StepCall& e);
// The enemy-ahead flag.
bool StepEnemyAhead(StepCall& e);
// Damage taken, knock-back, death and game over; the wake-up check.
bool StepDamage(StepCall& e);
bool StepWakeUp(StepCall& e);
// Status upkeep: knife stock, poison, the per-step resets and full magic.
bool StepKnifeStock(StepCall& e);
bool StepPoison(StepCall& e);
bool StepResets(StepCall& e);
// Stun and burning.
bool StepStun(StepCall& e);
bool StepBurning(StepCall& e);
// The unstick search and the pixel snap.
bool StepUnstick(StepCall& e);
// The end-of-step records and the idle-experience timer.
bool StepRecords(StepCall& e);
bool StepIdleTimer(StepCall& e);
// The wind drift.
bool StepWind(StepCall& e);

} // namespace game::player
