// The ground walkers' shared behaviour: the walkers, runners, pouncers,
// dashers and spitters keep their distance from the heroine in the same
// way, walk on the same probes, are pushed out of walls, fall and land
// alike; the pouncers leap, splash and leave the trail of their attack
// pose alike, and the strikers (the ground walker, the reviving walker)
// are one routine with their numbers. Each walker file calls these
// routines in its own order with its own numbers; what differs (the attack
// chance, the attack's timeline, the landing of the fire spitter) stays in
// the walker's file.
//
// The body: a box 16 wide (`xsize`) and 48 high (`ysize`) whose centre lies
// `hotspot` (8) below y, so the foot line is y + 32 and the head line
// y - 16. Every terrain test is TestCollision at one point, solid above 0.5,
// on the walker's own `collision_Tiles`:
// - foot points (x -+ 8, y + 32), head points (x -+ 8, y - 16);
// - wall points of a side for a move of d: (x +- 8, y + 30 - d), then
//   (x +- 8, y - 32); d unscaled by the slow-motion factor;
// - ground probes of a walk: (x +- 16, y + 32 + k), k = 32, 24, 16, 8, 0.
// The first solid point of a pair settles it.
//
// Variables it reads and writes (the Create sets them, EnemyWalkerCreate up
// to `attack_count`): `xsize`, `ysize`, `hotspot`, `count`, `frame_on`,
// `move_speed`, `system_count`, `system_random`, `player_distance`,
// `left_move`, `right_move`, `dir`, `move_count`, `gravity_C`,
// `gravity_MAX`, `gravity_P`, `stand`, `run`, `attack`, `attack_on`,
// `attack_count`, and for the pouncers `left_dash`, `right_dash`,
// `watar_in`. Speeds, gravity and timers are scaled by s, the slow-motion
// factor read once per Step by the caller.
//
// Must stay true: the heroine is read through her published `_x` and `_y`
// (a missing `player` is the runtime's error); the statements keep their
// order, random draws included.
#pragma once

#include <array>
#include <optional>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

