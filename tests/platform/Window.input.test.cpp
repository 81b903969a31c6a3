// A key sent to the real host window reaches keyboard_check in the next
// frame. Needs a display: it runs under a virtual X server in its own
// CTest entry, and skips elsewhere.
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

// The window settles (shown, focused) before anything is typed into it.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        Runner_PumpMessages();
        SDL_Delay(5);
    }
}

TEST(RealWindow, KeySentToTheWindowReachesKeyboardCheckNextFrame) {
    if (!std::getenv("DISPLAY")) {
        if (std::getenv("KK_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    HostWindow_Startup();
    ASSERT_TRUE(Window_Create(320, 200, "keys", false));
    ASSERT_FALSE(HostWindow_IsNull(Window_Handle())) << "a real window is open";
    IO_Init();
    Settle();
    IO_Update();
    EXPECT_FALSE(IO_KeyboardCheck('A'));

    ASSERT_TRUE(HostWindow_SimulateKey("A", true));
    ASSERT_TRUE(HostWindow_SimulateText("a"));
    ASSERT_TRUE(HostWindow_SimulateMouseButton(1, true, 12, 34));
    EXPECT_FALSE(IO_KeyboardCheck('A')) << "nothing changes before the frame";
    Runner_PumpMessages();
    IO_Update();
    EXPECT_TRUE(IO_KeyboardCheck('A'));
    EXPECT_TRUE(IO_KeyboardCheckPressed('A'));
    EXPECT_STREQ(IO_GetKeyboardString(), "a");
    EXPECT_TRUE(IO_MouseCheckPressed(0, 1));

    ASSERT_TRUE(HostWindow_SimulateKey("A", false));
    ASSERT_TRUE(HostWindow_SimulateMouseButton(1, false, 12, 34));
    Runner_PumpMessages();
    IO_Update();
    EXPECT_FALSE(IO_KeyboardCheck('A'));
    EXPECT_TRUE(IO_KeyboardCheckReleased('A'));
    EXPECT_TRUE(IO_MouseCheckReleased(0, 1));

    // Right Alt arrives as the generic and the right-hand key.
    ASSERT_TRUE(HostWindow_SimulateKey("Right Alt", true));
    Runner_PumpMessages();
    IO_Update();
    EXPECT_TRUE(IO_KeyboardCheck(VK_MENU));
    EXPECT_TRUE(IO_KeyboardCheck(VK_RMENU));
    ASSERT_TRUE(HostWindow_SimulateKey("Right Alt", false));
    Runner_PumpMessages();

    IO_End();
    Window_Destroy();
    HostWindow_Shutdown();
}

} // namespace
