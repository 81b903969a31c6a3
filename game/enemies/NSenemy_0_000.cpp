// NSenemy_0_000, the hovering flier of stage 0 ("nekomata"): it hangs
// beside and above the heroine, drifting with limited acceleration towards
// a wandering station point 96 pixels to her side and 70 above her, and
// after ten steps close to her (at most 40 pixels above) it holds still,
// cues a sound and swoops 135 pixels through her. It passes through walls,
// hurts only by touch and trails three fading copies of itself.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k000HoverSprite = 486, k000SwoopSprite = 487;
constexpr double k000CueSound = 105;

// Eases a velocity towards 2 % of the remaining distance: speeding up by at
// most `accel` a step, slowing down at once.
double E000Approach(double velocity, double target, double from, double accel) {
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
void E000Hover(CInstance* self, CInstance* other, double s) {
    game::RunScript(vsl_Script_enemy_direction, self, other);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const double r = NumSelf(self, e000_random_r);
    Set(self, e000_move_dis_y, Real(py - 70 + 64 * EnemyCos360(self, other, r)));
    if (Eq(NumSelf(self, bv_image_xscale), 1)) {
        Set(self, e000_move_dis_x, Real(px + 96 + 16 * EnemySin360(self, other, r)));
    } else {
        Set(self, e000_move_dis_x, Real(px - 96 + 16 * EnemySin360(self, other, r)));
    }
    const double tx = NumSelf(self, e000_temp_x), ty = NumSelf(self, e000_temp_y);
    Set(self, e000_move_x, Real(E000Approach(NumSelf(self, e000_move_x), NumSelf(self, e000_move_dis_x), tx, 0.1 * s)));
    Set(self, e000_move_y, Real(E000Approach(NumSelf(self, e000_move_y), NumSelf(self, e000_move_dis_y), ty, 0.05 * s)));
    if (Le(px - 112, tx) && Le(tx, px + 112) && Le(py - 40, ty) && Le(ty, py))
        Set(self, e000_attack_count, Real(NumSelf(self, e000_attack_count) + s));
    if (Ge(NumSelf(self, e000_attack_count), 10)) {
        Set(self, e000_attack_count, Real(0));
        Set(self, en_attack, Real(1));
    }
    Set(self, bv_sprite_index, Real(k000HoverSprite));
    Set(self, e000_huwahuwa_round, Real(NumSelf(self, e000_huwahuwa_round) + s));
}

// The swoop: still until step 40, then the lunge eases through the heroine;
// at its end the base point moves to where the flier is.
void E000Swoop(CInstance* self, CInstance* other, double s) {
    Set(self, e000_move_x, Real(0));
    Set(self, e000_move_y, Real(0));
    const double count = NumSelf(self, e000_attack_count) + s;
    Set(self, e000_attack_count, Real(count));
    if (Ge(count, 40)) {
        if (Eq(count, 40)) Call(self, other, fn_audio_play_sound, Real(k000CueSound), Real(10), Real(0));
        const double phase = NumSelf(self, e000_attack_sin);
        Set(self, e000_attack_sin, Real(phase + (180 - phase) * 0.017 * s));
        Set(self, en_knockback_dir, Get(self, bv_image_xscale));
        if (Ge(NumSelf(self, e000_attack_sin), 90)) {
            const double bob = NumSelf(self, e000_huwahuwa_round);
            Set(self, e000_attack_sin, Real(0));
            Set(self, en_attack, Real(0));
            Set(self, e000_temp_x, Real(NumSelf(self, bv_x) - 5 * EnemySin360(self, other, bob)));
            Set(self, e000_temp_y, Real(NumSelf(self, bv_y) - 10 * EnemyCos360(self, other, 2 * bob)));
            Set(self, e000_move_x, Real(0));
            Set(self, e000_move_y, Real(0));
            Set(self, e000_attack_count, Real(0));
            Set(self, en_knockback_dir, Real(0));
        }
    }
    Set(self, bv_sprite_index, Real(k000SwoopSprite));
}

// The flier's own step, while awake: hover or swoop, then the position
// from the base point, the bobbing and the lunge.
void E000Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    if (Eq(NumSelf(self, en_attack), 0)) {
        E000Hover(self, other, s);
    } else {
        E000Swoop(self, other, s);
    }
    Set(self, e000_random_r, Real(NumSelf(self, e000_random_r) + 2 * s));
    Set(self, e000_temp_x, Real(NumSelf(self, e000_temp_x) + NumSelf(self, e000_move_x) * s));
    Set(self, e000_temp_y, Real(NumSelf(self, e000_temp_y) + NumSelf(self, e000_move_y) * s));
    const double bob = NumSelf(self, e000_huwahuwa_round);
    Set(self, bv_x, Real(NumSelf(self, e000_temp_x) + 5 * EnemySin360(self, other, bob) -
                         135 * EnemySin360(self, other, NumSelf(self, e000_attack_sin)) * NumSelf(self, bv_image_xscale)));
    Set(self, bv_y, Real(NumSelf(self, e000_temp_y) + 10 * EnemyCos360(self, other, 2 * bob)));
}

} // namespace

