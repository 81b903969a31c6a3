// The display built-ins over the headless device: with no display server
// every mode setter and the mode test answer "not applied" and the readers
// tell the null display's mode; the timing method, sleep margin and
// display reset are kept for the frame code.
#include <gtest/gtest.h>

#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/IO_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Runner/Timing.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Graphics/GfxPresenters.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

using graphicstest::Call;
using graphicstest::CallReal;
using valuetest::Real;

using DisplayBuiltins = BackEndFrame;

TEST_F(DisplayBuiltins, WithoutADisplayServerModeChangesAreRefused) {
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
    } setters[] = {
        {"display_set_size", {Real(800), Real(600)}},
        {"display_set_colordepth", {Real(16)}},
        {"display_set_frequency", {Real(50)}},
        {"display_set_all", {Real(800), Real(600), Real(50), Real(16)}},
        {"display_test_all", {Real(1920), Real(1080), Real(60), Real(32)}},
        {"display_set_ui_visibility", {Real(1)}},
        {"display_set_windows_alternate_sync", {Real(1)}},
        {"display_set_windows_vertex_buffer_method", {Real(1)}},
    };
    for (const auto& s : setters)
        EXPECT_EQ(CallReal(s.name, s.args), 0) << s.name;
    EXPECT_EQ(CallReal("display_get_windows_alternate_sync", {}), 0);
    EXPECT_EQ(CallReal("display_get_windows_vertex_buffer_method", {}), 0);
    EXPECT_EQ(CallReal("display_get_orientation", {}), 0);
    EXPECT_EQ(CallReal("display_get_width", {}), Display_GetOutputWidth());
    EXPECT_EQ(CallReal("display_get_height", {}), Display_GetOutputHeight());
    EXPECT_EQ(CallReal("display_get_colordepth", {}), 32);
    EXPECT_EQ(CallReal("display_get_frequency", {}), 60);
}

