// NSenemy_0_004, the fire-spitting walker of stage 0 ("baketanuki"): it
// keeps about 64 pixels from the heroine with short walks, and when a
// cycle ends with her within 256 pixels across and 96 up or down and its
// cool-down has run out, it stops and spits one fire shot along the ground
// towards the side it faces, then rests for up to 200 steps.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_004 {

constexpr double kStand = 511, kRun = 512, kAttack = 513;
constexpr double kSpitSound = 12, kFireSound = 148;

// The attack chance at the end of a cycle: during the cool-down only a new
// cycle (same random part); otherwise, with the heroine within 256 across
// and 96 up or down, the attack starts and holds the cycle, else a new
// cycle with a new random part.
void AttackChance(Ev& e, double px, double py) {
    if (!Ge(e[system_count], 100 + e[system_random])) return;
    if (Gt(e[attack_interval], 0)) {
        e[system_count] = 0;
        return;
    }
    const double x = e[bv_x], y = e[bv_y];
    if (Gt(x + 256, px) && Lt(x - 256, px) && Lt(y - 96, py) && Gt(y + 96, py) && Eq(e[attack_on], 0)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
    }
    if (Eq(e[attack_on], 0)) {
        e[system_count] = 0;
        EnemyWalkerNewRandom(e);
    }
}

// The spit: the shot 24 pixels in front of its mouth and 11 up, flying the
// way the walker faced when the attack began, with a shake and two sounds.
void Fire(Ev& e) {
    e.call(fn_audio_play_sound, kSpitSound, 10, 0);
    const double facing = e[bv_image_xscale];
    const int32_t shot = e.create(e[bv_x] - 24 * facing, e[bv_y] - 11, e[bv_depth] - 1, obj_NSenemy_0_005);
    e.of(shot)[set_dir] = -90 * facing;
    e.script(vsl_Script_window_shake, 5);
    e.call(fn_audio_play_sound, kFireSound, 10, 0);
}

// The attack's timeline: turn at 1, the spitting pose until 45, the shot
// at 45, done at 90 with a new cool-down.
void Attack(Ev& e, double px, double s) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    if (Le(count, 45)) e[bv_sprite_index] = e[attack];
    if (EnemySlowRound(e, count, 45)) Fire(e);
    if (Ge(count, 90)) {
        e[bv_sprite_index] = e[stand];
        e[attack_count] = 0;
        e[attack_on] = 0;
        e[attack_interval] = e.call(fn_round, random_range(e, 0, 200));
    }
}

// The walker's own step: first facing, distance keeping, the cool-down,
// the attack chance and the attack, the walks with their push-outs, gravity
// and the landing.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s);
    const double rest = e[attack_interval];
    if (Gt(rest, 0)) e[attack_interval] = rest - s;
    AttackChance(e, px, py);
    if (Eq(e[attack_on], 1)) Attack(e, px, s);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
    EnemyWalkerSettle(e);
}

// The walker's combat record (40 hit points, no resistance to fire, wind
// fixed by where it was placed, the level's tiles), its walking and attack
// state and no cool-down.
extern "C" void vsl_Object_NSenemy_0_004_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 40,
                    .kind = 1,
                    .atk = 20,
                    .experience = 2.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {5, 0, 4 + EnemySeeded(e, 2.9), 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerCreate(e, {kStand, kRun, kAttack});
    e[attack_interval] = 0;
}

// The common frame (depth behind the heroine, the orbs, no hit stop), then
// the walker's own step.
extern "C" void vsl_Object_NSenemy_0_004_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 20, .coins = 7},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_004, Draw_0, EnemyDraw(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_004, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_004
