// NSenemy_0_004, the fire-spitting walker of stage 0 ("baketanuki"): it
// keeps about 64 pixels from the heroine with short walks, and when a
// cycle ends with her within 256 pixels across and 96 up or down and its
// cool-down has run out, it stops and spits one fire shot along the ground
// towards the side it faces, then rests for up to 200 steps.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e004_attack_interval("attack_interval"), e004_set_dir("set_dir");

constexpr double k004Stand = 511, k004Run = 512, k004Attack = 513;
constexpr double k004SpitSound = 12, k004FireSound = 148;

// The attack chance at the end of a cycle: during the cool-down only a new
// cycle (same random part); otherwise, with the heroine within 256 across
// and 96 up or down, the attack starts and holds the cycle, else a new
// cycle with a new random part.
void E004AttackChance(CInstance* self, CInstance* other, double px, double py) {
    if (!Ge(NumSelf(self, ew_system_count), 100 + NumSelf(self, ew_system_random))) return;
    if (Gt(NumSelf(self, e004_attack_interval), 0)) {
        Set(self, ew_system_count, Real(0));
        return;
    }
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (Gt(x + 256, px) && Lt(x - 256, px) && Lt(y - 96, py) && Gt(y + 96, py) &&
        Eq(NumSelf(self, ew_attack_on), 0)) {
        Set(self, ew_attack_on, Real(1));
        Set(self, ew_attack_count, Real(0));
    }
    if (Eq(NumSelf(self, ew_attack_on), 0)) {
        Set(self, ew_system_count, Real(0));
        EnemyWalkerNewRandom(self, other);
    }
}

// The spit: the shot 24 pixels in front of its mouth and 11 up, flying the
// way the walker faced when the attack began, with a shake and two sounds.
void E004Fire(CInstance* self, CInstance* other) {
    Call(self, other, fn_audio_play_sound, Real(k004SpitSound), Real(10), Real(0));
    const double facing = NumSelf(self, bv_image_xscale);
    const ScriptValue shot =
        Call(self, other, fn_instance_create_depth, Real(NumSelf(self, bv_x) - 24 * facing),
             Real(NumSelf(self, bv_y) - 11), Real(NumSelf(self, bv_depth) - 1), Real(obj_NSenemy_0_005));
    SetOf(IdOf(shot), e004_set_dir, Real(-90 * facing));
    game::RunScript(vsl_Script_window_shake, self, other, Real(5));
    Call(self, other, fn_audio_play_sound, Real(k004FireSound), Real(10), Real(0));
}

// The attack's timeline: turn at 1, the spitting pose until 45, the shot
// at 45, done at 90 with a new cool-down.
void E004Attack(CInstance* self, CInstance* other, double px, double s) {
    const double count = NumSelf(self, ew_attack_count) + s;
    Set(self, ew_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    if (Le(count, 45)) Set(self, bv_sprite_index, Get(self, en_attack));
    if (EnemySlowRound(self, other, count, 45)) E004Fire(self, other);
    if (Ge(count, 90)) {
        Set(self, bv_sprite_index, Get(self, ew_stand));
        Set(self, ew_attack_count, Real(0));
        Set(self, ew_attack_on, Real(0));
        Set(self, e004_attack_interval,
            Call(self, other, fn_round, Call(self, other, fn_random_range, Real(0), Real(200))));
    }
}

// The walker's own step: first facing, distance keeping, the cool-down,
// the attack chance and the attack, the walks with their push-outs, gravity
// and the landing.
void E004Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s);
    const double rest = NumSelf(self, e004_attack_interval);
    if (Gt(rest, 0)) Set(self, e004_attack_interval, Real(rest - s));
    E004AttackChance(self, other, px, py);
    if (Eq(NumSelf(self, ew_attack_on), 1)) E004Attack(self, other, px, s);
    EnemyWalkerWalks(self, other, s);
    EnemyWalkerGravity(self, s);
    if (EnemyWalkerFootSolid(self, other)) EnemyWalkerLand(self, other, true);
    EnemyWalkerSettle(self, other);
}

} // namespace

// The walker's combat record (40 hit points, no resistance to fire, wind
// fixed by where it was placed, the level's tiles), its walking and attack
// state and no cool-down.
void vsl_Object_NSenemy_0_004_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_004_Create_0");
    EnemyRecord(self, other,
                {.hp = 40, .kind = 1, .atk = 20, .experience = 2.5, .name = "baketanuki", .mp = EnemyRange{5.5, 6.2},
                 .attri = {5, 0, 4 + EnemySeeded(self, other, 2.9), 5, 5, 5, 5}, .terrain = true});
    frame.Line(1);
    EnemyWalkerCreate(self, other, {k004Stand, k004Run, k004Attack});
    Set(self, e004_attack_interval, Real(0));
}

// The common frame (depth behind the heroine, the orbs, no hit stop), then
// the walker's own step.
void vsl_Object_NSenemy_0_004_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_004_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 20, 7);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    frame.Line(4);
    E004Behaviour(self, other);
}

// The body with its flash.
void vsl_Object_NSenemy_0_004_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_004_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyDrawBody(self, other);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_004_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_004_PreCreate_0");
    EnemyPreCreate(self, other);
}
