// NSenemy_0_122, boss 120's leaping add: thrown out at 15 pixels a step,
// level (state 5) or in a dive that rebounds once at the heroine (state 8),
// it leaps back to the boss in an arc of 54 steps from the view's or the
// arena's edge, pushes the boss back on arrival and vanishes. It drags a
// ribbon over its last 20 steps, hurts on contact, cannot be hurt, and
// writes a debug line each step of its leap back. Only the pause holds it.
#include "game/bosses/NSenemy_0_120.h"

#include "game/bosses/NSenemy_0_110.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::bosses {

game::Var under_shot_mode("under_shot_mode"), back_mode("back_mode"), y_pos("y_pos"),
    back_count("back_count");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_122 {

constexpr double kLeapSteps = 54;
constexpr double kRibbon = 685;

// The shot record (39 contact damage), level at 15 pixels a step, the leap
// back's start and end, the arena and a trail of one point.
extern "C" void vsl_Object_NSenemy_0_122_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecordReduced(e, {.hp = 20,
                           .kind = 3,
                           .atk = 39,
                           .experience = 2,
                           .mp = EnemyRange{1, 2},
                           .invincible = 3,
                           .attri = {5, 0, 4, 5, 5, 5, 5}});
    e.line(1);
    e[atk_on] = 0;
    e[set_dir] = 0;
    e[set_speed] = 15;
    e[knockback_dir] = 0;
    for (const VarCell* zero : {&under_shot_mode, &second_move, &back_mode, &gravity_C, &y_pos, &back_count})
        e[*zero] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[end_x] = e.of(obj_NSenemy_0_120)[bv_x];
    e[end_y] = e.of(obj_NSenemy_0_120)[bv_y];
    BossArena(e, 1376, 2464, 3200);
    e[y_set_top] = 2944;
    e.line(2);
    e[afterarray_image] = game::ArrayLiteral({0});
    e[afterarray_x] = game::ArrayLiteral({e[bv_x].value()});
    e[afterarray_y] = game::ArrayLiteral({e[bv_y].value()});
    e[afterarray_angle] = game::ArrayLiteral({0});
}

void Move(Ev& e, double sign) {
    e[bv_x] += sign * sin360(e, e[set_dir]) * e[set_speed];
    e[bv_y] += sign * cos360(e, e[set_dir]) * e[set_speed];
}

// Beyond the view's sides or `margin` pixels beyond the arena's.
bool PastSides(Ev& e, double margin) {
    const double x = e[bv_x], view = e.of(obj_gauge)[xx];
    return Ge(x, view + 640) || Ge(x, e[x_set_right] + margin) || Le(x, view) ||
           Le(x, e[x_set_left] - margin);
}

// The leap back begins: the arc's start, the add curled up, a shake, the
// boss's catching pose and the sound.
void LeapBack(Ev& e, bool refreshEnd) {
    e[gravity_C] = -7;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[set_speed] = 0;
    e[bv_image_index] = 1;
    if (refreshEnd) e[bv_image_angle] = 0;
    e.script(vsl_Script_window_shake, 4);
    if (Exists(e.self, obj_NSenemy_0_120)) {
        if (refreshEnd) {
            e[end_x] = e.of(obj_NSenemy_0_120)[bv_x];
            e[end_y] = e.of(obj_NSenemy_0_120)[bv_y];
        }
        e.of(obj_NSenemy_0_120)[sprite_anim] = 681;
    }
    PlaySound(e, 68);
}

// Out: the level flight, or the dive with its rebound at her and the
// rebounded flight.
void Outward(Ev& e) {
    Move(e, 1);
    if (Eq(e[under_shot_mode], 0)) {
        e[bv_image_angle] = 0;
        e[bv_image_index] = 0;
        if (PastSides(e, 16)) e[back_mode] = 1;
        if (Truthy(e[back_mode])) LeapBack(e, false);
        return;
    }
    if (Eq(e[second_move], 0)) {
        e[bv_image_index] = 2;
        if (Ge(e[bv_y], e[y_set_bottom]) || PastSides(e, 32)) e[second_move] = 1;
        if (!Truthy(e[second_move])) return;
        Move(e, -1);
        const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
        e[set_dir] = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], px, py - 32)) + 90;
        Move(e, 1);
        e.script(vsl_Script_window_shake, 4);
        e[bv_image_index] = 0;
        e[bv_image_angle] = e[set_dir] + 90;
        PlaySound(e, 68);
        return;
    }
    if (Ge(e[bv_y], e[y_set_bottom]) || Le(e[bv_y], e[y_set_top]) || PastSides(e, 32)) e[back_mode] = 1;
    if (Truthy(e[back_mode])) LeapBack(e, true);
}

