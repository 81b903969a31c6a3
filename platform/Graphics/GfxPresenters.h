// The two presenters: memory (headless; keeps the last presented frame for
// capture and has no display, hence no output) and an SDL2 window.
// What must stay true: the memory presenter's image is exactly the pixels
// presented, in B8G8R8A8 order whatever order they came in, and the window
// presenter never outlives its window's use by the window layer (it does not
// own the window).
#pragma once

#include "platform/Graphics/GfxSwapChain.h"

#include <vector>

struct SDL_Window;

class CMemoryPresenter final : public IGfxPresenter {
public:
    bool Present(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowPitch,
                 GfxFormat format) override;
    // Keeps the texture's texels as they are, in the texture's order: the
    // texture hands them over (GfxDevice.h), and they are brought into
    // B8G8R8A8 order only when Bgra() is asked for them.
    bool PresentFrame(const CGfxTexture2D& frame) override;
    void GetClientSize(uint32_t* width, uint32_t* height) const override;
    int GetDisplayIndex() const override { return m_display; }
    bool SetFullscreen(bool on) override { return !on; }
    void PlaceClient(int x, int y, uint32_t width, uint32_t height) override;
    void GetClientPosition(int* x, int* y) const override {
        *x = m_x;
        *y = m_y;
    }
    bool IsActive() const override { return m_active; }

    void SetActive(bool active) { m_active = active; }
    // Headless frames are on no display; tests place them on the null
    // display's output to drive the paths that have one.
    void SetDisplayIndex(int index) { m_display = index; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint64_t Presents() const { return m_presents; }
    // Pixel of the last presented frame as 0xAARRGGBB (0 outside it).
    uint32_t PixelArgb(uint32_t x, uint32_t y) const;
    // The last presented frame, rows from the top without gaps, in B8G8R8A8.
    const std::vector<uint8_t>& Bgra() const;
    int PlacedX() const { return m_x; }
    int PlacedY() const { return m_y; }

private:
    std::shared_ptr<GfxHeldFrame> m_frame;
    // The frame in B8G8R8A8 order without row gaps, made on first asking
    // when the frame itself is not that.
    mutable std::vector<uint8_t> m_bgra;
    mutable bool m_bgraMade = false;
    uint32_t m_width = 0, m_height = 0;
    uint32_t m_clientW = 0, m_clientH = 0;
    int m_x = 0, m_y = 0;
    uint64_t m_presents = 0;
    bool m_active = true;
    int m_display = -1;
};

class CSdlPresenter final : public IGfxPresenter {
public:
    explicit CSdlPresenter(SDL_Window* window);
    ~CSdlPresenter() override;
    bool Present(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowPitch,
                 GfxFormat format) override;
    // A frame whose last draw is noted (GfxDevice.h) has that draw made
    // straight into the window's buffer, where the buffer is the frame's
    // size in B, G, R and alpha (or unused) order.
    bool PresentFrame(const CGfxTexture2D& frame) override;
    void GetClientSize(uint32_t* width, uint32_t* height) const override;
    int GetDisplayIndex() const override;
    bool SetFullscreen(bool on) override;
    void PlaceClient(int x, int y, uint32_t width, uint32_t height) override;
    void GetClientPosition(int* x, int* y) const override;
    bool IsActive() const override;

private:
    // A frame that is a whole-factor stretch of a smaller one (its noted
    // draw, GfxPipeline.h) goes to the display server at the smaller size,
    // through memory the two share, and the server stretches it into the
    // window, as a graphics card would: the program writes a quarter of
    // the bytes, and none of the window's. False, with nothing shown,
    // where the server cannot (the frame then goes the usual way).
    bool StretchOnServer(const CGfxTexture2D& frame, const GfxScaledCopy& copy);
    // The shared memory of at least `bytes`, attached to the server;
    // false when it cannot be had.
    bool ShareMemory(size_t bytes);
    void UnshareMemory();

    SDL_Window* m_window;
    // What the server stretch found of the window's server: its display
    // connection and window, the window's picture format and the two
    // formats of 32-bit frames (R, G, B, A and B, G, R, A bytes), the
    // memory shared with it; off once the server has refused the stretch.
    struct ServerStretch {
        void* display = nullptr;
        unsigned long window = 0;
        const void* windowFormat = nullptr;
        const void* rgbaFormat = nullptr;
        const void* bgraFormat = nullptr;
        int segment = -1;                 // the shared memory's id
        unsigned long serverSegment = 0;  // the server's name for it
        uint8_t* memory = nullptr;
        size_t bytes = 0;
        bool off = false;
    } m_server;
};

// The presenter for a window handle of the window layer: an SDL_Window*, or
// null for the headless null window (a memory presenter).
std::shared_ptr<IGfxPresenter> GfxPresenter_ForWindow(void* windowHandle);

// For checks under a virtual X display: opens a plain SDL window of the size
// (null when there is no display) and reads back what the display server
// shows of it.
SDL_Window* GfxSdl_OpenWindow(int width, int height);
void GfxSdl_CloseWindow(SDL_Window* window);
void GfxSdl_PumpEvents();
// Pixel (x, y) of the window's client area as the X server holds it, as
// 0x00RRGGBB; false when it cannot be read.
bool GfxSdl_ReadScreenPixel(SDL_Window* window, int x, int y, uint32_t* rgb);
// How many frames the display server has stretched into a window in this
// process (CSdlPresenter::StretchOnServer).
uint64_t GfxSdl_ServerStretches();
