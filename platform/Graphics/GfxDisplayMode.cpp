// Display modes over XRandR on a connection of our own to the X server the
// window is on. A change sets the primary output's CRTC to one of the
// output's modes and makes the screen (the root window) the size of what
// the CRTCs then show, as the server's own tool does: grown before the
// CRTC when the mode is larger, shrunk after it when smaller. The first
// change keeps what the desktop had (the CRTC's mode, place, rotation and
// outputs, and the screen's size) for the restore.
#include "platform/Graphics/GfxDisplayMode.h"

// Before the X headers, whose macros (None, Always, ...) it would meet.
#include "platform/Graphics/GfxDisplay.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/Window.h"

namespace {

// The entry points taken from the X library and its resize-and-rotate
// library at run time.
struct XrCalls {
    void* x11 = nullptr;
    void* xrandr = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    int (*defaultScreen)(Display*) = nullptr;
    int (*defaultDepth)(Display*, int) = nullptr;
    int (*displayWidth)(Display*, int) = nullptr;
    int (*displayHeight)(Display*, int) = nullptr;
    int (*displayWidthMM)(Display*, int) = nullptr;
    int (*displayHeightMM)(Display*, int) = nullptr;
    Status (*getGeometry)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                          unsigned*) = nullptr;
    int (*grabServer)(Display*) = nullptr;
    int (*ungrabServer)(Display*) = nullptr;
    Bool (*queryExtension)(Display*, int*, int*) = nullptr;
    Status (*queryVersion)(Display*, int*, int*) = nullptr;
    XRRScreenResources* (*getResources)(Display*, Window) = nullptr;
    void (*freeResources)(XRRScreenResources*) = nullptr;
    RROutput (*getOutputPrimary)(Display*, Window) = nullptr;
    XRROutputInfo* (*getOutputInfo)(Display*, XRRScreenResources*, RROutput) = nullptr;
    void (*freeOutputInfo)(XRROutputInfo*) = nullptr;
    XRRCrtcInfo* (*getCrtcInfo)(Display*, XRRScreenResources*, RRCrtc) = nullptr;
    void (*freeCrtcInfo)(XRRCrtcInfo*) = nullptr;
    Status (*setCrtcConfig)(Display*, XRRScreenResources*, RRCrtc, Time, int, int, RRMode, Rotation, RROutput*,
                            int) = nullptr;
    Status (*getScreenSizeRange)(Display*, Window, int*, int*, int*, int*) = nullptr;
    void (*setScreenSize)(Display*, Window, int, int, int, int) = nullptr;

    XrCalls() {
        x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        xrandr = x11 ? dlopen("libXrandr.so.2", RTLD_LAZY | RTLD_LOCAL) : nullptr;
        if (!xrandr) return;
        Bind(x11, "XOpenDisplay", openDisplay);
        Bind(x11, "XSync", sync);
        Bind(x11, "XSetErrorHandler", setErrorHandler);
        Bind(x11, "XDefaultRootWindow", defaultRootWindow);
        Bind(x11, "XDefaultScreen", defaultScreen);
        Bind(x11, "XDefaultDepth", defaultDepth);
        Bind(x11, "XDisplayWidth", displayWidth);
        Bind(x11, "XDisplayHeight", displayHeight);
        Bind(x11, "XDisplayWidthMM", displayWidthMM);
        Bind(x11, "XDisplayHeightMM", displayHeightMM);
        Bind(x11, "XGetGeometry", getGeometry);
        Bind(x11, "XGrabServer", grabServer);
        Bind(x11, "XUngrabServer", ungrabServer);
        Bind(xrandr, "XRRQueryExtension", queryExtension);
        Bind(xrandr, "XRRQueryVersion", queryVersion);
        Bind(xrandr, "XRRGetScreenResourcesCurrent", getResources);
        Bind(xrandr, "XRRFreeScreenResources", freeResources);
        Bind(xrandr, "XRRGetOutputPrimary", getOutputPrimary);
        Bind(xrandr, "XRRGetOutputInfo", getOutputInfo);
        Bind(xrandr, "XRRFreeOutputInfo", freeOutputInfo);
        Bind(xrandr, "XRRGetCrtcInfo", getCrtcInfo);
        Bind(xrandr, "XRRFreeCrtcInfo", freeCrtcInfo);
        Bind(xrandr, "XRRSetCrtcConfig", setCrtcConfig);
        Bind(xrandr, "XRRGetScreenSizeRange", getScreenSizeRange);
        Bind(xrandr, "XRRSetScreenSize", setScreenSize);
    }
    XrCalls(const XrCalls&) = delete;
    XrCalls& operator=(const XrCalls&) = delete;
    template <typename F> void Bind(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(library, name));
    }
    bool Ok() const {
        return openDisplay && sync && setErrorHandler && defaultRootWindow && defaultScreen && defaultDepth &&
               displayWidth && displayHeight && displayWidthMM && displayHeightMM && getGeometry && grabServer && ungrabServer &&
               queryExtension && queryVersion && getResources && freeResources && getOutputPrimary &&
               getOutputInfo && freeOutputInfo && getCrtcInfo && freeCrtcInfo && setCrtcConfig &&
               getScreenSizeRange && setScreenSize;
    }
};

