// The input manager on the generated game: its start-up with "config.ini",
// the button states and held counters from keys and pads, the pause with its
// delay, the rumble's length, the achievement queue and the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Support/LoadSave.h"
#include "game/ConfigIniText.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

namespace {

using gametest::DefaultBindingLines;
using gametest::IniText;
using gametest::NewestFirst;

constexpr int32_t kVkEsc = 27;
constexpr int32_t kVkSpace = 32;
constexpr int32_t kVkX = 88;
constexpr int32_t kVkZ = 90;

ScriptValue Number(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

ScriptValue TextValue(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

double Real(const ScriptValue& v) {
    return v.Kind() == VALUE_REAL ? v.real : -999999;
}

std::string ConfigPath() {
    std::string path;
    LoadSave_SavePath(path, "config.ini");
    return path;
}

std::string ReadConfig() {
    std::ifstream in(ConfigPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InputManager : public testing::Test {
protected:
    GameHarness game;
    CInstance* input = nullptr;

    void TearDown() override { std::remove(ConfigPath().c_str()); }

    // Loads the game and runs its first step, in which the boot object
    // creates the input manager; with `settle` also the manager's first step
    // (its counters start at 2, not at rest).
    void Start(const char* config = nullptr, bool settle = true) {
        game.StandInAudio();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        // The save area is the loaded game's.
        std::remove(ConfigPath().c_str());
        if (config != nullptr) filestest::WriteAll(ConfigPath(), config); // the save folder may not exist yet
        game.Frame();
        ASSERT_EQ(game.InstancesOf("input_task").size(), 1u);
        input = game.InstancesOf("input_task")[0];
        if (settle) game.Frame();
    }
    double Own(const char* name, int32_t index = -1) { return Real(game.Get(input, name, index)); }
    void SetOwn(const char* name, double value) { game.Set(input, name, Number(value)); }

    CInstance* Make(int32_t object) {
        const int32_t index = Builtin_FindByName("instance_create_depth");
        ScriptValue args[4] = {Number(0), Number(0), Number(0), Number(object)};
        ScriptValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(nullptr, nullptr, result, 4, index, argv);
        CInstance* made = game.Find(static_cast<int32_t>(Real(result)));
        EXPECT_NE(made, nullptr);
        return made;
    }

    ScriptValue Run(CompiledScriptFunction script, std::vector<ScriptValue> values) {
        std::vector<ScriptValue*> args;
        for (ScriptValue& v : values)
            args.push_back(&v);
        ScriptValue result;
        CInstance* boot = game.InstancesOf("on_game")[0];
        script(boot, boot, result, static_cast<int>(args.size()), args.data());
        return result;
    }
};

TEST_F(InputManager, AFreshStartWritesTheDefaultsAndStartsAtRest) {
    Start();
    // Only the input manager has written so far: the bindings, then the
    // volume, each newest first. The boot screen reads without writing.
    const std::string expected = IniText({
        {"[sound]", "master_gain=\"50.000000\""},
        {"[keyconfig]"},
        NewestFirst(DefaultBindingLines()),
    });
    EXPECT_EQ(ReadConfig(), expected);
    EXPECT_EQ(Real(game.GetGlobal("sound")), 50);
    EXPECT_EQ(Real(game.GetGlobal("vibrate")), 1);
    EXPECT_EQ(Real(game.GetGlobal("config")), 0);
    EXPECT_EQ(Own("key", 4), 90);
    EXPECT_EQ(Own("button", 5), 32769);
    EXPECT_EQ(std::string(game.Get(input, "actionname", 12).str->text), "fairy change");
    EXPECT_EQ(std::string(game.Get(input, "keyname", 35 * 32000 + 1).str->text), "Esc");
    EXPECT_EQ(Own("keyname", 13 * 32000), 229);
    EXPECT_EQ(Own("buttonallay", 11), 32780);
    EXPECT_EQ(std::string(game.Get(input, "gp_buttonname", 9).str->text), "start");
    EXPECT_EQ(Own("pad_name1", 9), 19);
    EXPECT_EQ(Own("depth"), -2200);
    EXPECT_EQ(Own("xinput"), -1);
    EXPECT_EQ(Own("focus_pad"), -1);
    EXPECT_EQ(Own("total_device"), 0);
}

TEST_F(InputManager, StoredBindingsAreUsedAndWrittenBackAsRead) {
    // Sword attack rebound to the space bar; a word where a pad code belongs.
    Start("[keyconfig]\r\nk00=\"32.000000\"\r\nk00c=\" \"\r\nb00=\"word\"\r\n[sound]\r\nmaster_gain=\"20\"\r\n");
    EXPECT_EQ(Own("key", 4), 32);
    EXPECT_EQ(Own("temp_key", 4), 32);
    EXPECT_EQ(Own("button", 0), 0);
    EXPECT_EQ(Real(game.GetGlobal("sound")), 20);
    // The stored keys come back with the input manager's values, reversed as
    // read; the 32 bindings the file lacked go before them, newest first.
    std::vector<std::string> added;
    for (const std::string& line : DefaultBindingLines())
        if (line.compare(0, 4, "b00=") != 0 && line.compare(0, 4, "k00=") != 0 && line.compare(0, 5, "k00c=") != 0)
            added.push_back(line);
    const std::string expected = IniText({
        {"[sound]", "master_gain=\"20.000000\""},
        {"[keyconfig]"},
        NewestFirst(added),
        {"b00=\"0.000000\"", "k00c=\" \"", "k00=\"32.000000\""},
    });
    EXPECT_EQ(ReadConfig(), expected);

    const int32_t from = game.FrameCount();
    game.HoldKey(kVkSpace, from, from);
    game.Frame();
    EXPECT_EQ(Own("button00"), 1);
    EXPECT_EQ(Own("button05"), 0) << "confirm keeps Z";
}

TEST_F(InputManager, HeldCountersRiseByOnePerStepAndDropToZero) {
    Start(nullptr, false);
    for (const char* counter : {"button_up_count", "button08_count", "systembutton05_count"})
        EXPECT_EQ(Own(counter), 2) << "the first value of " << counter;
    game.Frame();
    EXPECT_EQ(Own("button08_count"), 0);
    const int32_t from = game.FrameCount();
    game.HoldKey(kVkX, from, from + 2);
    game.HoldKey(kVkZ, from + 1, from + 1);
    const double jump[] = {1, 2, 3, 0};
    const double sword[] = {0, 1, 0, 0};
    for (int32_t step = 0; step < 4; ++step) {
        game.Frame();
        SCOPED_TRACE(step);
        EXPECT_EQ(Own("button01_count"), jump[step]);
        EXPECT_EQ(Own("systembutton01_count"), jump[step]);
        EXPECT_EQ(Own("button01"), jump[step] > 0 ? 1 : 0);
        EXPECT_EQ(Own("button06"), jump[step] > 0 ? 1 : 0) << "X is also cancel";
        EXPECT_EQ(Own("button00_count"), sword[step]);
        EXPECT_EQ(Own("button05_count"), sword[step]) << "Z is also confirm";
        EXPECT_EQ(Own("press_any_button"), jump[step] > 0 ? 1 : 0);
    }
}

TEST_F(InputManager, ScriptedInputAndBlocksLeaveTheMenuCopies) {
    Start();
    SetOwn("ignore_A", 1);
    SetOwn("v_button_right", 1);
    game.PressKey(kVkX);
    game.Frame();
    EXPECT_EQ(Own("button_right"), 1);
    EXPECT_EQ(Own("button01"), 0);
    EXPECT_EQ(Own("systembutton01"), 1);
    EXPECT_EQ(Own("systembutton_right"), 0);
    EXPECT_EQ(Own("v_button_right"), 0);
    SetOwn("ignore_A", 0);
    game.Frame();

    // A knocked-back heroine keeps only the pause key (her flags stand as
    // set: her own events do not run here).
    game.Inert("player");
    CInstance* heroine = Make(obj_player);
    game.Set(heroine, "knock_back", Number(1));
    game.Set(heroine, "destroy", Number(0));
    const int32_t from = game.FrameCount();
    game.HoldKey(kVkEsc, from, from + 1);
    game.HoldKey(kVkX, from, from + 1);
    game.Frames(2);
    EXPECT_EQ(Own("button04"), 1);
    EXPECT_EQ(Own("button04_count"), 2);
    EXPECT_EQ(Own("button01"), 0);
    EXPECT_EQ(Own("systembutton01_count"), 2);
}

TEST_F(InputManager, TheMessageWindowBlocksPlayUnlessItsKeyIsOfTypeR) {
    Start();
    game.Inert("player");
    CInstance* heroine = Make(obj_player);
    game.Set(heroine, "knock_back", Number(0));
    game.Set(heroine, "destroy", Number(0));
    CInstance* window = Make(obj_textbox);
    game.Set(window, "format_temp", Number(5));
    struct Case {
        const char* key;
        double jump;
    };
    for (const Case& c : {Case{"#s04", 0}, Case{"#ra50", 1}}) {
        SCOPED_TRACE(c.key);
        game.Set(window, "stringserial_H", TextValue(c.key));
        game.PressKey(kVkX);
        game.Frame();
        EXPECT_EQ(Own("button01"), c.jump);
        EXPECT_EQ(Own("button01_count"), c.jump);
        EXPECT_EQ(Own("systembutton01_count"), 1);
        game.Frame();
    }
}

// The pause key after the six-step delay, its sounds and markers, holding,
// and a pause request from another object.
TEST_F(InputManager, ThePauseFollowsTheKeyItsDelayAndRequests) {
    game.logCalls = {"audio_play_sound"};
    Start();
    game.Inert("gauge"); // stands for the view corner only
    Make(obj_gauge);
    game.TakeCalls();
    struct Step {
        bool key;
        double pause, pauseon, resume;
        const char* sound;
    };
    // pause_off counts from the first step; the key is down in step 2 (too
    // early: five steps up so far), fresh in steps 7 and 10, held through 11.
    const Step steps[] = {
        {false, 0, 0, 2, ""}, {false, 0, 0, 3, ""}, {true, 0, 0, 4, ""},  {false, 0, 0, 5, ""},
        {false, 0, 0, 6, ""}, {false, 0, 0, 7, ""}, {false, 0, 0, 8, ""}, {true, 1, 1, 0, "audio_play_sound(0,10,0)"},
        {false, 1, 2, 0, ""}, {false, 1, 3, 0, ""}, {true, 0, 0, 1, "audio_play_sound(1,10,0)"},
        {true, 0, 0, 2, ""},  {false, 0, 0, 3, ""},
    };
    SetOwn("pause_off", 0);
    SetOwn("resume", 1);
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        if (s.key) game.HoldKey(kVkEsc, game.FrameCount(), game.FrameCount());
        game.Frame();
        EXPECT_EQ(Own("pause"), s.pause);
        EXPECT_EQ(Own("pauseon"), s.pauseon);
        EXPECT_EQ(Own("resume"), s.resume);
        const std::vector<std::string> sounds = game.TakeCalls("audio_play_sound");
        EXPECT_EQ(sounds.empty() ? "" : sounds[0], s.sound);
        EXPECT_LE(sounds.size(), 1u);
    }

    // A request pauses in its first step, silently, and ends a step after it
    // is withdrawn.
    SetOwn("outpause", 1);
    game.Frames(30);
    EXPECT_EQ(Own("pause"), 1);
    EXPECT_EQ(Own("pauseon"), 30);
    SetOwn("outpause", 0);
    game.Frame();
    EXPECT_EQ(Own("pause"), 0);
    EXPECT_EQ(Own("resume"), 1);
    EXPECT_TRUE(game.TakeCalls("audio_play_sound").empty());

    // The pause screen's resume toggles once and is cleared.
    SetOwn("outresume", 1);
    game.Frame();
    EXPECT_EQ(Own("pause"), 1);
    EXPECT_EQ(Own("outresume"), 0);
    game.Frame();
    EXPECT_EQ(Own("pause"), 1);

    // The key configuration backdrop keeps the key from pausing.
    SetOwn("outresume", 1);
    game.Frame();
    ASSERT_EQ(Own("pause"), 0);
    Make(obj_config_system);
    game.PressKey(kVkEsc);
    game.Frame();
    EXPECT_EQ(Own("pause"), 0);
}

// The room of a key pause left while paused (quitting to the title): with
// no status display the pause ends in the next step, silently; a pause
// another object requests holds without one.
TEST_F(InputManager, AKeyPauseEndsSilentlyWhereNoStatusDisplayIsAndARequestedOneHolds) {
    game.logCalls = {"audio_play_sound"};
    Start();
    game.Inert("gauge");
    CInstance* gauge = Make(obj_gauge);
    SetOwn("pause_off", 10);
    game.PressKey(kVkEsc);
    game.Frame();
    ASSERT_EQ(Own("pause"), 1);
    game.TakeCalls();
    ScriptValue id = Number(gauge->id);
    ScriptValue* argv[] = {&id};
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, 1, Builtin_FindByName("instance_destroy"), argv);
    game.Frame();
    EXPECT_EQ(Own("pause"), 0);
    EXPECT_EQ(Own("resume"), 1);
    EXPECT_TRUE(game.TakeCalls("audio_play_sound").empty());

    SetOwn("outpause", 1);
    game.Frames(5);
    EXPECT_EQ(Own("pause"), 1);
    EXPECT_EQ(Own("pauseon"), 5);
}

TEST_F(InputManager, PadsSetStatesAndTheLastPadTakesTheFocus) {
    HostXPadState sword;
    sword.buttons = HOST_XPAD_A;
    sword.thumbLY = -32768; // stick down
    game.HoldPad(0, sword, 3, 3);
    HostXPadState up;
    up.buttons = HOST_XPAD_DPAD_UP | HOST_XPAD_START;
    game.HoldPad(1, up, 3, 3);
    Start();
    EXPECT_EQ(Own("total_device"), 2);
    EXPECT_EQ(Real(game.GetGlobal("gp", 1)), 1);
    game.Frames(3 - game.FrameCount() + 1);
    EXPECT_EQ(Own("button00"), 1);
    EXPECT_EQ(Own("button05"), 1);
    EXPECT_EQ(Own("button04"), 1);
    EXPECT_EQ(Own("button_up"), 1);
    EXPECT_EQ(Own("button_down"), 1);
    EXPECT_EQ(Own("button01"), 0);
    EXPECT_EQ(Own("focus_pad"), 1);
}

TEST_F(InputManager, RumbleLastsTheRequestAndTenStepsMore) {
    game.logCalls = {"gamepad_set_vibration"};
    Start();
    game.Frames(12); // the start-up rumble clears itself
    game.TakeCalls();
    EXPECT_EQ(Own("gpd_shake"), 0);
    SetOwn("focus_pad", 0);
    Run(vsl_Script_xinput_pad_shake, {Number(20), Number(0.5), Number(0.5)});
    game.Frames(32);
    const std::vector<std::string> sent = game.TakeCalls("gamepad_set_vibration");
    ASSERT_EQ(sent.size(), 32u);
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], i < 30 ? "gamepad_set_vibration(0,0.5,0.5)" : "gamepad_set_vibration(0,0,0)") << i;

    // Switched off, or no pad in focus: no command at all.
    game.SetGlobal("vibrate", Number(0));
    Run(vsl_Script_xinput_pad_shake, {Number(20), Number(0.5), Number(0.5)});
    game.Frames(3);
    game.SetGlobal("vibrate", Number(1));
    SetOwn("focus_pad", -1);
    game.Frames(3);
    EXPECT_TRUE(game.TakeCalls("gamepad_set_vibration").empty());
}

// More ids than the queue used to keep, all at once: each gets its turn of
// 60 steps, oldest first, and none is lost.
TEST_F(InputManager, SevenAchievementsQueuedAtOnceAreAllSentInOrder) {
    game.logCalls = {"steam_set_achievement"};
    Start();
    game.SetGlobal("steam_api", Number(1));
    const char* ids[] = {"korimo_01", "korimo_02", "korimo_03", "korimo_04",
                         "korimo_05", "korimo_06", "korimo_07"};
    for (const char* id : ids)
        Run(vsl_Script_ach_send, {TextValue(id)});
    EXPECT_EQ(Own("ach_len"), 7);
    game.Frames(7 * 60 + 5);
    EXPECT_EQ(Own("ach_len"), 0);
    // Without a store client every step of a turn asks again; the turns
    // follow the order of sending.
    std::vector<std::string> order;
    for (const std::string& call : game.TakeCalls("steam_set_achievement"))
        if (order.empty() || order.back() != call) order.push_back(call);
    ASSERT_EQ(order.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(order[i], std::string("steam_set_achievement(\"") + ids[i] + "\")");
}

// Each screenshot the store client asks for is the picture of that moment,
// saved opaque as the next numbered file in the save folder and handed to
// the client with the window's size.
TEST_F(InputManager, ScreenshotsAreNumberedFromZeroInTheSaveFolder) {
    std::vector<int32_t> asked;
    game.StandInOver("steam_is_screenshot_requested", [&](int, const ScriptValue*) {
        const bool now = std::find(asked.begin(), asked.end(), game.FrameCount()) != asked.end();
        return Number(now ? 1 : 0);
    });
    game.StandInOver("steam_send_screenshot", nullptr);
    game.StandInOver("window_get_width", [](int, const ScriptValue*) { return Number(640); });
    game.StandInOver("window_get_height", [](int, const ScriptValue*) { return Number(360); });
    game.DrawPixels(); // the shots read the frame back
    Start();
    const auto shot = [](int n) {
        std::string path;
        LoadSave_SavePath(path, ("Tarnwick_" + std::to_string(n) + ".png").c_str());
        return path;
    };
    for (int n = 0; n < 4; ++n)
        std::remove(shot(n).c_str());
    game.SetGlobal("steam_api", Number(1));
    EXPECT_EQ(Real(game.GetGlobal("scrn_num")), 0);

    // A picture in the back buffer, half transparent, different per shot.
    GRTexture* back = Texture_BackBufferObject();
    ASSERT_NE(back, nullptr);
    const int32_t w = back->width, h = back->height;
    const auto paint = [&](uint8_t shade) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = shade;
            pixels[i + 1] = static_cast<uint8_t>(i / 4 % 251);
            pixels[i + 2] = 7;
            pixels[i + 3] = 64;
        }
        GR_D3D_WriteTexturePixels(pixels.data(), back, 0, 0, w, h);
    };
    const int32_t first = game.FrameCount();
    asked = {first + 1, first + 3, first + 4};
    game.TakeCalls();
    const uint8_t shades[3] = {10, 20, 30};
    int32_t taken = 0;
    for (int32_t f = first; f < first + 7; ++f) {
        if (taken < 3 && f == asked[static_cast<size_t>(taken)]) paint(shades[taken++]);
        game.Frame();
    }
    EXPECT_EQ(Real(game.GetGlobal("scrn_num")), 3);
    EXPECT_EQ(game.TakeCalls("steam_send_screenshot"),
              (std::vector<std::string>{"steam_send_screenshot(\"Tarnwick_0.png\",640,360)",
                                        "steam_send_screenshot(\"Tarnwick_1.png\",640,360)",
                                        "steam_send_screenshot(\"Tarnwick_2.png\",640,360)"}));
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        std::ifstream in(shot(n), std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const DecodedImage image = Image_Decode(png.data(), png.size());
        ASSERT_TRUE(image.Valid());
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        for (size_t i : {size_t{0}, size_t{4 * 300}, image.pixels.size() - 4}) {
            EXPECT_EQ(image.pixels[i], shades[n]) << i;
            EXPECT_EQ(image.pixels[i + 1], i / 4 % 251) << i;
            EXPECT_EQ(image.pixels[i + 3], 255) << i;
        }
        std::remove(shot(n).c_str());
    }
    std::ifstream none(shot(3));
    EXPECT_FALSE(none.good());
}

