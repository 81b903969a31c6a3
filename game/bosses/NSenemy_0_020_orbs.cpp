// Boss 020's orbs and its later attacks: the wake of the orbs, attack 6
// (leap, hover, floor shots and homing pairs from the orbs), the orbit
// pass of every step, attacks 7 and 8 (two shots from behind the boss with
// the orbs folded), attack 9 (the chain from a leap) and the orbs'
// animation. The orbs are variables of the boss, not instances.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {

double B020V(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
// Adds without any limit, so callers test the bound first; fades stepped this way may stop a hair
// off 0 or 1.
void B020Inc(CInstance* self, const VarCell& var, double by) {
    BossSetNum(self, var, NumSelf(self, var) + by);
}
// var += (target - var) x 0.2
void B020Glide(CInstance* self, const VarCell& var, double target) {
    // Each call leaves four fifths of the gap, so 36 pixels shrink to about 12 after five calls; a
    // moving target is trailed, never snapped to.
    BossSetNum(self, var, NumSelf(self, var) + (target - NumSelf(self, var)) * 0.2);
}
void B020SwapOrbs(CInstance* self) {
    // Orb 1's position is saved first because the next two lines overwrite it.
    const ScriptValue x1 = Get(self, b020_obe1_x), y1 = Get(self, b020_obe1_y);
    Set(self, b020_obe1_x, Get(self, b020_obe2_x));
    Set(self, b020_obe1_y, Get(self, b020_obe2_y));
    Set(self, b020_obe2_x, x1);
    Set(self, b020_obe2_y, y1);
}

// One step of the wake.
void B020Wake(CInstance* self, CInstance* other, const B020Derived& d) {
    // Runs only while obe_on is 0, counted from step 20 of attack 6; the count is not cleared
    // here, since obe_on ends the wake for good.
    B020Inc(self, b020_obe_wake, 1);
    const double w = B020V(self, b020_obe_wake);
    if (Eq(w, 30)) BossSetNum(self, en_sprite_anim, 518);
    if (Ge(w, 40)) {
        if (Lt(B020V(self, b020_obe_alpha), 1)) B020Inc(self, b020_obe_alpha, 0.1);
        if (Eq(w, 40)) BossSound(self, other, 49);
        const double a = B020V(self, b020_obe_alpha);
        // The orbs drift apart and up as they fade in: alpha 0 puts them 24 pixels out and 13 up,
        // alpha 1 puts them 32 out and 25 up.
        BossSetNum(self, b020_obe1_x, d.dx + 24 + 8 * a);
        BossSetNum(self, b020_obe1_y, d.dy - 13 - 12 * a);
        BossSetNum(self, b020_obe2_x, d.dx - 24 - 8 * a);
        BossSetNum(self, b020_obe2_y, d.dy - 13 - 12 * a);
        if (Eq(w, 50)) BossSetNum(self, b020_obe_anim, 1);
    }
    // From the next step on, attack 6 takes the orb phase instead of the wake.
    if (Ge(w, 70)) BossSetNum(self, b020_obe_on, 1);
}

// attack_04d is the latch: 0 lets the glow climb by 0.02 a call, and once full the glow drops to 0
// and the latch closes until something clears it.
void B020WhiteCharge(CInstance* self) {
    if (!Eq(B020V(self, b020_attack_04d), 0)) return;
    if (Lt(B020V(self, b020_obe_white), 1)) {
        B020Inc(self, b020_obe_white, 0.02);
    } else {
        BossSetNum(self, b020_attack_04d, 1);
        BossSetNum(self, b020_obe_white, 0);
    }
}

// The floor shot pair of one orb, from its drawn centre to its aim point.
void B020FloorShot(CInstance* self, CInstance* other, double ox, double oy, double side, double velo) {
    // The aim point lies 128 pixels to the given side of the boss and 32 below its bottom line,
    // wherever the orb is.
    const double px = B020V(self, bv_x) + 128 * side, py = B020V(self, bo_y_set_bottom) + 32;
    for (int32_t object : {obj_NSenemy_0_026, obj_NSenemy_0_025}) {
        const double pd = Num(Call(self, other, fn_point_direction, Real(ox), Real(oy), Real(px), Real(py)));
        // point_direction counts from the right with y upwards, while here sine gives x and cosine
        // gives y; adding 90 converts one to the other. Straight down is 270 there and 360, the
        // same as 0, here.
        const double theta = static_cast<float>(pd + 90);
        const double dist = Num(Call(self, other, b020_point_distance, Real(ox), Real(oy), Real(px), Real(py)));
        // Going the full distance along theta lands on the aim point itself, so both objects are
        // made there at the floor and not at the orb.
        const int32_t shot = BossCreate(self, other, ox + BossSin(self, other, theta) * dist,
                                        oy + BossCos(self, other, theta) * dist, 150, object);
        if (object == obj_NSenemy_0_026) BossSetOf(shot, bo_x_velo, velo);
    }
}

void B020OrbPhase(CInstance* self, CInstance* other, const B020Derived& d) {
    B020Inc(self, b020_attack_04c, 1);
    const double c = B020V(self, b020_attack_04c);
    if (Lt(c, 230)) {
        // Until step 90 the orbs sit 36 pixels out beside the boss for the floor shots; after that
        // they rise to 39 out and 31 up for the homing pairs.
        const bool beside = Lt(c, 90);
        const double ox = beside ? 36 : 39, oy = beside ? 2 : -31;
        B020Glide(self, b020_obe1_x, d.dx + ox);
        B020Glide(self, b020_obe1_y, d.dy + oy);
        B020Glide(self, b020_obe2_x, d.dx - ox);
        B020Glide(self, b020_obe2_y, d.dy + oy);
        if (beside) {
            if (Lt(B020V(self, b020_obe_color), 1)) B020Inc(self, b020_obe_color, 0.05);
            BossSetNum(self, en_sprite_anim, 517);
        } else {
            if (Gt(B020V(self, b020_obe_color), 0)) B020Inc(self, b020_obe_color, -0.05);
            BossSetNum(self, en_sprite_anim, 518);
        }
    }
    if (Eq(c, 20)) BossSetNum(self, b020_obe_anim, 1);
    // These 35 steps bring the glow from 0 to only about 0.7, so the latch stays open and the
    // charge resumes from there at step 110, filling up shortly before the first homing pair at
    // 130.
    if (Ge(c, 25) && Lt(c, 60)) {
        B020WhiteCharge(self);
        if (Eq(c, 45)) {
            BossShake(self, other, 6);
            BossSound(self, other, 66);
            BossSound(self, other, 15);
        }
        if (Eq(c, 55)) {
            // The second orb is the mirror image of the first: side, speed and the vertical part
            // of the offset change sign together.
            B020FloorShot(self, other, B020V(self, b020_obe1_x) + d.tx, B020V(self, b020_obe1_y) + d.ty, 1, -4);
            B020FloorShot(self, other, B020V(self, b020_obe2_x) + d.tx, B020V(self, b020_obe2_y) - d.ty, -1, 4);
            BossShake(self, other, 6);
        }
    }
    if (Ge(c, 100)) {
        if (Eq(c, 100)) BossSetNum(self, b020_attack_04d, 0);
        if (Ge(c, 110)) B020WhiteCharge(self);
        if (Eq(c, 115)) BossSetNum(self, b020_obe_anim, 1);
        // Pairs leave at steps 130, 140 and 150. Their directions mirror each other about 180 and
        // close in on it: 150 with 210, then 165 with 195, then 180 for both.
        for (int32_t k = 0; k < 3; ++k) {
            if (!Eq(c, 130 + 10 * k)) continue;
            const double depth = B020V(self, bv_depth) + 10;
            const int32_t one = BossCreate(self, other, B020V(self, b020_obe1_x) + d.hx,
                                           B020V(self, b020_obe1_y) + d.hy, depth, obj_NSenemy_0_027);
            BossSetOf(one, bo_set_dir, 150 + 15 * k);
            const int32_t two = BossCreate(self, other, B020V(self, b020_obe2_x) + d.hx,
                                           B020V(self, b020_obe2_y) - d.hy, depth, obj_NSenemy_0_027);
            BossSetOf(two, bo_set_dir, 210 - 15 * k);
            BossShake(self, other, 3);
            if (k == 0) BossSound(self, other, 24);
            BossSound(self, other, 18);
        }
    }
    if (Eq(c, 220)) BossSetNum(self, b020_air_mode, 0);
    if (Ge(c, 220) && Gt(B020V(self, b020_huwahuwa_span), 0)) B020Inc(self, b020_huwahuwa_span, -0.05);
    if (Eq(c, 230)) {
        BossSetNum(self, en_sprite_anim, 516);
        B020FacePlayer(self);
    }
    // The count runs on past 230 until the boss is out of its jump, so the attack cannot end in
    // the air. All four counters must return to 0, or the next attack 6 would start midway.
    if (Gt(c, 230) && !Truthy(Get(self, bo_jump_mode))) {
        for (const VarCell* zero : {&bo_attack_04a, &bo_attack_04b, &b020_attack_04c, &b020_attack_04d})
            BossSetNum(self, *zero, 0);
        // Number 1 is the state between attacks, from which the schedule picks the next one.
        BossSetNum(self, bo_attack_number, 1);
    }
}

// A pair of side effects drifting off the boss.
void B020SideEffect(CInstance* self, CInstance* other, double side) {
    const int32_t e = BossCreate(self, other, B020V(self, bv_x) + 24 * side, B020V(self, bv_y) - 15,
                                 B020V(self, bv_depth) + 10, obj_move_effect_ob);
    BossSetOf(e, bv_sprite_index, 159);
    BossSetOf(e, bv_image_xscale, 0.5);
    BossSetOf(e, bv_image_yscale, 0.5);
    BossSetOf(e, bo_set_dir, BossRandom(self, other, -10, 10));
    BossSetOf(e, bo_set_speed, BossRandom(self, other, 2, 4));
}

} // namespace

