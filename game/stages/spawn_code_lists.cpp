// The spawn-code generators, two developer tools placed in a stage room by
// hand: at their creation they sort the room's enemies (enemy_list_create)
// or its jewel markers (juel_effect_list_create) by the world-map cell that
// holds them and write the stage controllers' cell blocks for them to
// "enemy_code.txt", then stay on screen as a readout of what they wrote.
//
// Must stay true: blocks come in the order of the tool's cell alphabet and
// lines within a block in the order of the room's instance list; every
// line of the file ends in a carriage return and line feed (the text-file
// writer's line break). An instance that has no cell letter (no stage
// controller, no camera object, a cell off the map or outside the
// alphabet) is listed nowhere.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace kk_spawn_code {

using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::fn_string;
using game::scripts::Num;
using game::scripts::NumSelf;

game::Var sc_room_string("room_string"), sc_array_enemy("array_enemy"), sc_array_count("array_count"),
    sc_total_array("total_array"), sc_task_select("task_select"), sc_stage_start_x("stage_start_x"),
    sc_stage_start_y("stage_start_y"), sc_maps("maps"), sc_font7("font7");
game::BuiltinVar sc_room("room"), sc_instance_count("instance_count"), sc_instance_id("instance_id");
game::Builtin sc_event_inherited("event_inherited"), sc_string_char_at("string_char_at"),
    sc_file_exists("file_exists"), sc_file_delete("file_delete"), sc_file_text_open_append("file_text_open_append"),
    sc_file_text_write_string("file_text_write_string"), sc_file_text_writeln("file_text_writeln"),
    sc_file_text_close("file_text_close"), sc_draw_set_font("draw_set_font"), sc_draw_text("draw_text");

constexpr int32_t kRow = ARRAY_INDEX_ROW_STRIDE;
constexpr const char* kFileName = "enemy_code.txt";
// The point the jewel markers' offsets lean towards, and how far.
constexpr double kJewelTargetX = 3832;
constexpr double kJewelTargetY = 1590;
constexpr double kJewelReach = 48;

enum class Tool { Enemies, Jewels };

const char* Alphabet(Tool tool) {
    return tool == Tool::Enemies ? "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ$"
                                 : "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+%";
}

ScriptValue Str(CInstance* self, const ScriptValue& v) {
    return Call(self, self, fn_string, v);
}

ScriptValue Left(CInstance* self, CInstance* other, const ScriptValue& name, double n) {
    return game::RunScript(vsl_Script_string_left, self, other, name, Real(n));
}

bool Listed(CInstance* self, CInstance* other, Tool tool, const ScriptValue& name) {
    if (tool == Tool::Jewels) return Equal(name, Text("stage05_out_juel"));
    return Equal(Left(self, other, name, 9), Text("NSenemy_0")) ||
           Equal(Left(self, other, name, 10), Text("NSpoison_0")) || Equal(name, Text("collision_viewout")) ||
           Equal(name, Text("maguma_nagare_ob")) || Equal(name, Text("break_bridge_ob")) ||
           Equal(name, Text("magnet_ob"));
}

// The letter of the map cell holding (x, y), or "" when there is none to
// read: no controller or camera object in the room, or a row off the map.
ScriptValue CellLetter(CInstance* self, CInstance* other, int32_t controller, const ScriptValue& x,
                       const ScriptValue& y) {
    if (controller < 0 || !Exists(self, controller) || !Exists(self, obj_scroll)) return Text("");
    const ScriptValue column = Call(self, other, game::scripts::fn_round, (x + 320) / 640.0) - 1 +
                               GetOf(self, controller, sc_stage_start_x);
    const ScriptValue row = Call(self, other, game::scripts::fn_round, (y + 180) / 360.0) - 1 +
                            GetOf(self, controller, sc_stage_start_y);
    const double rows = Num(Call(self, other, game::scripts::fn_array_length_1d, GetOf(self, obj_scroll, sc_maps)));
    if (Num(row) < 0 || Num(row) >= rows) return Text("");
    const ScriptValue line = GetOf(self, obj_scroll, sc_maps, static_cast<int32_t>(Num(row)));
    return Call(self, other, sc_string_char_at, line, column + 1);
}

