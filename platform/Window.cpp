// The host window over SDL2, with a null window when there is no display.
//
// Messages posted by the runner and events from SDL share one queue, in the
// order they arrive. SDL events are drained into the queue only when the
// queue is empty, so the runner's own posts keep their place.
#include "platform/Window.h"

#include "platform/Dialog.h"
#include "platform/DialogForks.h"
#include "platform/WindowX11.h"
#include "platform/Graphics/GfxDisplay.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>
#include <unistd.h>

struct HostWindow {
    SDL_Window* sdl = nullptr;
    HostWindowProc proc = nullptr;
    int width = 0;
    int height = 0;
    // The null window's outer top-left corner (a real window asks SDL).
    int x = 0;
    int y = 0;
    bool captured = false;
    bool minimized = false;
};

namespace {

std::deque<HostMessage> g_Queue;
int g_EventsStarted = 0;
bool g_VideoStarted = false;
HostWindow* g_Main = nullptr;
HostWindowFrame g_NullFrame;
// A window in full screen on an X server without a window manager. SDL asks
// the manager for full screen, and with none there the request goes
// unanswered while SDL takes it as done; so the window covers its display
// by itself, and goes back to this rectangle when it leaves.
struct OwnFullscreen {
    SDL_Window* window = nullptr;
    SDL_Rect windowed{};
};
OwnFullscreen g_OwnFullscreen;
// The sizes the program itself gave the main window lately, oldest first.
// The system answers each with a size change of its own, and not always at
// once: leaving full screen, the window manager (or the window itself,
// with none) goes back to the size the window had before, and that answer
// can come after the program has asked for another size in the same step.
// Such an answer is the program's own, not a player's resize: it is not
// passed on as one, and an answer to an older request puts the window back
// where the newest one placed it. A size change that none of the program's
// recent requests asked for is the player's (or the manager's) and goes on.
struct OwnSizes {
    SDL_Window* window = nullptr;
    std::vector<SDL_Point> sizes;
    SDL_Rect newest{};
    bool placed = false; // the newest request named a position too
    uint32_t at = 0;     // when the newest was asked for
    uint32_t reads = 0;  // the event reads by then
    int replaced = 0;    // times the window was put back at the newest place
};
OwnSizes g_OwnSizes;
// Whether the main window's destruction by another program has been told.
bool g_DestroyTold = false;
// How long the answers to the program's own requests are waited for: some
// seconds, and at least some hundred reads of the system's events, so that
// a program or a window manager slowed by a busy machine still has its
// answers taken for what they are.
constexpr uint32_t kOwnSizeAnswerMs = 5000;
constexpr uint32_t kOwnSizeAnswerReads = 300;
// Reads of the system's events so far.
uint32_t g_EventReads = 0;
// The size a managed window had before it went into full screen: what the
// window manager gives back when it leaves.
struct ManagedWindowed {
    SDL_Window* window = nullptr;
    int w = 0, h = 0;
};
ManagedWindowed g_ManagedWindowed;

// Whether the answers to the newest request are still waited for.
bool AwaitingAnswers(const OwnSizes& own) {
    return SDL_GetTicks() - own.at <= kOwnSizeAnswerMs || g_EventReads - own.reads < kOwnSizeAnswerReads;
}

void NoteOwnSize(SDL_Window* window, int width, int height, const SDL_Point* position) {
    OwnSizes& own = g_OwnSizes;
    if (own.window != window || !AwaitingAnswers(own)) own.sizes.clear();
    own.window = window;
    own.sizes.push_back(SDL_Point{width, height});
    own.newest = SDL_Rect{position ? position->x : 0, position ? position->y : 0, width, height};
    own.placed = position != nullptr;
    own.at = SDL_GetTicks();
    own.reads = g_EventReads;
    own.replaced = 0;
}

// Whether a size change of the window answers one of the program's own
// requests; an answer to an older request than the newest puts the window
// back at the newest.
bool OwnSizeAnswer(SDL_Window* window, int width, int height) {
    OwnSizes& own = g_OwnSizes;
    if (own.window != window || own.sizes.empty() || !AwaitingAnswers(own)) return false;
    bool asked = false;
    for (const SDL_Point& size : own.sizes)
        asked = asked || (size.x == width && size.y == height);
    if (!asked) {
        own.sizes.clear();
        return false;
    }
    if (width != own.newest.w || height != own.newest.h) {
        SDL_SetWindowSize(window, own.newest.w, own.newest.h);
        if (own.placed) SDL_SetWindowPosition(window, own.newest.x, own.newest.y);
    }
    return true;
}

// A move of the window at the newest requested size to another place than
// the newest request named: a window manager that took the place while the
// window had no frame (leaving full screen) puts its frame there and the
// window off by the frame's edges. It is put back, a few times at most, so
// a manager that keeps its own place wins.
void OwnPlaceAnswer(SDL_Window* window, int x, int y) {
    OwnSizes& own = g_OwnSizes;
    if (own.window != window || !own.placed || own.replaced >= 3 || !AwaitingAnswers(own)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != own.newest.w || h != own.newest.h || (x == own.newest.x && y == own.newest.y)) return;
    ++own.replaced;
    // A move names the window's own place, and the frame's edges are taken
    // off it only once the manager has told them. A manager slowed by a
    // busy machine tells them late: until then the window would be put
    // back at the same wrong place each time, so the place it landed at
    // gives the edges instead.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0 || (top == 0 && left == 0)) {
        const int dx = x - own.newest.x, dy = y - own.newest.y;
        if (dx >= 0 && dy >= 0) {
            SDL_SetWindowPosition(window, own.newest.x - dx, own.newest.y - dy);
            return;
        }
    }
    SDL_SetWindowPosition(window, own.newest.x, own.newest.y);
}
// Keys down as the host last saw them, by virtual-key code, with the left
// and right variants of Shift, Ctrl and Alt kept apart.
bool g_KeyDown[256] = {};
// Num Lock of the program's own queue, where no display keeps it.
bool g_OwnNumLock = false;
std::string g_NullClipboard;
SDL_Cursor* g_Cursors[15] = {};

