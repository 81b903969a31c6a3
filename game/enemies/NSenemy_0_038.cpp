// NSenemy_0_038, the boomerang walker of stage 1: it keeps about 192
// pixels from the heroine and, at the end of each cycle when she is at
// about its height, winds up with a humming glow and throws its returning
// shot (NSenemy_0_042); its cycle goes on only once it has caught the shot
// again. Killed while the shot is out, it takes the shot with it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_038 {

constexpr double kRest = 596, kWalk = 597, kWindUp = 598, kThrow = 599, kGlow = 601;
constexpr double kThrowSound = 105, kCatchSound = 70, kShotBreak = 421;
constexpr double kWhite = 16777215;
// The poses through the animation driver; the throw loops from frame 2.
constexpr EnemyStriker kPoses{.standing = kRest,
                              .walking = kWalk,
                              .windUp = kWindUp,
                              .strike = kThrow,
                              .strikeAt = 50,
                              .soundAt = 50,
                              .endAt = 0,
                              .sound = kThrowSound};

game::Var bullet_ob("bullet_ob");

// Is its shot out: thrown and still there?
bool ShotOut(Ev& e) {
    const ScriptValue shot = e[bullet_ob];
    return !Eq(Num(shot), -1) && e.call(fn_instance_exists, shot);
}

// At its death: an effect where the shot was, one depth in front of it,
// and the shot gone.
void TakeShot(Ev& e) {
    if (!ShotOut(e)) return;
    const int32_t shot = IdOf(e[bullet_ob]);
    const int32_t effect =
        e.create(e.of(shot)[bv_x], e.of(shot)[bv_y], e.of(shot)[bv_depth] - 1, obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = kShotBreak;
    e.call(fn_instance_destroy, shot);
}

// At the end of a cycle, with her middle within 128 up or down: the
// wind-up; without, a new cycle.
void AttackChance(Ev& e, double py) {
    if (!Ge(e[system_count], 150 + e[system_random])) return;
    const double y = e[bv_y];
    if (Lt(y - 128, py - 32) && Lt(py - 32, y + 128) && Eq(e[attack_on], 0)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
        e[system_count] = 0;
        EnemyWalkerNewRandom(e);
    }
    if (Eq(e[attack_on], 0)) {
        e[system_count] = 0;
        EnemyWalkerNewRandom(e);
    }
}

// The throw straight ahead, 20 pixels in front and 7 below.
void Throw(Ev& e) {
    e[sprite_anim] = kThrow;
    const double facing = e[bv_image_xscale];
    const CValue shot = e.call(fn_instance_create_depth, e[bv_x] - 20 * facing, e[bv_y] + 7, e[bv_depth] - 1,
                               obj_NSenemy_0_042);
    e.of(IdOf(shot))[set_dir] = -90 * facing;
    e.of(IdOf(shot))[bv_image_xscale] = facing;
    e.of(IdOf(shot))[master_ob] = e[bv_id];
    e[bullet_ob] = shot;
    e.callIfPresent(fn_audio_play_sound, kThrowSound, 10, 0);
}

// The attack: turn at 1, the wind-up with its hum to 50, the throw at 50,
// and the catch once the shot is back within 16 pixels after 60 steps.
void Attack(Ev& e, double px, double py, double s) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    if (!Eq(e[bv_sprite_index], kThrow)) e[sprite_anim] = kWindUp;
    if (Lt(count, 50)) EnemyShotHum(e, px, py);
    if (EnemySlowRound(e, count, 50)) Throw(e);
    if (!Ge(count, 50) || !ShotOut(e)) return;
    const ScriptValue shot = e[bullet_ob];
    if (!Ge(e.of(IdOf(shot))[move_count], 60)) return;
    if (!e.call(fn_collision_circle, e[bv_x], e[bv_y], 16, shot, 0, 0)) return;
    e.call(fn_instance_destroy, shot);
    e[attack_on] = 0;
    e[sprite_anim] = kRest;
    e.callIfPresent(fn_audio_play_sound, kCatchSound, 10, 0);
    e[bullet_ob] = -1;
}

// The walker's own step: first facing, distance keeping, the throw
// chance and the attack, the walks with their push-outs, gravity, the
// landing, the animation and the glow's count.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const EnemyWalkerPoses poses{.cell = &sprite_anim, .stand = kRest, .run = kWalk};
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s, poses);
    AttackChance(e, py);
    if (e[attack_on]) Attack(e, px, py, s);
    EnemyWalkerWalks(e, s, poses);
    EnemyWalkerGravity(e, s);
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
    EnemyWalkerSettle(e);
    e.script(vsl_Script_cnc_animation, 0);
    e[anim_count] += 1;
}

// The combat record (100 hit points, the sixth attribute's entry lowered
// by where it was placed), then the walker keeping 192 pixels off, its
// poses through the animation driver (the throw looping from frame 2) and
// no shot out.
extern "C" void vsl_Object_NSenemy_0_038_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 100,
                    .atk = 18,
                    .experience = 3,
                    .category = false,
                    .attri = {5, 5, 5, 5, 5, 10 - EnemySeeded(e, 3.9), 5},
                    .terrain = true});
    e.line(1);
    EnemyStrikerCreate(e, kPoses);
    e[player_distance] = 192;
    e[animloop][1] = 2;
    e[bullet_ob] = -1;
}

// The common frame (depth behind the heroine; at death the orbs, the
// status marker, the shot taken along and one sword in 20 kills; the hit
// stop ends the step), then the walker's own step.
extern "C" void vsl_Object_NSenemy_0_038_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 27,
                                 .coins = 7,
                                 .marker = EnemyMarker::AfterOrbs,
                                 .own = TakeShot,
                                 .drop = {.kind = "sword", .count = 19, .every = 20}},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = Behaviour});
}

// The wind-up's glow under the body (no shake, no flash), then the body.
extern "C" void vsl_Object_NSenemy_0_038_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    if (Eq(e[bv_sprite_index], kWindUp)) {
        const double facing = e[bv_image_xscale];
        e.call(fn_draw_sprite_ext, kGlow, static_cast<int32_t>(e[anim_count] * 0.5), e[bv_x] - facing,
               e[bv_y] + 6, facing, 1, 0, kWhite, 1);
    }
    EnemyDrawBody(e);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_038, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_038
