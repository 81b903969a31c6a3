// The stage rooms' test bench: the generated game loaded in the harness, a
// stage room entered the way the game enters one (the entry point and the
// restore flag in the globals, then a room change), built-ins called as game
// code calls them, and the placed instances found by their creation code.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Call.h"
#include "Files/Code/Code_Function.h"
#include "Files/Room/Room_Class.h"
#include "Files/Variable/Variable_BuiltIn.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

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
    if (index >= 0) Builtin_CallByIndex(self, self, result, static_cast<int>(args.size()), index, pointers.data());
    return result;
}

inline int32_t CurrentRoom() {
    return BuiltinVar_Rooms() != nullptr ? BuiltinVar_Rooms()->CurrentRoomIndex() : -1;
}

// The placed instance of the running room whose creation code is the named
// function, or null.
inline CInstance* PlacedWithCode(GameHarness& game, const std::string& function) {
    const CRoomData* room = Room_Resource(CurrentRoom());
    if (room == nullptr || room->instance_table == nullptr) return nullptr;
    for (const RoomInstanceEntry& entry : *room->instance_table) {
        const CCode* code = entry.creationCode >= 0 ? CodeTable_Get(entry.creationCode) : nullptr;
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

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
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

    GameHarness game;
};

} // namespace stagetest
