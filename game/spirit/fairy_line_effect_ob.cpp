// fairy_line_effect_ob, one of the four trail lights the spirit turns into
// while it travels behind the heroine. A light chases a point 48 pixels
// above her recent position with an anchor that speeds up by 0.1 a step at
// most, weaves a looping figure about that anchor, and is drawn as a short
// thick stroke through its last six positions. Called back, it eases onto
// the spirit; dismissed, it stands and thins away in five steps.
//
// A called-back light with no spirit left to return to leaves as on a
// dismissal.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/spirit_cells.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::spirit;
using namespace game::weapons;

namespace {

double LnGet(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void LnPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}

void LineChase(CInstance* self, CInstance* other) {
    LnPut(self, sp_move_dis_x, NumOf(self, obj_player, bv_x));
    LnPut(self, sp_move_dis_y, NumOf(self, obj_player, bv_y) - 48);
    const ScriptValue ringX = GetOf(self, obj_player, sp_afterarray_x);
    double n = Num(Call(self, other, fn_array_length_1d, ringX));
    if (Ge(n, 10)) n = 10;
    if (Ge(n, 1)) {
        const int32_t last = static_cast<int32_t>(n) - 1;
        LnPut(self, sp_move_dis_x, Num(GetOf(self, obj_player, sp_afterarray_x, last)));
        LnPut(self, sp_move_dis_y, Num(GetOf(self, obj_player, sp_afterarray_y, last)) - 48);
    }
    const ScriptValue tx = Get(self, sp_temp_x), ty = Get(self, sp_temp_y);
    const ScriptValue mx = Get(self, sp_move_dis_x), my = Get(self, sp_move_dis_y);
    const float heading = static_cast<float>(Num(Call(self, other, fn_point_direction, tx, ty, mx, my))) + 90.0f;
    const double d = heading;
    const double s = Num(Call(self, other, spf_point_distance, tx, ty, mx, my)) * 0.1;
    if (Lt(LnGet(self, sp_move_speed), s)) {
        LnPut(self, sp_move_speed, LnGet(self, sp_move_speed) + 0.1);
    } else {
        LnPut(self, sp_move_speed, s);
    }
    if (Ge(LnGet(self, sp_move_speed), 10)) LnPut(self, sp_move_speed, 10);
    const double speed = LnGet(self, sp_move_speed);
    LnPut(self, sp_temp_x, LnGet(self, sp_temp_x) + WpSin360(self, other, d) * speed);
    LnPut(self, sp_temp_y, LnGet(self, sp_temp_y) + WpCos360(self, other, d) * speed);
    LnPut(self, sp_huwahuwa_count, LnGet(self, sp_huwahuwa_count) + 0.25);
    const double h = LnGet(self, sp_huwahuwa_count);
    const double a = WpSin360(self, other, 3 * h) * 64 * WpCos360(self, other, 2 * h);
    const double b = WpCos360(self, other, 4 * h) * 64 * WpSin360(self, other, 5 * h);
    const bool swapped = Truthy(Get(self, sp_side_move));
    LnPut(self, bv_x, LnGet(self, sp_temp_x) + (swapped ? b : a));
    LnPut(self, bv_y, LnGet(self, sp_temp_y) + (swapped ? a : b));
}

void LineRecord(CInstance* self, CInstance* other, const VarCell& ring, const VarCell& now) {
    Set(self, ring, CallScript(vsl_Script_array_shift, self, other, Get(self, ring), Real(0), Real(5)));
    Set(self, ring, Get(self, now), 0);
}

} // namespace

void vsl_Object_fairy_line_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_line_effect_ob_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_fairy_line_effect_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_line_effect_ob_Create_0");
    LnPut(self, sp_move_speed, 0);
    Set(self, sp_temp_x, Get(self, bv_x));
    Set(self, sp_temp_y, Get(self, bv_y));
    LnPut(self, sp_huwahuwa_count, LnGet(self, bv_x) + LnGet(self, bv_y));
    Set(self, sp_afterarray_x, Call(self, other, spf_array_create, Real(6), Get(self, bv_x)));
    Set(self, sp_afterarray_y, Call(self, other, spf_array_create, Real(6), Get(self, bv_y)));
    Set(self, sp_move_dis_x, Get(self, bv_x));
    Set(self, sp_move_dis_y, Get(self, bv_y));
    Set(self, sp_color, Call(self, other, fn_make_colour_rgb, Real(169), Real(197), Real(255)));
    LnPut(self, sp_hontai_back, 0);
    LnPut(self, sp_side_move, 0);
    LnPut(self, sp_destroy, 0);
    LnPut(self, sp_destroy_count, 0);
}

void vsl_Object_fairy_line_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_line_effect_ob_Step_0");
    if (WpPaused(self, other)) return;
    // Called back with no spirit to return to: it is dismissed instead.
    if (!Truthy(Get(self, sp_destroy)) && Truthy(Get(self, sp_hontai_back)) && !Exists(self, obj_fairy))
        LnPut(self, sp_destroy, 1);
    if (Truthy(Get(self, sp_destroy))) {
        LnPut(self, sp_destroy_count, LnGet(self, sp_destroy_count) + 1);
        if (Ge(LnGet(self, sp_destroy_count), 5)) WpDestroy(self, other);
    } else if (Truthy(Get(self, sp_hontai_back))) {
        LnPut(self, bv_x, LnGet(self, bv_x) + (NumOf(self, obj_fairy, bv_x) - LnGet(self, bv_x)) * 0.25);
        LnPut(self, bv_y, LnGet(self, bv_y) + (NumOf(self, obj_fairy, bv_y) - LnGet(self, bv_y)) * 0.25);
    } else {
        LineChase(self, other);
    }
    LineRecord(self, other, sp_afterarray_x, bv_x);
    LineRecord(self, other, sp_afterarray_y, bv_y);
}

void vsl_Object_fairy_line_effect_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_line_effect_ob_Draw_0");
    if (!Gt(LnGet(self, bv_image_alpha), 0)) return;
    const auto at = [&](const VarCell& ring, int32_t i) { return Get(self, ring, i); };
    double w = 4 -
               Num(Call(self, other, spf_point_distance, at(sp_afterarray_x, 0), at(sp_afterarray_y, 0),
                        at(sp_afterarray_x, 5), at(sp_afterarray_y, 5))) *
                   0.25 -
               LnGet(self, sp_destroy_count) * 0.75;
    if (Le(w, 1)) w = 1;
    Call(self, other, spf_draw_set_colour, Get(self, sp_color));
    for (int32_t i = 0; i < 5; ++i)
        Call(self, other, spf_draw_line_width, at(sp_afterarray_x, i), at(sp_afterarray_y, i),
             at(sp_afterarray_x, i + 1), at(sp_afterarray_y, i + 1), Real(w));
    Call(self, other, spf_draw_circle, at(sp_afterarray_x, 0), at(sp_afterarray_y, 0), Real(w / 2), Real(0));
    Call(self, other, spf_draw_circle, at(sp_afterarray_x, 5), at(sp_afterarray_y, 5), Real(w / 2), Real(0));
    Call(self, other, spf_draw_set_colour, Real(16777215));
}
