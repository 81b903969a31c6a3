// Boss 120 off the ground: its jumps and their landings, the recoil when it
// catches its leaping add, and the attacks around them: the add throw, the
// jump attack that lands just short of the heroine, the hop into a slide,
// and the aerial throw from a hover with a second small hop.
#include "game/bosses/NSenemy_0_110.h"
#include "game/bosses/NSenemy_0_120.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_120_air {

using NSenemy_0_120_ground::FaceHer;

constexpr double kStanding = 665;

bool FacingRight(Ev& e) {
    return Eq(e[bv_image_xscale], -1);
}

double Forward(Ev& e) {
    return FacingRight(e) ? 1 : -1;
}

// A state's counter with the back-step that opens it.
double Counted(Ev& e, const VarCell& counter) {
    if (Eq(e[run_mode], 0)) {
        e[counter] += 1;
        if (Eq(e[counter], 1)) e[run_mode] = 1;
    }
    return e[counter];
}

void AddThrow(Ev& e) {
    const double a = Counted(e, attack_03a);
    if (Eq(a, 5)) FaceHer(e);
    if (Eq(a, 10)) e[sprite_anim] = 679;
    if (Eq(a, 45)) {
        e[sprite_anim] = 680;
        PlaySound(e, 105);
        PlaySound(e, 162);
    }
    if (Eq(a, 50)) {
        const double xs = e[bv_image_xscale];
        const int32_t add = e.create(e[bv_x] - 43 * xs, e[bv_y] - 11, e[bv_depth] - 1, obj_NSenemy_0_122);
        e.of(add)[set_dir] = -90 * xs;
    }
}

