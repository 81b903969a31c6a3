// The host window over SDL2, with a null window when there is no display.
//
// Messages posted by the runner and events from SDL share one queue, in the
// order they arrive. SDL events are drained into the queue only when the
// queue is empty, so the runner's own posts keep their place.
#include "Host/Window.h"

#include <SDL.h>

#include <cstdio>
#include <deque>

// Turns SDL events and messages posted by callers into one queue of window messages, which a pump
// peeks one at a time and dispatches to the window's procedure. Peeking polls SDL when the queue
// is empty and translates what it finds, with keyboard, text and mouse input addressed to the main
// window. A window without an SDL handle still has a size, a procedure and posted messages, so
// callers need no separate path for it. Startup and shutdown are counted, and creating a window
// takes one count that destroying it gives back.
struct HostWindow {
    SDL_Window* sdl = nullptr;
    HostWindowProc proc = nullptr;
    int width = 0;
    int height = 0;
};

namespace {

std::deque<HostMessage> g_Queue;
// Number of startups not yet undone; SDL is started on the step from 0 to 1 and quit on the step
// back to 0.
int g_EventsStarted = 0;
bool g_VideoStarted = false;
// The first window created while no other holds this place. It receives translated input and owns
// message boxes, and is null again once destroyed.
HostWindow* g_Main = nullptr;

// Virtual-key codes of the host's key codes.
uint32_t VirtualKey(SDL_Keycode k) {
    // SDL names letter keys by their lowercase character, while virtual keys use uppercase: SDLK_c
    // is 2 past SDLK_a and gives 'A' + 2, which is 0x43.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70u + static_cast<uint32_t>(k - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, so keypad 0 can't join this range and has
    // its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61u + static_cast<uint32_t>(k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12;
    case SDLK_PAUSE:
        return 0x13;
    case SDLK_CAPSLOCK:
        return 0x14;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_SPACE:
        return 0x20;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_PRINTSCREEN:
        return 0x2C;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_KP_0:
        return 0x60;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

// Each coordinate is cut to 16 bits before packing, so a negative x can't spill into y: x = -1, y
// = 2 gives 0x0002FFFF.
int64_t PackPoint(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(y) & 0xFFFFu) << 16 |
                                (static_cast<uint32_t>(x) & 0xFFFFu));
}

// Decodes UTF-8 text input into one WM_CHAR per code point.
void QueueChars(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Strips the length bits from the lead byte. For the bytes C3 A9, extra is 1 and the mask
        // 0x1F leaves 3; the loop then makes 3 << 6 | 0x29, which is 0xE9.
        if (extra) c &= 0x3Fu >> extra;
        // The terminating zero is not a continuation byte, so a sequence cut short ends here
        // without reading past the string, and is then dropped because extra is still above 0.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
            c = c << 6 | (*p++ & 0x3Fu);
        if (extra == 0) g_Queue.push_back({g_Main, WM_CHAR, c, 1});
    }
}

void Translate(const SDL_Event& e) {
    // Quit requests must get through even before a window exists; window events make their own
    // check below.
    if (e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT && !g_Main) return;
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
            // The stored size changes when the event is translated, so a handler may already read
            // a newer size than the one its WM_SIZE carries.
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
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t vk = VirtualKey(e.key.keysym.sym);
        if (vk == 0) break;
        bool down = e.type == SDL_KEYDOWN;
        // The Alt key counts as a system key by its own code too, since its modifier bit may
        // already be clear when its release arrives.
        bool system = vk == 0x12 || (e.key.keysym.mod & KMOD_ALT) != 0;
        uint32_t msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        int64_t lParam = 1;
        if (down && e.key.repeat) lParam |= int64_t(1) << 30;
        // A release sets bit 30 (was down) and bit 31 (going up), so its lParam is 0xC0000001 with
        // the repeat count of 1.
        if (!down) lParam |= int64_t(3) << 30;
        g_Queue.push_back({g_Main, msg, vk, lParam});
        break;
    }
    case SDL_TEXTINPUT:
        QueueChars(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        g_Queue.push_back({g_Main, WM_MOUSEMOVE, 0, PackPoint(e.motion.x, e.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t msg = 0;
        if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (msg) g_Queue.push_back({g_Main, msg, 0, PackPoint(e.button.x, e.button.y)});
        break;
    }
    case SDL_MOUSEWHEEL: {
        // One notch towards the user is y = -1, so delta is -120 and wParam becomes 0xFF880000. A
        // flipped wheel reports the opposite sign, which is undone first.
        int delta = e.wheel.y * 120;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        g_Queue.push_back({g_Main, WM_MOUSEWHEEL,
                           static_cast<uint64_t>((static_cast<uint32_t>(delta) & 0xFFFFu) << 16), 0});
        break;
    }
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
    // Surplus calls do nothing, so the count can't go below zero.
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
    // Video is started once and shared by later windows. If it fails to start, or the window can't
    // be created, sdl stays null and the result is a null window.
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
    // Queued messages hold a raw pointer to the window, so they must go before it is deleted, or a
    // later peek would hand out a dangling one.
    for (auto it = g_Queue.begin(); it != g_Queue.end();) {
        it = (it->window == window) ? g_Queue.erase(it) : it + 1;
    }
    if (g_Main == window) g_Main = nullptr;
    delete window;
    // Gives back the count taken by creation. It comes last because it may quit SDL, which must
    // still be running when the SDL window is destroyed.
    HostWindow_Shutdown();
}

bool HostWindow_IsNull(const HostWindow* window) {
    return !window || !window->sdl;
}

void* HostWindow_NativeHandle(const HostWindow* window) {
    return window ? window->sdl : nullptr;
}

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
    // Checked again because polled events may translate to no message at all, such as an unmapped
    // key.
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
    // Going through 32 bits keeps a negative code from being sign-extended: -1 is carried as
    // 0xFFFFFFFF.
    g_Queue.push_back({nullptr, WM_QUIT, static_cast<uint64_t>(static_cast<uint32_t>(exitCode)), 0});
}

void HostWindow_MessageBox(const char* caption, const char* text, bool headless) {
    if (!text) text = "";
    HostWindow* owner = g_Main;
    // SDL returns 0 once the box has been shown; any other result falls through to standard error,
    // where only the text is printed.
    if (!headless && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text,
                                              owner && owner->sdl ? owner->sdl : nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

bool HostWindow_SimulateKey(const char* keyName, bool down) {
    SDL_Keycode key = SDL_GetKeyFromName(keyName ? keyName : "");
    if (key == SDLK_UNKNOWN || g_EventsStarted == 0) return false;
    // The modifier and repeat fields stay zero, so a simulated letter is an ordinary key message
    // even after a simulated Alt press. The event enters SDL's own queue and is seen only when a
    // peek next drains it.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return SDL_PushEvent(&e) == 1;
}

uint32_t HostWindow_VirtualKeyOf(const char* keyName) {
    return VirtualKey(SDL_GetKeyFromName(keyName ? keyName : ""));
}

uint32_t HostWindow_TickCount() {
    // The 32-bit count wraps after about 49 days, so compare times by unsigned subtraction.
    return SDL_GetTicks();
}
