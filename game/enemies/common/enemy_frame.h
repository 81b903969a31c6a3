// The common enemy frame: the combat bookkeeping that every enemy, enemy
// shot, segment and boss carries around its own behaviour. The heroine's
// weapons write into an enemy's combat record (they lower `enemy_hp`, set
// `damage_flash` to 1 and `dmage_shockwave` to a kick in pixels, and only
// while `invincible` is at most 1); the frame turns those writes into the
// delayed red health bar, the white hit flash, the decaying horizontal hit
// shake with its hit stop, and at zero health the death with explosion,
// sound, screen shake, experience and pick-ups. It also keeps the enemy
// asleep until the camera has seen it, and draws it.
//
// The enemy's Step: EnemyFrameStep(e, rule) runs the whole frame, with the
// enemy's differences in the rule and its own sections as callbacks. In
// the game's order, each gate that answers true ending the Step there:
//
//   the pause gates                      (paused, or a scripted scene holds play)
//   line 1: the depth by the rule's depth rule; the red bar
//   line 2: the death, when `enemy_hp` is 0 or less: explosion, the enemy
//           destroyed, sound, window shake, experience; then what it leaves:
//           [status marker] orbs [status marker] [own section] [pick-up]
//   line 3: the hit flash (or the rule's own section around it); the hit
//           shake; [the hit stop gate, or the hit stop holding only the
//           animation]; the time-stop gate (else slow
//           motion); [the off-screen gate]; [the activation latch];
//           [the latch held on by a variable]; [the sleep gate]
//   line 4: the behaviour
//   line 5: [the after section], on every step that reached line 4
//
// So the red bar, death, flash and shake freeze while the game is paused or
// a scripted scene holds play, and run on through the heroine's time stop
// and off screen, where only the behaviour stops. The death does not end
// the Step: a destroyed enemy runs on to the end of it.
//
// Enemies whose Step differs in more than these (the shots, the ice block,
// the chain creature's segments, the horn) and the bosses call the frame's
// steps below themselves, in their own order. The Draw is EnemyDraw
// (EnemyOffScreen(128, 128), [EnemyTrailDraw], EnemyDrawBody), or those
// steps with the enemy's own drawing between them; the Create EnemyRecord
// (or EnemyRecordReduced), then the enemy's own variables; the PreCreate
// KK_EVENT_OF(object, PreCreate_0, EnemyPreCreate(e)); a trail's Destroy EnemyTrailClear.
//
// What it reads and writes: the combat record (`enemy_hp`, `enemy_hp_red`,
// `enemy_red_temp`, `enemy_hp_red_count`, `damage_flash`, `flash_count`,
// `dmage_shockwave`, `shockwave_count`, `imgsp2`, `experience`,
// `frame_on`, depth and image speed) of the enemy; `player`'s and
// `player_vision`'s depth, `input_task`'s `ignore_A`, `audio_task`'s
// sound requests and the global experience; for the pick-ups `player`'s
// kill count and the swords owned (`extra_array_B`); the camera's view.
//
// What stays true:
// - Every step keeps the game's statements in their order, and the whole
//   frame keeps each call-stack line where the enemy's Step had it; a
//   random draw happens only where a step says (`enemy_mp` in the record,
//   the pick-ups), so the order of steps fixes the sequence of draws.
// - Every comparison is the runtime's: reals within the epsilon (0.00001)
//   are equal, so `enemy_hp` of 0.000005 is dead and 0.00002 alive.
// - The frame keeps no state of its own: everything is in the instance's
//   variables, read and written by name.
// - Reads of `player`, `player_vision`, `audio_task` and `input_task` are the
//   runtime's: a missing `player` is a runtime error where the enemy reads
//   it unguarded (in play every stage room holds one).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/system/scripts.h"

class CInstance;
struct VarCell;

