// The host window over SDL2, with a null window when there is no display.
//
// Messages posted by the runner and events from SDL share one queue, in the
// order they arrive. SDL events are drained into the queue only when the
// queue is empty, so the runner's own posts keep their place.
#include "Host/Window.h"

#include <SDL.h>

#include <cstdio>
#include <deque>

struct HostWindow {
    SDL_Window* sdl = nullptr;
    HostWindowProc proc = nullptr;
    int width = 0;
    int height = 0;
};

namespace {

std::deque<HostMessage> g_Queue;
int g_EventsStarted = 0;
bool g_VideoStarted = false;
HostWindow* g_Main = nullptr;

void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        g_Queue.push_back({nullptr, WM_QUIT, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        if (!g_Main || !g_Main->sdl || e.window.windowID != SDL_GetWindowID(g_Main->sdl)) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            g_Queue.push_back({g_Main, WM_CLOSE, 0, 0});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            g_Main->width = e.window.data1;
            g_Main->height = e.window.data2;
            g_Queue.push_back({g_Main, WM_SIZE, 0,
                               static_cast<int64_t>((static_cast<uint32_t>(e.window.data2) & 0xFFFFu) << 16 |
                                                    (static_cast<uint32_t>(e.window.data1) & 0xFFFFu))});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_Queue.push_back({g_Main, WM_ACTIVATE, WA_ACTIVE, 0});
            g_Queue.push_back({g_Main, WM_SETFOCUS, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g_Queue.push_back({g_Main, WM_ACTIVATE, WA_INACTIVE, 0});
            g_Queue.push_back({g_Main, WM_KILLFOCUS, 0, 0});
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace

void HostWindow_Startup() {
    if (g_EventsStarted++ > 0) return;
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void HostWindow_Shutdown() {
    if (g_EventsStarted == 0 || --g_EventsStarted > 0) return;
    g_Queue.clear();
    if (g_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_VideoStarted = false;
    SDL_Quit();
}

HostWindow* HostWindow_Create(const char* caption, int width, int height, bool headless,
                              HostWindowProc proc) {
    HostWindow_Startup();
    HostWindow* w = new HostWindow;
    w->proc = proc;
    w->width = width > 0 ? width : 1;
    w->height = height > 0 ? height : 1;
    if (!headless && (g_VideoStarted || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)) {
        g_VideoStarted = true;
        w->sdl = SDL_CreateWindow(caption ? caption : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w->width, w->height, SDL_WINDOW_SHOWN);
    }
    if (!g_Main) g_Main = w;
    return w;
}

void HostWindow_Destroy(HostWindow* window) {
    if (!window) return;
    if (window->sdl) SDL_DestroyWindow(window->sdl);
    for (auto it = g_Queue.begin(); it != g_Queue.end();) {
        it = (it->window == window) ? g_Queue.erase(it) : it + 1;
    }
    if (g_Main == window) g_Main = nullptr;
    delete window;
    HostWindow_Shutdown();
}

bool HostWindow_IsNull(const HostWindow* window) {
    return !window || !window->sdl;
}

void* HostWindow_NativeHandle(const HostWindow* window) { return window ? window->sdl : nullptr; }

void HostWindow_SetCaption(HostWindow* window, const char* caption) {
    if (window && window->sdl) SDL_SetWindowTitle(window->sdl, caption ? caption : "");
}

void HostWindow_SetFocus(HostWindow* window) {
    if (window && window->sdl) SDL_RaiseWindow(window->sdl);
}

void HostWindow_GetClientSize(const HostWindow* window, int& width, int& height) {
    width = window ? window->width : 0;
    height = window ? window->height : 0;
}

bool HostWindow_PeekMessage(HostMessage& msg) {
    if (g_Queue.empty() && g_EventsStarted > 0) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Translate(e);
    }
    if (g_Queue.empty()) return false;
    msg = g_Queue.front();
    g_Queue.pop_front();
    return true;
}

void HostWindow_DispatchMessage(const HostMessage& msg) {
    if (msg.message == WM_QUIT || !msg.window || !msg.window->proc) return;
    msg.window->proc(msg.window, msg.message, msg.wParam, msg.lParam);
}

void HostWindow_PostMessage(HostWindow* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    g_Queue.push_back({window, message, wParam, lParam});
}

void HostWindow_PostQuitMessage(int exitCode) {
    g_Queue.push_back({nullptr, WM_QUIT, static_cast<uint64_t>(static_cast<uint32_t>(exitCode)), 0});
}

void HostWindow_MessageBox(const char* caption, const char* text, bool headless) {
    if (!text) text = "";
    HostWindow* owner = g_Main;
    if (!headless && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text,
                                              owner && owner->sdl ? owner->sdl : nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

uint32_t HostWindow_TickCount() {
    return SDL_GetTicks();
}
