// The host window and its message queue, shaped after what the runner's
// window code expects of a desktop window: messages with the system's own
// numbers, peeked and removed one at a time on the main thread, dispatched
// to the window's procedure.
//
// What must stay true:
//  - with no display, or when asked to run head-less, the window is a null
//    window: every operation works and nothing is shown;
//  - WM_QUIT is never dispatched: the pump sees it and stops;
//  - only this file's implementation includes SDL2.
#pragma once

#include <cstdint>
#include <string>

// Message numbers the runner's window procedure receives.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_NCLBUTTONUP = 0x00A2;
constexpr uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr uint32_t WM_NCMBUTTONUP = 0x00A8;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_DEVICECHANGE = 0x0219;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;

// WM_SIZE's wParam; its lParam is the client width | height << 16.
constexpr uint64_t SIZE_RESTORED = 0;
constexpr uint64_t SIZE_MINIMIZED = 1;
constexpr uint64_t SIZE_MAXIMIZED = 2;
// WM_SETCURSOR's hit-test code (low word of lParam) for the client area.
constexpr int64_t HTCLIENT = 1;
// WM_SYSCOMMAND's wParam for the keyboard's menu key (lParam: the key).
constexpr uint64_t SC_KEYMENU = 0xF100;

// Virtual-key codes the window procedure and the input state rely on.
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_LSHIFT = 0xA0;
constexpr uint32_t VK_RSHIFT = 0xA1;
constexpr uint32_t VK_LCONTROL = 0xA2;
constexpr uint32_t VK_RCONTROL = 0xA3;
constexpr uint32_t VK_LMENU = 0xA4;
constexpr uint32_t VK_RMENU = 0xA5;

// Key messages: lParam bit 24 marks the right-hand Alt and Ctrl (the
// "extended" keys), bit 30 a key that was already down.
constexpr int64_t KEY_EXTENDED_BIT = int64_t(1) << 24;
constexpr int64_t KEY_REPEAT_BIT = int64_t(1) << 30;

// WM_GETMINMAXINFO's lParam points at this; track sizes are outer sizes.
struct HostPoint {
    int32_t x = 0;
    int32_t y = 0;
};
struct HostMinMaxInfo {
    HostPoint ptMinTrackSize;
    HostPoint ptMaxTrackSize;
};
struct HostRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Key messages carry the virtual-key code in wParam; lParam bit 30 is set
// for a key that was already down (auto-repeat). Mouse messages carry the
// client position as x | y << 16 in lParam; the wheel's wParam holds the
// signed distance (120 per notch) in its high word.

// WM_ACTIVATE's wParam.
constexpr uint64_t WA_INACTIVE = 0;
constexpr uint64_t WA_ACTIVE = 1;

struct HostWindow;