namespace game::enemies {

// A section of the enemy's own, handed to the frame: part of its Step or of
// its drawing (or the first step of a lingering death).
using EnemySection = void (*)(Ev& e);

// --- Create ---------------------------------------------------------------------------
struct EnemyRange {
    double low, high;
};
// The values of an enemy's combat record. Fields a frame leaves out stay
// unset: no `kind` (enemy_id), no `name`, no `mp` range, `category` false.
struct EnemyRecordValues {
    double hp = 0;
    std::optional<double> kind{};
    double atk = 0;
    double experience = 0;
    bool category = true;           // damage_category[5] = 0
    const char* name = nullptr;     // enemy_name
    std::optional<EnemyRange> mp{}; // enemy_mp = random_range(low, high)
    double invincible = 0;
    std::array<double, 7> attri{5, 5, 5, 5, 5, 5, 5};
    double attribute = -1; // attri_number
    bool redBar = true;    // the red bar's three variables
    bool terrain = false;  // collision_Tiles of the layer "collision_map"
};
// The record of the stage hazards (spike rows, blades, gates): harmful to
// touch, skipped by her weapons, no element of their own, no red bar.
inline const EnemyRecordValues kHazardRecord{.hp = 2,
                                             .kind = 3,
                                             .atk = 32,
                                             .experience = 2,
                                             .invincible = 3,
                                             .attri = {5, 5, 5, 5, 5, 5, 0},
                                             .redBar = false};
// The full record: the values, the red bar, the hit reaction at rest,
// image_blend white and, for enemies that test terrain, collision_Tiles.
void EnemyRecord(Ev& e, const EnemyRecordValues& values);
// The record of shots and segments: the values up to `enemy_hp_temp` (no name,
// red bar or hit reaction), then collision_Tiles when asked.
void EnemyRecordReduced(Ev& e, const EnemyRecordValues& values);
// collision_Tiles = the tile map of the layer "collision_map".
void EnemyCollisionTiles(Ev& e);
// The seeded resistance: floor(pattern_random(x + y, n)), fixed by where
// the enemy was placed (0 to 3 for n = 3.9).
double EnemySeeded(Ev& e, double n);
// PreCreate: the inherited event and nothing else.
void EnemyPreCreate(Ev& e);

// --- Step -------------------------------------------------------------------------------
enum class EnemyGates { PauseAndInput, PauseOnly };
// True while the game is paused (pause_code), or while a scripted scene
// holds play (`ignore_A` of an existing input_task).
bool EnemyPauseGates(Ev& e, EnemyGates gates = EnemyGates::PauseAndInput);

enum class EnemyDepthRule {
    PlayerPlus10,     // player's depth + 10, while a player exists
    Fixed,            // the value, every step
    FixedWhilePlayer, // the value, while a player exists
    BelowVision,      // player_vision's depth - 1 (read unguarded)
    AboveVision,      // player_vision's depth + 1 (read unguarded): just behind her
};
void EnemyDepth(Ev& e, EnemyDepthRule rule, double value = 0);

// The red bar: a loss of hit points holds `enemy_hp_red` for 60 steps,
// after which it closes 10 % of the gap a step.
void EnemyRedBar(Ev& e);

// The one-step death, when `enemy_hp` is 0 or less: the explosion
// (`is_big` set for the big one), the enemy destroyed with its Destroy event,
// the death sound, window_shake(3) and the experience. True when it ran; the
// caller then runs its extras in its own order and goes on with its Step
// (destruction does not end the event) or ends it, as that enemy does.
enum class EnemyExplosion { Small, Big };
bool EnemyDeath(Ev& e, EnemyExplosion explosion = EnemyExplosion::Small);
// The death extras.
void EnemyStatusMarker(Ev& e);                     // mini_status, depth -500
void EnemyOrbs(Ev& e, double value, double coins); // cube_create at x, y
// The sword drop of the first enemies: always while the heroine owns fewer
// than three swords, else on every n-th kill.
void EnemySwordDrop(Ev& e, double count, double n);
// The every-n-th-kill drop: enemy_item_drop(kind, count) when item_drop_random
// selects the player's kill count.
void EnemyItemDrop(Ev& e, const char* kind, double count, double n);
// The lingering death (90 steps): every step while `enemy_hp` is 0 or less,
// `invincible` 2 and `des_count` counts; its first step has the explosion,
// sound, shake, experience and then `firstStep`; from step 30 a shake of 1
// every third step and the second death sound; destroyed at step `length`
// (90 unless given). With `clearFlash`, the white flash is put out on every
// dying step too. True while dying (the caller ends its Step).
bool EnemyLingeringDeath(Ev& e, EnemySection firstStep, double length = 90, bool clearFlash = false);

// The hit flash: cleared in the sixth step that finds it set.
void EnemyHitFlash(Ev& e);
// The hit shake: the kick changes side and shrinks to 80 % every second
// step, and becomes 0 inside +-0.1.
void EnemyHitShake(Ev& e);
// The hit stop: true (and the animation parked in `imgsp2`) while the shake
// is beyond +-1.8; afterwards the parked speed comes back once.
bool EnemyHitStop(Ev& e);
// The time-stop gate: true while the heroine's time stop holds (theworld);
// otherwise slow_motion, and false.
bool EnemyTimeGate(Ev& e);
// frameout(mx, my): the box wholly outside the view widened by the margins.
// 320 x 180 gates the behaviour; the Draw culls with 128 x 128.
bool EnemyOffScreen(Ev& e, double mx = 320, double my = 180);

// The activation latch's window: `frame_on` becomes 1 when the origin is
// strictly inside the 640 x 360 view (widened by `on` above and below) and
// 0 only beyond 320 pixels beside it or `off` above or below it; with
// `heldBy`, the clearing waits while that variable is not 0 (`attack` for an
// enemy that stays awake through its swoop).
struct EnemyWindow {
    double on = 0;
    double off = 180;
    const VarCell* heldBy = nullptr;
};
void EnemyActivation(Ev& e, const EnemyWindow& window = {});

// Magic recovery: `enemy_mp` below 4 rises by 0.001.
void EnemyMagicRecovery(Ev& e);

// --- the whole Step ----------------------------------------------------------------------
// Where the death's status marker (mini_status) comes: none, or before or
// after the orbs.
enum class EnemyMarker { None, BeforeOrbs, AfterOrbs };
// The pick-up a death may leave: `count` of `kind` when item_drop_random
// selects the heroine's kill count in `every`; with `swordsFirst` (a
// sword) always while she owns fewer than three swords (EnemySwordDrop).
// No `kind`: none.
struct EnemyDrop {
    const char* kind = nullptr;
    double count = 0;
    double every = 0;
    bool swordsFirst = false;
};
// The death and what it leaves, in this order: [marker] the orbs (magic
// worth `orbs` spread over several, and one coin of `coins`) [marker],
// then `own` (the enemy's own remains), then the pick-up.
struct EnemyDeathRule {
    EnemyExplosion explosion = EnemyExplosion::Small;
    double orbs = 0;
    double coins = 0;
    EnemyMarker marker = EnemyMarker::None;
    EnemySection own = nullptr;
    EnemyDrop drop{};
};
// What the death leaves: the marker, the orbs, the own section and the
// pick-up, in the rule's order.
void EnemyDeathDrops(Ev& e, const EnemyDeathRule& death);

// One enemy's frame: its differences from the usual Step and its own
// sections (see the head of this file for the order).
struct EnemyFrameRule {
    EnemyDepthRule depth = EnemyDepthRule::PlayerPlus10;
    double depthValue = 0;
    EnemyDeathRule death{};
    // In place of EnemyHitFlash, a section that runs it with the enemy's
    // own reaction to the flash's end.
    EnemySection flash = nullptr;
    bool hitStop = false;  // the hit stop ends the Step
    bool hitHold = false;  // the hit stop only parks the animation; the Step goes on
    bool offScreen = true; // the off-screen gate (320 x 180)
    bool latch = false;    // EnemyActivation(window) before the behaviour
    EnemyWindow window{};
    // With the latch: `frame_on` set to 1 while this variable is true.
    const VarCell* keptAwakeBy = nullptr;
    // With the latch: the Step ends while `frame_on` is 0.
    bool sleeps = false;
    EnemySection behaviour = nullptr; // line 4
    EnemySection after = nullptr;     // line 5, when given
};
// The enemy's whole Step: the frame in the game's order, with the rule's
// differences, the call-stack lines 1 to 5 and every early end.
void EnemyFrameStep(Event& e, const EnemyFrameRule& rule);

// --- after-images -------------------------------------------------------------------------
// The rings every trail keeps (sprite, frame, x, y, x scale, newest at 0)
// and the sixth that some add.
enum class EnemyTrailSixth { None, YScale, Angle };
// Each ring = array_shift(ring, 0, length), then its entry 0 = the current
// value, ring by ring; a ring grows to length + 1 entries.
void EnemyTrailPush(Ev& e, double length, EnemyTrailSixth sixth = EnemyTrailSixth::YScale);
// The three copies under the body, oldest first, at alpha 0.25, 0.5 and
// 0.75, each only while `guard` holds more entries than its index (and,
// with `onlySprite`, only a copy recorded with that sprite; with
// `onlySpriteOf`, with the sprite that variable holds, read as the drawing
// starts). No shake, no flash; y scale and angle from the sixth ring, else
// 1 and 0.
struct EnemyTrailCopies {
    std::array<int32_t, 3> at{12, 8, 4};
    const VarCell* guard = nullptr;
    EnemyTrailSixth sixth = EnemyTrailSixth::YScale;
    double colour = 16777215;
    std::optional<double> onlySprite{};
    const VarCell* onlySpriteOf = nullptr;
};
void EnemyTrailDraw(Ev& e, const EnemyTrailCopies& copies);
// The Destroy of enemies with a trail: the five rings set to 0.
void EnemyTrailClear(Ev& e);
// A fading copy (after_effect_enemy) of its sprite, frame and scales, 20
// depth units behind it, every `every` steps counted in `zanzou_count`.
void EnemyAfterImage(Ev& e, double every);

// --- Draw ----------------------------------------------------------------------------------
// The body at x + dmage_shockwave, white and opaque whatever image_blend and
// image_alpha hold, then the flash pass.
void EnemyDrawBody(Ev& e);
// The flash pass: while `damage_flash` is set, `again` drawn once more under
// white fog, so the shape shows solid white over itself.
void EnemyFlashPass(Ev& e, EnemySection again);
// The usual Draw: nothing while the enemy is off screen by the Draw's
// margin (128 x 128), else the trail's copies (when given) and the body
// with its flash. True when it drew.
bool EnemyDraw(Ev& e);
bool EnemyDraw(Ev& e, const EnemyTrailCopies& copies);

} // namespace game::enemies