XrCalls& Calls() {
    static XrCalls calls;
    return calls;
}

// The desktop as it was before the first change.
struct Desktop {
    bool kept = false;
    RRCrtc crtc = 0;
    RRMode mode = 0;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    int width = 0, height = 0;
};

Desktop g_desktop;
// The screen's millimetres per pixel as the connection found it: kept
// through every resize.
double g_mmPerPixelX = 0.0, g_mmPerPixelY = 0.0;
Display* g_display = nullptr;
bool g_failedToOpen = false;
bool g_xError = false;

int NoteError(Display*, XErrorEvent*) {
    g_xError = true;
    return 0;
}

// Errors of the requests made while it lives are noted, not left to the
// handler that ends the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : m_display(d) {
        g_xError = false;
        m_saved = Calls().setErrorHandler(NoteError);
    }
    ~ErrorTrap() {
        Calls().sync(m_display, False);
        Calls().setErrorHandler(m_saved);
    }
    bool Failed() {
        Calls().sync(m_display, False);
        return g_xError;
    }

private:
    Display* m_display;
    XErrorHandler m_saved;
};

bool WindowOnX() {
    if (!GfxDisplay_HasVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// Our connection to the window's X server, with the extension at 1.3 or
// later (the primary output); null when there is none.
Display* ServerConnection() {
    if (g_display || g_failedToOpen || !WindowOnX()) return g_display;
    XrCalls& c = Calls();
    g_failedToOpen = true;
    if (!c.Ok()) return nullptr;
    Display* d = c.openDisplay(nullptr);
    if (!d) return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!c.queryExtension(d, &event, &error) || !c.queryVersion(d, &major, &minor) ||
        (major == 1 && minor < 3)) {
        // A connection without the calls we need is left open: closing it
        // needs the X library's close, which nothing else here uses.
        return nullptr;
    }
    g_failedToOpen = false;
    g_display = d;
    const int screen = c.defaultScreen(d);
    if (c.displayWidth(d, screen) > 0 && c.displayHeight(d, screen) > 0) {
        g_mmPerPixelX = static_cast<double>(c.displayWidthMM(d, screen)) / c.displayWidth(d, screen);
        g_mmPerPixelY = static_cast<double>(c.displayHeightMM(d, screen)) / c.displayHeight(d, screen);
    }
    return d;
}

int Refresh(const XRRModeInfo& m) {
    double lines = m.vTotal;
    if (m.modeFlags & RR_DoubleScan) lines *= 2.0;
    if (m.modeFlags & RR_Interlace) lines /= 2.0;
    if (m.hTotal == 0 || lines <= 0.0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(m.dotClock) / (m.hTotal * lines)));
}

// A mode's size as the screen shows it under the CRTC's rotation.
int ShownWidth(const XRRModeInfo& m, Rotation r) {
    return static_cast<int>((r & (RR_Rotate_90 | RR_Rotate_270)) ? m.height : m.width);
}
int ShownHeight(const XRRModeInfo& m, Rotation r) {
    return static_cast<int>((r & (RR_Rotate_90 | RR_Rotate_270)) ? m.width : m.height);
}

// The primary output and what drives it, read fresh each time.
class Primary {
public:
    explicit Primary(Display* d) : m_display(d) {
        XrCalls& c = Calls();
        const Window root = c.defaultRootWindow(d);
        m_resources = c.getResources(d, root);
        if (!m_resources) return;
        RROutput primary = c.getOutputPrimary(d, root);
        for (int i = 0; !primary && i < m_resources->noutput; ++i) {
            XRROutputInfo* o = c.getOutputInfo(d, m_resources, m_resources->outputs[i]);
            if (o && o->connection == RR_Connected && o->crtc) primary = m_resources->outputs[i];
            if (o) c.freeOutputInfo(o);
        }
        if (!primary) return;
        m_outputId = primary;
        m_output = c.getOutputInfo(d, m_resources, primary);
        if (m_output && m_output->crtc) m_crtc = c.getCrtcInfo(d, m_resources, m_output->crtc);
    }
    ~Primary() {
        XrCalls& c = Calls();
        if (m_crtc) c.freeCrtcInfo(m_crtc);
        if (m_output) c.freeOutputInfo(m_output);
        if (m_resources) c.freeResources(m_resources);
    }
    Primary(const Primary&) = delete;
    Primary& operator=(const Primary&) = delete;