// Virtual-key codes of the host's key codes.
uint32_t VirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70u + static_cast<uint32_t>(k - SDLK_F1);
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
    case SDLK_NUMLOCKCLEAR:
        return 0x90;
    case SDLK_SCROLLLOCK:
        return 0x91;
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
        if (extra) c &= 0x3Fu >> extra;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
            c = c << 6 | (*p++ & 0x3Fu);
        if (extra == 0) g_Queue.push_back({g_Main, WM_CHAR, c, 1});
    }
}

// The variant a generic Shift, Ctrl or Alt key stands for, by side.
uint32_t SidedKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_LSHIFT:
        return VK_LSHIFT;
    case SDLK_RSHIFT:
        return VK_RSHIFT;
    case SDLK_LCTRL:
        return VK_LCONTROL;
    case SDLK_RCTRL:
        return VK_RCONTROL;
    case SDLK_LALT:
        return VK_LMENU;
    case SDLK_RALT:
        return VK_RMENU;
    default:
        return 0;
    }
}

// The characters the system sends for editing keys, which the host's text
// input does not report.
uint32_t ControlCharOf(uint32_t vk) {
    switch (vk) {
    case VK_BACK:
        return 8;
    case 0x09:
        return 9;
    case VK_RETURN:
        return 13;
    case 0x1B:
        return 27;
    default:
        return 0;
    }
}

void TranslateKey(const SDL_Event& e) {
    const uint32_t vk = VirtualKey(e.key.keysym.sym);
    if (vk == 0) return;
    const bool down = e.type == SDL_KEYDOWN;
    g_KeyDown[vk] = down;
    if (uint32_t sided = SidedKey(e.key.keysym.sym)) g_KeyDown[sided] = down;
    const bool system = vk == VK_MENU || (e.key.keysym.mod & KMOD_ALT) != 0;
    const uint32_t msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    int64_t lParam = 1;
    if (e.key.keysym.sym == SDLK_RALT || e.key.keysym.sym == SDLK_RCTRL || e.key.keysym.sym == SDLK_KP_ENTER)
        lParam |= KEY_EXTENDED_BIT;
    if (down && e.key.repeat) lParam |= KEY_REPEAT_BIT;
    if (!down) lParam |= int64_t(3) << 30;
    g_Queue.push_back({g_Main, msg, vk, lParam});
    const uint32_t ch = ControlCharOf(vk);
    if (down && ch != 0 && !system) g_Queue.push_back({g_Main, WM_CHAR, ch, lParam});
    // Alt with a character key is the keyboard's menu command on the
    // system's desktop, which names the character: Alt+Enter arrives as the
    // menu command for 13 after its key. Once per press: a held Enter does
    // not switch the screen back and forth.
    if (down && system && vk == VK_RETURN && !e.key.repeat)
        g_Queue.push_back({g_Main, WM_SYSCOMMAND, SC_KEYMENU, 13});
}

