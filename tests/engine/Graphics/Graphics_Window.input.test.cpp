// Window-to-room geometry: the letterboxed display rectangle, the view
// that wins a mouse position, mapping through a rotated view, and the
// window back ends that go through the display's countdown.
#include "engine/Graphics/Graphics_Window.h"

#include <gtest/gtest.h>

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "platform/Window.h"

namespace {

// The hook lambdas in SetUp capture nothing, so what they report lives here, where a test can
// change it between two calls. A width of 0 makes the surface hook answer false, which is how a
// test runs without a surface.
int32_t g_SurfaceW = 0, g_SurfaceH = 0;
bool g_KeepAspect = false;

class WindowMapping : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put it back: the flag is global and the tests here change it.
        saved = g_GameData.version2Runtime;
        g_GameData.version2Runtime = false;
        WindowMappingHooks& h = Window_MappingHooks();
        h.surface = [](int32_t* w, int32_t* hh) {
            *w = g_SurfaceW;
            *hh = g_SurfaceH;
            return g_SurfaceW > 0;
        };
        h.keepAspect = [] { return g_KeepAspect; };
        Window_InitViewMappings();
        Display_SetChangeCountdown(0);
    }
    void TearDown() override {
        // The running room is a pointer to storage the test owns, so it is cleared here, before
        // the fixture and its room member are destroyed.
        Run_SetRoom(nullptr);
        Window_MappingHooks() = WindowMappingHooks{};
        Window_InitViewMappings();
        Window_Destroy();
        g_GameData.version2Runtime = saved;
        g_SurfaceW = g_SurfaceH = 0;
        g_KeepAspect = false;
        Display_SetChangeCountdown(0);
    }
    void Open(int w, int h) { ASSERT_TRUE(Window_Create(w, h, "map", true)); }
    // A 640 x 480 window over the surface of its size, and a running room of
    // the given size whose first `views` views are shown.
    void OpenOverRoom(int32_t width, int32_t height, int views) {
        Open(640, 480);
        g_SurfaceW = 640, g_SurfaceH = 480;
        room.width = width, room.height = height;
        room.views_enabled = true;
        for (int i = 0; i < views; ++i)
            room.views[i].visible = true;
        Run_SetRoom(&room);
    }
    CRoomData room;
    bool saved = true;
};

// The surface is scaled by the smaller of the two ratios and centred. 640 x 360 in 1280 x 1024
// scales by 2 to 1280 x 720, leaving (1024 - 720) / 2 = 152 above, so the bottom is 872. 400 x 400
// scales by 2.56 to 1024 x 1024, leaving 128 on the left and a right edge of 1152.
TEST_F(WindowMapping, DisplayRectangleLetterboxesTheSurface) {
    Open(1280, 1024);
    struct Case {
        int32_t surfaceW, surfaceH;
        bool keep;
        int32_t left, top, right, bottom;
    } cases[] = {
        {640, 360, true, 0, 152, 1280, 872},   // wider than the client: bars above and below
        {400, 400, true, 128, 0, 1152, 1024},  // taller: bars left and right
        {640, 360, false, 0, 0, 1280, 1024},   // keep-aspect off: the whole client
    };
    for (const Case& c : cases) {
        g_SurfaceW = c.surfaceW, g_SurfaceH = c.surfaceH, g_KeepAspect = c.keep;
        int32_t l, t, r, b;
        Window_GetDisplayRect(&l, &t, &r, &b);
        EXPECT_EQ(l, c.left) << c.surfaceW << "x" << c.surfaceH;
        EXPECT_EQ(t, c.top) << c.surfaceW << "x" << c.surfaceH;
        EXPECT_EQ(r, c.right) << c.surfaceW << "x" << c.surfaceH;
        EXPECT_EQ(b, c.bottom) << c.surfaceW << "x" << c.surfaceH;
    }
}