// Appends a line to row r of the collected lines.
void Collect(CInstance* self, int32_t r, const ScriptValue& line) {
    const ScriptValue n = Get(self, sc_array_count, r) + 1;
    Set(self, sc_array_count, n, r);
    Set(self, sc_array_enemy, line, r * kRow + static_cast<int32_t>(Num(n)));
}

// The two offset lines of a jewel marker: 48 pixels from it towards the
// fixed point.
void CollectJewelOffsets(CInstance* self, CInstance* other, int32_t r, const ScriptValue& x, const ScriptValue& y) {
    const float direction = static_cast<float>(
        Num(Call(self, other, game::scripts::fn_point_direction, x, y, Real(kJewelTargetX), Real(kJewelTargetY))));
    const ScriptValue d = Real(static_cast<float>(direction + 90.0f));
    const ScriptValue dx = Call(self, other, game::scripts::fn_round,
                                game::RunScript(vsl_Script_sin360, self, other, d) * kJewelReach);
    const ScriptValue dy = Call(self, other, game::scripts::fn_round,
                                game::RunScript(vsl_Script_cos360, self, other, d) * kJewelReach);
    Collect(self, r, Text("a.pos_x=a.x+") + Str(self, dx));
    Collect(self, r, Text("a.pos_y=a.y+") + Str(self, dy));
}

void SortInstances(CInstance* self, CInstance* other, Tool tool, int32_t rows) {
    Set(self, sc_task_select, Get(self, sc_room) - 5);
    const int32_t controller = static_cast<int32_t>(
        Num(Call(self, other, game::scripts::fn_asset_get_index,
                 Text("stage0") + Str(self, Get(self, sc_task_select)) + Text("_task"))));
    const int32_t count = static_cast<int32_t>(NumSelf(self, sc_instance_count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = game::scripts::IdOf(Get(self, sc_instance_id, i));
        const ScriptValue name =
            Call(self, other, game::scripts::fn_object_get_name, GetOf(self, id, game::scripts::bv_object_index));
        if (!Listed(self, other, tool, name)) continue;
        const ScriptValue x = GetOf(self, id, game::scripts::bv_x), y = GetOf(self, id, game::scripts::bv_y);
        const ScriptValue letter = CellLetter(self, other, controller, x, y);
        const ScriptValue first = Text(tool == Tool::Enemies ? "instance_create_depth(" : "var a=instance_create_depth(") +
                                  Str(self, x) + Text(",") + Str(self, y) + Text(",500,") + name + Text(")");
        for (int32_t r = 0; r < rows; ++r) {
            if (!Equal(Get(self, sc_array_enemy, r * kRow), letter)) continue;
            Collect(self, r, first);
            if (tool == Tool::Jewels) CollectJewelOffsets(self, other, r, x, y);
        }
    }
}

void BuildLines(CInstance* self, int32_t rows) {
    int32_t k = 0;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t n = static_cast<int32_t>(Num(Get(self, sc_array_count, r)));
        if (n <= 0) continue;
        Set(self, sc_total_array,
            Text("if map_string_temp==\"") + Str(self, Get(self, sc_array_enemy, r * kRow)) + Text("\"{"), k++);
        for (int32_t j = 1; j <= n; ++j)
            Set(self, sc_total_array, Str(self, Get(self, sc_array_enemy, r * kRow + j)), k++);
        Set(self, sc_total_array, Text("}"), k++);
    }
}

void WriteFile(CInstance* self, CInstance* other) {
    if (Truthy(Call(self, other, sc_file_exists, Text(kFileName)))) Call(self, other, sc_file_delete, Text(kFileName));
    const ScriptValue file = Call(self, other, sc_file_text_open_append, Text(kFileName));
    const int32_t lines = game::ArrayLength(Get(self, sc_total_array));
    for (int32_t i = 0; i < lines; ++i) {
        Call(self, other, sc_file_text_write_string, file, Get(self, sc_total_array, i));
        Call(self, other, sc_file_text_writeln, file);
    }
    Call(self, other, sc_file_text_close, file);
}

