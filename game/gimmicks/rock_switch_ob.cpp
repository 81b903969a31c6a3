// rock_switch_ob, a floor plate that sinks under the heroine's feet while
// she stands on it and rises back when she steps off. Sunk 8 px it locks
// down for good and stores the save flag of its number, which unlocks every
// rock door of that number; its colour (and its glow's) tells the number.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var rs_switch_on("switch_on"), rs_switch_count("switch_count"), rs_player_on("player_on"),
    rs_color("color"), rs_bounding_arrow_on("bounding_arrow_on");

// The colours of numbers 0 to 5; any other number keeps its colour.
constexpr double kRsColours[] = {GmRgb(85, 156, 251), GmRgb(85, 251, 180), GmRgb(251, 226, 85),
                                 GmRgb(251, 85, 106), GmRgb(155, 85, 251), GmRgb(255, 255, 0)};

int32_t RsFlag(CInstance* self) {
    return 200 + static_cast<int32_t>(NumSelf(self, gm_serial_number));
}

// Locked down: the flag stored, and over a door in view an effect in the
// switch's colour with a chime.
void RsPressed(CInstance* self, CInstance* other) {
    SetGlobal(gm_save_temp, Text("1"), RsFlag(self));
    Set(self, rs_switch_on, Real(1));
    const double vx = NumOf(self, obj_gauge, gm_xx), vy = NumOf(self, obj_gauge, gm_yy);
    const int32_t door = IdOf(Call(self, other, fn_collision_rectangle, Real(vx), Real(vy), Real(vx + 640),
                                   Real(vy + 360), Real(obj_rock_door_ob), Real(0), Real(1)));
    if (door == kNoOne) return;
    const int32_t effect =
        GmCreate(self, other, NumOf(self, door, bv_x), NumOf(self, door, bv_y) + 48, 0, obj_total_effect_ob);
    SetOf(effect, bv_sprite_index, Real(405));
    SetOf(effect, bv_image_blend, Get(self, rs_color));
    GmSound(self, other, 88);
}

} // namespace

void vsl_Object_rock_switch_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_rock_switch_ob_Create_0");
    Set(self, bv_image_speed, Real(0));
    Set(self, bv_image_index, Real(0));
    Set(self, gm_serial_number, Real(0));
    Set(self, rs_switch_on, Real(0));
    Set(self, rs_switch_count, Real(0));
    Set(self, gm_start_y, Get(self, bv_y));
    Set(self, rs_player_on, Real(0));
    Set(self, gm_count, Real(0));
    Set(self, rs_color, Real(kGmWhite));
    Set(self, rs_bounding_arrow_on, Real(1));
}

void vsl_Object_rock_switch_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rock_switch_ob_Step_0");
    frame.Line(1);
    if (GmFrameOut(self, other, 0, 0) || GmPaused(self, other)) return;
    frame.Line(2);
    const double number = NumSelf(self, gm_serial_number);
    for (int32_t i = 0; i < 6; ++i)
        if (Eq(number, i)) Set(self, rs_color, Real(kRsColours[i]));
    frame.Line(3);
    Set(self, gm_count, Real(NumSelf(self, gm_count) + 1));
    if (Eq(NumSelf(self, gm_count), 1) && GmFlagSet(GetGlobal(gm_save_temp, RsFlag(self)))) {
        Set(self, rs_switch_on, Real(1));
        Set(self, rs_switch_count, Real(8));
    }
    frame.Line(4);
    if (Eq(NumSelf(self, rs_switch_on), 0)) {
        Set(self, rs_player_on, Real(0));
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        const double px = NumOf(self, obj_player, bv_x), py = NumOf(self, obj_player, bv_y);
        if (Le(py + 8, y) && Lt(y, py + 32) && Le(x - 21, px) && Le(px, x + 21) &&
            Eq(NumOf(self, obj_player, gm_ground_D), 0)) {
            Set(self, rs_switch_count, Real(NumSelf(self, rs_switch_count) + 0.5));
            SetOf(obj_player, bv_y, Real(py + 0.5));
            Set(self, rs_player_on, Real(1));
        }
        if (Ge(NumSelf(self, rs_switch_count), 8)) RsPressed(self, other);
        if (Eq(NumSelf(self, rs_player_on), 0) && Gt(NumSelf(self, rs_switch_count), 0))
            Set(self, rs_switch_count, Real(NumSelf(self, rs_switch_count) - 0.5));
    }
    frame.Line(5);
    Set(self, bv_y, Real(NumSelf(self, gm_start_y) + NumSelf(self, rs_switch_count)));
}

// While raised, a glow in its colour pulsing over it; then the plate.
void vsl_Object_rock_switch_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rock_switch_ob_Draw_0");
    if (GmFrameOut(self, other, 0, 0)) return;
    if (Eq(NumSelf(self, rs_switch_on), 0)) {
        Call(self, other, gmf_gpu_set_blendmode, Real(1));
        const double yscale = 1 + 0.25 * GmSin(self, other, NumSelf(self, gm_count) * 5);
        Call(self, other, fn_draw_sprite_ext, Real(322), Real(1), Get(self, bv_x),
             Real(NumSelf(self, bv_y) - 2), Real(1), Real(yscale), Real(0), Get(self, rs_color), Real(1));
        Call(self, other, gmf_gpu_set_blendmode, Real(0));
    }
    Call(self, other, gmf_draw_self);
}

void vsl_Object_rock_switch_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rock_switch_ob_PreCreate_0");
    GmPreCreate(self, other);
}
