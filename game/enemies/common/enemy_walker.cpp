// The ground walkers' shared behaviour (see enemy_walker.h).
#include "game/enemies/common/enemy_walker.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;

namespace game::enemies {

game::Var ew_xsize("xsize"), ew_ysize("ysize"), ew_hotspot("hotspot"), ew_count("count"), ew_move_speed("move_speed"),
    ew_system_count("system_count"), ew_system_random("system_random"), ew_player_distance("player_distance"),
    ew_left_move("left_move"), ew_right_move("right_move"), ew_dir("dir"), ew_move_count("move_count"),
    ew_gravity_C("gravity_C"), ew_gravity_MAX("gravity_MAX"), ew_gravity_P("gravity_P"), ew_stand("stand"),
    ew_run("run"), ew_attack_on("attack_on"), ew_attack_count("attack_count"), ew_left_dash("left_dash"),
    ew_right_dash("right_dash"), ew_watar_in("watar_in"), ew_suimen_power("suimen_power"),
    ew_loop_audio_40("loop_audio_40"), ew_water_object("water_object");

namespace {

constexpr double kWalkerLandSound = 2;

double WalkerFoot(CInstance* self) {
    return NumSelf(self, bv_y) + NumSelf(self, ew_hotspot) + NumSelf(self, ew_ysize) / 2;
}

// A wall point of side `side` (1 right, -1 left) for a move of d pixels.
bool WalkerWall(CInstance* self, CInstance* other, double side, double d) {
    const double probe = NumSelf(self, bv_x) + side * NumSelf(self, ew_xsize) / 2;
    return EnemySolid(self, other, probe, WalkerFoot(self) - (d + 2)) ||
           EnemySolid(self, other, probe,
                      NumSelf(self, bv_y) - (NumSelf(self, ew_hotspot) + NumSelf(self, ew_ysize) / 2));
}

void WalkerPose(CInstance* self, const EnemyWalkerPoses& poses, bool run) {
    if (poses.cell != nullptr) {
        Set(self, *poses.cell, Real(run ? poses.run : poses.stand));
    } else {
        Set(self, bv_sprite_index, Get(self, run ? ew_run : ew_stand));
    }
}

void WalkerMove(CInstance* self, double dx) {
    Set(self, bv_x, Real(NumSelf(self, bv_x) + dx));
}

// One step of a walk to side `side`: a move only over ground ahead, the
// walk's count, and its end after 61 steps.
void WalkerWalk(CInstance* self, CInstance* other, const VarCell& flag, double side, double s,
                const EnemyWalkerPoses& poses) {
    const double ahead = NumSelf(self, bv_x) + side * NumSelf(self, ew_xsize);
    const double foot = WalkerFoot(self);
    bool ground = false;
    for (double below : {32.0, 24.0, 16.0, 8.0, 0.0}) {
        if (EnemySolid(self, other, ahead, foot + below)) {
            ground = true;
            break;
        }
    }
    if (ground) WalkerMove(self, side * NumSelf(self, ew_move_speed) * s);
    const double count = NumSelf(self, ew_move_count) + s;
    Set(self, ew_move_count, Real(count));
    if (Gt(count, 60)) {
        Set(self, ew_move_count, Real(0));
        Set(self, flag, Real(0));
        WalkerPose(self, poses, false);
    }
}

bool WalkerHeadSolid(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, bv_x), half = NumSelf(self, ew_xsize) / 2;
    const double head = NumSelf(self, bv_y) + NumSelf(self, ew_hotspot) - NumSelf(self, ew_ysize) / 2;
    return EnemySolid(self, other, x - half, head) || EnemySolid(self, other, x + half, head);
}

// The body box, the counters, the first random choice, the distance kept
// and the gravity every walker starts with.
void WalkerBodyRecord(CInstance* self, CInstance* other) {
    Set(self, ew_xsize, Real(16));
    Set(self, ew_ysize, Real(48));
    Set(self, ew_hotspot, Real(8));
    Set(self, ew_count, Real(0));
    Set(self, en_frame_on, Real(0));
    Set(self, ew_move_speed, Real(2));
    Set(self, ew_system_count, Real(0));
    EnemyWalkerNewRandom(self, other);
    Set(self, ew_player_distance, Real(64));
    Set(self, ew_left_move, Real(0));
    Set(self, ew_right_move, Real(0));
    Set(self, ew_dir, Real(1));
    Set(self, ew_move_count, Real(0));
    Set(self, ew_gravity_C, Real(0));
    Set(self, ew_gravity_MAX, Real(8));
    Set(self, ew_gravity_P, Real(0.37));
}

} // namespace

