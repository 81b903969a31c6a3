// The X server's answers for the window layer, through the few X library
// entry points taken from the library at run time (SDL holds it loaded
// already while a window is on X).
#include "platform/WindowX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct XCalls {
    void* library = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
    int (*free)(void*) = nullptr;
    int (*flush)(Display*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
    Status (*xkbGetState)(Display*, unsigned int, XkbStatePtr) = nullptr;
    unsigned int (*xkbKeysymToModifiers)(Display*, KeySym) = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*setInputFocus)(Display*, Window, int, Time) = nullptr;
    int (*queryKeymap)(Display*, char[32]) = nullptr;
    char* (*resourceManagerString)(Display*) = nullptr;

    XCalls() {
        library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) return;
        Bind("XInternAtom", internAtom);
        Bind("XGetWindowProperty", getWindowProperty);
        Bind("XChangeProperty", changeProperty);
        Bind("XFree", free);
        Bind("XFlush", flush);
        Bind("XDefaultRootWindow", defaultRootWindow);
        Bind("XSync", sync);
        Bind("XSetErrorHandler", setErrorHandler);
        Bind("XKeysymToKeycode", keysymToKeycode);
        Bind("XkbGetState", xkbGetState);
        Bind("XkbKeysymToModifiers", xkbKeysymToModifiers);
        Bind("XOpenDisplay", openDisplay);
        Bind("XCloseDisplay", closeDisplay);
        Bind("XQueryTree", queryTree);
        Bind("XGetWindowAttributes", getWindowAttributes);
        Bind("XSetInputFocus", setInputFocus);
        Bind("XQueryKeymap", queryKeymap);
        Bind("XResourceManagerString", resourceManagerString);
    }
    ~XCalls() {
        if (library != nullptr) dlclose(library);
    }
    XCalls(const XCalls&) = delete;
    XCalls& operator=(const XCalls&) = delete;
    template <typename F> void Bind(const char* name, F& out) { out = reinterpret_cast<F>(dlsym(library, name)); }
    bool Ok() const {
        return internAtom && getWindowProperty && changeProperty && free && flush && defaultRootWindow && sync &&
               setErrorHandler;
    }
};

bool OnX(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// Errors of the requests made while it lives (a window named by a property
// may be gone) are dropped, not left to the handler that ends the process.
class QuietErrors {
public:
    QuietErrors(const XCalls& x, Display* display) : m_x(x), m_display(display) {
        m_x.sync(m_display, False);
        m_previous = m_x.setErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~QuietErrors() {
        m_x.sync(m_display, False);
        m_x.setErrorHandler(m_previous);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    const XCalls& m_x;
    Display* m_display;
    XErrorHandler m_previous = nullptr;
};

// The window a window property names, or 0.
Window NamedWindow(const XCalls& x, Display* display, Window at, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.getWindowProperty(display, at, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                            &data) != Success ||
        data == nullptr)
        return 0;
    const Window named = type == XA_WINDOW && format == 32 && count == 1 ? *reinterpret_cast<Window*>(data) : 0;
    x.free(data);
    return named;
}

// The watched window, and whether the server has said it is gone. The
// error handler runs inside the X library's calls, on whichever thread made
// one: it only reads and sets these.
std::atomic<unsigned long> g_watched{0};
std::atomic<bool> g_destroyed{false};
XErrorHandler g_nextHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (g_destroyed.load()) return 0;
    const unsigned long watched = g_watched.load();
    if (watched != 0 && error->resourceid == watched &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        g_destroyed.store(true);
        return 0;
    }
    return g_nextHandler != nullptr ? g_nextHandler(display, error) : 0;
}

// Kept loaded for the error handler's life, which is the process's.
const XCalls& KeptCalls() {
    static const XCalls x;
    return x;
}

} // namespace

void HostX11_WatchWindow(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return;
    const XCalls& x = KeptCalls();
    if (!x.Ok()) return;
    static const bool installed = [&x] {
        g_nextHandler = x.setErrorHandler(OnXError);
        return true;
    }();
    (void)installed;
    g_destroyed.store(false);
    g_watched.store(xwindow);
}

void HostX11_StopWatching() {
    g_watched.store(0);
}

bool HostX11_WindowDestroyed() {
    return g_destroyed.load();
}

void HostX11_DestroyWindow(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    const bool settle = g_destroyed.load() && OnX(window, display, xwindow) && KeptCalls().Ok();
    SDL_DestroyWindow(window);
    if (settle) KeptCalls().sync(display, False);
}

namespace {

// The desktop's own test: the root names a window of the manager's that
// names itself back. A manager that has gone leaves its root property
// behind: its own window, gone with it, no longer names itself.
bool X11ManagerRunning(const XCalls& x, Display* display) {
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = NamedWindow(x, display, x.defaultRootWindow(display), check);
    return manager != 0 && NamedWindow(x, display, manager, check) == manager;
}

} // namespace

