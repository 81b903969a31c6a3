// NSenemy_0_000, the hovering flier of stage 0 ("nekomata"): it hangs
// beside and above the heroine, drifting with limited acceleration towards
// a wandering station point 96 pixels to her side and 70 above her, and
// after ten steps close to her (at most 40 pixels above) it holds still,
// cues a sound and swoops 135 pixels through her. It passes through walls,
// hurts only by touch and trails three fading copies of itself.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_000 {

constexpr double kHoverSprite = 486, kSwoopSprite = 487;
constexpr double kCueSound = 105;

// Eases a velocity towards 2 % of the remaining distance: speeding up by at
// most `accel` a step, slowing down at once.
double Approach(double velocity, double target, double from, double accel) {
    const double d = (target - from) * 0.02;
    if (Lt(std::fabs(velocity), std::fabs(d))) {
        if (Lt(d, 0)) velocity -= accel;
        if (Gt(d, 0)) velocity += accel;
        return velocity;
    }
    return d;
}

// Hovering: faces the heroine, drifts towards its station and counts the
// time spent in the trigger zone.
void Hover(Ev& e, double s) {
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double r = e[random_r_];
    e[move_dis_y] = py - 70 + 64 * cos360(e, r);
    if (Eq(e[bv_image_xscale], 1)) {
        e[move_dis_x] = px + 96 + 16 * sin360(e, r);
    } else {
        e[move_dis_x] = px - 96 + 16 * sin360(e, r);
    }
    const double tx = e[temp_x], ty = e[temp_y];
    e[move_x] = Approach(e[move_x], e[move_dis_x], tx, 0.1 * s);
    e[move_y] = Approach(e[move_y], e[move_dis_y], ty, 0.05 * s);
    if (Le(px - 112, tx) && Le(tx, px + 112) && Le(py - 40, ty) && Le(ty, py)) e[attack_count] += s;
    if (Ge(e[attack_count], 10)) {
        e[attack_count] = 0;
        e[attack] = 1;
    }
    e[bv_sprite_index] = kHoverSprite;
    e[huwahuwa_round] += s;
}

// The swoop: still until step 40, then the lunge eases through the heroine;
// at its end the base point moves to where the flier is.
void Swoop(Ev& e, double s) {
    e[move_x] = 0;
    e[move_y] = 0;
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (Ge(count, 40)) {
        if (Eq(count, 40)) e.call(fn_audio_play_sound, kCueSound, 10, 0);
        const double phase = e[attack_sin];
        e[attack_sin] = phase + (180 - phase) * 0.017 * s;
        e[knockback_dir] = e[bv_image_xscale];
        if (Ge(e[attack_sin], 90)) {
            const double bob = e[huwahuwa_round];
            e[attack_sin] = 0;
            e[attack] = 0;
            e[temp_x] = e[bv_x] - 5 * sin360(e, bob);
            e[temp_y] = e[bv_y] - 10 * cos360(e, 2 * bob);
            e[move_x] = 0;
            e[move_y] = 0;
            e[attack_count] = 0;
            e[knockback_dir] = 0;
        }
    }
    e[bv_sprite_index] = kSwoopSprite;
}

// The flier's own step, while awake: hover or swoop, then the position
// from the base point, the bobbing and the lunge.
void Behaviour(Ev& e) {
    if (!Eq(e[frame_on], 1)) return;
    const double s = global[slow_speed];
    if (Eq(e[attack], 0)) {
        Hover(e, s);
    } else {
        Swoop(e, s);
    }
    e[random_r_] += 2 * s;
    e[temp_x] += e[move_x] * s;
    e[temp_y] += e[move_y] * s;
    const double bob = e[huwahuwa_round];
    e[bv_x] = e[temp_x] + 5 * sin360(e, bob) - 135 * sin360(e, e[attack_sin]) * e[bv_image_xscale];
    e[bv_y] = e[temp_y] + 10 * cos360(e, 2 * bob);
}

// The trail, awake or not.
void Trail(Ev& e) {
    EnemyTrailPush(e, 15);
}

// The flier's combat record (28 hit points, wind resistance fixed by where
// it was placed), its station and swoop state and its after-image rings.
extern "C" void vsl_Object_NSenemy_0_000_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 28,
                    .kind = 2,
                    .atk = 15,
                    .experience = 1,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {2 + EnemySeeded(e, 3.9), 5, 5, 5, 5, 5, 0}});
    e.line(1);
    e[frame_on] = 0;
    e[attack] = 0;
    e[attack_sin] = 0;
    e[attack_count] = 0;
    e[random_r_] = random_range(e, 0, 360);
    e[move_dis_x] = 0;
    e[move_dis_y] = 0;
    e[move_x] = 0;
    e[move_y] = 0;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[huwahuwa_round] = 0;
    for (const VarCell* ring : {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y,
                                &afterarray_xscale, &afterarray_yscale})
        e[*ring] = game::ArrayLiteral({0});
    e[knockback_dir] = 0;
}

// Nothing to release: the death and the cell change destroy it through
// this empty event.
extern "C" void vsl_Object_NSenemy_0_000_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// The common frame (flier depth 0, hit stop, mini_status before the orbs,
// the sword drop 7 of 8), then hover or swoop while awake, and the trail
// on every step that passes the gates, awake or not.
extern "C" void vsl_Object_NSenemy_0_000_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 20,
                                 .coins = 3,
                                 .marker = EnemyMarker::BeforeOrbs,
                                 .drop = {.kind = "sword", .count = 7, .every = 8, .swordsFirst = true}},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = Behaviour,
                       .after = Trail});
}

// The copies 12, 8 and 4 steps old, then the body with its flash.
KK_EVENT_OF(NSenemy_0_000, Draw_0, EnemyDraw(e, {.at = {12, 8, 4}, .guard = &afterarray_x}))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_000, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_000