// The screen's round trip: open, arm a row, catch a key, save; the file
// then holds the new binding and a new input manager reads it back.
TEST_F(InputManager, ARebindingIsSavedAndReadBack) {
    Start();
    game.SetGlobal("config", Number(1));
    game.Frame();
    EXPECT_EQ(Own("configcount"), 1);
    ASSERT_EQ(game.InstancesOf("config_system").size(), 1u);
    ASSERT_EQ(game.InstancesOf("config_c").size(), 1u);
    CInstance* cursor = game.InstancesOf("config_c")[0];
    game.Set(cursor, "config_V", Number(4));
    game.Set(cursor, "changebutton", Number(1));
    game.Set(cursor, "config_out", Number(0));
    // Confirm still held: the row waits.
    game.PressKey(kVkZ);
    game.Frame();
    EXPECT_EQ(Own("change_set_mode"), 0);
    EXPECT_EQ(Own("button00"), 0) << "play input is silent on the screen";
    EXPECT_EQ(Own("systembutton00"), 1);
    game.Frame();
    EXPECT_EQ(Own("change_set_mode"), 1);
    game.PressKey(kVkSpace);
    game.Frame();
    EXPECT_EQ(Own("change_set_mode"), 0);
    EXPECT_EQ(Own("temp_key", 4), 32);
    EXPECT_EQ(std::string(game.Get(input, "temp_keychar", 4).str->text), "Space");
    EXPECT_EQ(Real(game.Get(cursor, "changebutton")), 0);
    EXPECT_EQ(Real(game.Get(cursor, "config_out")), 0)
        << "set by the input manager, cleared by the cursor's own step: Space is no bound button";
    EXPECT_EQ(Own("key", 4), 90) << "not in force before the save";

    SetOwn("save_layout", 1);
    game.Frame();
    EXPECT_EQ(Own("key", 4), 32);
    EXPECT_EQ(Own("save_ini"), 0);
    const std::string text = ReadConfig();
    EXPECT_NE(text.find("k00=\"32.000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("k00c=\"Space\""), std::string::npos) << text;

    CInstance* again = Make(obj_input_task);
    EXPECT_EQ(Real(game.Get(again, "key", 4)), 32);
    EXPECT_EQ(std::string(game.Get(again, "keychar", 4).str->text), "Space");
}

