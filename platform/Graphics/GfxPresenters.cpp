// Memory and SDL2 window presenters. The window presenter blits through the
// window surface (SDL's software path: no GL context is needed, and it works
// on any X server, virtual ones included); a frame stretched a whole number
// of times from a smaller one is stretched by the X server instead, through
// its shared-memory and render extensions, where the server has them.
#include "platform/Graphics/GfxPresenters.h"

#include "platform/Graphics/GfxKernels.h"
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// One row into B8G8R8A8 order.
void CopyRowAsBgra(const uint8_t* from, uint8_t* to, uint32_t width, GfxFormat format) {
    if (format == GfxFormat::R8G8B8A8_UNorm)
        Gfx_SwapRedBlueRow(GfxKernelIsa::Auto, from, to, width);
    else
        std::memcpy(to, from, static_cast<size_t>(width) * 4);
}

// The calls of the X library and its shared-memory and render extensions
// the server stretch makes. SDL loads these libraries at run time; so does
// this, and the runner links none of them.
struct ServerCalls {
    bool loaded = false;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Pixmap (*createPixmap)(Display*, Drawable, unsigned, unsigned, unsigned) = nullptr;
    int (*freePixmap)(Display*, Pixmap) = nullptr;
    GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
    int (*freeGC)(Display*, GC) = nullptr;
    Status (*initImage)(XImage*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    Bool (*queryShm)(Display*) = nullptr;
    Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool) = nullptr;
    Bool (*queryRender)(Display*, int*, int*) = nullptr;
    XRenderPictFormat* (*findVisualFormat)(Display*, const Visual*) = nullptr;
    XRenderPictFormat* (*findFormat)(Display*, unsigned long, const XRenderPictFormat*, int) = nullptr;
    Picture (*createPicture)(Display*, Drawable, const XRenderPictFormat*, unsigned long,
                             const XRenderPictureAttributes*) = nullptr;
    void (*freePicture)(Display*, Picture) = nullptr;
    void (*setTransform)(Display*, Picture, XTransform*) = nullptr;
    void (*setFilter)(Display*, Picture, const char*, XFixed*, int) = nullptr;
    void (*composite)(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int, unsigned,
                      unsigned) = nullptr;
};

template <typename F> bool Take(void* lib, const char* name, F& to) {
    to = reinterpret_cast<F>(dlsym(lib, name));
    return to != nullptr;
}

const ServerCalls& TheServerCalls() {
    static const ServerCalls calls = [] {
        ServerCalls c;
        void* x = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        void* ext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_LOCAL);
        void* render = dlopen("libXrender.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!x || !ext || !render) return c;
        c.loaded = Take(x, "XGetWindowAttributes", c.getWindowAttributes) &&
                   Take(x, "XCreatePixmap", c.createPixmap) && Take(x, "XFreePixmap", c.freePixmap) &&
                   Take(x, "XCreateGC", c.createGC) && Take(x, "XFreeGC", c.freeGC) &&
                   Take(x, "XInitImage", c.initImage) &&
                   Take(x, "XSync", c.sync) && Take(x, "XSetErrorHandler", c.setErrorHandler) &&
                   Take(ext, "XShmQueryExtension", c.queryShm) && Take(ext, "XShmAttach", c.shmAttach) &&
                   Take(ext, "XShmDetach", c.shmDetach) && Take(ext, "XShmPutImage", c.shmPutImage) &&
                   Take(render, "XRenderQueryExtension", c.queryRender) &&
                   Take(render, "XRenderFindVisualFormat", c.findVisualFormat) &&
                   Take(render, "XRenderFindFormat", c.findFormat) &&
                   Take(render, "XRenderCreatePicture", c.createPicture) &&
                   Take(render, "XRenderFreePicture", c.freePicture) &&
                   Take(render, "XRenderSetPictureTransform", c.setTransform) &&
                   Take(render, "XRenderSetPictureFilter", c.setFilter) &&
                   Take(render, "XRenderComposite", c.composite);
        return c;
    }();
    return calls;
}

