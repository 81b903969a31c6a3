// gimmick_shutter_rot_gia, the gear on a spring that arrows spin. An arrow
// that reaches it is used up and sets it turning at 10 degrees a step, one
// way or the other by which side of its centre the arrow was aimed; the
// spring pulls it back to rest, it loses 60 % of its speed each time it
// passes rest (with a clank when fast), and it winds no further than
// `rot_end`. Gates, elevators and traps read its `rot_angle`.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var gr_rot_velo("rot_velo"), gr_left_or_right("left_or_right"),
    gr_left_or_right_temp("left_or_right_temp"), gr_rot_on("rot_on"), gr_rot_on_count("rot_on_count");

double GrNum(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void GrPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}

// The arrow's hit: its heading against the line from where it was shot to
// the centre picks the way round.
void GrTakeArrow(CInstance* self, CInstance* other, int32_t arrow) {
    const double a = Num(Call(self, other, fn_point_direction, GetOf(self, arrow, gm_start_x),
                              GetOf(self, arrow, gm_start_y), Get(self, bv_x), Get(self, bv_y)));
    double d = NumOf(self, arrow, bv_image_angle) - a;
    if (Ge(d, 180)) d -= 360;
    if (Le(d, -180)) d += 360;
    GrPut(self, gr_rot_velo, Gt(d, 0) ? -10 : 10);
    GmSound(self, other, 70);
    GrPut(self, gr_rot_on, 1);
    GrPut(self, gr_rot_on_count, 0);
    GmDropWeapon(self, other, arrow, -100);
    GmShake(self, other, 1);
}

} // namespace

void vsl_Object_gimmick_shutter_rot_gia_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_shutter_rot_gia_Create_0");
    GrPut(self, gr_rot_velo, 0);
    GrPut(self, gm_rot_angle, 0);
    GrPut(self, bv_image_speed, 0);
    GrPut(self, gr_left_or_right, 0);
    GrPut(self, gr_left_or_right_temp, 0);
    GrPut(self, gr_rot_on, 0);
    GrPut(self, gr_rot_on_count, 0);
    GrPut(self, gm_sound_count, 0);
    GrPut(self, gm_rot_end, 720);
}

void vsl_Object_gimmick_shutter_rot_gia_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_rot_gia_Step_0");
    frame.Line(1);
    if (GmPaused(self, other)) return;
    frame.Line(2);
    const int32_t arrow = IdOf(Call(self, other, fn_collision_circle, Get(self, bv_x), Get(self, bv_y),
                                    Real(24), Real(obj_bounding_arrow), Real(1), Real(1)));
    if (arrow != kNoOne) GrTakeArrow(self, other, arrow);
    frame.Line(3);
    double velo = GrNum(self, gr_rot_velo);
    if (Lt(GrNum(self, gm_rot_angle), 0)) {
        if (Lt(velo, 5)) velo += 0.1;
        GrPut(self, gr_left_or_right_temp, 0);
    } else {
        if (Gt(velo, -5)) velo -= 0.1;
        GrPut(self, gr_left_or_right_temp, 1);
    }
    GrPut(self, gr_rot_velo, velo);
    frame.Line(4);
    double angle = GrNum(self, gm_rot_angle);
    if (Gt(angle, -0.5) && Lt(angle, 0.5) && Gt(velo, -0.5) && Lt(velo, 0.5)) {
        angle = 0;
        velo = 0;
        GrPut(self, gr_rot_velo, 0);
    }
    frame.Line(5);
    const double end = GrNum(self, gm_rot_end);
    if (Ge(angle, end)) angle = end;
    if (Le(angle, -end)) angle = -end;
    GrPut(self, gm_rot_angle, angle);
    frame.Line(6);
    if (!Eq(GrNum(self, gr_left_or_right), GrNum(self, gr_left_or_right_temp))) {
        GrPut(self, gr_left_or_right, GrNum(self, gr_left_or_right_temp));
        if (Eq(GrNum(self, gr_rot_on), 0)) {
            if (Ge(std::fabs(velo), 4) && !GmFrameOut(self, other, 0, 96)) {
                GmSound(self, other, 75);
                GmShake(self, other, 2);
            }
            velo *= 0.4;
            GrPut(self, gr_rot_velo, velo);
        }
    }
    frame.Line(7);
    angle += velo;
    GrPut(self, gm_rot_angle, angle);
    GrPut(self, bv_image_angle, angle);
    GrPut(self, bv_image_index, 0);
    frame.Line(8);
    if (Eq(GrNum(self, gr_rot_on), 1)) {
        GrPut(self, gr_rot_on_count, GrNum(self, gr_rot_on_count) + 1);
        if (Ge(GrNum(self, gr_rot_on_count), 5)) GrPut(self, gr_rot_on, 0);
    }
    frame.Line(9);
    if (Gt(angle, -end) && Lt(angle, end)) {
        GrPut(self, gm_sound_count, GrNum(self, gm_sound_count) + std::fabs(velo));
        if (Ge(GrNum(self, gm_sound_count), 11)) {
            GrPut(self, gm_sound_count, 0);
            if (!GmFrameOut(self, other, 0, 0)) GmSound(self, other, 112);
        }
    }
}

// The wheel turned by its angle, and the knob on its rim.
void vsl_Object_gimmick_shutter_rot_gia_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_rot_gia_Draw_0");
    Call(self, other, gmf_draw_self);
    const double angle = GrNum(self, gm_rot_angle);
    Call(self, other, fn_draw_sprite, Real(839), Real(1),
         Real(GrNum(self, bv_x) + GmSin(self, other, angle + 90) * 16),
         Real(GrNum(self, bv_y) + GmCos(self, other, angle + 90) * 16));
}

void vsl_Object_gimmick_shutter_rot_gia_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_rot_gia_PreCreate_0");
    GmPreCreate(self, other);
}