// F2 loads the defaults into the working copies, a second F2 chooses save.
TEST_F(InputManager, TwoPressesOfF2SaveTheDefaultLayout) {
    Start("[keyconfig]\r\nk01=\"67.000000\"\r\nb02=\"32777.000000\"\r\n");
    EXPECT_EQ(Own("key", 5), 67);
    game.SetGlobal("config", Number(1));
    game.Frame();
    constexpr int32_t kVkF2 = 113;
    game.PressKey(kVkF2);
    game.Frame();
    EXPECT_EQ(Own("default_on"), 1);
    EXPECT_EQ(Own("temp_key", 5), 88);
    EXPECT_EQ(Own("temp_button", 2), 32771);
    EXPECT_EQ(Own("key", 5), 67);
    game.Frame();
    EXPECT_EQ(Own("default_on"), 2);
    game.PressKey(kVkF2);
    game.Frame();
    EXPECT_EQ(Own("default_on"), 3);
    // The cursor takes the shortcut in the same step as a confirm press on
    // save-and-exit: it asks for the save and closes.
    EXPECT_TRUE(game.InstancesOf("config_c").empty());
    EXPECT_EQ(Own("save_layout"), 1);
    EXPECT_EQ(Own("systembutton05_count"), 1);
}

} // namespace