// The server's errors while a stretch's requests are answered: any one
// gives the stretch up (an error left to the X library's own handler
// would end the program).
bool g_serverRefused = false;
int NoteServerError(Display*, XErrorEvent*) {
    g_serverRefused = true;
    return 0;
}

std::atomic<uint64_t> g_serverStretches{0};

// The shared memory as the X library names it (the server only reads it).
XShmSegmentInfo Segment(unsigned long serverSegment, int id, uint8_t* memory) {
    XShmSegmentInfo shared{};
    shared.shmseg = serverSegment;
    shared.shmid = id;
    shared.shmaddr = reinterpret_cast<char*>(memory);
    shared.readOnly = True;
    return shared;
}

// The direct 32-bit format whose red and blue bytes are at the given
// shifts (green at 8), with its alpha byte at 24, or else, for a window
// that keeps no alpha, with its fourth byte unused; null when the server
// has neither.
const XRenderPictFormat* FrameFormat(const ServerCalls& x, Display* display, int red, int blue,
                                     bool windowAlpha) {
    XRenderPictFormat want{};
    want.type = PictTypeDirect;
    want.depth = 32;
    want.direct.red = static_cast<short>(red);
    want.direct.redMask = 0xFF;
    want.direct.green = 8;
    want.direct.greenMask = 0xFF;
    want.direct.blue = static_cast<short>(blue);
    want.direct.blueMask = 0xFF;
    want.direct.alpha = 24;
    want.direct.alphaMask = 0xFF;
    const unsigned long mask = PictFormatType | PictFormatDepth | PictFormatRed | PictFormatRedMask |
                               PictFormatGreen | PictFormatGreenMask | PictFormatBlue | PictFormatBlueMask |
                               PictFormatAlphaMask;
    if (const XRenderPictFormat* f = x.findFormat(display, mask | PictFormatAlpha, &want, 0)) return f;
    if (windowAlpha) return nullptr;
    want.direct.alphaMask = 0;
    return x.findFormat(display, mask, &want, 0);
}

} // namespace

