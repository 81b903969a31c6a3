// The window procedure and the keyboard and mouse state, driven by the
// messages the host delivers: what one frame's update makes of them.
#include "engine/IO/IO_Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/LoadGame.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Window.h"
#include "support/CaptureConsole.h"

namespace {

// Packs a position as the mouse and size messages carry it: y in the high 16 bits, x in the low
// 16. Without the mask, the sign bits of a negative x would overwrite y; Point(-5, 7) gives
// 0x0007FFFB.
int64_t Point(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(y) & 0xFFFFu) << 16 | (static_cast<uint32_t>(x) & 0xFFFFu));
}

// Gives each test a fresh window with its input running. Messages change a pending state, and most
// checks therefore need an IO_Update() between the Send and the expectation.
class InputWindow : public ::testing::Test {
protected:
    void SetUp() override {
        HostWindow_SetNullFrame(HostWindowFrame{});
        ASSERT_TRUE(Window_Create(640, 480, "input", true));
        IO_Init();
        // The first update takes the state over whole; the tests start after it.
        IO_Update();
        // Tests compare the countdown with exact values such as 0, 1 and 10, so nothing left over
        // from creating the window may count.
        Display_SetChangeCountdown(0);
    }
    void TearDown() override {
        IO_End();
        Window_Destroy();
        // SizeLimitsAddTheFrame sets a frame of its own and relies on this line to put the default
        // back.
        HostWindow_SetNullFrame(HostWindowFrame{});
        Display_SetChangeCountdown(0);
    }
    // Calls the window procedure directly, past the host's queue, and hands back its result.
    // Whatever the procedure posts in answer still waits in the queue until a test peeks it.
    int64_t Send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
        return Window_MessageProc(Window_Handle(), message, wParam, lParam);
    }
    // Sends one WM_CHAR per byte. The cast to unsigned char keeps a byte of 0x80 or more from
    // being sign-extended into a huge wParam.
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            Send(WM_CHAR, static_cast<unsigned char>(*p), 1);
    }
};

TEST_F(InputWindow, TypingWithBackspaceEditsTheKeyboardString) {
    Type("ab");
    // Character 8 is backspace. It takes the "b" off the pending text, so the update delivers
    // "ac".
    Send(WM_CHAR, 8, 1);
    Type("c");
    EXPECT_STREQ(IO_GetKeyboardString(), "") << "nothing reaches the frame before its update";
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "ac");
    EXPECT_EQ(IO_GetLastChar(), 'c');
}

TEST_F(InputWindow, KeyboardStringEdges) {
    Send(WM_CHAR, 8, 1); // backspace on an empty string
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "");

    // 1,022 times "x" and a final "y" make 1,023 characters, the most that typing can add to
    // without a wrap. The "z" then drops all but the "y".
    std::string full(1023, 'x');
    full.back() = 'y';
    IO_SetKeyboardString(full.c_str());
    Type("z");
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "yz") << "the 1,024th character keeps only the last one before it";

    // Setting the string cuts it at 1,024 characters instead of wrapping as typing does, and the
    // result can be read without an update.
    IO_SetKeyboardString(std::string(2000, 'q').c_str());
    EXPECT_EQ(std::strlen(IO_GetKeyboardString()), 1024u);
    // Code points above U+FFFF come back as four bytes each.
    IO_SetKeyboardString("\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_STREQ(IO_GetKeyboardString(), "\xF0\x9F\x98\x80\xC3\xA9");
}

TEST_F(InputWindow, HoldingAThenBTracksTheKeyboardKey) {
    Send(WM_KEYDOWN, 'A', 1);
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'A');
    EXPECT_TRUE(IO_KeyPressed('A'));
    // The repeat of A arrives before B's press in the same frame, so B is the key that counts at
    // the update.
    Send(WM_KEYDOWN, 'A', 1 | KEY_REPEAT_BIT);
    Send(WM_KEYDOWN, 'B', 1);
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'B');
    EXPECT_FALSE(IO_KeyPressed('A')) << "auto-repeat never raises pressed again";
    EXPECT_TRUE(IO_KeyboardCheck('A'));
    EXPECT_TRUE(IO_KeyboardCheck('B'));
    Send(WM_KEYUP, 'B', 1);
    IO_Update();
    // Letting go of B falls back to A, which is still held, rather than to no key.
    EXPECT_EQ(IO_GetKey(), 'A');
    EXPECT_TRUE(IO_KeyReleased('B'));
    Send(WM_KEYUP, 'A', 1);
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 0);
    // The last key remembers the latest press: neither the fallback to A nor the release of both
    // keys changes it from B.
    EXPECT_EQ(IO_GetLastKey(), 'B');
    // Code 0 asks for "no key" and holds only while nothing is down.
    EXPECT_TRUE(IO_KeyboardCheck(0));
}

