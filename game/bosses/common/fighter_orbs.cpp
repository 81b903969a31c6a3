// The leaping fighters' orbs and their attacks (leaping_fighter.h): the
// orb barrage, the carousel of every step, the volleys and the chain
// throw. The orbs are variables of the boss, not instances.
#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/leaping_fighter.h"

using namespace vsl;

namespace game::bosses {

namespace {

// var += (target - var) x 0.2
void Glide(Ev& e, const VarCell& var, double target) {
    e[var] += (target - e[var]) * 0.2;
}
void SwapOrbs(Ev& e) {
    const ScriptValue x1 = e[obe1_x], y1 = e[obe1_y];
    e[obe1_x] = e[obe2_x];
    e[obe1_y] = e[obe2_y];
    e[obe2_x] = x1;
    e[obe2_y] = y1;
}

// One step of the call-up: the orbs fade in beside where the boss was.
void CallUp(Ev& e, const FighterLocals& d) {
    e[obe_wake] += 1;
    const double w = e[obe_wake];
    if (Eq(w, 30)) e[sprite_anim] = 518;
    if (Ge(w, 40)) {
        if (Lt(e[obe_alpha], 1)) e[obe_alpha] += 0.1;
        if (Eq(w, 40)) PlaySound(e, 49);
        const double a = e[obe_alpha];
        e[obe1_x] = d.dx + 24 + 8 * a;
        e[obe1_y] = d.dy - 13 - 12 * a;
        e[obe2_x] = d.dx - 24 - 8 * a;
        e[obe2_y] = d.dy - 13 - 12 * a;
        if (Eq(w, 50)) e[obe_anim] = 1;
    }
    if (Ge(w, 70)) e[obe_on] = 1;
}

// The white glow builds 0.02 a step; at its peak it drops to 0 and rests.
void WhiteCharge(Ev& e) {
    if (!Eq(e[attack_04d], 0)) return;
    if (Lt(e[obe_white], 1)) {
        e[obe_white] += 0.02;
    } else {
        e[attack_04d] = 1;
        e[obe_white] = 0;
    }
}

// One orb's chain striking the floor 128 pixels to its side: the fire
// spawner and the fire where the chain from the orb's drawn centre ends.
void ChainStrike(Ev& e, double ox, double oy, double side, double velo, const FighterBarrageRules& rules) {
    const double px = e[bv_x] + 128 * side, py = e[y_set_bottom] + 32;
    if (rules.strikeOnce) {
        const double theta = Num(e.call(fn_point_direction, ox, oy, px, py)) + 90;
        const double dist = Num(e.call(fn_point_distance, ox, oy, px, py));
        const double ex = ox + sin360(e, theta) * dist, ey = oy + cos360(e, theta) * dist;
        const int32_t spawner = e.create(ex, ey, 150, obj_NSenemy_0_026);
        e.of(spawner)[x_velo] = velo;
        if (rules.fireAtk >= 0) e.of(spawner)[enemy_atk] = rules.fireAtk;
        const int32_t fire = e.create(ex, ey, 150, obj_NSenemy_0_025);
        if (rules.fireAtk >= 0) e.of(fire)[enemy_atk] = rules.fireAtk;
        return;
    }
    for (int32_t object : {obj_NSenemy_0_026, obj_NSenemy_0_025}) {
        const double pd = Num(e.call(fn_point_direction, ox, oy, px, py));
        const double theta = static_cast<float>(pd + 90);
        const double dist = Num(e.call(fn_point_distance, ox, oy, px, py));
        const int32_t shot =
            e.create(ox + sin360(e, theta) * dist, oy + cos360(e, theta) * dist, 150, object);
        if (object == obj_NSenemy_0_026) e.of(shot)[x_velo] = velo;
    }
}

void OrbSequence(Ev& e, const FighterLocals& d, const FighterBarrageRules& rules) {
    e[attack_04c] += 1;
    const double c = e[attack_04c];
    if (Lt(c, 230)) {
        const bool beside = Lt(c, 90);
        const double ox = beside ? 36 : 39, oy = beside ? 2 : -31;
        Glide(e, obe1_x, d.dx + ox);
        Glide(e, obe1_y, d.dy + oy);
        Glide(e, obe2_x, d.dx - ox);
        Glide(e, obe2_y, d.dy + oy);
        if (beside) {
            if (Lt(e[obe_color], 1)) e[obe_color] += 0.05;
            e[sprite_anim] = 517;
        } else {
            if (Gt(e[obe_color], 0)) e[obe_color] += -0.05;
            e[sprite_anim] = 518;
        }
    }
    if (Eq(c, 20)) e[obe_anim] = 1;
    if (Ge(c, 25) && Lt(c, 60)) {
        WhiteCharge(e);
        if (Eq(c, 45)) {
            e.script(vsl_Script_window_shake, 6);
            PlaySound(e, 66);
            PlaySound(e, 15);
        }
        if (Eq(c, 55)) {
            ChainStrike(e, e[obe1_x] + d.tx, e[obe1_y] + d.ty, 1, -4, rules);
            ChainStrike(e, e[obe2_x] + d.tx, e[obe2_y] - d.ty, -1, 4, rules);
            e.script(vsl_Script_window_shake, 6);
        }
    }
    if (Ge(c, 100)) {
        if (Eq(c, 100)) e[attack_04d] = 0;
        if (Ge(c, 110)) WhiteCharge(e);
        if (Eq(c, 115)) e[obe_anim] = 1;
        for (int32_t k = 0; k < rules.volleys; ++k) {
            if (!Eq(c, 130 + 10 * k)) continue;
            const double depth = e[bv_depth] + 10;
            const int32_t one = e.create(e[obe1_x] + d.hx, e[obe1_y] + d.hy, depth, obj_NSenemy_0_027);
            e.of(one)[set_dir] = 150 + rules.volleyTurn * k;
            if (rules.shotAtk >= 0) e.of(one)[enemy_atk] = rules.shotAtk;
            const int32_t two = e.create(e[obe2_x] + d.hx, e[obe2_y] - d.hy, depth, obj_NSenemy_0_027);
            e.of(two)[set_dir] = 210 - rules.volleyTurn * k;
            if (rules.shotAtk >= 0) e.of(two)[enemy_atk] = rules.shotAtk;
            e.script(vsl_Script_window_shake, 3);
            if (k == 0) PlaySound(e, 24);
            PlaySound(e, 18);
        }
    }
    if (Eq(c, 220)) e[air_mode] = 0;
    if (Ge(c, 220) && Gt(e[huwahuwa_span], 0)) e[huwahuwa_span] += -0.05;
    if (Eq(c, 230)) {
        e[sprite_anim] = 516;
        FighterFacePlayer(e);
    }
    if (Gt(c, 230) && !e[jump_mode]) {
        for (const VarCell* zero : {&attack_04a, &attack_04b, &attack_04c, &attack_04d})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

// A spark drifting down off the boss, 24 pixels to its side.
void Spark(Ev& e, double side) {
    const int32_t puff = e.create(e[bv_x] + 24 * side, e[bv_y] - 15, e[bv_depth] + 10, obj_move_effect_ob);
    e.of(puff)[bv_sprite_index] = 159;
    e.of(puff)[bv_image_xscale] = 0.5;
    e.of(puff)[bv_image_yscale] = 0.5;
    e.of(puff)[set_dir] = random_range(e, -10, 10);
    e.of(puff)[set_speed] = random_range(e, 2, 4);
}

} // namespace

void FighterOrbBarrage(Ev& e, const FighterLocals& d, const FighterBarrageRules& rules) {
    if (!Eq(e[attack_number], 6)) return;
    e[attack_04a] += 1;
    const double a = e[attack_04a];
    if (Eq(a, 1)) e[sprite_anim] = 528;
    if (Eq(a, 10)) {
        e[gravity_C] = -7;
        e[jump_mode] = 1;
        e[air_mode] = 1;
        e[sprite_anim] = 541;
    }
    if (Eq(a, 20)) e[sprite_anim] = 517;
    if (!Ge(a, 20)) return;
    if (Eq(e[attack_04c], 0) && Lt(e[huwahuwa_span], 1)) e[huwahuwa_span] += 0.05;
    e[attack_04b] += 1;
    if (Lt(a, 50) && Ge(e[attack_04b], 1)) {
        Spark(e, 1);
        Spark(e, -1);
        e[attack_04b] = -5;
    }
    if (Eq(e[obe_on], 0))
        CallUp(e, d);
    else
        OrbSequence(e, d, rules);
}

void FighterOrbCarousel(Ev& e, const FighterLocals& d) {
    bool parked = false;
    if (Eq(e[attack_number], 6)) {
        if (Eq(e[obe_rotend], 0)) {
            if (Lt(e[obe_rot], 180)) {
                e[obe_rot] += 10;
            } else {
                e[obe_rot] = 0;
                SwapOrbs(e);
                e[obe_rotend] = 1;
            }
        } else {
            parked = true;
        }
        if (Gt(e[rot2_span], 0)) e[rot2_span] += -0.1;
    } else {
        e[obe_rotend] = 0;
        if (Lt(e[rot2_span], 1)) e[rot2_span] += 0.1;
        e[obe_rot] += 3;
        if (Ge(e[obe_rot], 180)) {
            e[obe_rot] += -180;
            SwapOrbs(e);
        }
    }
    e[obe_rot2] += 1;
    e[obe_effect_count] += 1;
    if (parked) return;
    const double s = e[obe_side_span], k = 1 - s, r = e[obe_rot];
    const double r2 = e[obe_rot2], q = e[rot2_span], f = e[bv_image_xscale];
    const double cr = cos360(e, r), sr = sin360(e, r), sr2 = sin360(e, r2);
    Glide(e, obe1_x, d.dx + 36 * s * cr - 49 * k * f);
    Glide(e, obe1_y, d.dy + 16 * s * q * sr * sr2 - 32 * k);
    Glide(e, obe2_x, d.dx - 36 * s * cr - 49 * k * f);
    Glide(e, obe2_y, d.dy - 16 * s * q * sr * sr2 - 6 * k);
    if (Ge(e[obe_effect_count], 1)) {
        e[obe_effect_count] = random_range(e, -120, -30);
        e[obe_anim] = 1;
    }
}

void FighterOrbVolleys(Ev& e, const FighterVolleyRules& rules) {
    const double attack = e[attack_number];
    if (!Eq(attack, 7) && !Eq(attack, 8)) return;
    const bool fire = Eq(attack, 8);
    e[attack_05a] += 1;
    const double n = e[attack_05a];
    if (Eq(n, 1)) {
        FighterFacePlayer(e);
        e[sprite_anim] = 534;
        PlaySound(e, 49);
    }
    if (Lt(n, 80)) {
        if (Gt(e[obe_side_span], 0)) e[obe_side_span] += -0.05;
        if (fire && Lt(e[obe_color], 1)) e[obe_color] += 0.05;
    }
    if (Ge(n, 20) && Lt(n, 40) && Lt(e[obe_white], 1)) e[obe_white] += 0.05;
    bool volley = false;
    for (int32_t i = 0; i < rules.count; ++i)
        volley = volley || Eq(n, rules.steps[i]);
    if (volley) {
        e[obe_white] = 0;
        const double f = e[bv_image_xscale], x = e[bv_x] - 49 * f;
        const double depth = e[bv_depth] + (fire ? -1 : 10);
        const int32_t object = fire ? obj_NSenemy_0_005 : obj_NSenemy_0_027;
        const double atk = fire ? rules.fireAtk : rules.homingAtk;
        for (double dy : {-6.0, -33.0}) {
            const int32_t shot = e.create(x, e[bv_y] + dy, depth, object);
            e.of(shot)[set_dir] = -90 * f;
            if (atk >= 0) e.of(shot)[enemy_atk] = atk;
        }
        if (fire) {
            PlaySound(e, 12);
        } else {
            PlaySound(e, 18);
            PlaySound(e, 24);
        }
    }
    if (Ge(n, 80)) {
        if (Lt(e[obe_side_span], 1)) e[obe_side_span] += 0.05;
        if (Gt(e[obe_color], 0)) e[obe_color] += -0.05;
    }
    if (Eq(n, 100)) e[sprite_anim] = 537;
    if (Eq(n, 120)) {
        e[attack_05a] = 0;
        e[attack_number] = 1;
    }
}

void FighterChainThrow(Ev& e, const FighterChainRules& rules) {
    if (!Eq(e[attack_number], 9)) return;
    const double px = e.of(obj_player)[_x];
    if (Eq(e[attack_07a], 0)) {
        const double x = e[bv_x];
        bool set = false;
        if (Gt(px + 160, x) && Lt(px, x)) {
            e[attack_07b] = px + 160;
            e[attack_07a] = 1;
            set = true;
        }
        if (Lt(px - 160, x) && Gt(px, x)) {
            e[attack_07b] = px - 160;
            e[attack_07a] = 1;
            set = true;
        }
        if (!set) e[attack_07a] = 10;
    }
    if (Eq(e[attack_07a], 1) && FighterWalk(e, attack_07b)) {
        e[attack_07a] = 10;
        e[sprite_anim] = 537;
    }
    if (Eq(e[attack_07a], 10)) e[attack_07c] += 1;
    const double c = e[attack_07c];
    if (Eq(c, 1)) {
        e[sprite_anim] = 528;
        FighterFacePlayer(e);
    }
    if (Eq(c, 10)) {
        e[sprite_anim] = 541;
        e[jump_mode] = 1;
        e[gravity_C] = -7;
    }
    if (Eq(c, 60)) {
        e[sprite_anim] = 536;
        e[gravity_C] = -2;
    }
    if (!Ge(c, 60)) return;
    if (Eq(e[jump_mode], 1)) {
        e[bv_x] += Eq(e[bv_image_xscale], 1) ? 2 : -2;
    } else {
        for (const VarCell* zero : {&attack_07a, &attack_07b, &attack_07c})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
    if (Eq(e[attack_07c], 70)) {
        const double f = e[bv_image_xscale];
        const double ox = e[bv_x] - 7 * f, oy = e[bv_y] + 14;
        const double pd = Num(e.call(fn_point_direction, ox, oy, px, e.of(obj_player)[_y] - 36));
        const double turned = rules.singleAim ? static_cast<float>(pd) + 90.0 : pd + 90;
        double theta = Num(e.script(vsl_Script_dir360, turned));
        if (rules.traceAim) e.call(fn_show_debug_message, theta);
        const double low = Eq(f, -1) ? 30 : 270, high = Eq(f, -1) ? 90 : 330;
        if (Lt(theta, low)) theta = low;
        if (Gt(theta, high)) theta = high;
        const int32_t chain = e.create(ox, oy, e[bv_depth] + 1, obj_zeva_chain_ob);
        e.of(chain)[set_dir] = theta;
        PlaySound(e, 111);
        PlaySound(e, 12);
    }
}

} // namespace game::bosses
