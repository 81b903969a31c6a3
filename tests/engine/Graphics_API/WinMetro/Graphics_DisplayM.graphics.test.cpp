// Start-up, present and recovery of the graphics device on the headless
// (memory) presenter: what the window would show is what the memory
// presenter kept.
#include "engine/Runner/Timing.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Graphics/GfxPresenters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The output hooks capture nothing, so they need strings of static storage to append to. Both grow
// through a test until it clears them.
std::string g_printed;
std::string g_boxes;

// Each search starts one character after the last match, so overlapping matches would count too.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct Display : ::testing::Test {
    // The device profile, null display, sync state and pacing outlive a test, so each is put back
    // to a known start here. A test that wants another display or profile sets it before
    // GR_D3D_Init.
    void SetUp() override {
        g_printed.clear();
        g_boxes.clear();
        Graphics_SetOutput([](const char* t) { g_printed += t; }, [](const char* t) { g_boxes += t; });
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
        Display_ResetSyncState();
        Display_SetChangeCountdown(0);
        Graphics_SetFramePacing(60, 1);
        Graphics_SetWindowActive(true);
    }
    // The shutdown comes first, while the hooks are still in place, so that anything it prints
    // still goes to the strings. It also runs after tests that have shut down themselves or never
    // had a device.
    void TearDown() override {
        GR_Shutdown();
        Graphics_SetOutput(nullptr, nullptr);
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
    }
    static CMemoryPresenter& Presenter() {
        // Needs a started device. The cast to a reference throws if the presenter is of another
        // kind, which fails the test instead of reading the wrong object.
        return dynamic_cast<CMemoryPresenter&>(*GR_D3D_SwapChain()->GetPresenter());
    }
    // A failed ASSERT in here leaves only this helper; the test that called it goes on, but is
    // marked as failed.
    static void Frame(uint32_t colour) {
        ASSERT_TRUE(GR_StartFrame());
        GR_D3D_Clear(colour, 1.0f, 7);
        ASSERT_TRUE(GR_EndFrame(true));
    }
    // Takes the colour as ARGB, while Frame takes red in the lowest byte, so the two differ by a
    // swap of red and blue.
    static void ExpectWholeImage(uint32_t argb) {
        CMemoryPresenter& p = Presenter();
        // Without this an image of no width would pass, as the loops would compare nothing.
        ASSERT_GT(p.Width(), 0u);
        // Looks at every seventh pixel in both directions, starting at the corner, which is enough
        // for a flat colour.
        for (uint32_t y = 0; y < p.Height(); y += 7)
            for (uint32_t x = 0; x < p.Width(); x += 7)
                ASSERT_EQ(p.PixelArgb(x, y), argb) << x << "," << y;
    }
};

TEST_F(Display, HeadlessStartUpUsesTheFallbackDevice) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
    EXPECT_EQ(g_printed, "DirectX11: Using warp device\n");
    EXPECT_EQ(g_boxes, "");
    EXPECT_TRUE(Display_DeviceReady());
    EXPECT_EQ(GR_D3D_FeatureLevel(), GfxFeatureLevel::Level_11_1);
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().width, 640u);
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().height, 480u);
    int w, h;
    GR_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(Display_GetColourDepth(), 32);
    EXPECT_EQ(Display_GetAntialiasMask(), 0) << "one sample per pixel only";
    // The mask offers no sample counts, so the request for 4 has to leave the setting at 0.
    Display_SetAntialias(4);
    EXPECT_EQ(Display_GetAntialias(), 0);
    EXPECT_NE(GR_GetWhiteTexture(), -1);
}

// Of the depths tried only 16 is accepted; 8 and 24 make the start-up fail with a message box.
TEST_F(Display, StartUpChecksTheDesktopColourDepth) {
    for (int bits : {8, 24, 16}) {
        GfxNullDisplay display;
        display.bitsPerPixel = bits;
        GfxDisplay_SetNullDisplay(display);
        // Cleared for each depth, or the box of an earlier round would still be there when 16 bits
        // should show none.
        g_boxes.clear();
        bool ok = GR_D3D_Init(nullptr, 320, 200, 0);
        EXPECT_EQ(ok, bits == 16) << bits;
        EXPECT_EQ(g_boxes.empty(), bits == 16) << bits;
        if (!ok) {
            EXPECT_EQ(g_boxes,
                      "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please "
                      "change this in your display properties and run again.");
        }
        GR_Shutdown();
    }
}