bool CMemoryPresenter::Present(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowPitch,
                               GfxFormat format) {
    auto frame = std::make_shared<GfxHeldFrame>();
    frame->width = width;
    frame->height = height;
    frame->rowPitch = width * 4;
    frame->format = GfxFormat::B8G8R8A8_UNorm;
    frame->texels.resize(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        CopyRowAsBgra(pixels + static_cast<size_t>(y) * rowPitch, &frame->texels[static_cast<size_t>(y) * width * 4],
                      width, format);
    m_frame = std::move(frame);
    m_bgraMade = false;
    m_width = width;
    m_height = height;
    ++m_presents;
    return true;
}

bool CMemoryPresenter::PresentFrame(const CGfxTexture2D& frame) {
    // The frame shown before, once no texture still holds it, becomes the
    // texture's storage: two blocks take turns and nothing is allocated.
    std::vector<uint8_t> spare;
    if (m_frame && m_frame.use_count() == 1) spare.swap(m_frame->texels);
    std::shared_ptr<GfxHeldFrame> held = frame.HandOver(std::move(spare));
    if (held != m_frame) m_bgraMade = false;
    m_frame = std::move(held);
    m_width = m_frame->width;
    m_height = m_frame->height;
    ++m_presents;
    return true;
}

const std::vector<uint8_t>& CMemoryPresenter::Bgra() const {
    static const std::vector<uint8_t> none;
    if (!m_frame) return none;
    const GfxHeldFrame& f = *m_frame;
    if (f.format == GfxFormat::B8G8R8A8_UNorm && f.rowPitch == f.width * 4) return f.texels;
    if (!m_bgraMade) {
        m_bgra.resize(static_cast<size_t>(f.width) * f.height * 4);
        for (uint32_t y = 0; y < f.height; ++y)
            CopyRowAsBgra(&f.texels[static_cast<size_t>(y) * f.rowPitch], &m_bgra[static_cast<size_t>(y) * f.width * 4],
                          f.width, f.format);
        m_bgraMade = true;
    }
    return m_bgra;
}

void CMemoryPresenter::GetClientSize(uint32_t* width, uint32_t* height) const {
    *width = m_clientW;
    *height = m_clientH;
}

void CMemoryPresenter::PlaceClient(int x, int y, uint32_t width, uint32_t height) {
    m_x = x;
    m_y = y;
    m_clientW = width;
    m_clientH = height;
}

uint32_t CMemoryPresenter::PixelArgb(uint32_t x, uint32_t y) const {
    if (!m_frame || x >= m_width || y >= m_height) return 0;
    uint32_t v;
    std::memcpy(&v, &m_frame->texels[static_cast<size_t>(y) * m_frame->rowPitch + static_cast<size_t>(x) * 4], 4);
    if (m_frame->format == GfxFormat::R8G8B8A8_UNorm)
        return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    return v; // B, G, R, A bytes read little-endian are 0xAARRGGBB
}

CSdlPresenter::CSdlPresenter(SDL_Window* window) : m_window(window) {
    // The window surface as a plain image of the window system, never a
    // texture of a GL context: under a software GL (a virtual X server, a
    // machine without a driver) every present would cost a second renderer's
    // work. At default priority, so a setting in the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

bool CSdlPresenter::Present(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowPitch,
                            GfxFormat format) {
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return false;
    const Uint32 order = target->format->format;
    const bool sameSize = static_cast<int>(width) == target->w && static_cast<int>(height) == target->h;
    if (sameSize && (order == SDL_PIXELFORMAT_ARGB8888 || order == SDL_PIXELFORMAT_RGB888)) {
        // The window's own bytes are B, G, R and alpha (or unused): the frame
        // is written straight into them.
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        // Nothing reads the window's bytes here again: they are written
        // past the cache.
        auto* to = static_cast<uint8_t*>(target->pixels);
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* from = pixels + static_cast<size_t>(y) * rowPitch;
            uint8_t* row = to + static_cast<size_t>(y) * target->pitch;
            if (format == GfxFormat::R8G8B8A8_UNorm)
                Gfx_SwapRedBlueRowStreamed(GfxKernelIsa::Auto, from, row, width);
            else
                std::memcpy(row, from, static_cast<size_t>(width) * 4);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        return SDL_UpdateWindowSurface(m_window) == 0;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels), static_cast<int>(width), static_cast<int>(height), 32,
        static_cast<int>(rowPitch),
        format == GfxFormat::R8G8B8A8_UNorm ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    bool ok = sameSize ? SDL_BlitSurface(frame, nullptr, target, nullptr) == 0
                       : SDL_BlitScaled(frame, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(frame);
    return ok && SDL_UpdateWindowSurface(m_window) == 0;
}

bool CSdlPresenter::StretchOnServer(const CGfxTexture2D& frame, const GfxScaledCopy& copy) {
    const ServerCalls& x = TheServerCalls();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!x.loaded || !SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) {
        m_server.off = true;
        return false;
    }
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    const GfxTexture2DDesc& d = frame.GetDesc();
    // Past this size a whole factor's step, kept in 16 bits below the
    // point, could drift across a texel's edge.
    if (w != static_cast<int>(d.width) || h != static_cast<int>(d.height) ||
        static_cast<int64_t>(std::max(w, h)) * copy.scale >= 16384)
        return false;
    ServerStretch& s = m_server;
    if (s.display != display || s.window != window) {
        // The window's server, first met: its extensions and the formats
        // of the window and of the frames. Memory shared with a server met
        // before is let go on this side only (that server may be gone).
        if (s.memory) shmdt(s.memory);
        s = ServerStretch{};
        s.display = display;
        s.window = window;
        int event = 0, error = 0;
        XWindowAttributes attributes{};
        if (!x.queryShm(display) || !x.queryRender(display, &event, &error) ||
            !x.getWindowAttributes(display, window, &attributes) ||
            !(s.windowFormat = x.findVisualFormat(display, attributes.visual))) {
            s.off = true;
            return false;
        }
        const bool alpha = static_cast<const XRenderPictFormat*>(s.windowFormat)->direct.alphaMask != 0;
        s.rgbaFormat = FrameFormat(x, display, 0, 16, alpha);
        s.bgraFormat = FrameFormat(x, display, 16, 0, alpha);
    }
    const auto* format = static_cast<const XRenderPictFormat*>(copy.sourceBgra ? s.bgraFormat : s.rgbaFormat);
    if (!format) return false;
    const GfxMipLevel& level = copy.source->Level(0);
    const GfxRect& from = copy.texels;
    const auto tw = static_cast<unsigned>(from.right - from.left), th = static_cast<unsigned>(from.bottom - from.top);
    const size_t rowBytes = static_cast<size_t>(tw) * 4;
    if (!ShareMemory(rowBytes * th)) return false;
    // The server reads the copy, not this program: written past the cache,
    // its lines are not first fetched here from the server's processor.
    for (unsigned y = 0; y < th; ++y)
        Gfx_CopyPixelsStreamed(
            GfxKernelIsa::Auto,
            &level.texels[(static_cast<size_t>(from.top) + y) * level.rowPitch + static_cast<size_t>(from.left) * 4],
            s.memory + rowBytes * y, tw);
    XShmSegmentInfo shared = Segment(s.serverSegment, s.segment, s.memory);
    XImage image{};
    image.width = static_cast<int>(tw);
    image.height = static_cast<int>(th);
    image.format = ZPixmap;
    image.data = shared.shmaddr;
    image.obdata = reinterpret_cast<char*>(&shared);
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = 32;
    image.bytes_per_line = static_cast<int>(rowBytes);
    image.bits_per_pixel = 32;
    if (!x.initImage(&image)) return false;

    g_serverRefused = false;
    const XErrorHandler previous = x.setErrorHandler(NoteServerError);
    const Pixmap pixmap = x.createPixmap(display, window, tw, th, 32);
    const GC gc = x.createGC(display, pixmap, 0, nullptr);
    x.shmPutImage(display, pixmap, gc, &image, 0, 0, 0, 0, tw, th, False);
    const Picture source = x.createPicture(display, pixmap, format, 0, nullptr);
    const Picture target =
        x.createPicture(display, window, static_cast<const XRenderPictFormat*>(s.windowFormat), 0, nullptr);
    // Each pixel's centre, scaled down, falls in its texel: the nearest
    // texel is the one the frame's own draw takes.
    const XFixed step = XDoubleToFixed(1.0 / copy.scale);
    XTransform scale = {{{step, 0, 0}, {0, step, 0}, {0, 0, XDoubleToFixed(1.0)}}};
    x.setTransform(display, source, &scale);
    x.setFilter(display, source, FilterNearest, nullptr, 0);
    const GfxRect& to = copy.target;
    x.composite(display, PictOpSrc, source, None, target, 0, 0, 0, 0, to.left, to.top,
                static_cast<unsigned>(to.right - to.left), static_cast<unsigned>(to.bottom - to.top));
    x.freePicture(display, target);
    x.freePicture(display, source);
    x.freeGC(display, gc);
    x.freePixmap(display, pixmap);
    x.sync(display, False);
    x.setErrorHandler(previous);
    if (g_serverRefused) {
        s.off = true;
        return false;
    }
    g_serverStretches.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool CSdlPresenter::ShareMemory(size_t bytes) {
    ServerStretch& s = m_server;
    if (s.memory && s.bytes >= bytes) return true;
    UnshareMemory();
    const ServerCalls& x = TheServerCalls();
    auto* display = static_cast<Display*>(s.display);
    // Readable and writable by this user alone: a server of another user
    // refuses it, and the frames go the usual way.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        s.off = true;
        return false;
    }
    void* at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        s.off = true;
        return false;
    }
    XShmSegmentInfo shared = Segment(0, id, static_cast<uint8_t*>(at));
    g_serverRefused = false;
    const XErrorHandler previous = x.setErrorHandler(NoteServerError);
    const Bool attached = x.shmAttach(display, &shared);
    x.sync(display, False);
    x.setErrorHandler(previous);
    // Marked for removal at once: the system frees it when the program and
    // the server have both let go of it, however the program ends.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached || g_serverRefused) {
        shmdt(at);
        s.off = true;
        return false;
    }
    s.segment = id;
    s.serverSegment = shared.shmseg;
    s.memory = static_cast<uint8_t*>(at);
    s.bytes = bytes;
    return true;
}