void EnemyWalkerCreate(CInstance* self, CInstance* other, const EnemyWalkerSprites& sprites) {
    WalkerBodyRecord(self, other);
    Set(self, ew_stand, Real(sprites.stand));
    Set(self, ew_run, Real(sprites.run));
    Set(self, en_attack, Real(sprites.attack));
    Set(self, ew_attack_on, Real(0));
    Set(self, ew_attack_count, Real(0));
}

void EnemyWalkerPouncerCreate(CInstance* self) {
    Set(self, ew_left_dash, Real(0));
    Set(self, ew_right_dash, Real(0));
    for (const VarCell* ring :
         {&en_afterarray_index, &en_afterarray_image, &en_afterarray_x, &en_afterarray_y, &en_afterarray_xscale})
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
    Set(self, ew_watar_in, Real(0));
}

void EnemyWalkerNewRandom(CInstance* self, CInstance* other) {
    Set(self, ew_system_random,
        Call(self, other, fn_round, Call(self, other, fn_random_range, Real(0), Real(15))));
}

void EnemyWalkerFace(CInstance* self, double px) {
    const double x = NumSelf(self, bv_x);
    if (Gt(x, px)) Set(self, ew_dir, Real(1));
    if (Lt(x, px)) Set(self, ew_dir, Real(-1));
}

void EnemyWalkerFirstFacing(CInstance* self, double px) {
    const double count = NumSelf(self, ew_count) + 1;
    Set(self, ew_count, Real(count));
    if (Eq(count, 1)) EnemyWalkerFace(self, px);
}

void EnemyWalkerKeepDistance(CInstance* self, CInstance* other, double px, double s,
                             const EnemyWalkerPoses& poses) {
    if (!Eq(NumSelf(self, en_frame_on), 1)) return;
    if (Eq(NumSelf(self, ew_attack_on), 0))
        Set(self, ew_system_count, Real(NumSelf(self, ew_system_count) + s));
    if (!EnemySlowRound(self, other, NumSelf(self, ew_system_count), 30 + NumSelf(self, ew_system_random))) return;
    const double x = NumSelf(self, bv_x), distance = NumSelf(self, ew_player_distance);
    const double edge = Gt(x, px) ? x - distance : x + distance;
    if (Lt(edge, px)) {
        Set(self, ew_right_move, Real(1));
        WalkerPose(self, poses, true);
    }
    if (Gt(edge, px)) {
        Set(self, ew_left_move, Real(1));
        WalkerPose(self, poses, true);
    }
    Set(self, ew_dir, Real(Gt(x, px) ? 1 : -1));
}

void EnemyWalkerDashes(CInstance* self, CInstance* other, double s, bool knockback, bool groundAhead) {
    const double dash = 4 * NumSelf(self, ew_move_speed);
    const auto ground = [&](double side) {
        if (!groundAhead) return true;
        const double ahead = NumSelf(self, bv_x) + side * 32, y = NumSelf(self, bv_y);
        return EnemySolid(self, other, ahead, y + 34) || EnemySolid(self, other, ahead, y + 48) ||
               EnemySolid(self, other, ahead, y + 64);
    };
    if (ground(1) && Eq(NumSelf(self, ew_right_dash), 1)) {
        WalkerMove(self, dash * s);
        if (knockback) Set(self, en_knockback_dir, Real(-1));
    }
    if (WalkerWall(self, other, 1, dash)) WalkerMove(self, -dash * s);
    if (ground(-1) && Eq(NumSelf(self, ew_left_dash), 1)) {
        WalkerMove(self, -dash * s);
        if (knockback) Set(self, en_knockback_dir, Real(1));
    }
    if (WalkerWall(self, other, -1, dash)) WalkerMove(self, dash * s);
}