TEST_F(Display, TheClearedFrameIsWhatIsPresented) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 64, 40, DISPLAY_VSYNC));
    Frame(0xFF3366CCu); // red CC, green 66, blue 33
    EXPECT_EQ(Presenter().Presents(), 1u);
    ExpectWholeImage(0xFFCC6633u);
    // GR_GetPixel answers in the byte order of the clear, not in that of the presenter.
    EXPECT_EQ(GR_GetPixel(5, 5), 0xFF3366CCu);
    // The alpha is presented as it was cleared, not forced to opaque.
    Frame(0x80000000u);
    ExpectWholeImage(0x80000000u);
    // The presenter took each frame over: only the read of the back buffer
    // after the present brought its texels back, the clears brought none.
    for (uint32_t colour : {0xFF102030u, 0xFF405060u})
        Frame(colour);
    ExpectWholeImage(0xFF605040u);
    // The one copy is from the GR_GetPixel after the first frame. It is checked before the next
    // read, which comes after a present again and could add another.
    EXPECT_EQ(Texture_BackBuffer()->TakeBackCopies(), 1u);
    EXPECT_EQ(GR_GetPixel(1, 1), 0xFF405060u);
}

TEST_F(Display, MissingOutputFallsBackToSleepTimingOnce) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, DISPLAY_VSYNC));
    for (int i = 0; i < 4; ++i)
        Frame(0xFF000000u);
    // Four frames run without an output, but the message may come only once.
    EXPECT_EQ(
        Count(g_printed,
              "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n"),
        1);
    EXPECT_TRUE(Display_SyncFallback());
    EXPECT_EQ(GR_D3D_SwapChain()->LastSyncInterval(), 1u)
        << "sleep-based timing presents with the vsync flag";
    // Turning vsync off takes effect at the next present, hence the extra frame before the
    // interval is read.
    Display_SetVsync(false);
    Frame(0xFF000000u);
    EXPECT_EQ(GR_D3D_SwapChain()->LastSyncInterval(), 0u);
}

TEST_F(Display, FramesOnAnOutputWaitForTheVerticalBlank) {
    GfxNullDisplay display;
    display.isOutput = true;
    display.compositorRate = 60.0f;
    GfxDisplay_SetNullDisplay(display);
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, DISPLAY_VSYNC));
    // The presenter exists only once the device has started, so it is placed on the output after
    // GR_D3D_Init.
    Presenter().SetDisplayIndex(0);
    for (int i = 0; i < 4; ++i)
        Frame(0xFF000000u);
    EXPECT_EQ(g_printed.find("Vsync"), std::string::npos);
    EXPECT_FALSE(Display_SyncFallback());
    EXPECT_EQ(GR_D3D_SwapChain()->LastSyncInterval(), 1u);
    // A frame already past its deadline neither sleeps nor waits.
    Timing_Sleep(40000);
    int64_t start = Timing_Microseconds();
    EXPECT_TRUE(Display_AlternateSyncWait());
    // The limit is 10 ms, less than one 60 Hz frame of about 16.7 ms, so a wait for a whole frame
    // would fail here.
    EXPECT_LT(Timing_Microseconds() - start, 10000);
}

TEST_F(Display, SlowVerticalBlanksSwitchToSleepTiming) {
    // The output's blank comes at 10 Hz while pacing expects 60 Hz, so most
    // waits run past 1.1 blanks.
    GfxNullDisplay display;
    display.isOutput = true;
    display.refreshRate = 10;
    GfxDisplay_SetNullDisplay(display);
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, DISPLAY_VSYNC));
    Presenter().SetDisplayIndex(0);
    const std::string message = "Vsync wait times out of bounds - reverting to sleep based timing\n";
    // Stops as soon as the fallback is on. 300 is only a bound, so that a switch that never comes
    // fails the check below instead of hanging.
    for (int i = 0; i < 300 && !Display_SyncFallback(); ++i)
        Display_AlternateSyncWait();
    EXPECT_TRUE(Display_SyncFallback());
    EXPECT_EQ(Count(g_printed, message), 1);
    // After the switch the rate reported is the 60 of the pacing, not the output's 10.
    EXPECT_FLOAT_EQ(Display_GetRefreshRate(), 60.0f);
}

