// The heroine's Step as an ordered table of rows. Each row is one guarded
// section of her frame; the rows run in increasing number, and a section
// answers true when the Step ends there (nothing after it runs this frame).
// The table itself is in player_step.cpp; the sections live in
// player_step_<area>.cpp.
//
// Must stay true: a section keeps what lives for one frame only inside
// itself; the one value that crosses rows, the frame's horizontal step d
// (moved by row 28, taken back by the wall push-out of row 32), rides in
// the StepCall.
#pragma once

#include <cstdint>

class CInstance;
namespace vsl {
class CFrame;
}

namespace game::player {

// One run of her Step.
struct StepCall {
    CInstance* self;
    CInstance* other;
    double d = 0;                 // this frame's horizontal move, for the wall push-out
    vsl::CFrame* frame = nullptr; // the Step's call-stack record: its line is the row running
};

using StepSection = bool (*)(StepCall& call);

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
int32_t RunPlayerStep(StepCall& call, const StepObserver* observer = nullptr);

// --- the sections, by area ----------------------------------------------------------------
// Prologue: health rules, hit stop, knock-back pose, pause gate, stuck
// knives, long idle, combat stats and time-stop counters.
bool StepDebugHealth(StepCall& call);
bool StepHitStop(StepCall& call);
bool StepKnockBackPose(StepCall& call);
bool StepPauseGate(StepCall& call);
bool StepKnifeCap(StepCall& call);
bool StepLongIdle(StepCall& call);
bool StepCombatStats(StepCall& call);
bool StepTimeStopCounters(StepCall& call);
// The skill backdrop and the spirit casts.
bool StepSkillBackdrop(StepCall& call);
bool StepSpiritCasts(StepCall& call);
// The item skills and the substitute doll.
bool StepItemSkill(StepCall& call);
bool StepScapeDoll(StepCall& call);
// Held by an enemy or frozen.
bool StepHeld(StepCall& call);
// Her button view and the story-event hold.
bool StepButtonCopy(StepCall& call);
bool StepButtonMasks(StepCall& call);
bool StepStoryHold(StepCall& call);
// The hard landing's mask of her buttons (row 16 applies it).
void ApplyLandingStopMask(CInstance* self);
// Ground contact and landing.
bool StepGroundProbe(StepCall& call);
bool StepLandingDust(StepCall& call);
// Running, the double-tap dash, braking and crouching.
bool StepRunning(StepCall& call);
bool StepDash(StepCall& call);
bool StepBraking(StepCall& call);
bool StepCrouch(StepCall& call);
// Horizontal and vertical motion.
bool StepHorizontalMove(StepCall& call);
bool StepArenaLock(StepCall& call);
bool StepSlope(StepCall& call);
bool StepWallPushOut(StepCall& call);
bool StepVerticalMove(StepCall& call);
// Jumping.
bool StepJump(StepCall& call);
// Water, splashes and breath.
bool StepWater(StepCall& call);
// The drill slide, the slide and the drop-through, and the slide's motion.
bool StepDrillSlide(StepCall& call);
bool StepSlide(StepCall& call);
bool StepSlideMotion(StepCall& call);
// The drill strike and the slide kick.
bool StepSlideStrikes(StepCall& call);
// The back dash.
bool StepBackDash(StepCall& call);
// The hover.
bool StepHover(StepCall& call);
// The sword: swings, combos, the hit object and the down-swing bounce.
bool StepSword(StepCall& call);
bool StepSwordHit(StepCall& call);
// The air-strike flag and the swing poses.
bool StepAirStrikeFlag(StepCall& call);
bool StepSwingPoses(StepCall& call);
// The bow.
bool StepBow(StepCall& call);
// The companion spirit: respawn and element switch.
bool StepSpirit(StepCall& call);
// The fire-blade flashes.
bool StepFireBlade(StepCall& call);
// Item pick-up.
bool StepPickUp(StepCall& call);
// The after-image ring and the age of the after-image shown.
bool StepAfterImages(StepCall& call);
bool StepAfterSpan(StepCall& call);
// The skill trigger.
bool StepSkillTrigger(StepCall& call);
// The enemy-ahead flag.
bool StepEnemyAhead(StepCall& call);
// Damage taken, knock-back, death and game over; the wake-up check.
bool StepDamage(StepCall& call);
bool StepWakeUp(StepCall& call);
// Status upkeep: knife stock, poison, the per-step resets and full magic.
bool StepKnifeStock(StepCall& call);
bool StepPoison(StepCall& call);
bool StepResets(StepCall& call);
// Stun and burning.
bool StepStun(StepCall& call);
bool StepBurning(StepCall& call);
// The unstick search and the pixel snap.
bool StepUnstick(StepCall& call);
// The end-of-step records and the idle-experience timer.
bool StepRecords(StepCall& call);
bool StepIdleTimer(StepCall& call);
// The wind drift.
bool StepWind(StepCall& call);

} // namespace game::player
