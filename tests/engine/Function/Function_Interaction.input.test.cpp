// The input built-ins as game code calls them: the key and button rules
// with their special values, and the gesture settings.
#include "engine/Function/Function_Interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "platform/Window.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"

namespace {

// Exercises the input built-ins by name, as a script would reach them. The fixture looks up a
// callback, packs plain numbers as arguments and hands back the real result, while key and button
// messages enter through Window_MessageProc and are followed by IO_Update before they are checked.
// The last test instead runs a small game under GameHarness and logs what the keyboard built-ins
// report on each frame. The built-in table and the gesture settings are shared by the whole
// process, so the fixture registers and restores them around each of its tests.
class InputBuiltins : public ::testing::Test {
protected:
    // One update runs before the test body, so the idle checks read a finished frame that had no
    // key or button message in it.
    void SetUp() override {
        InteractionFamily_Register();
        IO_Init();
        IO_Update();
    }
    // The gesture test leaves extreme values behind, so the defaults are put back here. Clearing
    // the table pairs with the registration in SetUp.
    void TearDown() override {
        IO_End();
        Builtin_Clear();
        Gesture_Settings() = GestureSettings{};
    }
    // Takes at most four values, the size of args. An unknown name fails the test and gives -1; a
    // result that is not a real gives -999, so neither passes for the 0 or 1 of a check.
    double Call(const char* name, std::initializer_list<double> values = {}) {
        const int32_t index = Builtin_FindByName(name);
        BuiltinCallback callback = nullptr;
        EXPECT_TRUE(Builtin_GetEntry(index, nullptr, &callback, nullptr)) << name;
        if (callback == nullptr) return -1;
        ScriptValue args[4];
        int n = 0;
        for (double v : values)
            ScriptValue_SetReal(&args[n++], v);
        ScriptValue result;
        callback(result, nullptr, nullptr, n, args);
        return result.Kind() == VALUE_REAL ? result.real : -999;
    }
};

TEST_F(InputBuiltins, KeyAndButtonChecksWithTheirSpecialValues) {
    struct Case {
        const char* name;
        std::initializer_list<double> args;
        double expected;
    };
    // With nothing held, key 0 and button 0 ("none") are true, while key 1 and button -1 ("any")
    // are false. The out-of-range codes 256 and -5 read as 0 instead of raising an error.
    const Case idle[] = {
        {"keyboard_check", {0}, 1},        {"keyboard_check", {1}, 0},         {"keyboard_check_pressed", {0}, 1},
        {"keyboard_check", {256}, 0},      {"keyboard_check", {-5}, 0},        {"mouse_check_button", {0}, 1},
        {"mouse_check_button", {-1}, 0},
    };
    for (const Case& c : idle)
        EXPECT_EQ(Call(c.name, c.args), c.expected) << c.name;
    // Both messages go in before a single update, so the key and the middle button count as
    // pressed on the same frame.
    Window_MessageProc(nullptr, WM_KEYDOWN, 'D', 1);
    Window_MessageProc(nullptr, WM_MBUTTONDOWN, 0, 0);
    IO_Update();
    // The special values turn round once something is held: key 1 and button -1 now give 1, and
    // key 0 gives 0.
    const Case busy[] = {
        {"keyboard_check", {'D'}, 1},         {"keyboard_check", {1}, 1},        {"keyboard_check", {0}, 0},
        {"keyboard_check_pressed", {1}, 1},   {"mouse_check_button", {3}, 1},    {"mouse_check_button", {-1}, 1},
        {"mouse_check_button_pressed", {-1}, 1},
    };
    for (const Case& c : busy)
        EXPECT_EQ(Call(c.name, c.args), c.expected) << c.name;
    // Clearing works at once, with no update in between. Button -1 covers any button, so the
    // middle one, checked as 3, is let go too.
    Call("keyboard_clear", {'D'});
    EXPECT_EQ(Call("keyboard_check", {'D'}), 0);
    Call("mouse_clear", {-1});
    EXPECT_EQ(Call("mouse_check_button", {3}), 0);
}

// Arguments are read first to last: when none holds a number, the error
// names the first.
TEST_F(InputBuiltins, KeyMapArgumentsAreReadFirstToLast) {
    const std::string error =
        builtintest::CallCatching("keyboard_set_map", {valuetest::Str("x"), valuetest::Str("y")}).error;
    // The space after the 1 keeps the search from matching a longer number such as 10.
    EXPECT_NE(error.find("keyboard_set_map argument 1 "), std::string::npos) << error;
}

TEST_F(InputBuiltins, GestureSettingsReadBackAsSet) {
    // Read before any setter runs, so this is the default. Times pass in and out as seconds but
    // are kept as whole microseconds: 0.3 is stored as 300000.
    EXPECT_DOUBLE_EQ(Call("gesture_get_drag_time"), 0.16);
    Call("gesture_double_tap_time", {0.3});
    EXPECT_DOUBLE_EQ(Call("gesture_get_double_tap_time"), 0.3);
    Call("gesture_drag_distance", {-1});
    EXPECT_FLOAT_EQ(static_cast<float>(Call("gesture_get_drag_distance")), -1.0f) << "stored unchanged";
    // The tap count is an on/off switch, read back as 1 or 0.
    EXPECT_EQ(Call("gesture_get_tap_count"), 1);
    Call("gesture_tap_count", {0});
    EXPECT_EQ(Call("gesture_get_tap_count"), 0);
    EXPECT_FALSE(Gesture_Settings().tapCount);
    // A time with no 64-bit microsecond count truncates as the machine does.
    Call("gesture_rotate_time", {1e300});
    // 1e300 seconds would be 1e306 microseconds, far outside 64 bits, and reads back as a negative
    // time of about -9.2e12 seconds.
    EXPECT_EQ(Gesture_Settings().rotateTime, INT64_MIN);
    EXPECT_DOUBLE_EQ(Call("gesture_get_rotate_time"), static_cast<double>(INT64_MIN) / 1000000.0);
}

} // namespace