// 59.94 against 60 gives 59.94, and 144 against 60 gives 60, whichever of the two sources holds
// the smaller value.
TEST_F(Display, RefreshRateTakesTheSmallerOfCompositorAndMonitor) {
    struct Case {
        float compositor;
        int monitor;
        float expect;
    } cases[] = {{59.94f, 60, 59.94f}, {60.0f, 144, 60.0f}, {144.0f, 60, 60.0f}};
    for (const Case& c : cases) {
        GfxNullDisplay display;
        display.isOutput = true;
        display.compositorRate = c.compositor;
        display.refreshRate = c.monitor;
        GfxDisplay_SetNullDisplay(display);
        // The loop starts several devices within one test, so the sync state is reset here as
        // SetUp does between tests.
        Display_ResetSyncState();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, 0));
        Presenter().SetDisplayIndex(0);
        // The output is assigned after the start-up, so the rate has to be worked out again before
        // it is read.
        Display_UpdateRefreshRate();
        EXPECT_FLOAT_EQ(Display_GetRefreshRate(), c.expect) << c.compositor << " " << c.monitor;
        GR_Shutdown();
    }
}

TEST_F(Display, FallbackEndsWithADisplayChangeOrAMoveToAMonitor) {
    // On the real clock a slow machine makes the second frame late, and a
    // late frame presents at once without reaching the fallback.
    Timing_SetVirtualClock(true, 1000000);
    // A failed ASSERT returns from the test at once; the destructor puts the real clock back on
    // that path too, so later tests do not run on the virtual one.
    struct RealClockAgain {
        ~RealClockAgain() { Timing_SetVirtualClock(false); }
    } realClockAgain;
    GfxNullDisplay display;
    display.isOutput = true;
    GfxDisplay_SetNullDisplay(display);
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, DISPLAY_VSYNC));
    Frame(0xFF000000u); // on no display: falls back
    ASSERT_TRUE(Display_SyncFallback());
    // The first way out of the fallback. The presenter is still on no display, so the next frame
    // falls back again, which sets up the second way.
    ASSERT_TRUE(GR_ApplyDisplayChange());
    EXPECT_FALSE(Display_SyncFallback());
    Frame(0xFF000000u);
    ASSERT_TRUE(Display_SyncFallback());
    // The second way: the presenter gets a monitor, and the refresh rate update that follows ends
    // the fallback.
    Presenter().SetDisplayIndex(0);
    Display_UpdateRefreshRate();
    EXPECT_FALSE(Display_SyncFallback());
}

TEST_F(Display, LateFrameWithoutVBlankCountingPresentsImmediately) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, 0));
    // Replaces the pacing from SetUp, whose second argument was 1.
    Graphics_SetFramePacing(60, 0);
    Frame(0xFF000000u);
    EXPECT_EQ(GR_D3D_SwapChain()->LastSyncInterval(), 0u);
    EXPECT_FALSE(Display_SyncFallback()) << "no wait was asked for, so no output was looked for";
}

TEST_F(Display, DeviceRemovedAtPresentRecoversAndTheNextFrameIsCleared) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 48, 32, 0));
    Frame(0xFF0000FFu);
    // The serial number is kept rather than the device, since the recovery replaces the device.
    uint32_t before = GR_D3D_Device()->GetSerial();
    GR_D3D_SwapChain()->RemoveDeviceAtNextPresent(GFX_ERROR_DEVICE_REMOVED);
    // The loss is not passed on to the caller: Frame still expects GR_EndFrame to answer true.
    Frame(0xFF00FF00u); // lost at present
    ASSERT_TRUE(GR_D3D_Device());
    EXPECT_NE(GR_D3D_Device()->GetSerial(), before);
    EXPECT_TRUE(Display_DeviceReady());
    // Once for the start-up and once for the device made by the recovery.
    EXPECT_EQ(Count(g_printed, "DirectX11: Using warp device\n"), 2);
    EXPECT_EQ(g_boxes, "");
    Frame(0xFFFF0000u);
    // Cleared with blue in the high colour byte, which is the low byte in ARGB. The new device
    // must show this frame, not what the lost one held.
    ExpectWholeImage(0xFF0000FFu);
}

TEST_F(Display, FullScreenOnAHeadlessDisplayIsNotApplied) {
    GfxNullDisplay display;
    display.width = 800;
    display.height = 600;
    GfxDisplay_SetNullDisplay(display);
    ASSERT_TRUE(GR_D3D_Init(nullptr, 320, 240, DISPLAY_FULLSCREEN));
    EXPECT_EQ(Count(g_printed, "Couldn't set app to fullscreen as it's occluded by something. Will try again "
                               "later...\n"),
              1);
    // The wish is remembered although it could not be carried out, which is why wanted and active
    // differ.
    EXPECT_TRUE(Display_FullscreenWanted());
    EXPECT_FALSE(Display_FullscreenActive());
    // The size is that of the 800 x 600 null display, not the 320 x 240 asked for at start-up.
    EXPECT_EQ(Display_GetWidth(), 800);
    EXPECT_EQ(Display_GetHeight(), 600);
    EXPECT_FALSE(Display_ChangeSettings(1024, 768, 60, 32));
    EXPECT_FALSE(Display_TestSettings(1024, 768, 60, 32));
}

