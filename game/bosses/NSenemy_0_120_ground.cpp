// Boss 120 on the ground: the back-step that opens states 2, 3, 5 and 8
// (and the guard it raises against an attack or an arrow from the front),
// the guard itself, the slide after a strike or a grab, and the ground
// attacks: the dash, the approach and strike, and the grab that holds the
// heroine, carries her and throws her.
#include "game/bosses/NSenemy_0_120.h"

#include "game/bosses/common/boss_cells.h"
#include "game/player/player_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_120_ground {

namespace pl = game::player;

constexpr double kStanding = 665;

void FaceHer(Ev& e) {
    e[bv_image_xscale] = Lt(e.of(obj_player)[_x], e[bv_x]) ? 1 : -1;
}

bool FacingRight(Ev& e) {
    return Eq(e[bv_image_xscale], -1);
}

// Forward: -1 (left) while facing left, 1 while facing right.
double Forward(Ev& e) {
    return FacingRight(e) ? 1 : -1;
}

void RaiseGuard(Ev& e) {
    e[guard] = 1;
    e[guard_interval] = 90;
}

// The guard check of the back-step: her attack within 96 pixels in front,
// or a bouncing arrow in the box before the boss.
void GuardCheck(Ev& e) {
    if (!Le(e[guard_interval], 0)) return;
    const double x = e[bv_x], y = e[bv_y], xs = e[bv_image_xscale];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const bool inFront = (Eq(xs, 1) && Lt(px, x)) || (Eq(xs, -1) && Gt(px, x));
    if (!inFront) return;
    if (Lt(x - 96, px) && Lt(px, x + 96) && Lt(y - 32, py - 32) && Lt(py - 32, y + 32) &&
        Gt(e.of(obj_player)[pl::attack_count_E], 0))
        RaiseGuard(e);
    const ScriptValue arrow =
        e.call(fn_collision_rectangle, x - 96 * xs, y - 32, x - 16 * xs, y + 32, obj_bounding_arrow, 0, 0);
    if (game::scripts::IdOf(arrow) >= 0) RaiseGuard(e);
}

void BackStep(Ev& e) {
    if (!(Eq(e[run_mode], 1) && Eq(e[guard], 0))) return;
    e[sprite_anim] = 666;
    if (!Eq(e[run_dir], 0)) {
        if (Lt(e[run_dir], 0)) {
            e[bv_x] -= 1.5;
            e[run_dir] -= 1;
        } else {
            e[bv_x] += 1.5;
            e[run_dir] += 1;
        }
    } else {
        e[run_dir] = Lt(e.of(obj_player)[_x], e[bv_x]) ? 1 : -1;
        FaceHer(e);
    }
    GuardCheck(e);
    if (Ge(std::fabs(e[run_dir]), 100)) {
        e[run_dir] = 0;
        e[run_mode] = 0;
        e[sprite_anim] = kStanding;
    }
}

void Guard(Ev& e) {
    if (!Ge(e[guard], 1)) return;
    e[guard] += 1;
    e[sprite_anim] = 669;
    e[attri_array] = game::ArrayLiteral({0, 0, 0, 5, 5, 5, 5});
    if (!Ge(e[guard], 60)) return;
    e[guard] = 0;
    e[sprite_anim] = kStanding;
    e[attri_array] = game::ArrayLiteral({5, 7, 5, 5, 5, 5, 5});
}

void Slide(Ev& e) {
    if (Eq(e[mini_dash], 0)) return;
    if (Gt(e[mini_dash], 0)) e[mini_dash] -= 0.25;
    if (Lt(e[mini_dash], 0)) e[mini_dash] += 0.25;
    e[bv_x] += e[mini_dash];
    if (Lt(std::fabs(e[mini_dash]), 0.1)) e[mini_dash] = 0;
}

// A state's counter with the back-step that opens it: the counter stands
// while the back-step runs; its first step starts it.
double Counted(Ev& e, const VarCell& counter) {
    if (Eq(e[run_mode], 0)) {
        e[counter] += 1;
        if (Eq(e[counter], 1)) e[run_mode] = 1;
    }
    return e[counter];
}

