// NSenemy_0_039, the distance-keeping walker of stage 1: it keeps about 256
// pixels from the heroine, never walks off a ledge, and at the end of each
// cycle, while she stays at about its height, fires up to four horizontal
// knock-back shots (NSenemy_0_040) in a row.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k039Stand = 592, k039Walk = 593, k039Aim = 594, k039Fire = 595;
// The poses through the animation driver; the firing pose loops from
// frame 4 at 20 sixtieths of a frame a step.
constexpr EnemyStriker k039Poses{.standing = k039Stand, .walking = k039Walk, .windUp = k039Aim, .strike = k039Fire,
                                 .strikeAt = 40, .soundAt = 40, .endAt = 50, .sound = -1};

game::Var e039_attack_continuous("attack_continuous"), e039_set_dir("set_dir"), e039_loop_audio_1501("loop_audio_1501");

double E039(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

// At the end of a cycle, with her middle within 128 up or down: an attack
// of the streak (the fourth ends the streak with a new cycle); without, a
// new cycle.
void E039AttackChance(CInstance* self, CInstance* other, double py) {
    if (!Ge(E039(self, ew_system_count), 150 + E039(self, ew_system_random))) return;
    const double y = E039(self, bv_y);
    if (Lt(y - 128, py - 32) && Gt(y + 128, py - 32) && Eq(E039(self, ew_attack_on), 0)) {
        Set(self, ew_attack_on, Real(1));
        Set(self, ew_attack_count, Real(0));
        Set(self, e039_attack_continuous, Real(E039(self, e039_attack_continuous) + 1));
        if (Ge(E039(self, e039_attack_continuous), 4)) {
            Set(self, e039_attack_continuous, Real(0));
            Set(self, ew_system_count, Real(0));
            EnemyWalkerNewRandom(self, other);
        }
    }
    if (Eq(E039(self, ew_attack_on), 0)) {
        Set(self, ew_system_count, Real(0));
        EnemyWalkerNewRandom(self, other);
    }
}

// The attack's 50 steps: turn at 1, aim, the shot at 40 (38 pixels in
// front, 8 above, one depth nearer), back to standing at 50.
void E039Attack(CInstance* self, CInstance* other, double px, double s) {
    const double count = E039(self, ew_attack_count) + s;
    Set(self, ew_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    if (!Eq(E039(self, bv_sprite_index), k039Fire)) Set(self, en_sprite_anim, Real(k039Aim));
    if (EnemySlowRound(self, other, count, 40)) {
        Set(self, en_sprite_anim, Real(k039Fire));
        const double facing = E039(self, bv_image_xscale);
        const ScriptValue shot =
            Call(self, other, fn_instance_create_depth, Real(E039(self, bv_x) - 38 * facing),
                 Real(E039(self, bv_y) - 8), Real(E039(self, bv_depth) - 1), Real(obj_NSenemy_0_040));
        SetOf(IdOf(shot), e039_set_dir, Real(-90 * facing));
        SetOf(obj_audio_task, e039_loop_audio_1501, Real(1));
    }
    if (EnemySlowRound(self, other, count, 50)) {
        Set(self, ew_attack_on, Real(0));
        Set(self, en_sprite_anim, Real(k039Stand));
    }
}

void E039Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const EnemyWalkerPoses poses{.cell = &en_sprite_anim, .stand = k039Stand, .run = k039Walk};
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s, poses);
    // A walking decision also ends the streak.
    if (Eq(E039(self, en_frame_on), 1) &&
        EnemySlowRound(self, other, E039(self, ew_system_count), 30 + E039(self, ew_system_random)))
        Set(self, e039_attack_continuous, Real(0));
    E039AttackChance(self, other, py);
    if (Truthy(Get(self, ew_attack_on))) E039Attack(self, other, px, s);
    EnemyWalkerWalks(self, other, s, poses);
    EnemyWalkerGravity(self, s);
    if (EnemyWalkerFootSolid(self, other)) EnemyWalkerLand(self, other, true);
    EnemyWalkerSettle(self, other);
    game::RunScript(vsl_Script_cnc_animation, self, other, Real(0));
}

} // namespace

// The combat record (130 hit points, the third attribute's entry raised by
// where it was placed, double damage from the sixth), then the walker
// keeping 256 pixels off, its poses and no streak yet.
void vsl_Object_NSenemy_0_039_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_039_Create_0");
    EnemyRecord(self, other,
                {.hp = 130, .atk = 18, .experience = 2.8, .category = false,
                 .attri = {5, 5, 5 + EnemySeeded(self, other, 3.9), 5, 5, 10, 5}, .terrain = true});
    frame.Line(1);
    EnemyStrikerCreate(self, other, k039Poses);
    Set(self, ew_player_distance, Real(256));
    Set(self, en_animloop, Real(4), 1);
    Set(self, en_animloop, Real(20), 2);
    Set(self, e039_attack_continuous, Real(0));
}

// The common frame (depth behind the heroine; at death the orbs, the
// status marker and one bow in 25 kills; the hit stop ends the step), then
// the walker's own step.
void vsl_Object_NSenemy_0_039_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_039_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyOrbs(self, other, 30, 7);
        EnemyStatusMarker(self, other);
        EnemyItemDrop(self, other, "bow", 12, 25);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    frame.Line(4);
    E039Behaviour(self, other);
}

// The body with its flash.
void vsl_Object_NSenemy_0_039_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_039_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyDrawBody(self, other);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_039_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_039_PreCreate_0");
    EnemyPreCreate(self, other);
}
