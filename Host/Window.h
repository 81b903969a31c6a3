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
HostWindow* HostWindow_Create(const char* caption, int width, int height, bool headless, HostWindowProc proc);
void HostWindow_Destroy(HostWindow* window);
bool HostWindow_IsNull(const HostWindow* window);
// The host's own handle of the window for the graphics presenter: an
// SDL_Window*, or null for the null window.
void* HostWindow_NativeHandle(const HostWindow* window);
void HostWindow_SetCaption(HostWindow* window, const char* caption);
void HostWindow_SetFocus(HostWindow* window);
void HostWindow_GetClientSize(const HostWindow* window, int& width, int& height);

// Removes the next message for any window of this thread; false when none.
bool HostWindow_PeekMessage(HostMessage& msg);
void HostWindow_DispatchMessage(const HostMessage& msg);
void HostWindow_PostMessage(HostWindow* window, uint32_t message, uint64_t wParam, int64_t lParam);
// Posts WM_QUIT with the exit code as its wParam.
void HostWindow_PostQuitMessage(int exitCode);

// A modal message box with one OK button; on standard error when head-less
// or when no box can be shown (no display), so nothing ever waits unseen.
void HostWindow_MessageBox(const char* caption, const char* text, bool headless);

// Test seam: queues a key press or release of the named key (SDL key names
// such as "A", "Left", "Return") as the system would deliver it. False when
// the name is unknown.
bool HostWindow_SimulateKey(const char* keyName, bool down);
// Virtual-key code of a named key (0 when it has none).
uint32_t HostWindow_VirtualKeyOf(const char* keyName);

// Milliseconds since the host started, as the message timestamps count.
uint32_t HostWindow_TickCount();
