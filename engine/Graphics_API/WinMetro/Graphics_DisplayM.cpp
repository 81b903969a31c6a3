// Device, swap chain, display modes and present. The frame is drawn into the
// back-buffer texture (the render target the frame code binds), and present
// hands that texture to the swap chain in place of its own buffer, or the
// window would only ever show the black of the swap chain's set-up clear.
// Linux has no desktop window manager timing service to opt into. The
// desktop's display mode is the X server's (platform/Graphics/
// GfxDisplayMode.h): without one the mode-change calls answer "not
// applied".
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "base/ProcessExit.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Graphics/GfxDisplayMode.h"
#include "platform/Graphics/GfxPresenters.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

// All state of the one window and its device. Three sizes are kept apart: backW/backH is what the
// swap chain is made at, windowW/windowH is the window's client area, and displayW/displayH is
// what Display_GetWidth and Display_GetHeight answer. The wanted fullscreen flag is the request;
// the active one is what the swap chain last reached.
struct DisplayState {
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    GfxFeatureLevel level = GfxFeatureLevel::Level_11_1;
    std::shared_ptr<CGfxSwapChain> swapChain;
    std::shared_ptr<CGfxTexture2D> backTexture;
    std::shared_ptr<CGfxRenderTargetView> backView;
    void* window = nullptr;
    std::shared_ptr<IGfxPresenter> presenter;
    uint32_t flags = 0;
    int backW = 0, backH = 0;
    int windowW = 0, windowH = 0;
    int displayW = 0, displayH = 0;
    int outputW = 0, outputH = 0;
    bool fullscreenWanted = false, fullscreenActive = false, sharedFullscreen = false;
    // lossReported silences GR_D3D_ReportHResult after a device loss until GR_D3D_CreateDevice
    // runs again. deviceReady holds back present until a swap chain exists.
    bool resizing = false, deviceReady = false, lossReported = false;
    // Size asked for but not applied yet. A width of -1 means no request, and the height is not
    // looked at for that.
    int pendingW = -1, pendingH = -1;
    // Windowed size to return to when fullscreen ends, -1 in the width when there is none.
    // Display_ApplyWindowChange turns it into a pending size.
    int restoreW = -1, restoreH = -1;
    int rememberedW = 0, rememberedH = 0;
    bool vsync = false;
    // The mask holds the supported sample counts as bits, each count being its own bit: 2, 4, 8
    // and 16.
    int antialias = 0, antialiasMask = 0;
    // Microseconds the last present spent in the alternate sync wait, 0 if it did not wait that
    // way.
    uint64_t presentWait = 0;
    int countdown = 0;
    bool linearFilter = false, keepAspect = false;
    // The next window change keeps the window's place (a rectangle the
    // game set), where others centre it.
    bool keepPlace = false;
};
DisplayState g_display;

