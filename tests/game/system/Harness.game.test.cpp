// The game harness's scripted input and captured frame on the generated
// game: keys and pads reach the built-ins game code calls in the frames they
// were scripted for, with their edges; frames go to the null device unless
// a test asks for pixels; a frame of the boot room is captured at the
// window's size.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Main.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Room_Runner.h"
#include "support/GameHarness.h"

namespace {

constexpr int32_t kVkRight = 39;
constexpr int32_t kGpFace1 = 32769;
constexpr int32_t kGpFace2 = 32770;
constexpr int32_t kGpAxisLH = 32785;

// A built-in called as game code calls it, between frames (the frame's
// input stays current until the next frame's update).
double Call(const char* name, std::initializer_list<double> values) {
    const int32_t index = Builtin_FindByName(name);
    EXPECT_GE(index, 0) << name;
    std::vector<ScriptValue> args(values.size());
    std::vector<ScriptValue*> pointers;
    size_t i = 0;
    for (double v : values) {
        ScriptValue_SetReal(&args[i], v);
        pointers.push_back(&args[i++]);
    }
    ScriptValue result;
    if (index >= 0)
        Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
    return result.Kind() == VALUE_REAL ? result.real : -1.0;
}

TEST(GameHarnessInput, ScriptedKeysAreHeldPressedAndReleasedInTheirFrames) {
    GameHarness game;
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    game.HoldKey(kVkRight, 2, 4);
    struct Expect {
        double right, rightPressed, rightReleased, z, zPressed, zReleased, any;
    };
    // 'Z' is pressed for frame 3 alone, while right is held.
    const Expect table[] = {
        {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 1, 0, 1},
        {1, 0, 0, 0, 0, 1, 1}, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    };
    for (int32_t frame = 0; frame < 7; ++frame) {
        if (frame == 3) game.PressKey('Z');
        ASSERT_EQ(game.FrameCount(), frame);
        game.Frame();
        const Expect& e = table[frame];
        EXPECT_EQ(Call("keyboard_check", {kVkRight}), e.right) << "frame " << frame;
        EXPECT_EQ(Call("keyboard_check_pressed", {kVkRight}), e.rightPressed) << "frame " << frame;
        EXPECT_EQ(Call("keyboard_check_released", {kVkRight}), e.rightReleased) << "frame " << frame;
        EXPECT_EQ(Call("keyboard_check", {'Z'}), e.z) << "frame " << frame;
        EXPECT_EQ(Call("keyboard_check_pressed", {'Z'}), e.zPressed) << "frame " << frame;
        EXPECT_EQ(Call("keyboard_check_released", {'Z'}), e.zReleased) << "frame " << frame;
        EXPECT_EQ(Call("keyboard_check", {1}), e.any) << "any key, frame " << frame;
    }
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST(GameHarnessInput, ScriptedPadsReachTheGamepadChecksInTheirFrames) {
    GameHarness game;
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    HostXPadState a;
    a.buttons = HOST_XPAD_A;
    a.thumbLX = 16384;
    HostXPadState b;
    b.buttons = HOST_XPAD_B;
    game.HoldPad(1, a, 1, 2);
    game.HoldPad(1, b, 2, 2);
    struct Expect {
        double face1, face1Pressed, face1Released, face2, axis;
    };
    // Frame 2 holds both buttons, and the later hold's centred stick.
    const Expect table[] = {
        {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0.5}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0},
    };
    for (int32_t frame = 0; frame < 5; ++frame) {
        game.Frame();
        const Expect& e = table[frame];
        EXPECT_EQ(Call("gamepad_is_connected", {1}), 1.0) << "frame " << frame;
        EXPECT_EQ(Call("gamepad_button_check", {1, kGpFace1}), e.face1) << "frame " << frame;
        EXPECT_EQ(Call("gamepad_button_check_pressed", {1, kGpFace1}), e.face1Pressed) << "frame " << frame;
        EXPECT_EQ(Call("gamepad_button_check_released", {1, kGpFace1}), e.face1Released) << "frame " << frame;
        EXPECT_EQ(Call("gamepad_button_check", {1, kGpFace2}), e.face2) << "frame " << frame;
        EXPECT_DOUBLE_EQ(Call("gamepad_axis_value", {1, kGpAxisLH}), e.axis) << "frame " << frame;
        EXPECT_EQ(Call("gamepad_button_check", {0, kGpFace1}), 0.0) << "an unscripted slot, frame " << frame;
    }
}

// Without DrawPixels the Draw events still run and their calls are logged,
// the null device counts what reaches it, and a capture or a pixel read by
// game code is a failure that says what to ask for.
TEST(GameHarnessDevice, TheNullDeviceTakesTheDrawsAndAPixelReadIsAFailure) {
    GameHarness game;
    game.LogCalls({"draw_text"});
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    game.Frames(2);
    const GfxNullRecord* record = game.NullDeviceRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_GT(record->draws, 0u);
    EXPECT_GE(record->vertices, record->draws);
    EXPECT_GT(record->clears, 0u);
    EXPECT_FALSE(game.TakeCalls("draw_text").empty()) << "the boot screen's Draw ran";
    EXPECT_NONFATAL_FAILURE(game.CaptureFrame(), "DrawPixels()");
    const double surface = Call("surface_create", {8, 8});
    Call("surface_getpixel", {surface, 0, 0});
    EXPECT_NONFATAL_FAILURE(game.Frame(), "pixels were read back");
    Call("surface_getpixel", {surface, 1, 1});
    game.Frame(); // reported once
    Call("surface_free", {surface});
}

TEST(GameHarnessCapture, ABootRoomFrameIsCapturedAtTheWindowSizeWithTheRoomDrawnIntoIt) {
    GameHarness game;
    // The boot step resets the display, and a frame with a display change
    // pending is not presented; the harness's frames do not apply display
    // changes, so the reset is kept out of this capture.
    game.StandInOver("display_reset", nullptr);
    game.DrawPixels();
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    EXPECT_TRUE(game.CaptureFrame().rgba.empty()) << "nothing presented yet";
    ASSERT_EQ(Room_Current(), 0);
    EXPECT_EQ(game.NullDeviceRecord(), nullptr) << "the software device";
    game.Frame();
    ASSERT_EQ(Room_Current(), 0) << "still the boot room";
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, g_GameData.windowWidth);
    ASSERT_EQ(frame.height, g_GameData.windowHeight);
    ASSERT_EQ(frame.rgba.size(), static_cast<size_t>(frame.width) * frame.height * 4);
    // Room colours are 0xBBGGRR.
    const auto colour = static_cast<uint32_t>(Room_Resource(0)->colour);
    const uint8_t rgb[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16)};
    size_t off = 0;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        if (frame.rgba[i] != rgb[0] || frame.rgba[i + 1] != rgb[1] || frame.rgba[i + 2] != rgb[2]) ++off;
    // The room renderer drew the boot object's screen over the room's colour.
    EXPECT_GT(off, 0u) << "only the room's colour: nothing was drawn";
}

} // namespace

