// The window's back ends on this platform: position and size requests that
// go through the display's countdown, full screen on the desktop, cursor,
// caption, colour and size limits, and the built-ins that convert their
// arguments and call them, with the clipboard, title, priority and handle
// built-ins that talk to the host about the window and the process.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "engine/Support/Support_Runner.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Window.h"

namespace {

constexpr int32_t kWindowChangeFrames = 10;

// Cursor slots of the constants -22..0 (index: -constant); -1 = no change.
constexpr int8_t kCursorSlots[23] = {0, 1, 0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11, 11, 11, 12, 13, 10, 14};

WindowState& S() {
    return Window_State();
}

void RefreshLimits() {
    HostWindow_RefreshSizeLimits(S().handle);
}

} // namespace

int32_t Window_GetClientScreenX() {
    HostRect outer, client;
    if (!HostWindow_GetWindowRect(S().handle, outer) || !HostWindow_GetClientRect(S().handle, client)) return 0;
    const int32_t b = ((outer.right - outer.left) - client.right) / 2;
    return outer.left + b;
}

int32_t Window_GetClientScreenY() {
    HostRect outer, client;
    if (!HostWindow_GetWindowRect(S().handle, outer) || !HostWindow_GetClientRect(S().handle, client)) return 0;
    const int32_t b = ((outer.right - outer.left) - client.right) / 2;
    return outer.bottom - b - client.bottom;
}

void Window_SetPosition(int32_t x, int32_t y) {
    if (Window_GetFullscreen() || S().handle == nullptr) return;
    HostRect outer, client;
    HostWindow_GetWindowRect(S().handle, outer);
    HostWindow_GetClientRect(S().handle, client);
    const int32_t c = S().style == 2 ? 0 : HostWindow_FrameMetrics().caption;
    const int32_t b = ((outer.right - outer.left) - client.right) / 2;
    HostWindow_Move(S().handle, x - b, y - b - c);
}

void Window_SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    Display_SetPendingWindowSize(width, height);
    S().newClientWidth = width;
    S().newClientHeight = height;
    const bool differs = width != Window_GetClientWidth() || height != Window_GetClientHeight();
    const int32_t countdown = Display_GetChangeCountdown();
    if (differs && !Window_GetFullscreen() && countdown != 1 && countdown <= kWindowChangeFrames)
        Display_SetChangeCountdown(kWindowChangeFrames);
}

// The window goes where the game put it: the next display change, whatever
// asks for it, keeps that place.
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    S().resized = true;
    Display_KeepWindowPlace(true);
}

// On the display the game reads through display_get_width and
// display_get_height: the first output as the device found it.
void Window_Center() {
    if (Window_GetFullscreen() || S().handle == nullptr) return;
    HostRect outer;
    HostWindow_GetWindowRect(S().handle, outer);
    const int32_t w = outer.right - outer.left, h = outer.bottom - outer.top;
    HostWindow_Move(S().handle, (Display_GetOutputWidth() - w) / 2, (Display_GetOutputHeight() - h) / 2);
}

bool Window_GetFullscreen() {
    return Display_FullscreenWanted();
}

// The switch itself happens on the desktop at once; the display resizes its
// buffers on the next frame.
void Window_SetFullscreen(bool on) {
    if (on == Display_FullscreenWanted()) return;
    if (on) {
        S().restoreWidth = Window_GetClientWidth();
        S().restoreHeight = Window_GetClientHeight();
        Display_SetRestoreSize(S().restoreWidth, S().restoreHeight);
    }
    Display_SetFullscreenWanted(on);
    // Taken as in effect at once: the activation messages that the switch
    // brings must not take it for a lost full screen and put the change off.
    Display_SetFullscreenActive(on);
    HostWindow_SetFullscreenDesktop(S().handle, on);
    Display_SetChangeCountdown(1);
}

int32_t Window_GetCursor() {
    return S().cursorConstant;
}

void Window_SetCursor(int cursor) {
    S().cursorConstant = cursor;
    if (cursor < -22 || cursor > 0) return;
    const int32_t slot = kCursorSlots[-cursor];
    if (!g_GameData.showCursor) return;
    S().cursorSlot = slot;
    HostWindow_SetCursor(slot);
}

