// The water serpent's attacks: the four drivers (laser breath, drain-shot
// fan, double leap, trail barrage) that move it to its side and raise or
// lower its head, the sway of its neck, the laser breath itself, the fan,
// the barrage and the depth it is drawn at.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/NSenemy_0_010.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {

constexpr double k010LaserSound = 155, k010VolleySound = 18, k010RiseSound = 59, k010TrailSound = 12;
constexpr double k010WindMuzzle = 404, k010FireMuzzle = 417;

// counter += 1; answers the new value.
double B010Tick(CInstance* self, const VarCell& counter) {
    const double t = NumSelf(self, counter) + 1;
    BossSetNum(self, counter, t);
    return t;
}

// value += step while it is below `limit` (step > 0) or above it (step < 0).
void B010Toward(CInstance* self, const VarCell& value, double step, double limit) {
    const double v = NumSelf(self, value);
    if (step > 0 ? Lt(v, limit) : Gt(v, limit)) BossSetNum(self, value, v + step);
}

// The serpent goes to the other side and raises its head there.
void B010ChangeSides(CInstance* self) {
    const double side = -NumSelf(self, bo_is_xscale);
    BossSetNum(self, bo_is_xscale, side);
    BossSetNum(self, bo_hed_wake, 1);
    BossSetNum(self, bv_x, B010Middle(self) + 528 * side);
    BossSetNum(self, bo_first_sibuki, 0);
}

// Attacks 2 and 3: change sides, start the phase at 60, sink at 300, done
// at 360.
void B010RaisedAttack(CInstance* self, const VarCell& counter, const VarCell& phase, bool clearLean) {
    const double t = B010Tick(self, counter);
    if (Eq(t, 1)) {
        if (clearLean) BossSetNum(self, bo_attack_04a, 0);
        B010ChangeSides(self);
    }
    if (Eq(t, 60)) BossSetNum(self, phase, 1);
    if (Eq(t, 300)) BossSetNum(self, bo_hed_wake, 0);
    if (Eq(t, 360)) {
        BossSetNum(self, bo_attack_number, 1);
        BossSetNum(self, counter, 0);
    }
}

// Attack 4: two leaps from the edge of the new side, the second skimming.
void B010DoubleLeap(CInstance* self, CInstance* other) {
    const double t = B010Tick(self, bo_attack_03a);
    if (Eq(t, 1)) {
        BossSetNum(self, bo_is_xscale, -NumSelf(self, bo_is_xscale));
        B010Leap(self, other, NumSelf(self, bo_is_xscale));
        BossSetNum(self, bo_jump_mode, 1);
    }
    if (Eq(t, 140)) {
        const int32_t leap = B010Leap(self, other, NumSelf(self, bo_is_xscale));
        BossSetOf(leap, bo_ground_mode, 1);
        BossSetNum(self, bo_jump_mode, 1);
    }
    if (Eq(t, 280)) {
        BossSetNum(self, bo_attack_03a, 0);
        BossSetNum(self, bo_attack_number, 1);
    }
}

// Attack 5: the barrage, at the back of the picture.
void B010Barrage(CInstance* self) {
    const double t = B010Tick(self, bo_attack_02e);
    if (Eq(t, 1)) {
        BossSetNum(self, bo_attack_02a, 1);
        BossSetNum(self, bv_depth, 670);
    }
    if (Eq(t, 260)) {
        BossSetNum(self, bo_attack_02e, 0);
        BossSetNum(self, bo_attack_number, 1);
    }
}

