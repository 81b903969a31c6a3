// Boss 020's first four attacks: 2 the run-up and somersault over the
// heroine with three knives, 3 the rope that catches and pulls her in, 4
// the lunge along the floor, 5 the leap across her raining fire. Each
// tests its phases as separate conditions in order, so a phase set by one
// condition is seen by the later ones in the same step.
#include <cmath>

#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_020_attacks {

using NSenemy_0_020::FacePlayer;

// --- attack 2 -----------------------------------------------------------------------------

// Knife n (0, 1, 2) from 7 pixels in front and 14 below.
void Knife(Ev& e, int32_t n) {
    const double f = e[bv_image_xscale];
    const int32_t k = e.create(e[bv_x] - 7 * f, e[bv_y] + 14, e[bv_depth] + 1, obj_NSenemy_0_023);
    const double dir = n == 0 ? 0 : (n == 1 ? -22.5 * f : -45 * f);
    e.of(k)[set_dir] = dir;
    e.of(k)[bv_image_angle] = dir + 90;
    if (n == 0) PlaySound(e, 105);
}

// The leap of phase 3 (side +1, to the right) or 4 (side -1).
void Somersault(Ev& e, double side) {
    e[attack_00b] += 1;
    const double b = e[attack_00b];
    if (Eq(b, 2)) e[sprite_anim] = 528;
    if (Eq(b, 10)) {
        e[sprite_anim] = 531;
        if (side > 0) PlaySound(e, 113);
        e[jump_mode] = 1;
        e[gravity_C] = -7;
    }
    if (!Ge(b, 10)) return;
    if (Lt(e[moonsault_anim], 21)) {
        e[moonsault_anim] += 0.6;
        e[bv_x] += side * (10 + e[gravity_C]);
        return;
    }
    if (Eq(e[attack_00c], 0)) {
        e[bv_image_xscale] = -e[bv_image_xscale];
        e[sprite_anim] = 536;
        e[gravity_C] = -2;
        e[attack_00c] = 1;
    } else {
        e[attack_00d] += 1;
        const double d = e[attack_00d];
        if (Eq(d, 6)) Knife(e, 0);
        if (Eq(d, 8)) Knife(e, 1);
        if (Eq(d, 10)) Knife(e, 2);
    }
    if (e[jump_mode]) {
        e[bv_x] += side * 2;
    } else {
        for (const VarCell* zero : {&attack_00a, &attack_00b, &attack_00c, &attack_00d, &moonsault_anim})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

void Attack2(Ev& e) {
    const double px = e.of(obj_player)[_x];
    const auto phase = [&](double p) { return Eq(e[attack_00a], p); };
    if (phase(0)) {
        const bool right = Lt(e[bv_x], px);
        e[attack_00a] = right ? 1 : 2;
        e[bv_image_xscale] = right ? -1 : 1;
    }
    if (phase(1)) {
        if (Lt(e[bv_x], px - 96)) {
            e[bv_x] += 6;
            e[sprite_anim] = 535;
        } else {
            e[attack_00a] = 3;
            e[sprite_anim] = 537;
        }
    }
    if (phase(2)) {
        if (Gt(e[bv_x], px + 96)) {
            e[bv_x] += -6;
            e[sprite_anim] = 535;
        } else {
            e[attack_00a] = 4;
            e[sprite_anim] = 537;
        }
    }
    if (phase(3)) Somersault(e, 1);
    if (phase(4)) Somersault(e, -1);
}

// --- attacks 3 and 4: the walk to a target -----------------------------------------------------

// Six pixels a step towards `target`, facing the walk; true on arrival
// (within 4 pixels).
bool Walk(Ev& e, const VarCell& target) {
    bool arrived = true;
    if (Lt(e[bv_x], e[target] - 4)) {
        arrived = false;
        e[bv_x] += 6;
        e[bv_image_xscale] = -1;
        e[sprite_anim] = 535;
    }
    if (Gt(e[bv_x], e[target] + 4)) {
        arrived = false;
        e[bv_x] += -6;
        e[bv_image_xscale] = 1;
        e[sprite_anim] = 535;
    }
    return arrived;
}

// --- attack 3 -----------------------------------------------------------------------------

// The rope line at its present length; a heroine on the ground and open
// to harm on it is caught.
void RopeCatch(Ev& e) {
    double lift = 0;
    if (e.of(obj_player)[crouchdown]) lift = 12;
    if (e.of(obj_player)[sliding]) lift = 20;
    const double f = e[bv_image_xscale], x = e[bv_x];
    const double ry = e[bv_y] - 16 - lift;
    const ScriptValue hit =
        e.call(fn_collision_line, x - 50 * f, ry, x - 20 * e[attack_01b] * f, ry, obj_player, 0, 0);
    if (IdOf(hit) == kNoOne || IdOf(hit) < 0) return;
    if (!Eq(e.of(obj_player)[ground_D], 0)) return;
    for (const VarCell* guard : {&stop, &knock_back, &invincible, &destroy, &skill_invincible})
        if (e.of(obj_player)[*guard]) return;
    if (!Gt(global[hp], 0)) return;
    if (Exists(e.self, obj_NSenemy_0_021)) return;
    e.create(e.of(obj_player)[bv_x], e.of(obj_player)[bv_y], e.of(obj_player_vision)[bv_depth] - 1,
             obj_NSenemy_0_021);
    e[attack_01e] = 1;
    e[attack_01b] = 16;
    PlaySound(e, 143);
    PlaySound(e, 43);
}

void Attack3(Ev& e) {
    const double px = e.of(obj_player)[_x];
    if (Eq(e[attack_01h], 0)) {
        const double x = e[bv_x];
        bool moved = false;
        const auto target = [&](double t) {
            e[attack_01i] = t;
            moved = true;
        };
        if (Lt(px, x)) {
            if (Lt(px, x - 320)) target(x - 256);
            if (Gt(px, x - 96)) target(x + 128);
        } else {
            if (Gt(px, x + 320)) target(x + 256);
            if (Lt(px, x + 96)) target(x - 128);
        }
        e[attack_01h] = moved ? 1 : 10;
    }
    if (Eq(e[attack_01h], 1) && Walk(e, attack_01i)) {
        e[attack_01h] = 10;
        e[sprite_anim] = 537;
    }
    if (Eq(e[attack_01h], 10)) e[attack_01a] += 1;
    const double a = e[attack_01a];
    if (Eq(a, 1)) {
        FacePlayer(e);
        e[sprite_anim] = 540;
    }
    if (Eq(a, 40)) {
        e[sprite_anim] = 539;
        PlaySound(e, 93);
    }
    if (!Ge(a, 40)) return;
    e[attack_01d] += 1;
    if (Eq(e[attack_01c], 0)) {
        if (Lt(e[attack_01b], 16)) e[attack_01b] += 2;
        if (Ge(e[attack_01b], 16)) e[attack_01c] = 1;
        RopeCatch(e);
    }
    if (Eq(e[attack_01c], 1) && Eq(e[attack_01e], 1)) {
        e[attack_01f] += 1;
        if (Ge(e[attack_01f], 20)) {
            e[attack_01e] = 0;
            PlaySound(e, 106);
            const double x = e[bv_x], pxNow = e.of(obj_player)[_x];
            if (Lt(pxNow, x - 96)) e[attack_01g] = (x - 96) - pxNow;
            if (Gt(pxNow, x + 96)) e[attack_01g] = pxNow - (x + 96);
        }
        e[attack_interval] = 30;
    }
    if (Eq(e[attack_01c], 1) && !Eq(e[attack_01e], 1)) {
        e[sprite_anim] = 538;
        if (Gt(e[attack_01b], 0)) {
            e[attack_01b] += -1;
            if (Exists(e.self, obj_NSenemy_0_021)) {
                const double x = e[bv_x], pull = e[attack_01g] / 16;
                const double herX = e.of(obj_player)[bv_x];
                if (Lt(herX, x - 96)) e.of(obj_player)[bv_x] = herX + pull;
                const double herX2 = e.of(obj_player)[bv_x];
                if (Gt(herX2, x + 96)) e.of(obj_player)[bv_x] = herX2 - pull;
            }
        } else {
            if (Exists(e.self, obj_NSenemy_0_021)) e.call(fn_instance_destroy, obj_NSenemy_0_021);
            e[attack_01j] += 1;
            if (Ge(e[attack_01j], 15)) {
                for (const VarCell* zero : {&attack_01a, &attack_01b, &attack_01c, &attack_01d, &attack_01e,
                                            &attack_01f, &attack_01h, &attack_01i, &attack_01j})
                    e[*zero] = 0;
                e[sprite_anim] = 515;
                e[attack_number] = 1;
            }
        }
    }
}

// --- attack 4 -----------------------------------------------------------------------------

void Attack4(Ev& e) {
    const double px = e.of(obj_player)[_x];
    if (Eq(e[attack_02a], 0)) {
        const double x = e[bv_x];
        bool moved = false;
        if (Gt(px, x + 96)) {
            e[attack_02b] = px - 96;
            moved = true;
        }
        if (Lt(px, x - 96)) {
            e[attack_02b] = px + 96;
            moved = true;
        }
        e[attack_02a] = moved ? 1 : 10;
    }
    if (Eq(e[attack_02a], 1) && Walk(e, attack_02b)) {
        e[sprite_anim] = 520;
        e[attack_02a] = 10;
    }
    if (Eq(e[attack_02a], 10)) e[attack_02c] += 1;
    const double c = e[attack_02c];
    if (Eq(c, 1)) FacePlayer(e);
    if (Eq(c, 10)) e[sprite_anim] = 520;
    if (Eq(c, 40)) {
        e[sprite_anim] = 519;
        PlaySound(e, 105);
        PlaySound(e, 12);
        e.script(vsl_Script_window_shake, 2);
        const double f = e[bv_image_xscale];
        const int32_t dust = e.create(e[bv_x] + 8 * f, e[bv_y] + 32, 300, obj_sunabokori_ob);
        e.of(dust)[bv_image_xscale] = f;
    }
    if (Eq(e[sprite_anim], 519)) {
        const double glide = (10 - e[bv_image_index]) * 0.4;
        e[bv_x] += Eq(e[bv_image_xscale], 1) ? -glide : glide;
        e[attack_02d] += 1;
        if (Ge(e[attack_02d], 2)) {
            const int32_t s = e.create(e[bv_x], e[bv_y] + 32, 0, obj_smoke);
            e.of(s)[bv_image_xscale] = 0.5;
            e.of(s)[bv_image_yscale] = 0.5;
            e[attack_02d] = 0;
        }
    }
    if (Eq(c, 100)) {
        for (const VarCell* zero : {&attack_02a, &attack_02b, &attack_02c, &attack_02d})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

// --- attack 5 -----------------------------------------------------------------------------

void Attack5(Ev& e) {
    e[attack_03a] += 1;
    const double a = e[attack_03a];
    if (Eq(a, 1)) {
        e[sprite_anim] = 528;
        FacePlayer(e);
    }
    if (Eq(a, 10)) {
        e[attack_03b] = (e.of(obj_player)[_x] - e[bv_x]) * 2;
        e[sprite_anim] = 531;
        PlaySound(e, 113);
        e[jump_mode] = 1;
        e[gravity_C] = -8;
    }
    if (!Ge(a, 10)) return;
    if (Lt(e[moonsault_anim], 21)) e[moonsault_anim] += 0.23863;
    if (e[jump_mode]) {
        e[bv_x] += e[attack_03b] / 88;
        e[attack_03d] += 1;
        e[attack_03e] += 1;
        e[attack_03f] += 1;
        if (Ge(e[attack_03e], 5)) {
            e[attack_03e] = 0;
            const double d = e[attack_03d];
            const int32_t fire = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_NSenemy_0_024);
            e.of(fire)[velocity_X] = sin360(e, 3 * d) * 2;
            e.of(fire)[gravity_C] = -2 + cos360(e, 6 * d) * 2 - std::fabs(e[gravity_C]) / 3;
        }
        if (Ge(e[attack_03f], 2)) {
            PlaySound(e, 90);
            e[attack_03f] = -5;
        }
    } else {
        e[bv_image_xscale] = -e[bv_image_xscale];
        for (const VarCell* zero : {&attack_03a, &attack_03b, &attack_03d, &attack_03e})
            e[*zero] = 0;
        e[attack_number] = 1;
        e[attack_interval] = -40;
        e[moonsault_anim] = 0;
    }
}

void Attacks2To5(Ev& e) {
    const double a = e[attack_number];
    if (Eq(a, 2)) Attack2(e);
    if (Eq(e[attack_number], 3)) Attack3(e);
    if (Eq(e[attack_number], 4)) Attack4(e);
    if (Eq(e[attack_number], 5)) Attack5(e);
}

} // namespace game::bosses::NSenemy_0_020_attacks
