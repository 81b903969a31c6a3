// stage_task: the room service of every stage room. It puts the heroine at
// the entry point she came in by (or where a restored save left her), hides
// the level's collision and area layers, owns the black veil that fades
// each room in and out and carries out the room change once the screen has
// stayed black for ten steps, finishes a fast-travel arrival with a white
// flash, wakes the stage-0 boss arena on the return from the last boss,
// and counts the steps since the room started for everyone else.
//
// Must stay true: the veil and the step counter run on while the game is
// paused (the pause test is the last thing the Step does, its answer
// unused); a pending room change is never withdrawn (black_inval is never
// reset and fires only at exactly 10).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::IdOf;
using game::scripts::kNoOne;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumGlobal;
using game::scripts::NumSelf;

namespace kk_stage_task {

game::Var st_goto_room("goto_room"), st_blackfade("blackfade"), st_blackcount("blackcount"),
    st_black_inval("black_inval"), st_count("count"), st_load_mode("load_mode"), st_warp_start("warp_start"),
    st_warp_white("warp_white"), st_player_dir("player_dir"), st_oben_demo("oben_demo");
game::Var st_mapchange_pos("mapchange_pos"), st_isload("isload"), st_save_temp("save_temp"),
    st_music_volume("music_volume");
game::Var st_ignore_A("ignore_A"), st_hidden("hidden"), st_warp_list_array("warp_list_array"),
    st_warp_alpha("warp_alpha"), st_stage_start_x("stage_start_x"), st_stage_start_y("stage_start_y"),
    st_oben_wake("oben_wake");
game::BuiltinVar st_visible("visible"), st_room("room");
game::Builtin st_event_inherited("event_inherited"), st_draw_texture_flush("draw_texture_flush"), st_layer_get_id("layer_get_id"),
    st_layer_set_visible("layer_set_visible"), st_room_goto("room_goto"), st_draw_set_alpha("draw_set_alpha"),
    st_draw_set_colour("draw_set_colour"), st_draw_rectangle("draw_rectangle");

constexpr double kBlack = 0;
constexpr double kWhite = 16777215;
// A cell of the world map is one screen.
constexpr double kCellWidth = 640;
constexpr double kCellHeight = 360;

// Where each fixed entry point of a stage room puts the heroine, and the
// way she faces (0: as the room has it).
struct EntryPoint {
    int32_t room;
    int32_t entry;
    double x, y;
    double dir;
};
constexpr EntryPoint kEntryPoints[] = {
    {5, 1, 12144, 2112, -1}, {5, 2, 7680, 4640, 1},  {5, 3, 656, 1696, 1},   {5, 4, 11504, 832, -1},
    {5, 9, 10896, 2112, 0},  {6, 1, 656, 4608, 1},   {6, 2, 4496, 512, 1},   {7, 1, 13424, 3872, -1},
    {7, 2, 6384, 960, -1},   {7, 3, 3216, 672, 1},
};
// The return from the last boss: the stage-0 arena is woken and the music
// comes back at full level.
constexpr int32_t kBossReturnRoom = 5;
constexpr int32_t kBossReturnEntry = 9;

void HideLayer(CInstance* self, CInstance* other, const char* name) {
    const ScriptValue id = Call(self, other, st_layer_get_id, Text(name));
    Call(self, other, st_layer_set_visible, id, Real(Truthy(Get(self, st_visible)) ? 0 : 1));
}

void PlaceAtEntry(CInstance* self, double room, double entry) {
    for (const EntryPoint& e : kEntryPoints) {
        if (!Eq(room, e.room) || !Eq(entry, e.entry)) continue;
        SetOf(obj_player, game::scripts::bv_x, Real(e.x));
        SetOf(obj_player, game::scripts::bv_y, Real(e.y));
        if (e.dir != 0) Set(self, st_player_dir, Real(e.dir));
        if (e.room == kBossReturnRoom && e.entry == kBossReturnEntry) {
            Set(self, st_oben_demo, Real(1));
            SetGlobal(st_music_volume, Real(100));
        }
        return;
    }
}

void RestoreOrEnter(CInstance* self, CInstance* other, CFrame& frame) {
    frame.Line(4);
    if (Truthy(GetGlobal(st_isload))) {
        const ScriptValue x = game::RunScript(vsl_Script_string_to_round, self, other, GetGlobal(st_save_temp, 100));
        const ScriptValue y = game::RunScript(vsl_Script_string_to_round, self, other, GetGlobal(st_save_temp, 101));
        SetOf(obj_player, game::scripts::bv_x, x);
        SetOf(obj_player, game::scripts::bv_y, y);
        SetOf(obj_scroll, game::scripts::bv_x, x);
        SetOf(obj_scroll, game::scripts::bv_y, y);
        SetGlobal(st_isload, Real(0));
        Set(self, st_load_mode, Real(1));
        SetOf(obj_input_task, st_ignore_A, Real(1));
        return;
    }
    frame.Line(5);
    const double room = NumSelf(self, st_room);
    if (!Eq(NumGlobal(st_mapchange_pos), 0)) {
        PlaceAtEntry(self, room, NumGlobal(st_mapchange_pos));
        if (Ge(NumGlobal(st_mapchange_pos), 10)) {
            Set(self, st_warp_start, Real(1));
            SetOf(obj_input_task, st_ignore_A, Real(1));
        }
    }
    frame.Line(6);
    if (Eq(NumGlobal(st_mapchange_pos), 0) && (Eq(room, 7) || Eq(room, 8)))
        Set(self, st_player_dir, Real(-1));
    frame.Line(7);
    if (Lt(NumGlobal(st_mapchange_pos), 10)) {
        SetGlobal(st_mapchange_pos, Real(0));
        SetOf(obj_input_task, st_ignore_A, Real(0));
    }
}

// Fades to black on request and changes the room on the tenth step that
// finds the screen black with a change pending; fades back in otherwise.
void VeilStep(CInstance* self, CInstance* other) {
    double black = NumSelf(self, st_blackcount);
    if (Truthy(Get(self, st_blackfade))) {
        if (Lt(black, 100)) Set(self, st_blackcount, Real(black += 5));
        if (Gt(NumSelf(self, st_goto_room), 0) && Ge(black, 100)) {
            const double inval = NumSelf(self, st_black_inval) + 1;
            Set(self, st_black_inval, Real(inval));
            if (Eq(inval, 10)) Call(self, other, st_room_goto, Get(self, st_goto_room));
        }
    } else if (Gt(black, 0)) {
        Set(self, st_blackcount, Real(black - 5));
    }
}

// The controller object of the stage room this is ("stage00_task" in room
// 5), -1 when the data file has no such object.
int32_t StageController(CInstance* self, CInstance* other) {
    const ScriptValue name = Text("stage0") + Call(self, other, game::scripts::fn_string, Get(self, st_room) - 5) +
                             Text("_task");
    return static_cast<int32_t>(Num(Call(self, other, game::scripts::fn_asset_get_index, name)));
}

// Holds the heroine on the warp point of the arrival cell: every list entry
// whose code ends in the arrival digit is tried, the last one whose cell
// holds a warp wins.
void WarpArrival(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, st_warp_start)) || !Exists(self, obj_warp) || !Ge(NumGlobal(st_mapchange_pos), 10))
        return;
    const double length =
        Num(Call(self, other, game::scripts::fn_array_length_1d, GetOf(self, obj_warp, st_warp_list_array)));
    for (int32_t i = 0; Lt(i, length / 3); ++i) {
        const ScriptValue code =
            Call(self, other, game::scripts::fn_string, GetOf(self, obj_warp, st_warp_list_array, i * 3 + 2));
        const ScriptValue digit = game::RunScript(vsl_Script_string_to_round, self, other,
                                                  game::RunScript(vsl_Script_string_right, self, other, code, Real(1)));
        if (!Eq(Num(digit), NumGlobal(st_mapchange_pos) - 10)) continue;
        // A room without its stage controller has no cell origin: the
        // arrival does not move her there.
        const int32_t controller = StageController(self, other);
        if (controller < 0 || !Exists(self, controller)) continue;
        const ScriptValue cellX =
            (GetOf(self, obj_warp, st_warp_list_array, i * 3) - GetOf(self, controller, st_stage_start_x)) * kCellWidth;
        const ScriptValue cellY = (GetOf(self, obj_warp, st_warp_list_array, i * 3 + 1) -
                                   GetOf(self, controller, st_stage_start_y)) *
                                  kCellHeight;
        game::scripts::DebugLine(self, Text("x=") + Call(self, other, game::scripts::fn_string, cellX) + Text("y=") +
                                           Call(self, other, game::scripts::fn_string, cellY));
        const int32_t w = IdOf(Call(self, other, game::scripts::fn_collision_rectangle, cellX, cellY,
                                    cellX + kCellWidth, cellY + kCellHeight, Real(obj_warp), Real(0), Real(0)));
        if (w == kNoOne) continue;
        SetOf(obj_player, game::scripts::bv_x, GetOf(self, w, game::scripts::bv_x));
        SetOf(obj_player, game::scripts::bv_y, GetOf(self, w, game::scripts::bv_y) + 31);
    }
}

