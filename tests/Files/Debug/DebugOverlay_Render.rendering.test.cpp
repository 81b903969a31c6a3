// The debug overlay's picture on the headless device: nothing without its
// flags, the timing strip's tick lines over the bars, the dark banner band,
// and the drawing state left as it was.
#include <gtest/gtest.h>

#include "Files/Debug/DebugOverlay_Render.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/Graphics_API/WinMetro/VertexBuilderM.h"
#include "Files/Runner/Caption.h"
#include "support/BackEndTestKit.h"

namespace {

class DebugOverlayPicture : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Clear(0xFFFFFFFFu);
        DebugOverlay_BeginFrame();
        DebugOverlay_BeginTiming(0xFFFF0000u, "Step");
        DebugOverlay_EndTiming();
    }
    void TearDown() override {
        // The overlay's text made the default font; it goes with the device.
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
};

TEST_F(DebugOverlayPicture, DrawsNothingWithoutItsFlags) {
    DebugOverlay_Render(0, 60.0f);
    for (int y : {0, 15, 47})
        for (int x : {0, 32, 63})
            EXPECT_EQ(Pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
}

TEST_F(DebugOverlayPicture, TimingStripHasItsTicksAndTheBannerDarkensTheTop) {
    const uint32_t blendBefore = StateManager::GetRenderState(12);
    DebugOverlay_Render(2, 60.0f);
    // Five white ticks from y 8 to 20 at quarters of the width, over the bars.
    for (int x : {0, 16, 32, 48})
        EXPECT_EQ(Pixel(x, 19) & 0xFFFFFFu, 0xFFFFFFu) << x;
    // Below the strip nothing changed.
    EXPECT_EQ(Pixel(40, 30) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(StateManager::GetRenderState(12), blendBefore);

    DebugOverlay_Render(1, 60.0f);
    // The band is 75% black over the top 100 rows (the whole 48 here).
    const uint32_t dark = Pixel(40, 30) & 0xFFu;
    EXPECT_GE(dark, 0x38u);
    EXPECT_LE(dark, 0x42u);
}

TEST(DebugOverlayClicks, CloseHidesTheBannerAndTheMenuSwitchesToggleTheirBits) {
    DebugOverlay_ResetClicks();
    uint32_t flags = 1 | 2 | 8;
    DebugOverlay_Click(&flags, 20, 15, 640, 360); // "FPS" switch
    EXPECT_EQ(flags, 1u | 8u);
    DebugOverlay_Click(&flags, 20, 35, 640, 360); // "AUDIO" switch
    EXPECT_EQ(flags, 1u | 8u | 16u);
    DebugOverlay_Click(&flags, 640 - 50, 90, 640, 360); // "CLOSE"
    EXPECT_EQ(flags, 16u);
}

TEST(DebugOverlayClicks, TheHiddenSequencesOpenTheMenuAndTheBannerAndAMissStartsOver) {
    DebugOverlay_ResetClicks();
    const int w = 100, h = 100; // one grid cell is 10 x 10 pixels
    auto at = [&](uint32_t* flags, int column, int row) { DebugOverlay_Click(flags, column * 10 + 5, row * 10 + 5, w, h); };
    uint32_t flags = 0;
    const int show[7][2] = {{0, 0}, {9, 0}, {0, 0}, {9, 0}, {0, 9}, {9, 9}, {4, 4}};
    for (int i = 0; i < 6; ++i)
        at(&flags, show[i][0], show[i][1]);
    at(&flags, 2, 7); // a miss
    EXPECT_EQ(flags, 0u);
    for (const auto& c : show)
        at(&flags, c[0], c[1]);
    EXPECT_EQ(flags, 1u);

    DebugOverlay_ResetClicks();
    const int menu[8][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {4, 4}, {0, 0}, {9, 9}, {4, 4}};
    for (const auto& c : menu)
        at(&flags, c[0], c[1]);
    EXPECT_EQ(flags, 1u | 8u);
}

} // namespace
