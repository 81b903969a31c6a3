// The X server's answers for the window layer, through the few X library
// entry points taken from the library at run time (SDL holds it loaded
// already while a window is on X).
#include "platform/WindowX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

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

HostX11WindowManager HostX11_WindowManager(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!OnX(window, display, xwindow)) return HostX11WindowManager::Unknown;
    const XCalls x;
    if (!x.Ok()) return HostX11WindowManager::Unknown;
    const QuietErrors quiet(x, display);
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = NamedWindow(x, display, x.defaultRootWindow(display), check);
    // A manager that has gone leaves its root property behind: its own
    // window, gone with it, no longer names itself.
    return manager != 0 && NamedWindow(x, display, manager, check) == manager ? HostX11WindowManager::Running
                                                                              : HostX11WindowManager::Absent;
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