namespace game::bosses {

void B020Attack6(CInstance* self, CInstance* other, const B020Derived& d) {
    if (!Eq(B020V(self, bo_attack_number), 6)) return;
    B020Inc(self, bo_attack_04a, 1);
    const double a = B020V(self, bo_attack_04a);
    if (Eq(a, 1)) BossSetNum(self, en_sprite_anim, 528);
    if (Eq(a, 10)) {
        BossSetNum(self, bo_gravity_C, -7);
        BossSetNum(self, bo_jump_mode, 1);
        BossSetNum(self, b020_air_mode, 1);
        BossSetNum(self, en_sprite_anim, 541);
    }
    if (Eq(a, 20)) BossSetNum(self, en_sprite_anim, 517);
    if (!Ge(a, 20)) return;
    // Growth stops once the orb phase starts counting; otherwise it would work against the
    // shrinking that begins there at step 220.
    if (Eq(B020V(self, b020_attack_04c), 0) && Lt(B020V(self, b020_huwahuwa_span), 1))
        B020Inc(self, b020_huwahuwa_span, 0.05);
    B020Inc(self, bo_attack_04b, 1);
    // Resetting to -5 gives one pair of effects every six steps: at 20, 26, 32, 38 and 44.
    if (Lt(a, 50) && Ge(B020V(self, bo_attack_04b), 1)) {
        B020SideEffect(self, other, 1);
        B020SideEffect(self, other, -1);
        BossSetNum(self, bo_attack_04b, -5);
    }
    if (Eq(B020V(self, b020_obe_on), 0)) B020Wake(self, other, d);
    else B020OrbPhase(self, other, d);
}

// Moves the orbs in every attack but 6, where it first completes the current half turn and then
// leaves their positions to the wake and the orb phase.
void B020OrbitPass(CInstance* self, CInstance* other, const B020Derived& d) {
    bool hold = false;
    if (Eq(B020V(self, bo_attack_number), 6)) {
        if (Eq(B020V(self, b020_obe_rotend), 0)) {
            // At 10 degrees a step the half turn takes at most 18 steps, the swap comes on the
            // next, and the hold is in place by step 20, when attack 6 begins to place the orbs
            // itself.
            if (Lt(B020V(self, b020_obe_rot), 180)) {
                B020Inc(self, b020_obe_rot, 10);
            } else {
                BossSetNum(self, b020_obe_rot, 0);
                B020SwapOrbs(self);
                BossSetNum(self, b020_obe_rotend, 1);
            }
        } else {
            hold = true;
        }
        if (Gt(B020V(self, b020_rot2_span), 0)) B020Inc(self, b020_rot2_span, -0.1);
    } else {
        BossSetNum(self, b020_obe_rotend, 0);
        if (Lt(B020V(self, b020_rot2_span), 1)) B020Inc(self, b020_rot2_span, 0.1);
        B020Inc(self, b020_obe_rot, 3);
        // At 180 degrees each orb stands where the other began, so swapping them and taking off
        // 180 changes nothing on screen. The angle stays within one half turn, orb 1 crossing from
        // right to left and orb 2 from left to right.
        if (Ge(B020V(self, b020_obe_rot), 180)) {
            B020Inc(self, b020_obe_rot, -180);
            B020SwapOrbs(self);
        }
    }
    B020Inc(self, b020_obe_rot2, 1);
    B020Inc(self, b020_obe_effect_count, 1);
    if (hold) return;
    // s is 1 for the full orbit and 0 for the folded pair, k is the opposite share, and q flattens
    // the orbit's tilt to nothing during attack 6.
    const double s = B020V(self, b020_obe_side_span), k = 1 - s, r = B020V(self, b020_obe_rot);
    const double r2 = B020V(self, b020_obe_rot2), q = B020V(self, b020_rot2_span), f = B020V(self, bv_image_xscale);
    const double cr = BossCos(self, other, r), sr = BossSin(self, other, r), sr2 = BossSin(self, other, r2);
    // With s at 1 the orbs swing 36 pixels to either side. With s at 0 both gather 49 pixels out
    // on the side the shots of attacks 7 and 8 fly to, one 32 up and the other 6 up.
    B020Glide(self, b020_obe1_x, d.dx + 36 * s * cr - 49 * k * f);
    B020Glide(self, b020_obe1_y, d.dy + 16 * s * q * sr * sr2 - 32 * k);
    B020Glide(self, b020_obe2_x, d.dx - 36 * s * cr - 49 * k * f);
    B020Glide(self, b020_obe2_y, d.dy - 16 * s * q * sr * sr2 - 6 * k);
    // The random negative restart replays the orbs' animation after roughly 30 to 120 steps; while
    // the pass holds, the count still rises but nothing is triggered.
    if (Ge(B020V(self, b020_obe_effect_count), 1)) {
        BossSetNum(self, b020_obe_effect_count, BossRandom(self, other, -120, -30));
        BossSetNum(self, b020_obe_anim, 1);
    }
}

void B020Attacks7And8(CInstance* self, CInstance* other) {
    const double attack = B020V(self, bo_attack_number);
    if (!Eq(attack, 7) && !Eq(attack, 8)) return;
    const bool eight = Eq(attack, 8);
    B020Inc(self, b020_attack_05a, 1);
    const double n = B020V(self, b020_attack_05a);
    if (Eq(n, 1)) {
        B020FacePlayer(self);
        BossSetNum(self, en_sprite_anim, 534);
        BossSound(self, other, 49);
    }
    // Twenty steps fold the orbs, and the rest of the time up to the shot at step 40 lets their
    // glide catch up.
    if (Lt(n, 80)) {
        if (Gt(B020V(self, b020_obe_side_span), 0)) B020Inc(self, b020_obe_side_span, -0.05);
        if (eight && Lt(B020V(self, b020_obe_color), 1)) B020Inc(self, b020_obe_color, 0.05);
    }
    if (Ge(n, 20) && Lt(n, 40) && Lt(B020V(self, b020_obe_white), 1)) B020Inc(self, b020_obe_white, 0.05);
    if (Eq(n, 40)) {
        BossSetNum(self, b020_obe_white, 0);
        const double f = B020V(self, bv_image_xscale), x = B020V(self, bv_x) - 49 * f;
        const double depth = B020V(self, bv_depth) + (eight ? -1 : 10);
        const int32_t object = eight ? obj_NSenemy_0_005 : obj_NSenemy_0_027;
        // The heights nearly match the folded orbs' 6 and 32, so the shots seem to come out of
        // them.
        for (double dy : {-6.0, -33.0}) {
            const int32_t shot = BossCreate(self, other, x, B020V(self, bv_y) + dy, depth, object);
            BossSetOf(shot, bo_set_dir, -90 * f);
        }
        if (eight) {
            BossSound(self, other, 12);
        } else {
            BossSound(self, other, 18);
            BossSound(self, other, 24);
        }
    }
    // The orbit must be opened again before the attack ends at 120, as the other attacks here
    // never restore obe_side_span; 20 steps are enough.
    if (Ge(n, 80)) {
        if (Lt(B020V(self, b020_obe_side_span), 1)) B020Inc(self, b020_obe_side_span, 0.05);
        if (Gt(B020V(self, b020_obe_color), 0)) B020Inc(self, b020_obe_color, -0.05);
    }
    if (Eq(n, 100)) BossSetNum(self, en_sprite_anim, 537);
    if (Eq(n, 120)) {
        BossSetNum(self, b020_attack_05a, 0);
        BossSetNum(self, bo_attack_number, 1);
    }
}

// attack_07a is the stage: 0 chooses, 1 runs to a distance, 10 lets attack_07c count through the
// leap and the throw.
void B020Attack9(CInstance* self, CInstance* other) {
    if (!Eq(B020V(self, bo_attack_number), 9)) return;
    const double px = B020PlayerX(self);
    if (Eq(B020V(self, b020_attack_07a), 0)) {
        const double x = B020V(self, bv_x);
        bool set = false;
        // Closer than 160 pixels, the boss backs off on its own side: with the heroine at 1000 and
        // the boss at 1100, it runs to 1160. The goal is fixed here and does not follow her.
        if (Gt(px + 160, x) && Lt(px, x)) {
            BossSetNum(self, b020_attack_07b, px + 160);
            BossSetNum(self, b020_attack_07a, 1);
            set = true;
        }
        if (Lt(px - 160, x) && Gt(px, x)) {
            BossSetNum(self, b020_attack_07b, px - 160);
            BossSetNum(self, b020_attack_07a, 1);
            set = true;
        }
        // Already far enough away, or exactly level with her, it skips the run.
        if (!set) BossSetNum(self, b020_attack_07a, 10);
    }
    if (Eq(B020V(self, b020_attack_07a), 1)) {
        bool moved = false;
        // The stopping band is 8 pixels wide and a stride is 6, so the run cannot jump across it
        // and turn back and forth.
        if (Lt(B020V(self, bv_x), B020V(self, b020_attack_07b) - 4)) {
            B020Inc(self, bv_x, 6);
            BossSetNum(self, bv_image_xscale, -1);
            BossSetNum(self, en_sprite_anim, 535);
            moved = true;
        }
        if (Gt(B020V(self, bv_x), B020V(self, b020_attack_07b) + 4)) {
            B020Inc(self, bv_x, -6);
            BossSetNum(self, bv_image_xscale, 1);
            BossSetNum(self, en_sprite_anim, 535);
            moved = true;
        }
        if (!moved) {
            BossSetNum(self, b020_attack_07a, 10);
            BossSetNum(self, en_sprite_anim, 537);
        }
    }
    if (Eq(B020V(self, b020_attack_07a), 10)) B020Inc(self, b020_attack_07c, 1);
    const double c = B020V(self, b020_attack_07c);
    if (Eq(c, 1)) {
        BossSetNum(self, en_sprite_anim, 528);
        B020FacePlayer(self);
    }
    if (Eq(c, 10)) {
        BossSetNum(self, en_sprite_anim, 541);
        BossSetNum(self, bo_jump_mode, 1);
        BossSetNum(self, bo_gravity_C, -7);
    }
    if (Eq(c, 60)) {
        BossSetNum(self, en_sprite_anim, 536);
        BossSetNum(self, bo_gravity_C, -2);
    }
    if (!Ge(c, 60)) return;
    if (Eq(B020V(self, bo_jump_mode), 1)) {
        // This drifts against the facing, since image_xscale 1 throws to the left, so the boss
        // floats backwards while it throws.
        B020Inc(self, bv_x, Eq(B020V(self, bv_image_xscale), 1) ? 2 : -2);
    } else {
        for (const VarCell* zero : {&b020_attack_07a, &b020_attack_07b, &b020_attack_07c})
            BossSetNum(self, *zero, 0);
        BossSetNum(self, bo_attack_number, 1);
    }
    // The count is read afresh, not taken from c: if the boss landed in this very step it has just
    // been cleared, and no chain is thrown.
    if (Eq(B020V(self, b020_attack_07c), 70)) {
        const double f = B020V(self, bv_image_xscale);
        const double ox = B020V(self, bv_x) - 7 * f, oy = B020V(self, bv_y) + 14;
        const double pd = Num(Call(self, other, fn_point_direction, Real(ox), Real(oy), Real(px),
                                   Real(NumOf(self, obj_player, eo__y) - 36)));
        double theta =
            Num(game::RunScript(vsl_Script_dir360, self, other, Real(static_cast<float>(pd) + 90.0)));
        // With 0 straight down, the throw is held between 30 degrees off vertical and level, on
        // the facing side: 30 to 90 to the right, 270 to 330 to the left. Facing left, 340 becomes
        // 330.
        const double low = Eq(f, -1) ? 30 : 270, high = Eq(f, -1) ? 90 : 330;
        if (Lt(theta, low)) theta = low;
        if (Gt(theta, high)) theta = high;
        const int32_t chain = BossCreate(self, other, ox, oy, B020V(self, bv_depth) + 1, obj_zeva_chain_ob);
        BossSetOf(chain, bo_set_dir, theta);
        BossSound(self, other, 111);
        BossSound(self, other, 12);
    }
}

void B020OrbAnimation(CInstance* self) {
    const double anim = B020V(self, b020_obe_anim);
    // Setting obe_anim to 1 starts one run: it climbs by halves to 7 in twelve steps, then falls
    // to 0 and rests until set again.
    if (Gt(anim, 0)) BossSetNum(self, b020_obe_anim, Lt(anim, 7) ? anim + 0.5 : 0);
    // The glow speeds this phase up, from 1 a step when dark to 17 at full charge.
    B020Inc(self, b020_obe_huwahuwa_round, 1 + 16 * B020V(self, b020_obe_white));
}

} // namespace game::bosses