HostX11WindowManager HostX11_WindowManager(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return HostX11WindowManager::Unknown;
    const XCalls x;
    if (!x.Ok()) return HostX11WindowManager::Unknown;
    const QuietErrors quiet(x, display);
    return X11ManagerRunning(x, display) ? HostX11WindowManager::Running : HostX11WindowManager::Absent;
}

bool HostX11_SetIcons(SDL_Window* window, const std::vector<long>& images) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (images.empty() || !OnX(window, display, xwindow)) return false;
    const XCalls x;
    if (!x.Ok()) return false;
    const Atom icon = x.internAtom(display, "_NET_WM_ICON", False);
    x.changeProperty(display, xwindow, icon, XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(images.data()), static_cast<int>(images.size()));
    x.flush(display);
    return true;
}

namespace {

// The test extension's key entry point, from its own library. Loaded once
// and never unloaded: its first call hooks the extension into the display,
// and closing the display calls that hook back, long after the key was sent.
struct XTestCalls {
    int (*fakeKeyEvent)(Display*, unsigned int, Bool, unsigned long) = nullptr;

    XTestCalls() {
        if (void* library = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL))
            fakeKeyEvent = reinterpret_cast<decltype(fakeKeyEvent)>(dlsym(library, "XTestFakeKeyEvent"));
    }
};

// The X key symbol of a virtual-key code; NoSymbol when the code names no
// key the keyboard has.
KeySym KeySymOf(uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
    if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x7B) return XK_F1 + (vk - 0x70);
    struct Pair {
        uint32_t vk;
        KeySym sym;
    };
    static constexpr Pair kKeys[] = {
        {0x08, XK_BackSpace}, {0x09, XK_Tab},       {0x0D, XK_Return},     {0x10, XK_Shift_L},
        {0x11, XK_Control_L}, {0x12, XK_Alt_L},     {0x13, XK_Pause},      {0x14, XK_Caps_Lock},
        {0x1B, XK_Escape},    {0x20, XK_space},     {0x21, XK_Prior},      {0x22, XK_Next},
        {0x23, XK_End},       {0x24, XK_Home},      {0x25, XK_Left},       {0x26, XK_Up},
        {0x27, XK_Right},     {0x28, XK_Down},      {0x2C, XK_Print},      {0x2D, XK_Insert},
        {0x2E, XK_Delete},    {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},   {0x6D, XK_KP_Subtract},
        {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide}, {0x90, XK_Num_Lock},  {0x91, XK_Scroll_Lock},
        {0xA0, XK_Shift_L},   {0xA1, XK_Shift_R},   {0xA2, XK_Control_L},  {0xA3, XK_Control_R},
        {0xA4, XK_Alt_L},     {0xA5, XK_Alt_R},     {0xBA, XK_semicolon},  {0xBB, XK_equal},
        {0xBC, XK_comma},     {0xBD, XK_minus},     {0xBE, XK_period},     {0xBF, XK_slash},
        {0xC0, XK_grave},     {0xDB, XK_bracketleft}, {0xDC, XK_backslash}, {0xDD, XK_bracketright},
        {0xDE, XK_apostrophe},
    };
    for (const Pair& p : kKeys)
        if (p.vk == vk) return p.sym;
    return NoSymbol;
}

} // namespace

bool HostX11_SendKey(SDL_Window* window, uint32_t vk, bool down) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return false;
    const XCalls x;
    static const XTestCalls test;
    if (!x.Ok() || x.keysymToKeycode == nullptr || test.fakeKeyEvent == nullptr) return false;
    const KeySym sym = KeySymOf(vk);
    const KeyCode code = sym != NoSymbol ? x.keysymToKeycode(display, sym) : 0;
    if (code == 0) return false;
    test.fakeKeyEvent(display, code, down ? True : False, CurrentTime);
    x.flush(display);
    return true;
}

bool HostX11_NumLockState(SDL_Window* window, bool& on) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return false;
    const XCalls x;
    if (!x.Ok() || x.xkbGetState == nullptr || x.xkbKeysymToModifiers == nullptr) return false;
    const unsigned int mask = x.xkbKeysymToModifiers(display, XK_Num_Lock);
    XkbStateRec state{};
    if (mask == 0 || x.xkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
    on = (state.locked_mods & mask) != 0;
    return true;
}

bool HostX11_KeyDown(SDL_Window* window, uint32_t vk, bool& down) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return false;
    const XCalls& x = KeptCalls();
    if (!x.Ok() || x.keysymToKeycode == nullptr || x.queryKeymap == nullptr) return false;
    // A generic modifier stands for both of its keys.
    KeySym syms[2] = {KeySymOf(vk), NoSymbol};
    if (vk == 0x10) syms[1] = XK_Shift_R;
    if (vk == 0x11) syms[1] = XK_Control_R;
    if (vk == 0x12) syms[1] = XK_Alt_R;
    if (syms[0] == NoSymbol) return false;
    char keys[32] = {};
    x.queryKeymap(display, keys);
    bool any = false;
    for (KeySym sym : syms) {
        const KeyCode code = sym != NoSymbol ? x.keysymToKeycode(display, sym) : 0;
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) any = true;
    }
    down = any;
    return true;
}

