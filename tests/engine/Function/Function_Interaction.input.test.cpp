// The input built-ins as game code calls them: the key and button rules
// with their special values, and the gesture settings.
#include "engine/Function/Function_Interaction.h"

#include <gtest/gtest.h>

#include "engine/Code/Code_Function.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "platform/Window.h"

namespace {

class InputBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        InteractionFamily_Register();
        IO_Init();
        IO_Update();
    }
    void TearDown() override {
        IO_End();
        Builtin_Clear();
        Gesture_Settings() = GestureSettings{};
    }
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
    const Case idle[] = {
        {"keyboard_check", {0}, 1},        {"keyboard_check", {1}, 0},         {"keyboard_check_pressed", {0}, 1},
        {"keyboard_check", {256}, 0},      {"keyboard_check", {-5}, 0},        {"mouse_check_button", {0}, 1},
        {"mouse_check_button", {-1}, 0},
    };
    for (const Case& c : idle)
        EXPECT_EQ(Call(c.name, c.args), c.expected) << c.name;
    Window_MessageProc(nullptr, WM_KEYDOWN, 'D', 1);
    Window_MessageProc(nullptr, WM_MBUTTONDOWN, 0, 0);
    IO_Update();
    const Case busy[] = {
        {"keyboard_check", {'D'}, 1},         {"keyboard_check", {1}, 1},        {"keyboard_check", {0}, 0},
        {"keyboard_check_pressed", {1}, 1},   {"mouse_check_button", {3}, 1},    {"mouse_check_button", {-1}, 1},
        {"mouse_check_button_pressed", {-1}, 1},
    };
    for (const Case& c : busy)
        EXPECT_EQ(Call(c.name, c.args), c.expected) << c.name;
    Call("keyboard_clear", {'D'});
    EXPECT_EQ(Call("keyboard_check", {'D'}), 0);
    Call("mouse_clear", {-1});
    EXPECT_EQ(Call("mouse_check_button", {3}), 0);
}

TEST_F(InputBuiltins, GestureSettingsReadBackAsSet) {
    EXPECT_DOUBLE_EQ(Call("gesture_get_drag_time"), 0.16);
    Call("gesture_double_tap_time", {0.3});
    EXPECT_DOUBLE_EQ(Call("gesture_get_double_tap_time"), 0.3);
    Call("gesture_drag_distance", {-1});
    EXPECT_FLOAT_EQ(static_cast<float>(Call("gesture_get_drag_distance")), -1.0f) << "stored unchanged";
    EXPECT_EQ(Call("gesture_get_tap_count"), 1);
    Call("gesture_tap_count", {0});
    EXPECT_EQ(Call("gesture_get_tap_count"), 0);
    EXPECT_FALSE(Gesture_Settings().tapCount);
}

} // namespace
