// Main window, window procedure and the input start/update/end for the
// runner shell. Closing the window asks the runner to quit, as the system's
// default handling of a close request ends in WM_QUIT.
#include "Files/IO/IO_Window.h"

#include "Host/Window.h"

namespace {

HostWindow* g_Window = nullptr;

int64_t WindowProc(HostWindow* /*window*/, uint32_t message, uint64_t /*wParam*/, int64_t /*lParam*/) {
    if (message == WM_CLOSE) HostWindow_PostQuitMessage(0);
    return 0;
}

} // namespace

bool Window_Create(int width, int height, const char* caption, bool headless) {
    if (g_Window) return true;
    g_Window = HostWindow_Create(caption, width, height, headless, WindowProc);
    return g_Window != nullptr;
}

void Window_Destroy() {
    HostWindow_Destroy(g_Window);
    g_Window = nullptr;
}

HostWindow* Window_Handle() {
    return g_Window;
}
void Window_SetCursor(int /*cursor*/) {}

void IO_Init() {}
void IO_Update() {}
void IO_Clear() {}
void IO_End() {}
void IO_ReadVirtualButtons(const IniFile& /*ini*/) {}
void VirtualKeys_Draw() {}
void Gamepad_PostDiscovered() {}
void Gestures_End() {}
