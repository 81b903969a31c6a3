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
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::spawn_code_lists {
using namespace game::scripts;

game::Var room_string("room_string"), array_enemy("array_enemy"), array_count("array_count"),
    total_array("total_array"), task_select("task_select"), maps("maps"), font7("font7");
game::BuiltinVar bv_room("room"), bv_instance_count("instance_count"), bv_instance_id("instance_id");
game::Builtin fn_file_exists("file_exists"), fn_file_delete("file_delete"),
    fn_file_text_open_append("file_text_open_append"), fn_file_text_write_string("file_text_write_string"),
    fn_file_text_writeln("file_text_writeln"), fn_file_text_close("file_text_close"),
    fn_draw_set_font("draw_set_font"), fn_draw_text("draw_text");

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

// string(v), asked with the tool itself as other.
ScriptValue Str(Ev& e, const ScriptValue& v) {
    return vsl::Call(e.self, e.self, fn_string, v);
}

ScriptValue Left(Ev& e, const ScriptValue& name, double n) {
    return e.script(vsl_Script_string_left, name, n);
}

bool Listed(Ev& e, Tool tool, const ScriptValue& name) {
    if (tool == Tool::Jewels) return Equal(name, Text("stage05_out_juel"));
    return Equal(Left(e, name, 9), Text("NSenemy_0")) || Equal(Left(e, name, 10), Text("NSpoison_0")) ||
           Equal(name, Text("collision_viewout")) || Equal(name, Text("maguma_nagare_ob")) ||
           Equal(name, Text("break_bridge_ob")) || Equal(name, Text("magnet_ob"));
}

// The letter of the map cell holding (x, y), or "" when there is none to
// read: no controller or camera object in the room, or a row off the map.
ScriptValue CellLetter(Ev& e, int32_t controller, const ScriptValue& x, const ScriptValue& y) {
    if (controller < 0 || !Exists(e.self, controller) || !Exists(e.self, obj_scroll)) return Text("");
    const ScriptValue column =
        e.call(fn_round, (x + 320) / 640.0) - 1 + e.of(controller)[stage_start_x].value();
    const CValue row = e.call(fn_round, (y + 180) / 360.0) - 1 + e.of(controller)[stage_start_y].value();
    const double rows = Num(e.call(fn_array_length_1d, e.of(obj_scroll)[maps]));
    if (Num(row) < 0 || Num(row) >= rows) return Text("");
    const ScriptValue line = e.of(obj_scroll)[maps][static_cast<int32_t>(Num(row))];
    return e.call(fn_string_char_at, line, column + 1);
}

// Appends a line to row r of the collected lines.
void Collect(Ev& e, int32_t r, const ScriptValue& line) {
    const ScriptValue n = e[array_count][r].value() + 1;
    e[array_count][r] = n;
    e[array_enemy][r * kRow + static_cast<int32_t>(Num(n))] = line;
}

// The two offset lines of a jewel marker: 48 pixels from it towards the
// fixed point.
void CollectJewelOffsets(Ev& e, int32_t r, const ScriptValue& x, const ScriptValue& y) {
    const float direction =
        static_cast<float>(Num(e.call(fn_point_direction, x, y, kJewelTargetX, kJewelTargetY)));
    const float d = direction + 90.0f;
    const CValue dx = e.call(fn_round, e.script(vsl_Script_sin360, d) * kJewelReach);
    const CValue dy = e.call(fn_round, e.script(vsl_Script_cos360, d) * kJewelReach);
    Collect(e, r, Text("a.pos_x=a.x+") + Str(e, dx));
    Collect(e, r, Text("a.pos_y=a.y+") + Str(e, dy));
}

void SortInstances(Ev& e, Tool tool, int32_t rows) {
    e[task_select] = e[bv_room].value() - 5;
    const int32_t controller = static_cast<int32_t>(
        Num(e.call(fn_asset_get_index, Text("stage0") + Str(e, e[task_select]) + Text("_task"))));
    const int32_t count = static_cast<int32_t>(e[bv_instance_count]);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = IdOf(e[bv_instance_id][i]);
        const CValue name = e.call(fn_object_get_name, e.of(id)[bv_object_index]);
        if (!Listed(e, tool, name)) continue;
        const ScriptValue x = e.of(id)[bv_x], y = e.of(id)[bv_y];
        const ScriptValue letter = CellLetter(e, controller, x, y);
        const ScriptValue first =
            Text(tool == Tool::Enemies ? "instance_create_depth(" : "var a=instance_create_depth(") +
            Str(e, x) + Text(",") + Str(e, y) + Text(",500,") + name + Text(")");
        for (int32_t r = 0; r < rows; ++r) {
            if (!Equal(e[array_enemy][r * kRow], letter)) continue;
            Collect(e, r, first);
            if (tool == Tool::Jewels) CollectJewelOffsets(e, r, x, y);
        }
    }
}

