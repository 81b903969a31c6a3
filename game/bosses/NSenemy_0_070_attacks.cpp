// The dragon's six patterns, one timeline each on its own timer:
//   2  the head lowered and swaying, a stream of fire drops (NSenemy_0_071)
//   3  a roar and trembling while rocks (NSenemy_0_072) fall across the view
//   4  the ground shaking, then burning rocks (NSenemy_0_073) hurled up from
//      the pits at both sides; the dragon keeps hopping meanwhile
//   5  four fire shots (red_dragon_shot_ob) spat at the heroine
//   6  the head lowered and swaying, a stream of bubbles (NSenemy_0_075)
//   7  the dragon sinks out of the arena while the small dragon of its body
//      rises and spits fireballs (NSenemy_0_076) across the view; then it
//      comes up again through its intro
// Every pattern but 4 waits until the dragon stands still on the ground,
// and ends by setting `attack_number` back to 1.
#include <cmath>

#include "game/bosses/NSenemy_0_070.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_070_attacks {

// The pattern's timer runs once the dragon stands on the ground without
// crouching; from then on it does not hop until the pattern ends.
void Settle(Ev& e, const VarCell& timer) {
    if (Eq(e[jump_mode], 0) && Eq(e[jump_stance], 0)) e[free_move] = 0;
    if (Eq(e[free_move], 0)) e[timer] += 1;
}

// Half a pixel a step towards the heroine.
void Follow(Ev& e) {
    const double px = e.of(obj_player)[_x];
    if (Lt(e[temp_x], px)) e[temp_x] += 0.5;
    if (Gt(e[temp_x], px)) e[temp_x] -= 0.5;
}

double Bottom(Ev& e) {
    return e[y_set_bottom] + 32;
}

// Upright or upside down at random.
double Flip(Ev& e) {
    return RoundHalfEven(random_range(e, 0, 4)) * 180;
}

// Pattern 2: the swaying head drops fire every 5 steps and shakes the
// screen every 11, drifting after her.
void SwayAndDrops(Ev& e) {
    Settle(e, attack_00a);
    const double a = e[attack_00a];
    if (Ge(a, 10) && Lt(a, 400)) {
        e[head_anim] = 4 + e[head_anim2];
        e[head_y] = 32;
        e[head_snake_move] += 3;
    }
    if (Ge(a, 60) && Lt(a, 400)) {
        e[attack_00b] += 1;
        if (Ge(e[attack_00b], 1)) {
            e[attack_00b] = -4;
            const int32_t drop = e.create(e[bv_x], e[bv_y], e[bv_depth] - 1, obj_NSenemy_0_071);
            e.of(drop)[velocity_X] = sin360(e, e[head_snake_move]) * 5;
            e.of(drop)[bv_image_angle] = Flip(e);
            e.of(drop)[end_bottom] = Bottom(e);
            e.of(obj_audio_task)[loop_audio_16] = 1;
        }
        e[attack_00c] += 1;
        if (Ge(e[attack_00c], 1)) {
            e[attack_00c] = -10;
            e.script(vsl_Script_window_shake, 1);
        }
        Follow(e);
    }
    if (Ge(a, 400)) {
        e[head_anim] = 1;
        e[attack_00a] = 0;
        e[attack_00b] = 0;
        e[attack_00c] = 0;
        e[attack_number] = 1;
        e[head_y] = 0;
        e[head_snake_move] = 0;
        e[free_move] = 1;
    }
}

// Pattern 3: the roar, and a rock every 9 steps at a place that the
// running seed `attack_01c` picks across the view, with falling stones.
void RoarAndRocks(Ev& e) {
    Settle(e, attack_01a);
    const double a = e[attack_01a];
    if (Eq(a, 1)) {
        e[head_anim] = 4;
        PlaySound(e, 214);
    }
    if (Ge(a, 1) && Le(a, 300)) {
        e[huwahuwa_round2] += 30;
        e[attack_01b] += 1;
        if (Ge(e[attack_01b], 1)) {
            e[attack_01b] = -8;
            e[attack_01c] += 33.3;
            const double seed = e[attack_01c];
            const double px = std::floor(
                Num(e.script(vsl_Script_pattern_random, seed + sin360(e, seed * 33) * 1000, 640)));
            const int32_t rock =
                e.create(e.of(obj_gauge)[xx] + px, e[y_set_bottom] - 244, 110, obj_NSenemy_0_072);
            e.of(rock)[end_bottom] = Bottom(e);
            DragonStones(e, e[y_set_bottom]);
            e.script(vsl_Script_window_shake, 3);
        }
        e.of(obj_audio_task)[volume_1038] = 100;
    }
    if (Ge(a, 300)) {
        e[head_anim] = 1;
        e[attack_01a] = 0;
        e[attack_01b] = 0;
        e[attack_number] = 1;
        e[free_move] = 1;
    }
}