void CSdlPresenter::UnshareMemory() {
    ServerStretch& s = m_server;
    if (!s.memory) return;
    const ServerCalls& x = TheServerCalls();
    auto* display = static_cast<Display*>(s.display);
    XShmSegmentInfo shared = Segment(s.serverSegment, s.segment, s.memory);
    const XErrorHandler previous = x.setErrorHandler(NoteServerError);
    x.shmDetach(display, &shared);
    x.sync(display, False);
    x.setErrorHandler(previous);
    shmdt(s.memory);
    s.memory = nullptr;
    s.bytes = 0;
    s.segment = -1;
}

CSdlPresenter::~CSdlPresenter() {
    // The display may be closed by now, so nothing is asked of the server:
    // it lets go of the shared memory when its connection ends.
    if (m_server.memory) shmdt(m_server.memory);
}

bool CSdlPresenter::PresentFrame(const CGfxTexture2D& frame) {
    GfxScaledCopy copy;
    if (!m_server.off && frame.NotedScaledCopy(copy) && copy.scale > 1 && StretchOnServer(frame, copy)) return true;
    SDL_Surface* target = frame.DrawPending() ? SDL_GetWindowSurface(m_window) : nullptr;
    const GfxTexture2DDesc& d = frame.GetDesc();
    if (!target || static_cast<int>(d.width) != target->w || static_cast<int>(d.height) != target->h ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888))
        return IGfxPresenter::PresentFrame(frame);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    frame.DrawNotedInto(static_cast<uint8_t*>(target->pixels), static_cast<uint32_t>(target->pitch), true);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return SDL_UpdateWindowSurface(m_window) == 0;
}

