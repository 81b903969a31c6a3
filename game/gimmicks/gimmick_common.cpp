// The routines the gimmicks share (see gimmick_common.h).
#include "game/gimmicks/gimmick_common.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::gimmicks::gimmick_common {
using namespace game::scripts;
} // namespace game::gimmicks::gimmick_common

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

void GmLine(Ev& e, double x1, double y1, double x2, double y2, double width) {
    using namespace game::gimmicks::gimmick_common;
    e.call(gmf_draw_line_width, x1, y1, x2, y2, width);
}

void GmColour(Ev& e, double colour) {
    using namespace game::gimmicks::gimmick_common;
    e.call(gmf_draw_set_colour, colour);
}

// The links along A->B: floor(length / 5) of them, the first `s` from A,
// then every 5 px; answers what is left of the length past the last one.
double GmChainLinks(Ev& e, double ax, double ay, double bx, double by, double s) {
    using namespace game::gimmicks::gimmick_common;
    const double length = Num(e.call(gmf_point_distance, ax, ay, bx, by));
    const double theta = Num(e.call(fn_point_direction, ax, ay, bx, by)) + 90;
    const double ux = sin360(e, theta), uy = cos360(e, theta);
    double qx = ax, qy = ay, rest = length;
    const int64_t links = static_cast<int64_t>(std::floor(length / 5));
    for (int64_t i = 0; i < links; ++i) {
        const double x1 = qx + s * ux, y1 = qy + s * uy;
        const double x2 = qx + (s + 2) * ux, y2 = qy + (s + 2) * uy;
        GmColour(e, kGmChainLinkOuter);
        GmLine(e, x1, y1, x2, y2, 4);
        GmColour(e, kGmChainLinkInner);
        GmLine(e, x1, y1, x2, y2, 2);
        qx += s * ux;
        qy += s * uy;
        rest -= 5;
        s = 5;
    }
    return rest;
}

} // namespace

bool GmPaused(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    return Truthy(e.script(vsl_Script_pause_code));
}

bool GmTimeStopped(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    return Truthy(e.script(vsl_Script_theworld));
}

bool GmFrameOut(Ev& e, double mx, double my) {
    using namespace game::gimmicks::gimmick_common;
    return Truthy(e.script(vsl_Script_frameout, mx, my));
}

void GmSound(Ev& e, double sound) {
    using namespace game::gimmicks::gimmick_common;
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

void GmShake(Ev& e, double strength) {
    using namespace game::gimmicks::gimmick_common;
    e.script(vsl_Script_window_shake, strength);
}

void GmPreCreate(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    e.call(gmf_event_inherited);
}

void GmDropWeapon(Ev& e, int32_t weapon, double depth) {
    using namespace game::gimmicks::gimmick_common;
    e.create(e.of(weapon)[bv_x], e.of(weapon)[bv_y], depth, obj_knife_drop_ob);
    e.call(fn_instance_destroy, weapon, 1);
}

bool GmFlagSet(const ScriptValue& entry) {
    using namespace game::gimmicks::gimmick_common;
    return Equal(entry, Text("1"));
}

int32_t GmLinked(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    const double end = e[gm_end_ob];
    if (Eq(end, -1)) return -1;
    const int32_t gear = static_cast<int32_t>(end);
    return Exists(e.self, gear) ? gear : -1;
}

double GmGearLift(double rotAngle) {
    using namespace game::gimmicks::gimmick_common;
    return std::fabs(rotAngle) * 0.133333333333333;
}

void GmDrawChain(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    const double tempY = e[gm_temp_y];
    double px = e[bv_x] - 1, py = tempY - 1;
    double h = tempY - e[bv_y];
    double s = 5, carry = 0;
    const int32_t pairs = game::ArrayLength(e[gm_rope_array]) / 2;
    for (int32_t k = 0; k < pairs; ++k) {
        if (k > 0) s = carry;
        const double dx = e[gm_rope_array][2 * k], dy = e[gm_rope_array][2 * k + 1];
        const double ax = px, ay = py - h, bx = px + dx, by = py + dy;
        GmColour(e, kGmChainRope);
        GmLine(e, ax, ay, bx, by, 2);
        const double rest = GmChainLinks(e, ax, ay, bx, by, s);
        if (k == 0) carry = 5 - rest;
        px += dx;
        py += dy;
        h = 0;
    }
    const int32_t gear = GmLinked(e);
    if (gear >= 0) {
        GmColour(e, kGmChainRope);
        const double gx = e.of(gear)[bv_x], gy = e.of(gear)[bv_y];
        const double d0 = Num(e.call(fn_point_direction, gx, gy, px, py));
        double rho = e.of(gear)[gm_rot_angle];
        if (Lt(rho, -90)) rho = -90;
        if (Gt(rho, 90)) rho = 90;
        const double ex = gx + sin360(e, d0 + 90 + rho) * 16 - 1;
        const double ey = gy + cos360(e, d0 + 90 + rho) * 16 - 1;
        GmLine(e, px, py, ex, ey, 2);
        GmChainLinks(e, px, py, ex, ey, carry);
    }
    GmColour(e, kGmWhite);
}

} // namespace game::gimmicks
