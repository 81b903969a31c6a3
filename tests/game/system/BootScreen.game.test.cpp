// The boot object on the generated game: every global with its starting
// value after the Create, the settings read from "config.ini" with the
// screen's own range rules, the settings moving with keys and the input
// manager's directions, the hidden test codes, and leaving the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Support/LoadSave.h"
#include "support/FilesTestSupport.h"
#include "game/ConfigIniText.h"
#include "game/GameTestValues.h"
#include "support/GameHarness.h"
#include "support/ImageEncoders.h"

extern "C" void vsl_Object_on_game_Draw_0(CInstance* self, CInstance* other);

namespace {

using namespace gametest;

constexpr int32_t kVkShift = 16;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkF1 = 112;
constexpr int32_t kVkF2 = 113;

class BootScreen : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> harness;
    GameHarness& G() { return *harness; }
    void TearDown() override {
        harness.reset();
        unsetenv("LC_ALL");
        filestest::FilePlaces::TearDown();
    }

    void Load(const char* language = "en") {
        if (!harness) harness.emplace();
        G().StandInAudio();
        // The system language comes from the locale environment.
        const std::string code = language;
        const std::string locale = code == "ja"   ? "ja_JP.UTF-8"
                                   : code == "zh" ? "zh_CN.UTF-8"
                                                  : code + "_US.UTF-8";
        setenv("LC_ALL", locale.c_str(), 1);
        G().StandInOver("display_get_width",
                        [this](int, const ScriptValue*) { return Number(displayWidth); });
        for (const char* name : {"instance_create_depth", "window_set_size", "window_set_fullscreen"})
            G().logCalls.push_back(name);
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        ASSERT_EQ(G().InstancesOf("on_game").size(), 1u);
        boot = G().InstancesOf("on_game")[0];
    }

    void Config(const std::string& text) {
        std::string path;
        LoadSave_SavePath(path, "config.ini");
        filestest::WriteAll(path, text);
    }

    double Global(const char* name) { return Real(G().GetGlobal(name)); }
    double Own(const char* name) { return Real(G().Get(boot, name)); }

    // The input manager's variables as its Step would set them.
    void Input(const char* name, double value) {
        for (CInstance* input : G().InstancesOf("input_task"))
            G().Set(input, name, Number(value));
    }