// Keys and buttons differ when press and release fall into one frame: the key reports both edges,
// the button only its release.
TEST_F(InputWindow, KeyTapAndClickShorterThanAFrame) {
    Send(WM_KEYDOWN, 'Q', 1);
    Send(WM_KEYUP, 'Q', 1);
    Send(WM_LBUTTONDOWN, 0, Point(10, 20));
    Send(WM_LBUTTONUP, 0, Point(10, 20));
    IO_Update();
    EXPECT_TRUE(IO_KeyPressed('Q'));
    EXPECT_TRUE(IO_KeyReleased('Q'));
    EXPECT_FALSE(IO_KeyDown('Q'));
    EXPECT_FALSE(IO_MouseCheckPressed(0, -1)) << "the release cleared the pending press";
    EXPECT_TRUE(IO_MouseCheckReleased(0, 1));
    EXPECT_FALSE(IO_MouseCheck(0, 1));
    // The last button is still recorded although the press itself never reached the frame.
    EXPECT_EQ(IO_GetMouseLastButton(0), 1);
    IO_Update();
    EXPECT_FALSE(IO_MouseCheckReleased(0, 1)) << "edges last one frame";
}

TEST_F(InputWindow, ButtonHeldAcrossFramesWithCapture) {
    // The position expected below comes from this move. The button message that follows carries x
    // = 30 and does not replace the -5.
    Send(WM_MOUSEMOVE, 0, Point(-5, 7));
    Send(WM_RBUTTONDOWN, 0, Point(30, 40));
    IO_Update();
    EXPECT_TRUE(IO_MouseCheckPressed(0, 2));
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(IO_DeviceWindowX(0), -5) << "positions are signed";
    // The press takes the mouse capture, so a release outside the client area still reaches the
    // window. The count must be back at 0 after that release, or the capture would outlast the
    // button.
    EXPECT_EQ(Window_State().captureCount, 1);
    IO_Update();
    EXPECT_TRUE(IO_MouseCheck(0, 2));
    EXPECT_FALSE(IO_MouseCheckPressed(0, 2));
    // The release arrives as a non-client message and must end the hold just as WM_RBUTTONUP
    // would; otherwise the button would stay down.
    Send(WM_NCRBUTTONUP, 0, Point(30, -10)); // released over the title bar
    IO_Update();
    EXPECT_TRUE(IO_MouseCheckReleased(0, 2));
    EXPECT_EQ(Window_State().captureCount, 0);
    EXPECT_EQ(IO_GetMouseButton(0), 0);
}

// The message names only the generic key, and the extended bit of lParam picks the side: VK_MENU
// with lParam 1 also presses VK_LMENU, with the bit set VK_RMENU.
TEST_F(InputWindow, AltAndCtrlGiveTheGenericAndTheSidedKey) {
    struct Case {
        uint32_t message;
        uint32_t vk;
        int64_t lParam;
        int32_t sided;
    } cases[] = {
        {WM_SYSKEYDOWN, VK_MENU, 1, VK_LMENU},
        {WM_SYSKEYDOWN, VK_MENU, 1 | KEY_EXTENDED_BIT, VK_RMENU},
        {WM_KEYDOWN, VK_CONTROL, 1, VK_LCONTROL},
        {WM_KEYDOWN, VK_CONTROL, 1 | KEY_EXTENDED_BIT, VK_RCONTROL},
    };
    for (const Case& c : cases) {
        Send(c.message, c.vk, c.lParam);
        IO_Update();
        EXPECT_TRUE(IO_KeyPressed(static_cast<int32_t>(c.vk))) << c.sided;
        EXPECT_TRUE(IO_KeyDown(c.sided)) << c.sided;
        // The release goes out in the same family as the press: Alt as a system key message, Ctrl
        // as an ordinary one.
        Send(c.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, c.vk, c.lParam);
        IO_Update();
        EXPECT_TRUE(IO_KeyReleased(c.sided)) << c.sided;
        EXPECT_FALSE(IO_KeyDown(static_cast<int32_t>(c.vk))) << c.sided;
    }
    Send(WM_KEYDOWN, VK_SHIFT, 1);
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(VK_SHIFT));
    EXPECT_FALSE(IO_KeyDown(VK_LSHIFT)) << "left and right shift come from polling, not messages";
}

