// The main window and its message procedure. The procedure never touches
// the frame's input state: key, character, button, wheel and move messages
// go to the pending copy (IO_Post...), which the frame's update takes over.
// Sizing, activation and full-screen changes become requests to the display
// back end, which applies them when its countdown runs out.
#include "engine/IO/IO_Window.h"

#include "engine/Base/Console.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_WindowIcon.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/LoadGame.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Window.h"

#include <vector>

namespace {

constexpr uint32_t kInfoFullscreen = 0x1;
constexpr uint32_t kInfoKeepAspect = 0x10;
constexpr uint32_t kInfoShowCursor = 0x20;
constexpr uint32_t kInfoSizeable = 0x40;
constexpr uint32_t kInfoBorderless = 0x4000;
constexpr int32_t kIoWindowChangeFrames = 10;

WindowState g_State;

// The window's lines go to the runner's output console, which "-output"
// copies into its file.
void Log(const char* text) {
    if (g_ReleaseConsole != nullptr) g_ReleaseConsole->Output("%s", text);
}

int32_t LowWord(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}
int32_t SignedLow(int64_t v) {
    return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}
int32_t SignedHigh(int64_t v) {
    return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFFu);
}

void RequestDisplayChange(int32_t width, int32_t height) {
    g_State.resized = true;
    g_State.newClientWidth = width;
    g_State.newClientHeight = height;
    Display_SetPendingWindowSize(width, height);
    Display_SetChangeCountdown(kIoWindowChangeFrames);
}

// Generic Alt and Ctrl are followed by their left or right variant, which
// the extended bit tells apart; Shift's sides are polled per frame instead.
// Only generic Alt and the keys that have no sides pass on the repeat flag:
// Ctrl, Shift and the sided keys go down as fresh presses, so one that a
// clear let go while it was held is pressed again by its next repeat.
void Key(bool down, uint32_t vk, int64_t lParam) {
    const bool repeat = (lParam & KEY_REPEAT_BIT) != 0;
    const bool extended = (lParam & KEY_EXTENDED_BIT) != 0;
    uint32_t sided = 0;
    if (vk == VK_MENU) sided = extended ? VK_RMENU : VK_LMENU;
    if (vk == VK_CONTROL) sided = extended ? VK_RCONTROL : VK_LCONTROL;
    if (down) {
        IO_PostKeyDown(static_cast<int32_t>(vk), repeat && vk != VK_CONTROL && vk != VK_SHIFT);
        if (sided) IO_PostKeyDown(static_cast<int32_t>(sided), false);
    } else {
        IO_PostKeyUp(static_cast<int32_t>(vk));
        if (sided) IO_PostKeyUp(static_cast<int32_t>(sided));
    }
}

void OnSize(uint64_t kind) {
    if (g_State.sizing || Display_FullscreenWanted()) return;
    if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return;
    if (g_State.skipFirstSize) {
        g_State.skipFirstSize = false;
        return;
    }
    const int32_t w = Window_GetClientWidth(), h = Window_GetClientHeight();
    if (w != 0 && h != 0)
        RequestDisplayChange(w, h);
    else
        RequestDisplayChange(-1, -1);
}

void OnMinMax(HostMinMaxInfo* info) {
    HostRect outer, client;
    if (info == nullptr || !HostWindow_GetClientRect(g_State.handle, client)) return;
    if (client.right - client.left <= 0) return;
    HostWindow_GetWindowRect(g_State.handle, outer);
    const int32_t ew = (outer.right - outer.left) - (client.right - client.left);
    const int32_t eh = (outer.bottom - outer.top) - (client.bottom - client.top);
    if (g_State.minWidth > 0) info->ptMinTrackSize.x = g_State.minWidth + ew;
    if (g_State.minHeight > 0) info->ptMinTrackSize.y = g_State.minHeight + eh;
    if (g_State.maxWidth > 0) info->ptMaxTrackSize.x = g_State.maxWidth + ew;
    if (g_State.maxHeight > 0) info->ptMaxTrackSize.y = g_State.maxHeight + eh;
}

void OnButton(int32_t button, bool down, int64_t lParam) {
    const int32_t x = LowWord(lParam), y = SignedHigh(lParam);
    if (down) {
        if (++g_State.captureCount == 1) HostWindow_CaptureMouse(g_State.handle, true);
        IO_PostMouseDown(button, x, y);
        return;
    }
    if (--g_State.captureCount <= 0) {
        g_State.captureCount = 0;
        HostWindow_CaptureMouse(g_State.handle, false);
    }
    IO_PostMouseUp(button, x, y);
}