void QueueFocus(bool gained) {
    if (gained) {
        g_Queue.push_back({g_Main, WM_ACTIVATEAPP, 1, 0});
        g_Queue.push_back({g_Main, WM_NCACTIVATE, 1, 0});
        g_Queue.push_back({g_Main, WM_ACTIVATE, WA_ACTIVE, 0});
        g_Queue.push_back({g_Main, WM_SETFOCUS, 0, 0});
    } else {
        // Another program took the focus: the system names no window of ours.
        g_Queue.push_back({g_Main, WM_NCACTIVATE, 0, 0});
        g_Queue.push_back({g_Main, WM_ACTIVATE, WA_INACTIVE, 0});
        g_Queue.push_back({g_Main, WM_ACTIVATEAPP, 0, 0});
        g_Queue.push_back({g_Main, WM_KILLFOCUS, 0, 0});
        for (bool& k : g_KeyDown)
            k = false;
    }
}

void QueueSize(uint64_t kind, int width, int height) {
    g_Queue.push_back({g_Main, WM_SIZE, kind,
                       static_cast<int64_t>((static_cast<uint32_t>(height) & 0xFFFFu) << 16 |
                                            (static_cast<uint32_t>(width) & 0xFFFFu))});
}

void Translate(const SDL_Event& e) {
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
        case SDL_WINDOWEVENT_MOVED:
            if (g_Main && g_Main->sdl) OwnPlaceAnswer(g_Main->sdl, e.window.data1, e.window.data2);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            g_Main->width = e.window.data1;
            g_Main->height = e.window.data2;
            if (OwnSizeAnswer(g_Main->sdl, e.window.data1, e.window.data2)) break;
            const bool maximised = (SDL_GetWindowFlags(g_Main->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
            QueueSize(maximised ? SIZE_MAXIMIZED : SIZE_RESTORED, e.window.data1, e.window.data2);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            QueueSize(SIZE_MINIMIZED, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            QueueFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            QueueFocus(false);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(e);
        break;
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
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        g_Queue.push_back({g_Main, WM_DEVICECHANGE, 0x0007, 0});
        break;
    case SDL_MOUSEWHEEL: {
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

std::atomic<bool> g_QuitSignalled{false};
// The quit signals seen, and the first one's number.
std::atomic<int> g_QuitSignalCount{0};
volatile std::sig_atomic_t g_FirstQuitSignal = SIGTERM;
// Seconds the game has to take a quit signal at its next frame before the
// process ends without it (a step that never ends never gets there).
constexpr unsigned kQuitGraceSeconds = 3;

void (*volatile g_SignalEndStep)() = nullptr;

// Ends the process as the signal's own default action does.
void EndBySignal(int sig) {
    if (void (*step)() = g_SignalEndStep) step();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    _exit(128 + sig);
}

void OnQuitSignal(int sig) {
    // A second signal ends the process at once.
    if (g_QuitSignalCount.fetch_add(1) > 0) EndBySignal(sig);
    g_FirstQuitSignal = sig;
    g_QuitSignalled.store(true);
    alarm(kQuitGraceSeconds);
    // A message box that is up waits for nobody now.
    DialogForks_EndDialog();
}

void OnQuitGraceOver(int) {
    EndBySignal(g_FirstQuitSignal);
}

} // namespace

void HostWindow_CatchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The terminal closed: the player is gone, and the game ends as it
    // ends when asked to.
    sigaction(SIGHUP, &action, nullptr);
    struct sigaction grace = {};
    grace.sa_handler = OnQuitGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
}

void HostWindow_QuitSignalTaken() {
    // However long the ending itself takes.
    alarm(0);
}

void HostWindow_SetSignalEndStep(void (*step)()) {
    g_SignalEndStep = step;
}

bool HostWindow_QuitSignalled() {
    return g_QuitSignalCount.load() > 0;
}

void HostWindow_Startup() {
    if (g_EventsStarted++ > 0) return;
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void HostWindow_Shutdown() {
    if (g_EventsStarted == 0 || --g_EventsStarted > 0) return;
    g_Queue.clear();
    for (SDL_Cursor*& c : g_Cursors) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    if (g_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_VideoStarted = false;
    SDL_Quit();
}

bool HostWindow_StartVideo() {
    if (!g_VideoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) g_VideoStarted = true;
    return g_VideoStarted;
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
        if (w->sdl) SDL_StartTextInput();
    }
    if (!g_Main) {
        g_Main = w;
        g_DestroyTold = false;
        if (w->sdl) HostX11_WatchWindow(w->sdl);
    }
    return w;
}

void HostWindow_Destroy(HostWindow* window) {
    if (!window) return;
    if (window->sdl && g_OwnFullscreen.window == window->sdl) g_OwnFullscreen.window = nullptr;
    if (window->sdl && g_OwnSizes.window == window->sdl) g_OwnSizes = OwnSizes{};
    if (window->sdl && g_ManagedWindowed.window == window->sdl) g_ManagedWindowed = ManagedWindowed{};
    if (window->sdl) HostX11_DestroyWindow(window->sdl);
    for (auto it = g_Queue.begin(); it != g_Queue.end();) {
        it = (it->window == window) ? g_Queue.erase(it) : it + 1;
    }
    if (g_Main == window) {
        g_Main = nullptr;
        HostX11_StopWatching();
    }
    delete window;
    HostWindow_Shutdown();
}

bool HostWindow_IsNull(const HostWindow* window) {
    return !window || !window->sdl;
}

bool HostWindow_IsVisibleOnDisplay(const HostWindow* window) {
    if (HostWindow_IsNull(window)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void* HostWindow_NativeHandle(const HostWindow* window) {
    return window ? window->sdl : nullptr;
}

void HostWindow_SetCaption(HostWindow* window, const char* caption) {
    if (window && window->sdl) SDL_SetWindowTitle(window->sdl, caption ? caption : "");
}

bool HostWindow_SetIcon(HostWindow* window, const HostIconImage* images, int count) {
    if (!window || !window->sdl || images == nullptr || count <= 0) return false;
    // SDL gives a window one picture, the largest here; on X the window's
    // property then takes every size (SDL's own setting included).
    const HostIconImage* largest = &images[0];
    std::vector<long> property;
    for (int i = 0; i < count; ++i) {
        const HostIconImage& image = images[i];
        if (image.size <= 0 || image.pixels == nullptr) return false;
        if (image.size > largest->size) largest = &image;
        property.push_back(image.size);
        property.push_back(image.size);
        const size_t n = static_cast<size_t>(image.size) * static_cast<size_t>(image.size);
        property.insert(property.end(), image.pixels, image.pixels + n);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(largest->pixels), largest->size, largest->size, 32, largest->size * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    SDL_SetWindowIcon(window->sdl, surface);
    SDL_FreeSurface(surface);
    HostX11_SetIcons(window->sdl, property);
    return true;
}

void HostWindow_SetFocus(HostWindow* window) {
    if (window && window->sdl) SDL_RaiseWindow(window->sdl);
}

void HostWindow_GetClientSize(const HostWindow* window, int& width, int& height) {
    width = window ? window->width : 0;
    height = window ? window->height : 0;
}

bool HostWindow_PeekMessage(HostMessage& msg) {
    if (g_QuitSignalled.exchange(false)) g_Queue.push_back({nullptr, WM_QUIT, 0, 0});
    // A window that another program destroyed ends the game as the
    // destruction of a window does on the system the runner was made for.
    if (g_Main && g_Main->sdl && !g_DestroyTold && HostX11_WindowDestroyed()) {
        g_DestroyTold = true;
        std::fprintf(stderr, "The game's window was destroyed by another program: the game ends as when its "
                             "window is closed.\n");
        std::fflush(stderr);
        g_Queue.push_back({g_Main, WM_DESTROY, 0, 0});
    }
    if (g_Queue.empty() && g_EventsStarted > 0) {
        ++g_EventReads;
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

bool HostWindow_ShowMessageBox(const char* caption, const char* text) {
    return HostDialog_ShowBox(caption, text);
}

void HostWindow_MessageBox(const char* caption, const char* text, bool headless) {
    if (!text) text = "";
    if (!headless && HostWindow_ShowMessageBox(caption, text)) return;
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

bool HostWindow_SimulateKey(const char* keyName, bool down) {
    SDL_Keycode key = SDL_GetKeyFromName(keyName ? keyName : "");
    if (key == SDLK_UNKNOWN || g_EventsStarted == 0) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = g_Main && g_Main->sdl ? SDL_GetWindowID(g_Main->sdl) : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // The modifiers held, as the keyboard reports them with every key.
    static uint16_t held = 0;
    uint16_t modifier = 0;
    switch (key) {
    case SDLK_LSHIFT: modifier = KMOD_LSHIFT; break;
    case SDLK_RSHIFT: modifier = KMOD_RSHIFT; break;
    case SDLK_LCTRL: modifier = KMOD_LCTRL; break;
    case SDLK_RCTRL: modifier = KMOD_RCTRL; break;
    case SDLK_LALT: modifier = KMOD_LALT; break;
    case SDLK_RALT: modifier = KMOD_RALT; break;
    default: break;
    }
    held = static_cast<uint16_t>(down ? held | modifier : held & ~modifier);
    e.key.keysym.mod = held;
    return SDL_PushEvent(&e) == 1;
}

uint32_t HostWindow_VirtualKeyOf(const char* keyName) {
    return VirtualKey(SDL_GetKeyFromName(keyName ? keyName : ""));
}

uint32_t HostWindow_TickCount() {
    return SDL_GetTicks();
}

// --- geometry -----------------------------------------------------------------

void HostWindow_SetNullFrame(const HostWindowFrame& frame) {
    g_NullFrame = frame;
}

HostWindowFrame HostWindow_FrameMetrics() {
    if (g_Main && g_Main->sdl) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(g_Main->sdl, &top, &left, &bottom, &right) == 0)
            return HostWindowFrame{top > left ? top - left : 0, left};
    }
    return g_NullFrame;
}

bool HostWindow_GetClientRect(const HostWindow* window, HostRect& rect) {
    if (!window) return false;
    int w = window->width, h = window->height;
    if (window->sdl) SDL_GetWindowSize(window->sdl, &w, &h);
    rect = HostRect{0, 0, w, h};
    return true;
}

bool HostWindow_GetWindowRect(const HostWindow* window, HostRect& rect) {
    HostRect client;
    if (!HostWindow_GetClientRect(window, client)) return false;
    if (window->sdl) {
        int x = 0, y = 0, top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowPosition(window->sdl, &x, &y);
        SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right);
        rect = HostRect{x - left, y - top, x + client.right + right, y + client.bottom + bottom};
        return true;
    }
    const int b = g_NullFrame.border, c = g_NullFrame.caption;
    rect = HostRect{window->x, window->y, window->x + client.right + 2 * b, window->y + client.bottom + 2 * b + c};
    return true;
}

void HostWindow_Move(HostWindow* window, int x, int y) {
    if (!window) return;
    window->x = x;
    window->y = y;
    if (window->sdl) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right);
        SDL_SetWindowPosition(window->sdl, x + left, y + top);
    }
}

void HostWindow_Resize(HostWindow* window, int width, int height) {
    if (!window || width <= 0 || height <= 0) return;
    window->width = width;
    window->height = height;
    if (!window->sdl) return;
    NoteOwnSize(window->sdl, width, height, nullptr);
    SDL_SetWindowSize(window->sdl, width, height);
}

void HostWindow_PlaceNative(void* native, int x, int y, int width, int height) {
    SDL_Window* window = static_cast<SDL_Window*>(native);
    if (window == nullptr || width <= 0 || height <= 0) return;
    const SDL_Point at{x, y};
    NoteOwnSize(window, width, height, &at);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, x, y);
}

void HostWindow_RefreshSizeLimits(HostWindow* window) {
    if (!window || !window->proc) return;
    HostMinMaxInfo info;
    window->proc(window, WM_GETMINMAXINFO, 0, reinterpret_cast<int64_t>(&info));
    if (!window->sdl) return;
    HostRect outer, client;
    HostWindow_GetWindowRect(window, outer);
    HostWindow_GetClientRect(window, client);
    const int ew = (outer.right - outer.left) - client.right, eh = (outer.bottom - outer.top) - client.bottom;
    const int minW = info.ptMinTrackSize.x > ew ? info.ptMinTrackSize.x - ew : 1;
    const int minH = info.ptMinTrackSize.y > eh ? info.ptMinTrackSize.y - eh : 1;
    SDL_SetWindowMinimumSize(window->sdl, minW, minH);
    const int maxW = info.ptMaxTrackSize.x > ew ? info.ptMaxTrackSize.x - ew : 16384;
    const int maxH = info.ptMaxTrackSize.y > eh ? info.ptMaxTrackSize.y - eh : 16384;
    SDL_SetWindowMaximumSize(window->sdl, maxW, maxH);
}

void HostWindow_SetStyle(HostWindow* window, bool sizeable, bool borderless) {
    if (!window || !window->sdl) return;
    SDL_SetWindowResizable(window->sdl, sizeable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(window->sdl, borderless ? SDL_FALSE : SDL_TRUE);
}

void HostWindow_SetFullscreenDesktop(HostWindow* window, bool on) {
    if (window && window->sdl) HostWindow_SetNativeFullscreen(window->sdl, on);
}

bool HostWindow_SetNativeFullscreen(void* native, bool on) {
    SDL_Window* window = static_cast<SDL_Window*>(native);
    if (window == nullptr) return !on;
    OwnFullscreen& own = g_OwnFullscreen;
    if (!on && own.window == window) {
        own.window = nullptr;
        HostWindow_PlaceNative(window, own.windowed.x, own.windowed.y, own.windowed.w, own.windowed.h);
        return true;
    }
    if (own.window != window && (!on || HostX11_WindowManager(window) != HostX11WindowManager::Absent)) {
        const bool wasFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (on && !wasFull) {
            g_ManagedWindowed.window = window;
            SDL_GetWindowSize(window, &g_ManagedWindowed.w, &g_ManagedWindowed.h);
        }
        const bool done = SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
        // Leaving, the manager gives back the size from before, and the
        // window's size may still read as the full screen's until it has.
        if (done && !on && wasFull) {
            if (g_ManagedWindowed.window == window)
                NoteOwnSize(window, g_ManagedWindowed.w, g_ManagedWindowed.h, nullptr);
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            NoteOwnSize(window, w, h, nullptr);
        }
        return done;
    }
    // The display's bounds as the display code tells them: a display mode
    // the game changed shows there (and is covered again when the window
    // is in full screen already).
    GfxOutputDesc display;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || !GfxDisplay_GetOutput(index, &display)) return false;
    if (own.window != window) {
        SDL_GetWindowPosition(window, &own.windowed.x, &own.windowed.y);
        SDL_GetWindowSize(window, &own.windowed.w, &own.windowed.h);
        own.window = window;
    }
    HostWindow_PlaceNative(window, display.desktop.left, display.desktop.top,
                           display.desktop.right - display.desktop.left, display.desktop.bottom - display.desktop.top);
    SDL_RaiseWindow(window);
    return true;
}

void HostWindow_Raise(HostWindow* window) {
    if (window && window->sdl) {
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
    }
}

void HostWindow_Minimize(HostWindow* window, bool minimize) {
    if (!window) return;
    window->minimized = minimize;
    if (!window->sdl) return;
    if (minimize)
        SDL_MinimizeWindow(window->sdl);
    else
        SDL_RestoreWindow(window->sdl);
}

bool HostWindow_IsMinimized(const HostWindow* window) {
    if (!window) return false;
    if (window->sdl) return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
    return window->minimized;
}

// The desktop's layout figure, the same across and down; the monitor's own
// (SDL's) is another thing, and no desktop lays text out by it.
bool HostWindow_DisplayDpi(float& x, float& y) {
    float dpi = 0.0f;
    if (!g_Main || !g_Main->sdl || !HostX11_LogicalDpi(g_Main->sdl, dpi)) return false;
    x = y = dpi;
    return true;
}

// --- keyboard, mouse and cursor -----------------------------------------------------

bool HostWindow_KeyState(uint32_t vk) {
    return vk < 256 && g_KeyDown[vk];
}

bool HostWindow_AsyncKeyState(uint32_t vk) {
    bool down = false;
    if (vk < 256 && g_Main && g_Main->sdl && HostX11_KeyDown(g_Main->sdl, vk, down)) return down;
    return HostWindow_KeyState(vk);
}

bool HostWindow_NumLockOn() {
    if (g_KeyDown[VK_NUMLOCK]) return false;
    bool on = false;
    if (g_Main && g_Main->sdl && HostX11_NumLockState(g_Main->sdl, on)) return on;
    if (!g_VideoStarted) return g_OwnNumLock;
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

bool HostWindow_SendSystemKey(uint32_t vk, bool down) {
    if (vk == 0 || vk > 255) return true;
    if (g_Main && g_Main->sdl && HostX11_SendKey(g_Main->sdl, vk, down)) return true;
    if (down && vk == VK_NUMLOCK && !g_KeyDown[vk]) g_OwnNumLock = !g_OwnNumLock;
    g_KeyDown[vk] = down;
    if (!g_Main || !g_Main->proc) return false;
    g_Queue.push_back({g_Main, down ? WM_KEYDOWN : WM_KEYUP, vk, down ? int64_t(1) : (int64_t(3) << 30) | 1});
    return true;
}

void HostWindow_CaptureMouse(HostWindow* window, bool on) {
    if (!window || window->captured == on) return;
    window->captured = on;
    if (window->sdl) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void HostWindow_SetCursor(int slot) {
    if (slot < 0 || slot > 14 || !g_VideoStarted) return;
    if (slot == 1) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // Slots the host has no own shape for show the nearest one.
    static const SDL_SystemCursor kShapes[15] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_CROSSHAIR,
        SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,  SDL_SYSTEM_CURSOR_ARROW,
        SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_HAND,    SDL_SYSTEM_CURSOR_NO,
        SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_SIZEALL};
    if (!g_Cursors[slot]) g_Cursors[slot] = SDL_CreateSystemCursor(kShapes[slot]);
    if (g_Cursors[slot]) SDL_SetCursor(g_Cursors[slot]);
    SDL_ShowCursor(SDL_ENABLE);
}

void HostWindow_GetCursorPos(int& x, int& y) {
    x = y = 0;
    if (g_VideoStarted) SDL_GetGlobalMouseState(&x, &y);
}

void HostWindow_WarpMouse(HostWindow* window, int x, int y) {
    if (window && window->sdl) SDL_WarpMouseInWindow(window->sdl, x, y);
}

// --- clipboard ----------------------------------------------------------------------------

bool HostWindow_ClipboardHasText() {
    if (!g_VideoStarted) return !g_NullClipboard.empty();
    return SDL_HasClipboardText() == SDL_TRUE;
}

std::string HostWindow_ClipboardText() {
    if (!g_VideoStarted) return g_NullClipboard;
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void HostWindow_SetClipboardText(const char* text) {
    if (!g_VideoStarted) {
        g_NullClipboard = text ? text : "";
        return;
    }
    SDL_SetClipboardText(text ? text : "");
}

bool HostWindow_SimulateMouseButton(int button, bool down, int x, int y) {
    if (g_EventsStarted == 0 || button < 1 || button > 3) return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = g_Main && g_Main->sdl ? SDL_GetWindowID(g_Main->sdl) : 0;
    static const uint8_t kButtons[4] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    e.button.button = kButtons[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return SDL_PushEvent(&e) == 1;
}

bool HostWindow_SimulateText(const char* utf8) {
    if (g_EventsStarted == 0 || !utf8) return false;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = g_Main && g_Main->sdl ? SDL_GetWindowID(g_Main->sdl) : 0;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return SDL_PushEvent(&e) == 1;
}
