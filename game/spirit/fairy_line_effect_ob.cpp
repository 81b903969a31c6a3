// fairy_line_effect_ob, one of the four trail lights the spirit turns into
// while it travels behind the heroine. A light chases a point 48 pixels
// above her recent position with an anchor that speeds up by 0.1 a step at
// most, weaves a looping figure about that anchor, and is drawn as a short
// thick stroke through its last six positions. Called back, it eases onto
// the spirit; dismissed, it stands and thins away in five steps.
//
// A called-back light with no spirit left to return to leaves as on a
// dismissal.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/spirit/spirit_cells.h"

using namespace vsl;

namespace game::spirit::fairy_line_effect_ob {

using namespace game::effects;

void Chase(Ev& e) {
    e[move_dis_x] = double(e.of(obj_player)[bv_x]);
    e[move_dis_y] = e.of(obj_player)[bv_y] - 48;
    const ScriptValue ringX = e.of(obj_player)[afterarray_x];
    double n = Num(e.call(fn_array_length_1d, ringX));
    if (Ge(n, 10)) n = 10;
    if (Ge(n, 1)) {
        const int32_t last = static_cast<int32_t>(n) - 1;
        e[move_dis_x] = double(e.of(obj_player)[afterarray_x][last]);
        e[move_dis_y] = e.of(obj_player)[afterarray_y][last] - 48;
    }
    const ScriptValue tx = e[temp_x], ty = e[temp_y];
    const ScriptValue mx = e[move_dis_x], my = e[move_dis_y];
    const float heading = static_cast<float>(Num(e.call(fn_point_direction, tx, ty, mx, my))) + 90.0f;
    const double d = heading;
    const double s = Num(e.call(fn_point_distance, tx, ty, mx, my)) * 0.1;
    if (Lt(e[move_speed], s)) {
        e[move_speed] += 0.1;
    } else {
        e[move_speed] = s;
    }
    if (Ge(e[move_speed], 10)) e[move_speed] = 10;
    const double speed = e[move_speed];
    e[temp_x] += sin360(e, d) * speed;
    e[temp_y] += cos360(e, d) * speed;
    e[huwahuwa_count] += 0.25;
    const double h = e[huwahuwa_count];
    const double a = sin360(e, 3 * h) * 64 * cos360(e, 2 * h);
    const double b = cos360(e, 4 * h) * 64 * sin360(e, 5 * h);
    const bool swapped = Truthy(e[side_move]);
    e[bv_x] = e[temp_x] + (swapped ? b : a);
    e[bv_y] = e[temp_y] + (swapped ? a : b);
}

void Record(Ev& e, const VarCell& ring, const VarCell& now) {
    e[ring] = e.script(vsl_Script_array_shift, e[ring], 0, 5);
    e[ring][0] = e[now];
}

KK_EVENT_OF(fairy_line_effect_ob, PreCreate_0, e.call(fn_event_inherited))

// At rest where it was made, its trail all there, in the wind's light blue.
extern "C" void vsl_Object_fairy_line_effect_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[move_speed] = 0;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[huwahuwa_count] = e[bv_x] + e[bv_y];
    e[afterarray_x] = e.call(fn_array_create, 6, e[bv_x]);
    e[afterarray_y] = e.call(fn_array_create, 6, e[bv_y]);
    e[move_dis_x] = e[bv_x];
    e[move_dis_y] = e[bv_y];
    e[color] = e.call(fn_make_colour_rgb, 169, 197, 255);
    SetVars(e, {{hontai_back, 0}, {side_move, 0}, {destroy, 0}, {destroy_count, 0}});
}

// Unless paused: fades out and goes when dismissed (also when called back
// with no spirit left), eases back to the spirit when called back, else
// chases; then records its trail.
extern "C" void vsl_Object_fairy_line_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    // Called back with no spirit to return to: it is dismissed instead.
    if (!e[destroy] && e[hontai_back] && !Exists(self, obj_fairy)) e[destroy] = 1;
    if (e[destroy]) {
        e[destroy_count] += 1;
        if (Ge(e[destroy_count], 5)) e.call(fn_instance_destroy);
    } else if (e[hontai_back]) {
        e[bv_x] += (e.of(obj_fairy)[bv_x] - e[bv_x]) * 0.25;
        e[bv_y] += (e.of(obj_fairy)[bv_y] - e[bv_y]) * 0.25;
    } else {
        Chase(e);
    }
    Record(e, afterarray_x, bv_x);
    Record(e, afterarray_y, bv_y);
}

// While visible: its trail as a line, thinner the longer it is and while it
// fades, with round ends; the draw colour left white.
extern "C" void vsl_Object_fairy_line_effect_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Gt(e[bv_image_alpha], 0)) return;
    const auto at = [&](const VarCell& ring, int32_t i) { return e[ring][i]; };
    double w = 4 -
               Num(e.call(fn_point_distance, at(afterarray_x, 0), at(afterarray_y, 0), at(afterarray_x, 5),
                          at(afterarray_y, 5))) *
                   0.25 -
               e[destroy_count] * 0.75;
    if (Le(w, 1)) w = 1;
    e.call(fn_draw_set_colour, e[color]);
    for (int32_t i = 0; i < 5; ++i)
        e.call(fn_draw_line_width, at(afterarray_x, i), at(afterarray_y, i), at(afterarray_x, i + 1),
               at(afterarray_y, i + 1), w);
    e.call(fn_draw_circle, at(afterarray_x, 0), at(afterarray_y, 0), w / 2, 0);
    e.call(fn_draw_circle, at(afterarray_x, 5), at(afterarray_y, 5), w / 2, 0);
    e.call(fn_draw_set_colour, 16777215);
}

} // namespace game::spirit::fairy_line_effect_ob