// A key that a clear let go while it was held: its next auto-repeat
// presses Ctrl, Shift and the sided keys again, not generic Alt or a key
// without sides.
TEST_F(InputWindow, RepeatsAfterAClearPressOnlyCtrlShiftAndTheSidedKeys) {
    // The field "pressed" is what the generic key must report on the repeat, and a "sided" of 0
    // means there is no sided key to check. Alt has false there and still expects a press of
    // VK_LMENU.
    struct Case {
        uint32_t message;
        uint32_t vk;
        bool pressed;
        int32_t sided;
    } cases[] = {
        {WM_KEYDOWN, VK_CONTROL, true, VK_LCONTROL},
        {WM_KEYDOWN, VK_SHIFT, true, 0},
        {WM_SYSKEYDOWN, VK_MENU, false, VK_LMENU},
        {WM_KEYDOWN, 'W', false, 0},
    };
    for (const Case& c : cases) {
        Send(c.message, c.vk, 1);
        IO_Update();
        // The clear drops the held state without a WM_KEYUP, so the next message for the key
        // carries the repeat bit although the input no longer counts it as down.
        IO_ClearKeys();
        Send(c.message, c.vk, 1 | KEY_REPEAT_BIT);
        IO_Update();
        // The repeat makes the key count as down again in all four cases; only the pressed edge
        // differs.
        EXPECT_TRUE(IO_KeyDown(static_cast<int32_t>(c.vk))) << c.vk;
        EXPECT_EQ(IO_KeyPressed(static_cast<int32_t>(c.vk)), c.pressed) << c.vk;
        if (c.sided != 0) {
            EXPECT_TRUE(IO_KeyPressed(c.sided)) << c.vk;
        }
        // Releases the key so that the next case starts with nothing held.
        Send(c.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, c.vk, 1);
        IO_Update();
    }
}

// The wheel's delta travels in the high word of wParam, and its sign alone decides between up and
// down. Each update replaces the direction of the frame before.
TEST_F(InputWindow, WheelNotchesLastOneFrame) {
    EXPECT_EQ(Send(WM_MOUSEWHEEL, static_cast<uint64_t>(120) << 16), 0);
    EXPECT_EQ(Send(WM_MOUSEWHEEL, static_cast<uint64_t>(240) << 16), 0);
    IO_Update();
    EXPECT_TRUE(IO_MouseWheelUp(0));
    EXPECT_FALSE(IO_MouseWheelDown(0));
    // The cast to uint16_t keeps the negative delta inside its word: -120 becomes 0xFF88. Without
    // it, the sign bits would fill the upper half of wParam.
    EXPECT_EQ(Send(WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(-120)) << 16), 0);
    IO_Update();
    EXPECT_FALSE(IO_MouseWheelUp(0));
    EXPECT_TRUE(IO_MouseWheelDown(0));
    EXPECT_EQ(Send(WM_MOUSEWHEEL, 0), 1) << "a zero delta changes nothing";
    IO_Update();
    EXPECT_FALSE(IO_MouseWheelUp(0) || IO_MouseWheelDown(0));
}

TEST_F(InputWindow, FocusLossClearsKeysAndButtons) {
    Send(WM_KEYDOWN, 'W', 1);
    Send(WM_LBUTTONDOWN, 0, Point(1, 1));
    IO_Update();
    // A key or button let go in another program sends no release here, so losing the focus has to
    // clear them. The focus flag drops at once, the input state at the next update.
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(Window_State().focus);
    IO_Update();
    EXPECT_FALSE(IO_KeyDown('W'));
    EXPECT_FALSE(IO_MouseCheck(0, 1));
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(Window_HasFocus());
}

