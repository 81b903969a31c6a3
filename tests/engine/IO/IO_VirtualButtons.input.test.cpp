// Virtual buttons from the built-ins: the edges they add to the frame's
// state as the pointer enters, stays and leaves. Those of "options.ini"
// are read as the program starts (tests/engine/Runner/StartUpHooks).
#include "engine/IO/IO_VirtualButtons.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cstring>
#include <utility>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/Function/Function_Game.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/LoadGame.h"
#include "engine/IO/IO_Window.h"
#include "engine/Room/Room_Runner.h"
#include "platform/Window.h"
#include "support/GameHarness.h"

namespace {

class VirtualButtons : public ::testing::Test {
protected:
    void SetUp() override {
        ConstantTable_RegisterBuiltins();
        IO_Init();
        IO_Update();
    }
    void TearDown() override {
        IO_End();
        ConstantTable_Clear();
    }
    // One frame with the left button held at (x, y), or released.
    void Frame(bool down, int x = 0, int y = 0) {
        const int64_t at = (static_cast<int64_t>(y) << 16) | x;
        if (down) Window_MessageProc(nullptr, WM_MOUSEMOVE, 0, at);
        if (down && !held) Window_MessageProc(nullptr, WM_LBUTTONDOWN, 0, at);
        if (!down && held) Window_MessageProc(nullptr, WM_LBUTTONUP, 0, at);
        held = down;
        IO_SnapshotTouches();
        IO_Update();
    }
    bool held = false;
};

TEST_F(VirtualButtons, OnlyTheFirstThirtyTwoButtonsCanBeHit) {
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(IO_AddVirtualKey(1000, 1000, 1, 1, 'X'), i + 1);
    EXPECT_EQ(IO_AddVirtualKey(0, 0, 100, 100, 'Z'), 33);
    Frame(true, 5, 5);
    EXPECT_FALSE(IO_KeyPressed('Z'));
    IO_DeleteVirtualButton(0);
    EXPECT_EQ(IO_AddVirtualKey(0, 0, 100, 100, 'Y'), 1) << "a deleted record is reused first";
    Frame(true, 5, 5);
    Frame(true, 5, 5);
    EXPECT_TRUE(IO_KeyDown('Y'));
    IO_ClearVirtualButtons();
    EXPECT_EQ(IO_FindFreeVirtualKey(), 0) << "a room change leaves no button";
}

// A saved block replaces the table whole, its record count included: a
// block of two records leaves a table of two.
TEST_F(VirtualButtons, ASavedBlockReplacesTheTableWithItsCount) {
    const int32_t id = Buffer_Create(64, 1, 1);
    IBuffer* buffer = Buffer_Get(id);
    ASSERT_NE(buffer, nullptr);
    SaveBuffer_WriteS32(buffer, 852);
    SaveBuffer_WriteS32(buffer, 2);
    for (int16_t i = 0; i < 2; ++i) {
        for (int16_t half : {int16_t(i == 0 ? VBUTTON_IN_USE : 0), i}) {
            ScriptValue_SetReal(&buffer->value, half);
            buffer->Write(BUFFER_S16, &buffer->value);
        }
        for (int32_t v : {0, 0, 100, 100, 100, 100, 0, 0, int32_t('Q'), 0})
            SaveBuffer_WriteS32(buffer, v);
    }
    buffer->Seek(0, 0);
    ASSERT_TRUE(IO_LoadVirtualButtons(buffer));
    EXPECT_EQ(IO_AddVirtualKey(0, 0, 10, 10, 'R'), 2) << "record 1 was free";
    EXPECT_EQ(IO_AddVirtualKey(0, 0, 10, 10, 'S'), -1) << "the table has two records";
    EXPECT_EQ(IO_VirtualButtonRecord(2), nullptr);
    Frame(true, 5, 5);
    Frame(true, 5, 5);
    EXPECT_TRUE(IO_KeyDown('Q'));
    EXPECT_TRUE(IO_KeyDown('R'));
    // A block of more records than the table holds is refused, the table kept.
    buffer->Seek(0, 0);
    SaveBuffer_WriteS32(buffer, 852);
    SaveBuffer_WriteS32(buffer, 129);
    buffer->Seek(0, 0);
    EXPECT_FALSE(IO_LoadVirtualButtons(buffer));
    EXPECT_NE(IO_VirtualButtonRecord(1), nullptr);
    Buffer_Delete(id);
}

// A button placed and sized at the ends of the int range has its far edges
// held there: a press anywhere else finds it not.
TEST_F(VirtualButtons, EdgesPastTheRangeOfPixelsAreHeldAtItsEnds) {
    ASSERT_EQ(IO_AddVirtualKey(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 'Q'), 1);
    ASSERT_EQ(IO_AddVirtualKey(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 'R'), 2);
    EXPECT_EQ(IO_VirtualButtonRecord(0)->right, INT32_MIN);
    EXPECT_EQ(IO_VirtualButtonRecord(1)->bottom, INT32_MAX);
    Frame(true, 5, 5);
    EXPECT_FALSE(IO_KeyDown('Q'));
    EXPECT_FALSE(IO_KeyDown('R'));
    IO_ClearVirtualButtons();
}

// The buttons read the pointer as it was when the frame began: a click
// that comes in while the frame waits for its time is the keyboard and
// mouse state's at once, the buttons' only in the next frame.
TEST_F(VirtualButtons, ThePointerIsTakenAsTheFrameBegins) {
    ASSERT_EQ(IO_AddVirtualKey(0, 0, 100, 100, 'V'), 1);
    IO_TouchPoints()[0] = TouchPoint{}; // no pointer is down before the frame
    IO_SnapshotTouches();
    // The pointer moves there first, as a real click does: the press alone
    // keeps the position an earlier test left.
    Window_MessageProc(nullptr, WM_MOUSEMOVE, 0, (5 << 16) | 5);
    Window_MessageProc(nullptr, WM_LBUTTONDOWN, 0, (5 << 16) | 5);
    IO_Update();
    EXPECT_TRUE(IO_MouseButtonPressed(1, 0));
    EXPECT_FALSE(IO_KeyPressed('V'));
    IO_SnapshotTouches();
    IO_Update();
    EXPECT_TRUE(IO_KeyPressed('V'));
}

// A shown button is drawn over the frame as opaque white, on the pixels it
// covers and no further, whatever the draw alpha (the game's picture around
// it is no pure white).
TEST(VirtualButtonsInAGame, AShownButtonIsDrawnOpaqueWhiteOnItsOwnPixels) {
    GameHarness game;
    game.DrawPixels();
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    ASSERT_TRUE(Window_Create(g_GameData.windowWidth, g_GameData.windowHeight, "", true));
    game.Frames(3);
    ASSERT_GT(game.CaptureFrame().width, 16);
    const int32_t id = IO_AddVirtualKey(0, 0, 8, 8, 'V');
    IO_ShowVirtualKey(id, true);
    Draw_SetAlpha(0.25f);
    game.Frame();
    const GameHarness::Capture after = game.CaptureFrame();
    auto at = [](const GameHarness::Capture& c, int x, int y) {
        uint32_t p;
        std::memcpy(&p, &c.rgba[(static_cast<size_t>(y) * c.width + x) * 4], 4);
        return p;
    };
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{0, 7}, std::pair{7, 7}})
        EXPECT_EQ(at(after, x, y), 0xFFFFFFFFu) << x << "," << y;
    for (const auto& [x, y] : {std::pair{8, 3}, std::pair{3, 8}, std::pair{8, 8}})
        EXPECT_NE(at(after, x, y), 0xFFFFFFFFu) << x << "," << y;
    // A GUI half the window's size draws the button twice as large.
    Platform_GUISettings().width = g_GameData.windowWidth / 2;
    Platform_GUISettings().height = g_GameData.windowHeight / 2;
    game.Frame();
    const GameHarness::Capture scaled = game.CaptureFrame();
    EXPECT_EQ(at(scaled, 15, 15), 0xFFFFFFFFu);
    EXPECT_NE(at(scaled, 16, 3), 0xFFFFFFFFu);
    Platform_GUISettings() = GUISettings{};
    Draw_SetAlpha(1.0f);
    Window_Destroy();
}

TEST(VirtualButtonsInAGame, ARoomChangeLeavesNoButton) {
    GameHarness game;
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    game.Frame();
    ASSERT_EQ(IO_AddVirtualKey(0, 0, 100, 100, 'V'), 1);
    ASSERT_EQ(IO_AddVirtualKey(200, 0, 100, 100, 'W'), 2);
    // A click before a frame is the buttons' in that frame.
    const int32_t next = game.FrameCount();
    game.MouseAt(5, 5, next, next);
    game.HoldMouse(1, next, next);
    game.Frame();
    EXPECT_TRUE(IO_KeyPressed('V'));
    game.Frame();
    EXPECT_TRUE(IO_KeyReleased('V'));
    Room_Goto(Room_Current()); // the room ends and starts again
    game.Frames(2);
    EXPECT_EQ(IO_FindFreeVirtualKey(), 0) << "a button outlived its room";
    EXPECT_EQ(IO_VirtualButtonRecord(1)->flags, 0);
}

} // namespace