// Without a display a key sent to the system's queue comes back through
// this program's own queue: pressed on the frame after the one that sent
// it, held until released, and Num Lock switched so the next read sees it.
TEST(SystemKeys, SentKeysAreReadOnALaterFrameAndNumLockSwitches) {
    GameHarness game;
    // Whether the names are present depends on which tests ran before, since InputBuiltins empties
    // the table in its TearDown.
    if (Builtin_FindByName("keyboard_key_press") < 0) InteractionFamily_Register();
    const int32_t o = game.Object("oTyper");
    std::vector<std::string> seen;
    game.On(o, 3, 0, [&](CInstance*, CInstance*) {
        const int32_t frame = game.FrameCount();
        const auto check = [](const char* name) {
            return builtintest::CallReal(name, {valuetest::Real('K')}) != 0;
        };
        // The state is logged before this frame's action below, so an action can show in the next
        // entry at the earliest.
        seen.push_back(std::to_string(frame) + (check("keyboard_check") ? " down" : " up") +
                       (check("keyboard_check_pressed") ? " pressed" : "") +
                       (check("keyboard_check_released") ? " released" : "") +
                       (builtintest::CallReal("keyboard_get_numlock", {}) != 0 ? " numlock" : ""));
        // The press sent on frame 1 gives "2 down pressed"; frame 3 is "down" alone, and the
        // release sent there gives "4 up released".
        if (frame == 1) builtintest::Call("keyboard_key_press", {valuetest::Real('K')});
        if (frame == 3) builtintest::Call("keyboard_key_release", {valuetest::Real('K')});
        if (frame == 4) builtintest::Call("keyboard_set_numlock", {valuetest::Real(1)});
        // Setting a state that already holds must not switch the lock again, so frame 6 still logs
        // "numlock". The 0 sent on frame 6 shows on frame 7.
        if (frame == 5) builtintest::Call("keyboard_set_numlock", {valuetest::Real(1)}); // already on
        if (frame == 6) builtintest::Call("keyboard_set_numlock", {valuetest::Real(0)});
    });
    game.Place(game.Room("r"), o, 0, 0);
    game.Start();
    game.Frames(8);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 up", "1 up", "2 down pressed", "3 down", "4 up released",
                                              "5 up numlock", "6 up numlock", "7 up"}));
}