// State 2: back-step, turn, wind-up and the dash at 8 pixels a step until
// 48 pixels past her (at the latest at its step 120), then 9 steps of
// recovery.
void Dash(Ev& e) {
    const double a = Counted(e, attack_00a);
    if (Eq(a, 5)) FaceHer(e);
    if (Eq(e[attack_00b], 0)) {
        if (Ge(a, 10) && Lt(a, 12)) {
            e[sprite_anim] = 672;
            e[bv_image_index] = 0;
        }
        if (Ge(a, 12) && Lt(a, 14)) e[bv_image_index] = 1;
        if (Ge(a, 14) && Lt(a, 25)) e[bv_image_index] = 2;
        if (Ge(a, 25) && Lt(a, 26)) e[bv_image_index] = 3;
        if (Ge(a, 26)) e[bv_image_index] = 4;
        if (Ge(a, 24)) {
            if (Eq(a, 24)) {
                const int32_t dust = e.create(e[bv_x], e[bv_y] + 32, e[bv_depth] + 1, obj_sunabokori_ob);
                e.of(dust)[bv_image_xscale] = e[bv_image_xscale];
                e.script(vsl_Script_window_shake, 1);
                const double xs = e[bv_image_xscale];
                const int32_t flash = e.create(e[bv_x] - 35 * xs, e[bv_y] - 7, 0, obj_total_effect_ob);
                e.of(flash)[bv_sprite_index] = 459;
                e.of(flash)[bv_image_angle] = -90 * xs;
                PlaySound(e, 12);
                PlaySound(e, 15);
            }
            e[bv_x] += 8 * Forward(e);
        }
        if (Ge(a, 50)) {
            const double px = e.of(obj_player)[_x], x = e[bv_x];
            const bool past = FacingRight(e) ? Ge(x, px + 48) : Le(x, px - 48);
            if (past || Ge(a, 120)) e[attack_00b] = 1;
        }
    }
    if (Gt(e[attack_00b], 0)) {
        e[attack_00b] += 1;
        if (Lt(e[attack_00b], 10)) e[bv_image_index] = 5;
        if (Eq(e[attack_00b], 10)) {
            e[attack_00a] = 0;
            e[attack_00b] = 0;
            e[attack_number] = 1;
            e[sprite_anim] = kStanding;
        }
    }
}

// State 3: back-step, turn, the walk to within 64 pixels of her, then the
// strike with its slide; it ends on the strike's 59th step.
void Strike(Ev& e) {
    const double a = Counted(e, attack_01a);
    if (Eq(a, 5)) FaceHer(e);
    if (Eq(e[attack_01b], 0)) {
        if (!Ge(a, 10)) return;
        e[sprite_anim] = 667;
        const double px = e.of(obj_player)[_x], x = e[bv_x];
        if (FacingRight(e)) {
            if (Le(px, x + 64))
                e[attack_01b] = 1;
            else
                e[bv_x] += 6;
        } else {
            if (Ge(px, x - 64))
                e[attack_01b] = 1;
            else
                e[bv_x] -= 6;
        }
        return;
    }
    if (Eq(e[attack_01b], 1)) {
        PlaySound(e, 105);
        PlaySound(e, 12);
        e[sprite_anim] = 673;
        e[mini_dash] = 8 * Forward(e);
    }
    e[attack_01b] += 1;
    if (Eq(e[attack_01b], 60)) {
        e[attack_01a] = 0;
        e[attack_01b] = 0;
        e[attack_number] = 1;
    }
}

// The held heroine carried before the boss by its grab's frame, held at 16
// pixels past an arena wall by pushing the boss back instead.
void Carry(Ev& e) {
    auto her = e.of(obj_player);
    her[ground_D] = 0;
    her[bv_y] = e[y_set_bottom];
    const double frame = e[bv_image_index], xs = e[bv_image_xscale];
    double d = -1;
    if (Ge(frame, 3) && Le(frame, 5)) d = 53 * (frame - 2);
    if (Ge(frame, 6) && Lt(frame, 8)) d = 160 - 62.5 * (frame - 6);
    if (d < 0) return;
    her[bv_x] = e[bv_x] - d * xs;
    if (FacingRight(e)) {
        if (Gt(her[bv_x], e[x_set_right] + 16)) {
            her[bv_x] = e[x_set_right] + 16;
            e[bv_x] = her[bv_x] + d * xs;
        }
    } else if (Lt(her[bv_x], e[x_set_left] - 16)) {
        her[bv_x] = e[x_set_left] - 16;
        e[bv_x] = her[bv_x] + d * xs;
    }
}