// The program's own icon for the window, at every size the desktop may
// show (the small one of the title and the large ones of window lists).
// Kept after the window is made, with one line for a refusal: the desktop
// takes an icon only as a property of a window that exists, and takes all
// sizes in that one property, so there is no earlier load of a big and a
// small icon that could fail apart.
void SetProgramIcon() {
    if (HostWindow_IsNull(g_State.handle)) return;
    std::vector<std::vector<uint32_t>> pictures;
    for (int32_t size : kWindowIconSizes)
        pictures.push_back(Window_ProgramIcon(size));
    std::vector<HostIconImage> images;
    for (size_t i = 0; i < pictures.size(); ++i)
        images.push_back(HostIconImage{kWindowIconSizes[i], pictures[i].data()});
    if (!HostWindow_SetIcon(g_State.handle, images.data(), static_cast<int>(images.size())))
        Log("Unable to load icon\n");
}

// The focus flag is the one window-active flag: the display back end reads
// it too (moving the cursor, retrying a refused present).
void SetFocus(bool on) {
    g_State.focus = on;
    Graphics_SetWindowActive(on);
}

void OnActivate(uint64_t wParam, int64_t lParam) {
    const WindowMappingHooks& hooks = Window_MappingHooks();
    if ((wParam & 0xFFFFu) == WA_INACTIVE && lParam == 0 && hooks.requestPauseEvent) hooks.requestPauseEvent();
    if (Display_FullscreenWanted()) HostWindow_Minimize(g_State.handle, (wParam & 0xFFFFu) == WA_INACTIVE);
}

} // namespace

WindowState& Window_State() {
    return g_State;
}

void Window_ResetState() {
    g_State = WindowState{};
    Graphics_SetWindowActive(g_State.focus);
}

