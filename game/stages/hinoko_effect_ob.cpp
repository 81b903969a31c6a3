// hinoko_effect_ob: an ember rising from the lava of stage 1. Its centre
// rises a pixel a step while the ember loops around it (up to 48 px away,
// two swings across for one up and down); it is drawn as a two-segment
// trail through its last three points, pale yellow to orange, wraps around
// the view's sides, shines 60 steps and fades over 100. Behind the scene
// while the lava is off.
//
// Must stay true: nothing is drawn before the trail holds three points;
// a wrap moves the whole trail, so no streak crosses the view.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::bv_depth;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

using game::stage01::Cos;
using game::stage01::Put;
using game::stage01::Self;
using game::stage01::Sin;

namespace {

game::Var he_afterarray_x("afterarray_x"), he_afterarray_y("afterarray_y"), he_x_rot("x_rot"), he_y_rot("y_rot"),
    he_span_rot("span_rot"), he_temp_x("temp_x"), he_temp_y("temp_y"), he_life("life"), he_alpha("alpha"),
    he_maguma_on("maguma_on");
game::Builtin he_event_inherited("event_inherited"), he_draw_line_colour("draw_line_colour"),
    he_draw_set_colour("draw_set_colour");

constexpr double kWander = 48;

int32_t Length(CInstance* self, CInstance* other, const VarCell& array) {
    return static_cast<int32_t>(Num(Call(self, other, game::scripts::fn_array_length_1d, Get(self, array))));
}

// Moves the trail one place older and puts the newest point first.
void Remember(CInstance* self, CInstance* other, const VarCell& array, double value) {
    Set(self, array, game::RunScript(vsl_Script_array_shift, self, other, Get(self, array), Real(0), Real(3)));
    Set(self, array, Real(value), 0);
}

void ShiftTrail(CInstance* self, CInstance* other, double by) {
    Put(self, he_temp_x, Self(self, he_temp_x) + by);
    const int32_t n = Length(self, other, he_afterarray_x);
    for (int32_t i = 0; i < n; ++i)
        Set(self, he_afterarray_x, Real(Num(Get(self, he_afterarray_x, i)) + by), i);
}

// The trail's colour at point k: red keeps half its strength as it fades,
// the blue of the third point wraps below zero.
double TrailColour(CInstance* self, CInstance* other, int k) {
    const double alpha = Self(self, he_alpha);
    const double r = static_cast<double>(static_cast<int64_t>(255 * (0.5 * alpha + 0.5)));
    const double g = static_cast<double>(static_cast<int64_t>((255 - 50 * k) * alpha));
    const double b = static_cast<double>(static_cast<int64_t>((228 - 170 * k) * alpha));
    return Num(Call(self, other, game::scripts::fn_make_colour_rgb, Real(r), Real(g), Real(b)));
}

} // namespace

void vsl_Object_hinoko_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hinoko_effect_ob_PreCreate_0");
    Call(self, other, he_event_inherited);
}

// A trail of one point where it is made, its centre there, bright.
void vsl_Object_hinoko_effect_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_hinoko_effect_ob_Create_0");
    Set(self, he_afterarray_x, game::ArrayLiteral({Get(self, bv_x)}));
    Set(self, he_afterarray_y, game::ArrayLiteral({Get(self, bv_y)}));
    Put(self, he_x_rot, 0);
    Put(self, he_y_rot, 0);
    Put(self, he_span_rot, 0);
    Set(self, he_temp_x, Get(self, bv_x));
    Set(self, he_temp_y, Get(self, bv_y));
    Put(self, he_life, 60);
    Put(self, he_alpha, 1);
}

void vsl_Object_hinoko_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hinoko_effect_ob_Step_0");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    Put(self, he_x_rot, Self(self, he_x_rot) + 1);
    Put(self, he_y_rot, Self(self, he_y_rot) + 1);
    Put(self, he_temp_y, Self(self, he_temp_y) - 1);
    if (Lt(Self(self, he_span_rot), 90)) Put(self, he_span_rot, Self(self, he_span_rot) + 5);
    frame.Line(3);
    const double s = Sin(self, other, Self(self, he_span_rot));
    Put(self, bv_x, Self(self, he_temp_x) + kWander * s * Sin(self, other, 3 * Self(self, he_x_rot)));
    Put(self, bv_y, Self(self, he_temp_y) + kWander * s * Cos(self, other, 1.5 * Self(self, he_y_rot)));
    frame.Line(4);
    Remember(self, other, he_afterarray_x, Self(self, bv_x));
    Remember(self, other, he_afterarray_y, Self(self, bv_y));
    frame.Line(5);
    const double viewLeft =
        Num(Call(self, other, game::scripts::fn_camera_get_view_x, Get(self, game::scripts::bv_view_camera, 0)));
    const double x = Self(self, bv_x);
    if (Lt(x, viewLeft)) ShiftTrail(self, other, 640);
    if (Gt(x, viewLeft + 640)) ShiftTrail(self, other, -640);
    frame.Line(6);
    if (Gt(Self(self, he_life), 0)) {
        Put(self, he_life, Self(self, he_life) - 1);
    } else if (Gt(Self(self, he_alpha), 0)) {
        Put(self, he_alpha, Self(self, he_alpha) - 0.01);
    } else {
        Call(self, other, game::scripts::fn_instance_destroy);
    }
    frame.Line(7);
    if (Exists(self, obj_stage01_maguma) && Eq(NumOf(self, obj_stage01_maguma, he_maguma_on), 0))
        Put(self, bv_depth, 700);
}

void vsl_Object_hinoko_effect_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hinoko_effect_ob_Draw_0");
    if (Ge(Length(self, other, he_afterarray_x), 3)) {
        for (int i = 0; i < 2; ++i)
            Call(self, other, he_draw_line_colour, Get(self, he_afterarray_x, i), Get(self, he_afterarray_y, i),
                 Get(self, he_afterarray_x, i + 1), Get(self, he_afterarray_y, i + 1),
                 Real(TrailColour(self, other, i)), Real(TrailColour(self, other, i + 1)));
    }
    Call(self, other, he_draw_set_colour, Real(16777215));
}
