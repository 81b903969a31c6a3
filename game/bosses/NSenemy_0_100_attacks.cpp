// Boss 100's attacks: the idle state that picks the next of a fixed
// rotation, and the six attack states. They never move the boss itself:
// they set the target its anchor eases to, switch its sprite, swing its
// wing pairs and make or command its adds. States are tested one after the
// other, so a state entered in this step runs its first step at once.
#include <cstdint>

#include "game/bosses/NSenemy_0_100.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/leaping_fighter.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_100_attacks {

constexpr double kIdle = 658, kPose = 686, kLeftShot = 694;

// The target beside her at `d`, on the boss's own side of her.
void BesideHer(Ev& e, double d) {
    const double px = e.of(obj_player)[_x];
    e[move_dis_x] = Lt(e[bv_x], px) ? px - d : px + d;
}

// A wing angle raised by `by` while under `limit` (lowered while over it
// for a negative `by`).
void Wing(Ev& e, const VarCell& wing, double by, double limit) {
    if (by > 0 ? Lt(e[wing], limit) : Gt(e[wing], limit)) e[wing] += by;
}

// A shot add of a fan, flying along `dir`.
void FanShot(Ev& e, double x, double y, double dir) {
    const int32_t shot = e.create(x, y, 0, obj_NSenemy_0_101);
    e.of(shot)[set_dir] = dir;
    e.of(shot)[bv_image_angle] = dir;
}

// The fan's shots all set off together.
void FanSetsOff(Ev& e) {
    if (Exists(e.self, obj_NSenemy_0_101)) e.of(obj_NSenemy_0_101)[move_on] = 1;
}

// The two fans, one design: the wide one (attack 2, eight pairs) and the
// narrow one (attack 5, five pairs that sink with the boss).
struct Fan {
    const VarCell& t;
    const VarCell& pace;
    const VarCell& pairs;
    double height; // the target's height over the floor
    double raise;  // the wings' raised angle
    double lower;  // the wings' lowered angle
    double most;   // pairs thrown
    double out;    // the pair's distance out from the boss's middle
    double reach;  // how far out the arc of throws swings
    double spread; // the first direction off straight down
    bool sinks;    // the boss sinks to the floor after the volley
};

void FanAttack(Ev& e, const Fan& f) {
    e[f.t] += 1;
    const double t = e[f.t];
    if (Eq(t, 10)) {
        BesideHer(e, 160);
        e[move_dis_y] = e[y_set_bottom] - f.height;
    }
    if (Ge(t, 60) && Lt(t, 90)) {
        e[bv_sprite_index] = kPose;
        e[bv_image_index] = 1;
        Wing(e, wing_B_rot, 5, f.raise);
        Wing(e, wing_C_rot, 5, f.raise);
    }
    if (Ge(t, 90) && Lt(t, 120)) {
        if (Eq(t, 90)) {
            PlaySound(e, 113);
            PlaySound(e, 108);
        }
        Wing(e, wing_B_rot, -10, f.lower);
        Wing(e, wing_C_rot, -10, f.lower);
        e[f.pace] += 1;
        if (Lt(e[f.pairs], f.most) && Ge(e[f.pace], 0)) {
            e[f.pace] = -3;
            e[f.pairs] += 1;
            const double c = e[f.pairs];
            const double x = e[bv_x], y = e[bv_y];
            const double dx = f.out + cos360(e, 8 * c) * f.reach;
            const double dy = sin360(e, 8 * c) * 32;
            FanShot(e, x - dx, y + dy, -f.spread + 10 * c);
            FanShot(e, x + dx, y + dy, f.spread - 10 * c);
        }
    }
    if (Eq(t, 120)) FanSetsOff(e);
    if (Ge(t, 120)) {
        Wing(e, wing_B_rot, 5, 0);
        Wing(e, wing_C_rot, 5, 0);
        if (f.sinks) e[move_dis_y] = e[y_set_bottom] - 64;
    }
    if (Eq(t, 130)) {
        e[bv_sprite_index] = kIdle;
        e[f.t] = 0;
        e[f.pace] = 0;
        e[f.pairs] = 0;
        e[attack_number] = 1;
    }
}

// Idle 31 steps, then the next of the rotation 2, 7, 3, 4, 5, 6.
void Choice(Ev& e) {
    e[attack_interval] += 1;
    if (!Gt(e[attack_interval], 30)) return;
    const double rotation[] = {2, 7, 3, 4, 5, 6};
    for (int32_t slot = 0; slot < 6; ++slot)
        if (Eq(e[attack_number00], slot)) e[attack_number] = rotation[slot];
    e[attack_number00] += 1;
    e[attack_interval] = 0;
    if (Ge(e[attack_number00], 6)) e[attack_number00] = 0;
}

