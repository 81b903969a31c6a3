// The stage rooms' test bench: the generated game loaded in the harness, a
// stage room entered the way the game enters one (the entry point and the
// restore flag in the globals, then a room change), built-ins called as game
// code calls them, and the placed instances found by their creation code.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Room/Room_Class.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/GameTestValues.h"
#include "support/GameHarness.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace stagetest {

constexpr int32_t kStage0Room = 5;
constexpr int32_t kStage1Room = 6;
constexpr int32_t kStage2Room = 7;
constexpr int32_t kStage3Room = 8;

inline double Num(const ScriptValue& v) {
    return game::scripts::Num(v);
}

// A built-in called as game code calls it (self and other the instance).
inline ScriptValue B(const char* name, std::initializer_list<ScriptValue> values, CInstance* self = nullptr) {
    const int32_t index = Builtin_FindByName(name);
    EXPECT_GE(index, 0) << name;
    std::vector<ScriptValue> args(values);
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    if (index >= 0)
        Builtin_CallByIndex(self, self, result, static_cast<int>(args.size()), index, pointers.data());
    return result;
}

// A baseline file kept beside the stage tests.
inline std::string StagesBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/stages/" + name;
}

// A coarse golden frame: the frame in cells of 16 x 12 pixels, each cell
// the letter of its centre pixel's colour, letters given to colours in the
// order they first appear ('#' past the alphabet).
inline std::string CellPicture(const GameHarness::Capture& c) {
    std::map<uint32_t, char> letters;
    std::string out;
    for (int32_t cy = 0; cy + 12 <= c.height; cy += 12) {
        for (int32_t cx = 0; cx + 16 <= c.width; cx += 16) {
            const uint8_t* p = &c.rgba[(static_cast<size_t>(cy + 6) * static_cast<size_t>(c.width) +
                                        static_cast<size_t>(cx + 8)) *
                                       4];
            const uint32_t colour =
                static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            const auto found = letters.find(colour);
            const char letter = found != letters.end() ? found->second
                                : letters.size() < 26  ? static_cast<char>('a' + letters.size())
                                                       : '#';
            letters.emplace(colour, letter);
            out += letter;
        }
        out += '\n';
    }
    return out;
}

// What the stage-1 room's cells create, and its placed gimmicks, enemies
// and pick-ups, for a test that follows something else: they only have to
// exist.
inline constexpr const char* kStage1Still[] = {
    "NSenemy_0_050",  "NSenemy_0_060",    "NSenemy_0_014",    "NSenemy_0_030",        "NSenemy_0_031",
    "NSenemy_0_032",  "NSenemy_0_033",    "NSenemy_0_034",    "NSenemy_0_035",        "NSenemy_0_036",
    "NSenemy_0_035a", "NSenemy_0_037",    "NSenemy_0_038",    "NSenemy_0_039",        "NSenemy_0_040",
    "NSenemy_0_041",  "NSenemy_0_042",    "collision_viewout", "maguma_nagare_ob",    "break_bridge_ob",
    "magnet_ob",      "NSenemy_a_001",    "NSenemy_a_00",     "NSenemy_a_002",        "NSenemy_a_003",
    "gimmick_shutter_gia_ob", "gimmick_shutter_rot_gia", "move_platform", "NSenemy_b_00", "rock_door_ob",
    "rock_switch_ob", "bow_item_ob",      "sword_item_ob",    "NSitem_0_05",          "NSitem_0_20",
    "NSitem_0_40",    "NSitem_0_60",      "maguma_solid_effect", "total_effect_ob"};

inline int32_t CurrentRoom() {
    return BuiltinVar_Rooms() != nullptr ? BuiltinVar_Rooms()->CurrentRoomIndex() : -1;
}

// The placed instance of the running room whose creation code is the named
// function, or null.
inline CInstance* PlacedWithCode(GameHarness& game, const std::string& function) {
    const CRoomData* room = Room_Resource(CurrentRoom());
    if (room == nullptr || room->instance_table == nullptr) return nullptr;
    for (const RoomInstanceEntry& entry : *room->instance_table) {
        // Every record holds a code-table position; a record without
        // creation code holds an empty one.
        const CCode* code = CodeTable_Get(entry.creationCode);
        if (code != nullptr && code->name != nullptr && function == code->name) return game.Find(entry.id);
    }
    return nullptr;
}

// The running room's placed-instance records.
inline std::vector<RoomInstanceEntry> PlacedRecords() {
    const CRoomData* room = Room_Resource(CurrentRoom());
    if (room == nullptr || room->instance_table == nullptr) return {};
    return *room->instance_table;
}

