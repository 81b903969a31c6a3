// rock_door_ob, a stone door that slides up out of the heroine's way while
// she is near and down again when she leaves, once the floor switch of its
// number has been pressed (the save flag 200 + number). In its first steps
// in a stage room it puts itself on the world map's list of doors.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::rock_door_ob {

game::Var door_count("door_count"), map_write("map_write"), shutter_temp("shutter_temp");

bool Unlocked(Ev& e) {
    return FlagSet(global[save_temp][200 + static_cast<int32_t>(e[serial_number])]);
}

// While the stage's stored door record is empty: the door's map cell, its
// place in the cell (left, middle, right) and its number, on the map's list.
void MarkMap(Ev& e) {
    const double stage = e[bv_room] - 5;
    const CValue record = e.call(fn_string, global[save_temp][136 + static_cast<int32_t>(stage)]);
    if (!Lt(Num(e.call(fn_string_length, record)), 2)) return;
    const ScriptValue name = Text("stage0") + e.call(fn_string, stage) + Text("_task");
    const int32_t controller = IdOf(e.call(fn_asset_get_index, name));
    const double startX = e.of(controller)[stage_start_x];
    const double startY = e.of(controller)[stage_start_y];
    const double x = e[bv_x], y = e[bv_y];
    const double cx = std::floor((startX * 640 + x) / 640);
    const double cy = std::floor((startY * 360 + y) / 360);
    const double xm = x - std::floor(x / 640) * 640;
    const double place = Lt(xm, 192) ? 0 : (Lt(xm, 448) ? 1 : 2);
    const int32_t n = game::ArrayLength(e.of(obj_scroll)[shutter_temp]);
    e.of(obj_scroll)[shutter_temp][n] = cx;
    e.of(obj_scroll)[shutter_temp][n + 1] = cy;
    e.of(obj_scroll)[shutter_temp][n + 2] = place;
    e.of(obj_scroll)[shutter_temp][n + 3] = e[serial_number];
    e[map_write] = 1;
}

// The grinding while it moves in view, and a thud with a shake at the end.
void Moved(Ev& e, double count, double end) {
    if (Eq(count, end) && !e.script(vsl_Script_frameout, 0, 0)) {
        e.script(vsl_Script_window_shake, 2);
        PlaySound(e, 74);
    }
}

// Shut where it is placed (`start_y`), not yet on the map; its creation code
// gives its number.
extern "C" void vsl_Object_rock_door_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{bv_image_speed, 0}, {serial_number, 0}});
    e[start_y] = e[bv_y];
    SetVars(e, {{door_count, 0}, {map_write, 0}, {bounding_arrow_on, 1}});
}

// Puts itself on the map once. Near the view and unpaused it rises 4 px a
// step while she is within 112 px and its switch is pressed, and sinks again
// when she leaves.
extern "C" void vsl_Object_rock_door_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(e[map_write], 0)) MarkMap(e);
    e.line(2);
    if (e.script(vsl_Script_frameout, 64, 64) || e.script(vsl_Script_pause_code)) return;
    e.line(3);
    const double d = Num(e.call(fn_point_distance, e[bv_x], e[start_y] + 48, e.of(obj_player)[bv_x],
                                e.of(obj_player)[bv_y] - 32));
    DebugLine(e, d);
    if (Lt(d, 112)) DebugLine(e, Text("open"));
    e.line(4);
    double count = e[door_count];
    if (Lt(d, 112) && Unlocked(e) && Lt(count, 80)) {
        if (!e.script(vsl_Script_frameout, 0, 0)) e.of(obj_audio_task)[true_audio_81] = 1;
        count += 4;
        e[door_count] = count;
        Moved(e, count, 80);
    }
    e.line(5);
    if (Ge(d, 112) && Gt(count, 0)) {
        count -= 4;
        e[door_count] = count;
        if (!e.script(vsl_Script_frameout, 0, 0)) e.of(obj_audio_task)[true_audio_81] = 1;
        Moved(e, count, 0);
    }
    e.line(6);
    e[bv_y] = e[start_y] - count;
    e[bv_image_index] = e[serial_number];
}

// The door, and while it is locked the glyph of its number over it.
extern "C" void vsl_Object_rock_door_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    if (!Unlocked(e)) {
        e.call(fn_gpu_set_blendmode, 1);
        e.call(fn_draw_sprite, 323, e[serial_number], e[bv_x], e[bv_y] + 40);
        e.call(fn_gpu_set_blendmode, 0);
    }
}

KK_EVENT_OF(rock_door_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::rock_door_ob