struct HostMessage {
    HostWindow* window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

using HostWindowProc = int64_t (*)(HostWindow* window, uint32_t message, uint64_t wParam, int64_t lParam);

// Starts the host's event system (quit requests from the system arrive as
// WM_QUIT). Safe to call more than once; HostWindow_Shutdown undoes it.
void HostWindow_Startup();
void HostWindow_Shutdown();

// Creates the main window, or a null window when `headless` is set or no
// display can be opened. Never returns null.
// Starts the display connection ahead of the first window, so that the
// desktop's size is known while the window's size is chosen; false when
// there is no display.
bool HostWindow_StartVideo();
HostWindow* HostWindow_Create(const char* caption, int width, int height, bool headless, HostWindowProc proc);
void HostWindow_Destroy(HostWindow* window);
bool HostWindow_IsNull(const HostWindow* window);
// Whether the window can be seen: a real window on a display, not the null
// window nor one of the video system's off-screen stand-ins (which it picks
// when no display can be opened).
bool HostWindow_IsVisibleOnDisplay(const HostWindow* window);
// The host's own handle of the window for the graphics presenter: an
// SDL_Window*, or null for the null window.
void* HostWindow_NativeHandle(const HostWindow* window);
void HostWindow_SetCaption(HostWindow* window, const char* caption);
// The window's icon, the same picture at several sizes (each size x size
// pixels, 0xAARRGGBB, rows from the top); the desktop shows the size it
// needs. False for the null window or when the desktop takes none.
struct HostIconImage {
    int32_t size = 0;
    const uint32_t* pixels = nullptr;
};
bool HostWindow_SetIcon(HostWindow* window, const HostIconImage* images, int count);
void HostWindow_SetFocus(HostWindow* window);
void HostWindow_GetClientSize(const HostWindow* window, int& width, int& height);

// Removes the next message for any window of this thread; false when none.
bool HostWindow_PeekMessage(HostMessage& msg);
void HostWindow_DispatchMessage(const HostMessage& msg);
void HostWindow_PostMessage(HostWindow* window, uint32_t message, uint64_t wParam, int64_t lParam);
// Posts WM_QUIT with the exit code as its wParam.
void HostWindow_PostQuitMessage(int exitCode);

// A modal message box with one OK button (HostDialog_ShowBox); on standard
// error when head-less or when no box can be shown (no display), so
// nothing ever waits unseen. The box never outlives the program
// (DialogForks.h).
void HostWindow_MessageBox(const char* caption, const char* text, bool headless);
// The box alone: false when none can be shown, and nothing else happens.
bool HostWindow_ShowMessageBox(const char* caption, const char* text);

// Test seam: queues a key press or release of the named key (SDL key names
// such as "A", "Left", "Return") as the system would deliver it. False when
// the name is unknown.
bool HostWindow_SimulateKey(const char* keyName, bool down);
// Virtual-key code of a named key (0 when it has none).
uint32_t HostWindow_VirtualKeyOf(const char* keyName);

// --- geometry -----------------------------------------------------------------
// The decorations a framed window gets from the desktop: caption height and
// the border on each side. A null window reports these for its outer
// rectangle (none by default; tests set them); a real window measures its
// own once it is shown.
struct HostWindowFrame {
    int32_t caption = 0;
    int32_t border = 0;
};
void HostWindow_SetNullFrame(const HostWindowFrame& frame);
HostWindowFrame HostWindow_FrameMetrics();
// Client rectangle (0, 0, width, height) and the outer rectangle in desktop
// coordinates. False when there is no window.
bool HostWindow_GetClientRect(const HostWindow* window, HostRect& rect);
bool HostWindow_GetWindowRect(const HostWindow* window, HostRect& rect);
// Moves the outer rectangle's top-left corner; resizes the client area.
void HostWindow_Move(HostWindow* window, int x, int y);
void HostWindow_Resize(HostWindow* window, int width, int height);
// Outer-size limits from WM_GETMINMAXINFO: the host asks the window's
// procedure for them and applies them; call after a limit changes.
void HostWindow_RefreshSizeLimits(HostWindow* window);
void HostWindow_SetStyle(HostWindow* window, bool sizeable, bool borderless);
void HostWindow_SetFullscreenDesktop(HostWindow* window, bool on);
// The same for a native window handle (an SDL_Window*), for the graphics
// presenter: the window covers its display at the desktop's own mode, also
// where no window manager runs to do it. False when it cannot.
bool HostWindow_SetNativeFullscreen(void* native, bool on);
// Gives a native window (an SDL_Window*) the client size and the position
// of its client's top-left corner, as the program's own request: the
// system's answers to it are never passed on as the player's resize, and
// one that comes late with an older size is undone (see Window.cpp).
void HostWindow_PlaceNative(void* native, int x, int y, int width, int height);
void HostWindow_Raise(HostWindow* window);
// Minimises the window (true) or gives it back its place (false); the null
// window only keeps which it was last asked.
void HostWindow_Minimize(HostWindow* window, bool minimize);
bool HostWindow_IsMinimized(const HostWindow* window);
// The logical pixels per inch, across and down: those the desktop lays text
// out at (96 unless it sets another), not the monitor's own figure; false
// (the values untouched) when the window is on no X server (no display,
// head-less) or it cannot say.
bool HostWindow_DisplayDpi(float& x, float& y);

// --- keyboard, mouse and cursor -----------------------------------------------------
// Whether the key (a virtual-key code, left/right variants included) is
// down now, as the host last saw it.
bool HostWindow_KeyState(uint32_t vk);
// Whether the key is down on the keyboard now, whichever program has the
// focus: the X server's own key map where the window is on one; elsewhere
// (no display, head-less) the state above, which is all there is.
bool HostWindow_AsyncKeyState(uint32_t vk);
// Whether Num Lock is toggled on and its key not held.
bool HostWindow_NumLockOn();
// A key pressed or released into the system's input queue, as the keyboard
// sends it: through the X server when the main window is on one, so the
// focused window gets it; else (no display, head-less) straight into this
// program's own queue, where a Num Lock press toggles the lock. False when
// there is no window whose queue could take it (the caller then hands it
// to its input layer itself).
bool HostWindow_SendSystemKey(uint32_t vk, bool down);
// Keeps mouse events coming while a button is held outside the window.
void HostWindow_CaptureMouse(HostWindow* window, bool on);
// The system cursors by slot (0 arrow, 1 none, 2 cross, 3 I-beam, 4 size
// NE-SW, 5 size N-S, 6 size NW-SE, 7 size W-E, 8 up arrow, 9 wait, 10 hand,
// 11 no, 12 arrow with hourglass, 13 help, 14 size all); slot 1 hides it.
void HostWindow_SetCursor(int slot);
// The mouse in desktop coordinates; moving it to a client point.
void HostWindow_GetCursorPos(int& x, int& y);
void HostWindow_WarpMouse(HostWindow* window, int x, int y);

// --- clipboard ----------------------------------------------------------------------------
bool HostWindow_ClipboardHasText();
// Empty when there is none.
std::string HostWindow_ClipboardText();
// An empty text clears the clipboard.
void HostWindow_SetClipboardText(const char* text);

// Test seams: a mouse button (1 left, 2 right, 3 middle) or wheel notch at
// a client position, queued as the system would deliver it.
bool HostWindow_SimulateMouseButton(int button, bool down, int x, int y);
bool HostWindow_SimulateText(const char* utf8);

// Milliseconds since the host started, as the message timestamps count.
uint32_t HostWindow_TickCount();

// Interrupt, terminate and hang-up signals become a quit message at the
// next peek, and end a message box that is up.
// Installed first thing at process start, so a signal that arrives while
// the runner is still starting up is a quit request too, never a kill. A
// process whose main loop has not ended within a few seconds of the signal
// (a step that never ends), or that gets a second one, ends as the
// signal's default action would.
void HostWindow_CatchQuitSignals();
// The main loop has ended its last frame: a quit signal no longer ends the
// process by itself.
void HostWindow_QuitSignalTaken();
// Whether a quit signal has arrived, for loops of their own that wait for a
// person (a dialog): they end as cancelled, and the start-up that waited
// ends as the game does on the signal.
bool HostWindow_QuitSignalled();
// A last step before a quit signal ends the process by itself (see above),
// run inside the signal handler: it may only do what a handler may do.
void HostWindow_SetSignalEndStep(void (*step)());