// The flier's combat record (28 hit points, wind resistance fixed by where
// it was placed), its station and swoop state and its after-image rings.
void vsl_Object_NSenemy_0_000_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_000_Create_0");
    EnemyRecord(self, other,
                {.hp = 28, .kind = 2, .atk = 15, .experience = 1, .name = "nekomata", .mp = EnemyRange{5.7, 6.2},
                 .attri = {2 + EnemySeeded(self, other, 3.9), 5, 5, 5, 5, 5, 0}});
    frame.Line(1);
    Set(self, en_frame_on, Real(0));
    Set(self, en_attack, Real(0));
    Set(self, e000_attack_sin, Real(0));
    Set(self, e000_attack_count, Real(0));
    Set(self, e000_random_r, Call(self, other, fn_random_range, Real(0), Real(360)));
    Set(self, e000_move_dis_x, Real(0));
    Set(self, e000_move_dis_y, Real(0));
    Set(self, e000_move_x, Real(0));
    Set(self, e000_move_y, Real(0));
    Set(self, e000_temp_x, Get(self, bv_x));
    Set(self, e000_temp_y, Get(self, bv_y));
    Set(self, e000_huwahuwa_round, Real(0));
    for (const VarCell* ring : {&en_afterarray_index, &en_afterarray_image, &en_afterarray_x, &en_afterarray_y,
                                &en_afterarray_xscale, &en_afterarray_yscale})
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
    Set(self, en_knockback_dir, Real(0));
}

// Nothing to release: the death and the cell change destroy it through
// this empty event.
void vsl_Object_NSenemy_0_000_Destroy_0(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_NSenemy_0_000_Destroy_0");
}

// The common frame (flier depth 0, hit stop, mini_status before the orbs,
// the sword drop 7 of 8), then hover or swoop while awake, and the trail
// on every step that passes the gates, awake or not.
void vsl_Object_NSenemy_0_000_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_000_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyStatusMarker(self, other);
        EnemyOrbs(self, other, 20, 3);
        EnemySwordDrop(self, other, 7, 8);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    frame.Line(4);
    if (Eq(NumSelf(self, en_frame_on), 1)) E000Behaviour(self, other);
    frame.Line(5);
    EnemyTrailPush(self, other, 15);
}

// The copies 12, 8 and 4 steps old, then the body with its flash.
void vsl_Object_NSenemy_0_000_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_000_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyTrailDraw(self, other, {.at = {12, 8, 4}, .guard = &en_afterarray_x});
    EnemyDrawBody(self, other);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_000_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_000_PreCreate_0");
    EnemyPreCreate(self, other);
}
