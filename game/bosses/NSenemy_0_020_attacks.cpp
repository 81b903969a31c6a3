// Boss 020's first four attacks: 2 the run-up and somersault over the
// heroine with three knives, 3 the rope that catches and pulls her in, 4
// the lunge along the floor, 5 the leap across her raining fire. Each
// tests its phases as separate conditions in order, so a phase set by one
// condition is seen by the later ones in the same step.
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

double B020N(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void B020Add(CInstance* self, const VarCell& var, double by) {
    BossSetNum(self, var, NumSelf(self, var) + by);
}
void B020Pose(CInstance* self, double pose) {
    BossSetNum(self, en_sprite_anim, pose);
}

// --- attack 2 -----------------------------------------------------------------------------

// Knife n (0, 1, 2) from 7 pixels in front and 14 below.
void B020Knife(CInstance* self, CInstance* other, int32_t n) {
    const double f = B020N(self, bv_image_xscale);
    const int32_t k = BossCreate(self, other, B020N(self, bv_x) - 7 * f, B020N(self, bv_y) + 14,
                                 B020N(self, bv_depth) + 1, obj_NSenemy_0_023);
    const double dir = n == 0 ? 0 : (n == 1 ? -22.5 * f : -45 * f);
    BossSetOf(k, bo_set_dir, dir);
    BossSetOf(k, bv_image_angle, dir + 90);
    if (n == 0) BossSound(self, other, 105);
}

// The leap of phase 3 (side +1, to the right) or 4 (side -1).
void B020Somersault(CInstance* self, CInstance* other, double side) {
    B020Add(self, bo_attack_00b, 1);
    const double b = B020N(self, bo_attack_00b);
    if (Eq(b, 2)) B020Pose(self, 528);
    if (Eq(b, 10)) {
        B020Pose(self, 531);
        if (side > 0) BossSound(self, other, 113);
        BossSetNum(self, bo_jump_mode, 1);
        BossSetNum(self, bo_gravity_C, -7);
    }
    if (!Ge(b, 10)) return;
    if (Lt(B020N(self, b020_moonsault_anim), 21)) {
        B020Add(self, b020_moonsault_anim, 0.6);
        B020Add(self, bv_x, side * (10 + B020N(self, bo_gravity_C)));
        return;
    }
    if (Eq(B020N(self, bo_attack_00c), 0)) {
        BossSetNum(self, bv_image_xscale, -B020N(self, bv_image_xscale));
        B020Pose(self, 536);
        BossSetNum(self, bo_gravity_C, -2);
        BossSetNum(self, bo_attack_00c, 1);
    } else {
        B020Add(self, bo_attack_00d, 1);
        const double d = B020N(self, bo_attack_00d);
        if (Eq(d, 6)) B020Knife(self, other, 0);
        if (Eq(d, 8)) B020Knife(self, other, 1);
        if (Eq(d, 10)) B020Knife(self, other, 2);
    }
    if (Truthy(Get(self, bo_jump_mode))) {
        B020Add(self, bv_x, side * 2);
    } else {
        for (const VarCell* zero : {&bo_attack_00a, &bo_attack_00b, &bo_attack_00c, &bo_attack_00d, &b020_moonsault_anim})
            BossSetNum(self, *zero, 0);
        BossSetNum(self, bo_attack_number, 1);
    }
}

void B020Attack2(CInstance* self, CInstance* other) {
    const double px = B020PlayerX(self);
    const auto phase = [&](double p) { return Eq(B020N(self, bo_attack_00a), p); };
    if (phase(0)) {
        const bool right = Lt(B020N(self, bv_x), px);
        BossSetNum(self, bo_attack_00a, right ? 1 : 2);
        BossSetNum(self, bv_image_xscale, right ? -1 : 1);
    }
    if (phase(1)) {
        if (Lt(B020N(self, bv_x), px - 96)) {
            B020Add(self, bv_x, 6);
            B020Pose(self, 535);
        } else {
            BossSetNum(self, bo_attack_00a, 3);
            B020Pose(self, 537);
        }
    }
    if (phase(2)) {
        if (Gt(B020N(self, bv_x), px + 96)) {
            B020Add(self, bv_x, -6);
            B020Pose(self, 535);
        } else {
            BossSetNum(self, bo_attack_00a, 4);
            B020Pose(self, 537);
        }
    }
    if (phase(3)) B020Somersault(self, other, 1);
    if (phase(4)) B020Somersault(self, other, -1);
}

// --- attacks 3 and 4: the walk to a target -----------------------------------------------------

// Six pixels a step towards `target`, facing the walk; true on arrival
// (within 4 pixels).
bool B020Walk(CInstance* self, const VarCell& target) {
    bool arrived = true;
    if (Lt(B020N(self, bv_x), B020N(self, target) - 4)) {
        arrived = false;
        B020Add(self, bv_x, 6);
        BossSetNum(self, bv_image_xscale, -1);
        B020Pose(self, 535);
    }
    if (Gt(B020N(self, bv_x), B020N(self, target) + 4)) {
        arrived = false;
        B020Add(self, bv_x, -6);
        BossSetNum(self, bv_image_xscale, 1);
        B020Pose(self, 535);
    }
    return arrived;
}

// --- attack 3 -----------------------------------------------------------------------------

bool B020PlayerSet(CInstance* self, const VarCell& var) {
    return Truthy(GetOf(self, obj_player, var));
}

// The rope line at its present length; a heroine on the ground and open
// to harm on it is caught.
void B020RopeCatch(CInstance* self, CInstance* other) {
    double lift = 0;
    if (B020PlayerSet(self, b020_crouchdown)) lift = 12;
    if (B020PlayerSet(self, b020_sliding)) lift = 20;
    const double f = B020N(self, bv_image_xscale), x = B020N(self, bv_x);
    const double ry = B020N(self, bv_y) - 16 - lift;
    const ScriptValue hit = Call(self, other, b020_collision_line, Real(x - 50 * f), Real(ry),
                                 Real(x - 20 * B020N(self, bo_attack_01b) * f), Real(ry), Real(obj_player), Real(0),
                                 Real(0));
    if (IdOf(hit) == kNoOne || IdOf(hit) < 0) return;
    if (!Eq(NumOf(self, obj_player, b020_ground_D), 0)) return;
    for (const VarCell* guard : {&b020_stop, &b020_knock_back, &en_invincible, &b020_destroy, &b020_skill_invincible})
        if (B020PlayerSet(self, *guard)) return;
    if (!Gt(NumGlobal(b020_hp), 0)) return;
    if (Exists(self, obj_NSenemy_0_021)) return;
    BossCreate(self, other, NumOf(self, obj_player, bv_x), NumOf(self, obj_player, bv_y),
               NumOf(self, obj_player_vision, bv_depth) - 1, obj_NSenemy_0_021);
    BossSetNum(self, bo_attack_01e, 1);
    BossSetNum(self, bo_attack_01b, 16);
    BossSound(self, other, 143);
    BossSound(self, other, 43);
}

void B020Attack3(CInstance* self, CInstance* other) {
    const double px = B020PlayerX(self);
    if (Eq(B020N(self, b020_attack_01h), 0)) {
        const double x = B020N(self, bv_x);
        bool moved = false;
        const auto target = [&](double t) {
            BossSetNum(self, b020_attack_01i, t);
            moved = true;
        };
        if (Lt(px, x)) {
            if (Lt(px, x - 320)) target(x - 256);
            if (Gt(px, x - 96)) target(x + 128);
        } else {
            if (Gt(px, x + 320)) target(x + 256);
            if (Lt(px, x + 96)) target(x - 128);
        }
        BossSetNum(self, b020_attack_01h, moved ? 1 : 10);
    }
    if (Eq(B020N(self, b020_attack_01h), 1) && B020Walk(self, b020_attack_01i)) {
        BossSetNum(self, b020_attack_01h, 10);
        B020Pose(self, 537);
    }
    if (Eq(B020N(self, b020_attack_01h), 10)) B020Add(self, bo_attack_01a, 1);
    const double a = B020N(self, bo_attack_01a);
    if (Eq(a, 1)) {
        B020FacePlayer(self);
        B020Pose(self, 540);
    }
    if (Eq(a, 40)) {
        B020Pose(self, 539);
        BossSound(self, other, 93);
    }
    if (!Ge(a, 40)) return;
    B020Add(self, bo_attack_01d, 1);
    if (Eq(B020N(self, bo_attack_01c), 0)) {
        if (Lt(B020N(self, bo_attack_01b), 16)) B020Add(self, bo_attack_01b, 2);
        if (Ge(B020N(self, bo_attack_01b), 16)) BossSetNum(self, bo_attack_01c, 1);
        B020RopeCatch(self, other);
    }
    if (Eq(B020N(self, bo_attack_01c), 1) && Eq(B020N(self, bo_attack_01e), 1)) {
        B020Add(self, bo_attack_01f, 1);
        if (Ge(B020N(self, bo_attack_01f), 20)) {
            BossSetNum(self, bo_attack_01e, 0);
            BossSound(self, other, 106);
            const double x = B020N(self, bv_x), pxNow = B020PlayerX(self);
            if (Lt(pxNow, x - 96)) BossSetNum(self, bo_attack_01g, (x - 96) - pxNow);
            if (Gt(pxNow, x + 96)) BossSetNum(self, bo_attack_01g, pxNow - (x + 96));
        }
        BossSetNum(self, bo_attack_interval, 30);
    }
    if (Eq(B020N(self, bo_attack_01c), 1) && !Eq(B020N(self, bo_attack_01e), 1)) {
        B020Pose(self, 538);
        if (Gt(B020N(self, bo_attack_01b), 0)) {
            B020Add(self, bo_attack_01b, -1);
            if (Exists(self, obj_NSenemy_0_021)) {
                const double x = B020N(self, bv_x), pull = B020N(self, bo_attack_01g) / 16;
                const double herX = NumOf(self, obj_player, bv_x);
                if (Lt(herX, x - 96)) BossSetOf(obj_player, bv_x, herX + pull);
                const double herX2 = NumOf(self, obj_player, bv_x);
                if (Gt(herX2, x + 96)) BossSetOf(obj_player, bv_x, herX2 - pull);
            }
        } else {
            if (Exists(self, obj_NSenemy_0_021)) Call(self, other, fn_instance_destroy, Real(obj_NSenemy_0_021));
            B020Add(self, b020_attack_01j, 1);
            if (Ge(B020N(self, b020_attack_01j), 15)) {
                for (const VarCell* zero : {&bo_attack_01a, &bo_attack_01b, &bo_attack_01c, &bo_attack_01d,
                                            &bo_attack_01e, &bo_attack_01f, &b020_attack_01h, &b020_attack_01i,
                                            &b020_attack_01j})
                    BossSetNum(self, *zero, 0);
                B020Pose(self, 515);
                BossSetNum(self, bo_attack_number, 1);
            }
        }
    }
}

// --- attack 4 -----------------------------------------------------------------------------

void B020Attack4(CInstance* self, CInstance* other) {
    const double px = B020PlayerX(self);
    if (Eq(B020N(self, bo_attack_02a), 0)) {
        const double x = B020N(self, bv_x);
        bool moved = false;
        if (Gt(px, x + 96)) {
            BossSetNum(self, bo_attack_02b, px - 96);
            moved = true;
        }
        if (Lt(px, x - 96)) {
            BossSetNum(self, bo_attack_02b, px + 96);
            moved = true;
        }
        BossSetNum(self, bo_attack_02a, moved ? 1 : 10);
    }
    if (Eq(B020N(self, bo_attack_02a), 1) && B020Walk(self, bo_attack_02b)) {
        B020Pose(self, 520);
        BossSetNum(self, bo_attack_02a, 10);
    }
    if (Eq(B020N(self, bo_attack_02a), 10)) B020Add(self, bo_attack_02c, 1);
    const double c = B020N(self, bo_attack_02c);
    if (Eq(c, 1)) B020FacePlayer(self);
    if (Eq(c, 10)) B020Pose(self, 520);
    if (Eq(c, 40)) {
        B020Pose(self, 519);
        BossSound(self, other, 105);
        BossSound(self, other, 12);
        BossShake(self, other, 2);
        const double f = B020N(self, bv_image_xscale);
        const int32_t dust =
            BossCreate(self, other, B020N(self, bv_x) + 8 * f, B020N(self, bv_y) + 32, 300, obj_sunabokori_ob);
        BossSetOf(dust, bv_image_xscale, f);
    }
    if (Eq(B020N(self, en_sprite_anim), 519)) {
        const double glide = (10 - B020N(self, bv_image_index)) * 0.4;
        B020Add(self, bv_x, Eq(B020N(self, bv_image_xscale), 1) ? -glide : glide);
        B020Add(self, bo_attack_02d, 1);
        if (Ge(B020N(self, bo_attack_02d), 2)) {
            const int32_t s = BossCreate(self, other, B020N(self, bv_x), B020N(self, bv_y) + 32, 0, obj_smoke);
            BossSetOf(s, bv_image_xscale, 0.5);
            BossSetOf(s, bv_image_yscale, 0.5);
            BossSetNum(self, bo_attack_02d, 0);
        }
    }
    if (Eq(c, 100)) {
        for (const VarCell* zero : {&bo_attack_02a, &bo_attack_02b, &bo_attack_02c, &bo_attack_02d})
            BossSetNum(self, *zero, 0);
        BossSetNum(self, bo_attack_number, 1);
    }
}

// --- attack 5 -----------------------------------------------------------------------------

void B020Attack5(CInstance* self, CInstance* other) {
    B020Add(self, bo_attack_03a, 1);
    const double a = B020N(self, bo_attack_03a);
    if (Eq(a, 1)) {
        B020Pose(self, 528);
        B020FacePlayer(self);
    }
    if (Eq(a, 10)) {
        BossSetNum(self, b020_attack_03b, (B020PlayerX(self) - B020N(self, bv_x)) * 2);
        B020Pose(self, 531);
        BossSound(self, other, 113);
        BossSetNum(self, bo_jump_mode, 1);
        BossSetNum(self, bo_gravity_C, -8);
    }
    if (!Ge(a, 10)) return;
    if (Lt(B020N(self, b020_moonsault_anim), 21)) B020Add(self, b020_moonsault_anim, 0.23863);
    if (Truthy(Get(self, bo_jump_mode))) {
        B020Add(self, bv_x, B020N(self, b020_attack_03b) / 88);
        B020Add(self, b020_attack_03d, 1);
        B020Add(self, b020_attack_03e, 1);
        B020Add(self, b020_attack_03f, 1);
        if (Ge(B020N(self, b020_attack_03e), 5)) {
            BossSetNum(self, b020_attack_03e, 0);
            const double d = B020N(self, b020_attack_03d);
            const int32_t fire = BossCreate(self, other, B020N(self, bv_x), B020N(self, bv_y),
                                            B020N(self, bv_depth) + 1, obj_NSenemy_0_024);
            BossSetOf(fire, bo_velocity_X, BossSin(self, other, 3 * d) * 2);
            BossSetOf(fire, bo_gravity_C,
                      -2 + BossCos(self, other, 6 * d) * 2 - std::fabs(B020N(self, bo_gravity_C)) / 3);
        }
        if (Ge(B020N(self, b020_attack_03f), 2)) {
            BossSound(self, other, 90);
            BossSetNum(self, b020_attack_03f, -5);
        }
    } else {
        BossSetNum(self, bv_image_xscale, -B020N(self, bv_image_xscale));
        for (const VarCell* zero : {&bo_attack_03a, &b020_attack_03b, &b020_attack_03d, &b020_attack_03e})
            BossSetNum(self, *zero, 0);
        BossSetNum(self, bo_attack_number, 1);
        BossSetNum(self, bo_attack_interval, -40);
        BossSetNum(self, b020_moonsault_anim, 0);
    }
}

} // namespace

namespace game::bosses {

void B020Attacks2To5(CInstance* self, CInstance* other) {
    const double a = NumSelf(self, bo_attack_number);
    if (Eq(a, 2)) B020Attack2(self, other);
    if (Eq(NumSelf(self, bo_attack_number), 3)) B020Attack3(self, other);
    if (Eq(NumSelf(self, bo_attack_number), 4)) B020Attack4(self, other);
    if (Eq(NumSelf(self, bo_attack_number), 5)) B020Attack5(self, other);
}

} // namespace game::bosses
