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

namespace game::bosses::NSenemy_0_010_attacks {

using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

constexpr double k010LaserSound = 155, k010VolleySound = 18, k010RiseSound = 59, k010TrailSound = 12;
constexpr double k010WindMuzzle = 404, k010FireMuzzle = 417;

// counter += 1; answers the new value.
double B010Tick(Ev& e, const VarCell& counter) {
    const double t = e[counter] + 1;
    e[counter] = t;
    return t;
}

// value += step while it is below `limit` (step > 0) or above it (step < 0).
void B010Toward(Ev& e, const VarCell& value, double step, double limit) {
    const double v = e[value];
    if (step > 0 ? Lt(v, limit) : Gt(v, limit)) e[value] = v + step;
}

// The serpent goes to the other side and raises its head there.
void B010ChangeSides(Ev& e) {
    const double side = -e[is_xscale];
    e[is_xscale] = side;
    e[hed_wake] = 1;
    e[bv_x] = B010Middle(e) + 528 * side;
    e[first_sibuki] = 0;
}

// Attacks 2 and 3: change sides, start the phase at 60, sink at 300, done
// at 360.
void B010RaisedAttack(Ev& e, const VarCell& counter, const VarCell& phase, bool clearLean) {
    const double t = B010Tick(e, counter);
    if (Eq(t, 1)) {
        if (clearLean) e[attack_04a] = 0;
        B010ChangeSides(e);
    }
    if (Eq(t, 60)) e[phase] = 1;
    if (Eq(t, 300)) e[hed_wake] = 0;
    if (Eq(t, 360)) {
        e[attack_number] = 1;
        e[counter] = 0;
    }
}

// Attack 4: two leaps from the edge of the new side, the second skimming.
void B010DoubleLeap(Ev& e) {
    const double t = B010Tick(e, attack_03a);
    if (Eq(t, 1)) {
        e[is_xscale] = -e[is_xscale];
        B010Leap(e, e[is_xscale]);
        e[jump_mode] = 1;
    }
    if (Eq(t, 140)) {
        const int32_t leap = B010Leap(e, e[is_xscale]);
        BossSetOf(leap, ground_mode, 1);
        e[jump_mode] = 1;
    }
    if (Eq(t, 280)) {
        e[attack_03a] = 0;
        e[attack_number] = 1;
    }
}

// Attack 5: the barrage, at the back of the picture.
void B010Barrage(Ev& e) {
    const double t = B010Tick(e, attack_02e);
    if (Eq(t, 1)) {
        e[attack_02a] = 1;
        e[bv_depth] = 670;
    }
    if (Eq(t, 260)) {
        e[attack_02e] = 0;
        e[attack_number] = 1;
    }
}

// The laser breath: the mouth opens and the neck charges for 60 steps,
// the beam sweeps with the bending neck for 110, then it fades and the
// neck relaxes until step 220; the screen trembles to a 5-step rhythm,
// with a splash at the mouth while the beam runs.
void B010LaserBreath(Ev& e) {
    if (!e[attack_00a]) return;
    const double b = B010Tick(e, attack_00b);
    if (Eq(b, 1)) {
        e[bv_image_index] = 1;
        BossSound(e, k010LaserSound);
    }
    if (Le(1, b) && Lt(b, 50)) B010Toward(e, attack_00c, 0.02, 1);
    if (Eq(b, 60)) {
        const int32_t laser = e.create(e[shot_point_x], e[shot_point_y], e[bv_depth] + 1, obj_NSenemy_0_013);
        e.of(laser)[set_dir] = e[shot_point_dir];
        e.of(laser)[bv_image_angle] = e[shot_point_dir];
    }
    if (Le(60, b) && Lt(b, 170)) {
        B010Toward(e, attack_00d, 0.01, 1);
        B010Toward(e, shake_span, 0.1, 1);
        if (Exists(e.self, obj_NSenemy_0_013)) {
            e.of(obj_NSenemy_0_013)[set_dir] = e[shot_point_dir];
            e.of(obj_NSenemy_0_013)[bv_x] = e[shot_point_x];
            e.of(obj_NSenemy_0_013)[bv_y] = e[shot_point_y];
        }
    }
    if (Ge(b, 170)) {
        B010Toward(e, shake_span, -0.1, 0);
        B010Toward(e, attack_00c, -0.02, 0);
        B010Toward(e, attack_00d, -0.02, 0);
        e[bv_image_index] = 0;
        if (Exists(e.self, obj_NSenemy_0_013)) BossSetOf(obj_NSenemy_0_013, des, 1);
    }
    if (Ge(b, 220)) {
        e[attack_00b] = 0;
        e[attack_00a] = 0;
    }
    const double beat = B010Tick(e, attack_00e);
    const double now = e[attack_00b];
    if (Ge(beat, 5) && Lt(now, 170)) {
        e[attack_00e] = 0;
        if (Lt(now, 60)) {
            BossShake(e, 1);
        } else {
            BossShake(e, 3);
            const double dir = e[shot_point_dir];
            const double lift = sin360(e, dir) * 6;
            const double sx = e[shot_point_x] + lift + random_range(e, -8, 8);
            const double sy = e[shot_point_y] + lift + random_range(e, 0, 16);
            const int32_t splash = e.create(sx, sy, e[bv_depth] - 1, obj_mizusibuki_maker);
            BossSetOf(splash, drop, 1);
        }
    }
}

// The drain-shot fan: the neck bends back and the mouth fires three fans
// of 18 shots of the element opposite to the heroine's.
void B010Fan(Ev& e) {
    if (!e[attack_01a]) return;
    const double c = B010Tick(e, attack_01b);
    if (Eq(c, 1)) {
        e[bv_image_index] = 1;
        e[attack_01f] = 1 - global[attribute];
    }
    if (Le(1, c) && Lt(c, 140) && Lt(e[attack_01c], 1)) e[attack_01c] += 0.05;
    if (Le(30, c) && Lt(c, 140) && Lt(e[attack_01d], 1)) e[attack_01d] += 0.01;
    if (Eq(c, 40) || Eq(c, 80) || Eq(c, 120)) {
        const double sx = e[shot_point_x], sy = e[shot_point_y];
        const double depth = e[bv_depth];
        for (int32_t k = 0; k < 18; ++k) {
            const int32_t shot = e.create(sx, sy, depth - 1, obj_NSenemy_0_014);
            e.of(shot)[attribute] = e[attack_01f];
            BossSetOf(shot, set_dir, e[shot_point_dir] - 45 + 5 * k);
        }
        const int32_t muzzle = e.create(sx, sy, depth - 2, obj_total_effect_ob);
        BossSetOf(muzzle, bv_sprite_index, Eq(e[attack_01f], 0) ? k010WindMuzzle : k010FireMuzzle);
        BossShake(e, 2);
        BossSound(e, k010VolleySound);
    }
    if (Ge(c, 140)) {
        B010Toward(e, attack_01c, -0.02, 0);
        B010Toward(e, attack_01d, -0.02, 0);
        e[bv_image_index] = 0;
    }
    if (Ge(c, 190)) {
        e[attack_01b] = 0;
        e[attack_01a] = 0;
    }
}

// One splash drop off the arena floor under the rising column.
void B010FloorSplash(Ev& e) {
    const double sx = e[bv_x] + random_range(e, -38, 38);
    const int32_t drop = e.create(sx, e[y_set_bottom], 671, obj_mizushibuki_ob);
    BossSetOf(drop, gravity_C, random_range(e, -4.5, -3));
    BossSetOf(drop, velocity_X, random_range(e, -2, 2));
    BossSetOf(drop, bv_image_speed, random_range(e, 0.5, 1));
    BossSetOf(drop, bv_image_xscale, 0.5);
    BossSetOf(drop, bv_image_yscale, 0.5);
}

// The trail barrage: a column rises behind the arena in 50 steps, trembles
// and hurls four trails at the heroine in 120, calms in 10 and sinks in 50.
void B010TrailBarrage(Ev& e) {
    if (!e[attack_02a]) return;
    if (Lt(e[attack_02c], 120)) {
        const double rise = e[attack_02b];
        if (Lt(rise, 1)) {
            if (Eq(rise, 0)) {
                BossShake(e, 5);
                BossSound(e, k010RiseSound);
            }
            e[attack_02b] = rise + 0.02;
            B010FloorSplash(e);
        } else {
            B010Toward(e, shake_span, 0.1, 1);
            B010Tick(e, attack_02c);
            e[bv_image_index] = 1;
            if (Ge(B010Tick(e, attack_02d), 2)) {
                e[attack_02d] = -2;
                BossShake(e, 1);
            }
        }
        const double main = e[attack_02c];
        if (Eq(main, 10) || Eq(main, 40) || Eq(main, 70) || Eq(main, 100)) {
            const int32_t trail =
                e.create(e[back_shot_point_x], e[back_shot_point_y], 660, obj_NSenemy_0_015);
            BossSetOf(trail, bv_image_xscale, 0.5);
            BossSetOf(trail, bv_image_yscale, 0.5);
            e.of(trail)[end_x] = e.of(obj_player)[_x];
            BossSetOf(trail, end_y, e.of(obj_player)[_y] - 32);
            BossSound(e, k010TrailSound);
        }
    } else if (Gt(e[shake_span], 0)) {
        e[shake_span] -= 0.1;
    } else {
        e[bv_image_index] = 0;
        const double rise = e[attack_02b];
        if (Gt(rise, 0)) {
            if (Eq(rise, 1)) BossSound(e, k010RiseSound);
            e[attack_02b] = rise - 0.02;
            B010FloorSplash(e);
        } else {
            e[attack_02a] = 0;
            e[attack_02c] = 0;
            BossShake(e, 4);
        }
    }
    const double m = B010Middle(e);
    const double v = e.of(obj_gauge)[xx] + 320;
    e[bv_x] = m - (m - v) * 0.25;
    e[camera_vs] = 1;
    e[bv_depth] = 670;
}

} // namespace game::bosses::NSenemy_0_010_attacks

namespace game::bosses {

void B010Drivers(Ev& e) {
    using namespace game::bosses::NSenemy_0_010_attacks;
    const double attack = e[attack_number];
    if (Eq(attack, 2)) B010RaisedAttack(e, attack_00f, attack_00a, true);
    if (Eq(e[attack_number], 3)) B010RaisedAttack(e, attack_01g, attack_01a, false);
    if (Eq(e[attack_number], 4)) B010DoubleLeap(e);
    if (Eq(e[attack_number], 5)) B010Barrage(e);
    e[body_rot] -= 1;
    B010LaserBreath(e);
}

void B010Phases(Ev& e) {
    using namespace game::bosses::NSenemy_0_010_attacks;
    B010Fan(e);
    B010TrailBarrage(e);
    // Outside the barrage the serpent is drawn just behind the heroine.
    if (!e[attack_02a]) e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
}

} // namespace game::bosses
