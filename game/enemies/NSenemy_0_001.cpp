// NSenemy_0_001, the ground walker of stage 0 ("baketanuki"): it stands on
// the floor under gravity, keeps about 64 pixels from the heroine with
// short walks towards or away from her, and winds up and strikes when she
// comes within 96 pixels across and 48 up or down. The strike is only an
// animation with a sound: it hurts by touch. It never walks off a ledge
// and is pushed back out of walls.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k001Standing = 476, k001Walking = 477, k001Strike = 478, k001WindUp = 479;
constexpr double k001StrikeSound = 22;

// The attack's timeline: turn at 1, wind-up pose, strike at 40, sound at
// 42, done at 75.
void E001Attack(CInstance* self, CInstance* other, double px, double s) {
    const double count = NumSelf(self, e001_attack_count) + s;
    Set(self, e001_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    if (!Eq(NumSelf(self, bv_sprite_index), k001Strike)) Set(self, en_sprite_anim, Real(k001WindUp));
    if (EnemySlowRound(self, other, count, 40)) Set(self, en_sprite_anim, Real(k001Strike));
    if (EnemySlowRound(self, other, count, 42))
        Call(self, other, fn_audio_play_sound, Real(k001StrikeSound), Real(10), Real(0));
    if (EnemySlowRound(self, other, count, 75)) {
        Set(self, e001_attack_on, Real(0));
        Set(self, en_sprite_anim, Real(k001Standing));
    }
}

// The walker's own step: the decision wait, the attack, the walks with
// their wall push-backs, gravity and the animation.
void E001Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const EnemyWalkerPoses poses{.cell = &en_sprite_anim, .stand = k001Standing, .run = k001Walking};
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s, poses);
    if (Ge(NumSelf(self, e001_system_count), 100 + NumSelf(self, e001_system_random))) {
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        const bool inReach = Lt(x - 96, px) && Lt(px, x + 96) && Lt(y - 48, py) && Lt(py, y + 48);
        if (inReach && Eq(NumSelf(self, e001_attack_on), 0)) {
            Set(self, e001_attack_on, Real(1));
            Set(self, e001_attack_count, Real(0));
        }
        if (Eq(NumSelf(self, e001_attack_on), 0)) {
            Set(self, e001_system_count, Real(0));
            EnemyWalkerNewRandom(self, other);
        }
    }
    if (Eq(NumSelf(self, e001_attack_on), 1)) E001Attack(self, other, px, s);
    EnemyWalkerWalks(self, other, s, poses);
    EnemyWalkerGravity(self, s);
    if (EnemyWalkerFootSolid(self, other)) EnemyWalkerLand(self, other, true);
    EnemyWalkerSettle(self, other);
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
    EnemyWalkerNewRandom(self, other);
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