// A header larger than the screen shrinks to it (with keep-aspect the other
// side in proportion); the header's own size stays the size the game asked
// for.
TEST_F(InputWindow, AHeaderLargerThanTheScreenShrinksToItAndKeepsItsOwnSize) {
    // With flags 0 each side is limited on its own: 4000 to 1000 and 3000 to 1080. With 0x10 the
    // width's factor of 1000 / 4000 applies to both sides, and 3000 becomes 750.
    struct Case {
        uint32_t flags;
        int32_t width, height;
    } cases[] = {{0, 1000, 1080}, {0x10, 1000, 750}};
    for (const Case& c : cases) {
        Window_Destroy();
        GfxNullDisplay screen;
        screen.width = 1000, screen.height = 1080;
        GfxDisplay_SetNullDisplay(screen);
        const uint32_t saved = g_GameData.infoFlags;
        // The flags are read while the window is created, so they are set just around that call
        // and put back straight after.
        g_GameData.infoFlags = c.flags;
        ASSERT_TRUE(Window_Create(4000, 3000, "input", true));
        g_GameData.infoFlags = saved;
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
        EXPECT_EQ(Window_State().requestedWidth, c.width) << c.flags;
        EXPECT_EQ(Window_State().requestedHeight, c.height) << c.flags;
        EXPECT_EQ(Window_GetRequestedWidth(), 4000) << c.flags;
        EXPECT_EQ(Window_GetRequestedHeight(), 3000) << c.flags;
    }
}

TEST_F(InputWindow, FirstSizeIsSwallowedLaterOnesStartTheCountdown) {
    HostMessage msg;
    int sizes = 0;
    // The first WM_SIZE waits in the queue, as the fixture never pumps messages. It has to be
    // dispatched here, or the sizes sent below would be the first and be swallowed.
    while (HostWindow_PeekMessage(msg)) {
        sizes += msg.message == WM_SIZE;
        HostWindow_DispatchMessage(msg);
    }
    EXPECT_EQ(sizes, 1) << "the window reports its first size as it is shown";
    EXPECT_EQ(Display_GetChangeCountdown(), 0);
    EXPECT_FALSE(Window_State().resized);
    // Minimising is no new size to draw at, so it leaves the countdown alone.
    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(Display_GetChangeCountdown(), 0);
    HostWindow_Resize(Window_Handle(), 800, 600);
    Send(WM_SIZE, SIZE_MAXIMIZED, Point(800, 600));
    EXPECT_EQ(Display_GetChangeCountdown(), 10);
    EXPECT_TRUE(Window_State().resized);
    EXPECT_EQ(Window_State().newClientWidth, 800);
    EXPECT_EQ(Window_State().newClientHeight, 600);

    // An interactive resize asks once, at its end.
    Display_SetChangeCountdown(0);
    // WM_SIZING marks the drag as running. The WM_SIZE after it is held back until
    // WM_EXITSIZEMOVE, so a drag does not start a display change at every step.
    Send(WM_SIZING);
    Send(WM_SIZE, SIZE_RESTORED, Point(700, 500));
    EXPECT_EQ(Display_GetChangeCountdown(), 0);
    Send(WM_EXITSIZEMOVE);
    EXPECT_EQ(Display_GetChangeCountdown(), 10);
}

// The window's own lines are the runner's output console's, which
// "-output" copies into its file.
TEST_F(InputWindow, TheWindowsLinesGoToTheOutputConsole) {
    kktest::ReleaseConsoleCapture output;
    kktest::DebugConsoleCapture debug;
    Window_Destroy();
    // With no window the client size cannot be read.
    EXPECT_EQ(Window_GetClientWidth(), 0);
    EXPECT_EQ(Window_GetClientHeight(), 0);
    EXPECT_EQ(output.text, "GetClientRect failed (1400)\nGetClientRect failed (1400)\n");
    ASSERT_TRUE(Window_Create(640, 480, "input", true));
    EXPECT_TRUE(output.Has("AdjustWindowRectEx\nRegisterClassEx\nCreateWindowEx\n")) << output.text;
    EXPECT_EQ(Window_GetClientWidth(), 640);
    // The search starts at the creation's lines because the two failures before them are expected.
    EXPECT_EQ(output.text.find("failed", output.text.find("AdjustWindowRectEx")), std::string::npos)
        << "nothing fails once the window is there: " << output.text;
    // Only the wish for full screen is set here, not full screen itself. That mismatch is what
    // makes the activation print its reset line.
    Display_SetFullscreenWanted(true);
    Send(WM_NCACTIVATE, 1);
    Display_SetFullscreenWanted(false);
    EXPECT_TRUE(output.Has("Trying to reset display as we're not in fullscreen\n")) << output.text;
    EXPECT_EQ(debug.text, "");
}

