// The ground walkers' shared behaviour (see enemy_walker.h).
#include "game/enemies/common/enemy_walker.h"

#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies {

// Moves a ground enemy by testing single points around its body box for solid terrain. A Create
// routine fills the box, the counters and the gravity; a decision then raises left_move or
// right_move, an attack raises the dash flags, and the walk and dash routines act on them.
// system_count times both the walking decision and the chance to attack. Mind that `side` and
// `dir` run opposite ways: side 1 is right, while dir 1 faces left. EnemyStrikerStep shows the
// order of a step: decide, walk, fall, lift out of the floor, settle, because landing corrects
// what gravity has just done.
game::Var xsize("xsize"), ysize("ysize"), hotspot("hotspot"), system_count("system_count"),
    system_random("system_random"), player_distance("player_distance"), left_move("left_move"),
    right_move("right_move"), gravity_MAX("gravity_MAX"), gravity_P("gravity_P"), stand("stand"),
    left_dash("left_dash"), right_dash("right_dash"), water_object("water_object");
game::Var attack_continuous("attack_continuous");
game::Var temp_attri_array("temp_attri_array"), attack_end("attack_end");

} // namespace game::enemies

namespace game::enemies::enemy_walker {

using namespace game::scripts;

constexpr double kLandSound = 2;

// The foot line: y + hotspot + half the height.
double Foot(Ev& e, const EnemyBody& body) {
    // With ysize 32 and hotspot 8 the foot line lies 24 below y.
    return e[*body.y] + e[hotspot] + e[ysize] / 2;
}

// A wall point of side `side` (1 right, -1 left) for a move of d pixels.
bool Wall(Ev& e, const EnemyBody& body, double side, double d) {
    const double probe = e[*body.x] + side * e[xsize] / 2;
    // The low point is raised d + 2 above the foot line, so the floor the walker stands on, or has
    // sunk into slightly, is not taken for a wall.
    return EnemySolid(e, probe, Foot(e, body) - (d + 2)) ||
           EnemySolid(e, probe, e[*body.y] - (e[hotspot] + e[ysize] / 2));
}

// The walking (or standing) pose, by sprite or through `poses.cell`.
void Pose(Ev& e, const EnemyWalkerPoses& poses, bool walking) {
    if (poses.none) return;
    if (poses.cell != nullptr) {
        e[*poses.cell] = walking ? poses.run : poses.stand;
    } else {
        e[bv_sprite_index] = e[walking ? run : stand];
    }
}

// A move across by dx.
void Move(Ev& e, const EnemyBody& body, double dx) {
    e[*body.x] += dx;
}

// One step of a walk to side `side`: a move only over ground ahead, the
// walk's count, and its end after 61 steps.
void Walk(Ev& e, const EnemyBody& body, const VarCell& flag, double side, double s,
          const EnemyWalkerPoses& poses, const EnemyWalkReach& reach) {
    // At a ledge the move is left out but the count below goes on, so the walker keeps its walking
    // pose on the spot until the walk runs out.
    if (EnemyWalkerGroundAhead(e, side, body, reach)) Move(e, body, side * e[move_speed] * s);
    // The count grows by s, so at half speed a walk lasts twice as many steps and still covers the
    // same ground.
    const double steps = e[move_count] + s;
    e[move_count] = steps;
    if (Gt(steps, reach.length)) {
        e[move_count] = 0;
        e[flag] = 0;
        Pose(e, poses, false);
    }
}

// Is either head point solid?
bool HeadSolid(Ev& e) {
    const double x = e[bv_x], half = e[xsize] / 2;
    const double head = e[bv_y] + e[hotspot] - e[ysize] / 2;
    return EnemySolid(e, x - half, head) || EnemySolid(e, x + half, head);
}

// The body box, the counters, the first random choice, the distance kept
// and the gravity every walker starts with.
void BodyRecord(Ev& e, const EnemyWalkerBodyValues& body = {}) {
    e[xsize] = 16;
    e[ysize] = body.ysize;
    e[hotspot] = body.hotspot;
    e[count] = 0;
    e[frame_on] = 0;
    e[move_speed] = body.moveSpeed;
    e[system_count] = 0;
    if (body.random) {
        // A given value also saves the draw, which leaves the random sequence as it was for
        // whatever draws next.
        e[system_random] = *body.random;
    } else {
        EnemyWalkerNewRandom(e);
    }
    e[player_distance] = body.distance;
    e[left_move] = 0;
    e[right_move] = 0;
    e[dir] = 1;
    e[move_count] = 0;
    e[gravity_C] = 0;
    e[gravity_MAX] = body.gravityMax;
    e[gravity_P] = body.gravityP;
}

// One push of the surface of `water` (an instance, or an object standing
// for its first instance) under the walker, a splash and a sound request.
// The surface index is the walker's distance from the body's origin in
// steps of 2 pixels; one that falls outside the surface's array (the
// walker left of the origin, or beyond its last point) pushes nothing,
// while the splash and the sound still come. The surface's length is that
// of the first instance when `water` names the object (the write still
// goes to every instance of it).
void Splash(Ev& e, int32_t water, double push) {
    // A walker 31 pixels right of the origin pushes index 15. Truncation goes towards zero, so one
    // less than 2 pixels to the left still pushes index 0.
    const double offset = std::trunc((e[bv_x] - e.of(water)[bv_x]) / 2);
    const int32_t first = IdOf(e.of(water)[bv_id].value());
    // A body without the surface variable gets length 0, so the push is skipped and the array is
    // never read.
    const int32_t length =
        HasVariable(e.self, first, "suimen_power") ? game::ArrayLength(e.of(first)[suimen_power]) : 0;
    if (offset >= 0 && offset < length) e.of(water)[suimen_power][static_cast<int32_t>(offset)] = push;
    const double sx = e[bv_x] + random_range(e, -16, 16);
    const double sy = e.of(water)[bv_y] + random_range(e, 0, 16);
    e.create(sx, sy, 0, obj_mizusibuki_maker);
}

// The striker's attack timeline: turn at 1, the wind-up pose until the
// strike, the sound, done.
void StrikerAttack(Ev& e, double px, double s, const EnemyStriker& striker) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    // The count may grow by fractions, so the marks are tested through EnemySlowRound and not by
    // equality.
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    // Written before the strike and standing poses, so that those win in the step where their mark
    // falls.
    if (!Eq(e[bv_sprite_index], striker.strike)) e[sprite_anim] = striker.windUp;
    if (EnemySlowRound(e, count, striker.strikeAt)) e[sprite_anim] = striker.strike;
    if (EnemySlowRound(e, count, striker.soundAt)) e.call(fn_audio_play_sound, striker.sound, 10, 0);
    if (EnemySlowRound(e, count, striker.endAt)) {
        e[attack_on] = 0;
        e[sprite_anim] = striker.standing;
    }
}

} // namespace game::enemies::enemy_walker

