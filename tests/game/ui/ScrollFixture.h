// The stage camera's test room: the generated game loaded, entered into
// stage room 5, with the neighbours `scroll` reads standing there (the
// heroine, her drawing object, the status display, the input manager, the
// stage flow and the stage controller) and their variables set by name.
// Every object but the boot, the input manager, the audio manager and
// `scroll` itself is inert: the heroine stands where a test puts her, the
// stage flow changes no room, the room's enemies and props wait. The save
// area (the texts write the settings there) is the test's own folder.
// The room's warp points are taken away (the pause screen opens only
// with one, and a test that wants one makes it).
// The stage controller's grid corner is the stage's own (12, 11) unless a
// test moves it; (1, 1) puts the room in the wide "a" band of the grid,
// where the camera follows freely both ways.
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

class ScrollTest : public filestest::FilePlaces {
protected:
    // The objects whose events run.
    static bool Runs(const std::string& name) {
        return name == "on_game" || name == "input_task" || name == "audio_task" || name == "scroll";
    }
    // Virtual keys of the default bindings.
    static constexpr int32_t kUp = 38, kDown = 40, kLeft = 37, kRight = 39;
    static constexpr int32_t kConfirm = 'Z', kCancel = 'X', kPause = 27;

    void SetUp() override {
        filestest::FilePlaces::SetUp();
        if (HasFatalFailure()) return;
        game.StandInAudio();
        game.LogCalls({"audio_play_sound", "surface_free", "camera_set_view_pos", "instance_create_depth"});
        for (int32_t i = 0; i < kGameObjectCount; ++i)
            if (!Runs(game::ObjectNames()[i])) game.Inert(game::ObjectNames()[i]);
        Prepare();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        game.Frame(); // the boot makes the input manager
        // Leaving the boot screen loads the English texts.
        game.Set(One("on_game"), "goto", N(2));
        game.SetGlobal("language", N(1));
        vsl::CallScript(vsl_Script_load_text, One("on_game"), One("on_game"));
        EnterStageRoom();
        if (HasFatalFailure()) return;
        for (const char* name : {"pause", "outpause", "outpause_count", "outresume"})
            game.Set(input, name, N(0));
        game.TakeCalls();
    }
    void TearDown() override {
        harness.reset(); // the game ends before its folders go
        filestest::FilePlaces::TearDown();
    }
    // Before the load: what the test wants logged or stood in for.
    virtual void Prepare() {}

    // Room 5 entered (again): its instances found, the stage controller's
    // corner set before the room's first step.
    void EnterStageRoom() {
        B("room_goto", {N(5)});
        game.Frame();
        const struct {
            const char* name;
            CInstance** slot;
        } standing[] = {{"scroll", &cam},          {"stage00_task", &stage},   {"input_task", &input},
                        {"player", &heroine},      {"player_vision", &vision}, {"gauge", &gauge}};
        for (const auto& s : standing) {
            *s.slot = One(s.name);
            ASSERT_NE(*s.slot, nullptr) << "one " << s.name << " in the stage room";
        }
        Corner(12, 11);
        // The room's own warp points go: a test that wants one makes it.
        B("instance_destroy", {N(obj_warp), N(0)});
        game.Set(vision, "attack_anim", N(0));
        // The Step's tests watch the Step alone: an invisible `scroll` runs
        // no Draw (which puts x and y at 0 and redraws the map in the frames
        // it paints); the drawing's tests make it visible again.
        game.Set(cam, "visible", N(0));
        // What the Draw reads of the status display and the heroine.
        game.Set(gauge, "gauge_off", N(0));
        game.Set(gauge, "player_level", N(1));
        for (const char* name : {"atk_power", "def_power", "sw_speed", "sw_atk", "bw_speed", "bw_atk"})
            game.Set(heroine, name, N(0));
        SwordTable();
    }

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

    // scroll's variables.
    double Cam(const char* name, int32_t index = -1) { return Num(game.Get(cam, name, index)); }
    std::string CamText(const char* name) { return Str(game.Get(cam, name)); }
    void SetCam(const char* name, double value) { game.Set(cam, name, N(value)); }
    // The input manager's variables.
    double Input(const char* name) { return Num(game.Get(input, name)); }

    // The stage controller's grid corner.
    void Corner(double column, double row) {
        game.Set(stage, "stage_start_x", N(column));
        game.Set(stage, "stage_start_y", N(row));
    }
    // The heroine's feet; the camera follows (x, y - 32).
    void HeroineAt(double x, double y) {
        game.Set(heroine, "x", N(x));
        game.Set(heroine, "y", N(y));
    }
    // The heroine at the point the camera follows.
    void FollowAt(double x, double y) { HeroineAt(x, y + 32); }

    // Sword n: speed class n % 6, attack 10 + n, reach 20 + n, pose 40 + n;
    // bow n: speed 50 + n, attack 60 + n.
    void SwordTable() {
        for (int32_t n = 0; n < 27; ++n) {
            const double values[5] = {static_cast<double>(n % 6), 10.0 + n, 20.0 + n, 30.0 + n, 40.0 + n};
            for (int32_t f = 0; f < 5; ++f)
                game.Set(heroine, "sword_array", N(values[f]), 5 * n + f);
        }
        for (int32_t n = 0; n < 20; ++n) {
            game.Set(heroine, "bow_array", N(50.0 + n), 3 * n);
            game.Set(heroine, "bow_array", N(60.0 + n), 3 * n + 1);
            game.Set(heroine, "bow_array", N(70.0 + n), 3 * n + 2);
        }
    }

    // The keys down in the next frame only, and that frame.
    void Press(std::initializer_list<int32_t> keys) {
        for (int32_t key : keys)
            game.HoldKey(key, game.FrameCount(), game.FrameCount());
        game.Frame();
    }
    // The same and a frame with the keys up, so the next press is fresh.
    void Tap(std::initializer_list<int32_t> keys) {
        Press(keys);
        game.Frame();
    }
    // The sounds played since the last look, as "audio_play_sound(n,10,0)".
    std::vector<std::string> Sounds() { return game.TakeCalls("audio_play_sound"); }

    // The view's corner.
    double ViewX() { return Num(B("camera_get_view_x", {game.Get(cam, "view_camera", 0)})); }
    double ViewY() { return Num(B("camera_get_view_y", {game.Get(cam, "view_camera", 0)})); }

    std::optional<GameHarness> harness;
    GameHarness& game = harness.emplace();
    CInstance* cam = nullptr;
    CInstance* stage = nullptr;
    CInstance* input = nullptr;
    CInstance* heroine = nullptr;
    CInstance* vision = nullptr;
    CInstance* gauge = nullptr;
};