void EnemyWalkerWalks(CInstance* self, CInstance* other, double s, const EnemyWalkerPoses& poses) {
    const double speed = NumSelf(self, ew_move_speed);
    if (Eq(NumSelf(self, ew_right_move), 1)) WalkerWalk(self, other, ew_right_move, 1, s, poses);
    if (WalkerWall(self, other, 1, speed)) WalkerMove(self, -speed * s);
    if (Eq(NumSelf(self, ew_left_move), 1)) WalkerWalk(self, other, ew_left_move, -1, s, poses);
    if (WalkerWall(self, other, -1, speed)) WalkerMove(self, speed * s);
}

void EnemyWalkerGravity(CInstance* self, double s) {
    const double gravity = NumSelf(self, ew_gravity_C);
    if (Lt(gravity, NumSelf(self, ew_gravity_MAX)))
        Set(self, ew_gravity_C, Real(gravity + NumSelf(self, ew_gravity_P) * s));
    Set(self, bv_y, Real(NumSelf(self, bv_y) + NumSelf(self, ew_gravity_C) * s));
}

void EnemyWalkerCeiling(CInstance* self, CInstance* other) {
    if (!Lt(NumSelf(self, ew_gravity_C), 0) || !WalkerHeadSolid(self, other)) return;
    for (int32_t i = 0; i < 16; ++i) {
        if (!WalkerHeadSolid(self, other)) break;
        Set(self, bv_y, Real(NumSelf(self, bv_y) + 0.5));
    }
}

bool EnemyWalkerFootSolid(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, bv_x), half = NumSelf(self, ew_xsize) / 2, foot = WalkerFoot(self);
    return EnemySolid(self, other, x - half, foot) || EnemySolid(self, other, x + half, foot);
}

void EnemyWalkerLand(CInstance* self, CInstance* other, bool untilClear) {
    for (int32_t i = 0; i < 16; ++i) {
        if (!EnemyWalkerFootSolid(self, other)) {
            if (untilClear) break;
            continue;
        }
        Set(self, bv_y, Real(NumSelf(self, bv_y) - 0.5));
        Set(self, ew_gravity_C, Real(0));
    }
}

void EnemyWalkerSettle(CInstance* self, CInstance* other) {
    Set(self, bv_y, Call(self, other, fn_round, Get(self, bv_y)));
    Set(self, bv_image_xscale, Get(self, ew_dir));
}

bool EnemyWalkerPounceChance(CInstance* self, CInstance* other, double px, double py) {
    if (!Ge(NumSelf(self, ew_system_count), 100 + NumSelf(self, ew_system_random))) return false;
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    bool started = false;
    if (Gt(x + 192, px) && Lt(x - 192, px) && Lt(y - 64, py) && Gt(y + 64, py) &&
        Eq(NumSelf(self, ew_attack_on), 0)) {
        Set(self, ew_attack_on, Real(1));
        Set(self, ew_attack_count, Real(0));
        started = true;
    }
    Set(self, ew_system_count, Real(0));
    EnemyWalkerNewRandom(self, other);
    return started;
}

void EnemyWalkerChargeChance(CInstance* self, CInstance* other, double px, double py) {
    if (!Ge(NumSelf(self, ew_system_count), 100 + NumSelf(self, ew_system_random))) return;
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (Gt(x + 224, px) && Lt(x - 224, px) && Lt(y - 80, py - 32) && Gt(y + 80, py - 32) &&
        Eq(NumSelf(self, ew_attack_on), 0)) {
        Set(self, ew_attack_on, Real(1));
        Set(self, ew_attack_count, Real(0));
    }
    Set(self, ew_system_count, Real(0));
    EnemyWalkerNewRandom(self, other);
}