TEST_F(Display, WindowResizeThroughTheDisplayChange) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 320, 240, 0));
    // Only notes the size; GR_ApplyDisplayChange does the resizing.
    Display_SetPendingWindowSize(400, 300);
    ASSERT_TRUE(GR_ApplyDisplayChange());
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().width, 400u);
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().height, 300u);
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().bufferCount, 2u);
    // Each a line of its own.
    EXPECT_NE(g_printed.find("Resizing swap chain...\n"), std::string::npos) << g_printed;
    EXPECT_NE(g_printed.find("Resizing window...\n"), std::string::npos) << g_printed;
    // Centred on the 1920 x 1080 null display.
    EXPECT_EQ(Presenter().PlacedX(), 760);
    EXPECT_EQ(Presenter().PlacedY(), 390);
    Frame(0xFF00FFFFu);
    // The presenter takes its new size from a presented frame, so it is read after one.
    EXPECT_EQ(Presenter().Width(), 400u);
    ExpectWholeImage(0xFFFFFF00u);
}

TEST_F(Display, NothingIsPresentedWhileADisplayChangeIsDue) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, 0));
    Display_SetChangeCountdown(1);
    // The frame functions still answer true while the countdown runs; only the present is left
    // out.
    Frame(0xFFFFFFFFu);
    EXPECT_EQ(GR_D3D_SwapChain()->PresentCount(), 0u);
    Display_SetChangeCountdown(0);
}

TEST_F(Display, DevicePathsPrintWhichDeviceIsUsed) {
    GfxDeviceProfile profile;
    profile.hardwareAvailable = true;
    profile.highestLevel = GfxFeatureLevel::Level_11_0;
    Gfx_SetDeviceProfile(profile);
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, 0));
    EXPECT_EQ(g_printed, "DirectX11: Using hardware device\n");
    // The level comes from the profile, where the fallback device of the other tests reports 11_1.
    EXPECT_EQ(GR_D3D_FeatureLevel(), GfxFeatureLevel::Level_11_0);
    // 16384 is the largest 2D texture side at feature level 11_0.
    EXPECT_EQ(Texture_GetMaxSize(), 16384);
}

TEST_F(Display, FailedCallReport) {
    ASSERT_TRUE(GR_D3D_Init(nullptr, 32, 32, 0));
    // A result that is not a failure must leave no report.
    GR_D3D_ReportHResult(GFX_OK, "Ok->Call", "x.cpp", 1);
    EXPECT_EQ(g_boxes, "");
    // The path mixes both kinds of slash, and only the name after the last one may appear in the
    // report.
    GR_D3D_ReportHResult(GFX_E_INVALIDARG, "Foo->Bar", "C:\\src/Graphics\\TexturesM.cpp", 77);
    EXPECT_EQ(
        g_boxes,
        "Win32 function failed: HRESULT: 0x80070057\n\nCall: Foo->Bar at line 77 in file TexturesM.cpp");
    // Emptied so that the checks below see only boxes shown after the device was lost.
    g_boxes.clear();
    // A device loss is reported once, on the console, and silences the rest.
    GR_D3D_Device()->Remove(GFX_ERROR_DEVICE_REMOVED);
    GR_D3D_ReportHResult(GFX_ERROR_DEVICE_REMOVED, "Ctx->Map", "a.cpp", 5);
    EXPECT_NE(
        g_printed.find("HRESULT: 0x887a0005\n\nCall: Ctx->Map at line 5 in file a.cpp\nDevice lost - reason: "
                       "0x887a0005\n"),
        std::string::npos);
    // An ordinary failure that would have shown a box before the loss; now it must show none.
    GR_D3D_ReportHResult(GFX_E_INVALIDARG, "Later", "b.cpp", 6);
    EXPECT_EQ(g_boxes, "");
}

// No GR_D3D_Init here: the functions must cope with there being no device, and a pixel read then
// gives 0.
TEST_F(Display, WithoutADeviceTheFrameFunctionsAnswerFalse) {
    EXPECT_FALSE(GR_StartFrame());
    EXPECT_FALSE(GR_EndFrame(true));
    GR_D3D_Clear(0xFFFFFFFFu, 1.0f, 7); // does nothing, and does not crash
    EXPECT_EQ(GR_GetPixel(0, 0), 0u);
}

} // namespace
