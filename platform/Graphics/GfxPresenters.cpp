// Memory and SDL2 window presenters. The window presenter blits through the
// window surface (SDL's software path: no GL context is needed, and it works
// on any X server, virtual ones included).
#include "platform/Graphics/GfxPresenters.h"

#include "platform/Graphics/GfxKernels.h"
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>
#include <dlfcn.h>

namespace {

// One row into B8G8R8A8 order.
void CopyRowAsBgra(const uint8_t* from, uint8_t* to, uint32_t width, GfxFormat format) {
    if (format == GfxFormat::R8G8B8A8_UNorm)
        Gfx_SwapRedBlueRow(GfxKernelIsa::Auto, from, to, width);
    else
        std::memcpy(to, from, static_cast<size_t>(width) * 4);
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

bool CSdlPresenter::PresentFrame(const CGfxTexture2D& frame) {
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
    // own mode, which is never changed.
    return HostWindow_SetNativeFullscreen(m_window, on);
}

void CSdlPresenter::PlaceClient(int x, int y, uint32_t width, uint32_t height) {
    SDL_SetWindowSize(m_window, static_cast<int>(width), static_cast<int>(height));
    SDL_SetWindowPosition(m_window, x, y);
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