// Attack 3: over her, a pair of thunder adds from its shoulders.
void ThunderPair(Ev& e) {
    e[attack_01a] += 1;
    const double t = e[attack_01a];
    if (Eq(t, 10)) {
        e[move_dis_x] = e.of(obj_player)[_x];
        e[move_dis_y] = e[y_set_bottom] - 192;
    }
    if (Eq(t, 50)) {
        e[bv_sprite_index] = kPose;
        e[bv_image_index] = 2;
    }
    if (Eq(t, 60)) {
        const int32_t left = e.create(e[bv_x] - 29, e[bv_y] - 37, 0, obj_NSenemy_0_102);
        e.of(left)[serial_number] = 0;
        const int32_t right = e.create(e[bv_x] + 29, e[bv_y] - 37, 0, obj_NSenemy_0_102);
        e.of(right)[serial_number] = 1;
        PlaySound(e, 49);
        PlaySound(e, 66);
    }
    if (Eq(t, 280)) {
        e[bv_sprite_index] = kIdle;
        e[attack_01a] = 0;
        e[attack_number] = 1;
    }
}

// Attack 4: following her from above, six returning shots thrown to the
// right and the left in turn, the later ones slower to fall.
void ReturningShots(Ev& e) {
    e[attack_02a] += 1;
    const double t = e[attack_02a];
    if (Ge(t, 10)) {
        e[move_dis_x] = e.of(obj_player)[_x];
        e[move_dis_y] = e[y_set_bottom] - 224;
    }
    if (Eq(t, 10)) {
        e[bv_sprite_index] = kPose;
        e[bv_image_index] = 3;
    }
    struct Throw {
        double t, side, fall; // fall 0: the shot's own
    };
    static constexpr Throw kThrows[] = {{60, 1, 0},      {90, -1, 0},   {110, 1, 1.75},
                                        {130, -1, 1.75}, {150, 1, 1.5}, {170, -1, 1.5}};
    for (const Throw& th : kThrows) {
        if (!Eq(t, th.t)) continue;
        const int32_t shot = e.create(e[bv_x] + 48 * th.side, e[bv_y] - 16, 0, obj_NSenemy_0_103);
        const bool left = th.side < 0;
        e.of(shot)[x_velo] = 6 * th.side;
        e.of(shot)[serial_number] = left ? 1 : 0;
        if (th.fall != 0) e.of(shot)[y_velo] = th.fall;
        e.of(shot)[attri_number] = left ? 1 : 0;
        if (left) e.of(shot)[bv_sprite_index] = kLeftShot;
        PlaySound(e, 12);
    }
    if (Eq(t, 180)) e[bv_sprite_index] = kIdle;
    if (Eq(t, 220)) {
        e[attack_02a] = 0;
        e[attack_number] = 1;
    }
}

// Attacks 6 and 7: beside her, the hovering add readied and told its
// pattern (`pattern`, attack00 or attack01); over after 200 steps.
void HoveringAdd(Ev& e, const VarCell& t, const VarCell& pattern) {
    e[t] += 1;
    const double step = e[t];
    if (Eq(step, 1) && Exists(e.self, obj_NSenemy_0_104)) e.of(obj_NSenemy_0_104)[edge_on] = 1;
    if (Eq(step, 10)) {
        BesideHer(e, 200);
        e[move_dis_y] = e[y_set_bottom] - 96;
    }
    if (Eq(step, 30) && Exists(e.self, obj_NSenemy_0_104)) e.of(obj_NSenemy_0_104)[pattern] = 1;
    if (Ge(e[t], 200)) {
        e[t] = 0;
        e[attack_number] = 1;
    }
}

void Attacks(Ev& e) {
    if (Eq(e[attack_number], 1)) Choice(e);
    if (Eq(e[attack_number], 2))
        FanAttack(e, {.t = attack_00a,
                      .pace = attack_00b,
                      .pairs = attack_00c,
                      .height = 128,
                      .raise = 90,
                      .lower = -80,
                      .most = 8,
                      .out = 48,
                      .reach = 48,
                      .spread = 90,
                      .sinks = false});
    if (Eq(e[attack_number], 3)) ThunderPair(e);
    if (Eq(e[attack_number], 4)) ReturningShots(e);
    if (Eq(e[attack_number], 5))
        FanAttack(e, {.t = attack_03a,
                      .pace = attack_03b,
                      .pairs = attack_03c,
                      .height = 256,
                      .raise = 60,
                      .lower = -100,
                      .most = 5,
                      .out = 8,
                      .reach = 96,
                      .spread = 60,
                      .sinks = true});
    if (Eq(e[attack_number], 6)) HoveringAdd(e, attack_04a, attack00);
    if (Eq(e[attack_number], 7)) HoveringAdd(e, attack_05a, attack01);
}

} // namespace game::bosses::NSenemy_0_100_attacks