    // Types a code while Shift is held, then lets Shift go.
    void TypeCode(const std::string& code) {
        const int32_t start = G().FrameCount();
        G().HoldKey(kVkShift, start, start + static_cast<int32_t>(code.size()));
        for (char c : code) {
            G().PressKey(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            G().Frame();
        }
        G().Frames(2);
    }

    double displayWidth = 1920;
    CInstance* boot = nullptr;
};

TEST_F(BootScreen, TheCreateGivesEveryGlobalItsStartingValue) {
    Load();
    const struct {
        const char* name;
        double value;
    } numbers[] = {
        {"steam_api", 0},      {"steam_china", 0},    {"debugmode", 0},     {"muteki", 0},
        {"boss_hp1", 0},       {"gauge_off", 0},      {"vsync", 0},         {"screen_num", 0},
        {"language", 0},       {"vibrate", 1},        {"hp", 300},          {"mp", 300},
        {"hpup", 0},           {"mpup", 0},           {"gold", 0},          {"experience", 0},
        {"skill_total", 0},    {"skilluse", 0},       {"exitem_A", 0},      {"exitem_B", 0},
        {"exaction", 0},       {"juel00", 0},         {"juel06", 0},        {"extra_equip_B", 0},
        {"extra_equip_C", -1}, {"extra_round_D", 0},  {"extra_round_E", 0}, {"ex_mode", 0},
        {"savenumber", 0},     {"isload", 0},         {"notsave", 0},       {"notsave2", 0},
        {"mapchange_pos", 0},  {"music_volume", 100}, {"bgm_v", -1},        {"txtsystem", 1},
        {"font0x", 0},         {"font5x", 2},         {"graphic_level", 0}, {"slow_speed", 1},
        {"scrn_num", 0},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(Global(n.name), n.value) << n.name;
    for (const char* empty : {"music_play", "music_temp", "sword_list_txt", "bow_list_txt"})
        EXPECT_EQ(TextOf(G().GetGlobal(empty)), "") << empty;
    for (const char* list : {"skill", "txt", "instant_item", "extra_array_A", "extra_array_C", "manual"})
        EXPECT_EQ(G().GetGlobal(list).Kind(), VALUE_ARRAY) << list;
    EXPECT_EQ(TextOf(G().GetGlobal("extra_array_B", 0)), "=sword00");
    EXPECT_EQ(TextOf(G().GetGlobal("steam_ach", 0)), "");

    // The save array: 1000 first, zeros, "#" at 1000.
    EXPECT_EQ(Real(G().GetGlobal("save_temp", 0)), 1000);
    EXPECT_EQ(Real(G().GetGlobal("save_temp", 1)), 0);
    EXPECT_EQ(Real(G().GetGlobal("save_temp", 999)), 0);
    EXPECT_EQ(TextOf(G().GetGlobal("save_temp", 1000)), "#");

    EXPECT_EQ(Real(G().GetGlobal("exp_list", 0)), 0);
    EXPECT_EQ(Real(G().GetGlobal("exp_list", 1)), 7);
    EXPECT_EQ(Real(G().GetGlobal("exp_list", 100)), 109060);
    const double solid[] = {12, 19, 190, 25, 56, 58, 59, 254, 255, 62, 61, 267, 272};
    for (int32_t i = 0; i < 13; ++i)
        EXPECT_EQ(Real(G().GetGlobal("collision_array", i)), solid[i]) << i;
    const char* screens[] = {"640  X 360",  "960  X 540",  "1280 X 720",
                             "1920 X 1080", "2560 X 1440", "FULL SCREEN"};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(TextOf(G().GetGlobal("screen", i)), screens[i]);
    const char* languages[] = {"JAPANESE", "ENGLISH", "CHINESE"};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(TextOf(G().GetGlobal("lang", i)), languages[i]);

    const struct {
        const char* name;
        double value;
    } own[] = {{"count", 0},       {"window_change", 1}, {"left_count", 0},    {"right_count", 0},
               {"anim_count", 0},  {"goto", 0},          {"goto_count", 0},    {"space_4k", 0},
               {"debug_on", 0},    {"debug_count", 0},   {"switch_pad_y", 40}, {"wake_switch_alpha", 0},
               {"wake_switch", 0}, {"switch_goto", 0}};
    for (const auto& n : own)
        EXPECT_EQ(Own(n.name), n.value) << n.name;
    EXPECT_EQ(TextOf(G().Get(boot, "debugging_code")), "");
}

TEST_F(BootScreen, TheFirstStepReadsConfigIniAndBringsStoredValuesIntoRange) {
    struct Case {
        const char* config;
        double display;
        const char* system;
        double sound, vsync, screen, language;
    };
    const Case cases[] = {
        // No file: the defaults, the language from the system.
        {nullptr, 1920, "en", 50, 0, 2, 1},
        {nullptr, 1920, "ja", 50, 0, 2, 0},
        {nullptr, 1920, "zh", 50, 0, 2, 2},
        {"[sound]\nmaster_gain=73\nvsync=1\nwindoww=1\nlanguage=3\n", 1920, "en", 73, 1, 1, 2},
        // Narrow displays: 4 becomes 3, which the settings step skips to 5.
        {"[sound]\nwindoww=4\n", 1920, "en", 50, 0, 5, 1},
        {"[sound]\nwindoww=3\n", 1920, "en", 50, 0, 5, 1},
        {"[sound]\nwindoww=4\n", 3840, "en", 50, 0, 4, 1},
        {"[sound]\nwindoww=-1\n", 1920, "en", 50, 0, 5, 1},
        {"[sound]\nwindoww=7\n", 3840, "en", 50, 0, 0, 1},
        {"[sound]\nmaster_gain=150\nlanguage=9\n", 1920, "en", 100, 0, 2, 2},
        {"[sound]\nmaster_gain=-20\nlanguage=1\n", 1920, "zh", 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config != nullptr ? c.config : "no config.ini");
        displayWidth = c.display;
        harness.reset();
        Load(c.system);
        if (c.config != nullptr) Config(c.config);
        G().Frame();
        EXPECT_EQ(Global("sound"), c.sound);
        EXPECT_EQ(Global("vsync"), c.vsync);
        EXPECT_EQ(Global("screen_num"), c.screen);
        EXPECT_EQ(Global("language"), c.language);
        EXPECT_EQ(Own("space_4k"), c.display >= 3840 ? 20 : 0);
        EXPECT_EQ(G().InstancesOf("input_task").size(), 1u);
        std::string path;
        LoadSave_SavePath(path, "config.ini");
        std::remove(path.c_str());
    }
}

TEST_F(BootScreen, KeysAndDirectionsMoveTheSettings) {
    Load();
    G().Frame(); // the first step: settings read, window size 2 applied
    EXPECT_EQ(Global("screen_num"), 2);
    EXPECT_EQ(Own("window_change"), 0);

    // Down from 2 skips the two large windows on a narrow display; up from 5 gives 2.
    Input("button_down_count", 1);
    G().Frame();
    Input("button_down_count", 0);
    EXPECT_EQ(Global("screen_num"), 5);
    Input("button_up_count", 1);
    G().Frame();
    Input("button_up_count", 0);
    EXPECT_EQ(Global("screen_num"), 2);

    // F1: v-sync on keeps the size; off again also takes the smallest window.
    G().PressKey(kVkF1);
    G().Frame();
    EXPECT_EQ(Global("vsync"), 1);
    EXPECT_EQ(Global("screen_num"), 2);
    G().Frame(); // a key pressed again must come up in between
    G().PressKey(kVkF1);
    G().Frame();
    EXPECT_EQ(Global("vsync"), 0);
    EXPECT_EQ(Global("screen_num"), 0);

    // F2 cycles the three languages.
    for (double expected : {2.0, 0.0, 1.0}) {
        G().PressKey(kVkF2);
        G().Frame();
        EXPECT_EQ(Global("language"), expected);
        G().Frame();
    }

    // Holding right from 98: 99 at once, then nothing until the fifteenth step.
    // The boot object reads the input manager's states of the frame before.
    G().HoldKey(kVkRight, G().FrameCount(), G().FrameCount() + 16);
    G().Frame();
    G().SetGlobal("sound", Number(98));
    std::vector<double> volumes;
    for (int i = 0; i < 16; ++i) {
        G().Frame();
        volumes.push_back(Global("sound"));
    }
    const std::vector<double> expected = {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 100, 100};
    EXPECT_EQ(volumes, expected);

    // None of the setting keys left the screen.
    EXPECT_EQ(Own("goto"), 0);
    EXPECT_TRUE(G().InstancesOf("logo_system").empty());
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

TEST_F(BootScreen, LeavingTheScreenSavesTheSettingsInConfigIni) {
    // A key pressed for one frame reaches the boot object through the input
    // manager a frame later; two frames let it come up again.
    const auto tap = [this](int32_t key) {
        G().PressKey(key);
        G().Frames(2);
    };
    struct Case {
        const char* name;
        std::function<void()> moves;
        std::string expected;
    };
    // The input manager wrote its keys into a fresh file, newest first; the
    // text loader reads that back (reversing it) and adds its own settings.
    const Case cases[] = {
        {"left at once, English system", [] {},
         IniText({
             {"[gamepad]", "vibrate=\"1.000000\""},
             {"[keyconfig]"},
             DefaultBindingLines(),
             {"[sound]", "language=\"2.000000\"", "windoww=\"2.000000\"", "vsync=\"0.000000\"",
              "master_gain=\"50.000000\""},
         })},
        {"960 x 540, v-sync on, Japanese, volume 49",
         [&] {
             tap(kVkUp);
             tap(kVkF1);
             tap(kVkF2);
             tap(kVkF2);
             tap(kVkLeft);
         },
         IniText({
             {"[gamepad]", "vibrate=\"1.000000\""},
             {"[keyconfig]"},
             DefaultBindingLines(),
             {"[sound]", "language=\"1.000000\"", "windoww=\"1.000000\"", "vsync=\"1.000000\"",
              "master_gain=\"49.000000\""},
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        Load("en");
        std::string path;
        LoadSave_SavePath(path, "config.ini");
        std::remove(path.c_str());
        // The first step creates the input manager, whose held counters
        // start at 2: its own first step brings them to rest.
        G().Frames(2);
        c.moves();
        EXPECT_EQ(Own("goto"), 0);
        G().PressKey('C');
        G().Frame();
        EXPECT_EQ(Own("goto_count"), 1);
        EXPECT_EQ(filestest::ReadAll(path), c.expected);
    }
}

TEST_F(BootScreen, AnyOtherKeyLeavesForTheLogosOnceAndAKeyWithAnArrowHeldDoesNot) {
    Load();
    G().Frames(2);
    G().HoldKey(kVkUp, G().FrameCount(), G().FrameCount() + 1);
    G().Frame();
    // A key bound to no action: an action key leaves through the input
    // manager's button states in the next frame, arrow or not.
    G().PressKey('C');
    G().Frame();
    EXPECT_EQ(Own("goto"), 0) << "C with up held stays";
    G().Frames(2);
    G().calls.clear();
    G().PressKey('Z');
    G().Frame();
    EXPECT_EQ(Own("goto"), 1);
    EXPECT_EQ(Own("goto_count"), 1);
    G().Frames(5);
    EXPECT_EQ(Own("goto_count"), 6);
    EXPECT_EQ(G().TakeCalls("instance_create_depth"),
              std::vector<std::string>{"instance_create_depth(0,0,-100,356)"});
    // The blink stops with the settings.
    const double blink = Own("anim_count");
    G().Frames(3);
    EXPECT_EQ(Own("anim_count"), blink);
}

TEST_F(BootScreen, TestCodesTypedWithShiftHeldTakeEffectWhenItIsLetGo) {
    Load();
    G().Frames(2);
    G().TakeCalls();
    TypeCode("qalvintor");
    EXPECT_EQ(Global("debugmode"), 1);
    EXPECT_EQ(Own("debug_on"), 1);
    EXPECT_EQ(G().TakeCalls("audio_play_sound"), std::vector<std::string>{"audio_play_sound(109,10,0)"});
    EXPECT_EQ(TextOf(G().Get(boot, "debugging_code")), "");
    // The confirmation darkens the screen until its count reaches 15.
    G().Frames(14);
    EXPECT_EQ(Own("debug_on"), 0);
    EXPECT_EQ(Own("debug_count"), 0);

    TypeCode("flovar");
    TypeCode("kertzu4");
    TypeCode("tilvremo");
    EXPECT_EQ(Global("muteki"), 1);
    EXPECT_EQ(Global("boss_hp1"), 1);
    EXPECT_EQ(Global("gauge_off"), 1);

    // A 9 adds nothing; a code split over two Shift holds is not taken.
    TypeCode("flo");
    TypeCode("var");
    TypeCode("9");
    EXPECT_TRUE(G().TakeCalls("audio_play_sound").size() == 3u);
    // Shift held never leaves the screen.
    EXPECT_EQ(Own("goto"), 0);
}

TEST_F(BootScreen, TheAchievementCodesSetARangeOrClearThemAll) {
    harness.reset();
    harness.emplace();
    G().LogCalls({"steam_set_achievement", "steam_clear_achievement"});
    Load();
    G().Frames(2);
    G().TakeCalls();
    TypeCode("pomvitrasu03to05");
    EXPECT_EQ(G().TakeCalls("steam_set_achievement"),
              (std::vector<std::string>{"steam_set_achievement(\"korimo_03\")",
                                        "steam_set_achievement(\"korimo_04\")",
                                        "steam_set_achievement(\"korimo_05\")"}));
    EXPECT_EQ(Own("debug_on"), 1);
    // A range backwards sets nothing but is confirmed; letters for digits
    // make no code at all.
    TypeCode("pomvitrasu05to03");
    TypeCode("pomvitrasuabtocd");
    EXPECT_TRUE(G().TakeCalls("steam_set_achievement").empty());
    EXPECT_EQ(G().TakeCalls("audio_play_sound").size(), 2u);
    TypeCode("wunbilto");
    const std::vector<std::string> cleared = G().TakeCalls("steam_clear_achievement");
    ASSERT_EQ(cleared.size(), 22u);
    EXPECT_EQ(cleared.front(), "steam_clear_achievement(\"korimo_01\")");
    EXPECT_EQ(cleared.back(), "steam_clear_achievement(\"korimo_22\")");
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

TEST_F(BootScreen, TheScreenDrawsEverySettingWithItsValue) {
    harness.reset();
    harness.emplace();
    for (const char* name : {"draw_text", "draw_rectangle", "draw_sprite"})
        G().StandIn(name, nullptr);
    G().logCalls = {"draw_text", "draw_rectangle", "draw_sprite"};
    // The stored v-sync setting resets the display, and a frame with a
    // display change pending is not presented; the capture wants this one.
    G().StandInOver("display_reset", nullptr);
    G().DrawPixels(); // the frame is captured at the end
    Load();
    Config("[sound]\nmaster_gain=40\nvsync=1\nwindoww=1\nlanguage=2\n");
    G().Frame();
    // The runner's room drawing does not run Draw events yet: run it as it would.
    G().TakeCalls();
    vsl_Object_on_game_Draw_0(boot, boot);
    const std::vector<std::string> calls = G().TakeCalls("draw_");
    const std::vector<std::string> expected = {
        "draw_sprite(776,0,0,0)",
        "draw_text(40,52,\"SELECT SCREEN SIZE\")",
        "draw_text(40,62,\"[up][down]\")",
        "draw_rectangle(40,90,200,99,0)", // the chosen row, 960 x 540, behind the list
        "draw_text(42,82,\"640  X 360\")",
        "draw_text(42,92,\"960  X 540\")",
        "draw_text(42,102,\"1280 X 720\")",
        "draw_text(42,112,\"FULL SCREEN\")",
        "draw_text(42,92,\"960  X 540\")",
        "draw_text(40,132,\"SET V-SYNC [F1]KEY\")",
        "draw_rectangle(40,140,200,149,0)",
        "draw_text(42,142,\"V-SYNC = ON\")",
        "draw_text(40,172,\"SOUND VOLUME [left][right]\")",
        "draw_text(40,182,\"VOLUME\")",
        "draw_rectangle(80,180,200,189,0)",
        "draw_text(82,182,40)",
        "draw_rectangle(141.6,182,198,187,0)",
        "draw_text(40,212,\"LANGUAGE ENGLISH\")",
        "draw_text(40,222,\"Change [F2]KEY\")",
        "draw_text(40,262,\"VER 0.6.2.8\")",
        "draw_rectangle(440,292,600,305,1)",
        "draw_text(520,296,\"PRESS ANY KEY\")",
    };
    EXPECT_EQ(calls, expected);

    // The frame as presented (kept for a look at it).
    const GameHarness::Capture frame = G().CaptureFrame();
    ASSERT_GT(frame.width, 0);
    imagetest::PNGSpec png;
    png.width = frame.width;
    png.height = frame.height;
    png.rows = frame.rgba;
    filestest::WriteAll(::testing::TempDir() + "boot-frame.png", [&] {
        const std::vector<uint8_t> bytes = imagetest::EncodePNG(png);
        return std::string(bytes.begin(), bytes.end());
    }());
}

} // namespace