namespace {

ScriptValue Real(double v) {
    ScriptValue out;
    ScriptValue_SetReal(&out, v);
    return out;
}

TEST(GameHarnessInstances, TheLogHasEveryInstanceMadeAndDestroyedWithItsFrameAndValues) {
    GameHarness game;
    game.LogInstances({"count"});
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    ASSERT_EQ(game.instanceLog.size(), 2u) << game.InstanceLogText();
    EXPECT_EQ(game.instanceLog[0].Text().rfind("-1 create on_game 100001 0 0 0 count=", 0), 0u)
        << game.instanceLog[0].Text();
    EXPECT_EQ(game.instanceLog[1].object, "audio_task");
    // The boot object makes the input manager in its first step; its count
    // is recorded as it stands when that frame ends.
    game.Frames(2);
    ASSERT_EQ(game.instanceLog.size(), 3u) << game.InstanceLogText();
    const GameHarness::InstanceRecord& input = game.instanceLog[2];
    EXPECT_TRUE(input.created);
    EXPECT_EQ(input.frame, 0);
    EXPECT_EQ(input.object, "input_task");
    EXPECT_EQ(game.instanceLog[0].values, std::vector<std::string>{"count=0"});
    CInstance* audio = game.InstancesOf("audio_task").at(0);
    Instance_DestroyWithEvents(audio);
    ASSERT_EQ(game.instanceLog.size(), 4u);
    EXPECT_EQ(game.instanceLog[3].Text().rfind("1 destroy audio_task 100002 0 0 0 count=", 0), 0u)
        << game.instanceLog[3].Text();
}

TEST(GameHarnessInstances, AnInertObjectsInstancesRunNoEventsButAreThere) {
    GameHarness game;
    // The audio manager reads what the boot object sets up: both stand still.
    game.Inert("on_game");
    game.Inert("audio_task");
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    game.Frames(3);
    ASSERT_EQ(game.InstancesOf("on_game").size(), 1u);
    EXPECT_TRUE(game.InstancesOf("input_task").empty()) << "its first step makes the input manager";
    CInstance* boot = game.InstancesOf("on_game")[0];
    game.Set(boot, "count", Real(7));
    game.Frame();
    EXPECT_EQ(game.Get(boot, "count").real, 7.0) << "its step does not count";
}

TEST(GameHarnessInput, TheMouseStandsWhereTheScriptPutsIt) {
    GameHarness game;
    game.MouseAt(200, 140, 1, 1);
    game.MouseAt(90, 30, 3, 5);
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    std::vector<double> xs;
    for (int i = 0; i < 5; ++i) {
        game.Frame();
        xs.push_back(Call("window_mouse_get_x", {}));
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 200, 200, 90, 90}));
    EXPECT_EQ(Call("window_mouse_get_y", {}), 30);
}

TEST(GameHarnessFrames, AFatalErrorInAFrameFailsTheTestWithItsText) {
    GameHarness game;
    // The boot object asks for the display's width every step.
    game.StandInOver("display_get_width", [](int, const ScriptValue*) {
        VM_Error("%s", "the display went away");
        return Real(0);
    });
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    bool goOn = true;
    EXPECT_NONFATAL_FAILURE(goOn = game.Frame(), "the display went away");
    EXPECT_FALSE(goOn);
}

} // namespace
