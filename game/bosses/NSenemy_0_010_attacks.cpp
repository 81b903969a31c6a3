// The water serpent's attacks: the four drivers (laser breath, drain-shot
// fan, double leap, trail barrage) that move it to its side and raise or
// lower its head, the sway of its neck, the laser breath itself, the fan,
// the barrage and the depth it is drawn at.
#include "game/bosses/NSenemy_0_010.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_010_attacks {

constexpr double kLaserSound = 155, kVolleySound = 18, kRiseSound = 59, kTrailSound = 12;
constexpr double kWindMuzzle = 404, kFireMuzzle = 417;

// counter += 1; answers the new value.
double Tick(Ev& e, const VarCell& counter) {
    const double t = e[counter] + 1;
    e[counter] = t;
    return t;
}

// value += step while it is below `limit` (step > 0) or above it (step < 0).
void Toward(Ev& e, const VarCell& value, double step, double limit) {
    const double v = e[value];
    if (step > 0 ? Lt(v, limit) : Gt(v, limit)) e[value] = v + step;
}

// The serpent goes to the other side and raises its head there.
void ChangeSides(Ev& e) {
    const double side = -e[is_xscale];
    e[is_xscale] = side;
    e[hed_wake] = 1;
    e[bv_x] = BossMiddle(e) + 528 * side;
    e[first_sibuki] = 0;
}

// Attacks 2 and 3: change sides, start the phase at 60, sink at 300, done
// at 360.
void RaisedAttack(Ev& e, const VarCell& counter, const VarCell& phase, bool clearLean) {
    const double t = Tick(e, counter);
    if (Eq(t, 1)) {
        if (clearLean) e[attack_04a] = 0;
        ChangeSides(e);
    }
    if (Eq(t, 60)) e[phase] = 1;
    if (Eq(t, 300)) e[hed_wake] = 0;
    if (Eq(t, 360)) {
        e[attack_number] = 1;
        e[counter] = 0;
    }
}

// Attack 4: two leaps from the edge of the new side, the second skimming.
void DoubleLeap(Ev& e) {
    const double t = Tick(e, attack_03a);
    if (Eq(t, 1)) {
        e[is_xscale] = -e[is_xscale];
        NSenemy_0_010::Leap(e, e[is_xscale]);
        e[jump_mode] = 1;
    }
    if (Eq(t, 140)) {
        const int32_t leap = NSenemy_0_010::Leap(e, e[is_xscale]);
        e.of(leap)[ground_mode] = 1;
        e[jump_mode] = 1;
    }
    if (Eq(t, 280)) {
        e[attack_03a] = 0;
        e[attack_number] = 1;
    }
}

// Attack 5: the barrage, at the back of the picture.
void Barrage(Ev& e) {
    const double t = Tick(e, attack_02e);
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
void LaserBreath(Ev& e) {
    if (!e[attack_00a]) return;
    const double b = Tick(e, attack_00b);
    if (Eq(b, 1)) {
        e[bv_image_index] = 1;
        PlaySound(e, kLaserSound);
    }
    if (Le(1, b) && Lt(b, 50)) Toward(e, attack_00c, 0.02, 1);
    if (Eq(b, 60)) {
        const int32_t laser = e.create(e[shot_point_x], e[shot_point_y], e[bv_depth] + 1, obj_NSenemy_0_013);
        e.of(laser)[set_dir] = e[shot_point_dir];
        e.of(laser)[bv_image_angle] = e[shot_point_dir];
    }
    if (Le(60, b) && Lt(b, 170)) {
        Toward(e, attack_00d, 0.01, 1);
        Toward(e, shake_span, 0.1, 1);
        if (Exists(e.self, obj_NSenemy_0_013)) {
            e.of(obj_NSenemy_0_013)[set_dir] = e[shot_point_dir];
            e.of(obj_NSenemy_0_013)[bv_x] = e[shot_point_x];
            e.of(obj_NSenemy_0_013)[bv_y] = e[shot_point_y];
        }
    }
    if (Ge(b, 170)) {
        Toward(e, shake_span, -0.1, 0);
        Toward(e, attack_00c, -0.02, 0);
        Toward(e, attack_00d, -0.02, 0);
        e[bv_image_index] = 0;
        if (Exists(e.self, obj_NSenemy_0_013)) e.of(obj_NSenemy_0_013)[des] = 1;
    }
    if (Ge(b, 220)) {
        e[attack_00b] = 0;
        e[attack_00a] = 0;
    }
    const double beat = Tick(e, attack_00e);
    const double now = e[attack_00b];
    if (Ge(beat, 5) && Lt(now, 170)) {
        e[attack_00e] = 0;
        if (Lt(now, 60)) {
            e.script(vsl_Script_window_shake, 1);
        } else {
            e.script(vsl_Script_window_shake, 3);
            const double dir = e[shot_point_dir];
            const double lift = sin360(e, dir) * 6;
            const double sx = e[shot_point_x] + lift + random_range(e, -8, 8);
            const double sy = e[shot_point_y] + lift + random_range(e, 0, 16);
            const int32_t splash = e.create(sx, sy, e[bv_depth] - 1, obj_mizusibuki_maker);
            e.of(splash)[drop] = 1;
        }
    }
}

// The drain-shot fan: the neck bends back and the mouth fires three fans
// of 18 shots of the element opposite to the heroine's.
void Fan(Ev& e) {
    if (!e[attack_01a]) return;
    const double c = Tick(e, attack_01b);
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
            e.of(shot)[set_dir] = e[shot_point_dir] - 45 + 5 * k;
        }
        const int32_t muzzle = e.create(sx, sy, depth - 2, obj_total_effect_ob);
        e.of(muzzle)[bv_sprite_index] = Eq(e[attack_01f], 0) ? kWindMuzzle : kFireMuzzle;
        e.script(vsl_Script_window_shake, 2);
        PlaySound(e, kVolleySound);
    }
    if (Ge(c, 140)) {
        Toward(e, attack_01c, -0.02, 0);
        Toward(e, attack_01d, -0.02, 0);
        e[bv_image_index] = 0;
    }
    if (Ge(c, 190)) {
        e[attack_01b] = 0;
        e[attack_01a] = 0;
    }
}