void Generate(CInstance* self, CInstance* other, Tool tool) {
    CFrame frame(tool == Tool::Enemies ? "vsl_Object_enemy_list_create_Create_0"
                                       : "vsl_Object_juel_effect_list_create_Create_0");
    frame.Line(1);
    Set(self, sc_room_string, Text(Alphabet(tool)));
    Set(self, sc_array_enemy, game::ArrayLiteral({Real(0), Real(0)}));
    Set(self, sc_array_count, game::ArrayLiteral({Real(0)}));
    Set(self, sc_total_array, game::ArrayLiteral({Real(0)}));
    frame.Line(2);
    const int32_t rows = static_cast<int32_t>(
        Num(Call(self, other, game::scripts::fn_string_length, Get(self, sc_room_string))));
    for (int32_t r = 0; r < rows; ++r) {
        Set(self, sc_array_enemy, Call(self, other, sc_string_char_at, Get(self, sc_room_string), Real(r + 1)),
            r * kRow);
        Set(self, sc_array_count, Real(0), r);
    }
    frame.Line(3);
    SortInstances(self, other, tool, rows);
    frame.Line(7);
    BuildLines(self, rows);
    frame.Line(8);
    WriteFile(self, other);
    Set(self, game::scripts::bv_depth, Real(-2000));
}

// The readout: the cell letters down the left, the file's lines beside them.
void Readout(CInstance* self, CInstance* other, const char* name) {
    CFrame frame(name);
    Call(self, other, sc_draw_set_font, GetGlobal(sc_font7));
    const ScriptValue camera = Get(self, game::scripts::bv_view_camera, 0);
    const ScriptValue vx = Call(self, other, game::scripts::fn_camera_get_view_x, camera);
    const ScriptValue vy = Call(self, other, game::scripts::fn_camera_get_view_y, camera);
    const double rows = Num(Call(self, other, game::scripts::fn_array_height_2d, Get(self, sc_array_enemy)));
    for (int32_t i = 0; i < rows; ++i)
        Call(self, other, sc_draw_text, vx + 16, vy + (16 + 8 * i), Get(self, sc_array_enemy, i * kRow));
    const int32_t lines = game::ArrayLength(Get(self, sc_total_array));
    for (int32_t i = 0; i < lines; ++i)
        Call(self, other, sc_draw_text, vx + 32, vy + (16 + 8 * i), Get(self, sc_total_array, i));
}

} // namespace kk_spawn_code

// The enemy lister adds nothing to its parent's pre-creation.
void vsl_Object_enemy_list_create_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_enemy_list_create_PreCreate_0");
    Call(self, other, kk_spawn_code::sc_event_inherited);
}

// Writes the room's enemies and stage props as the cell blocks of creation
// calls the stage controllers run.
void vsl_Object_enemy_list_create_Create_0(CInstance* self, CInstance* other) {
    kk_spawn_code::Generate(self, other, kk_spawn_code::Tool::Enemies);
}

// Shows what the lister wrote.
void vsl_Object_enemy_list_create_Draw_0(CInstance* self, CInstance* other) {
    kk_spawn_code::Readout(self, other, "vsl_Object_enemy_list_create_Draw_0");
}

// The jewel lister adds nothing to its parent's pre-creation.
void vsl_Object_juel_effect_list_create_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_juel_effect_list_create_PreCreate_0");
    Call(self, other, kk_spawn_code::sc_event_inherited);
}

// Writes the room's jewel markers as cell blocks of creation calls, each
// followed by the marker's offset 48 pixels towards the fixed point.
void vsl_Object_juel_effect_list_create_Create_0(CInstance* self, CInstance* other) {
    kk_spawn_code::Generate(self, other, kk_spawn_code::Tool::Jewels);
}

// The jewel lister does nothing after its creation.
void vsl_Object_juel_effect_list_create_Step_0(CInstance*, CInstance*) {}

// Shows what the lister wrote.
void vsl_Object_juel_effect_list_create_Draw_0(CInstance* self, CInstance* other) {
    kk_spawn_code::Readout(self, other, "vsl_Object_juel_effect_list_create_Draw_0");
}