// The display and window names of more than one argument read them first
// to last: when none of them holds a number, the error names the first.
TEST_F(DisplayBuiltins, ArgumentsAreReadFirstToLast) {
    const std::pair<const char*, int> names[] = {
        {"display_set_size", 2},        {"display_set_all", 4},     {"display_test_all", 4},
        {"display_mouse_set", 2},       {"window_set_position", 2}, {"window_set_size", 2},
        {"window_set_rectangle", 4},    {"window_mouse_set", 2},    {"window_get_visible_rects", 4}};
    for (const auto& [name, count] : names) {
        const std::vector<ScriptValue> args(static_cast<size_t>(count), valuetest::Str("x"));
        const std::string error = graphicstest::CallCatching(name, args).error;
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
}

TEST_F(DisplayBuiltins, TimingMethodTakesOnlyItsTwoValues) {
    Call("display_set_timing_method", {Real(1)});
    EXPECT_EQ(CallReal("display_get_timing_method", {}), 1);
    Call("display_set_timing_method", {Real(2)});
    EXPECT_EQ(CallReal("display_get_timing_method", {}), 1) << "other values change nothing";
    Call("display_set_timing_method", {Real(0)});
    EXPECT_EQ(CallReal("display_get_timing_method", {}), 0);

    const int saved = g_SleepMarginMs;
    Call("display_set_sleep_margin", {Real(4)});
    EXPECT_EQ(g_SleepMarginMs, 4);
    EXPECT_EQ(CallReal("display_get_sleep_margin", {}), 4);
    Call("display_set_sleep_margin", {Real(-1)});
    EXPECT_EQ(CallReal("display_get_sleep_margin", {}), 4294967295.0) << "read as unsigned";
    g_SleepMarginMs = saved;
}

TEST_F(DisplayBuiltins, ResetSchedulesTheChangeWithSupportedAntialiasingOnly) {
    Display_SetVsync(false);
    Call("display_reset", {Real(4), Real(1)});
    EXPECT_EQ(Display_GetAntialias(), (Display_GetAntialiasMask() & 4) ? 4 : 0);
    EXPECT_TRUE(Display_GetVsync());
    EXPECT_EQ(Display_GetChangeCountdown(), 1);
    Call("display_reset", {Real(3), Real(0)});
    EXPECT_EQ(Display_GetAntialias(), (Display_GetAntialiasMask() & 3) ? 3 : 0);
    EXPECT_FALSE(Display_GetVsync());
    Display_SetChangeCountdown(0);
}

// The visible part of a rectangle on each output, read as whole desktop
// pixels (fractions are cut off), then the output's own rectangle.
TEST_F(DisplayBuiltins, VisibleRectanglesTakeWholePixels) {
    GfxNullDisplay display;
    display.width = 640, display.height = 480;
    display.isOutput = true;
    GfxDisplay_SetNullDisplay(display);
    ScriptValue rects = Call("window_get_visible_rects", {Real(10.7), Real(20.5), Real(100.9), Real(485.5)});
    std::vector<double> first;
    for (int32_t i = 0; i < 8; ++i)
        first.push_back(ScriptArray_ElementForRead(&rects, i)->real);
    ScriptValue_Free(&rects);
    EXPECT_EQ(first, (std::vector<double>{10, 20, 100, 480, 0, 0, 640, 480}));
}

// A new window size alone is centred by the display change; a rectangle the
// game set keeps the window where it is through the next display change,
// whichever call asks for that change, and only through that one.
TEST_F(DisplayBuiltins, AWindowRectangleKeepsItsPlaceThroughTheDisplayChange) {
    auto& presenter = dynamic_cast<CMemoryPresenter&>(*GR_D3D_SwapChain()->GetPresenter());
    Call("window_set_size", {Real(200), Real(100)});
    ASSERT_TRUE(GR_ApplyDisplayChange());
    const int x = presenter.PlacedX(), y = presenter.PlacedY();
    presenter.PlaceClient(x + 7, y + 5, 200, 100); // moved since
    Call("window_set_rectangle", {Real(30), Real(40), Real(240), Real(120)});
    ASSERT_TRUE(GR_ApplyDisplayChange());
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().width, 240u);
    EXPECT_EQ(presenter.PlacedX(), x + 7);
    EXPECT_EQ(presenter.PlacedY(), y + 5);
    // Only the next change: the one after centres again.
    Call("window_set_size", {Real(200), Real(100)});
    ASSERT_TRUE(GR_ApplyDisplayChange());
    EXPECT_EQ(presenter.PlacedX(), x);
    EXPECT_EQ(presenter.PlacedY(), y);
    // A rectangle of the window's own size or of no size, and one whose
    // size a later window_set_size (or an ignored one of size 0) replaces
    // before the change, keep the place all the same.
    const struct {
        double rectangleWidth, laterWidth;
    } cases[] = {{200, 240}, {0, 240}, {260, 240}, {240, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rectangleWidth << " then " << c.laterWidth);
        presenter.PlaceClient(x + 7, y + 5, 200, 100);
        Call("window_set_rectangle", {Real(30), Real(40), Real(c.rectangleWidth), Real(100)});
        Call("window_set_size", {Real(c.laterWidth), Real(c.laterWidth == 0 ? 0 : 120)});
        ASSERT_TRUE(GR_ApplyDisplayChange());
        EXPECT_EQ(presenter.PlacedX(), x + 7);
        EXPECT_EQ(presenter.PlacedY(), y + 5);
        Call("window_set_size", {Real(200), Real(100)});
        ASSERT_TRUE(GR_ApplyDisplayChange());
        EXPECT_EQ(presenter.PlacedX(), x) << "the change after it centres";
    }
    Display_SetChangeCountdown(0);
}

// Leaving full screen gives the window back the client size it had when
// the game switched to full screen.
TEST_F(DisplayBuiltins, LeavingFullScreenGivesBackTheWindowedSize) {
    ASSERT_TRUE(Window_Create(200, 100, "", true));
    Call("window_set_size", {Real(200), Real(100)});
    ASSERT_TRUE(GR_ApplyDisplayChange());
    Call("window_set_fullscreen", {Real(1)});
    ASSERT_TRUE(GR_ApplyDisplayChange());
    ASSERT_NE(GR_D3D_SwapChain()->GetDesc().width, 200u) << "full screen takes the screen's size";
    Call("window_set_fullscreen", {Real(0)});
    ASSERT_TRUE(GR_ApplyDisplayChange());
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().width, 200u);
    EXPECT_EQ(GR_D3D_SwapChain()->GetDesc().height, 100u);
    Display_SetChangeCountdown(0);
    Window_Destroy();
}

} // namespace