    bool Ok() const { return m_crtc && m_crtc->mode != 0; }
    XRRScreenResources* Resources() const { return m_resources; }
    RRCrtc CrtcId() const { return m_output->crtc; }
    const XRRCrtcInfo& Crtc() const { return *m_crtc; }
    const XRROutputInfo& Output() const { return *m_output; }
    const XRRModeInfo* Mode(RRMode id) const {
        for (int i = 0; i < m_resources->nmode; ++i)
            if (m_resources->modes[i].id == id) return &m_resources->modes[i];
        return nullptr;
    }
    // The screen size that shows every CRTC, ours at `width` x `height`.
    void Bounds(int width, int height, int& right, int& bottom) const {
        XrCalls& c = Calls();
        right = m_crtc->x + width;
        bottom = m_crtc->y + height;
        for (int i = 0; i < m_resources->ncrtc; ++i) {
            if (m_resources->crtcs[i] == m_output->crtc) continue;
            XRRCrtcInfo* other = c.getCrtcInfo(m_display, m_resources, m_resources->crtcs[i]);
            if (!other) continue;
            if (other->mode != 0) {
                right = std::max(right, other->x + static_cast<int>(other->width));
                bottom = std::max(bottom, other->y + static_cast<int>(other->height));
            }
            c.freeCrtcInfo(other);
        }
    }

private:
    Display* m_display;
    XRRScreenResources* m_resources = nullptr;
    RROutput m_outputId = 0;
    XRROutputInfo* m_output = nullptr;
    XRRCrtcInfo* m_crtc = nullptr;
};

int DesktopBits(Display* d) {
    const int depth = Calls().defaultDepth(d, Calls().defaultScreen(d));
    // Desktops of 24 bits of colour keep them in 32-bit pixels.
    return depth == 24 ? 32 : depth;
}

// The screen's size now (the connection's own copy is the size it had
// when it was opened).
void ScreenSize(Display* d, int& width, int& height) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    Calls().getGeometry(d, Calls().defaultRootWindow(d), &root, &x, &y, &w, &h, &border, &depth);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

// Sets the CRTC to the mode (its place, rotation and outputs as given) and
// the screen to the size that shows it; false when the server refused.
bool SetMode(Display* d, Primary& p, RRCrtc crtc, RRMode mode, int x, int y, Rotation rotation,
             std::vector<RROutput> outputs, int screenWidth, int screenHeight) {
    XrCalls& c = Calls();
    const Window root = c.defaultRootWindow(d);
    int width = 0, height = 0;
    ScreenSize(d, width, height);
    auto mmX = [](int pixels) { return static_cast<int>(std::lround(pixels * g_mmPerPixelX)); };
    auto mmY = [](int pixels) { return static_cast<int>(std::lround(pixels * g_mmPerPixelY)); };
    ErrorTrap trap(d);
    c.grabServer(d);
    const int grownW = std::max(width, screenWidth), grownH = std::max(height, screenHeight);
    XRRScreenResources* resources = p.Resources();
    XRRScreenResources* fresh = nullptr;
    if (grownW != width || grownH != height) {
        c.setScreenSize(d, root, grownW, grownH, mmX(grownW), mmY(grownH));
        // The resize moves the server's configuration time on: a CRTC
        // change against the resources read before it would be refused.
        fresh = c.getResources(d, root);
        if (fresh) resources = fresh;
    }
    const Status status = c.setCrtcConfig(d, resources, crtc, CurrentTime, x, y, mode, rotation, outputs.data(),
                                          static_cast<int>(outputs.size()));
    if (fresh) c.freeResources(fresh);
    bool ok = status == RRSetConfigSuccess && !trap.Failed();
    if (ok && (screenWidth != grownW || screenHeight != grownH))
        c.setScreenSize(d, root, screenWidth, screenHeight, mmX(screenWidth), mmY(screenHeight));
    c.ungrabServer(d);
    // A screen that stays larger than its CRTCs shows the mode all the
    // same: only the CRTC's answer counts.
    trap.Failed();
    return ok;
}

// A quit signal that ends the process by itself (a game stuck in a step)
// leaves no time for the ordinary end: its handler wakes a thread of ours
// that puts the desktop's mode back, and waits for it a moment.
int g_restoreWake[2] = {-1, -1};
int g_restoreDone[2] = {-1, -1};
std::atomic<bool> g_changedForSignal{false};

void RestoreOnSignal() {
    if (!g_changedForSignal.load()) return;
    const char wake = 1;
    if (write(g_restoreWake[1], &wake, 1) != 1) return;
    pollfd done = {g_restoreDone[0], POLLIN, 0};
    poll(&done, 1, 2000);
}

