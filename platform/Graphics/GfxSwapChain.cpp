// The swap chain, the adapter's outputs and their vertical-blank wait.
// One buffer is kept whatever count is asked for: the software device draws
// and presents in order, so there is never a buffer in flight to flip to.
#include "platform/Graphics/GfxSwapChain.h"

#include "platform/Graphics/GfxDisplay.h"

#include <chrono>
#include <thread>

// Ticks are counted from the steady clock's epoch and not from the call, so separate output
// objects with the same rate agree on them. At 60 Hz the period is 16,666,666 ns: a call at
// 40,000,000 ns has 2 whole periods behind it and sleeps until the third tick at 49,999,998. A
// call exactly on a tick waits a whole period, since the next tick is the one wanted.
GfxResult CGfxOutput::WaitForVBlank() const {
    float rate = m_desc.refreshRate > 0.0f ? m_desc.refreshRate : 60.0f;
    auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / static_cast<double>(rate)));
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto next = (now / period + 1) * period;
    std::this_thread::sleep_for(next - now);
    return GFX_OK;
}

GfxResult CGfxAdapter::EnumOutputs(uint32_t index, std::shared_ptr<CGfxOutput>* out) const {
    if (!out) return GFX_E_INVALIDARG;
    GfxOutputDesc desc;
    // The bound keeps the cast to int from turning a huge index into a negative one. A caller can
    // count up from 0 until it gets GFX_ERROR_NOT_FOUND.
    if (index > 0x7FFFFFFFu || !GfxDisplay_GetOutput(static_cast<int>(index), &desc))
        return GFX_ERROR_NOT_FOUND;
    *out = std::make_shared<CGfxOutput>(desc);
    return GFX_OK;
}

GfxResult CGfxAdapter::GetFactory(std::shared_ptr<CGfxFactory>* out) const {
    if (!out) return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxFactory>();
    return GFX_OK;
}

GfxResult CGfxFactory::CreateSwapChain(const std::shared_ptr<CGfxDevice>& device,
                                       const GfxSwapChainDesc& desc, std::shared_ptr<CGfxSwapChain>* out) {
    if (!out || !device || !desc.window || desc.bufferCount < 1 || desc.bufferCount > 16)
        return GFX_E_INVALIDARG;
    if (desc.format != GfxFormat::B8G8R8A8_UNorm && desc.format != GfxFormat::R8G8B8A8_UNorm)
        return GFX_E_INVALIDARG;
    if (device->GetDeviceRemovedReason() != GFX_OK) return device->GetDeviceRemovedReason();
    auto chain = std::make_shared<CGfxSwapChain>(device, desc);
    // With a null out pointer this just makes the buffer, so a failed allocation is reported here
    // and no extra reference is left that would block a later resize.
    GfxResult r = chain->GetBuffer(0, nullptr);
    if (Gfx_Failed(r)) return r;
    GfxResult status = GFX_OK;
    // A refused full screen does not fail the creation: GFX_STATUS_OCCLUDED is positive, so
    // Gfx_Succeeded holds for it, and the caller gets a usable chain that is still windowed.
    if (!desc.windowed && Gfx_Failed(chain->SetFullscreenState(true))) status = GFX_STATUS_OCCLUDED;
    *out = std::move(chain);
    return status;
}

CGfxSwapChain::CGfxSwapChain(std::shared_ptr<CGfxDevice> device, const GfxSwapChainDesc& desc)
    : m_device(std::move(device)), m_desc(desc) {
    // Each missing dimension is filled in separately: 640 x 0 over an 800 x 600 client area
    // becomes 640 x 600. The 8 stands in when the window reports 0 too, so the texture is not
    // asked for with an empty side.
    if (m_desc.width == 0 || m_desc.height == 0) {
        uint32_t w = 0, h = 0;
        m_desc.window->GetClientSize(&w, &h);
        if (m_desc.width == 0) m_desc.width = w ? w : 8;
        if (m_desc.height == 0) m_desc.height = h ? h : 8;
    }
}

GfxResult CGfxSwapChain::MakeBuffer() {
    GfxTexture2DDesc td;
    td.width = m_desc.width;
    td.height = m_desc.height;
    td.format = m_desc.format;
    td.bindFlags = GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE;
    return m_device->CreateTexture2D(td, nullptr, &m_buffer);
}

// Index 0 is the one buffer there is, whatever bufferCount says. It is made on demand if the chain
// holds none.
GfxResult CGfxSwapChain::GetBuffer(uint32_t index, std::shared_ptr<CGfxTexture2D>* out) {
    if (index != 0) return GFX_E_INVALIDARG;
    if (!m_buffer) {
        GfxResult r = MakeBuffer();
        if (Gfx_Failed(r)) return r;
    }
    if (out) *out = m_buffer;
    return GFX_OK;
}