// In full screen the window is minimised when another program takes the
// focus and given back its place when it gets it again; a window that is
// not full screen stays as it is.
TEST_F(InputWindow, FullScreenMinimisesOnDeactivationAndRestoresOnActivation) {
    Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(HostWindow_IsMinimized(Window_Handle()));
    Display_SetFullscreenWanted(true);
    Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(HostWindow_IsMinimized(Window_Handle()));
    // Being minimised does not end full screen: the flag stays set, and the activation below
    // restores the window.
    EXPECT_TRUE(Window_GetFullscreen());
    Send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(HostWindow_IsMinimized(Window_Handle()));
    Display_SetFullscreenWanted(false);
}

// Switching to full screen takes it as in effect at once, so the window's
// activation as it switches does not put the display change off.
TEST_F(InputWindow, FullScreenSwitchIsInEffectAtOnce) {
    kktest::ReleaseConsoleCapture output;
    // Unlike Display_SetFullscreenWanted alone, this call also makes full screen count as active,
    // so WM_NCACTIVATE finds no mismatch and leaves the countdown at 1.
    Window_SetFullscreen(true);
    EXPECT_TRUE(Display_FullscreenActive());
    EXPECT_EQ(Display_GetChangeCountdown(), 1);
    Send(WM_NCACTIVATE, 1);
    EXPECT_EQ(Display_GetChangeCountdown(), 1);
    EXPECT_FALSE(output.Has("Trying to reset display")) << output.text;
    Window_SetFullscreen(false);
    EXPECT_FALSE(Display_FullscreenActive());
}

TEST_F(InputWindow, SizeLimitsAddTheFrame) {
    // The 8 counts once for each of two opposite sides: a limit of 800 becomes 816 and one of 200
    // becomes 216.
    HostWindow_SetNullFrame(HostWindowFrame{0, 8});
    Window_SetMaxWidth(800);
    Window_SetMinHeight(200);
    HostMinMaxInfo info;
    // lParam carries the address of the structure, which the procedure fills in place before Send
    // returns.
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<int64_t>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 816);
    EXPECT_EQ(info.ptMinTrackSize.y, 216);
    EXPECT_EQ(info.ptMinTrackSize.x, 0) << "a limit of 0 or less changes nothing";
    EXPECT_EQ(info.ptMaxTrackSize.y, 0);
}

TEST_F(InputWindow, CloseAndAltF4QuitThroughTheQueue) {
    Send(WM_SYSKEYDOWN, VK_F4, 1);
    IO_Update();
    EXPECT_FALSE(IO_KeyDown(VK_F4)) << "outside a chained game Alt+F4 is not recorded";
    HostMessage msg;
    bool quit = false;
    // The loop runs until the queue is empty instead of stopping at WM_QUIT, so messages posted by
    // a dispatch are seen too and none stays behind for a later test.
    while (HostWindow_PeekMessage(msg)) {
        if (msg.message == WM_QUIT)
            quit = true;
        else
            HostWindow_DispatchMessage(msg);
    }
    EXPECT_TRUE(quit);
}

// Alt+Enter's menu command switches full screen both ways, and only with
// the data file's switch on; another character's menu command does nothing.
TEST_F(InputWindow, AltEnterSwitchesFullScreenWhenTheDataFileAllowsIt) {
    // Static, so that the hook's lambda can read it without a capture.
    static bool allowed = false;
    WindowMappingHooks& hooks = Window_MappingHooks();
    const WindowMappingHooks saved = hooks;
    hooks.fullscreenSwitchAllowed = [] { return allowed; };
    struct Step {
        bool allowed;
        int64_t character;
        bool fullscreenAfter;
    };
    // The steps build on each other: 13 is Enter's character, the third step switches full screen
    // on, the fourth is refused and leaves it on, and the fifth switches it off.
    const Step steps[] = {{false, 13, false}, {true, 'a', false}, {true, 13, true}, {false, 13, true}, {true, 13, false}};
    for (const Step& s : steps) {
        allowed = s.allowed;
        Send(WM_SYSCOMMAND, SC_KEYMENU, s.character);
        EXPECT_EQ(Window_GetFullscreen(), s.fullscreenAfter) << s.allowed << " " << s.character;
    }
    hooks = saved;
    Display_SetFullscreenWanted(false);
}