uint32_t Window_GetColour() {
    return S().colour & 0x00FFFFFFu;
}
void Window_SetColour(uint32_t colour) {
    S().colour = colour | 0xFF000000u;
}
int32_t Window_GetRequestedWidth() {
    return S().headerWidth;
}
int32_t Window_GetRequestedHeight() {
    return S().headerHeight;
}
void Window_SetMinWidth(int32_t value) {
    S().minWidth = value;
    RefreshLimits();
}
void Window_SetMaxWidth(int32_t value) {
    S().maxWidth = value;
    RefreshLimits();
}
void Window_SetMinHeight(int32_t value) {
    S().minHeight = value;
    RefreshLimits();
}
void Window_SetMaxHeight(int32_t value) {
    S().maxHeight = value;
    RefreshLimits();
}

const char* Window_GetCaption() {
    return S().caption.c_str();
}

void Window_SetCaption(const char* text) {
    S().caption = text != nullptr ? text : "";
    HostWindow_SetCaption(S().handle, S().caption.c_str());
}

int32_t Window_GetMouseX() {
    return IO_DeviceWindowX(0);
}
int32_t Window_GetMouseY() {
    return IO_DeviceWindowY(0);
}

void Window_SetMousePosition(int32_t x, int32_t y) {
    if (!S().focus) return;
    HostWindow_WarpMouse(S().handle, x, y);
}

bool Window_HasFocus() {
    return S().handle != nullptr && S().focus;
}

void Window_BringToFront() {
    HostWindow_Raise(S().handle);
}

std::vector<double> Window_GetVisibleRects(double x1, double y1, double x2, double y2) {
    std::vector<double> out;
    GfxOutputDesc desc;
    for (int i = 0; GfxDisplay_GetOutput(i, &desc); ++i) {
        const double l = desc.desktop.left, t = desc.desktop.top, r = desc.desktop.right, b = desc.desktop.bottom;
        double rec[8] = {0, 0, 0, 0, l, t, r, b};
        if (x2 > l && x1 < r && y2 > t && y1 < b) {
            rec[0] = x1 > l ? x1 : l;
            rec[1] = y1 > t ? y1 : t;
            rec[2] = x2 < r ? x2 : r;
            rec[3] = y2 < b ? y2 : b;
        }
        out.insert(out.end(), rec, rec + 8);
    }
    return out;
}

// --- built-ins ----------------------------------------------------------------------------------

