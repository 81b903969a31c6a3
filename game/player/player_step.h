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
// Every section is `bool Step...(StepCall& e)`, defined in the player_step_*
// file of its area; the row table (player_step.cpp) runs them in Step order.
// clang-format off
#define KK_PLAYER_STEP_SECTIONS(X) \
    /* Prologue: health rules, hit stop, knock-back, pause, knives, idle, stats, time stop. */ \
    X(StepDebugHealth) X(StepHitStop) X(StepKnockBackPose) X(StepPauseGate) X(StepKnifeCap) X(StepLongIdle) \
    X(StepCombatStats) X(StepTimeStopCounters) \
    /* The skill backdrop and the spirit casts. */ \
    X(StepSkillBackdrop) X(StepSpiritCasts) \
    /* The item skills and the substitute doll. */ \
    X(StepItemSkill) X(StepScapeDoll) \
    /* Held by an enemy or frozen. */ \
    X(StepHeld) \
    /* Her button view and the story-event hold. */ \
    X(StepButtonCopy) X(StepButtonMasks) X(StepStoryHold) \
    /* Ground contact and landing. */ \
    X(StepGroundProbe) X(StepLandingDust) \
    /* Running, the double-tap dash, braking and crouching. */ \
    X(StepRunning) X(StepDash) X(StepBraking) X(StepCrouch) \
    /* Horizontal and vertical motion. */ \
    X(StepHorizontalMove) X(StepArenaLock) X(StepSlope) X(StepWallPushOut) X(StepVerticalMove) \
    /* Jumping. */ \
    X(StepJump) \
    /* Water, splashes and breath. */ \
    X(StepWater) \
    /* The drill slide, the slide and the drop-through, and the slide's motion. */ \
    X(StepDrillSlide) X(StepSlide) X(StepSlideMotion) \
    /* The drill strike and the slide kick. */ \
    X(StepSlideStrikes) \
    /* The back dash. */ \
    X(StepBackDash) \
    /* The hover. */ \
    X(StepHover) \
    /* The sword: swings, combos, the hit object and the down-swing bounce. */ \
    X(StepSword) X(StepSwordHit) \
    /* The air-strike flag and the swing poses. */ \
    X(StepAirStrikeFlag) X(StepSwingPoses) \
    /* The bow. */ \
    X(StepBow) \
    /* The companion spirit: respawn and element switch. */ \
    X(StepSpirit) \
    /* The fire-blade flashes. */ \
    X(StepFireBlade) \
    /* Item pick-up. */ \
    X(StepPickUp) \
    /* The after-image ring and the age of the after-image shown. */ \
    X(StepAfterImages) X(StepAfterSpan) \
    /* The skill trigger. */ \
    X(StepSkillTrigger) \
    /* The enemy-ahead flag. */ \
    X(StepEnemyAhead) \
    /* Damage taken, knock-back, death and game over; the wake-up check. */ \
    X(StepDamage) X(StepWakeUp) \
    /* Status upkeep: knife stock, poison, the per-step resets and full magic. */ \
    X(StepKnifeStock) X(StepPoison) X(StepResets) \
    /* Stun and burning. */ \
    X(StepStun) X(StepBurning) \
    /* The unstick search and the pixel snap. */ \
    X(StepUnstick) \
    /* The end-of-step records and the idle-experience timer. */ \
    X(StepRecords) X(StepIdleTimer) \
    /* The wind drift. */ \
    X(StepWind)
// clang-format on
#define KK_DECLARE_STEP_SECTION(name) bool name(StepCall& e);
KK_PLAYER_STEP_SECTIONS(KK_DECLARE_STEP_SECTION)
#undef KK_DECLARE_STEP_SECTION

// The hard landing's mask of her buttons (row 16 applies it).
void ApplyLandingStopMask(Ev& e);

} // namespace game::player