bool HostX11_LogicalDpi(SDL_Window* window, float& dpi) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return false;
    const XCalls& x = KeptCalls();
    if (x.resourceManagerString == nullptr) return false;
    dpi = 96.0f;
    // The resources as the server holds them: "name:\tvalue" lines.
    const char* resources = x.resourceManagerString(display);
    static const char kKey[] = "Xft.dpi:";
    for (const char* line = resources; line != nullptr && *line != '\0';) {
        if (std::strncmp(line, kKey, sizeof kKey - 1) == 0) {
            const float value = std::strtof(line + sizeof kKey - 1, nullptr);
            if (value > 0.0f && value < 10000.0f) dpi = value;
            break;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr) ++line;
    }
    return true;
}

// --- the focus of another process's box ------------------------------------------------------------

namespace {

// The watch's own connection: the errors of its requests (a window gone
// between the listing and the question) are dropped; every other error
// goes on to the handler there was.
std::atomic<Display*> g_boxDisplay{nullptr};
XErrorHandler g_beforeBoxWatch = nullptr;

int OnBoxWatchError(Display* display, XErrorEvent* error) {
    if (display == g_boxDisplay.load()) return 0;
    return g_beforeBoxWatch != nullptr ? g_beforeBoxWatch(display, error) : 0;
}

// The top-level windows of the screen (the root's children).
std::vector<Window> BoxTopLevel(const XCalls& x, Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    if (x.queryTree(display, x.defaultRootWindow(display), &root, &parent, &children, &count) == 0) return windows;
    if (children != nullptr) {
        windows.assign(children, children + count);
        x.free(children);
    }
    return windows;
}

// A window's title: its UTF-8 name, else its plain one.
std::string BoxTitle(const XCalls& x, Display* display, Window window, Atom utf8Name, Atom utf8) {
    for (const auto& [property, type] : {std::pair<Atom, Atom>{utf8Name, utf8}, std::pair<Atom, Atom>{XA_WM_NAME, AnyPropertyType}}) {
        Atom got = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (x.getWindowProperty(display, window, property, 0, 1024, False, type, &got, &format, &count, &after,
                                &data) != Success ||
            data == nullptr)
            continue;
        std::string title = format == 8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        x.free(data);
        if (!title.empty()) return title;
    }
    return std::string();
}

} // namespace

struct CHostBoxFocus::Watch {
    XCalls x;
    Display* display = nullptr;
    std::string title;
    std::vector<Window> passed; // there before the box, or up under another title
    std::atomic<bool> stop{false};
    std::thread thread;

    // Gives the box the focus once it is up; true when it did.
    bool Look() {
        const Atom utf8Name = x.internAtom(display, "_NET_WM_NAME", False);
        const Atom utf8 = x.internAtom(display, "UTF8_STRING", False);
        for (const Window window : BoxTopLevel(x, display)) {
            if (std::find(passed.begin(), passed.end(), window) != passed.end()) continue;
            XWindowAttributes attributes{};
            if (x.getWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (BoxTitle(x, display, window, utf8Name, utf8) != title) {
                passed.push_back(window);
                continue;
            }
            x.setInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            x.sync(display, False);
            return true;
        }
        return false;
    }
    void Run() {
        while (!stop.load() && !Look())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

CHostBoxFocus::CHostBoxFocus(const char* title) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0' || title == nullptr) return;
    auto watch = std::make_unique<Watch>();
    XCalls& x = watch->x;
    if (!x.Ok() || !x.openDisplay || !x.closeDisplay || !x.queryTree || !x.getWindowAttributes || !x.setInputFocus)
        return;
    // Opened here, on the thread that forks the box's process, so that no
    // lock of the X library is held by the watch's thread at the fork.
    watch->display = x.openDisplay(nullptr);
    if (watch->display == nullptr) return;
    if (g_boxDisplay.load() != nullptr) {
        // One box at a time: a second watch would take the first one's
        // error handler.
        x.closeDisplay(watch->display);
        return;
    }
    g_boxDisplay.store(watch->display);
    g_beforeBoxWatch = x.setErrorHandler(OnBoxWatchError);
    if (X11ManagerRunning(x, watch->display)) {
        x.setErrorHandler(g_beforeBoxWatch);
        g_boxDisplay.store(nullptr);
        x.closeDisplay(watch->display);
        return;
    }
    watch->title = title;
    watch->passed = BoxTopLevel(x, watch->display);
    Watch* w = watch.get();
    watch->thread = std::thread([w] { w->Run(); });
    m_watch = std::move(watch);
}

CHostBoxFocus::~CHostBoxFocus() {
    if (!m_watch) return;
    m_watch->stop.store(true);
    m_watch->thread.join();
    m_watch->x.setErrorHandler(g_beforeBoxWatch);
    g_boxDisplay.store(nullptr);
    m_watch->x.closeDisplay(m_watch->display);
}
