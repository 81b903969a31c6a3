// Presenting: the presenters (where a finished frame goes), the adapter and
// its outputs (the host's displays, with their vertical-blank wait), and the
// swap chain that owns the buffers a window shows.
// What must stay true: a swap chain's buffers can only be resized once no
// one else holds them (as the back end releases its views first), a present
// on a removed device reports the removal, and a presenter without a display
// has no output, so the back end's "no containing output" paths run there.
#pragma once

#include "platform/Graphics/GfxDevice.h"

#include <memory>
#include <string>

// Where presented frames go. Pixels are rows from the top in either 8-bit
// colour order; the presenter brings them into its own order as it copies
// them, so a frame crosses memory once on its way to the window.
class IGfxPresenter {
public:
    virtual ~IGfxPresenter() = default;
    virtual bool Present(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowPitch,
                         GfxFormat format) = 0;
    // Presents level 0 of a colour texture. A presenter that keeps frames
    // in memory takes the texels over instead of copying them.
    virtual bool PresentFrame(const CGfxTexture2D& frame) {
        const GfxMipLevel& l = frame.Level(0);
        return Present(l.texels.data(), l.width, l.height, l.rowPitch, frame.GetDesc().format);
    }
    // Client size of the window (0 x 0 when it has none).
    virtual void GetClientSize(uint32_t* width, uint32_t* height) const = 0;
    // The display the window is on, -1 when it is on none.
    virtual int GetDisplayIndex() const = 0;
    // Full-screen presentation on the window's own display, without changing
    // the desktop's mode. False when it cannot be had now.
    virtual bool SetFullscreen(bool on) = 0;
    // Places the window's client area at desktop (x, y) with the given size.
    virtual void PlaceClient(int x, int y, uint32_t width, uint32_t height) = 0;
    // The desktop position of the window's client area.
    virtual void GetClientPosition(int* x, int* y) const = 0;
    virtual bool IsActive() const = 0;
};

// A display of the host as an output of the adapter.
struct GfxOutputDesc {
    std::string name;
    GfxRect desktop;   // left, top, right, bottom in desktop coordinates
    int displayIndex;  // also serves as the monitor handle
    float refreshRate; // Hz, 0 when unknown
};

class CGfxOutput {
public:
    explicit CGfxOutput(const GfxOutputDesc& desc) : m_desc(desc) {}
    const GfxOutputDesc& GetDesc() const { return m_desc; }
    // Returns at the output's next vertical blank. The host gives no blank
    // signal, so the blank is the next tick of the refresh period on the
    // steady clock.
    GfxResult WaitForVBlank() const;

private:
    GfxOutputDesc m_desc;
};

class CGfxSwapChain;

struct GfxSwapChainDesc {
    uint32_t width = 0, height = 0; // 0 = the window's client size
    GfxFormat format = GfxFormat::B8G8R8A8_UNorm;
    uint32_t bufferCount = 1;
    bool windowed = true;
    std::shared_ptr<IGfxPresenter> window;
};

class CGfxFactory {
public:
    GfxResult CreateSwapChain(const std::shared_ptr<CGfxDevice>& device, const GfxSwapChainDesc& desc,
                              std::shared_ptr<CGfxSwapChain>* out);
    // The host handles no full-screen key chord itself, so there is nothing
    // to turn off; kept so the caller's sequence stays as it is.
    GfxResult MakeWindowAssociation(const IGfxPresenter*, uint32_t) { return GFX_OK; }
};

class CGfxAdapter {
public:
    GfxResult EnumOutputs(uint32_t index, std::shared_ptr<CGfxOutput>* out) const;
    GfxResult GetFactory(std::shared_ptr<CGfxFactory>* out) const;
    std::string GetDescription() const { return "Software rasterizer"; }
};

class CGfxSwapChain {
public:
    CGfxSwapChain(std::shared_ptr<CGfxDevice> device, const GfxSwapChainDesc& desc);

    GfxResult GetBuffer(uint32_t index, std::shared_ptr<CGfxTexture2D>* out);
    GfxResult ResizeBuffers(uint32_t count, uint32_t width, uint32_t height, GfxFormat format,
                            uint32_t flags);
    GfxResult SetFullscreenState(bool fullscreen);
    bool GetFullscreenState() const { return m_fullscreen; }
    GfxResult Present(uint32_t syncInterval, uint32_t flags);
    // Presents a colour texture of the chain's size in place of the chain's
    // buffer: the frame goes to the window straight from the texture it was
    // drawn into, with no copy into the chain's buffer first. A texture of
    // another size or format is refused (GFX_E_INVALIDARG), nothing shown.
    GfxResult PresentTexture(const CGfxTexture2D& frame, uint32_t syncInterval, uint32_t flags);
    // The output holding the window: GFX_ERROR_UNSUPPORTED when it is on none.
    GfxResult GetContainingOutput(std::shared_ptr<CGfxOutput>* out) const;

    const std::shared_ptr<IGfxPresenter>& GetPresenter() const { return m_desc.window; }
    const GfxSwapChainDesc& GetDesc() const { return m_desc; }
    uint64_t PresentCount() const { return m_presents; }
    uint32_t LastSyncInterval() const { return m_lastInterval; }
    // Test hook: the next present finds the device removed (once; the device
    // stays removed, as a lost device does, until the caller makes a new one).
    void RemoveDeviceAtNextPresent(GfxResult reason) { m_failNextPresent = reason; }

private:
    GfxResult MakeBuffer();
    GfxResult Show(const CGfxTexture2D* frame, uint32_t syncInterval);

    std::shared_ptr<CGfxDevice> m_device;
    GfxSwapChainDesc m_desc;
    std::shared_ptr<CGfxTexture2D> m_buffer;
    bool m_fullscreen = false;
    uint64_t m_presents = 0;
    uint32_t m_lastInterval = 0;
    GfxResult m_failNextPresent = GFX_OK;
};