// One step of the arc back to the boss: always 54 steps, its end following
// the boss; the trail angle is the way from the last point to this one.
void Back(Ev& e) {
    e[knockback_dir] = 0;
    e[gravity_C] += 0.25;
    e[y_pos] += e[gravity_C];
    if (Lt(e[y_pos], 0)) e[back_count] += 1;
    const double count = e[back_count];
    e.call(fn_show_debug_message, Text("debug_C=") + e.call(fn_string, count));
    e[bv_x] = e[start_x] + (e[end_x] - e[start_x]) / kLeapSteps * count;
    e[bv_y] = e[start_y] + (e[end_y] - e[start_y]) / kLeapSteps * count + e[y_pos];
    const double way =
        Num(e.call(fn_point_direction, e[afterarray_x][0], e[afterarray_y][0], e[bv_x], e[bv_y])) + 90;
    e[set_dir] = e.script(vsl_Script_dir360, way);
    if (Ge(count, kLeapSteps)) {
        e.call(fn_instance_destroy);
        PlaySound(e, 70);
        if (Exists(e.self, obj_NSenemy_0_120))
            e.of(obj_NSenemy_0_120)[catch_back] = Lt(e[start_x], e[end_x]) ? 5 : -5;
    }
    if (Exists(e.self, obj_NSenemy_0_120)) {
        e[end_x] = e.of(obj_NSenemy_0_120)[bv_x];
        e[end_y] = e.of(obj_NSenemy_0_120)[bv_y];
    }
}

// Paused it hangs; its knock-back side, its flight or leap back, and the
// trail ring of 21 points.
extern "C" void vsl_Object_NSenemy_0_122_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    EnemyShotKnockback(e, sin360(e, e[set_dir]) * e[set_speed]);
    e[bv_image_speed] = 0;
    if (Truthy(e[back_mode]))
        Back(e);
    else
        Outward(e);
    e.line(2);
    const struct {
        const VarCell* ring;
        const VarCell* value;
    } rings[] = {{&afterarray_image, &bv_image_index},
                 {&afterarray_x, &bv_x},
                 {&afterarray_y, &bv_y},
                 {&afterarray_angle, &set_dir}};
    for (const auto& r : rings) {
        e[*r.ring] = e.script(vsl_Script_array_shift, e[*r.ring], 0, 20);
        e[*r.ring][0] = e[*r.value];
    }
}

// The ribbon over the trail, 6 wide in flight, 8 in the dive and 22 in the
// leap back, then the add itself.
extern "C" void vsl_Object_NSenemy_0_122_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double points = Num(e.call(fn_array_length_1d, e[afterarray_image]));
    if (Ge(points, 2)) {
        for (int32_t i = 0; Le(i, points - 2); ++i) {
            const double frame = e[afterarray_image][i];
            const double h = (Eq(frame, 0) ? 6 : Eq(frame, 2) ? 8 : 22) / 2.0;
            const double a = e[afterarray_angle][i], b = e[afterarray_angle][i + 1];
            const double x0 = e[afterarray_x][i], y0 = e[afterarray_y][i];
            const double x1 = e[afterarray_x][i + 1], y1 = e[afterarray_y][i + 1];
            e.call(fn_draw_sprite_pos, kRibbon, i, x0 + sin360(e, a - 90) * h, y0 + cos360(e, a - 90) * h,
                   x1 + sin360(e, b - 90) * h, y1 + cos360(e, b - 90) * h, x1 + sin360(e, b + 90) * h,
                   y1 + cos360(e, b + 90) * h, x0 + sin360(e, a + 90) * h, y0 + cos360(e, a + 90) * h, 1);
        }
    }
    e.line(1);
    e.call(fn_draw_self);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_122, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_122