TEST_F(WindowMapping, TheHigherOverlappingViewWinsTheMouse) {
    OpenOverRoom(2000, 2000, 2);
    // View 0 covers the window; view 1 shows a far corner in the top-left
    // quarter.
    Window_SetViewMapping(0, 0, 0, 640, 480, 0, 0, 640, 480, 0, 0, -1);
    // The first rectangle is the port in the window, the second the area of the room it shows.
    // Both are 320 x 240, so (100, 50) maps to (1000 + 100, 1000 + 50).
    Window_SetViewMapping(1, 0, 0, 320, 240, 1000, 1000, 320, 240, 0, 0, -1);
    int32_t x = -1, y = -1;
    Window_MapToRoom(100, 50, &x, &y);
    EXPECT_EQ(x, 1100);
    EXPECT_EQ(y, 1050);
    EXPECT_EQ(Window_ViewAtPosition(100, 50), 1);
    // This point lies outside the 320 x 240 port of view 1, so view 0 takes it and maps it one to
    // one.
    Window_MapToRoom(400, 300, &x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(Window_ViewAtPosition(400, 300), 0);
    Window_MapToRoom(0, 0, &x, &y);
    EXPECT_EQ(x, 1000) << "the window's top-left is the top view's top-left";

    // A view drawn to a surface, or hidden, never takes the mouse.
    room.views[1].surface = 3;
    EXPECT_EQ(Window_ViewAtPosition(100, 50), 0);
    room.views[0].visible = false;
    // The surface is taken off again, so that only the visible flag keeps view 1 from the mouse.
    room.views[1].surface = -1;
    room.views[1].visible = false;
    EXPECT_EQ(Window_ViewAtPosition(100, 50), -1);
    // No view is left to map through: 320 / 640 and 240 / 480 of a 2000 x 2000 room are both 1000.
    Window_MapToRoom(320, 240, &x, &y);
    EXPECT_EQ(x, 1000) << "without a view the window scales to the room";
    EXPECT_EQ(y, 1000);
}

// A visible view whose port has no size maps nothing: the mouse is where
// the window scaled to the room puts it, whatever the caller's outputs held.
TEST_F(WindowMapping, AViewWithAPortOfNoSizeLeavesTheRoomMapping) {
    OpenOverRoom(1280, 960, 1);
    Window_SetViewMapping(0, 0, 0, 0, 0, 0, 0, 640, 480, 0, 0, -1);
    for (bool v2 : {false, true}) {
        g_GameData.version2Runtime = v2;
        // A value no correct mapping gives here, set anew for each version, so outputs left
        // unwritten fail the test. The room is twice the window's size, so (60, 50) becomes (120,
        // 100).
        int32_t x = 12345, y = 12345;
        Window_MapToRoom(60, 50, &x, &y);
        EXPECT_EQ(x, 120) << "version 2: " << v2;
        EXPECT_EQ(y, 100) << "version 2: " << v2;
    }
}

TEST_F(WindowMapping, RotatedViewAndRoomToView) {
    Open(640, 480);
    g_SurfaceW = 640, g_SurfaceH = 480;
    // The turn is about the centre of the room area, (100 + 320, 100 + 240) = (420, 340), so its
    // corner (100, 100) lands on (740, 580).
    Window_SetViewMapping(2, 0, 0, 640, 480, 100, 100, 640, 480, 180, 0, -1);
    int32_t x = 0, y = 0;
    Window_MapThroughView(2, 0, 0, &x, &y);
    EXPECT_EQ(x, 740) << "half a turn maps the top-left to the bottom-right";
    EXPECT_EQ(y, 580);
    Window_MapRoomToView(2, 740.0f, 580.0f, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // An inactive record leaves the outputs as they were.
    x = y = 77;
    Window_MapThroughView(5, 10, 10, &x, &y);
    EXPECT_EQ(x, 77);
    // This direction does write its outputs for an inactive record: the room position comes back
    // rounded to the nearest whole number, 10.4 down and 9.6 up.
    Window_MapRoomToView(5, 10.4f, 9.6f, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

TEST_F(WindowMapping, DevicePositionsFollowTheRoom) {
    Open(640, 480);
    IO_Init();
    IO_Update();
    // The message packs the position into one value, y in the high 16 bits and x in the low 16.
    Window_MessageProc(Window_Handle(), WM_MOUSEMOVE, 0, (50 << 16) | 60);
    IO_Update();
    EXPECT_EQ(IO_DeviceMouseX(0), 60) << "without a room the window position";
    EXPECT_EQ(IO_DeviceMouseY(0), 50);
    EXPECT_EQ(IO_DeviceMouseX(10), 0);
    CRoomData room;
    room.width = 1280, room.height = 960;
    Run_SetRoom(&room);
    // No message or IO_Update comes in between: the same window position now reads through the
    // room, 60 * 1280 / 640 = 120.
    EXPECT_EQ(IO_DeviceMouseX(0), 120);
    EXPECT_EQ(IO_DeviceMouseY(0), 100);
    IO_End();
}

TEST_F(WindowMapping, SizeRequestsGoThroughTheCountdown) {
    Open(640, 480);
    Window_SetSize(640, 480);
    EXPECT_EQ(Display_GetChangeCountdown(), 0) << "the current size asks for nothing";
    // A size with a zero side is ignored and starts no countdown.
    Window_SetSize(0, 300);
    EXPECT_EQ(Display_GetChangeCountdown(), 0);
    Display_SetChangeCountdown(1);
    Window_SetSize(800, 600);
    EXPECT_EQ(Display_GetChangeCountdown(), 1) << "an imminent change is not put off";
    // With no change pending, the same request is taken and starts the countdown at 10.
    Display_SetChangeCountdown(0);
    Window_SetSize(800, 600);
    EXPECT_EQ(Display_GetChangeCountdown(), 10);
}

// Another program taking the focus clears the window-active flag that
// display_mouse_set and window_mouse_set wait for; getting it back sets it.
TEST_F(WindowMapping, TheFocusIsTheWindowActiveFlagOfTheDisplay) {
    Open(320, 200);
    IO_Init();
    // Each step expects the opposite of the one before, so a message that is ignored shows up as a
    // failure.
    const struct {
        uint32_t message;
        uint64_t wParam;
        bool active;
    } steps[] = {{WM_ACTIVATEAPP, 0, false}, {WM_ACTIVATEAPP, 1, true}, {WM_KILLFOCUS, 0, false},
                 {WM_SETFOCUS, 0, true},     {WM_KILLFOCUS, 0, false}, {WM_NCACTIVATE, 1, true}};
    for (const auto& step : steps) {
        Window_MessageProc(Window_Handle(), step.message, step.wParam, 0);
        EXPECT_EQ(Window_HasFocus(), step.active) << step.message;
        EXPECT_EQ(Graphics_WindowActive(), step.active) << step.message;
    }
    // Leaves the flag cleared, so that the check after Window_Destroy can only pass if the flag
    // was set again.
    Window_MessageProc(Window_Handle(), WM_ACTIVATEAPP, 0, 0);
    IO_End();
    Window_Destroy();
    EXPECT_TRUE(Graphics_WindowActive()) << "the next window starts active";
}

TEST_F(WindowMapping, CursorCaptionAndColour) {
    Open(320, 200);
    // TearDown does not restore this setting, so the test does it itself.
    const bool show = g_GameData.showCursor;
    g_GameData.showCursor = true;
    Window_SetCursor(-20);
    EXPECT_EQ(Window_GetCursor(), -20);
    EXPECT_EQ(Window_State().cursorSlot, 13);
    // The value asked for is still what Window_GetCursor reports; only the slot in use stays at
    // 13.
    Window_SetCursor(5);
    EXPECT_EQ(Window_GetCursor(), 5);
    EXPECT_EQ(Window_State().cursorSlot, 13) << "an unknown constant keeps the cursor";
    Window_SetCursor(-1);
    EXPECT_EQ(Window_State().cursorSlot, 1);
    g_GameData.showCursor = show;

    Window_SetCaption(nullptr);
    EXPECT_STREQ(Window_GetCaption(), "");
    Window_SetCaption("Caption \xC3\xA9");
    EXPECT_STREQ(Window_GetCaption(), "Caption \xC3\xA9");
    // Only the low 24 bits are kept, so the top byte 0x12 is dropped.
    Window_SetColour(0x12345678u);
    EXPECT_EQ(Window_GetColour(), 0x345678u);
}

TEST_F(WindowMapping, ClipboardRoundTripsTextOnTheNullWindow) {
    Open(320, 200);
    // The text holds two-byte UTF-8 characters, so a round trip that narrowed or converted them
    // would not compare equal.
    HostWindow_SetClipboardText("gr\xC3\xBC\xC3\x9F");
    EXPECT_TRUE(HostWindow_ClipboardHasText());
    EXPECT_EQ(HostWindow_ClipboardText(), "gr\xC3\xBC\xC3\x9F");
    HostWindow_SetClipboardText("");
    EXPECT_FALSE(HostWindow_ClipboardHasText());
}

} // namespace
