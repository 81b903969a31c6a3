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

} // namespace