// The laser breath: the mouth opens and the neck charges for 60 steps,
// the beam sweeps with the bending neck for 110, then it fades and the
// neck relaxes until step 220; the screen trembles to a 5-step rhythm,
// with a splash at the mouth while the beam runs.
void B010LaserBreath(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, bo_attack_00a))) return;
    const double b = B010Tick(self, bo_attack_00b);
    if (Eq(b, 1)) {
        BossSetNum(self, bv_image_index, 1);
        BossSound(self, other, k010LaserSound);
    }
    if (Le(1, b) && Lt(b, 50)) B010Toward(self, bo_attack_00c, 0.02, 1);
    if (Eq(b, 60)) {
        const int32_t laser = BossCreate(self, other, NumSelf(self, bo_shot_point_x), NumSelf(self, bo_shot_point_y),
                                         NumSelf(self, bv_depth) + 1, obj_NSenemy_0_013);
        SetOf(laser, bo_set_dir, Get(self, bo_shot_point_dir));
        SetOf(laser, bv_image_angle, Get(self, bo_shot_point_dir));
    }
    if (Le(60, b) && Lt(b, 170)) {
        B010Toward(self, bo_attack_00d, 0.01, 1);
        B010Toward(self, bo_shake_span, 0.1, 1);
        if (Exists(self, obj_NSenemy_0_013)) {
            SetOf(obj_NSenemy_0_013, bo_set_dir, Get(self, bo_shot_point_dir));
            SetOf(obj_NSenemy_0_013, bv_x, Get(self, bo_shot_point_x));
            SetOf(obj_NSenemy_0_013, bv_y, Get(self, bo_shot_point_y));
        }
    }
    if (Ge(b, 170)) {
        B010Toward(self, bo_shake_span, -0.1, 0);
        B010Toward(self, bo_attack_00c, -0.02, 0);
        B010Toward(self, bo_attack_00d, -0.02, 0);
        BossSetNum(self, bv_image_index, 0);
        if (Exists(self, obj_NSenemy_0_013)) BossSetOf(obj_NSenemy_0_013, bo_des, 1);
    }
    if (Ge(b, 220)) {
        BossSetNum(self, bo_attack_00b, 0);
        BossSetNum(self, bo_attack_00a, 0);
    }
    const double beat = B010Tick(self, bo_attack_00e);
    const double now = NumSelf(self, bo_attack_00b);
    if (Ge(beat, 5) && Lt(now, 170)) {
        BossSetNum(self, bo_attack_00e, 0);
        if (Lt(now, 60)) {
            BossShake(self, other, 1);
        } else {
            BossShake(self, other, 3);
            const double dir = NumSelf(self, bo_shot_point_dir);
            const double lift = BossSin(self, other, dir) * 6;
            const double sx = NumSelf(self, bo_shot_point_x) + lift + BossRandom(self, other, -8, 8);
            const double sy = NumSelf(self, bo_shot_point_y) + lift + BossRandom(self, other, 0, 16);
            const int32_t splash = BossCreate(self, other, sx, sy, NumSelf(self, bv_depth) - 1, obj_mizusibuki_maker);
            BossSetOf(splash, bo_drop, 1);
        }
    }
}

// The drain-shot fan: the neck bends back and the mouth fires three fans
// of 18 shots of the element opposite to the heroine's.
void B010Fan(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, bo_attack_01a))) return;
    const double c = B010Tick(self, bo_attack_01b);
    if (Eq(c, 1)) {
        BossSetNum(self, bv_image_index, 1);
        BossSetNum(self, bo_attack_01f, 1 - NumGlobal(bo_attribute));
    }
    if (Le(1, c) && Lt(c, 140) && Lt(NumSelf(self, bo_attack_01c), 1))
        BossSetNum(self, bo_attack_01c, NumSelf(self, bo_attack_01c) + 0.05);
    if (Le(30, c) && Lt(c, 140) && Lt(NumSelf(self, bo_attack_01d), 1))
        BossSetNum(self, bo_attack_01d, NumSelf(self, bo_attack_01d) + 0.01);
    if (Eq(c, 40) || Eq(c, 80) || Eq(c, 120)) {
        const double sx = NumSelf(self, bo_shot_point_x), sy = NumSelf(self, bo_shot_point_y);
        const double depth = NumSelf(self, bv_depth);
        for (int32_t k = 0; k < 18; ++k) {
            const int32_t shot = BossCreate(self, other, sx, sy, depth - 1, obj_NSenemy_0_014);
            SetOf(shot, bo_attribute, Get(self, bo_attack_01f));
            BossSetOf(shot, bo_set_dir, NumSelf(self, bo_shot_point_dir) - 45 + 5 * k);
        }
        const int32_t muzzle = BossCreate(self, other, sx, sy, depth - 2, obj_total_effect_ob);
        BossSetOf(muzzle, bv_sprite_index, Eq(NumSelf(self, bo_attack_01f), 0) ? k010WindMuzzle : k010FireMuzzle);
        BossShake(self, other, 2);
        BossSound(self, other, k010VolleySound);
    }
    if (Ge(c, 140)) {
        B010Toward(self, bo_attack_01c, -0.02, 0);
        B010Toward(self, bo_attack_01d, -0.02, 0);
        BossSetNum(self, bv_image_index, 0);
    }
    if (Ge(c, 190)) {
        BossSetNum(self, bo_attack_01b, 0);
        BossSetNum(self, bo_attack_01a, 0);
    }
}

