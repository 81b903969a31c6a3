// The beast's body (NSenemy_0_130a): a set of points moved every step. On
// the ground the body rides on its two fore paws, which step one at a time
// with a small hop; in the air it falls under its own gravity with the
// limbs hanging from where the body was six steps before, flattening its
// tilt as the floor comes near, and lands with a shake. The head trails
// the body by six steps, halves its distance to that point every step and
// bobs; the body bobs too.
#include "game/bosses/NSenemy_0_130a.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_130a_body {

constexpr double kMaxFall = 20;
constexpr double kClamp = 224;

struct Point {
    double x, y;
};

// The rest offset (ox, oy), mirrored by the facing and turned by the tilt,
// from the body's place six steps ago.
Point Turned(Ev& e, double ox, double oy) {
    const double s = e[bv_image_xscale];
    const double a = Num(e.call(fn_point_direction, 0, 0, ox * s, oy)) + 90;
    const double d = Num(e.call(fn_point_distance, 0, 0, ox * s, oy));
    const double px = e[afterarray_x][5], py = e[afterarray_y][5];
    const double r = a + e[body_rot] * s;
    return {px + sin360(e, r) * d, py + cos360(e, r) * d};
}

void Place(Ev& e, const VarCell& vx, const VarCell& vy, Point p) {
    e[vx] = p.x;
    e[vy] = p.y;
}

// In the air: gravity, the limbs hanging, the tilt flattening near the
// floor, and the landing.
void Air(Ev& e) {
    if (Lt(e[gravity_C], kMaxFall)) e[gravity_C] += 0.2;
    e[temp_y] += e[gravity_C];
    Place(e, front_hand_x, front_hand_y, Turned(e, 187, 88));
    Place(e, back_hand_x, back_hand_y, Turned(e, 295, 88));
    Place(e, leg_x, leg_y, Turned(e, -195, 88));
    if (Gt(e[gravity_C], 0)) {
        const double flat = (e[y_set_bottom] - e[temp_y]) * 0.25;
        if (Gt(e[body_rot], flat)) e[body_rot] = flat;
    }
    if (!Ge(e[temp_y], e[y_set_bottom] - 90)) return;
    e[temp_y] = e[y_set_bottom] - 90;
    e[jump_mode] = 0;
    e[front_hand_y] = e[y_set_bottom];
    e[back_hand_y] = e[y_set_bottom];
    e[leg_y] = e[y_set_bottom];
    e[body_rot] = 0;
    e.script(vsl_Script_window_shake, 16);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    PlaySound(e, 25);
    if (Exists(e.self, obj_NSenemy_0_134)) e.of(obj_NSenemy_0_134)[des_mode] = 1;
}

// A moving paw's fall; true when it has come down on the floor.
bool PawFall(Ev& e, const VarCell& speed, const VarCell& y) {
    e[speed] += 0.2;
    e[y] += e[speed];
    if (!Ge(e[y], e[y_set_bottom])) return false;
    e[y] = e[y_set_bottom];
    e[walk] = 0;
    e.script(vsl_Script_window_shake, 3);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    return true;
}

// On the ground: the body between the fore paws; a moving paw's hop of 3
// pixels a step, the back paw carrying the hind legs; the pause after it.
void Ground(Ev& e) {
    e[temp_x] = (e[front_hand_x] + e[back_hand_x]) / 2 - 240 * e[bv_image_xscale];
    e[temp_y] = (e[front_hand_y] + e[back_hand_y]) / 2 - 89;
    if (Gt(e[move_arm], 1)) e[move_arm] -= 2;
    if (e[walk]) {
        const bool back = !Eq(e[move_arm], 0);
        if (Eq(e[walk_count], 0)) {
            if (back)
                e[back_hand_gravity_C] = -2.5;
            else
                e[front_hand_gravity_C] = -2.5;
        }
        if (!Eq(e[walk_dir], 0)) {
            if (!back) {
                e[front_hand_x] += 3;
                e[back_leg_rot] += 1;
            } else {
                e[back_hand_x] += 3;
                e[leg_x] += 3;
                e[back_leg_rot] -= 1;
            }
        } else if (back) {
            e[back_hand_x] -= 3;
            e[leg_x] -= 3;
            e[back_leg_rot] += 1;
        } else {
            e[front_hand_x] -= 3;
            e[back_leg_rot] -= 1;
        }
        if (back) {
            PawFall(e, back_hand_gravity_C, back_hand_y);
            e[leg_y] = e[back_hand_y];
        } else {
            PawFall(e, front_hand_gravity_C, front_hand_y);
        }
        if (e[walk])
            e[walk_count] += 1;
        else
            e[walk_interval] = 1;
    }
    if (!e[walk]) {
        if (Lt(e[walk_interval], 30)) e[walk_interval] += 1;
        if (Ge(e[walk_interval], 30)) {
            e[walk_interval] = 0;
            e[walk_count] = 0;
        }
    }
}

// The head pose shown: poses above 2 flicker, two steps theirs and one
// step pose 1.
void HeadPose(Ev& e) {
    if (Le(e[head_anim], 1)) {
        e[head_anim3] = e[head_anim];
        return;
    }
    e[head_anim2] += 1;
    if (Ge(e[head_anim2], 3)) e[head_anim2] = 0;
    const double pose = e[head_anim];
    e[head_anim3] = Le(pose, 2) || Lt(e[head_anim2], 2) ? pose : 1;
}

void Body(Ev& e) {
    if (e[jump_mode])
        Air(e);
    else
        Ground(e);
    HeadPose(e);
    if (Lt(e[temp_x], e[x_set_left] + kClamp)) e[temp_x] = e[x_set_left] + kClamp;
    if (Gt(e[temp_x], e[x_set_right] - kClamp)) e[temp_x] = e[x_set_right] - kClamp;
    Place(e, head_dis_x, head_dis_y, Turned(e, 396, 0));
    e[head_temp_x] += (e[head_dis_x] - e[head_temp_x]) * 0.5;
    e[head_temp_y] += (e[head_dis_y] - e[head_temp_y]) * 0.5;
    const double s = e[bv_image_xscale];
    const double r = e[huwahuwa_round], r2 = e[huwahuwa_round2], span = e[huwahuwa_span2];
    e[head_x] = e[head_temp_x] + 16 * sin360(e, 1.2 * r) * cos360(e, 1.5 * r) +
                span * sin360(e, 8 * r2) * cos360(e, 10 * r2) + e[head_x_span] * s;
    e[head_y] = e[head_temp_y] + 16 * sin360(e, r) * cos360(e, 1.7 * r) +
                span * sin360(e, 6 * r2) * cos360(e, 12 * r2) + e[head_y_span];
    e[huwahuwa_round] += 1;
    const double q = e[huwahuwa_round];
    e[bv_x] = e[temp_x] + 8 * sin360(e, 0.7 * q) * cos360(e, 0.5 * q) + e[body_x_span] * s;
    e[bv_y] = e[temp_y] + 16 * sin360(e, 0.6 * q) * cos360(e, 0.8 * q) + e[body_y_span];
}

void Trail(Ev& e) {
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 10);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 10);
    e[afterarray_y][0] = e[bv_y];
    if (Exists(e.self, obj_nasu_front_body_ob)) {
        e.of(obj_nasu_front_body_ob)[bv_x] = e[bv_x];
        e.of(obj_nasu_front_body_ob)[bv_y] = e[bv_y];
    }
}

} // namespace game::bosses::NSenemy_0_130a_body