// The reach of the grab at frames 3 to 5, on a heroine free to be caught;
// a miss gives up at frame 8.
void Reach(Ev& e) {
    const double frame = e[bv_image_index];
    if (Ge(frame, 3) && Le(frame, 5)) {
        const double x = e[bv_x], y = e[bv_y];
        const ScriptValue found =
            e.call(fn_collision_line, x, y, x - 53 * (frame - 2) * e[bv_image_xscale], y, obj_player, 0, 0);
        auto her = e.of(obj_player);
        const bool free = !Truthy(her[stop]) && !Truthy(her[pl::knock_back]) &&
                          !Truthy(her[pl::invincible]) && !Truthy(her[destroy]) &&
                          !Truthy(her[pl::skill_invincible]);
        if (game::scripts::IdOf(found) >= 0 && free && Gt(global[hp], 0)) {
            e.create(her[bv_x], her[bv_y], e.of(obj_player_vision)[bv_depth] - 1, obj_NSenemy_0_121);
            PlaySound(e, 143);
            PlaySound(e, 43);
        }
    }
    if (Ge(frame, 8)) e[sprite_anim] = kStanding;
}

// The throw: the heroine pulled in, then thrown with 30 of her hit points
// and 100 of her element's charge taken, the hold ended; the boss turns.
void Throw(Ev& e) {
    const double frame = e[bv_image_index], xs = e[bv_image_xscale];
    auto her = e.of(obj_player);
    if (Ge(frame, 2) && Eq(e[attack_02g], 0)) {
        her[bv_x] = e[bv_x] - 32 * xs;
        PlaySound(e, 113);
        PlaySound(e, 22);
        e[attack_02g] = 1;
    }
    if (Ge(frame, 3) && Eq(e[attack_02c], 0)) {
        her[pl::super_knockback] = 1;
        her[pl::super_down] = 1;
        her[player_dir] = -xs;
        her[knockback_dir] = -xs;
        her[gravity_C] = -12;
        her[ground_D] = 1;
        her[pl::knock_back] = 1;
        her[pl::knock_back_count] = 0;
        e.call(fn_instance_destroy, obj_NSenemy_0_121);
        e[attack_02c] = 1;
        global[hp] = global[hp] - 30;
        if (Eq(global[attribute], 0)) global[extra_round_D] = global[extra_round_D] - 100;
        if (Eq(global[attribute], 1)) global[extra_round_E] = global[extra_round_E] - 100;
    }
    if (Ge(frame, 9)) {
        e[sprite_anim] = kStanding;
        e[bv_image_xscale] = -xs;
    }
    e[attack_02d] += 1;
}

// State 4: the walk to within 64 pixels, the turn, the grab's wind-up and
// lunge, the hold or the miss, the throw, and 40 steps to the end.
void Grab(Ev& e) {
    if (Eq(e[attack_02f], 0)) {
        e[attack_02e] += 1;
        if (Ge(e[attack_02e], 10)) {
            e[sprite_anim] = 667;
            const double px = e.of(obj_player)[_x], x = e[bv_x];
            const bool walk = FacingRight(e) ? Gt(px, x + 64) : Lt(px, x - 64);
            if (walk) {
                e[bv_x] += 6 * Forward(e);
            } else {
                e[attack_02f] = 1;
                e[sprite_anim] = 683;
            }
        }
    } else {
        e[attack_02a] += 1;
    }
    const double a = e[attack_02a];
    if (Eq(a, 1)) FaceHer(e);
    if (Eq(a, 10)) e[sprite_anim] = 677;
    if (Eq(a, 35)) {
        e[sprite_anim] = 676;
        PlaySound(e, 93);
        e[mini_dash] = 8 * Forward(e);
    }
    if (!Ge(a, 35)) return;
    if (Eq(e[bv_sprite_index], 676)) {
        if (Exists(e.self, obj_NSenemy_0_121))
            Carry(e);
        else
            Reach(e);
    }
    if (Eq(e[bv_sprite_index], 678)) Throw(e);
    if (Eq(e[bv_sprite_index], kStanding)) e[attack_02d] += 1;
    if (Ge(e[attack_02d], 40)) {
        for (const VarCell* zero :
             {&attack_02a, &attack_02b, &attack_02c, &attack_02d, &attack_02e, &attack_02f, &attack_02g})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

void GroundAttacks(Ev& e) {
    if (Eq(e[attack_number], 2)) Dash(e);
    if (Eq(e[attack_number], 3)) Strike(e);
    if (Eq(e[attack_number], 4)) Grab(e);
}

} // namespace game::bosses::NSenemy_0_120_ground
