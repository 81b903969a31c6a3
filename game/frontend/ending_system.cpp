// ending_system, the ending: the music and (for a run without a retry) the
// achievement at step 10; from step 180 the staff roll and, in the full
// ending, a slow camera pan through nine pictures of the ending room, each
// held for 100 steps and panned 128 pixels over 512 steps. The four stage
// layers show during pictures 4 to 7 and scroll at half the camera's speed;
// the background layer stays fixed to the screen. The short ending keeps
// the camera still and plays the second ending music. Nothing here leaves
// the room.
#include "game/frontend/ending_system.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::ending {
game::Var ending_pattern("ending_pattern"), text_on("text_on"), read_on("read_on");
} // namespace game::frontend::ending

namespace game::frontend::ending_system {

using namespace game::frontend::ending;

constexpr double kRollStart = 180;
constexpr double kPanPause = 100, kPanLength = 128, kPanSpeed = 0.25;
constexpr double kLastPicture = 8;
constexpr int32_t kRetryMark = 240;

game::Var x_interval("x_interval"), set_x("set_x"), x_count("x_count");

// The stage layers and the picture during which each shows.
struct StageLayer {
    const char* name;
    double picture;
};
constexpr StageLayer kStageLayers[] = {
    {"stage00_back2", 7}, {"stage01_back2", 6}, {"stage02_back2", 5}, {"stage03_back2", 4}};

ScriptValue Camera(Ev& e) {
    return e[bv_view_camera][0];
}

// Step 4: the music and the achievement of a run without a retry.
void MusicAndAchievement(Ev& e) {
    global[music_play] = Text(Eq(e[ending_pattern], 0) ? "end" : "end2");
    if (!Equal(global[save_temp][kRetryMark], Text("1"))) e.script(vsl_Script_ach_send, "korimo_17");
}

// Step 6: the pan of the full ending, picture by picture.
void Pan(Ev& e) {
    if (!Eq(e[ending_pattern], 0)) return;
    if (Lt(e[x_interval], kPanPause)) {
        e[x_interval] += 1;
        if (Eq(e[x_interval], kPanPause)) e[x_count] += 1;
    } else if (Lt(e[set_x], kPanLength)) {
        if (Lt(e[x_count], kLastPicture)) e[set_x] += kPanSpeed;
    } else {
        // The step after the one that reached the pan's end: that frame
        // was shown, the next pause begins.
        e[set_x] = 0;
        e[x_interval] = 0;
    }
    e[bv_x] = 576 + e[set_x] + 320 * e[x_count];
    e[bv_y] = 16;
}

// The ending's pattern from the entry value, its timeline at rest, and the
// staff file read.
extern "C" void vsl_Object_ending_system_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[ending_pattern] = global[mapchange_pos];
    for (const game::Var* v : {&count, &text_on, &x_interval, &set_x, &x_count})
        e[*v] = 0;
    e.line(2);
    LoadRoll(e);
}

// One step of the ending: its clock, the music, the start of the roll and
// the pan, the roll's own step, and the camera on the follow point.
extern "C" void vsl_Object_ending_system_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[count] += 1;
    e.line(2);
    e[bv_depth] = -100;
    const double now = e[count];
    e.line(3);
    if (Eq(now, 1)) {
        e[bv_x] = 320;
        e[bv_y] = 180;
    }
    e.line(4);
    if (Eq(now, 10)) MusicAndAchievement(e);
    e.line(5);
    if (Eq(now, kRollStart)) {
        e[text_on] = 1;
        e[read_on] = 1;
    }
    e.line(6);
    if (e[text_on]) RollStep(e);
    e.line(7);
    if (e[text_on]) Pan(e);
    e.line(8);
    e.call(fn_camera_set_view_pos, Camera(e), e[bv_x] - 320, e[bv_y] + 16);
}

// The background layer held to the screen, and each stage layer scrolling
// at half speed and shown only during its picture.
extern "C" void vsl_Object_ending_system_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const CValue backgrounds = e.call(fn_layer_get_id, "backgrounds");
    e.call(fn_layer_x, backgrounds, e.call(fn_camera_get_view_x, Camera(e)));
    e.call(fn_layer_y, backgrounds, e.call(fn_camera_get_view_y, Camera(e)));
    e.line(2);
    for (const StageLayer& layer : kStageLayers) {
        const CValue viewX = e.call(fn_camera_get_view_x, Camera(e));
        e.call(fn_tilemap_x, e.call(fn_layer_tilemap_get_id, Text(layer.name)), Num(viewX) / 2);
        e.call(fn_layer_set_visible, e.call(fn_layer_get_id, Text(layer.name)),
               Eq(e[x_count], layer.picture) ? 1 : 0);
    }
}

// The staff roll.
KK_EVENT_OF(ending_system, Draw_0, DrawRoll(e))

// The ending adds nothing to its parent's pre-creation.
KK_EVENT_OF(ending_system, PreCreate_0, Inherited(e))

} // namespace game::frontend::ending_system