// Sets the variable unless the instance holds it already.
inline void Given(GameHarness& game, CInstance* who, const char* name, const ScriptValue& value) {
    if (!vsl::Truthy(B("variable_instance_exists", {vsl::Real(who->id), vsl::Text(name)})))
        game.Set(who, name, value);
}

// What the objects of a stage room read of their neighbours, where the
// neighbour's own Create does not give it yet: the heroine's time-stop
// state, her picture's pose and attack channels, the status display's
// level and element fade, and the stage controller's map origin.
inline void GiveNeighbours(GameHarness& game) {
    for (CInstance* heroine : game.InstancesOf("player"))
        for (const char* name : {"pause", "pauseon", "resume", "slow"})
            Given(game, heroine, name, vsl::Real(0));
    static const struct {
        const char* controller;
        double column, row;
    } kOrigins[] = {
        {"stage00_task", 12, 11}, {"stage01_task", 23, 12}, {"stage02_task", 3, 13}, {"stage03_task", 2, 4}};
    for (const auto& origin : kOrigins)
        for (CInstance* controller : game.InstancesOf(origin.controller)) {
            Given(game, controller, "stage_start_x", vsl::Real(origin.column));
            Given(game, controller, "stage_start_y", vsl::Real(origin.row));
        }
    // An inert camera: the list the rock doors put themselves on for the map.
    for (CInstance* camera : game.InstancesOf("scroll"))
        Given(game, camera, "shutter_temp", game::ArrayLiteral({}));
    for (CInstance* picture : game.InstancesOf("player_vision")) {
        Given(game, picture, "sprite_anim", vsl::Real(10));
        Given(game, picture, "attack_anim", vsl::Real(0));
    }
    // An inert camera: the limits of its cell, its map square and its
    // target, which the stage-0 backdrop and boss arena read.
    for (CInstance* camera : game.InstancesOf("scroll"))
        for (const char* name : {"left_room_end", "right_room_end", "bottom_room_end", "map_point_x",
                                 "map_point_y", "v_scrollx"})
            Given(game, camera, name, vsl::Real(0));
    for (CInstance* display : game.InstancesOf("gauge")) {
        Given(game, display, "player_level", vsl::Real(1));
        Given(game, display, "gauge_color_change", vsl::Real(0));
        // An inert status display: what the heroine's Step and the
        // camera's mini-map read of it.
        for (const char* name : {"xx", "yy", "dice_E", "skill_press", "gauge_off"})
            Given(game, display, name, vsl::Real(0));
    }
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        // The boot object's first step makes the input manager, which every
        // room keeps from then on.
        game.Frame();
        ASSERT_EQ(game.InstancesOf("input_task").size(), 1u);
    }
    // Before the load: what the test wants logged, stood in for or inert.
    virtual void Prepare() {}

    // Enters a stage room as a room change does: the entry point (and the
    // restore flag) in the globals, the change requested in this frame and
    // carried out after it.
    void Enter(int32_t room, double entry = 0, bool restore = false) {
        game.SetGlobal("mapchange_pos", vsl::Real(entry));
        game.SetGlobal("isload", vsl::Real(restore ? 1 : 0));
        B("room_goto", {vsl::Real(room)});
        game.Frame();
        ASSERT_EQ(CurrentRoom(), room);
        Neighbours();
    }
    void Neighbours() { GiveNeighbours(game); }
    // Enters a stage room on a later visit (the story card's slot seenSlot
    // "1", the rest of the record "#"), past the fade-in, with the heroine
    // and the status display standing still.
    void EnterStill(int32_t room, int32_t seenSlot) {
        for (int32_t k = 0; k < 400; ++k)
            game.SetGlobal("save_temp", vsl::Text("#"), k);
        game.SetGlobal("save_temp", vsl::Text("1"), seenSlot);
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
            game.SetGlobal(zero, vsl::Real(0));
        Enter(room);
        game.Set(One("stage_task"), "count", vsl::Real(10));
        game.Set(One("stage_task"), "blackcount", vsl::Real(0));
        for (const char* v :
             {"velocity_A", "ground_D", "player_dir", "pause", "pauseon", "resume", "_x", "_y"})
            game.Set(One("player"), v, vsl::Real(0));
        for (const char* v : {"item_get", "flash_effect", "boss_mode"})
            game.Set(One("gauge"), v, vsl::Real(0));
        game.Set(One("player_vision"), "vision_yspan", vsl::Real(0));
    }
    CInstance* One(const char* object) {
        const std::vector<CInstance*> all = game.InstancesOf(object);
        EXPECT_EQ(all.size(), 1u) << object;
        return all.empty() ? nullptr : all[0];
    }
    double Of(CInstance* who, const char* variable, int32_t index = -1) {
        return Num(game.Get(who, variable, index));
    }
    double X(CInstance* who) { return Num(vsl::Get(who, game::scripts::bv_x)); }
    double Y(CInstance* who) { return Num(vsl::Get(who, game::scripts::bv_y)); }

    // What the stage controllers' tests read and set: the heroine, the camera's
    // cell, the save record, the music, pause, the creation log and the
    // message windows.
    CInstance* Heroine() { return One("player"); }
    CInstance* Input() { return One("input_task"); }
    void Cell(const char* letter) { game.Set(One("scroll"), "map_string", vsl::Text(letter)); }
    void At(double x, double y) {
        vsl::Set(Heroine(), game::scripts::bv_x, vsl::Real(x));
        vsl::Set(Heroine(), game::scripts::bv_y, vsl::Real(y));
    }
    void Slot(int32_t slot, const ScriptValue& v) { game.SetGlobal("save_temp", v, slot); }
    bool SlotIs(int32_t slot, const char* text) {
        return vsl::Equal(game.GetGlobal("save_temp", slot), vsl::Text(text));
    }
    bool Music(const char* key) { return vsl::Equal(game.GetGlobal("music_play"), vsl::Text(key)); }
    void Pause(bool on) { game.Set(Input(), "pause", vsl::Real(on ? 1 : 0)); }
    // "create|destroy object" of the log since the last call.
    std::vector<std::string> Log() {
        std::vector<std::string> out;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            out.push_back((r.created ? "create " : "destroy ") + r.object);
        game.instanceLog.clear();
        return out;
    }
    std::map<std::string, int> Created() {
        std::map<std::string, int> n;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created) ++n[r.object];
        game.instanceLog.clear();
        return n;
    }
    // The key of the open message window, or "".
    std::string Box() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        if (boxes.empty()) return "";
        return gametest::TextOf(game.Get(boxes[0], "stringserial_H"));
    }
    void CloseBoxes() {
        for (CInstance* box : game.InstancesOf("textbox"))
            B("instance_destroy", {vsl::Real(box->id)});
    }
    void Destroy(const char* object) {
        for (CInstance* i : game.InstancesOf(object))
            B("instance_destroy", {vsl::Real(i->id)});
    }
    // Message windows stay open until the test closes them.
    void HoldBoxes() { game.Inert("textbox"); }
    // The cell change to letter, the first unpaused step having seen "#".
    void Into(const char* letter) {
        Cell(letter);
        game.Frame();
    }
    void Loading() { game.Set(One("stage_task"), "load_mode", vsl::Real(1)); }
    // She stands in the map cell (column, row) of the world map with the
    // letter, the stage's top-left cell at (originColumn, originRow), and
    // the inert camera shows that cell as the left one of a run of `wide`
    // cells one screen high, the status display's corner with it.
    void ShowCell(const char* letter, double column, double row, double originColumn, double originRow,
                  double wide = 1) {
        const double left = (column - originColumn) * 640, top = (row - originRow) * 360;
        for (CInstance* who : {One("player"), One("player_vision")}) {
            vsl::Set(who, game::scripts::bv_x, vsl::Real(left + 320));
            vsl::Set(who, game::scripts::bv_y, vsl::Real(top + 300));
        }
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", vsl::Text(letter));
        game.Set(camera, "map_point_x", vsl::Real(column));
        game.Set(camera, "map_point_y", vsl::Real(row));
        game.Set(camera, "left_room_end", vsl::Real(left + 320));
        game.Set(camera, "right_room_end", vsl::Real(left + 320 + 640 * (wide - 1)));
        game.Set(camera, "bottom_room_end", vsl::Real(top + 180));
        ShowView(left, top);
    }
    // The view's corner at (x, y), and the status display's with it.
    void ShowView(double x, double y) {
        game.Set(One("gauge"), "xx", vsl::Real(x));
        game.Set(One("gauge"), "yy", vsl::Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {vsl::Real(0)}), vsl::Real(x), vsl::Real(y)});
    }
    double Anim() { return Of(One("player_vision"), "sprite_anim"); }

    GameHarness game;
};

} // namespace stagetest
