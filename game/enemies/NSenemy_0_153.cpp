// NSenemy_0_153, the tailed walker of stage 3 ("baketanuki"): a small
// walker that keeps about 256 pixels from the heroine, always facing her,
// with a tail of nine swaying segments behind it. When its cycle ends with
// her middle within 128 pixels up or down it holds its tail still and, 40
// steps later, fires one homing shot from the tail's tip, along the tip's
// direction.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_153 {

constexpr double kStanding = 755, kWalking = 756, kSegment = 757, kTip = 758;
constexpr double kShotSound = 18;
constexpr EnemyWalkerPoses kPoses{.cell = &sprite_anim, .stand = kStanding, .run = kWalking};

game::Var tail_rot("tail_rot"), tail_dir("tail_dir");

// At the end of a cycle: with her middle within 128 up or down the attack
// starts; a new cycle with a new random part either way.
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

// The attack: the homing shot from the tail's tip at 40, done at 80; the
// tail sways only while no attack runs.
void Attack(Ev& e, double s) {
    if (!e[attack_on]) {
        e[tail_rot] += 3;
        return;
    }
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (Eq(count, 40)) {
        const int32_t shot = e.create(e[tail_x], e[tail_y], 0, obj_NSenemy_0_114);
        e.of(shot)[set_dir] = e[tail_dir];
        PlaySound(e, kShotSound);
    }
    if (Eq(count, 80)) {
        e[attack_count] = 0;
        e[attack_on] = 0;
    }
}

// The walker's own step: first facing, distance keeping, the attack
// chance and the attack, the walks with their push-outs, gravity, the
// landing, the snap and the animation.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s, kPoses);
    AttackChance(e, e.of(obj_player)[_y]);
    Attack(e, s);
    EnemyWalkerWalks(e, s, kPoses);
    EnemyWalkerGravity(e, s);
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
    EnemyWalkerSettle(e);
    e.script(vsl_Script_cnc_animation, 0);
}

// The combat record (450 hit points, weak to the first two attributes), a
// small body keeping 256 pixels at 1.5 a step, the tail at rest with its
// tip on the walker, and the animation driver standing.
extern "C" void vsl_Object_NSenemy_0_153_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 450,
                    .kind = 1,
                    .atk = 35,
                    .experience = 4.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {8, 8, 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerBody(e, {.ysize = 16, .moveSpeed = 1.5, .distance = 256});
    e[attack_on] = 0;
    e[attack_count] = 0;
    SetVars(e, {{tail_rot, 0}, {tail_x, e[bv_x]}, {tail_y, e[bv_y]}, {tail_dir, 0}});
    EnemyWalkerAnimation(e, kStanding, {1, 4, 20});
}

// The common frame (behind the heroine, the orbs), then its own step.
extern "C" void vsl_Object_NSenemy_0_153_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 42, .coins = 12},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The tail behind the body, nine segments from just behind it, each bent
// 20 degrees more and swaying; the last drawn position of its tip is where
// the shot leaves from. Then the body with its flash (not the tail's).
extern "C" void vsl_Object_NSenemy_0_153_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    const double facing = e[bv_image_xscale], sway = e[tail_rot];
    double tx = e[bv_x] + 10 * facing, ty = e[bv_y] - 5;
    for (int32_t i = 0; i <= 8; ++i) {
        const double a = (135 + 20 * i + 12 * sin360(e, sway + 16 * i)) * facing;
        const bool tip = i == 8;
        e.call(fn_draw_sprite_ext, tip ? kTip : kSegment, tip ? 0 : i % 2, tx + e[dmage_shockwave], ty,
               facing, 1, a + 90 * facing, 16777215, 1);
        tx += 10 * sin360(e, a);
        ty += 10 * cos360(e, a);
        if (tip) SetVars(e, {{tail_x, tx}, {tail_y, ty}, {tail_dir, a}});
    }
    EnemyDrawBody(e);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_153, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_153