// One burning rock from below the floor near x, flying sideways by a
// hundredth of its shift and up at 4 to 5.6 pixels a step.
void BurningRock(Ev& e, double x, double rx) {
    const int32_t rock = e.create(x + rx, e[y_set_bottom] + 40, 400, obj_NSenemy_0_073);
    e.of(rock)[velocity_X] = rx * 0.03;
    e.of(rock)[gravity_C] = (-5 - Num(e.script(vsl_Script_pattern_random, e[attack_02c], 2))) * 0.8;
}

// Pattern 4: a minute of quaking, then two burning rocks every 9 steps
// from the sides of the arena; it counts from its first step.
void QuakeAndBurningRocks(Ev& e) {
    e[attack_02a] += 1;
    const double a = e[attack_02a];
    if (Ge(a, 1) && Lt(a, 60)) {
        e[attack_02d] += 1;
        if (Ge(e[attack_02d], 1)) {
            e[attack_02d] = -10;
            e.script(vsl_Script_window_shake, 5);
        }
        e.of(obj_audio_task)[volume_1038] = 100;
    }
    if (Ge(a, 60)) e[attack_02b] += 1;
    e[attack_02c] += 33.3;
    if (Ge(e[attack_02b], 1) && Lt(e[attack_02b], 300)) {
        e[attack_02b] = -8;
        const double xc = BossMiddle(e);
        const double seed = e[attack_02c], angle = e[attack_01c] * 33;
        const double rx = Num(e.script(vsl_Script_pattern_random, seed * sin360(e, angle) * 1000, 128)) - 64;
        BurningRock(e, xc + 320, rx);
        e.script(vsl_Script_window_shake, 3);
        e.of(obj_audio_task)[loop_audio_16] = 1;
        const double rx2 = Num(e.script(vsl_Script_pattern_random, seed * cos360(e, angle) * 1000, 128)) - 64;
        BurningRock(e, xc - 320, rx2);
    }
    if (Ge(a, 400)) {
        e[attack_02a] = 0;
        e[attack_02b] = 0;
        e[attack_number] = 1;
    }
}

// Pattern 5: the mouth opens and four fire shots leave every 100 steps,
// aimed at her at up to 6 pixels a step sideways.
void FireShots(Ev& e) {
    Settle(e, attack_03a);
    const double a = e[attack_03a];
    if (Ge(a, 10) && Lt(a, 55)) e[head_anim] = 4 + e[head_anim2];
    if (Ge(a, 55) && Lt(a, 430)) {
        e[head_anim] = 8 + e[head_anim2];
        e[huwahuwa_round2] += 30;
    }
    if (Ge(a, 40) && Lt(a, 430)) {
        e[head_y] = -16;
        e[attack_03b] += 1;
    }
    if (Eq(e[attack_03b], 10)) {
        e[attack_03b] = -90;
        const int32_t shot = e.create(e[bv_x], e[bv_y], 400, obj_red_dragon_shot_ob);
        e.of(shot)[end_bottom] = Bottom(e);
        double vx = (e.of(obj_player)[_x] - e[bv_x]) / 54;
        if (Le(vx, -6)) vx = -6;
        if (Ge(vx, 6)) vx = 6;
        e.of(shot)[velocity_X] = vx;
        e.script(vsl_Script_window_shake, 2);
        e.of(obj_audio_task)[loop_audio_14] = 1;
    }
    if (Eq(a, 430)) e[head_anim] = 4;
    if (Eq(a, 450)) {
        e[head_anim] = 1;
        e[attack_number] = 1;
        e[attack_03a] = 0;
        e[attack_03b] = 0;
        e[free_move] = 1;
    }
}

// Pattern 6: the low swaying head breathes a bubble every 6 steps,
// drifting after her.
void SwayAndBubbles(Ev& e) {
    Settle(e, attack_04a);
    const double a = e[attack_04a];
    if (Ge(a, 10) && Lt(a, 400)) {
        e[head_anim] = 2 + e[head_anim2];
        e[head_y] = 32;
        if (Ge(a, 70)) {
            e[head_snake_move] += 3;
            e[attack_04b] += 1;
        }
    }
    Follow(e);
    if (Ge(e[attack_04b], 1)) {
        e[attack_04b] = -5;
        const int32_t bubble = e.create(e[bv_x], e[bv_y] + 57, 400, obj_NSenemy_0_075);
        e.of(bubble)[velocity_X] = sin360(e, e[head_snake_move]) * 2;
        e.of(bubble)[bv_image_angle] = Flip(e);
        e.of(bubble)[end_bottom] = Bottom(e);
        e.of(obj_audio_task)[loop_audio_900] = 1;
    }
    if (Eq(a, 400)) {
        e[head_anim] = 1;
        e[head_snake_move] = 0;
    }
    if (Eq(a, 450)) {
        e[attack_04a] = 0;
        e[attack_04b] = 0;
        e[attack_number] = 1;
        e[free_move] = 1;
    }
}