int64_t Window_MessageProc(HostWindow* /*window*/, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
    case WM_DESTROY:
        g_State.quitWord = 0;
        HostWindow_PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        OnSize(wParam);
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        SetFocus(true);
        return 0;
    case WM_KILLFOCUS:
        SetFocus(false);
        return 0;
    case WM_CLOSE:
        HostWindow_PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        IO_ClearKeys();
        IO_ClearMouseDevice(0);
        SetFocus(wParam != 0);
        return 0;
    case WM_SETCURSOR:
        if ((lParam & 0xFFFF) != HTCLIENT) return 0;
        HostWindow_SetCursor(g_GameData.showCursor ? g_State.cursorSlot : 1);
        return 1;
    case WM_GETMINMAXINFO:
        OnMinMax(reinterpret_cast<HostMinMaxInfo*>(lParam));
        return 0;
    case WM_NCACTIVATE:
        if (!g_State.focus && wParam != 0) {
            SetFocus(true);
            HostWindow_SetFocus(g_State.handle);
        }
        if (Display_FullscreenWanted() && !Display_FullscreenActive()) {
            Log("Trying to reset display as we're not in fullscreen\n");
            Display_SetChangeCountdown(kIoWindowChangeFrames);
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            const WindowMappingHooks& hooks = Window_MappingHooks();
            if (!(hooks.endChainedGame && hooks.endChainedGame())) {
                HostWindow_PostMessage(g_State.handle, WM_CLOSE, 0, 0);
                return 0;
            }
        }
        Key(true, static_cast<uint32_t>(wParam), lParam);
        return 0;
    case WM_KEYDOWN:
        Key(true, static_cast<uint32_t>(wParam), lParam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Key(false, static_cast<uint32_t>(wParam), lParam);
        return 0;
    case WM_CHAR:
        IO_PostChar(static_cast<int32_t>(wParam));
        return 0;
    case WM_SYSCOMMAND: {
        const WindowMappingHooks& hooks = Window_MappingHooks();
        if ((wParam & 0xFFF0u) == SC_KEYMENU && lParam == 13 && hooks.fullscreenSwitchAllowed &&
            hooks.fullscreenSwitchAllowed())
            Window_SetFullscreen(!Window_GetFullscreen());
        return 0;
    }
    case WM_MOUSEMOVE:
        IO_PostMouseMove(SignedLow(lParam), SignedHigh(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnButton(1, true, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        OnButton(2, true, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        OnButton(3, true, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        OnButton(1, false, lParam);
        return 0;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        OnButton(2, false, lParam);
        return 0;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        OnButton(3, false, lParam);
        return 0;
    case WM_MOUSEWHEEL: {
        const int32_t delta = SignedHigh(static_cast<int64_t>(wParam));
        if (delta > 0) IO_PostWheelUp();
        if (delta < 0) IO_PostWheelDown();
        return delta != 0 ? 0 : 1;
    }
    case WM_SIZING:
        g_State.sizing = true;
        return 0;
    case WM_DEVICECHANGE:
        if (Window_MappingHooks().devicesChanged) Window_MappingHooks().devicesChanged();
        return 0;
    case WM_EXITSIZEMOVE:
        if (g_State.sizing) {
            g_State.sizing = false;
            const int32_t w = Window_GetClientWidth(), h = Window_GetClientHeight();
            RequestDisplayChange(w > 1 ? w : 1, h > 1 ? h : 1);
        }
        return 0;
    default:
        return 0;
    }
}

bool Window_Create(int width, int height, const char* caption, bool headless) {
    if (g_State.handle) return true;
    const uint32_t flags = g_GameData.infoFlags;
    uint32_t sw = 0, sh = 0;
    if (!headless) HostWindow_StartVideo();
    GfxDisplay_GetScreenSize(&sw, &sh);
    const int32_t screenW = static_cast<int32_t>(sw), screenH = static_cast<int32_t>(sh);
    // The header's own size, before the screen cuts it: the size the game
    // asked for, which the display gives back when it leaves full screen.
    const int32_t headerW = width, headerH = height;
    const bool keepAspect = (flags & kInfoKeepAspect) != 0;
    const bool borderless = (flags & kInfoBorderless) != 0;
    if (width > screenW && screenW > 0) {
        if (keepAspect) height = static_cast<int32_t>(static_cast<float>(height) * (static_cast<float>(screenW) / static_cast<float>(width)));
        width = screenW;
    }
    const HostWindowFrame frame = HostWindow_FrameMetrics();
    const int32_t frameH = borderless ? 0 : frame.caption + 2 * frame.border;
    if (height > screenH - frameH && screenH > 0) {
        if (keepAspect)
            width = static_cast<int32_t>(static_cast<float>(width) *
                                         (static_cast<float>(screenH - frameH) / static_cast<float>(height)));
        height = screenH - frameH;
    }
    g_State.requestedWidth = g_State.outerWidth = width;
    g_State.requestedHeight = g_State.outerHeight = height;
    g_State.style = borderless ? 2 : (flags & kInfoSizeable) ? 1 : 0;
    g_State.headerWidth = headerW;
    g_State.headerHeight = headerH;
    if (flags & kInfoFullscreen) {
        g_State.restoreWidth = headerW;
        g_State.restoreHeight = headerH;
    }
    Log("AdjustWindowRectEx\n");
    if (!borderless) {
        g_State.outerWidth = width + 2 * frame.border;
        g_State.outerHeight = height + 2 * frame.border + frame.caption;
    }
    Log("RegisterClassEx\n");
    Log("CreateWindowEx\n");
    Gamepad_BeforeWindow();
    g_State.handle = HostWindow_Create("", width, height, headless, Window_MessageProc);
    if (!g_State.handle) {
        Log("Failed to create mainwindow\n");
        return false;
    }
    Gamepad_AfterWindow();
    HostWindow_SetStyle(g_State.handle, g_State.style == 1, borderless);
    HostWindow_Move(g_State.handle, (screenW - g_State.outerWidth) / 2, (screenH - g_State.outerHeight) / 2);
    Window_SetCaption(caption != nullptr && caption[0] != 0 ? caption : g_GameHeader.displayName.c_str());
    SetProgramIcon();
    const bool showCursor = (flags & kInfoShowCursor) != 0 && g_GameData.showCursor;
    g_State.cursorSlot = showCursor ? 0 : 1;
    g_State.cursorConstant = showCursor ? 0 : -1;
    HostWindow_SetCursor(g_State.cursorSlot);
    HostWindow_RefreshSizeLimits(g_State.handle);
    // The system reports the size of a window as it is first shown; the
    // host does not, so the window reports it itself (and swallows it).
    HostWindow_PostMessage(g_State.handle, WM_SIZE, SIZE_RESTORED,
                           static_cast<int64_t>((static_cast<uint32_t>(height) & 0xFFFFu) << 16 |
                                                (static_cast<uint32_t>(width) & 0xFFFFu)));
    return true;
}

void Window_Destroy() {
    HostWindow_Destroy(g_State.handle);
    Window_ResetState();
}

HostWindow* Window_Handle() {
    return g_State.handle;
}
