// NSenemy_0_001, the ground walker of stage 0 ("baketanuki"): it stands on
// the floor under gravity, keeps about 64 pixels from the heroine with
// short walks towards or away from her, and winds up and strikes when she
// comes within 96 pixels across and 48 up or down. The strike is only an
// animation with a sound: it hurts by touch. It never walks off a ledge
// and is pushed back out of walls.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k001Standing = 476, k001Walking = 477, k001Strike = 478, k001WindUp = 479;
constexpr double k001StrikeSound = 22;

double E001Foot(CInstance* self) {
    return NumSelf(self, bv_y) + NumSelf(self, e001_hotspot) + NumSelf(self, e001_ysize) / 2;
}

// 1 when the heroine is to the left, -1 to the right; unchanged level with her.
void E001Face(CInstance* self, double px) {
    const double x = NumSelf(self, bv_x);
    if (Gt(x, px)) Set(self, e001_dir, Real(1));
    if (Lt(x, px)) Set(self, e001_dir, Real(-1));
}

// A new wait of 0 to 15 steps on top of the fixed ones.
void E001NewRandom(CInstance* self, CInstance* other) {
    Set(self, e001_system_random,
        Call(self, other, fn_round, Call(self, other, fn_random_range, Real(0), Real(15))));
}

// The decision at the end of the wait: a walk that brings it back to 64
// pixels from her (none at exactly 64), facing her.
void E001Decide(CInstance* self, double px) {
    const double x = NumSelf(self, bv_x);
    const double near = Gt(x, px) ? x - 64 : x + 64;
    if (Lt(near, px)) {
        Set(self, e001_right_move, Real(1));
        Set(self, en_sprite_anim, Real(k001Walking));
    }
    if (Gt(near, px)) {
        Set(self, e001_left_move, Real(1));
        Set(self, en_sprite_anim, Real(k001Walking));
    }
    Set(self, e001_dir, Real(Gt(x, px) ? 1 : -1));
}

// The attack's timeline: turn at 1, wind-up pose, strike at 40, sound at
// 42, done at 75.
void E001Attack(CInstance* self, CInstance* other, double px, double s) {
    const double count = NumSelf(self, e001_attack_count) + s;
    Set(self, e001_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) E001Face(self, px);
    if (!Eq(NumSelf(self, bv_sprite_index), k001Strike)) Set(self, en_sprite_anim, Real(k001WindUp));
    if (EnemySlowRound(self, other, count, 40)) Set(self, en_sprite_anim, Real(k001Strike));
    if (EnemySlowRound(self, other, count, 42))
        Call(self, other, fn_audio_play_sound, Real(k001StrikeSound), Real(10), Real(0));
    if (EnemySlowRound(self, other, count, 75)) {
        Set(self, e001_attack_on, Real(0));
        Set(self, en_sprite_anim, Real(k001Standing));
    }
}

// One step of a walk to side `side` (1 right, -1 left): a move only with
// ground within 32 pixels below the foot line ahead, and the walk's count.
void E001Walk(CInstance* self, CInstance* other, const VarCell& flag, double side, double s) {
    const double ahead = NumSelf(self, bv_x) + side * NumSelf(self, e001_xsize);
    const double foot = E001Foot(self);
    bool ground = false;
    for (double below : {32.0, 24.0, 16.0, 8.0, 0.0}) {
        if (EnemySolid(self, other, ahead, foot + below)) {
            ground = true;
            break;
        }
    }
    if (ground) Set(self, bv_x, Real(NumSelf(self, bv_x) + side * NumSelf(self, e001_move_speed) * s));
    const double count = NumSelf(self, e001_move_count) + s;
    Set(self, e001_move_count, Real(count));
    if (Gt(count, 60)) {
        Set(self, e001_move_count, Real(0));
        Set(self, flag, Real(0));
        Set(self, en_sprite_anim, Real(k001Standing));
    }
}

// A wall at the side `side` half a body ahead, at the feet or at the head,
// undoes a walking step.
void E001WallPush(CInstance* self, CInstance* other, double side, double s) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double speed = NumSelf(self, e001_move_speed);
    const double probe = x + side * NumSelf(self, e001_xsize) / 2;
    if (EnemySolid(self, other, probe, E001Foot(self) - (speed + 2)) ||
        EnemySolid(self, other, probe, y - (NumSelf(self, e001_hotspot) + NumSelf(self, e001_ysize) / 2)))
        Set(self, bv_x, Real(x - side * speed * s));
}

bool E001FootSolid(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, bv_x), half = NumSelf(self, e001_xsize) / 2, foot = E001Foot(self);
    return EnemySolid(self, other, x - half, foot) || EnemySolid(self, other, x + half, foot);
}

// Gravity, then out of the floor half a pixel at a time (8 pixels at most),
// then onto a whole pixel.
void E001Fall(CInstance* self, CInstance* other, double s) {
    const double gravity = NumSelf(self, e001_gravity_C);
    if (Lt(gravity, NumSelf(self, e001_gravity_MAX)))
        Set(self, e001_gravity_C, Real(gravity + NumSelf(self, e001_gravity_P) * s));
    Set(self, bv_y, Real(NumSelf(self, bv_y) + NumSelf(self, e001_gravity_C) * s));
    if (E001FootSolid(self, other)) {
        for (int32_t i = 0; i < 16; ++i) {
            if (!E001FootSolid(self, other)) break;
            Set(self, bv_y, Real(NumSelf(self, bv_y) - 0.5));
            Set(self, e001_gravity_C, Real(0));
        }
    }
    Set(self, bv_y, Call(self, other, fn_round, Get(self, bv_y)));
}