void CSdlPresenter::GetClientSize(uint32_t* width, uint32_t* height) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    *width = static_cast<uint32_t>(w > 0 ? w : 0);
    *height = static_cast<uint32_t>(h > 0 ? h : 0);
}

int CSdlPresenter::GetDisplayIndex() const {
    return SDL_GetWindowDisplayIndex(m_window);
}

bool CSdlPresenter::SetFullscreen(bool on) {
    // Desktop full screen: the window covers its display at the desktop's
    // mode (the one the game set, if it changed it).
    return HostWindow_SetNativeFullscreen(m_window, on);
}

void CSdlPresenter::PlaceClient(int x, int y, uint32_t width, uint32_t height) {
    HostWindow_PlaceNative(m_window, x, y, static_cast<int>(width), static_cast<int>(height));
}

void CSdlPresenter::GetClientPosition(int* x, int* y) const {
    SDL_GetWindowPosition(m_window, x, y);
}

bool CSdlPresenter::IsActive() const {
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_SHOWN)) != 0;
}

std::shared_ptr<IGfxPresenter> GfxPresenter_ForWindow(void* windowHandle) {
    if (!windowHandle) return std::make_shared<CMemoryPresenter>();
    return std::make_shared<CSdlPresenter>(static_cast<SDL_Window*>(windowHandle));
}

SDL_Window* GfxSdl_OpenWindow(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_Window* w =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (!w) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return w;
}

void GfxSdl_CloseWindow(SDL_Window* window) {
    if (!window) return;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void GfxSdl_PumpEvents() {
    SDL_PumpEvents();
}

uint64_t GfxSdl_ServerStretches() {
    return g_serverStretches.load(std::memory_order_relaxed);
}

bool GfxSdl_ReadScreenPixel(SDL_Window* window, int x, int y, uint32_t* rgb) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL loads the X library at run time too; taking the one entry point
    // from it keeps the runner from linking X directly.
    using GetImageFn = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    using SyncFn = int (*)(Display*, Bool);
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    auto getImage = reinterpret_cast<GetImageFn>(dlsym(lib, "XGetImage"));
    auto sync = reinterpret_cast<SyncFn>(dlsym(lib, "XSync"));
    bool ok = false;
    if (getImage && sync) {
        sync(info.info.x11.display, False);
        XImage* image = getImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            *rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
            XDestroyImage(image);
            ok = true;
        }
    }
    dlclose(lib);
    return ok;
}
