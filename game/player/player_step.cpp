// The heroine's Step: her whole frame as one table of guarded rows, run top
// to bottom. Later rows rely on what earlier ones set in the same frame: the
// button copy comes before everything that reads buttons, the ground probe
// before the jump, the horizontal move before the wall push-out, the hover
// before gravity.
//
// Adding a row: write its section in the player_step_<area>.cpp of its
// area (declared in player_step.h) and put one line {number, name, section}
// into kRows at its number. The numbers are the frame's fixed order and
// never change; a number not listed is a section not written yet. The early
// ends form one chain at the top: the hit stop (2), a spirit cast (6), an
// item skill (7), the substitute doll's frozen phase (8), the world pause
// (9).
#include "game/player/player_step.h"

#include "engine/Code/Code_Game.h"
#include "engine/ScriptObjects/CInstance.h"

namespace game::player::player_step {

constexpr StepRow kRows[] = {
    {1, "debug health and one-hit mode", StepDebugHealth},
    {2, "hit stop: count and gate", StepHitStop},
    {3, "frozen or held", StepHeld},
    {4, "knock-back pose hold", StepKnockBackPose},
    {5, "skill backdrop", StepSkillBackdrop},
    {6, "spirit skill casts", StepSpiritCasts},
    {7, "item skill", StepItemSkill},
    {8, "substitute doll", StepScapeDoll},
    {9, "pause gate", StepPauseGate},
    {10, "stuck-knife cap", StepKnifeCap},
    {11, "long idle", StepLongIdle},
    {12, "water drag, water body, lava, splashes, breath", StepWater},
    {13, "attack and defence from the level", StepCombatStats},
    {14, "time-stop counters", StepTimeStopCounters},
    {15, "button copy, right over left", StepButtonCopy},
    {16, "ground probe, terminal-speed counter, hard landing", StepGroundProbe},
    {17, "button masks", StepButtonMasks},
    {18, "story-event hold", StepStoryHold},
    {19, "landing dust", StepLandingDust},
    {20, "running dust, running and turning", StepRunning},
    {21, "double-tap dash", StepDash},
    {22, "braking and the standing pose", StepBraking},
    {23, "crouch", StepCrouch},
    {24, "drill slide", StepDrillSlide},
    {25, "slide state and drop-through", StepSlide},
    {26, "drill strike and slide kick", StepSlideStrikes},
    {27, "back dash", StepBackDash},
    {28, "knock-back push and horizontal move", StepHorizontalMove},
    {29, "slide motion", StepSlideMotion},
    {30, "arena lock", StepArenaLock},
    {31, "slope following", StepSlope},
    {32, "wall push-out", StepWallPushOut},
    {33, "jump, second jump, air poses, short hop, rising to falling", StepJump},
    {34, "hover", StepHover},
    {35, "gravity, fall cap, vertical move, ceiling and floor push-out", StepVerticalMove},
    {36, "sword attack: start, combo, end", StepSword},
    {37, "swing hit object and down-swing bounce", StepSwordHit},
    {38, "air-strike flag and its landing", StepAirStrikeFlag},
    {39, "bow", StepBow},
    {40, "spirit respawn and element switch", StepSpirit},
    {41, "guard window, contact damage, doll reserve, knock-back, death, game over, invincibility",
     StepDamage},
    {42, "attack pose alternation and pose table", StepSwingPoses},
    {43, "fire-blade flashes", StepFireBlade},
    {44, "item pick-up", StepPickUp},
    {45, "after-image recording", StepAfterImages},
    {46, "knife stock", StepKnifeStock},
    {47, "skill trigger and skill start", StepSkillTrigger},
    {48, "poison", StepPoison},
    {49, "after-image ageing", StepAfterSpan},
    {50, "per-step resets, full-magic flag", StepResets},
    {51, "enemy-ahead flag", StepEnemyAhead},
    {52, "unstick search and pixel snap", StepUnstick},
    {53, "end-of-step records", StepRecords},
    {54, "stun", StepStun},
    {55, "wake-up check", StepWakeUp},
    {56, "burning", StepBurning},
    {57, "idle-experience timer", StepIdleTimer},
    {58, "wind drift", StepWind},
};
constexpr int32_t kRowCount = static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);

constexpr bool RowsAscend() {
    for (int32_t i = 1; i < kRowCount; ++i)
        if (kRows[i - 1].number >= kRows[i].number) return false;
    return true;
}
static_assert(RowsAscend(), "the Step's rows run in increasing number, each once");

// Her whole frame, section by section (see the table above).
extern "C" void vsl_Object_player_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    StepCall step(self, other, &e.frame());
    RunPlayerStep(step);
}

} // namespace game::player::player_step

namespace game::player {

StepRows PlayerStepRows() {
    using namespace game::player::player_step;
    return {kRows, kRowCount};
}

int32_t RunPlayerStep(StepCall& step, const StepObserver* observer) {
    using namespace game::player::player_step;
    for (const StepRow& row : kRows) {
        if (observer != nullptr) observer->before(observer->user, row);
        if (step.frame != nullptr) step.frame->Line(row.number);
        if (row.run(step)) return row.number;
    }
    return 0;
}

} // namespace game::player
