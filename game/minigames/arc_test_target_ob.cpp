// arc_test_target_ob: a target of the archery booth, a face on a post
// drifting up or down its lane. The bouncing arrow's tip hits it when it
// lands on the face's band less than 12 pixels past the face line; the hit
// is ranked by the tip's distance from the centre line (rings 1 to 5),
// makes the rank pop-up and, while the front screen runs, writes its
// counters, combo and hit list and sends the hit's points in a score
// pop-up. A hit target tips over, swings, throws its fragments and drifts
// on; a rotating target takes hits only while its face is turned
// sideways. An unhit target that leaves the view breaks the combo.
//
// Must stay true: one target takes one hit (hit -1000 is the waiting
// sentinel the booth's end check reads by name); the random draws come in
// the order the hit and the fragments make them.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"

using namespace vsl;

namespace game::minigames::arc_test_target_ob {
using namespace game::minigames::archery;

constexpr double kWaiting = -1000;
constexpr double kSheet = 878, kIndicator = 881, kTurnFace = 882, kTurnEdge = 883;
constexpr double kWhite = 16777215;

// The face's reference point and the post's second attachment point, by
// the post's tilt.
void Offsets(Ev& e) {
    const double a = e[angle];
    e[xs] = sin360(e, a) * 5 + sin360(e, a + 90) * 14;
    e[ys] = cos360(e, a) * 5 + cos360(e, a + 90) * 14;
    e[xsl] = sin360(e, a) * 5 + sin360(e, a - 90) * 14;
    e[ysl] = cos360(e, a) * 5 + cos360(e, a - 90) * 14;
}

// The ring of a tip offset: 1 top edge, 3 centre, 5 bottom edge.
double Ring(double offset) {
    if (Lt(offset, -18)) return 1;
    if (Lt(offset, -6)) return 2;
    if (Lt(offset, 6)) return 3;
    if (Lt(offset, 18)) return 4;
    return 5;
}

// The angle of the hit's dot on the front screen's boards, by ring.
double DotAngle(Ev& e, double ring) {
    static const double kRanges[5][2] = {{10, 36}, {-52, -10}, {-45, 45}, {-52, 52}, {-36, 36}};
    const auto& r = kRanges[static_cast<int32_t>(ring) - 1];
    return random_range(e, r[0], r[1]);
}

// What a hit writes on the front screen: its rank count, the hit list's
// new first record, the combo and the points sent in a score pop-up.
void Bookkeeping(Ev& e, int32_t arrow, int32_t popup, double points) {
    const int32_t f = obj_arc_test_front_vision;
    const double r = e.of(popup)[rank];
    if (Eq(r, 0)) e.of(f)[rank_A_count] += 1;
    if (Eq(r, 1)) e.of(f)[rank_B_count] += 1;
    if (Eq(r, 2)) e.of(f)[rank_C_count] += 1;
    if (Truthy(e.of(arrow)[ricochet].value())) e.of(f)[ricochet_count] += 1;
    e.of(f)[hit_count] = e.of(arrow)[hit_count];
    e.of(f)[sound_interval] = 0;
    e.of(f)[target_max] += 1;
    e.of(f)[total_target] += 1;
    for (int32_t k = 0; k < 8; ++k) {
        const double limit = e.of(f)[target_max] * 8;
        e.of(f)[target_array] = e.script(vsl_Script_array_shift, e.of(f)[target_array].value(), 0, limit);
    }
    e.of(f)[target_array][0] = e[hit];
    e.of(f)[target_array][1] = r;
    e.of(f)[target_array][2] = e.of(arrow)[hit_count];
    e.of(f)[target_array][3] = e.of(popup)[ricochet];
    e.of(f)[target_array][4] = DotAngle(e, e[anim]);
    e.of(f)[target_array][5] = 0;
    e.of(f)[target_array][6] = -50;
    if (Eq(r, 0)) {
        e.of(f)[combo] = 1;
        e.of(f)[combo_count] += e.of(arrow)[combo_temp] + 1;
        e.of(arrow)[combo_temp] = 0;
        points += 50;
    } else if (Ge(e.of(arrow)[hit_count], 1) || Truthy(e.of(arrow)[ricochet].value())) {
        e.of(f)[combo] = 1;
        e.of(f)[combo_count] += e.of(arrow)[combo_temp] + 1;
        e.of(arrow)[combo_temp] = 0;
        if (Ge(e.of(arrow)[hit_count], 1)) points += 50 + (e.of(arrow)[hit_count] - 1) * 100;
        if (Truthy(e.of(arrow)[ricochet].value())) points += 50;
    } else {
        e.of(arrow)[combo_temp] += 1;
    }
    const int32_t s = e.create(e[bv_x], e[bv_y] - 16, 0, obj_arc_test_score_ob);
    e.of(s)[score_temp] = points;
    e.of(f)[target_array][7] = points;
}

// The hit: its sounds and shake, its ring, the rank pop-up, the front
// screen's bookkeeping and the arrow's count of targets hit.
void Hit(Ev& e, int32_t arrow, double tipY) {
    e.of(obj_audio_task)[loop_audio_03b] = 1;
    PlaySound(e, 212);
    e[hit] = tipY - (e[bv_y] + e[ys] + 46);
    e[target_rot_speed] = -3;
    e.script(vsl_Script_window_shake, 1);
    e[anim] = Ring(e[hit]);
    const int32_t popup = e.create(e[bv_x], e[bv_y], 0, obj_arc_test_rank_ob);
    const double ring = e[anim];
    if (Eq(ring, 3)) {
        e.of(popup)[rank] = 0;
        PlaySound(e, 232);
    } else if (Eq(ring, 2) || Eq(ring, 4)) {
        e.of(popup)[rank] = 1;
        PlaySound(e, 233);
    } else {
        e.of(popup)[rank] = 2;
        PlaySound(e, 233);
    }
    if (Ge(e.of(arrow)[hit_count], 1)) e.of(popup)[hit_count] = e.of(arrow)[hit_count];
    if (Ge(e.of(arrow)[ricochet], 1)) e.of(popup)[ricochet] = e.of(arrow)[ricochet];
    if (Truthy(e.call(fn_instance_exists, obj_arc_test_front_vision)))
        Bookkeeping(e, arrow, popup, 100 - Num(e.call(fn_floor, std::fabs(e[hit]) * 1.92307692307692)));
    e.of(arrow)[hit_count] += 1;
}

// Waiting: the wobble and the hit test against the first arrow in the
// face's zone (a rotating target only while it faces sideways).
void Waiting(Ev& e) {
    const double turn = e[rot_count];
    if (e[rot_mode] && (Lt(turn, 45) || (Gt(turn, 135) && Lt(turn, 225)) || Gt(turn, 315))) return;
    e[angle] = sin360(e, e[count]) * 5;
    const double fx = e[bv_x] + e[xs], fy = e[bv_y] + e[ys];
    const int32_t arrow =
        IdOf(e.call(fn_collision_rectangle, fx - 32, fy - 4, fx + 32, fy + 96, obj_bounding_arrow, 1, 0));
    if (arrow == kNoOne || Truthy(e.of(arrow)[bound_end].value())) return;
    const double dir = e.of(arrow)[set_dir];
    const double tipX = e.of(arrow)[bv_x] + sin360(e, dir) * 24;
    const double tipY = e.of(arrow)[bv_y] + cos360(e, dir) * 24;
    if (!Ge(tipY, fy + 20) || !Le(tipY, fy + 72)) return;
    const bool across = Lt(Num(e.script(vsl_Script_dir360, dir)), 180) ? Lt(fx, tipX) && Lt(tipX, fx + 12)
                                                                         : Lt(fx - 12, tipX) && Lt(tipX, fx);
    if (across) Hit(e, arrow, tipY);
}

// The swing of a hit face about upright, damped each time it crosses.
void Swing(Ev& e) {
    e[target_rot] += e[target_rot_speed];
    if (Lt(e[target_rot], 0)) {
        if (Lt(e[target_rot_speed], 3)) e[target_rot_speed] += 0.1;
        if (Eq(e[target_rot_switch], 0)) {
            e[target_rot_switch] = 1;
            e[target_rot_speed] *= 0.9;
        }
    } else {
        if (Gt(e[target_rot_speed], -3)) e[target_rot_speed] -= 0.1;
        if (Eq(e[target_rot_switch], 1)) {
            e[target_rot_switch] = 0;
            e[target_rot_speed] *= 0.9;
        }
    }
}

// Hit: the post tips over, the face throws its fragments once (more for a
// ring nearer the centre), swings and the indicator runs up.
void AfterHit(Ev& e) {
    if (Lt(e[angle], 60)) {
        if (Lt(e[angle_speed], 5)) e[angle_speed] += 0.1;
        e[angle] += e[angle_speed];
    } else {
        e[angle] = 60;
    }
    if (!e[hahen]) {
        e[hahen] = 1;
        for (int32_t i = 0; Lt(i, 4 - std::fabs(e[anim] - 3)); ++i) {
            const double fx = e[bv_x] + e[xs] + random_range(e, -8, 8);
            const int32_t f = e.create(fx, e[bv_y] + e[ys] + 66 - 5 * i, 500, obj_arc_test_hahen_ob);
            e.of(f)[bv_image_index] = i;
            e.of(f)[gravity_C] = random_range(e, -3, 0);
            e.of(f)[velocity_X] = random_range(e, -2, 2);
            e.of(f)[velocity_rot] = random_range(e, -2, 2);
        }
    }
    Swing(e);
    if (Lt(e[sain], 5)) e[sain] += 0.2;
}

// Out of the view band: an unhit target breaks the combo; either goes.
void Leave(Ev& e) {
    if (Eq(e[hit], kWaiting) && Truthy(e.call(fn_instance_exists, obj_arc_test_front_vision))) {
        e.of(obj_arc_test_front_vision)[combo] = 0;
        e.of(obj_arc_test_front_vision)[combo_count] = 0;
    }
    e.call(fn_instance_destroy);
}

// The turning face of a rotating target: the face's top rows, then the
// face and its edge as two stretched quads.
void TurningFace(Ev& e) {
    const double fx = e[bv_x] + e[xs], fy = e[bv_y] + e[ys], turn = e[rot_count];
    e.call(fn_draw_sprite_part, kSheet, 0, 0, 0, 64, 42, fx - 32, fy - 16);
    const double top = fy + 26;
    const double theta = (Le(turn, 90) || Gt(turn, 270)) ? turn : turn + 180;
    double c = cos360(e, theta), s = sin360(e, theta);
    const double cx = fx + 2 * s;
    e.call(fn_draw_sprite_pos, kTurnFace, 0, cx - 17 * c, top + 1 - s, cx + 17 * c, top + 1 + s, cx + 17 * c,
           top + 39 - s, cx - 17 * c, top + 39 + s, 1);
    const double phi = Le(turn, 180) ? turn : turn + 180;
    c = cos360(e, phi);
    s = sin360(e, phi);
    const double ex = fx - 17 * c;
    e.call(fn_draw_sprite_pos, kTurnEdge, 0, ex - 2 * s, top + 1 - s, ex + 2 * s, top + 1 - s, ex + 2 * s,
           top + 39 + s, ex - 2 * s, top + 39 + s, 1);
}

// The target adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_target_ob, PreCreate_0, e.call(fn_event_inherited))

// A target waiting for its hit, upright and still; a plain one unless the
// booth makes it turn.
extern "C" void vsl_Object_arc_test_target_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{move_speed, 0}, {angle, 0}, {angle_speed, 0}, {count, 0}});
    Offsets(e);
    SetVars(e, {{hit, kWaiting},
                {anim, 0},
                {hahen, 0},
                {target_rot, 0},
                {target_rot_speed, 0},
                {target_rot_switch, 0},
                {sain, 0},
                {rot_mode, 0},
                {rot_count, 0},
                {rot_speed, 2}});
}