const char* const kOccludedMessage =
    "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n";

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatText(const char* format, ...) {
    va_list args, copy;
    va_start(args, format);
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0u, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

void ScreenSize(int* w, int* h) {
    uint32_t sw = 0, sh = 0;
    GfxDisplay_GetScreenSize(&sw, &sh);
    *w = static_cast<int>(sw);
    *h = static_cast<int>(sh);
}

// Binds the swap chain's own buffer without a depth view. Frames are drawn elsewhere, into
// Texture_BackBuffer, so this binding serves the set-up.
void BindBackBufferAlone() {
    g_display.context->OMSetRenderTargets(1, &g_display.backView, nullptr);
}

void ClearBackBufferBlack() {
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    g_display.context->ClearRenderTargetView(g_display.backView.get(), black);
}

// Accepts a missing context, because recovery and shutdown also come here after a device creation
// that failed.
void UnbindTargets() {
    if (g_display.context) g_display.context->OMSetRenderTargets(0, nullptr, nullptr);
}

// Resizes the existing chain and brings it to the wanted fullscreen state. The back-buffer view is
// left null for GR_D3D_SetupSwapChain to make again, except when a removed device sent it through
// GR_D3D_RecoverDevice, which builds the whole set anew.
void ResizeSwapChain(int width, int height) {
    // The three resize texts end their line: printed bare, the next line
    // of the console would run on after them.
    Graphics_Print("Resizing swap chain...\n");
    g_display.resizing = true;
    // As in DXGI, buffers cannot be resized while something still refers to them, so the binding,
    // the view and the texture go before ResizeBuffers.
    UnbindTargets();
    g_display.backView.reset();
    g_display.backTexture.reset();
    CGfxSwapChain& chain = *g_display.swapChain;
    auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    GfxResult result = chain.ResizeBuffers(2, w, h, GfxFormat::B8G8R8A8_UNorm, 0);
    // Holds the latest failure. The remaining steps still run after one, and the outcome is judged
    // once at the end.
    GfxResult failed = Gfx_Failed(result) ? result : GFX_OK;
    if (g_display.fullscreenWanted) {
        result = chain.SetFullscreenState(true);
        // An occluded window is no failure: fullscreenWanted stays set, so the next resize tries
        // again, and nothing is put into failed.
        if (result == GFX_ERROR_NOT_CURRENTLY_AVAILABLE) {
            Graphics_Print("%s", kOccludedMessage);
            g_display.fullscreenActive = false;
        } else {
            g_display.fullscreenActive = true;
            if (Gfx_Failed(result)) failed = result;
        }
    } else {
        result = chain.SetFullscreenState(false);
        g_display.fullscreenActive = false;
        if (Gfx_Failed(result)) failed = result;
    }
    // Sized a second time because the fullscreen switch above can change the window under the
    // chain. The buffers must match the state it ended in.
    result = chain.ResizeBuffers(2, w, h, GfxFormat::B8G8R8A8_UNorm, 0);
    if (Gfx_Failed(result)) failed = result;
    g_display.resizing = false;
    if (failed == GFX_ERROR_DEVICE_REMOVED) {
        // The recovery resets this chain and comes back through GR_D3D_SetupSwapChain on its
        // creating path, so chain and the local results must not be used after it.
        GR_D3D_RecoverDevice();
        return;
    }
    GR_REPORT(failed, "g_SwapChain->ResizeBuffers", 373);
}

// Makes the chain for the current presenter at backW by backH. The factory is reached through the
// device's own adapter, so that chain and device belong together. False means no chain was made,
// and the failing step has been reported.
bool CreateSwapChain() {
    UnbindTargets();
    g_display.backTexture.reset();
    g_display.backView.reset();
    // Direct3D 11 puts off destroying released objects. The flush lets the old buffer go before a
    // new chain is made for the window.
    g_display.context->Flush();
    std::shared_ptr<CGfxAdapter> adapter;
    GfxResult result = g_display.device->GetAdapter(&adapter);
    GR_REPORT(result, "GR_D3D_Device->GetAdapter", 389);
    if (Gfx_Failed(result)) return false;
    std::shared_ptr<CGfxFactory> factory;
    result = adapter->GetFactory(&factory);
    GR_REPORT(result, "adapter->GetFactory", 393);
    if (Gfx_Failed(result)) return false;
    std::shared_ptr<CGfxOutput> output;
    // Finding no output is not an error: the output size then keeps its former value, 0 at
    // start-up, and creation goes on.
    if (Gfx_Succeeded(adapter->EnumOutputs(0, &output))) {
        g_display.outputW = output->GetDesc().desktop.right;
        g_display.outputH = output->GetDesc().desktop.bottom;
    }
    GfxSwapChainDesc desc;
    desc.width = static_cast<uint32_t>(g_display.backW);
    desc.height = static_cast<uint32_t>(g_display.backH);
    desc.format = GfxFormat::B8G8R8A8_UNorm;
    desc.bufferCount = 1;
    desc.window = g_display.presenter;
    desc.windowed = !g_display.fullscreenWanted;
    result = factory->CreateSwapChain(g_display.device, desc, &g_display.swapChain);
    GR_REPORT(result, "factory->CreateSwapChain", 499);
    if (Gfx_Failed(result)) return false;
    if (g_display.fullscreenWanted) {
        // Occlusion is a status, not a failure, so it gets past the check above. The chain exists
        // then, but is not fullscreen yet.
        g_display.fullscreenActive = result != GFX_STATUS_OCCLUDED;
        if (!g_display.fullscreenActive) Graphics_Print("%s", kOccludedMessage);
    } else {
        g_display.fullscreenActive = false;
    }
    factory->MakeWindowAssociation(g_display.presenter.get(), 0);
    return true;
}

// Centres the client area on the screen: 1280 by 720 on a 1920 by 1080 screen goes to (320, 180).
// A client larger than the screen gets a negative corner, which shows its middle.
void MoveWindowCentred(int width, int height) {
    int sw = 0, sh = 0;
    ScreenSize(&sw, &sh);
    g_display.presenter->PlaceClient((sw - width) / 2, (sh - height) / 2, static_cast<uint32_t>(width),
                                     static_cast<uint32_t>(height));
}

// The window at its current place with a new client size.
void PlaceWindowWhereItIs(int width, int height) {
    int x = 0, y = 0;
    g_display.presenter->GetClientPosition(&x, &y);
    g_display.presenter->PlaceClient(x, y, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// Fills the mask with the sample counts that both the colour and the depth-stencil format support.
// Needs a device. If colour supports 2, 4 and 8 but depth only 2 and 4, the mask goes to 14 on the
// colour answers and ends as 6.
void CheckAntialiasSupport() {
    static const int kLines[4][2] = {{1187, 1197}, {1189, 1199}, {1191, 1201}, {1193, 1203}};
    g_display.antialiasMask = 0;
    for (int i = 0; i < 4; ++i) {
        // The shift gives 2, 4, 8 and 16 samples for i from 0 to 3.
        uint32_t samples = 2u << i, levels = 0;
        GfxResult r =
            g_display.device->CheckMultisampleQualityLevels(GfxFormat::R8G8B8A8_UNorm, samples, &levels);
        GR_REPORT(r, "GR_D3D_Device->CheckMultisampleQualityLevels", kLines[i][0]);
        if (levels > 0) g_display.antialiasMask |= static_cast<int>(samples);
        r = g_display.device->CheckMultisampleQualityLevels(GfxFormat::D24_UNorm_S8_UInt, samples, &levels);
        GR_REPORT(r, "GR_D3D_Device->CheckMultisampleQualityLevels", kLines[i][1]);
        if (levels == 0) g_display.antialiasMask &= ~static_cast<int>(samples);
    }
}

// The device-made half shared by start-up and recovery.
void MakeDeviceObjects() {
    // The chain comes first: the window, size and flags kept in g_display are enough to make it
    // again, so recovery needs no arguments from its caller.
    GR_D3D_SetupSwapChain(g_display.window, g_display.backW, g_display.backH, g_display.flags);
    Texture_CreateBuiltins();
    VertexBuilder_Init();
    Shader_RecreatePrograms();
    // A new context knows nothing of the states sent to the former one, so the cache must send
    // them all again.
    DeviceState_MarkAllForSending();
    // Without a chain the device does not count as ready, and GR_D3D_Present returns early.
    g_display.deviceReady = g_display.swapChain != nullptr;
}

} // namespace

bool GR_D3D_CreateDevice() {
    // Cleared before the first attempt, so that failures of this creation are reported even when
    // it follows a reported loss.
    g_display.lossReported = false;
    static const GfxFeatureLevel kLevels[] = {
        GfxFeatureLevel::Level_11_1, GfxFeatureLevel::Level_11_0, GfxFeatureLevel::Level_10_1,
        GfxFeatureLevel::Level_10_0, GfxFeatureLevel::Level_9_3,  GfxFeatureLevel::Level_9_2,
        GfxFeatureLevel::Level_9_1,
    };
    // Tried in this order: the graphics hardware, then WARP, Direct3D's software renderer.
    const GfxDriverType types[] = {GfxDriverType::Hardware, GfxDriverType::Warp};
    GfxResult result = GFX_E_FAIL;
    GfxDriverType used = GfxDriverType::Hardware;
    for (GfxDriverType type : types) {
        result = Gfx_CreateDevice(type, kLevels, 7, &g_display.device, &g_display.level, &g_display.context);
        // A Direct3D 11 runtime that does not know level 11_1 rejects the whole list as an invalid
        // argument. The second try leaves out that first entry and asks for the other six.
        if (result == GFX_E_INVALIDARG)
            result = Gfx_CreateDevice(type, kLevels + 1, 6, &g_display.device, &g_display.level,
                                      &g_display.context);
        used = type;
        if (Gfx_Succeeded(result)) break;
    }
    // Reports the last attempt alone: a hardware failure stays silent when WARP then succeeds.
    GR_REPORT(result, "", 230);
    if (Gfx_Failed(result)) {
        // Both are dropped on failure, since the other functions tell by a null pointer that there
        // is no device.
        g_display.device.reset();
        g_display.context.reset();
        return false;
    }
    Graphics_Print(used == GfxDriverType::Hardware ? "DirectX11: Using hardware device\n"
                                                   : "DirectX11: Using warp device\n");
    return true;
}

// Creates the swap chain, or resizes the present one, and then makes its back-buffer view,
// viewport and black first clear. Used for start-up, window changes, recovery and a refused
// present. It returns nothing: a failed step leaves backView null.
void GR_D3D_SetupSwapChain(void* window, int width, int height, uint32_t flags) {
    if (!g_display.device) return;
    // The presenter is kept while the window stays the same. It must be settled before
    // CreateSwapChain, which hands it to the chain.
    if (!g_display.presenter || window != g_display.window)
        g_display.presenter = GfxPresenter_ForWindow(window);
    g_display.window = window;
    g_display.flags = flags;
    g_display.backW = g_display.windowW = width;
    g_display.backH = g_display.windowH = height;
    if (g_display.swapChain) {
        // ResizeSwapChain itself leaves backView null. A view found after it was therefore made by
        // the nested call of a recovery, and making another would repeat finished work.
        ResizeSwapChain(width, height);
        // A removal found while resizing has already rebuilt everything.
        if (!g_display.swapChain || g_display.backView) return;
    } else if (!CreateSwapChain()) {
        return;
    }
    GfxResult result = g_display.swapChain->GetBuffer(0, &g_display.backTexture);
    GR_REPORT(result, "g_SwapChain->GetBuffer", 528);
    if (Gfx_Failed(result)) return;
    result = g_display.device->CreateRenderTargetView(g_display.backTexture, &g_display.backView);
    GR_REPORT(result, "GR_D3D_Device->CreateRenderTargetView", 531);
    if (Gfx_Failed(result)) return;
    const GfxTexture2DDesc& desc = g_display.backTexture->GetDesc();
    // The viewport takes its size from the buffer actually obtained, not from the width and height
    // asked for.
    g_display.context->RSSetViewport(
        GfxViewport{0.0f, 0.0f, static_cast<float>(desc.width), static_cast<float>(desc.height), 0.0f, 1.0f});
    BindBackBufferAlone();
    ClearBackBufferBlack();
    // Reached on success only, so a pending size outlives a failed set-up here.
    g_display.pendingW = g_display.pendingH = -1;
}

// Sets the starting sizes, then makes the device and its objects. The answer is true even when no
// device could be made; Display_DeviceReady tells whether drawing can start.
bool Display_InitDevice(void* window, int width, int height, uint32_t flags) {
    g_display.flags = flags;
    g_display.window = window;
    if (flags & DISPLAY_FULLSCREEN) {
        // Fullscreen takes the screen's size and keeps the asked one for later. A 1280 by 720
        // request on a 1920 by 1080 screen gives a 1920 by 1080 window and display, with 1280 by
        // 720 as the restore size.
        g_display.restoreW = width;
        g_display.restoreH = height;
        g_display.fullscreenWanted = g_display.fullscreenActive = true;
        ScreenSize(&g_display.windowW, &g_display.windowH);
        g_display.displayW = g_display.windowW;
        g_display.displayH = g_display.windowH;
        g_display.sharedFullscreen = true;
    } else {
        g_display.fullscreenWanted = g_display.fullscreenActive = false;
        g_display.windowW = g_display.displayW = width;
        g_display.windowH = g_display.displayH = height;
    }
    g_display.rememberedW = width;
    g_display.rememberedH = height;
    g_display.backW = g_display.windowW;
    g_display.backH = g_display.windowH;
    g_display.antialias = 0;
    g_display.vsync = (flags & DISPLAY_VSYNC) != 0;
    if (GR_D3D_CreateDevice()) {
        // Needs the feature level that GR_D3D_CreateDevice has just stored, and comes before any
        // texture is made.
        Texture_SetMaxSizeForFeatureLevel(g_display.level);
        MakeDeviceObjects();
    }
    g_display.linearFilter = (flags & DISPLAY_LINEAR_FILTER) != 0;
    g_display.keepAspect = (flags & DISPLAY_KEEP_ASPECT) != 0;
    // Asks for the device, not for readiness: the sample counts can be found even if the swap
    // chain failed.
    if (g_display.device) CheckAntialiasSupport();
    return true;
}

void GR_D3D_Present() {
    // Reset first, so a skipped present does not answer with the wait of an earlier frame.
    g_display.presentWait = 0;
    // A countdown standing at 1 holds the present back, as does a missing chain or a device that
    // is not ready.
    if (g_display.countdown == 1 || !g_display.swapChain || !g_display.deviceReady) return;
    uint32_t interval;
    // With a timing method or the sync fallback in use, the vsync flag alone picks the interval.
    // Otherwise the alternate wait is tried and timed.
    if (Display_GetTimingMethod() || Display_SyncFallback()) {
        interval = g_display.vsync ? 1 : 0;
    } else {
        int64_t start = Timing_Microseconds();
        bool notWaited = Display_AlternateSyncWait();
        g_display.presentWait = static_cast<uint64_t>(Timing_Microseconds() - start);
        // A false answer from the wait gives interval 1. On a true answer the vblank count
        // decides: 0 gives interval 0, any other count gives 1.
        interval = !notWaited ? 1 : (Graphics_GetVBlanksPerFrame() == 0 ? 0 : 1);
    }
    // The frame goes to the window straight from the back-buffer texture it
    // was drawn into; only when the two sizes differ (a resize between
    // frames) is it stretched into the chain's own buffer first.
    const std::shared_ptr<CGfxTexture2D>& frame = Texture_BackBuffer();
    GfxResult result;
    if (frame && g_display.backTexture && frame->GetDesc().width == g_display.backTexture->GetDesc().width &&
        frame->GetDesc().height == g_display.backTexture->GetDesc().height) {
        result = g_display.swapChain->PresentTexture(*frame, interval, 0);
    } else {
        // With no frame texture yet, nothing is copied and the chain's own buffer is shown as it
        // is.
        if (frame && g_display.backTexture) g_display.context->BlitTexture(g_display.backTexture.get(), frame.get());
        result = g_display.swapChain->Present(interval, 0);
    }
    if (result == GFX_ERROR_INVALID_CALL) {
        // The refused present is answered by setting up the chain again at its present size, and
        // the frame texture with it. While the window is inactive the frame is just dropped, and
        // the next present meets the same check.
        if (Graphics_WindowActive()) {
            GR_D3D_SetupSwapChain(g_display.window, g_display.backW, g_display.backH, g_display.flags);
            Texture_RecreateBackBuffer();
            Timing_Sleep(1000000);
        }
    } else if (result == GFX_ERROR_DEVICE_REMOVED || result == GFX_ERROR_DEVICE_RESET) {
        // Device and objects are made anew, but this frame is not presented again; the next one is
        // the first to show.
        GR_D3D_RecoverDevice();
    } else {
        GR_REPORT(result, "", 2202);
    }
}

void Display_PresentAndUpdateRefresh() {
    GR_D3D_Present();
    Display_UpdateRefreshRate();
}

bool Display_Reset() {
    Display_ApplyWindowChange();
    return true;
}

// Carries out what the setters only noted: the fullscreen wish, the pending size and the restore
// size. It works out the new sizes first, then changes chain and window, then remakes the frame
// texture.
void Display_ApplyWindowChange() {
    DisplayState& d = g_display;
    Display_ClearSyncFallback();
    // Leaving fullscreen: with a restore size of 1280 by 720 and a 1920 by 1080 window, 1280 by
    // 720 becomes the pending size, differs from the window, and so ends up as both window and
    // display size.
    if (!d.fullscreenWanted && d.restoreW != -1) {
        // A size asked for explicitly wins over the restore size. The restore size is used up
        // either way.
        if (d.pendingW == -1) {
            d.pendingW = d.restoreW;
            d.pendingH = d.restoreH;
        }
        d.restoreW = d.restoreH = -1;
    }
    bool pending = d.pendingW != -1;
    int targetW = pending ? d.pendingW : d.windowW, targetH = pending ? d.pendingH : d.windowH;
    // Must be compared before windowW and windowH are overwritten below, because the result later
    // decides whether the window has to move.
    bool sameSize = targetW == d.windowW && targetH == d.windowH;
    if (d.fullscreenWanted) {
        d.sharedFullscreen = true;
        ScreenSize(&d.windowW, &d.windowH);
        d.displayW = d.windowW;
        d.displayH = d.windowH;
    } else {
        d.sharedFullscreen = false;
        if (!pending && !sameSize) {
            d.displayW = d.rememberedW;
            d.displayH = d.rememberedH;
        }
    }
    // In fullscreen the pending size is just remembered; the window keeps the screen's size taken
    // above.
    if (pending) {
        d.rememberedW = d.pendingW;
        d.rememberedH = d.pendingH;
        if (!d.fullscreenWanted) {
            d.windowW = d.pendingW;
            d.windowH = d.pendingH;
        }
    }
    if (!d.fullscreenWanted && !sameSize) {
        d.windowW = d.displayW = d.rememberedW;
        d.windowH = d.displayH = d.rememberedH;
    }
    if (d.fullscreenWanted) {
        if (!sameSize) {
            Graphics_Print("Resizing fullscreen window...\n");
            if (d.presenter) MoveWindowCentred(d.windowW, d.windowH);
        }
        GR_D3D_SetupSwapChain(d.window, d.windowW, d.windowH, d.flags);
    } else {
        // The chain leaves fullscreen inside this call, so the window gets its place and size
        // afterwards. The fullscreen branch does it the other way round.
        GR_D3D_SetupSwapChain(d.window, d.windowW, d.windowH, d.flags);
        if (!sameSize) {
            Graphics_Print("Resizing window...\n");
            if (d.presenter && d.keepPlace)
                PlaceWindowWhereItIs(d.windowW, d.windowH);
            else if (d.presenter)
                MoveWindowCentred(d.windowW, d.windowH);
        }
    }
    // Comes after the chain has its new size. With both sizes equal, GR_D3D_Present can hand the
    // frame texture over without stretching it.
    Texture_RecreateBackBuffer();
    GR_SetScreenSize(d.windowW, d.windowH);
    GR_D3D_Clear(0, 1.0f, 7);
    // Size request and keep-place wish hold for one change, so the next one starts without them.
    d.pendingW = d.pendingH = -1;
    d.keepPlace = false;
}

void Display_KeepWindowPlace(bool keep) {
    g_display.keepPlace = keep;
}

// Gives the window its pending size at its present place, ahead of the full change. The request is
// left standing, so Display_ApplyWindowChange still resizes the chain. Does nothing in fullscreen,
// without a request or without a presenter.
void Display_RestoreWindowRect() {
    DisplayState& d = g_display;
    if (d.fullscreenWanted || d.pendingW == -1 || !d.presenter) return;
    PlaceWindowWhereItIs(d.pendingW, d.pendingH);
    GR_SetScreenSize(d.pendingW, d.pendingH);
}

// Replaces a lost device. What was made on the old one is let go first, then a new device is
// created and filled by MakeDeviceObjects from the window, size and flags still held in g_display.
void GR_D3D_RecoverDevice() {
    DisplayState& d = g_display;
    d.swapChain.reset();
    d.backView.reset();
    d.backTexture.reset();
    // Unbinding and flushing need the old context, so both come before it is reset.
    UnbindTargets();
    if (d.context) d.context->Flush();
    Surface_DropAll();
    d.context.reset();
    d.device.reset();
    Texture_FreeBuiltins();
    VertexBuilder_Shutdown();
    Shader_ReleaseDeviceObjects();
    Texture_ReleaseDeviceObjects();
    DeviceState_ReleaseAll();
    // Set before the creation attempt: if that fails, present keeps returning early instead of
    // using objects that are gone.
    d.deviceReady = false;
    if (!GR_D3D_CreateDevice()) return;
    MakeDeviceObjects();
}

// Turns a failed result into a message. Successes are ignored, and so is everything after a
// reported loss, since one lost device makes many later calls fail.
void GR_D3D_ReportHResult(GfxResult result, const char* call, const char* file, int line) {
    if (Gfx_Succeeded(result) || g_display.lossReported) return;
    const char* name = file ? file : "";
    // Keeps what follows the last slash of either kind: "a/b\c.cpp" becomes "c.cpp".
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    std::string text = FormatText("Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
                                  static_cast<unsigned>(result), call ? call : "", line, name);
    if (result == GFX_ERROR_DEVICE_REMOVED) {
        g_display.lossReported = true;
        // The device knows why it was removed. Without one, the result itself stands in as the
        // reason.
        GfxResult reason = g_display.device ? g_display.device->GetDeviceRemovedReason() : result;
        text += FormatText("\nDevice lost - reason: 0x%x\n", static_cast<unsigned>(reason));
        // When the reason is plain removal, the text goes to the console and no message box is
        // raised. Other reasons go on to the box.
        if (reason == GFX_ERROR_DEVICE_REMOVED) {
            Graphics_Print("%s", text.c_str());
            return;
        }
    }
    Graphics_MessageBox(text.c_str());
}

// A level outside the supported mask turns antialiasing off: with mask 6, level 4 is kept and
// level 8 becomes 0. Before CheckAntialiasSupport has run the mask is 0, so every level gives 0.
void Display_SetAntialias(int level) {
    g_display.antialias = (g_display.antialiasMask & level) != 0 ? level : 0;
}
int Display_GetAntialias() {
    return g_display.antialias;
}
int Display_GetAntialiasMask() {
    return g_display.antialiasMask;
}
void Display_SetVsync(bool on) {
    g_display.vsync = on;
}
bool Display_GetVsync() {
    return g_display.vsync;
}

// The primary output's mode as the X server tells it, else as the video
// system (or the null display) tells the desktop's.
int Display_GetColourDepth() {
    GfxDisplayMode mode;
    return GfxDisplayMode_Current(&mode) ? mode.bitsPerPixel : GfxDisplay_GetBitsPerPixel();
}
int Display_GetFrequency() {
    GfxDisplayMode mode;
    return GfxDisplayMode_Current(&mode) ? mode.refreshRate : GfxDisplay_GetFrequency(0);
}
// Fields of 0 or less are left as they are.
bool Display_ChangeSettings(int width, int height, int frequency, int bitsPerPixel) {
    const bool changed = GfxDisplayMode_Change(width, height, frequency, bitsPerPixel, false);
    // However the program ends from here on, the desktop gets its mode back.
    if (GfxDisplayMode_Changed()) Process_AddExitStep(Display_RestoreDesktopMode);
    return changed;
}
bool Display_SetColourDepth(int bits) {
    return Display_ChangeSettings(-1, -1, -1, bits);
}
bool Display_SetFrequency(int hertz) {
    return Display_ChangeSettings(-1, -1, hertz, -1);
}
bool Display_SetSize(int width, int height) {
    return Display_ChangeSettings(width, height, -1, -1);
}
bool Display_TestSettings(int width, int height, int frequency, int bits) {
    // The last argument makes this a trial: the mode is checked but not applied, hence no exit
    // step as in Display_ChangeSettings.
    return GfxDisplayMode_Change(width, height, frequency, bits, true);
}
void Display_RestoreDesktopMode() {
    GfxDisplayMode_Restore();
}

int Display_GetMouseX() {
    int x, y;
    GfxDisplay_GetMouse(&x, &y);
    return x;
}
int Display_GetMouseY() {
    int x, y;
    GfxDisplay_GetMouse(&x, &y);
    return y;
}
void Display_SetMousePos(int x, int y) {
    // Left alone while the window is inactive, so the pointer is not pulled away from another
    // program.
    if (Graphics_WindowActive()) GfxDisplay_SetMouse(x, y);
}

int Display_GetWidth() {
    return g_display.displayW;
}
int Display_GetHeight() {
    return g_display.displayH;
}
// The first output's desktop size, read when a swap chain is created; 0 until then.
int Display_GetOutputWidth() {
    return g_display.outputW;
}
int Display_GetOutputHeight() {
    return g_display.outputH;
}
bool Display_ShadersSupported() {
    return true;
}
void GR_FinishInit() {}
void Display_BeforeModalDialog() {}

bool Display_DeviceReady() {
    return g_display.deviceReady;
}
int Display_GetWindowWidth() {
    return g_display.windowW;
}
int Display_GetWindowHeight() {
    return g_display.windowH;
}
bool Display_FullscreenWanted() {
    return g_display.fullscreenWanted;
}
bool Display_FullscreenActive() {
    return g_display.fullscreenActive;
}
// Notes the wish only. The switch happens when the swap chain is next created or resized, as in
// Display_ApplyWindowChange.
void Display_SetFullscreenWanted(bool on) {
    g_display.fullscreenWanted = on;
}
// Holds until the next swap chain creation or resize, which writes the state it really reached.
void Display_SetFullscreenActive(bool on) {
    g_display.fullscreenActive = on;
}
void Display_SetRestoreSize(int width, int height) {
    g_display.restoreW = width;
    g_display.restoreH = height;
}
// Takes effect in Display_ApplyWindowChange. A width of -1 withdraws the request.
void Display_SetPendingWindowSize(int width, int height) {
    g_display.pendingW = width;
    g_display.pendingH = height;
}
// Nothing in the present path counts this down; the caller does, and must move it off 1 for frames
// to be shown again.
void Display_SetChangeCountdown(int frames) {
    g_display.countdown = frames;
}
int Display_GetChangeCountdown() {
    return g_display.countdown;
}
uint64_t Display_GetPresentWaitTime() {
    return g_display.presentWait;
}
bool Display_DefaultLinearFilter() {
    return g_display.linearFilter;
}
bool Display_KeepAspect() {
    return g_display.keepAspect;
}

// Refers to the live pointer, which is null without a device and changes on recovery. A copy kept
// across frames would hold on to the old device.
const std::shared_ptr<CGfxDevice>& GR_D3D_Device() {
    return g_display.device;
}
const std::shared_ptr<CGfxContext>& GR_D3D_Context() {
    return g_display.context;
}
const std::shared_ptr<CGfxSwapChain>& GR_D3D_SwapChain() {
    return g_display.swapChain;
}
const std::shared_ptr<CGfxRenderTargetView>& GR_D3D_BackBufferView() {
    return g_display.backView;
}
// Reads Level_11_1 before a device has been made, so it means something only once one exists.
GfxFeatureLevel GR_D3D_FeatureLevel() {
    return g_display.level;
}

// Shutdown half that belongs to this file; the order is the frame code's.
void Display_ReleaseSwapChain() {
    // View and texture belong to the chain's buffer and go before it. The presenter goes last, as
    // the chain was created on it.
    g_display.backView.reset();
    g_display.backTexture.reset();
    g_display.swapChain.reset();
    g_display.presenter.reset();
}
void Display_ReleaseDevice() {
    // Runs while the context still exists, so that bound targets are let go and the flush can
    // finish pending releases before the device goes.
    UnbindTargets();
    if (g_display.context) g_display.context->Flush();
    g_display.context.reset();
    g_display.device.reset();
}
// Resets the whole state, not just the ready flag, and with it drops any pointer still held. It
// therefore belongs after the release functions, which unbind and flush in order.
void Display_ClearDeviceReady() {
    // The run is over: a later start-up (tests start several) begins from
    // nothing, not from the sizes and flags of this one.
    g_display = DisplayState();
}