namespace game::enemies {

using namespace game::scripts;

extern game::Var xsize, ysize, hotspot, system_count, system_random, player_distance, left_move, right_move,
    gravity_MAX, gravity_P, stand, left_dash, right_dash, water_object;
// The attack starts counted in a cycle; the after-image timer.
extern game::Var attack_continuous;
// The big walkers' copy of their attribute table and their recovery count.
extern game::Var temp_attri_array, attack_end;

// The sprites of a walker: standing, walking, attacking.
struct EnemyWalkerSprites {
    double stand, run, attack;
};

// The position a walker's body moves and tests the terrain from: `x` and
// `y`, or, for the walkers that move a simulated position and commit it at
// the end of their Step, `temp_x` and `temp_y` (kEnemyTempBody).
struct EnemyBody {
    const VarCell* x = &bv_x;
    const VarCell* y = &bv_y;
};
inline constexpr EnemyBody kEnemyTempBody{&temp_x, &temp_y};

// The body's numbers from `ysize` to `gravity_P` (16 wide always); without
// `random`, `system_random` is the draw round(random_range(0, 15)).
struct EnemyWalkerBodyValues {
    double ysize = 48, hotspot = 8;
    double moveSpeed = 2;
    std::optional<double> random{};
    double distance = 64;
    double gravityMax = 8, gravityP = 0.37;
};

// How a walker shows its walking and standing poses: by default it sets
// `sprite_index` from its `run` and `stand`; with `cell`, it writes the
// given sprites there instead (the ground walker asks its animation driver
// through `sprite_anim`).
// With `none`, the walker shows no pose of its own (the serpent's poses are
// its attacks').
struct EnemyWalkerPoses {
    const VarCell* cell = nullptr;
    double stand = 0, run = 0;
    bool none = false;
};

// Create: the walker's variables from `xsize` to `attack_count`, in order.
void EnemyWalkerCreate(Ev& e, const EnemyWalkerSprites& sprites, const EnemyWalkerBodyValues& body = {});
// Create: the body alone, from `xsize` to `gravity_P`, in the same order.
void EnemyWalkerBody(Ev& e, const EnemyWalkerBodyValues& body = {});
// Create: the animation driver of a walker that shows its poses through
// `sprite_anim` (cnc_animation): `sprite_anim`, `anim` and `temp_anim` the
// first pose, the driver at rest, one `animloop` row and the `animchan`
// row [1, 1].
void EnemyWalkerAnimation(Ev& e, double pose, const std::array<double, 3>& loop);
// Create, after EnemyWalkerCreate, for the pouncers: no dash, the five
// after-image rings [0], out of water.
void EnemyWalkerPouncerCreate(Ev& e);
// `system_random` = round(random_range(0, 15)).
void EnemyWalkerNewRandom(Ev& e);
// `dir` 1 when the heroine's x (px) is to the left, -1 to the right,
// unchanged level with her.
void EnemyWalkerFace(Ev& e, double px);
// `count` + 1; on the first counted step, EnemyWalkerFace.
void EnemyWalkerFirstFacing(Ev& e, double px);
// While `frame_on`: the cycle timer (held during an attack), and at 30 +
// `system_random` a walk that brings it back to `player_distance` from
// her (none at exactly that distance), the `run` sprite, facing her; with
// `clears`, that variable is 0 again after each such decision. True on the
// step of such a decision.
bool EnemyWalkerKeepDistance(Ev& e, double px, double s, const EnemyWalkerPoses& poses = {},
                             const EnemyBody& body = {}, const VarCell* clears = nullptr);
// The decision alone, for a walker that counts its cycle its own way: at
// 30 + `system_random` the walk back to `player_distance` and the facing;
// true when it was made.
bool EnemyWalkerDecision(Ev& e, double px, const EnemyWalkerPoses& poses = {}, const EnemyBody& body = {},
                         const VarCell* clears = nullptr);
// The pounce's dashes, four walking steps a step, each undone by a solid
// wall point of its side; `knockback` hands the heroine the dash's side.
// With `groundAhead`, a dash moves only while one of the points 32 pixels
// ahead at y + 34, y + 48 or y + 64 is solid (a charge along the ground).
// With `fixedStep`, each move is that many pixels whatever the slow-motion
// factor, and each undoing `fixedPush` (the step when 0); the wall points
// stay those of a move of four walking steps.
void EnemyWalkerDashes(Ev& e, double s, bool knockback, bool groundAhead = false, double fixedStep = 0,
                       double fixedPush = 0);
// How far a walk goes: it ends once its count passes `length`, and moves
// only while one of the ground probes at these depths below the feet
// ahead is solid.
struct EnemyWalkReach {
    double length = 60;
    std::array<double, 5> probes{32, 24, 16, 8, 0};
};
// The walks to the right and to the left, each moving only over ground
// within 32 pixels below its feet ahead and ending after 61 steps (or as
// `reach` says), each followed by its side's push-out.
void EnemyWalkerWalks(Ev& e, double s, const EnemyWalkerPoses& poses = {}, const EnemyBody& body = {},
                      const EnemyWalkReach& reach = {});
// Out of a wall on side `side`: a solid wall point for a walk's move sends
// the walker back by that move.
void EnemyWalkerPushOut(Ev& e, double side, double s, const EnemyBody& body = {});
// `gravity_C` grows by `gravity_P` while below `gravity_MAX`; y falls by it.
void EnemyWalkerGravity(Ev& e, double s, const EnemyBody& body = {});
// Rising into a ceiling: out of it half a pixel at a time, 16 at most.
void EnemyWalkerCeiling(Ev& e);
// The ground probes ahead on side `side` (1 right, -1 left): one of the
// points (x + side x xsize, foot line + k), k the reach's probes, solid.
bool EnemyWalkerGroundAhead(Ev& e, double side, const EnemyBody& body = {}, const EnemyWalkReach& reach = {});
// The wall points of side `side` for a move of d: at the foot, then at the
// head.
bool EnemyWalkerWallAt(Ev& e, double side, double d, const EnemyBody& body = {});
bool EnemyWalkerFootSolid(Ev& e, const EnemyBody& body = {});
// Out of the floor: 16 tests, each solid one lifting half a pixel and
// stopping the fall; `untilClear` ends at the first clear test.
void EnemyWalkerLand(Ev& e, bool untilClear, const EnemyBody& body = {});
// y onto a whole pixel, the facing into image_xscale.
void EnemyWalkerSettle(Ev& e);

// The pouncers' attack chance at the end of a cycle (`system_count` at 100
// + `system_random`): with the heroine within 192 across and 64 up or down
// and no attack under way the wind-up starts (true); a new cycle with a new
// random part either way.
bool EnemyWalkerPounceChance(Ev& e, double px, double py);
// The big walkers' attack chance at the end of a cycle (`system_count` at
// 100 + `system_random`): with the heroine within 224 across, her middle
// (`_y` - 32) within 80 up or down and no attack under way the attack
// starts (`attack_on` 1, `attack_count` 0); a new cycle with a new random
// part either way.
void EnemyWalkerChargeChance(Ev& e, double px, double py);
// The pounce's timeline (wind-up frame 0 until `leapAt`; the leap, the dash
// towards the facing side and the sound at `leapAt`): `risingFrames` shows
// frame 1 rising and 2 falling, else frame 1 throughout. A negative
// `sound` leaps silently.
struct EnemyPounce {
    double leapAt;
    double sound;
    bool risingFrames;
};
void EnemyWalkerPounce(Ev& e, double px, double s, const EnemyPounce& pounce);
// The attack ends on landing once `attack_count` is past `after`: the
// dashes stop, `stand`, sound 2; answers whether it ended.
bool EnemyWalkerPounceLanded(Ev& e, double after = 60);

// The strikers (the ground walker and the reviving walker): they keep
// `player_distance` from the heroine and, when she stands in the box 96
// across and 48 up or down at the end of a cycle, play a wind-up and a
// strike with a sound; the poses go through the animation driver
// (`sprite_anim`, cnc_animation) with the strike looping from frame 3.
struct EnemyStriker {
    double standing, walking, windUp, strike;
    double strikeAt, soundAt, endAt; // attack steps
    double sound;
};
// Create, after the combat record: the walker's variables from `xsize` to
// `attack_count` (no `stand`, `run` or `attack`), then the animation driver.
void EnemyStrikerCreate(Ev& e, const EnemyStriker& striker);
// The behaviour: first facing, the distance walks, the attack chance and
// timeline, the walks with their push-outs, gravity, landing, the snap and
// the animation.
void EnemyStrikerStep(Ev& e, const EnemyStriker& striker);
// The same as the common frame's behaviour section of a striker:
//   .behaviour = EnemyStrikerSection<kStriker>
template <const EnemyStriker& striker> void EnemyStrikerSection(Ev& e) {
    EnemyStrikerStep(e, striker);
}

// Entering a water body: one push of `push` on its surface under the
// walker, one splash, one sound request; nothing more while it stays in.
// With `leaving`, the walker also keeps the body's object in
// `water_object` and, on the step it is out again, pushes the surface of
// that object's first instance the other way with a splash and a sound
// (only the sound when no instance of that object is left).
struct EnemyWaterSplash {
    double push = 2;
    bool leaving = false;
};
void EnemyWalkerWater(Ev& e, const EnemyWaterSplash& splash = {});
// The pouncers' section after their behaviour: the trail (15 steps, no
// sixth ring), then the water entry.
void EnemyWalkerTrailAndWater(Ev& e);

// The pouncers' and dashers' trail: the copies of the attack pose (the
// sprite in `attack`) 15, 10 and 5 steps old.
inline constexpr EnemyTrailCopies kEnemyPoseCopies{
    .at = {15, 10, 5}, .guard = &afterarray_index, .sixth = EnemyTrailSixth::None, .onlySpriteOf = &attack};

} // namespace game::enemies