void EnemyWalkerPounce(CInstance* self, CInstance* other, double px, double s, const EnemyPounce& pounce) {
    const double count = NumSelf(self, ew_attack_count) + s;
    Set(self, ew_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    Set(self, bv_sprite_index, Get(self, en_attack));
    if (Lt(count, pounce.leapAt)) Set(self, bv_image_index, Real(0));
    if (EnemySlowRound(self, other, count, pounce.leapAt)) {
        Set(self, ew_gravity_C, Real(-4));
        if (Eq(NumSelf(self, ew_dir), 1)) {
            Set(self, ew_left_dash, Real(1));
        } else {
            Set(self, ew_right_dash, Real(1));
        }
    }
    if (Ge(count, pounce.leapAt)) {
        const bool rising = Lt(NumSelf(self, ew_gravity_C), 0);
        Set(self, bv_image_index, Real(pounce.risingFrames && !rising ? 2 : 1));
    }
    if (pounce.sound >= 0 && EnemySlowRound(self, other, count, pounce.leapAt))
        Call(self, other, fn_audio_play_sound, Real(pounce.sound), Real(10), Real(0));
}

bool EnemyWalkerPounceLanded(CInstance* self, CInstance* other, double after) {
    if (!Eq(NumSelf(self, ew_attack_on), 1) || !Gt(NumSelf(self, ew_attack_count), after)) return false;
    Set(self, ew_attack_on, Real(0));
    Set(self, ew_attack_count, Real(0));
    Set(self, ew_left_dash, Real(0));
    Set(self, ew_right_dash, Real(0));
    Set(self, bv_sprite_index, Get(self, ew_stand));
    Call(self, other, fn_audio_play_sound, Real(kWalkerLandSound), Real(10), Real(0));
    return true;
}

namespace {

// One push of the surface of `water` (an instance, or an object standing
// for its first instance) under the walker, a splash and a sound request.
// The surface index is the walker's distance from the body's origin in
// steps of 2 pixels; one that falls outside the surface's array (the
// walker left of the origin, or beyond its last point) pushes nothing,
// while the splash and the sound still come.
void WalkerSplash(CInstance* self, CInstance* other, int32_t water, double push) {
    const double offset = std::trunc((NumSelf(self, bv_x) - NumOf(self, water, bv_x)) / 2);
    const int32_t length =
        HasVariable(self, water, "suimen_power") ? game::ArrayLength(GetOf(self, water, ew_suimen_power)) : 0;
    if (offset >= 0 && offset < length) SetOf(water, ew_suimen_power, Real(push), static_cast<int32_t>(offset));
    const double sx = NumSelf(self, bv_x) + Num(Call(self, other, fn_random_range, Real(-16), Real(16)));
    const double sy = NumOf(self, water, bv_y) + Num(Call(self, other, fn_random_range, Real(0), Real(16)));
    Call(self, other, fn_instance_create_depth, Real(sx), Real(sy), Real(0), Real(obj_mizusibuki_maker));
}

} // namespace

void EnemyWalkerWater(CInstance* self, CInstance* other, const EnemyWaterSplash& splash) {
    const ScriptValue found =
        Call(self, other, fn_collision_rectangle, Get(self, bv_bbox_left), Get(self, bv_bbox_top),
             Get(self, bv_bbox_right), Get(self, bv_bbox_bottom), Real(obj_water_ob), Real(0), Real(1));
    const int32_t water = IdOf(found);
    if (water < 0) {
        if (splash.leaving && Eq(NumSelf(self, ew_watar_in), 1)) {
            const int32_t body = static_cast<int32_t>(NumSelf(self, ew_water_object));
            WalkerSplash(self, other, body, -splash.push);
            Set(self, ew_watar_in, Real(0));
            SetOf(obj_audio_task, ew_loop_audio_40, Real(1));
            return;
        }
        Set(self, ew_watar_in, Real(0));
        return;
    }
    if (!Eq(NumSelf(self, ew_watar_in), 0)) return;
    WalkerSplash(self, other, water, splash.push);
    Set(self, ew_watar_in, Real(1));
    if (splash.leaving) Set(self, ew_water_object, GetOf(self, water, bv_object_index));
    SetOf(obj_audio_task, ew_loop_audio_40, Real(1));
}

namespace {

// The striker's attack timeline: turn at 1, the wind-up pose until the
// strike, the sound, done.
void EnemyStrikerAttack(CInstance* self, CInstance* other, double px, double s, const EnemyStriker& striker) {
    const double count = NumSelf(self, ew_attack_count) + s;
    Set(self, ew_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    if (!Eq(NumSelf(self, bv_sprite_index), striker.strike)) Set(self, en_sprite_anim, Real(striker.windUp));
    if (EnemySlowRound(self, other, count, striker.strikeAt)) Set(self, en_sprite_anim, Real(striker.strike));
    if (EnemySlowRound(self, other, count, striker.soundAt))
        Call(self, other, fn_audio_play_sound, Real(striker.sound), Real(10), Real(0));
    if (EnemySlowRound(self, other, count, striker.endAt)) {
        Set(self, ew_attack_on, Real(0));
        Set(self, en_sprite_anim, Real(striker.standing));
    }
}

} // namespace

void EnemyStrikerCreate(CInstance* self, CInstance* other, const EnemyStriker& striker) {
    WalkerBodyRecord(self, other);
    Set(self, ew_attack_on, Real(0));
    Set(self, ew_attack_count, Real(0));
    Set(self, en_sprite_anim, Real(striker.standing));
    Set(self, en_anim, Real(striker.walking));
    Set(self, en_animbool, Real(0));
    Set(self, en_temp_anim, Get(self, en_anim));
    for (const VarCell* state : {&en_anim_speed, &en_anim_point, &en_anim_count, &en_anim_frame_con})
        Set(self, *state, Real(0));
    Set(self, en_animloop, game::ArrayLiteral({Real(0), Real(0)}));
    Set(self, en_animloop, Real(striker.strike), 0);
    Set(self, en_animloop, Real(3), 1);
    Set(self, en_animloop, Real(15), 2);
    Set(self, en_animchan, game::ArrayLiteral({Real(1), Real(1)}));
}

void EnemyStrikerStep(CInstance* self, CInstance* other, const EnemyStriker& striker) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const EnemyWalkerPoses poses{.cell = &en_sprite_anim, .stand = striker.standing, .run = striker.walking};
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s, poses);
    if (Ge(NumSelf(self, ew_system_count), 100 + NumSelf(self, ew_system_random))) {
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        const bool inReach = Lt(x - 96, px) && Lt(px, x + 96) && Lt(y - 48, py) && Lt(py, y + 48);
        if (inReach && Eq(NumSelf(self, ew_attack_on), 0)) {
            Set(self, ew_attack_on, Real(1));
            Set(self, ew_attack_count, Real(0));
        }
        if (Eq(NumSelf(self, ew_attack_on), 0)) {
            Set(self, ew_system_count, Real(0));
            EnemyWalkerNewRandom(self, other);
        }
    }
    if (Eq(NumSelf(self, ew_attack_on), 1)) EnemyStrikerAttack(self, other, px, s, striker);
    EnemyWalkerWalks(self, other, s, poses);
    EnemyWalkerGravity(self, s);
    if (EnemyWalkerFootSolid(self, other)) EnemyWalkerLand(self, other, true);
    EnemyWalkerSettle(self, other);
    game::RunScript(vsl_Script_cnc_animation, self, other, Real(0));
}

} // namespace game::enemies
