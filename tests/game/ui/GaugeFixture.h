// The status display's test room: the generated game loaded, entered into
// stage room 5, where one `gauge` stands with the neighbours it reads (the
// heroine, her picture, the input manager) and their variables set by
// name. Only the boot, the status display and the pop-ups run: the input
// manager stops after the boot (tests set its buttons and pause flags by
// name, frame by frame), the heroine stands where the room put her, the
// camera and the stage flow wait.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/GameTestValues.h"
#include "game/system/code_table.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

class GaugeTest : public filestest::FilePlaces {
protected:
    // The objects whose events run; every other one is inert.
    virtual bool Runs(const std::string& name) const {
        return name == "on_game" || name == "input_task" || name == "gauge" || name == "status_vision" ||
               name == "counter_object" || name == "mini_status" || name == "mini_status_ob" ||
               name == "dice_status";
    }

    void SetUp() override {
        filestest::FilePlaces::SetUp();
        if (HasFatalFailure()) return;
        game.StandInAudio();
        game.LogCalls({"audio_play_sound", "instance_create_depth"});
        for (int32_t i = 0; i < kGameObjectCount; ++i)
            if (!Runs(game::ObjectNames()[i])) game.Inert(game::ObjectNames()[i]);
        Prepare();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        game.Frame(); // the boot makes the input manager
        game.Inert("input_task");
        game.Set(One("on_game"), "goto", N(2));
        game.SetGlobal("language", N(1));
        vsl::CallScript(vsl_Script_load_text, One("on_game"), One("on_game"));
        // What the new game or the loaded save sets: the spirit not yet
        // with the heroine; and the banner font, the HUD's text font.
        game.SetGlobal("attribute", N(-1));
        game.SetGlobal("font9", game.GetGlobal("font7"));
        BeforeStageRoom();
        B("room_goto", {N(5)});
        game.Frame();
        for (const auto& s : {std::pair<const char*, CInstance**>{"input_task", &input}, {"player", &heroine},
                              {"player_vision", &vision}, {"gauge", &gauge}}) {
            *s.second = One(s.first);
            ASSERT_NE(*s.second, nullptr) << "one " << s.first << " in the stage room";
        }
        for (const char* name : {"pause", "pauseon", "resume", "outpause", "outpause_count", "ignore_A",
                                 "systembutton02", "systembutton_up", "systembutton_down", "systembutton05_count"})
            game.Set(input, name, N(0));
        for (const char* name : {"pause", "time_decrease", "time_paralyze", "pause_ivent_count", "mouth_water",
                                 "sw_num", "bw_num"})
            game.Set(heroine, name, N(0));
        game.TakeCalls();
    }
    void TearDown() override {
        harness.reset(); // the game ends before its folders go
        filestest::FilePlaces::TearDown();
    }
    // Before the load: what the test wants logged or stood in for.
    virtual void Prepare() {}
    // Before the stage room starts: globals the gauge's Create reads.
    virtual void BeforeStageRoom() {}

    static ScriptValue N(double x) { return gametest::Number(x); }
    static ScriptValue T(const char* text) { return gametest::TextValue(text); }
    static double Num(const ScriptValue& v) { return gametest::Real(v); }
    static std::string Str(const ScriptValue& v) { return gametest::TextOf(v); }

    static ScriptValue B(const char* name, std::initializer_list<ScriptValue> values) {
        return gametest::CallBuiltin(name, values);
    }
    CInstance* Make(int32_t object, double x = 0, double y = 0, double depth = 0) {
        const ScriptValue id = B("instance_create_depth", {N(x), N(y), N(depth), N(object)});
        CInstance* made = game.Find(static_cast<int32_t>(Num(id)));
        EXPECT_NE(made, nullptr);
        return made;
    }
    CInstance* One(const char* name) {
        const std::vector<CInstance*> all = game.InstancesOf(name);
        return all.size() == 1 ? all[0] : nullptr;
    }
    size_t Count(const char* name) { return game.InstancesOf(name).size(); }

    // The gauge's variables, the globals and the input manager's.
    double G(const char* name, int32_t index = -1) { return Num(game.Get(gauge, name, index)); }
    void SetG(const char* name, double value) { game.Set(gauge, name, N(value)); }
    double Global(const char* name, int32_t index = -1) { return Num(game.GetGlobal(name, index)); }
    void SetGlobal(const char* name, double value) { game.SetGlobal(name, N(value)); }
    void SetInput(const char* name, double value) { game.Set(input, name, N(value)); }
    double Input(const char* name) { return Num(game.Get(input, name)); }

    // The sounds played since the last look, as "audio_play_sound(n,10,0)".
    std::vector<std::string> Sounds() { return game.TakeCalls("audio_play_sound"); }
    // The logged calls of one built-in since the last look, taken out.
    std::vector<GameHarness::BuiltinCall> Calls(const char* name) {
        std::vector<GameHarness::BuiltinCall> out, rest;
        for (GameHarness::BuiltinCall& c : game.calls)
            (c.name == name ? out : rest).push_back(c);
        game.calls = rest;
        return out;
    }
    static double Arg(const GameHarness::BuiltinCall& c, size_t i) { return i < c.args.size() ? Num(c.args[i]) : -1; }

    // The view's corner.
    double ViewX() { return Num(B("camera_get_view_x", {game.Get(gauge, "view_camera", 0)})); }
    double ViewY() { return Num(B("camera_get_view_y", {game.Get(gauge, "view_camera", 0)})); }

    std::optional<GameHarness> harness;
    GameHarness& game = harness.emplace();
    CInstance* input = nullptr;
    CInstance* heroine = nullptr;
    CInstance* vision = nullptr;
    CInstance* gauge = nullptr;
};
