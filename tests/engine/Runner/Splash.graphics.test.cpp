// The splash picture fitted into the window with its aspect ratio kept
// (the margins stay as cleared), and no splash at all in head-less runs.
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Runner/Splash.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "support/BackEndTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Splash = BackEndFrame;

GRTexture* Red(int width, int height) {
    std::vector<uint32_t> texels(static_cast<size_t>(width * height), 0xFF0000FFu);
    return Texture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(texels.data()), width, height, nullptr);
}

TEST_F(Splash, APictureIsFittedBetweenMarginsOfTheClearedWindow) {
    struct Case {
        int width, height;            // the picture
        std::vector<int> black, red;  // x (row 24) or y (column 32) samples
        bool across;
    };
    // The window is 64 x 48 (4:3): a square leaves 8 columns on each side,
    // a 4:1 picture 16 rows above and below.
    const Case cases[] = {{4, 4, {2, 61}, {10, 32, 53}, true}, {16, 4, {4, 43}, {17, 24, 30}, false}};
    for (const Case& c : cases) {
        Clear(0xFF000000u);
        GRTexture* t = Red(c.width, c.height);
        Splash_DrawFrame(t, kWidth, kHeight);
        auto at = [&](int n) { return Pixel(c.across ? n : 32, c.across ? 24 : n) & 0xFFFFFFu; };
        for (int n : c.black)
            EXPECT_EQ(at(n), 0u) << c.width << "x" << c.height << " at " << n;
        for (int n : c.red)
            EXPECT_EQ(at(n), 0x0000FFu) << c.width << "x" << c.height << " at " << n;
        Texture_Destroy(t);
    }
}

TEST_F(Splash, AHeadlessRunShowsNone) {
    Clear(0xFFFFFFFFu);
    const bool headless = g_CommandLine.headless;
    const uint32_t flags = g_GameHeader.infoFlags;
    g_CommandLine.headless = true;
    g_GameHeader.infoFlags |= 1u << 16;
    Runner_ShowSplash();
    EXPECT_EQ(Pixel(32, 24) & 0xFFFFFFu, 0xFFFFFFu);
    g_CommandLine.headless = headless;
    g_GameHeader.infoFlags = flags;
}

} // namespace