TEST_F(InputWindow, OutOfRangeKeysAndButtonsAreIgnored) {
    Send(WM_KEYDOWN, 300, 1);
    IO_Update();
    // Key 300 is not recorded at all: the check for "no key" still holds after the update.
    EXPECT_TRUE(IO_KeyboardCheck(0));
    EXPECT_FALSE(IO_KeyboardCheck(256));
    EXPECT_FALSE(IO_KeyboardCheck(-5));
    EXPECT_FALSE(IO_MouseCheck(10, 1));
    EXPECT_EQ(IO_GetMouseButton(12), 0);
    // Mapping applies as the message comes in, so pressing A records B. A code outside the table,
    // such as 400, maps to itself.
    IO_SetKeyMap('A', 'B');
    Send(WM_KEYDOWN, 'A', 1);
    IO_Update();
    EXPECT_TRUE(IO_KeyDown('B'));
    EXPECT_EQ(IO_GetKeyMap(400), 400);
}

// The first update of the process takes the state set before it over into
// the pending copy; a later run of the input (a restart of the outer loop)
// does not do it again.
TEST_F(InputWindow, OnlyTheProcesssFirstUpdateTakesTheStateOver) {
    IO_End();
    // The fixture's own update has already used up the takeover. IO_Reset() makes the next update
    // count as the process's first again; the second round below leaves it out and loses the key.
    IO_Reset();
    IO_Init();
    IO_SetKey('K');
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'K');
    IO_End();
    IO_Init();
    IO_SetKey('K');
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 0);
}

TEST_F(InputWindow, AssignedKeyLastsUntilTheNextUpdate) {
    // The assignment changes the current frame only, not the pending copy, so the next update
    // overwrites it with no key.
    IO_SetKey('K');
    EXPECT_EQ(IO_GetKey(), 'K');
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 0);
    Send(WM_KEYDOWN, 'M', 1);
    // The last key, in contrast, is assigned in the pending state too: the 5 survives the update,
    // while the press of M sent just before is lost as keyboard key.
    IO_SetLastKey(5);
    IO_Update();
    EXPECT_EQ(IO_GetLastKey(), 5);
    EXPECT_EQ(IO_GetKey(), 0) << "assigning the last key clears the pending keyboard key";
}

// The per-frame state can be snapshotted and restored through the
// recording hooks: a played-back frame replaces the messages' input.
InputState g_Recorded;
// At namespace scope, like the recorded state, so that the hooks' lambdas need no capture.
bool g_Playing = false;
TEST_F(InputWindow, RecordingHooksSeeAndReplaceTheFrame) {
    IORecordingHooks& hooks = IO_RecordingHooks();
    hooks.writeFrame = [](const InputState& s) { g_Recorded = s; };
    Send(WM_KEYDOWN, 'R', 1);
    IO_Update();
    EXPECT_TRUE(g_Recorded.keyPressed[static_cast<int>('R')]);
    hooks.writeFrame = nullptr;
    hooks.playing = [] { return g_Playing; };
    // Runs during the update and has the last word on the frame: R is down from the recording, P
    // is pressed by hand, and copying keyDown whole removes the T typed meanwhile.
    hooks.readFrame = [](InputState& s) {
        std::memcpy(s.keyDown, g_Recorded.keyDown, sizeof s.keyDown);
        s.keyPressed[static_cast<int>('P')] = 1;
    };
    g_Playing = true;
    Send(WM_KEYDOWN, 'T', 1);
    IO_Update();
    EXPECT_TRUE(IO_KeyPressed('P'));
    EXPECT_TRUE(IO_KeyDown('R'));
    EXPECT_FALSE(IO_KeyDown('T')) << "typed keys have no effect during playback";
    // The hooks are shared by the whole process, so they are emptied before the next test updates
    // its input.
    hooks = IORecordingHooks{};
    g_Playing = false;
}

} // namespace
