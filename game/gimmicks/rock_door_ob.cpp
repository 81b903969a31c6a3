// rock_door_ob, a stone door that slides up out of the heroine's way while
// she is near and down again when she leaves, once the floor switch of its
// number has been pressed (the save flag 200 + number). In its first steps
// in a stage room it puts itself on the world map's list of doors.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var rd_door_count("door_count"), rd_map_write("map_write"), rd_bounding_arrow_on("bounding_arrow_on"),
    rd_stage_start_x("stage_start_x"), rd_stage_start_y("stage_start_y"), rd_shutter_temp("shutter_temp");

bool RdUnlocked(CInstance* self) {
    return GmFlagSet(GetGlobal(gm_save_temp, 200 + static_cast<int32_t>(NumSelf(self, gm_serial_number))));
}

// While the stage's stored door record is empty: the door's map cell, its
// place in the cell (left, middle, right) and its number, on the map's list.
void RdMarkMap(CInstance* self, CInstance* other) {
    const double stage = NumSelf(self, gmb_room) - 5;
    const ScriptValue record =
        Call(self, other, fn_string, GetGlobal(gm_save_temp, 136 + static_cast<int32_t>(stage)));
    if (!Lt(Num(Call(self, other, fn_string_length, record)), 2)) return;
    const ScriptValue name = Text("stage0") + Call(self, other, fn_string, Real(stage)) + Text("_task");
    const int32_t controller = IdOf(Call(self, other, fn_asset_get_index, name));
    const double startX = NumOf(self, controller, rd_stage_start_x);
    const double startY = NumOf(self, controller, rd_stage_start_y);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double cx = std::floor((startX * 640 + x) / 640);
    const double cy = std::floor((startY * 360 + y) / 360);
    const double xm = x - std::floor(x / 640) * 640;
    const double place = Lt(xm, 192) ? 0 : (Lt(xm, 448) ? 1 : 2);
    const int32_t n = game::ArrayLength(GetOf(self, obj_scroll, rd_shutter_temp));
    SetOf(obj_scroll, rd_shutter_temp, Real(cx), n);
    SetOf(obj_scroll, rd_shutter_temp, Real(cy), n + 1);
    SetOf(obj_scroll, rd_shutter_temp, Real(place), n + 2);
    SetOf(obj_scroll, rd_shutter_temp, Get(self, gm_serial_number), n + 3);
    Set(self, rd_map_write, Real(1));
}

// The grinding while it moves in view, and a thud with a shake at the end.
void RdMoved(CInstance* self, CInstance* other, double count, double end) {
    if (Eq(count, end) && !GmFrameOut(self, other, 0, 0)) {
        GmShake(self, other, 2);
        GmSound(self, other, 74);
    }
}

} // namespace

void vsl_Object_rock_door_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_rock_door_ob_Create_0");
    Set(self, bv_image_speed, Real(0));
    Set(self, gm_serial_number, Real(0));
    Set(self, gm_start_y, Get(self, bv_y));
    Set(self, rd_door_count, Real(0));
    Set(self, rd_map_write, Real(0));
    Set(self, rd_bounding_arrow_on, Real(1));
}

void vsl_Object_rock_door_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rock_door_ob_Step_0");
    frame.Line(1);
    if (Eq(NumSelf(self, rd_map_write), 0)) RdMarkMap(self, other);
    frame.Line(2);
    if (GmFrameOut(self, other, 64, 64) || GmPaused(self, other)) return;
    frame.Line(3);
    const double d =
        Num(Call(self, other, gmf_point_distance, Get(self, bv_x), Real(NumSelf(self, gm_start_y) + 48),
                 GetOf(self, obj_player, bv_x), Real(NumOf(self, obj_player, bv_y) - 32)));
    DebugLine(self, Real(d));
    if (Lt(d, 112)) DebugLine(self, Text("open"));
    frame.Line(4);
    double count = NumSelf(self, rd_door_count);
    if (Lt(d, 112) && RdUnlocked(self) && Lt(count, 80)) {
        if (!GmFrameOut(self, other, 0, 0)) SetOf(obj_audio_task, gm_true_audio_81, Real(1));
        count += 4;
        Set(self, rd_door_count, Real(count));
        RdMoved(self, other, count, 80);
    }
    frame.Line(5);
    if (Ge(d, 112) && Gt(count, 0)) {
        count -= 4;
        Set(self, rd_door_count, Real(count));
        if (!GmFrameOut(self, other, 0, 0)) SetOf(obj_audio_task, gm_true_audio_81, Real(1));
        RdMoved(self, other, count, 0);
    }
    frame.Line(6);
    Set(self, bv_y, Real(NumSelf(self, gm_start_y) - count));
    Set(self, bv_image_index, Get(self, gm_serial_number));
}

// The door, and while it is locked the glyph of its number over it.
void vsl_Object_rock_door_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rock_door_ob_Draw_0");
    Call(self, other, gmf_draw_self);
    if (!RdUnlocked(self)) {
        Call(self, other, gmf_gpu_set_blendmode, Real(1));
        Call(self, other, fn_draw_sprite, Real(323), Get(self, gm_serial_number), Get(self, bv_x),
             Real(NumSelf(self, bv_y) + 40));
        Call(self, other, gmf_gpu_set_blendmode, Real(0));
    }
}

void vsl_Object_rock_door_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rock_door_ob_PreCreate_0");
    GmPreCreate(self, other);
}
