// NSenemy_0_038, the boomerang walker of stage 1: it keeps about 192
// pixels from the heroine and, at the end of each cycle when she is at
// about its height, winds up with a humming glow and throws its returning
// shot (NSenemy_0_042); its cycle goes on only once it has caught the shot
// again. Killed while the shot is out, it takes the shot with it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k038Rest = 596, k038Walk = 597, k038WindUp = 598, k038Throw = 599, k038Glow = 601;
constexpr double k038ThrowSound = 105, k038CatchSound = 70, k038ShotBreak = 421;
constexpr double k038White = 16777215;
// The poses through the animation driver; the throw loops from frame 2.
constexpr EnemyStriker k038Poses{.standing = k038Rest, .walking = k038Walk, .windUp = k038WindUp,
                                 .strike = k038Throw, .strikeAt = 50, .soundAt = 50, .endAt = 0,
                                 .sound = k038ThrowSound};

game::Var e038_bullet_ob("bullet_ob"), e038_set_dir("set_dir"), e038_master_ob("master_ob"),
    e038_move_count("move_count");

double E038(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

bool E038ShotOut(CInstance* self, CInstance* other) {
    const ScriptValue shot = Get(self, e038_bullet_ob);
    return !Eq(Num(shot), -1) && Truthy(Call(self, other, fn_instance_exists, shot));
}

// At its death: an effect where the shot was, one depth in front of it,
// and the shot gone.
void E038TakeShot(CInstance* self, CInstance* other) {
    if (!E038ShotOut(self, other)) return;
    const int32_t shot = IdOf(Get(self, e038_bullet_ob));
    const int32_t effect =
        IdOf(Call(self, other, fn_instance_create_depth, GetOf(self, shot, bv_x), GetOf(self, shot, bv_y),
                  Real(Num(GetOf(self, shot, bv_depth)) - 1), Real(obj_total_effect_ob)));
    SetOf(effect, bv_sprite_index, Real(k038ShotBreak));
    Call(self, other, fn_instance_destroy, Real(shot));
}

// At the end of a cycle, with her middle within 128 up or down: the
// wind-up; without, a new cycle.
void E038AttackChance(CInstance* self, CInstance* other, double py) {
    if (!Ge(E038(self, ew_system_count), 150 + E038(self, ew_system_random))) return;
    const double y = E038(self, bv_y);
    if (Lt(y - 128, py - 32) && Lt(py - 32, y + 128) && Eq(E038(self, ew_attack_on), 0)) {
        Set(self, ew_attack_on, Real(1));
        Set(self, ew_attack_count, Real(0));
        Set(self, ew_system_count, Real(0));
        EnemyWalkerNewRandom(self, other);
    }
    if (Eq(E038(self, ew_attack_on), 0)) {
        Set(self, ew_system_count, Real(0));
        EnemyWalkerNewRandom(self, other);
    }
}

// The throw straight ahead, 20 pixels in front and 7 below.
void E038Throw(CInstance* self, CInstance* other) {
    Set(self, en_sprite_anim, Real(k038Throw));
    const double facing = E038(self, bv_image_xscale);
    const ScriptValue shot =
        Call(self, other, fn_instance_create_depth, Real(E038(self, bv_x) - 20 * facing), Real(E038(self, bv_y) + 7),
             Real(E038(self, bv_depth) - 1), Real(obj_NSenemy_0_042));
    SetOf(IdOf(shot), e038_set_dir, Real(-90 * facing));
    SetOf(IdOf(shot), bv_image_xscale, Real(facing));
    SetOf(IdOf(shot), e038_master_ob, Get(self, bv_id));
    Set(self, e038_bullet_ob, shot);
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(k038ThrowSound), Real(10), Real(0));
}

// The attack: turn at 1, the wind-up with its hum to 50, the throw at 50,
// and the catch once the shot is back within 16 pixels after 60 steps.
void E038Attack(CInstance* self, CInstance* other, double px, double py, double s) {
    const double count = E038(self, ew_attack_count) + s;
    Set(self, ew_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    if (!Eq(E038(self, bv_sprite_index), k038Throw)) Set(self, en_sprite_anim, Real(k038WindUp));
    if (Lt(count, 50)) EnemyShotHum(self, other, px, py);
    if (EnemySlowRound(self, other, count, 50)) E038Throw(self, other);
    if (!Ge(count, 50) || !E038ShotOut(self, other)) return;
    const ScriptValue shot = Get(self, e038_bullet_ob);
    if (!Ge(Num(GetOf(self, IdOf(shot), e038_move_count)), 60)) return;
    if (!Truthy(Call(self, other, fn_collision_circle, Get(self, bv_x), Get(self, bv_y), Real(16), shot, Real(0), Real(0))))
        return;
    Call(self, other, fn_instance_destroy, shot);
    Set(self, ew_attack_on, Real(0));
    Set(self, en_sprite_anim, Real(k038Rest));
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(k038CatchSound), Real(10), Real(0));
    Set(self, e038_bullet_ob, Real(-1));
}

void E038Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const EnemyWalkerPoses poses{.cell = &en_sprite_anim, .stand = k038Rest, .run = k038Walk};
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s, poses);
    E038AttackChance(self, other, py);
    if (Truthy(Get(self, ew_attack_on))) E038Attack(self, other, px, py, s);
    EnemyWalkerWalks(self, other, s, poses);
    EnemyWalkerGravity(self, s);
    if (EnemyWalkerFootSolid(self, other)) EnemyWalkerLand(self, other, true);
    EnemyWalkerSettle(self, other);
    game::RunScript(vsl_Script_cnc_animation, self, other, Real(0));
    Set(self, en_anim_count, Real(E038(self, en_anim_count) + 1));
}

} // namespace

// The combat record (100 hit points, the sixth attribute's entry lowered
// by where it was placed), then the walker keeping 192 pixels off, its
// poses through the animation driver (the throw looping from frame 2) and
// no shot out.
void vsl_Object_NSenemy_0_038_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_038_Create_0");
    EnemyRecord(self, other,
                {.hp = 100, .atk = 18, .experience = 3, .category = false,
                 .attri = {5, 5, 5, 5, 5, 10 - EnemySeeded(self, other, 3.9), 5}, .terrain = true});
    frame.Line(1);
    EnemyStrikerCreate(self, other, k038Poses);
    Set(self, ew_player_distance, Real(192));
    Set(self, en_animloop, Real(2), 1);
    Set(self, e038_bullet_ob, Real(-1));
}

// The common frame (depth behind the heroine; at death the orbs, the
// status marker, the shot taken along and one sword in 20 kills; the hit
// stop ends the step), then the walker's own step.
void vsl_Object_NSenemy_0_038_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_038_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyOrbs(self, other, 27, 7);
        EnemyStatusMarker(self, other);
        E038TakeShot(self, other);
        EnemyItemDrop(self, other, "sword", 19, 20);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    frame.Line(4);
    E038Behaviour(self, other);
}

// The wind-up's glow under the body (no shake, no flash), then the body.
void vsl_Object_NSenemy_0_038_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_038_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    if (Eq(E038(self, bv_sprite_index), k038WindUp)) {
        const double facing = E038(self, bv_image_xscale);
        Call(self, other, fn_draw_sprite_ext, Real(k038Glow), Real(static_cast<int32_t>(E038(self, en_anim_count) * 0.5)),
             Real(E038(self, bv_x) - facing), Real(E038(self, bv_y) + 6), Real(facing), Real(1), Real(0),
             Real(k038White), Real(1));
    }
    EnemyDrawBody(self, other);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_038_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_038_PreCreate_0");
    EnemyPreCreate(self, other);
}