// One fireball from the small dragon's mouth at a point of the view that
// the two running seeds pick, 32 pixels inside its edges.
void Fireball(Ev& e) {
    const double mx = e.of(obj_red_dragon_body_ob)[mini_dragon_mouth_x];
    const double my = e.of(obj_red_dragon_body_ob)[mini_dragon_mouth_y];
    const int32_t ball = e.create(mx, my, e.of(obj_red_dragon_body_ob)[bv_depth] - 10, obj_NSenemy_0_076);
    const double c = e[attack_05c], d = e[attack_05d];
    e.of(ball)[end_x] =
        e.of(obj_gauge)[xx] + Num(e.script(vsl_Script_pattern_random, c + sin360(e, c * 33) * 1000, 576)) + 32;
    e.of(ball)[end_y] =
        e.of(obj_gauge)[yy] + Num(e.script(vsl_Script_pattern_random, d + cos360(e, d * 22) * 1500, 296)) + 32;
    e.of(ball)[y_set_bottom] = e[y_set_bottom];
    e.of(ball)[x_set_left] = e[x_set_left];
    e.of(ball)[x_set_right] = e[x_set_right];
}

// Pattern 7: away below the floor (out of reach), the small dragon rises
// from step 180 and spits a fireball every 3 steps from 240 to 450 while
// the dragon's base follows its mouth; it sinks again, the dragon comes
// back up at 570 and the pattern ends at 730.
void Retreat(Ev& e) {
    Settle(e, attack_05a);
    const double a = e[attack_05a];
    if (Eq(a, 1)) {
        e[exit_mode] = 1;
        e[gravity_C] = -1;
        e[invincible] = 2;
    }
    if (Ge(a, 180) && Lt(a, 450)) {
        if (Lt(e[mini_dragon_y], 60)) {
            e[mini_dragon_y] += 1;
            e[mini_dragon_scale] = 1.2 - sin360(e, e[mini_dragon_y] * 1.5) * 0.2;
        } else {
            e[mini_dragon_scale] = 1;
        }
    }
    if (Ge(a, 240) && Lt(a, 450)) {
        e[attack_05b] += 1;
        e[attack_05c] += 33.3;
        e[attack_05d] += 22;
        if (Exists(e.self, obj_red_dragon_body_ob)) {
            if (Ge(e[attack_05b], 1)) {
                e[attack_05b] = -2;
                Fireball(e);
                e.of(obj_audio_task)[loop_audio_02] = 1;
                e.script(vsl_Script_window_shake, 1);
            }
            if (Lt(e[temp_x], e.of(obj_red_dragon_body_ob)[mini_dragon_mouth_x]))
                e[temp_x] += 0.5;
            else
                e[temp_x] -= 0.5;
        }
    }
    if (Ge(a, 450) && Gt(e[mini_dragon_y], 0)) {
        e[mini_dragon_y] -= 1;
        e[mini_dragon_scale] = 1;
    }
    if (Eq(a, 570)) {
        e[exit_mode] = 0;
        e[bv_y] = e[start_y];
        e[gravity_C] = -4;
        e[appearance] = 0;
        e[temp_x] = BossMiddle(e);
        e[temp_y] = e[bv_y];
        e[jump_mode] = 1;
        e[huwahuwa_round] = 0;
        e[huwahuwa_round2] = 0;
    }
    if (Eq(a, 730)) {
        e[attack_number] = 1;
        e[attack_05a] = 0;
        e[attack_05b] = 0;
        e[attack_05c] = 1000;
        e[attack_05d] = 3000;
        e[mini_dragon_y] = 0;
        e[mini_dragon_scale] = 1.5;
        e[free_move] = 1;
        e[invincible] = 1;
    }
}

void Patterns(Ev& e) {
    const double n = e[attack_number];
    if (Eq(n, 2)) SwayAndDrops(e);
    if (Eq(n, 3)) RoarAndRocks(e);
    if (Eq(n, 4)) QuakeAndBurningRocks(e);
    if (Eq(n, 5)) FireShots(e);
    if (Eq(n, 6)) SwayAndBubbles(e);
    if (Eq(n, 7)) Retreat(e);
}

} // namespace game::bosses::NSenemy_0_070_attacks