void BuildLines(Ev& e, int32_t rows) {
    int32_t k = 0;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t n = static_cast<int32_t>(e[array_count][r]);
        if (n <= 0) continue;
        e[total_array][k++] = Text("if map_string_temp==\"") + Str(e, e[array_enemy][r * kRow]) + Text("\"{");
        for (int32_t j = 1; j <= n; ++j)
            e[total_array][k++] = Str(e, e[array_enemy][r * kRow + j]);
        e[total_array][k++] = "}";
    }
}

void WriteFile(Ev& e) {
    if (e.call(fn_file_exists, Text(kFileName))) e.call(fn_file_delete, Text(kFileName));
    const CValue file = e.call(fn_file_text_open_append, Text(kFileName));
    const int32_t lines = game::ArrayLength(e[total_array]);
    for (int32_t i = 0; i < lines; ++i) {
        e.call(fn_file_text_write_string, file, e[total_array][i]);
        e.call(fn_file_text_writeln, file);
    }
    e.call(fn_file_text_close, file);
}

void Generate(Event& e, Tool tool) {
    e.line(1);
    e[room_string] = Text(Alphabet(tool));
    e[array_enemy] = game::ArrayLiteral({0, 0});
    e[array_count] = game::ArrayLiteral({0});
    e[total_array] = game::ArrayLiteral({0});
    e.line(2);
    const int32_t rows = static_cast<int32_t>(Num(e.call(fn_string_length, e[room_string])));
    for (int32_t r = 0; r < rows; ++r) {
        e[array_enemy][r * kRow] = e.call(fn_string_char_at, e[room_string], r + 1);
        e[array_count][r] = 0;
    }
    e.line(3);
    SortInstances(e, tool, rows);
    e.line(7);
    BuildLines(e, rows);
    e.line(8);
    WriteFile(e);
    e[bv_depth] = -2000;
}

// The readout: the cell letters down the left, the file's lines beside them.
void Readout(Ev& e) {
    e.call(fn_draw_set_font, global[font7]);
    const ScriptValue camera = e[bv_view_camera][0];
    const CValue vx = e.call(fn_camera_get_view_x, camera);
    const CValue vy = e.call(fn_camera_get_view_y, camera);
    const double rows = Num(e.call(fn_array_height_2d, e[array_enemy]));
    for (int32_t i = 0; i < rows; ++i)
        e.call(fn_draw_text, vx + 16, vy + (16 + 8 * i), e[array_enemy][i * kRow]);
    const int32_t lines = game::ArrayLength(e[total_array]);
    for (int32_t i = 0; i < lines; ++i)
        e.call(fn_draw_text, vx + 32, vy + (16 + 8 * i), e[total_array][i]);
}

// The enemy lister adds nothing to its parent's pre-creation.
KK_EVENT_OF(enemy_list_create, PreCreate_0, e.call(fn_event_inherited))

// Writes the room's enemies and stage props as the cell blocks of creation
// calls the stage controllers run.
KK_EVENT_OF(enemy_list_create, Create_0, Generate(e, Tool::Enemies))

// Shows what the lister wrote.
KK_EVENT_OF(enemy_list_create, Draw_0, Readout(e))

// The jewel lister adds nothing to its parent's pre-creation.
KK_EVENT_OF(juel_effect_list_create, PreCreate_0, e.call(fn_event_inherited))

// Writes the room's jewel markers as cell blocks of creation calls, each
// followed by the marker's offset 48 pixels towards the fixed point.
KK_EVENT_OF(juel_effect_list_create, Create_0, Generate(e, Tool::Jewels))

// The jewel lister does nothing after its creation.
extern "C" void vsl_Object_juel_effect_list_create_Step_0(CInstance*, CInstance*) {}

// Shows what the lister wrote.
KK_EVENT_OF(juel_effect_list_create, Draw_0, Readout(e))

} // namespace game::stages::spawn_code_lists