// One splash drop off the arena floor under the rising column.
void FloorSplash(Ev& e) {
    const double sx = e[bv_x] + random_range(e, -38, 38);
    const int32_t drop = e.create(sx, e[y_set_bottom], 671, obj_mizushibuki_ob);
    e.of(drop)[gravity_C] = random_range(e, -4.5, -3);
    e.of(drop)[velocity_X] = random_range(e, -2, 2);
    e.of(drop)[bv_image_speed] = random_range(e, 0.5, 1);
    e.of(drop)[bv_image_xscale] = 0.5;
    e.of(drop)[bv_image_yscale] = 0.5;
}

// The trail barrage: a column rises behind the arena in 50 steps, trembles
// and hurls four trails at the heroine in 120, calms in 10 and sinks in 50.
void TrailBarrage(Ev& e) {
    if (!e[attack_02a]) return;
    if (Lt(e[attack_02c], 120)) {
        const double rise = e[attack_02b];
        if (Lt(rise, 1)) {
            if (Eq(rise, 0)) {
                e.script(vsl_Script_window_shake, 5);
                PlaySound(e, kRiseSound);
            }
            e[attack_02b] = rise + 0.02;
            FloorSplash(e);
        } else {
            Toward(e, shake_span, 0.1, 1);
            Tick(e, attack_02c);
            e[bv_image_index] = 1;
            if (Ge(Tick(e, attack_02d), 2)) {
                e[attack_02d] = -2;
                e.script(vsl_Script_window_shake, 1);
            }
        }
        const double main = e[attack_02c];
        if (Eq(main, 10) || Eq(main, 40) || Eq(main, 70) || Eq(main, 100)) {
            const int32_t trail =
                e.create(e[back_shot_point_x], e[back_shot_point_y], 660, obj_NSenemy_0_015);
            e.of(trail)[bv_image_xscale] = 0.5;
            e.of(trail)[bv_image_yscale] = 0.5;
            e.of(trail)[end_x] = e.of(obj_player)[_x];
            e.of(trail)[end_y] = e.of(obj_player)[_y] - 32;
            PlaySound(e, kTrailSound);
        }
    } else if (Gt(e[shake_span], 0)) {
        e[shake_span] -= 0.1;
    } else {
        e[bv_image_index] = 0;
        const double rise = e[attack_02b];
        if (Gt(rise, 0)) {
            if (Eq(rise, 1)) PlaySound(e, kRiseSound);
            e[attack_02b] = rise - 0.02;
            FloorSplash(e);
        } else {
            e[attack_02a] = 0;
            e[attack_02c] = 0;
            e.script(vsl_Script_window_shake, 4);
        }
    }
    const double m = BossMiddle(e);
    const double v = e.of(obj_gauge)[xx] + 320;
    e[bv_x] = m - (m - v) * 0.25;
    e[camera_vs] = 1;
    e[bv_depth] = 670;
}

// The drivers of attacks 2 to 5, the neck's sway phase and the laser
// breath.
void Drivers(Ev& e) {
    const double attack = e[attack_number];
    if (Eq(attack, 2)) RaisedAttack(e, attack_00f, attack_00a, true);
    if (Eq(e[attack_number], 3)) RaisedAttack(e, attack_01g, attack_01a, false);
    if (Eq(e[attack_number], 4)) DoubleLeap(e);
    if (Eq(e[attack_number], 5)) Barrage(e);
    e[body_rot] -= 1;
    LaserBreath(e);
}

void Phases(Ev& e) {
    Fan(e);
    TrailBarrage(e);
    // Outside the barrage the serpent is drawn just behind the heroine.
    if (!e[attack_02a]) e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
}

} // namespace game::bosses::NSenemy_0_010_attacks
