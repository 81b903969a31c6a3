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
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_events.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage_task {
using namespace game::scripts;

game::Var blackcount("blackcount"), black_inval("black_inval"), load_mode("load_mode"),
    warp_start("warp_start"), warp_white("warp_white"), oben_demo("oben_demo");
game::Var isload("isload"), music_volume("music_volume"), hidden("hidden"),
    warp_list_array("warp_list_array");
game::BuiltinVar bv_visible("visible"), bv_room("room");
game::Builtin fn_draw_texture_flush("draw_texture_flush"), fn_layer_get_id("layer_get_id"),
    fn_layer_set_visible("layer_set_visible"), fn_room_goto("room_goto"), fn_draw_rectangle("draw_rectangle");

constexpr double kBlack = 0;
constexpr double kWhite = 16777215;
// A cell of the world map is one screen.
constexpr double kCellWidth = 640;
constexpr double kCellHeight = 360;

constexpr EntryPoint kEntryPoints[] = {
    {5, 1, 12144, 2112, -1}, {5, 2, 7680, 4640, 1}, {5, 3, 656, 1696, 1}, {5, 4, 11504, 832, -1},
    {5, 9, 10896, 2112, 0},  {6, 1, 656, 4608, 1},  {6, 2, 4496, 512, 1}, {7, 1, 13424, 3872, -1},
    {7, 2, 6384, 960, -1},   {7, 3, 3216, 672, 1},
};
// The return from the last boss: the stage-0 arena is woken and the music
// comes back at full level.
constexpr int32_t kBossReturnRoom = 5;
constexpr int32_t kBossReturnEntry = 9;

void HideLayer(Ev& e, const char* name) {
    const CValue id = e.call(fn_layer_get_id, Text(name));
    e.call(fn_layer_set_visible, id, Truthy(e[bv_visible]) ? 0 : 1);
}

void PlaceAtEntry(Ev& e, double room, double entry) {
    for (const EntryPoint& point : kEntryPoints) {
        if (!Eq(room, point.room) || !Eq(entry, point.entry)) continue;
        e.of(obj_player)[bv_x] = point.x;
        e.of(obj_player)[bv_y] = point.y;
        if (point.dir != 0) e[player_dir] = point.dir;
        if (point.room == kBossReturnRoom && point.entry == kBossReturnEntry) {
            e[oben_demo] = 1;
            global[music_volume] = 100;
        }
        return;
    }
}

void RestoreOrEnter(Event& e) {
    e.line(4);
    if (global[isload]) {
        const CValue x = e.script(vsl_Script_string_to_round, global[save_temp][100]);
        const CValue y = e.script(vsl_Script_string_to_round, global[save_temp][101]);
        e.of(obj_player)[bv_x] = x;
        e.of(obj_player)[bv_y] = y;
        e.of(obj_scroll)[bv_x] = x;
        e.of(obj_scroll)[bv_y] = y;
        global[isload] = 0;
        e[load_mode] = 1;
        e.of(obj_input_task)[ignore_A] = 1;
        return;
    }
    e.line(5);
    const double room = e[bv_room];
    if (!Eq(global[mapchange_pos], 0)) {
        PlaceAtEntry(e, room, global[mapchange_pos]);
        if (Ge(global[mapchange_pos], 10)) {
            e[warp_start] = 1;
            e.of(obj_input_task)[ignore_A] = 1;
        }
    }
    e.line(6);
    if (Eq(global[mapchange_pos], 0) && (Eq(room, 7) || Eq(room, 8))) e[player_dir] = -1;
    e.line(7);
    if (Lt(global[mapchange_pos], 10)) {
        global[mapchange_pos] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
    }
}

// A pause that something of this room still asks for as it ends (a
// message window or a pick-up's banner opened while the veil fell) ends
// with it, as the window's own close ends it: what asked for it goes with
// the room, and nothing in the next one would ever withdraw it.
void EndTheRoomsPause(Ev& e) {
    if (!e.of(obj_input_task)[outpause]) return;
    e.of(obj_input_task)[outpause] = 0;
    e.of(obj_input_task)[outpause_count] = 2;
}

// Fades to black on request and changes the room on the tenth step that
// finds the screen black with a change pending; fades back in otherwise.
void VeilStep(Ev& e) {
    double black = e[blackcount];
    if (e[blackfade]) {
        if (Lt(black, 100)) e[blackcount] = black += 5;
        if (Gt(e[goto_room], 0) && Ge(black, 100)) {
            const double inval = e[black_inval] + 1;
            e[black_inval] = inval;
            if (Eq(inval, 10)) {
                EndTheRoomsPause(e);
                e.call(fn_room_goto, e[goto_room]);
            }
        }
    } else if (Gt(black, 0)) {
        e[blackcount] = black - 5;
    }
}

// The controller object of the stage room this is ("stage00_task" in room
// 5), -1 when the data file has no such object.
int32_t StageController(Ev& e) {
    const ScriptValue name = Text("stage0") + e.call(fn_string, e[bv_room].value() - 5) + Text("_task");
    return static_cast<int32_t>(Num(e.call(fn_asset_get_index, name)));
}

// Holds the heroine on the warp point of the arrival cell: every list entry
// whose code ends in the arrival digit is tried, the last one whose cell
// holds a warp wins.
void WarpArrival(Ev& e) {
    if (!e[warp_start] || !Exists(e.self, obj_warp) || !Ge(global[mapchange_pos], 10)) return;
    const double length = Num(e.call(fn_array_length_1d, e.of(obj_warp)[warp_list_array]));
    for (int32_t i = 0; Lt(i, length / 3); ++i) {
        const CValue code = e.call(fn_string, e.of(obj_warp)[warp_list_array][i * 3 + 2]);
        const ScriptValue digit =
            e.script(vsl_Script_string_to_round, e.script(vsl_Script_string_right, code, 1));
        if (!Eq(Num(digit), global[mapchange_pos] - 10)) continue;
        // A room without its stage controller has no cell origin: the
        // arrival does not move her there.
        const int32_t controller = StageController(e);
        if (controller < 0 || !Exists(e.self, controller)) continue;
        const ScriptValue cellX =
            (e.of(obj_warp)[warp_list_array][i * 3].value() - e.of(controller)[stage_start_x].value()) *
            kCellWidth;
        const ScriptValue cellY =
            (e.of(obj_warp)[warp_list_array][i * 3 + 1].value() - e.of(controller)[stage_start_y].value()) *
            kCellHeight;
        DebugLine(e, Text("x=") + e.call(fn_string, cellX) + Text("y=") + e.call(fn_string, cellY));
        const int32_t w = IdOf(e.call(fn_collision_rectangle, cellX, cellY, cellX + kCellWidth,
                                      cellY + kCellHeight, obj_warp, 0, 0));
        if (w == kNoOne) continue;
        e.of(obj_player)[bv_x] = e.of(w)[bv_x];
        e.of(obj_player)[bv_y] = e.of(w)[bv_y].value() + 31;
    }
}

void FullScreenBox(Ev& e) {
    e.call(fn_draw_rectangle, -1, -1, 642, 362, 0);
}

// The stage task adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage_task, PreCreate_0, e.call(fn_event_inherited))

// Room start: a fresh texture set, the veil full, the hidden layers, and the
// heroine at her entry point or her saved place.
extern "C" void vsl_Object_stage_task_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e.call(fn_draw_texture_flush);
    e.line(2);
    for (const VarCell* zero :
         {&goto_room, &blackfade, &black_inval, &count, &load_mode, &warp_start, &oben_demo})
        e[*zero] = 0;
    e[blackcount] = 100;
    e[warp_white] = 100;
    e[player_dir] = 1;
    e.line(3);
    HideLayer(e, "collision_map");
    HideLayer(e, "area_size");
    RestoreOrEnter(e);
}