// Pushed along the caught add's leap, slowing by 15 % a step; its end ends
// states 5 and 8.
void Recoil(Ev& e) {
    if (Eq(e[catch_back], 0)) return;
    e[sprite_anim] = 669;
    e[catch_back] *= 0.85;
    e[bv_x] += e[catch_back];
    if (!Lt(std::fabs(e[catch_back]), 0.1)) return;
    e[catch_back] = 0;
    e[sprite_anim] = kStanding;
    if (Eq(e[attack_number], 5)) {
        e[attack_03a] = 0;
        e[attack_number] = 1;
    }
    if (Eq(e[attack_number], 8)) {
        for (const VarCell* zero : {&attack_06a, &attack_06b, &attack_06c, &attack_06d})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

// Where the jump attack lands: 32 pixels on the near side of her.
double JumpTarget(Ev& e) {
    const double px = e.of(obj_player)[_x];
    return Lt(e[bv_x], px) ? px - 32 : px + 32;
}

void JumpAttack(Ev& e) {
    e[attack_04a] += 1;
    const double a = e[attack_04a];
    if (Eq(a, 5)) FaceHer(e);
    if (Eq(a, 10)) e[sprite_anim] = 683;
    if (Eq(a, 15)) {
        e[attack_04b] = e[bv_x];
        e[attack_04c] = JumpTarget(e);
        e[gravity_C] = -6;
        e[jump_mode] = 1;
        e[sprite_anim] = 675;
        PlaySound(e, 108);
    }
    if (!Ge(a, 15)) return;
    if (Truthy(e[jump_mode])) {
        if (Lt(e[gravity_C], 0)) e[attack_04c] = JumpTarget(e);
        e[bv_x] = e[attack_04b] + (e[attack_04c] - e[attack_04b]) / 39 * e[jump_count];
        if (Eq(e[bv_sprite_index], 674) && Eq(e[attack_04e], 0)) {
            e[attack_04e] = 1;
            PlaySound(e, 105);
            PlaySound(e, 12);
        }
    } else {
        for (const VarCell* zero : {&attack_04a, &attack_04b, &attack_04c, &attack_04d, &attack_04e})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

// Gravity of 0.3 a step and the landing on the arena floor.
void JumpMotion(Ev& e) {
    if (!Truthy(e[jump_mode])) return;
    e[gravity_C] += 0.3;
    e[bv_y] += e[gravity_C];
    if (Ge(e[bv_y], e[y_set_bottom] - 32)) {
        e[bv_y] = e[y_set_bottom] - 32;
        e[jump_mode] = 0;
        e[sprite_anim] = Eq(e[attack_number], 8) ? 681 : 683;
        e[jump_count] = 0;
        PlaySound(e, 17);
    }
    e[jump_count] += 1;
}

void HopAndSlide(Ev& e) {
    e[attack_05a] += 1;
    const double a = e[attack_05a];
    if (Eq(a, 5)) FaceHer(e);
    if (Eq(a, 10)) e[sprite_anim] = 683;
    if (Eq(a, 15)) {
        e[gravity_C] = -3.5;
        e[jump_mode] = 1;
        e[sprite_anim] = 675;
        PlaySound(e, 108);
    }
    if (!Ge(a, 15)) return;
    e[bv_x] += 6 * Forward(e);
    if (!Eq(e[attack_05b], 0)) {
        e[attack_05b] += 1;
        if (Ge(e[attack_05b], 40)) {
            e[sprite_anim] = 683;
            e[bv_image_index] = 1;
            e[anim_frame_con] = 1;
            e[bv_image_xscale] = -e[bv_image_xscale];
            e[attack_05a] = 0;
            e[attack_05b] = 0;
            e[attack_number] = 1;
        }
    } else if (Eq(e[jump_mode], 0)) {
        e[sprite_anim] = 667;
        const double px = e.of(obj_player)[_x], x = e[bv_x];
        if (FacingRight(e) ? Le(px, x + 64) : Ge(px, x - 64)) {
            e[attack_05b] = 1;
            e[sprite_anim] = 668;
            PlaySound(e, 16);
        }
    }
}

// The hover of state 8: rising forward, hanging at the apex, throwing the
// add downwards at frame 4 and hopping again at frame 5.
void Hover(Ev& e) {
    if (Le(e[gravity_C], 0)) {
        e[bv_x] += 4 * Forward(e);
    } else {
        if (Truthy(e[jump_mode])) {
            FaceHer(e);
            e[jump_mode] = 0;
        }
        e[sprite_anim] = 682;
        if (Eq(e[attack_06d], 0)) {
            PlaySound(e, 105);
            PlaySound(e, 162);
            e[attack_06d] = 1;
        }
    }
    if (Eq(e[attack_06c], 0) && Ge(e[bv_image_index], 4)) {
        e[attack_06c] = 1;
        const double xs = e[bv_image_xscale];
        const int32_t add = e.create(e[bv_x] - 25 * xs, e[bv_y], e[bv_depth] - 1, obj_NSenemy_0_122);
        auto a = e.of(add);
        a[set_dir] = -45 * xs;
        a[bv_image_index] = 2;
        a[bv_image_xscale] = xs;
        a[x_set_left] = e[x_set_left];
        a[x_set_right] = e[x_set_right];
        a[y_set_bottom] = e[y_set_bottom];
        a[y_set_top] = e[y_set_top];
        a[under_shot_mode] = 1;
    }
    if (Ge(e[bv_image_index], 5)) {
        e[attack_06c] = 2;
        e[jump_mode] = 1;
        e[gravity_C] = -4;
    }
}

void AerialThrow(Ev& e) {
    const double a = Counted(e, attack_06a);
    if (Eq(a, 5)) FaceHer(e);
    if (!Eq(e[attack_06b], 0)) {
        if (Eq(e[attack_06b], 1)) e[sprite_anim] = 683;
        e[attack_06b] += 1;
        if (Eq(e[attack_06b], 5)) {
            e[sprite_anim] = 670;
            e[jump_mode] = 1;
            e[gravity_C] = -7;
        }
        if (Le(e[attack_06c], 1) && Ge(e[attack_06b], 5)) Hover(e);
        if (Eq(e[attack_06c], 2) && Truthy(e[jump_mode])) e[bv_x] -= 2 * Forward(e);
        return;
    }
    if (!Ge(a, 10)) return;
    e[sprite_anim] = 667;
    const double px = e.of(obj_player)[_x], x = e[bv_x];
    if (FacingRight(e) ? Gt(px, x + 64) : Lt(px, x - 64))
        e[bv_x] += 6 * Forward(e);
    else
        e[attack_06b] = 1;
}

void AirAttacks(Ev& e) {
    if (Eq(e[attack_number], 5)) AddThrow(e);
    Recoil(e);
    if (Eq(e[attack_number], 6)) JumpAttack(e);
    JumpMotion(e);
    if (Eq(e[attack_number], 7)) HopAndSlide(e);
    if (Eq(e[attack_number], 8)) AerialThrow(e);
}

} // namespace game::bosses::NSenemy_0_120_air
