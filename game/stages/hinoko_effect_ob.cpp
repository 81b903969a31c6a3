// hinoko_effect_ob: an ember rising from the lava of stage 1. Its centre
// rises a pixel a step while the ember loops around it (up to 48 px away,
// two swings across for one up and down); it is drawn as a two-segment
// trail through its last three points, pale yellow to orange, wraps around
// the view's sides, shines 60 steps and fades over 100. Behind the scene
// while the lava is off.
//
// Must stay true: nothing is drawn before the trail holds three points;
// a wrap moves the whole trail, so no streak crosses the view.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::hinoko_effect_ob {
using namespace game::scripts;

game::Var x_rot("x_rot"), y_rot("y_rot"), span_rot("span_rot");
game::Builtin fn_draw_line_colour("draw_line_colour");

constexpr double kWander = 48;

int32_t Length(Ev& e, const VarCell& array) {
    return static_cast<int32_t>(Num(e.call(fn_array_length_1d, e[array])));
}

// Moves the trail one place older and puts the newest point first.
void Remember(Ev& e, const VarCell& array, double value) {
    e[array] = e.script(vsl_Script_array_shift, e[array], 0, 3);
    e[array][0] = value;
}

void ShiftTrail(Ev& e, double by) {
    e[temp_x] += by;
    const int32_t n = Length(e, afterarray_x);
    for (int32_t i = 0; i < n; ++i)
        e[afterarray_x][i] += by;
}

// The trail's colour at point k: red keeps half its strength as it fades,
// the blue of the third point wraps below zero.
double TrailColour(Ev& e, int k) {
    const double strength = e[alpha];
    const double r = static_cast<double>(static_cast<int64_t>(255 * (0.5 * strength + 0.5)));
    const double g = static_cast<double>(static_cast<int64_t>((255 - 50 * k) * strength));
    const double b = static_cast<double>(static_cast<int64_t>((228 - 170 * k) * strength));
    return Num(e.call(fn_make_colour_rgb, r, g, b));
}

// The ember adds nothing to its parent's pre-creation.
KK_EVENT_OF(hinoko_effect_ob, PreCreate_0, e.call(fn_event_inherited))

// A trail of one point where it is made, its centre there, bright.
extern "C" void vsl_Object_hinoko_effect_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[afterarray_x] = game::ArrayLiteral({e[bv_x]});
    e[afterarray_y] = game::ArrayLiteral({e[bv_y]});
    e[x_rot] = 0;
    e[y_rot] = 0;
    e[span_rot] = 0;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[life] = 60;
    e[alpha] = 1;
}

extern "C" void vsl_Object_hinoko_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[x_rot] += 1;
    e[y_rot] += 1;
    e[temp_y] -= 1;
    if (Lt(e[span_rot], 90)) e[span_rot] += 5;
    e.line(3);
    const double s = sin360(e, e[span_rot]);
    e[bv_x] = e[temp_x] + kWander * s * sin360(e, 3 * e[x_rot]);
    e[bv_y] = e[temp_y] + kWander * s * cos360(e, 1.5 * e[y_rot]);
    e.line(4);
    Remember(e, afterarray_x, e[bv_x]);
    Remember(e, afterarray_y, e[bv_y]);
    e.line(5);
    const double viewLeft = Num(e.call(fn_camera_get_view_x, e[bv_view_camera][0]));
    const double x = e[bv_x];
    if (Lt(x, viewLeft)) ShiftTrail(e, 640);
    if (Gt(x, viewLeft + 640)) ShiftTrail(e, -640);
    e.line(6);
    if (Gt(e[life], 0)) {
        e[life] -= 1;
    } else if (Gt(e[alpha], 0)) {
        e[alpha] -= 0.01;
    } else {
        e.call(fn_instance_destroy);
    }
    e.line(7);
    if (Exists(e.self, obj_stage01_maguma) && Eq(e.of(obj_stage01_maguma)[maguma_on], 0)) e[bv_depth] = 700;
}

extern "C" void vsl_Object_hinoko_effect_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Ge(Length(e, afterarray_x), 3)) {
        for (int i = 0; i < 2; ++i)
            e.call(fn_draw_line_colour, e[afterarray_x][i], e[afterarray_y][i], e[afterarray_x][i + 1],
                   e[afterarray_y][i + 1], TrailColour(e, i), TrailColour(e, i + 1));
    }
    e.call(fn_draw_set_colour, 16777215);
}

} // namespace game::stages::hinoko_effect_ob