// The walker's own step: the decision wait, the attack, the walks with
// their wall push-backs, gravity and the animation.
void E001Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const double count = NumSelf(self, e001_count) + 1;
    Set(self, e001_count, Real(count));
    if (Eq(count, 1)) E001Face(self, px);
    if (Eq(NumSelf(self, en_frame_on), 1)) {
        if (Eq(NumSelf(self, e001_attack_on), 0))
            Set(self, e001_system_count, Real(NumSelf(self, e001_system_count) + s));
        if (EnemySlowRound(self, other, NumSelf(self, e001_system_count), 30 + NumSelf(self, e001_system_random)))
            E001Decide(self, px);
    }
    if (Ge(NumSelf(self, e001_system_count), 100 + NumSelf(self, e001_system_random))) {
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        const bool inReach = Lt(x - 96, px) && Lt(px, x + 96) && Lt(y - 48, py) && Lt(py, y + 48);
        if (inReach && Eq(NumSelf(self, e001_attack_on), 0)) {
            Set(self, e001_attack_on, Real(1));
            Set(self, e001_attack_count, Real(0));
        }
        if (Eq(NumSelf(self, e001_attack_on), 0)) {
            Set(self, e001_system_count, Real(0));
            E001NewRandom(self, other);
        }
    }
    if (Eq(NumSelf(self, e001_attack_on), 1)) E001Attack(self, other, px, s);
    if (Eq(NumSelf(self, e001_right_move), 1)) E001Walk(self, other, e001_right_move, 1, s);
    E001WallPush(self, other, 1, s);
    if (Eq(NumSelf(self, e001_left_move), 1)) E001Walk(self, other, e001_left_move, -1, s);
    E001WallPush(self, other, -1, s);
    E001Fall(self, other, s);
    Set(self, bv_image_xscale, Get(self, e001_dir));
    game::RunScript(vsl_Script_cnc_animation, self, other, Real(0));
}

} // namespace

// The walker's combat record (33 hit points, wind resistance fixed by
// where it was placed, the level's tiles), its walking and attack state,
// and the animation driver with the strike looping from frame 3.
void vsl_Object_NSenemy_0_001_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_001_Create_0");
    EnemyRecord(self, other,
                {.hp = 33, .kind = 1, .atk = 18, .experience = 1.5, .name = "baketanuki", .mp = EnemyRange{5.5, 6.2},
                 .attri = {5, 5, 5 + EnemySeeded(self, other, 3.9), 5, 5, 10, 5}, .terrain = true});
    frame.Line(1);
    Set(self, e001_xsize, Real(16));
    Set(self, e001_ysize, Real(48));
    Set(self, e001_hotspot, Real(8));
    Set(self, e001_count, Real(0));
    Set(self, en_frame_on, Real(0));
    Set(self, e001_move_speed, Real(2));
    Set(self, e001_system_count, Real(0));
    E001NewRandom(self, other);
    Set(self, e001_player_distance, Real(64));
    Set(self, e001_left_move, Real(0));
    Set(self, e001_right_move, Real(0));
    Set(self, e001_dir, Real(1));
    Set(self, e001_move_count, Real(0));
    Set(self, e001_gravity_C, Real(0));
    Set(self, e001_gravity_MAX, Real(8));
    Set(self, e001_gravity_P, Real(0.37));
    Set(self, e001_attack_on, Real(0));
    Set(self, e001_attack_count, Real(0));
    frame.Line(2);
    Set(self, en_sprite_anim, Real(k001Standing));
    Set(self, en_anim, Real(k001Walking));
    Set(self, en_animbool, Real(0));
    Set(self, en_temp_anim, Get(self, en_anim));
    for (const VarCell* state : {&en_anim_speed, &en_anim_point, &en_anim_count, &en_anim_frame_con})
        Set(self, *state, Real(0));
    Set(self, en_animloop, game::ArrayLiteral({Real(0), Real(0)}));
    Set(self, en_animloop, Real(k001Strike), 0);
    Set(self, en_animloop, Real(3), 1);
    Set(self, en_animloop, Real(15), 2);
    Set(self, en_animchan, game::ArrayLiteral({Real(1), Real(1)}));
}

// The common frame (depth behind the heroine, hit stop, the orbs before
// mini_status, the sword drop 6 of 7), then the walker's own step.
void vsl_Object_NSenemy_0_001_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_001_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyOrbs(self, other, 23, 4);
        EnemyStatusMarker(self, other);
        EnemySwordDrop(self, other, 6, 7);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    frame.Line(4);
    E001Behaviour(self, other);
}

// The body with its flash.
void vsl_Object_NSenemy_0_001_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_001_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyDrawBody(self, other);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_001_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_001_PreCreate_0");
    EnemyPreCreate(self, other);
}
