// The routines the gimmicks share (see gimmick_common.h).
#include "game/gimmicks/gimmick_common.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"

using namespace vsl;
using namespace game::scripts;

namespace game::gimmicks {

game::Var gm_rope_array("rope_array"), gm_end_ob("end_ob"), gm_temp_x("temp_x"), gm_temp_y("temp_y"),
    gm_count("count"), gm_open_on("open_on"), gm_rope_anim("rope_anim"), gm_rot_angle("rot_angle"),
    gm_rot_end("rot_end"), gm_y_dis("y_dis"), gm_serial_number("serial_number"), gm_start_y("start_y"),
    gm_sound_count("sound_count"), gm_destroy("destroy"), gm_gravity_C("gravity_C");
game::Var gm_xx("xx"), gm_yy("yy"), gm_ignore_A("ignore_A"), gm_v_button_left("v_button_left"),
    gm_v_button_right("v_button_right"), gm_out_end("out_end"), gm_ground_D("ground_D"),
    gm_crouchdown("crouchdown"), gm_sliding("sliding"), gm_master_ob("master_ob"),
    gm_warp_alpha("warp_alpha"), gm_loop_audio_15("loop_audio_15"), gm_true_audio_81("true_audio_81"),
    gm_start_x("start_x");
game::Var gm_save_temp("save_temp"), gm_extra_array_A("extra_array_A"), gm_music_play("music_play"),
    gm_mapchange_pos("mapchange_pos");
game::BuiltinVar gmb_room("room");
game::Builtin gmf_event_inherited("event_inherited"), gmf_draw_self("draw_self"),
    gmf_draw_line_width("draw_line_width"), gmf_draw_set_colour("draw_set_colour"),
    gmf_draw_set_alpha("draw_set_alpha"), gmf_draw_rectangle("draw_rectangle"),
    gmf_point_distance("point_distance"), gmf_string_count("string_count"),
    gmf_string_char_at("string_char_at"), gmf_room_goto("room_goto"),
    gmf_gpu_set_blendmode("gpu_set_blendmode");

namespace {

constexpr double kGmChainRope = GmRgb(204, 201, 198);
constexpr double kGmChainLinkOuter = GmRgb(151, 151, 151);
constexpr double kGmChainLinkInner = GmRgb(51, 51, 51);

void GmLine(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2, double width) {
    Call(self, other, gmf_draw_line_width, Real(x1), Real(y1), Real(x2), Real(y2), Real(width));
}

void GmColour(CInstance* self, CInstance* other, double colour) {
    Call(self, other, gmf_draw_set_colour, Real(colour));
}

// The links along A->B: floor(length / 5) of them, the first `s` from A,
// then every 5 px; answers what is left of the length past the last one.
double GmChainLinks(CInstance* self, CInstance* other, double ax, double ay, double bx, double by, double s) {
    const double length = Num(Call(self, other, gmf_point_distance, Real(ax), Real(ay), Real(bx), Real(by)));
    const double theta =
        Num(Call(self, other, fn_point_direction, Real(ax), Real(ay), Real(bx), Real(by))) + 90;
    const double ux = GmSin(self, other, theta), uy = GmCos(self, other, theta);
    double qx = ax, qy = ay, rest = length;
    const int64_t links = static_cast<int64_t>(std::floor(length / 5));
    for (int64_t i = 0; i < links; ++i) {
        const double x1 = qx + s * ux, y1 = qy + s * uy;
        const double x2 = qx + (s + 2) * ux, y2 = qy + (s + 2) * uy;
        GmColour(self, other, kGmChainLinkOuter);
        GmLine(self, other, x1, y1, x2, y2, 4);
        GmColour(self, other, kGmChainLinkInner);
        GmLine(self, other, x1, y1, x2, y2, 2);
        qx += s * ux;
        qy += s * uy;
        rest -= 5;
        s = 5;
    }
    return rest;
}

} // namespace

bool GmPaused(CInstance* self, CInstance* other) {
    return Truthy(game::RunScript(vsl_Script_pause_code, self, other));
}

bool GmTimeStopped(CInstance* self, CInstance* other) {
    return Truthy(game::RunScript(vsl_Script_theworld, self, other));
}

bool GmFrameOut(CInstance* self, CInstance* other, double mx, double my) {
    return Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(mx), Real(my)));
}

double GmSin(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}

double GmCos(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}

void GmSound(CInstance* self, CInstance* other, double sound) {
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(sound), Real(10), Real(0));
}

void GmShake(CInstance* self, CInstance* other, double strength) {
    game::RunScript(vsl_Script_window_shake, self, other, Real(strength));
}

void GmPreCreate(CInstance* self, CInstance* other) {
    Call(self, other, gmf_event_inherited);
}

int32_t GmCreate(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}

void GmDropWeapon(CInstance* self, CInstance* other, int32_t weapon, double depth) {
    GmCreate(self, other, NumOf(self, weapon, bv_x), NumOf(self, weapon, bv_y), depth, obj_knife_drop_ob);
    Call(self, other, fn_instance_destroy, Real(weapon), Real(1));
}

bool GmFlagSet(const ScriptValue& entry) {
    return Equal(entry, Text("1"));
}

int32_t GmLinked(CInstance* self) {
    const double end = NumSelf(self, gm_end_ob);
    if (Eq(end, -1)) return -1;
    const int32_t gear = static_cast<int32_t>(end);
    return Exists(self, gear) ? gear : -1;
}

double GmGearLift(double rotAngle) {
    return std::fabs(rotAngle) * 0.133333333333333;
}

void GmDrawChain(CInstance* self, CInstance* other) {
    const double tempY = NumSelf(self, gm_temp_y);
    double px = NumSelf(self, bv_x) - 1, py = tempY - 1;
    double h = tempY - NumSelf(self, bv_y);
    double s = 5, carry = 0;
    const int32_t pairs = game::ArrayLength(Get(self, gm_rope_array)) / 2;
    for (int32_t k = 0; k < pairs; ++k) {
        if (k > 0) s = carry;
        const double dx = Num(Get(self, gm_rope_array, 2 * k)), dy = Num(Get(self, gm_rope_array, 2 * k + 1));
        const double ax = px, ay = py - h, bx = px + dx, by = py + dy;
        GmColour(self, other, kGmChainRope);
        GmLine(self, other, ax, ay, bx, by, 2);
        const double rest = GmChainLinks(self, other, ax, ay, bx, by, s);
        if (k == 0) carry = 5 - rest;
        px += dx;
        py += dy;
        h = 0;
    }
    const int32_t gear = GmLinked(self);
    if (gear >= 0) {
        GmColour(self, other, kGmChainRope);
        const double gx = NumOf(self, gear, bv_x), gy = NumOf(self, gear, bv_y);
        const double d0 = Num(Call(self, other, fn_point_direction, Real(gx), Real(gy), Real(px), Real(py)));
        double rho = NumOf(self, gear, gm_rot_angle);
        if (Lt(rho, -90)) rho = -90;
        if (Gt(rho, 90)) rho = 90;
        const double ex = gx + GmSin(self, other, d0 + 90 + rho) * 16 - 1;
        const double ey = gy + GmCos(self, other, d0 + 90 + rho) * 16 - 1;
        GmLine(self, other, px, py, ex, ey, 2);
        GmChainLinks(self, other, px, py, ex, ey, carry);
    }
    GmColour(self, other, kGmWhite);
}

} // namespace game::gimmicks