// Every step, paused or not: the veil and the room change, the heroine's
// facing on the first step, the fast-travel hold and the arena wake-up.
extern "C" void vsl_Object_stage_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_depth] = -2000;
    e.line(2);
    e[count] += 1;
    e.line(3);
    VeilStep(e);
    e.line(4);
    if (Eq(e[count], 1)) e.of(obj_player)[player_dir] = e[player_dir];
    e.line(5);
    WarpArrival(e);
    e.line(6);
    if (e[oben_demo]) {
        if (Exists(e.self, obj_stage00_boss_background_ob)) {
            e.of(obj_stage00_boss_background_ob)[oben_wake] = 1;
            DebugLine(e, Text("oben_wake_on"));
        }
        e[oben_demo] = 0;
    }
    e.line(7);
    e.script(vsl_Script_pause_code);
}

// Nothing of the stage task is drawn in the room.
extern "C" void vsl_Object_stage_task_Draw_0(CInstance*, CInstance*) {}

// The black veil over the whole screen, then the white flash of a
// fast-travel arrival, which holds input and hides the heroine until it has
// faded over 100 frames.
extern "C" void vsl_Object_stage_task_Draw_75(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    double a = e[blackcount] * 0.01;
    if (Ge(a, 1)) a = 1;
    if (Le(a, 0)) a = 0;
    if (Gt(a, 0)) {
        e.call(fn_draw_set_alpha, a);
        e.call(fn_draw_set_colour, kBlack);
        FullScreenBox(e);
        e.call(fn_draw_set_colour, kWhite);
        e.call(fn_draw_set_alpha, 1);
    }
    e.line(2);
    if (!Ge(global[mapchange_pos], 10)) return;
    if (Gt(e[warp_white], 0)) {
        const double white = e[warp_white] - 1;
        e[warp_white] = white;
        e.of(obj_input_task)[ignore_A] = 1;
        e.of(obj_player_vision)[hidden] = 1;
        if (Exists(e.self, obj_warp_solid_effect)) e.of(obj_warp_solid_effect)[warp_alpha] = 1 - white * 0.01;
    }
    e.line(3);
    if (Le(e[warp_white], 0)) {
        global[mapchange_pos] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
        e.of(obj_player_vision)[hidden] = 0;
    }
    e.line(4);
    e.call(fn_draw_set_alpha, e[warp_white] * 0.01);
    e.call(fn_draw_set_colour, kWhite);
    FullScreenBox(e);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::stages::stage_task

namespace game::stages {

std::span<const EntryPoint> StageEntryPoints() {
    return stage_task::kEntryPoints;
}

} // namespace game::stages