namespace {

KK_BUILTIN(F_WindowGetWidth) {
    ScriptValue_SetReal(&result, Window_GetClientWidth());
}
KK_BUILTIN(F_WindowGetHeight) {
    ScriptValue_SetReal(&result, Window_GetClientHeight());
}
KK_BUILTIN(F_WindowGetX) {
    ScriptValue_SetReal(&result, Window_GetClientScreenX());
}
KK_BUILTIN(F_WindowGetY) {
    ScriptValue_SetReal(&result, Window_GetClientScreenY());
}
KK_BUILTIN(F_WindowSetPosition) {
    BuiltinArgs<2> a(argc, args);
    const int32_t x = Arg_GetInt32(a, 0);
    Window_SetPosition(x, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_WindowSetSize) {
    BuiltinArgs<2> a(argc, args);
    const int32_t width = Arg_GetInt32(a, 0);
    Window_SetSize(width, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_WindowSetRectangle) {
    BuiltinArgs<4> a(argc, args);
    const int32_t x = Arg_GetInt32(a, 0), y = Arg_GetInt32(a, 1), width = Arg_GetInt32(a, 2);
    Window_SetRectangle(x, y, width, Arg_GetInt32(a, 3));
}
KK_BUILTIN(F_WindowCenter) {
    Window_Center();
}
KK_BUILTIN(F_WindowGetFullscreen) {
    ScriptValue_SetReal(&result, Window_GetFullscreen() ? 1 : 0);
}
KK_BUILTIN(F_WindowSetFullscreen) {
    BuiltinArgs<1> a(argc, args);
    Window_SetFullscreen(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_WindowGetCursor) {
    ScriptValue_SetReal(&result, Window_GetCursor());
}
KK_BUILTIN(F_WindowSetCursor) {
    BuiltinArgs<1> a(argc, args);
    Window_SetCursor(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_WindowGetColour) {
    ScriptValue_SetReal(&result, Window_GetColour());
}
KK_BUILTIN(F_WindowSetColour) {
    BuiltinArgs<1> a(argc, args);
    Window_SetColour(Arg_GetUInt32(a, 0));
}
KK_BUILTIN(F_WindowSetMinWidth) {
    BuiltinArgs<1> a(argc, args);
    Window_SetMinWidth(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_WindowSetMaxWidth) {
    BuiltinArgs<1> a(argc, args);
    Window_SetMaxWidth(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_WindowSetMinHeight) {
    BuiltinArgs<1> a(argc, args);
    Window_SetMinHeight(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_WindowSetMaxHeight) {
    BuiltinArgs<1> a(argc, args);
    Window_SetMaxHeight(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_WindowGetCaption) {
    ScriptValue_SetString(&result, Window_GetCaption());
}
KK_BUILTIN(F_WindowSetCaption) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    Window_SetCaption(text);
    Support_SetCaption(text);
}
KK_BUILTIN(F_WindowMouseGetX) {
    ScriptValue_SetReal(&result, Window_GetMouseX());
}
KK_BUILTIN(F_WindowMouseGetY) {
    ScriptValue_SetReal(&result, Window_GetMouseY());
}
KK_BUILTIN(F_WindowMouseSet) {
    BuiltinArgs<2> a(argc, args);
    const int32_t x = Arg_GetInt32(a, 0);
    Window_SetMousePosition(x, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_WindowViewMouseGetX) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Window_ViewMouseX(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_WindowViewMouseGetY) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Window_ViewMouseY(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_WindowViewsMouseGetX) {
    ScriptValue_SetReal(&result, IO_DeviceMouseX(0));
}
KK_BUILTIN(F_WindowViewsMouseGetY) {
    ScriptValue_SetReal(&result, IO_DeviceMouseY(0));
}
KK_BUILTIN(F_WindowGetVisibleRects) {
    BuiltinArgs<4> a(argc, args);
    // Desktop positions, whole pixels as every window position is.
    const int32_t x1 = Arg_GetInt32(a, 0), y1 = Arg_GetInt32(a, 1), x2 = Arg_GetInt32(a, 2);
    const std::vector<double> rects = Window_GetVisibleRects(x1, y1, x2, Arg_GetInt32(a, 3));
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    for (int32_t i = static_cast<int32_t>(rects.size()) - 1; i >= 0; --i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, rects[i]);
        ScriptArray_SetElement(&result, &v, i);
    }
}
// Window switches this platform does not offer: setters do nothing and
// getters answer 0.
KK_BUILTIN(F_WindowNothing) {}
KK_BUILTIN(F_WindowZero) {
    ScriptValue_SetReal(&result, 0);
}
// Nothing hides the window on this platform, so it is always visible:
// kept at 1, not the 0 of the other getters of switches this platform does
// not offer, which would report the shown window as hidden.
KK_BUILTIN(F_WindowOne) {
    ScriptValue_SetReal(&result, 1);
}

KK_BUILTIN(F_ClipboardHasText) {
    ScriptValue_SetReal(&result, HostWindow_ClipboardHasText() ? 1 : 0);
}
KK_BUILTIN(F_ClipboardGetText) {
    if (!HostWindow_ClipboardHasText()) return;
    ScriptValue_SetString(&result, HostWindow_ClipboardText().c_str());
}
KK_BUILTIN(F_ClipboardSetText) {
    BuiltinArgs<1> a(argc, args);
    if (a[0].Kind() != VALUE_STRING) {
        ScriptValue_SetReal(&result, 0);
        return;
    }
    TextArg text(a, 0);
    HostWindow_SetClipboardText(text);
}
// A raw title: the caption copy stays as it was.
KK_BUILTIN(F_SetApplicationTitle) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    HostWindow_SetCaption(Window_State().handle, text);
}
// The levels' thread priorities as nice increments of the main thread; the
// process class has no separate counterpart here. Raising above normal
// needs rights the game usually lacks, and a refusal is not reported.
KK_BUILTIN(F_SetProgramPriority) {
    BuiltinArgs<1> a(argc, args);
    int32_t level = Arg_GetInt32(a, 0);
    if (level < -3 || level > 3) level = 0;
    static const int kNice[7] = {19, 2, 1, 0, -1, -2, -15};
    const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kNice[level + 3]);
}
KK_BUILTIN(F_WindowHandle) {
    ScriptValue_SetPtr(&result, HostWindow_NativeHandle(Window_State().handle));
}
KK_BUILTIN(F_WindowDevice) {
    ScriptValue_SetPtr(&result, GR_D3D_Device().get());
}

struct ModeEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

} // namespace

// The window names, registered with the graphics built-ins (display
// options, window properties, window and view mouse).
const GraphicsBuiltin kWindowBuiltins[] = {
    {"window_set_visible", F_WindowNothing, 1},
    {"window_get_visible", F_WindowOne, 0},
    {"window_set_fullscreen", F_WindowSetFullscreen, 1},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0},
    {"window_set_showborder", F_WindowNothing, 1},
    {"window_get_showborder", F_WindowZero, 0},
    {"window_set_showicons", F_WindowNothing, 1},
    {"window_get_showicons", F_WindowZero, 0},
    {"window_set_stayontop", F_WindowNothing, 1},
    {"window_get_stayontop", F_WindowZero, 0},
    {"window_set_sizeable", F_WindowNothing, 1},
    {"window_get_sizeable", F_WindowZero, 0},
    {"window_set_caption", F_WindowSetCaption, 1},
    {"window_get_caption", F_WindowGetCaption, 0},
    {"window_set_cursor", F_WindowSetCursor, 1},
    {"window_get_cursor", F_WindowGetCursor, 0},
    {"window_set_colour", F_WindowSetColour, 1},
    {"window_set_color", F_WindowSetColour, 1},
    {"window_get_colour", F_WindowGetColour, 0},
    {"window_get_color", F_WindowGetColour, 0},
    {"window_set_min_width", F_WindowSetMinWidth, 1},
    {"window_set_max_width", F_WindowSetMaxWidth, 1},
    {"window_set_min_height", F_WindowSetMinHeight, 1},
    {"window_set_max_height", F_WindowSetMaxHeight, 1},
    {"window_set_position", F_WindowSetPosition, 2},
    {"window_set_size", F_WindowSetSize, 2},
    {"window_set_rectangle", F_WindowSetRectangle, 4},
    {"window_center", F_WindowCenter, 0},
    {"window_default", F_WindowNothing, 0},
    {"window_get_x", F_WindowGetX, 0},
    {"window_get_y", F_WindowGetY, 0},
    {"window_get_width", F_WindowGetWidth, 0},
    {"window_get_height", F_WindowGetHeight, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4},
    {"window_mouse_get_x", F_WindowMouseGetX, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0},
    {"window_mouse_set", F_WindowMouseSet, 2},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0},
    {"window_view_mouse_set", F_WindowNothing, 3},
    {"window_views_mouse_set", F_WindowNothing, 2},
};

GraphicsBuiltinList Window_Builtins() {
    return kWindowBuiltins;
}

void Window_RegisterBuiltins() {
    static const ModeEntry kEntries[] = {
        {"clipboard_has_text", F_ClipboardHasText, 0},
        {"clipboard_get_text", F_ClipboardGetText, 0},
        {"clipboard_set_text", F_ClipboardSetText, 1},
        {"set_application_title", F_SetApplicationTitle, 1},
        {"set_program_priority", F_SetProgramPriority, 1},
        {"window_handle", F_WindowHandle, 0},
        {"window_device", F_WindowDevice, 0},
    };
    for (const ModeEntry& e : kEntries)
        Builtin_Register(e.name, e.callback, e.count);
}
