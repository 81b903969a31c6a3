// The front end's test fixture: the generated game in the harness, in its
// own set of folders (so slot files and "config.ini" are the test's), with
// the audio stood in. A screen is reached the way the game reaches it or,
// for a test of one screen, by going straight to its room after the boot
// screen's first step has made the input manager.
//
//   class Title : public FrontEndTest {};
//   TEST_F(Title, ...) {
//       Load();
//       EnterRoom(kTitleRoom);
//       CInstance* t = One("title_c");
//       G().Frames(120);
//   }
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Game.h"
#include "engine/Room/Room_Runner.h"
#include "engine/ScriptObjects/CInstance.h"
#include "FrontRoad.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

namespace fronttest {

constexpr int32_t kBootRoom = 0, kOpeningRoom = 1, kTitleRoom = 2, kSlotRoom = 3, kFirstStageRoom = 5,
                  kContinuedRoom = 9, kEndingRoom = 11;
// The default keys: the confirm action and the directions.
constexpr int32_t kKeyConfirm = 'Z', kKeyUp = 38, kKeyDown = 40, kKeyLeft = 37, kKeyRight = 39;

class FrontEndTest : public filestest::FilePlaces {
protected:
    // The harness lives inside the test's folders: made after them, gone
    // before them.
    void SetUp() override {
        filestest::FilePlaces::SetUp();
        harness.emplace();
    }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }
    GameHarness& G() { return *harness; }

    // Before the load: what the test wants logged or stood in for.
    virtual void Prepare() {}

    void Load() {
        GameHarness& game = G();
        game.StandInAudio();
        Prepare();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    }
    // The boot screen's first step (the input manager) and the dialogue
    // texts it reads when the player leaves it, then the room.
    void EnterRoom(int32_t room) {
        GameHarness& game = G();
        if (game.FrameCount() == 0) {
            game.Frame();
            game::RunScript(vsl_Script_load_text, One("on_game"), nullptr);
        }
        Room_Goto(room);
        game.Frame();
        ASSERT_EQ(Room_Current(), room);
    }
    CInstance* One(const char* object) {
        const std::vector<CInstance*> all = G().InstancesOf(object);
        EXPECT_EQ(all.size(), 1u) << object;
        return all.empty() ? nullptr : all[0];
    }
    double Of(CInstance* instance, const char* variable, int32_t index = -1) {
        return gametest::Real(G().Get(instance, variable, index));
    }
    void SetOf(CInstance* instance, const char* variable, double value) {
        G().Set(instance, variable, vsl::Real(value));
    }
    double Global(const char* variable, int32_t index = -1) { return gametest::Real(G().GetGlobal(variable, index)); }
    std::string GlobalText(const char* variable, int32_t index = -1) {
        return gametest::TextOf(G().GetGlobal(variable, index));
    }
    // A variable of the input manager, as its Step would have set it.
    void InputSets(const char* variable, double value) { SetOf(One("input_task"), variable, value); }
    // Runs frames until the room changes to `room`; false when it does not
    // within `limit` frames.
    bool RunUntilRoom(int32_t room, int32_t limit) {
        for (int32_t i = 0; i < limit; ++i) {
            if (Room_Current() == room) return true;
            if (!G().Frame()) return false;
        }
        return Room_Current() == room;
    }

    // A save slot file: 2,000 Base64 lines, the given entries set and every
    // other one "0" (as a save writes a run's untouched entries).
    void WriteSlot(int32_t slot, const std::vector<std::pair<int32_t, std::string>>& entries) {
        filestest::WriteAll(Save("game" + std::to_string(slot) + ".sav"), SlotFileText(entries));
    }
    // A new run of the program continues slot 0 from the save-slot screen:
    // true once the saved room has started.
    bool ContinueSlotZero(int32_t room) {
        EnterRoom(kSlotRoom);
        GameHarness& game = G();
        game.Frames(30);
        game.PressKey(kKeyConfirm);
        game.Frame();
        return RunUntilRoom(room, 300);
    }
    // A slot file's text with the saved room and her place written over
    // (entries 100 to 102, its lines 101 to 103).
    static std::string SavedAt(std::string text, int32_t room, double x, double y) {
        const double values[] = {x, y, double(room)};
        size_t at = 0;
        for (int32_t line = 0; line < 100; ++line)
            at = text.find('\n', at) + 1;
        for (double v : values) {
            text.replace(at, text.find_first_of("\r\n", at) - at, Base64(std::to_string(std::lround(v))));
            at = text.find('\n', at) + 1;
        }
        return text;
    }
    bool SlotExists(int32_t slot) { return filestest::Exists(Save("game" + std::to_string(slot) + ".sav")); }
    void WriteConfig(const std::string& text) { filestest::WriteAll(Save("config.ini"), text); }

    // The built-in, as game code calls it.
    static ScriptValue B(const char* name, std::initializer_list<ScriptValue> values) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        std::vector<ScriptValue> args(values);
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        ScriptValue result;
        if (index >= 0)
            Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
        return result;
    }

    std::optional<GameHarness> harness;
};

} // namespace fronttest