// The drift, the hit test or the after-hit motion, the face's turn and the
// end at the view band's edges.
extern "C" void vsl_Object_arc_test_target_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) return;
    e.line(2);
    e[bv_y] += e[move_speed];
    e[count] += 1;
    e.line(3);
    Offsets(e);
    e.line(4);
    if (!Eq(e[hit], kWaiting)) {
        AfterHit(e);
    } else {
        Waiting(e);
    }
    e.line(5);
    e[rot_count] += e[rot_speed];
    if (Ge(e[rot_count], 360)) e[rot_count] -= 360;
    e.line(6);
    const double top = e.of(obj_gauge)[yy];
    if (Lt(e[bv_y], top - 26)) Leave(e);
    if (Gt(e[bv_y], top + 330)) Leave(e);
}

// The post, the indicator, the second attachment, the tilted post and the
// face (turning, or swaying with its swing).
extern "C" void vsl_Object_arc_test_target_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_draw_sprite_ext, kSheet, 8, x, y, 1, 1, 0, kWhite, 1);
    e.call(fn_draw_sprite, kIndicator, e[sain], x - 5, y - 3);
    e.call(fn_draw_sprite_ext, kSheet, 7, x + e[xsl], y + e[ysl], 1, 1, sin360(e, e[count] * 9) * 2, kWhite, 1);
    e.call(fn_draw_sprite_ext, kSheet, 6, x, y, 1, 1, e[angle], kWhite, 1);
    if (e[rot_mode] && Le(e[anim], 0)) {
        TurningFace(e);
        return;
    }
    e.call(fn_draw_sprite_ext, kSheet, e[anim], x + e[xs], y + e[ys], 1, 1,
           sin360(e, e[count] * 6) * 2 + e[target_rot], kWhite, 1);
}

} // namespace game::minigames::arc_test_target_ob
