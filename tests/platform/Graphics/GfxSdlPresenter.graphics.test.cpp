// The SDL2 window presenter under a real X server: a cleared frame, and a
// frame stretched over the window from one of a half or a third of its
// size, must be what the server shows in the window. Runs under a virtual X server (see
// tests/CMakeLists.txt); without a display it is skipped, unless the run
// demands one.
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Room/Room_Draw.h"
#include "platform/Graphics/GfxPresenters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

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

// The application surface's stretch over a window a whole number of times
// its size goes to the display server at the surface's size: every pixel
// of the window is its texel's colour, as the frame's own nearest stretch
// makes it.
TEST(SdlPresenter, StretchedFrameReachesTheWindowTexelForTexel) {
    if (!std::getenv("DISPLAY")) {
        if (std::getenv("KK_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    constexpr int kW = 40, kH = 24;
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const int ww = kW * scale, wh = kH * scale;
        SDL_Window* window = GfxSdl_OpenWindow(ww, wh);
        ASSERT_NE(window, nullptr);
        Graphics_SetOutput([](const char*) {}, [](const char*) {});
        Display_ResetSyncState();
        Graphics_SetFramePacing(60, 1);
        ASSERT_TRUE(GR_D3D_Init(window, ww, wh, DISPLAY_VSYNC));
        const int32_t surface = Surface_Create(kW, kH, -1);
        ASSERT_GE(surface, 0);
        const uint64_t stretchesBefore = GfxSdl_ServerStretches();
        std::vector<uint8_t> texels;
        auto texel = [&](int x, int y) {
            const uint8_t* t = &texels[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
            return static_cast<uint32_t>(t[0]) << 16 | static_cast<uint32_t>(t[1]) << 8 | t[2];
        };
        // Until the window is mapped and shows the frame's last corner.
        bool shown = false;
        for (int i = 0; i < 120 && !shown; ++i) {
            GfxSdl_PumpEvents();
            ASSERT_TRUE(GR_StartFrame());
            // The window's frame is cleared first, as the room renderer
            // clears it.
            GR_D3D_Clear(0xFF000000u, 1.0f, 7);
            ASSERT_TRUE(Surface_SetTarget(0, surface));
            Draw_RectangleColour(0, 0, kW, kH, 0x2040FF, 0x40FF20, 0xFF2040, 0xFFFFFF, false);
            Surface_ResetTarget();
            Room_DrawApplicationSurface(surface, 0, 0, static_cast<float>(ww), static_cast<float>(wh), false, true);
            ASSERT_TRUE(GR_EndFrame(true));
            texels = Surface_ReadPixels(surface, 0, 0, kW, kH);
            ASSERT_EQ(texels.size(), static_cast<size_t>(kW * kH * 4));
            uint32_t rgb = 0;
            shown = GfxSdl_ReadScreenPixel(window, ww - 1, wh - 1, &rgb) && rgb == texel(kW - 1, kH - 1);
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        ASSERT_TRUE(shown);
        EXPECT_GT(GfxSdl_ServerStretches(), stretchesBefore) << "the display server stretched the frames";
        EXPECT_NE(texel(0, 0), texel(kW - 1, kH - 1)) << "the frame's texels differ";
        int wrong = 0;
        for (int y = 0; y < wh; ++y)
            for (int x = 0; x < ww; ++x) {
                uint32_t rgb = 0;
                const bool read = GfxSdl_ReadScreenPixel(window, x, y, &rgb);
                if (read && rgb == texel(x / scale, y / scale)) continue;
                if (++wrong <= 3)
                    ADD_FAILURE() << std::hex << "pixel (" << std::dec << x << ", " << y << ") shows 0x" << std::hex
                                  << rgb << ", its texel is 0x" << texel(x / scale, y / scale);
            }
        EXPECT_EQ(wrong, 0);

        Surface_Free(surface, true);
        GR_Shutdown();
        Graphics_SetOutput(nullptr, nullptr);
        GfxSdl_CloseWindow(window);
    }
}

} // namespace