void FullScreenBox(CInstance* self, CInstance* other) {
    Call(self, other, st_draw_rectangle, Real(-1), Real(-1), Real(642), Real(362), Real(0));
}

} // namespace kk_stage_task

// The stage task adds nothing to its parent's pre-creation.
void vsl_Object_stage_task_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace kk_stage_task;
    CFrame frame("vsl_Object_stage_task_PreCreate_0");
    Call(self, other, st_event_inherited);
}

// Room start: a fresh texture set, the veil full, the hidden layers, and the
// heroine at her entry point or her saved place.
void vsl_Object_stage_task_Create_0(CInstance* self, CInstance* other) {
    using namespace kk_stage_task;
    CFrame frame("vsl_Object_stage_task_Create_0");
    frame.Line(1);
    Call(self, other, st_draw_texture_flush);
    frame.Line(2);
    for (const VarCell* zero : {&st_goto_room, &st_blackfade, &st_black_inval, &st_count, &st_load_mode,
                                &st_warp_start, &st_oben_demo})
        Set(self, *zero, Real(0));
    Set(self, st_blackcount, Real(100));
    Set(self, st_warp_white, Real(100));
    Set(self, st_player_dir, Real(1));
    frame.Line(3);
    HideLayer(self, other, "collision_map");
    HideLayer(self, other, "area_size");
    RestoreOrEnter(self, other, frame);
}