namespace game::enemies {

void EnemyWalkerCreate(Ev& e, const EnemyWalkerSprites& sprites, const EnemyWalkerBodyValues& body) {
    using namespace game::enemies::enemy_walker;
    BodyRecord(e, body);
    e[stand] = sprites.stand;
    e[run] = sprites.run;
    e[attack] = sprites.attack;
    e[attack_on] = 0;
    e[attack_count] = 0;
}

void EnemyWalkerBody(Ev& e, const EnemyWalkerBodyValues& body) {
    using namespace game::enemies::enemy_walker;
    BodyRecord(e, body);
}

void EnemyWalkerAnimation(Ev& e, double pose, const std::array<double, 3>& loop) {
    using namespace game::enemies::enemy_walker;
    e[sprite_anim] = pose;
    e[anim] = pose;
    e[temp_anim] = pose;
    for (const VarCell* state : {&animbool, &anim_speed, &anim_point, &anim_count, &anim_frame_con})
        e[*state] = 0;
    e[animloop] = game::ArrayLiteral({loop[0], loop[1], loop[2]});
    e[animchan] = game::ArrayLiteral({1, 1});
}

void EnemyWalkerPouncerCreate(Ev& e) {
    using namespace game::enemies::enemy_walker;
    // EnemyWalkerDashes moves the body while one of these is 1; EnemyWalkerPounce raises them and
    // EnemyWalkerPounceLanded clears them.
    e[left_dash] = 0;
    e[right_dash] = 0;
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = game::ArrayLiteral({0});
    // 0 means dry, so a walker that is in water at its first check still makes its splash.
    e[watar_in] = 0;
}

void EnemyWalkerNewRandom(Ev& e) {
    using namespace game::enemies::enemy_walker;
    // Whole numbers from 0 to 15, the two ends half as likely as the rest. Added to the fixed
    // waits, it puts a decision at 30 to 45 and an attack chance at 100 to 115, so walkers do not
    // act in step.
    e[system_random] = e.call(fn_round, random_range(e, 0, 15));
}

void EnemyWalkerFace(Ev& e, double px) {
    using namespace game::enemies::enemy_walker;
    const double x = e[bv_x];
    // A walker exactly at px keeps the facing it had.
    if (Gt(x, px)) e[dir] = 1;
    if (Lt(x, px)) e[dir] = -1;
}

void EnemyWalkerFirstFacing(Ev& e, double px) {
    using namespace game::enemies::enemy_walker;
    const double steps = e[count] + 1;
    e[count] = steps;
    if (Eq(steps, 1)) EnemyWalkerFace(e, px);
}

bool EnemyWalkerKeepDistance(Ev& e, double px, double s, const EnemyWalkerPoses& poses, const EnemyBody& body,
                             const VarCell* clears) {
    using namespace game::enemies::enemy_walker;
    if (!Eq(e[frame_on], 1)) return false;
    // The clock stands still during an attack, so no new decision or attack chance comes due
    // because of it.
    if (Eq(e[attack_on], 0)) e[system_count] += s;
    return EnemyWalkerDecision(e, px, poses, body, clears);
}

bool EnemyWalkerDecision(Ev& e, double px, const EnemyWalkerPoses& poses, const EnemyBody& body,
                         const VarCell* clears) {
    using namespace game::enemies::enemy_walker;
    if (!EnemySlowRound(e, e[system_count], 30 + e[system_random])) return false;
    const double x = e[*body.x], distance = e[player_distance];
    // The edge is the point player_distance away from the walker on the heroine's side. With x
    // 200, px 100 and distance 80 it is 120, still right of her, so the walker goes left. With
    // distance 120 it is 80, past her, so it goes right.
    const double edge = Gt(x, px) ? x - distance : x + distance;
    if (Lt(edge, px)) {
        e[right_move] = 1;
        Pose(e, poses, true);
    }
    if (Gt(edge, px)) {
        e[left_move] = 1;
        Pose(e, poses, true);
    }
    // Set from her side and not from the walk, so a walker that backs off keeps facing her.
    e[dir] = Gt(x, px) ? 1 : -1;
    if (clears != nullptr) e[*clears] = 0;
    return true;
}

void EnemyWalkerDashes(Ev& e, double s, bool knockback, bool groundAhead, double fixedStep,
                       double fixedPush) {
    using namespace game::enemies::enemy_walker;
    const EnemyBody body{};
    // The wall tests use this full reach even when s or fixedStep makes the actual step shorter.
    // With move_speed 1 and s 0.5 the step is 2 and the reach 4.
    const double dash = 4 * e[move_speed];
    const double step = fixedStep > 0 ? fixedStep : dash * s;
    const double push = fixedPush > 0 ? fixedPush : step;
    const auto ground = [&](double side) {
        if (!groundAhead) return true;
        const double ahead = e[bv_x] + side * 32, y = e[bv_y];
        // Three depths are tried so that ground a little lower still counts. At a ledge the dash
        // only pauses: its flag stays 1.
        return EnemySolid(e, ahead, y + 34) || EnemySolid(e, ahead, y + 48) || EnemySolid(e, ahead, y + 64);
    };
    if (ground(1) && Eq(e[right_dash], 1)) {
        Move(e, body, step);
        if (knockback) e[knockback_dir] = -1;
    }
    // Done whether or not a dash is on. It follows the move to the right directly, so a step into
    // a wall is taken back before the left side is looked at.
    if (Wall(e, body, 1, dash)) Move(e, body, -push);
    if (ground(-1) && Eq(e[left_dash], 1)) {
        Move(e, body, -step);
        if (knockback) e[knockback_dir] = 1;
    }
    if (Wall(e, body, -1, dash)) Move(e, body, push);
}

void EnemyWalkerWalks(Ev& e, double s, const EnemyWalkerPoses& poses, const EnemyBody& body,
                      const EnemyWalkReach& reach) {
    using namespace game::enemies::enemy_walker;
    if (Eq(e[right_move], 1)) Walk(e, body, right_move, 1, s, poses, reach);
    // Each side is pushed out straight after its own walk. The push is as long as the walking
    // step, so walking against a wall ends where it began; a standing walker that touches a wall
    // is moved off it too.
    EnemyWalkerPushOut(e, 1, s, body);
    if (Eq(e[left_move], 1)) Walk(e, body, left_move, -1, s, poses, reach);
    EnemyWalkerPushOut(e, -1, s, body);
}

void EnemyWalkerPushOut(Ev& e, double side, double s, const EnemyBody& body) {
    using namespace game::enemies::enemy_walker;
    const double speed = e[move_speed];
    if (Wall(e, body, side, speed)) Move(e, body, -side * speed * s);
}

void EnemyWalkerGravity(Ev& e, double s, const EnemyBody& body) {
    using namespace game::enemies::enemy_walker;
    const double gravity = e[gravity_C];
    // The limit is tested before the increase, so the speed can end above it by less than one
    // increase: with a limit of 4 and steps of 0.3, 3.9 becomes 4.2 and stays there.
    if (Lt(gravity, e[gravity_MAX])) e[gravity_C] = gravity + e[gravity_P] * s;
    e[*body.y] += e[gravity_C] * s;
}

void EnemyWalkerCeiling(Ev& e) {
    using namespace game::enemies::enemy_walker;
    // Only a rising walker is pushed down, by up to 8 pixels in half-pixel steps. gravity_C is not
    // changed, so it goes on rising against the ceiling until gravity turns it.
    if (!Lt(e[gravity_C], 0) || !HeadSolid(e)) return;
    for (int32_t i = 0; i < 16; ++i) {
        if (!HeadSolid(e)) break;
        e[bv_y] += 0.5;
    }
}

bool EnemyWalkerGroundAhead(Ev& e, double side, const EnemyBody& body, const EnemyWalkReach& reach) {
    using namespace game::enemies::enemy_walker;
    // Looks a whole body width ahead of the centre, half a width beyond the body's edge, so the
    // walker stops before it hangs over the drop.
    const double ahead = e[*body.x] + side * e[xsize];
    const double foot = Foot(e, body);
    for (double below : reach.probes)
        if (EnemySolid(e, ahead, foot + below)) return true;
    return false;
}

bool EnemyWalkerWallAt(Ev& e, double side, double d, const EnemyBody& body) {
    using namespace game::enemies::enemy_walker;
    return Wall(e, body, side, d);
}

bool EnemyWalkerFootSolid(Ev& e, const EnemyBody& body) {
    using namespace game::enemies::enemy_walker;
    const double x = e[*body.x], half = e[xsize] / 2, foot = Foot(e, body);
    return EnemySolid(e, x - half, foot) || EnemySolid(e, x + half, foot);
}

void EnemyWalkerLand(Ev& e, bool untilClear, const EnemyBody& body) {
    using namespace game::enemies::enemy_walker;
    for (int32_t i = 0; i < 16; ++i) {
        if (!EnemyWalkerFootSolid(e, body)) {
            if (untilClear) break;
            continue;
        }
        // Lifts by half pixels, 8 pixels at most in a call; a walker 3 pixels deep needs six
        // lifts. Each lift also clears gravity_C, so a leap would be cancelled if this ran while
        // the foot is still in the ground.
        e[*body.y] -= 0.5;
        e[gravity_C] = 0;
    }
}

void EnemyWalkerSettle(Ev& e) {
    using namespace game::enemies::enemy_walker;
    // Takes away the half pixels that gravity and landing leave, so the walker rests on whole
    // pixels.
    e[bv_y] = e.call(fn_round, e[bv_y]);
    // The facing doubles as the horizontal scale, so dir has to stay 1 or -1 or the sprite would
    // be stretched.
    e[bv_image_xscale] = e[dir];
}

bool EnemyWalkerPounceChance(Ev& e, double px, double py) {
    using namespace game::enemies::enemy_walker;
    if (!Ge(e[system_count], 100 + e[system_random])) return false;
    const double x = e[bv_x], y = e[bv_y];
    bool started = false;
    if (Gt(x + 192, px) && Lt(x - 192, px) && Lt(y - 64, py) && Gt(y + 64, py) && Eq(e[attack_on], 0)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
        started = true;
    }
    // Reset whether or not the pounce began, so a heroine out of reach at this moment gives her
    // another full wait.
    e[system_count] = 0;
    EnemyWalkerNewRandom(e);
    return started;
}

void EnemyWalkerChargeChance(Ev& e, double px, double py) {
    using namespace game::enemies::enemy_walker;
    if (!Ge(e[system_count], 100 + e[system_random])) return;
    const double x = e[bv_x], y = e[bv_y];
    // Height is measured to a point 32 above py. With py 300 that point is 268, and the walker's y
    // has to lie between 188 and 348.
    if (Gt(x + 224, px) && Lt(x - 224, px) && Lt(y - 80, py - 32) && Gt(y + 80, py - 32) &&
        Eq(e[attack_on], 0)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
    }
    e[system_count] = 0;
    EnemyWalkerNewRandom(e);
}

void EnemyWalkerPounce(Ev& e, double px, double s, const EnemyPounce& pounce) {
    using namespace game::enemies::enemy_walker;
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    // Set again in each step of the attack, so a walking or standing pose written earlier does not
    // stay.
    e[bv_sprite_index] = e[attack];
    if (Lt(count, pounce.leapAt)) e[bv_image_index] = 0;
    if (EnemySlowRound(e, count, pounce.leapAt)) {
        // A negative gravity_C is an upward speed, which EnemyWalkerGravity wears down step by
        // step. This routine moves nothing itself: the gravity and dash routines carry out the
        // leap.
        e[gravity_C] = -4;
        if (Eq(e[dir], 1)) {
            e[left_dash] = 1;
        } else {
            e[right_dash] = 1;
        }
    }
    if (Ge(count, pounce.leapAt)) {
        const bool rising = Lt(e[gravity_C], 0);
        // With risingFrames the image goes from 1 to 2 once gravity_C is no longer negative;
        // without it the image stays at 1.
        e[bv_image_index] = pounce.risingFrames && !rising ? 2 : 1;
    }
    // A negative sound number means a silent leap.
    if (pounce.sound >= 0 && EnemySlowRound(e, count, pounce.leapAt))
        e.call(fn_audio_play_sound, pounce.sound, 10, 0);
}

bool EnemyWalkerPounceLanded(Ev& e, double after) {
    using namespace game::enemies::enemy_walker;
    // Does not test for ground: the caller reports the contact. The wait until `after` keeps the
    // ground under the crouching walker from ending the pounce before it has left it.
    if (!Eq(e[attack_on], 1) || !Gt(e[attack_count], after)) return false;
    e[attack_on] = 0;
    e[attack_count] = 0;
    e[left_dash] = 0;
    e[right_dash] = 0;
    e[bv_sprite_index] = e[stand];
    e.call(fn_audio_play_sound, kLandSound, 10, 0);
    return true;
}

void EnemyWalkerWater(Ev& e, const EnemyWaterSplash& splash) {
    using namespace game::enemies::enemy_walker;
    const CValue found = e.call(fn_collision_rectangle, e[bv_bbox_left], e[bv_bbox_top], e[bv_bbox_right],
                                e[bv_bbox_bottom], obj_water_ob, 0, 1);
    const int32_t water = IdOf(found);
    // A search that finds nothing gives a negative id.
    if (water < 0) {
        if (splash.leaving && Eq(e[watar_in], 1)) {
            // The first body of the kind it left; it may be gone (its cell
            // cleared): then there is no surface to push, nothing to splash on.
            const int32_t body = IdOf(e.call(fn_instance_find, e[water_object], 0));
            // The push is negated, so leaving moves the surface the opposite way from entering.
            if (body != kNoOne) Splash(e, body, -splash.push);
            e[watar_in] = 0;
            e.of(obj_audio_task)[loop_audio_40] = 1;
            return;
        }
        e[watar_in] = 0;
        return;
    }
    // watar_in lets only the first step in the water through, so one entry makes one splash.
    if (!Eq(e[watar_in], 0)) return;
    Splash(e, water, splash.push);
    e[watar_in] = 1;
    // Keeps the kind of water and not the instance, so on leaving the first body of that kind is
    // looked up afresh.
    if (splash.leaving) e[water_object] = e.of(water)[bv_object_index];
    e.of(obj_audio_task)[loop_audio_40] = 1;
}

void EnemyWalkerTrailAndWater(Ev& e) {
    using namespace game::enemies::enemy_walker;
    EnemyTrailPush(e, 15, EnemyTrailSixth::None);
    EnemyWalkerWater(e);
}

void EnemyStrikerCreate(Ev& e, const EnemyStriker& striker) {
    using namespace game::enemies::enemy_walker;
    BodyRecord(e);
    e[attack_on] = 0;
    e[attack_count] = 0;
    e[sprite_anim] = striker.standing;
    e[anim] = striker.walking;
    e[animbool] = 0;
    e[temp_anim] = e[anim];
    for (const VarCell* state : {&anim_speed, &anim_point, &anim_count, &anim_frame_con})
        e[*state] = 0;
    e[animloop] = game::ArrayLiteral({0, 0});
    e[animloop][0] = striker.strike;
    e[animloop][1] = 3;
    // The array was made with two places; writing index 2 lengthens it to three, as GameMaker
    // arrays allow.
    e[animloop][2] = 15;
    e[animchan] = game::ArrayLiteral({1, 1});
}

void EnemyStrikerStep(Ev& e, const EnemyStriker& striker) {
    using namespace game::enemies::enemy_walker;
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const EnemyWalkerPoses poses{.cell = &sprite_anim, .stand = striker.standing, .run = striker.walking};
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s, poses);
    if (Ge(e[system_count], 100 + e[system_random])) {
        const double x = e[bv_x], y = e[bv_y];
        const bool inReach = Lt(x - 96, px) && Lt(px, x + 96) && Lt(y - 48, py) && Lt(py, y + 48);
        if (inReach && Eq(e[attack_on], 0)) {
            e[attack_on] = 1;
            e[attack_count] = 0;
        }
        // The clock restarts only when no attack is on. After a strike it is therefore still past
        // its mark: a heroine in reach is attacked again in the next step, and one out of reach
        // starts a new wait.
        if (Eq(e[attack_on], 0)) {
            e[system_count] = 0;
            EnemyWalkerNewRandom(e);
        }
    }
    if (Eq(e[attack_on], 1)) StrikerAttack(e, px, s, striker);
    EnemyWalkerWalks(e, s, poses);
    EnemyWalkerGravity(e, s);
    // Gravity pulls the walker down in each step, also on flat ground, and this lift takes it
    // back. Tested before gravity, the foot would stay sunk until the next step.
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
    EnemyWalkerSettle(e);
    e.script(vsl_Script_cnc_animation, 0);
}

} // namespace game::enemies
