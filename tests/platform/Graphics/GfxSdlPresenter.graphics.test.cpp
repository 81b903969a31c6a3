// The SDL2 window presenter under a real X server: a cleared frame must be
// what the server shows in the window. Runs under a virtual X server (see
// tests/CMakeLists.txt); without a display it is skipped, unless the run
// demands one.
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "platform/Graphics/GfxPresenters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(SdlPresenter, ClearedFrameReachesTheWindow) {
    if (!std::getenv("DISPLAY")) {
        if (std::getenv("KK_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    SDL_Window* window = GfxSdl_OpenWindow(96, 64);
    ASSERT_NE(window, nullptr);
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    Display_ResetSyncState();
    Graphics_SetFramePacing(60, 1);
    ASSERT_TRUE(GR_D3D_Init(window, 96, 64, DISPLAY_VSYNC));
    EXPECT_GT(Display_GetOutputWidth(), 0) << "a real display is an output";

    // The window may take a few frames to be mapped; keep presenting until
    // the server shows the colour or a couple of seconds pass.
    uint32_t rgb = 0;
    bool seen = false;
    for (int i = 0; i < 120 && !seen; ++i) {
        GfxSdl_PumpEvents();
        ASSERT_TRUE(GR_StartFrame());
        GR_D3D_Clear(0xFF2080E0u, 1.0f, 7); // red E0, green 80, blue 20
        ASSERT_TRUE(GR_EndFrame(true));
        seen = GfxSdl_ReadScreenPixel(window, 48, 32, &rgb) && rgb == 0xE08020u;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    EXPECT_TRUE(seen) << std::hex << "window shows 0x" << rgb;
    EXPECT_FALSE(Display_SyncFallback()) << "a window on a display has an output to wait on";
    uint32_t corner = 0;
    EXPECT_TRUE(GfxSdl_ReadScreenPixel(window, 0, 0, &corner));
    EXPECT_EQ(corner, 0xE08020u);

    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
    GfxSdl_CloseWindow(window);
}

} // namespace