// Every step, paused or not: the veil and the room change, the heroine's
// facing on the first step, the fast-travel hold and the arena wake-up.
void vsl_Object_stage_task_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_stage_task;
    CFrame frame("vsl_Object_stage_task_Step_0");
    frame.Line(1);
    Set(self, game::scripts::bv_depth, Real(-2000));
    frame.Line(2);
    Set(self, st_count, Real(NumSelf(self, st_count) + 1));
    frame.Line(3);
    VeilStep(self, other);
    frame.Line(4);
    if (Eq(NumSelf(self, st_count), 1)) SetOf(obj_player, st_player_dir, Get(self, st_player_dir));
    frame.Line(5);
    WarpArrival(self, other);
    frame.Line(6);
    if (Truthy(Get(self, st_oben_demo))) {
        if (Exists(self, obj_stage00_boss_background_ob)) {
            SetOf(obj_stage00_boss_background_ob, st_oben_wake, Real(1));
            game::scripts::DebugLine(self, Text("oben_wake_on"));
        }
        Set(self, st_oben_demo, Real(0));
    }
    frame.Line(7);
    game::RunScript(vsl_Script_pause_code, self, other);
}

// Nothing of the stage task is drawn in the room.
void vsl_Object_stage_task_Draw_0(CInstance*, CInstance*) {}

// The black veil over the whole screen, then the white flash of a
// fast-travel arrival, which holds input and hides the heroine until it has
// faded over 100 frames.
void vsl_Object_stage_task_Draw_75(CInstance* self, CInstance* other) {
    using namespace kk_stage_task;
    CFrame frame("vsl_Object_stage_task_Draw_75");
    frame.Line(1);
    double a = NumSelf(self, st_blackcount) * 0.01;
    if (Ge(a, 1)) a = 1;
    if (game::scripts::Le(a, 0)) a = 0;
    if (Gt(a, 0)) {
        Call(self, other, st_draw_set_alpha, Real(a));
        Call(self, other, st_draw_set_colour, Real(kBlack));
        FullScreenBox(self, other);
        Call(self, other, st_draw_set_colour, Real(kWhite));
        Call(self, other, st_draw_set_alpha, Real(1));
    }
    frame.Line(2);
    if (!Ge(NumGlobal(st_mapchange_pos), 10)) return;
    if (Gt(NumSelf(self, st_warp_white), 0)) {
        const double white = NumSelf(self, st_warp_white) - 1;
        Set(self, st_warp_white, Real(white));
        SetOf(obj_input_task, st_ignore_A, Real(1));
        SetOf(obj_player_vision, st_hidden, Real(1));
        if (Exists(self, obj_warp_solid_effect))
            SetOf(obj_warp_solid_effect, st_warp_alpha, Real(1 - white * 0.01));
    }
    frame.Line(3);
    if (game::scripts::Le(NumSelf(self, st_warp_white), 0)) {
        SetGlobal(st_mapchange_pos, Real(0));
        SetOf(obj_input_task, st_ignore_A, Real(0));
        SetOf(obj_player_vision, st_hidden, Real(0));
    }
    frame.Line(4);
    Call(self, other, st_draw_set_alpha, Real(NumSelf(self, st_warp_white) * 0.01));
    Call(self, other, st_draw_set_colour, Real(kWhite));
    FullScreenBox(self, other);
    Call(self, other, st_draw_set_alpha, Real(1));
}