GfxResult CGfxSwapChain::ResizeBuffers(uint32_t count, uint32_t width, uint32_t height, GfxFormat format,
                                       uint32_t) {
    if (m_device->GetDeviceRemovedReason() != GFX_OK) return m_device->GetDeviceRemovedReason();
    // Anyone still holding the buffer (a view, a texture pointer) would keep
    // drawing into a buffer that is no longer shown.
    if (m_buffer && m_buffer.use_count() > 1) return GFX_ERROR_INVALID_CALL;
    // Tested before the description is touched, so a refused call leaves the chain as it was. A
    // count of 0 or an Unknown format keeps the present setting.
    if (count > 16) return GFX_E_INVALIDARG;
    if (count) m_desc.bufferCount = count;
    if (format != GfxFormat::Unknown) m_desc.format = format;
    uint32_t cw = 0, ch = 0;
    m_desc.window->GetClientSize(&cw, &ch);
    // The size asked for wins, then the client size, then the size the chain already has, as when
    // the window reports 0 x 0.
    m_desc.width = width ? width : (cw ? cw : m_desc.width);
    m_desc.height = height ? height : (ch ? ch : m_desc.height);
    // Let go before the new buffer is made, so the two are not held in memory together.
    m_buffer.reset();
    return MakeBuffer();
}

GfxResult CGfxSwapChain::SetFullscreenState(bool fullscreen) {
    if (m_device->GetDeviceRemovedReason() != GFX_OK) return m_device->GetDeviceRemovedReason();
    if (fullscreen == m_fullscreen) return GFX_OK;
    // The flag follows the window: it changes after the presenter has agreed, so a refused switch
    // can be tried again and is not taken for one already done.
    if (!m_desc.window->SetFullscreen(fullscreen)) return GFX_ERROR_NOT_CURRENTLY_AVAILABLE;
    m_fullscreen = fullscreen;
    return GFX_OK;
}

GfxResult CGfxSwapChain::Present(uint32_t syncInterval, uint32_t) {
    return Show(m_buffer.get(), syncInterval);
}

GfxResult CGfxSwapChain::PresentTexture(const CGfxTexture2D& frame, uint32_t syncInterval, uint32_t) {
    const GfxTexture2DDesc& d = frame.GetDesc();
    if (d.width != m_desc.width || d.height != m_desc.height ||
        (d.format != GfxFormat::B8G8R8A8_UNorm && d.format != GfxFormat::R8G8B8A8_UNorm))
        return GFX_E_INVALIDARG;
    return Show(&frame, syncInterval);
}

GfxResult CGfxSwapChain::Show(const CGfxTexture2D* frame, uint32_t syncInterval) {
    // Comes before the removal check, so the very present that sets off the hook also reports the
    // reason.
    if (m_failNextPresent != GFX_OK) {
        m_device->Remove(m_failNextPresent);
        m_failNextPresent = GFX_OK;
    }
    if (m_device->GetDeviceRemovedReason() != GFX_OK) return m_device->GetDeviceRemovedReason();
    if (syncInterval > 4) return GFX_ERROR_INVALID_CALL;
    if (!frame || !m_buffer) return GFX_ERROR_INVALID_CALL;
    std::shared_ptr<CGfxOutput> output;
    // An interval of 2 waits for two ticks. Without a containing output the frame is shown at
    // once, not refused.
    if (syncInterval > 0 && Gfx_Succeeded(GetContainingOutput(&output)))
        for (uint32_t i = 0; i < syncInterval; ++i)
            output->WaitForVBlank();
    // A frame that never reached the window is a failed present, not a
    // shown one. A null device's buffer holds no frame to hand over.
    if (frame->HasTexels() && !m_desc.window->PresentFrame(*frame)) return GFX_E_FAIL;
    m_lastInterval = syncInterval;
    ++m_presents;
    return GFX_OK;
}

GfxResult CGfxSwapChain::GetContainingOutput(std::shared_ptr<CGfxOutput>* out) const {
    if (!out) return GFX_E_INVALIDARG;
    int index = m_desc.window->GetDisplayIndex();
    GfxOutputDesc desc;
    if (index < 0 || !GfxDisplay_GetOutput(index, &desc)) return GFX_ERROR_UNSUPPORTED;
    *out = std::make_shared<CGfxOutput>(desc);
    return GFX_OK;
}