// One splash drop off the arena floor under the rising column.
void B010FloorSplash(CInstance* self, CInstance* other) {
    const double sx = NumSelf(self, bv_x) + BossRandom(self, other, -38, 38);
    const int32_t drop = BossCreate(self, other, sx, NumSelf(self, bo_y_set_bottom), 671, obj_mizushibuki_ob);
    BossSetOf(drop, bo_gravity_C, BossRandom(self, other, -4.5, -3));
    BossSetOf(drop, bo_velocity_X, BossRandom(self, other, -2, 2));
    BossSetOf(drop, bv_image_speed, BossRandom(self, other, 0.5, 1));
    BossSetOf(drop, bv_image_xscale, 0.5);
    BossSetOf(drop, bv_image_yscale, 0.5);
}

// The trail barrage: a column rises behind the arena in 50 steps, trembles
// and hurls four trails at the heroine in 120, calms in 10 and sinks in 50.
void B010TrailBarrage(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, bo_attack_02a))) return;
    if (Lt(NumSelf(self, bo_attack_02c), 120)) {
        const double rise = NumSelf(self, bo_attack_02b);
        if (Lt(rise, 1)) {
            if (Eq(rise, 0)) {
                BossShake(self, other, 5);
                BossSound(self, other, k010RiseSound);
            }
            BossSetNum(self, bo_attack_02b, rise + 0.02);
            B010FloorSplash(self, other);
        } else {
            B010Toward(self, bo_shake_span, 0.1, 1);
            B010Tick(self, bo_attack_02c);
            BossSetNum(self, bv_image_index, 1);
            if (Ge(B010Tick(self, bo_attack_02d), 2)) {
                BossSetNum(self, bo_attack_02d, -2);
                BossShake(self, other, 1);
            }
        }
        const double main = NumSelf(self, bo_attack_02c);
        if (Eq(main, 10) || Eq(main, 40) || Eq(main, 70) || Eq(main, 100)) {
            const int32_t trail = BossCreate(self, other, NumSelf(self, bo_back_shot_point_x),
                                             NumSelf(self, bo_back_shot_point_y), 660, obj_NSenemy_0_015);
            BossSetOf(trail, bv_image_xscale, 0.5);
            BossSetOf(trail, bv_image_yscale, 0.5);
            SetOf(trail, bo_end_x, GetOf(self, obj_player, v__x));
            BossSetOf(trail, bo_end_y, NumOf(self, obj_player, eo__y) - 32);
            BossSound(self, other, k010TrailSound);
        }
    } else if (Gt(NumSelf(self, bo_shake_span), 0)) {
        BossSetNum(self, bo_shake_span, NumSelf(self, bo_shake_span) - 0.1);
    } else {
        BossSetNum(self, bv_image_index, 0);
        const double rise = NumSelf(self, bo_attack_02b);
        if (Gt(rise, 0)) {
            if (Eq(rise, 1)) BossSound(self, other, k010RiseSound);
            BossSetNum(self, bo_attack_02b, rise - 0.02);
            B010FloorSplash(self, other);
        } else {
            BossSetNum(self, bo_attack_02a, 0);
            BossSetNum(self, bo_attack_02c, 0);
            BossShake(self, other, 4);
        }
    }
    const double m = B010Middle(self);
    const double v = NumOf(self, obj_gauge, bo_xx) + 320;
    BossSetNum(self, bv_x, m - (m - v) * 0.25);
    BossSetNum(self, bo_camera_vs, 1);
    BossSetNum(self, bv_depth, 670);
}

} // namespace

namespace game::bosses {

void B010Drivers(CInstance* self, CInstance* other) {
    const double attack = NumSelf(self, bo_attack_number);
    if (Eq(attack, 2)) B010RaisedAttack(self, bo_attack_00f, bo_attack_00a, true);
    if (Eq(NumSelf(self, bo_attack_number), 3)) B010RaisedAttack(self, bo_attack_01g, bo_attack_01a, false);
    if (Eq(NumSelf(self, bo_attack_number), 4)) B010DoubleLeap(self, other);
    if (Eq(NumSelf(self, bo_attack_number), 5)) B010Barrage(self);
    BossSetNum(self, bo_body_rot, NumSelf(self, bo_body_rot) - 1);
    B010LaserBreath(self, other);
}

void B010Phases(CInstance* self, CInstance* other) {
    B010Fan(self, other);
    B010TrailBarrage(self, other);
    // Outside the barrage the serpent is drawn just behind the heroine.
    if (!Truthy(Get(self, bo_attack_02a)))
        BossSetNum(self, bv_depth, NumOf(self, obj_player_vision, bv_depth) + 10);
}

} // namespace game::bosses