void StartSignalRestorer() {
    if (g_restoreWake[0] >= 0) return;
    if (pipe2(g_restoreWake, O_CLOEXEC) != 0) return;
    if (pipe2(g_restoreDone, O_CLOEXEC) != 0) return;
    std::thread([] {
        char wake = 0;
        while (read(g_restoreWake[0], &wake, 1) == 1) {
            GfxDisplayMode_Restore();
            const char done = 1;
            if (write(g_restoreDone[1], &done, 1) != 1) return;
        }
    }).detach();
    HostWindow_SetSignalEndStep(RestoreOnSignal);
}

} // namespace

bool GfxDisplayMode_Current(GfxDisplayMode* out) {
    Display* d = ServerConnection();
    if (!d) return false;
    Primary p(d);
    if (!p.Ok()) return false;
    const XRRModeInfo* m = p.Mode(p.Crtc().mode);
    if (!m) return false;
    out->width = ShownWidth(*m, p.Crtc().rotation);
    out->height = ShownHeight(*m, p.Crtc().rotation);
    out->refreshRate = Refresh(*m);
    out->bitsPerPixel = DesktopBits(d);
    return true;
}

bool GfxDisplayMode_Change(int width, int height, int refreshRate, int bitsPerPixel, bool testOnly) {
    Display* d = ServerConnection();
    if (!d) return false;
    Primary p(d);
    if (!p.Ok()) return false;
    const XRRModeInfo* current = p.Mode(p.Crtc().mode);
    if (!current) return false;
    // The X server keeps one depth for the whole desktop.
    if (bitsPerPixel > 0 && bitsPerPixel != DesktopBits(d)) return false;
    const Rotation rotation = p.Crtc().rotation;
    const int wantW = width > 0 ? width : ShownWidth(*current, rotation);
    const int wantH = height > 0 ? height : ShownHeight(*current, rotation);
    // Among the output's own modes of that size: the frequency asked for;
    // else the current mode, one at the current frequency, or the
    // fastest.
    std::vector<const XRRModeInfo*> fits;
    for (int i = 0; i < p.Output().nmode; ++i)
        if (const XRRModeInfo* m = p.Mode(p.Output().modes[i]);
            m && ShownWidth(*m, rotation) == wantW && ShownHeight(*m, rotation) == wantH)
            fits.push_back(m);
    const int currentHz = Refresh(*current);
    const int wantHz = refreshRate > 0 ? refreshRate : currentHz;
    const XRRModeInfo* chosen = nullptr;
    for (const XRRModeInfo* m : fits)
        if (Refresh(*m) == wantHz && (!chosen || m->id == current->id)) chosen = m;
    if (!chosen && refreshRate <= 0)
        for (const XRRModeInfo* m : fits)
            if (!chosen || Refresh(*m) > Refresh(*chosen)) chosen = m;
    if (!chosen) return false;
    if (chosen->id == current->id) return true;
    int right = 0, bottom = 0;
    p.Bounds(wantW, wantH, right, bottom);
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    XrCalls& c = Calls();
    if (!c.getScreenSizeRange(d, c.defaultRootWindow(d), &minW, &minH, &maxW, &maxH) || right > maxW ||
        bottom > maxH)
        return false;
    if (testOnly) return true;
    if (!g_desktop.kept) {
        g_desktop.crtc = p.CrtcId();
        g_desktop.mode = p.Crtc().mode;
        g_desktop.x = p.Crtc().x;
        g_desktop.y = p.Crtc().y;
        g_desktop.rotation = p.Crtc().rotation;
        g_desktop.outputs.assign(p.Crtc().outputs, p.Crtc().outputs + p.Crtc().noutput);
        ScreenSize(d, g_desktop.width, g_desktop.height);
    }
    std::vector<RROutput> outputs(p.Crtc().outputs, p.Crtc().outputs + p.Crtc().noutput);
    const bool ok = SetMode(d, p, p.CrtcId(), chosen->id, p.Crtc().x, p.Crtc().y, p.Crtc().rotation, outputs,
                            std::max(right, minW), std::max(bottom, minH));
    if (ok) {
        g_desktop.kept = true;
        g_changedForSignal.store(true);
        StartSignalRestorer();
    }
    return ok;
}

bool GfxDisplayMode_Changed() { return g_desktop.kept; }

void GfxDisplayMode_Restore() {
    if (!g_desktop.kept || !g_display) return;
    g_desktop.kept = false;
    g_changedForSignal.store(false);
    Primary p(g_display);
    if (!p.Resources()) return;
    SetMode(g_display, p, g_desktop.crtc, g_desktop.mode, g_desktop.x, g_desktop.y, g_desktop.rotation,
            g_desktop.outputs, g_desktop.width, g_desktop.height);
}
