// The pass memo of the context (see CGfxContext::SetPassMemo) and the
// stamps of the textures it compares.
// What must stay true: a skipped pass leaves every texel, and everything
// noted of the target, as drawing it would have left them. Nobody sees a
// pass while it is being matched: every write of a texture and every look
// at the target first draws what was skipped, with the bytes and textures
// it was skipped with (each texture's stamp changes before it is written).
#include "platform/Graphics/GfxDevice.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<uint64_t> g_textureStamps{0};
std::atomic<uint64_t> g_skippedPasses{0};
std::atomic<uint64_t> g_skippedPassDraws{0};
// The context of this thread that is matching a pass, if any: a write of
// any texture on this thread draws what it skipped first.
thread_local CGfxContext* t_matchingContext = nullptr;

// A pass noted longer than this is not noted: the memo is for the small
// passes that compose a picture, not a frame's hundreds of draws.
constexpr size_t kPassMemoDraws = 8;
constexpr size_t kPassMemoBytes = 16384;
// A texture whose pass could not be noted (too long, sampling itself,
// testing depth) is not noted again for this many passes: noting costs a
// copy of each draw's states and bytes, which such passes would pay every
// frame for nothing.
constexpr uint32_t kPassMemoRest = 15;

bool PassSameBuffer(const std::shared_ptr<CGfxBuffer>& buffer, bool bound, const std::vector<uint8_t>& bytes) {
    if (!buffer) return !bound;
    const uint32_t size = buffer->GetDesc().byteWidth;
    return bound && bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), buffer->Bytes(), size) == 0);
}

std::shared_ptr<CGfxBuffer> PassBufferOf(const CGfxDevice* device, const std::vector<uint8_t>& bytes) {
    GfxBufferDesc desc;
    desc.byteWidth = static_cast<uint32_t>(bytes.size());
    auto buffer = std::make_shared<CGfxBuffer>(device, desc);
    if (!bytes.empty()) std::memcpy(buffer->Bytes(), bytes.data(), bytes.size());
    return buffer;
}

template <typename T> bool PassSameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// State descriptions made of bytes compare as bytes; a sampler's, with
// its floats, field by field (floats by their bits).
bool PassSameDesc(const GfxBlendDesc& a, const GfxBlendDesc& b) {
    static_assert(sizeof(GfxBlendDesc) == 2 + 8 * sizeof(GfxRenderTargetBlend) && sizeof(GfxRenderTargetBlend) == 8);
    return PassSameBits(a, b);
}
bool PassSameDesc(const GfxRasterizerDesc& a, const GfxRasterizerDesc& b) {
    static_assert(sizeof(GfxRasterizerDesc) == 6);
    return PassSameBits(a, b);
}
bool PassSameDesc(const GfxDepthStencilDesc& a, const GfxDepthStencilDesc& b) {
    static_assert(sizeof(GfxDepthStencilDesc) == 10);
    return PassSameBits(a, b);
}
bool PassSameDesc(const GfxSamplerDesc& a, const GfxSamplerDesc& b) {
    return a.filter == b.filter && a.minFilter == b.minFilter && a.magFilter == b.magFilter &&
           a.comparison == b.comparison && a.mipmaps == b.mipmaps && a.addressU == b.addressU && a.addressV == b.addressV &&
           a.addressW == b.addressW && PassSameBits(a.mipLodBias, b.mipLodBias) && a.maxAnisotropy == b.maxAnisotropy &&
           PassSameBits(a.borderColour, b.borderColour) && PassSameBits(a.minLod, b.minLod) && PassSameBits(a.maxLod, b.maxLod);
}
// The runner makes a state object anew whenever a setting changes: two
// objects with one description are the same state.
template <typename Desc>
bool PassSameState(const std::shared_ptr<CGfxState<Desc>>& a, const std::shared_ptr<CGfxState<Desc>>& b) {
    return a == b || (a && b && PassSameDesc(a->GetDesc(), b->GetDesc()));
}

// Whether the states two bindings give a draw are the same objects and
// values (targets, buffers and views aside).
bool PassSameStates(const GfxPipelineBindings& a, const GfxPipelineBindings& b) {
    if (!PassSameBits(a.viewport, b.viewport) || !PassSameBits(a.scissor, b.scissor) || a.topology != b.topology ||
        a.vertexStride != b.vertexStride || a.inputLayout != b.inputLayout || a.vertexShader != b.vertexShader ||
        a.pixelShader != b.pixelShader || !PassSameState(a.blend, b.blend) || !PassSameBits(a.blendFactor, b.blendFactor) ||
        !PassSameState(a.depthState, b.depthState) || a.stencilRef != b.stencilRef ||
        !PassSameState(a.rasterizer, b.rasterizer))
        return false;
    for (int i = 0; i < GfxPipelineBindings::kSlots; ++i)
        if (!PassSameState(a.psSamplers[i], b.psSamplers[i])) return false;
    return true;
}

const CGfxTexture2D* PassSampledTexture(const GfxPipelineBindings& b, int slot) {
    return b.psResources[slot] ? b.psResources[slot]->GetTexture().get() : nullptr;
}

} // namespace

uint64_t Gfx_NewTextureStamp() {
    return g_textureStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}
uint64_t Gfx_SkippedPassCount() {
    return g_skippedPasses.load(std::memory_order_relaxed);
}
uint64_t Gfx_SkippedPassDrawCount() {
    return g_skippedPassDraws.load(std::memory_order_relaxed);
}

void CGfxTexture2D::Touch() {
    // What was skipped is drawn before anything changes a texture it read
    // or the target; the stamp changes after, so the write is seen.
    if (t_matchingContext) t_matchingContext->SettlePass();
    m_stamp = Gfx_NewTextureStamp();
}

void CGfxTexture2D::SettleLook() const {
    if (m_passBy->m_passMode == CGfxContext::PassMode::Matching) m_passBy->SettlePass();
}

CGfxContext::~CGfxContext() {
    ClosePass();
}

void CGfxContext::SetPassMemo(bool on) {
    if (!on) ClosePass();
    m_passMemo = on;
}

uint8_t CGfxContext::PathSwitches() const {
    return static_cast<uint8_t>(m_spanKernels | m_rectangles << 1 | m_drawnBoxes << 2 | m_lazyClears << 3);
}

bool CGfxContext::BeginPass(CGfxTexture2D& t, uint32_t value) {
    ClosePass();
    if (!m_passMemo || t.LevelCount() != 1 || t.m_passBy) return false;
    GfxPassMemo* memo = t.m_memo.get();
    if (memo && memo->rest > 0) {
        --memo->rest;
        return false;
    }
    if (memo && memo->complete && memo->clearValue == value && memo->stampAfter == t.m_stamp) {
        // One pass is matched at a time on a thread: the writes that
        // must end a match end only one.
        if (t_matchingContext) t_matchingContext->ClosePass();
        m_passMode = PassMode::Matching;
        m_passTarget = &t;
        m_passMatched = 0;
        t.m_passBy = this;
        t_matchingContext = this;
        return true;
    }
    if (!memo) t.m_memo = std::make_unique<GfxPassMemo>();
    t.m_memo->draws.clear();
    t.m_memo->complete = false;
    t.m_memo->clearValue = value;
    m_passMode = PassMode::Noting;
    m_passTarget = &t;
    t.m_passBy = this;
    return false;
}

bool CGfxContext::PassNotable(size_t length) const {
    const GfxPipelineBindings& b = m_bind;
    if (length > kPassMemoBytes || m_passTarget->m_memo->draws.size() >= kPassMemoDraws) return false;
    for (int i = 0; i < GfxPipelineBindings::kSlots; ++i)
        if (PassSampledTexture(b, i) == m_passTarget) return false;
    const GfxDepthStencilDesc depth = b.depthState ? b.depthState->GetDesc() : GfxDepthStencilDesc();
    return !(b.depthStencil && b.depthStencil->GetTexture() && (depth.depthEnable || depth.stencilEnable));
}

bool CGfxContext::SamePassDraw(const GfxPassDraw& d, uint32_t vertexCount, const uint8_t* vertices, size_t length,
                               const GfxRectangle* rects) const {
    const GfxPipelineBindings& b = m_bind;
    if (d.vertexCount != vertexCount || d.rectangles != (rects != nullptr) || d.switches != PathSwitches() ||
        d.depthBound != (b.depthStencil && b.depthStencil->GetTexture()))
        return false;
    if (!PassSameStates(d.states, b)) return false;
    if (rects ? std::memcmp(d.rects.data(), rects, d.rects.size() * sizeof(GfxRectangle)) != 0
              : d.vertices.size() != length || std::memcmp(d.vertices.data(), vertices, length) != 0)
        return false;
    for (int i = 0; i < GfxPipelineBindings::kSlots; ++i) {
        const CGfxTexture2D* texture = PassSampledTexture(b, i);
        if (texture != d.textures[i]) return false;
        if (texture && texture->Stamp() != d.stamps[i]) return false;
        if (!PassSameBuffer(b.vsConstants[i], d.constantsBound[0][i], d.constants[0][i]) ||
            !PassSameBuffer(b.psConstants[i], d.constantsBound[1][i], d.constants[1][i]))
            return false;
    }
    return true;
}

void CGfxContext::NotePassDraw(GfxPassDraw& d, uint32_t vertexCount, const uint8_t* vertices, size_t length,
                               const GfxRectangle* rects) const {
    const GfxPipelineBindings& b = m_bind;
    d.states = b;
    for (auto& target : d.states.renderTargets)
        target.reset();
    d.states.depthStencil.reset();
    d.states.vertexBuffer.reset();
    d.depthBound = b.depthStencil && b.depthStencil->GetTexture();
    d.switches = PathSwitches();
    d.rectangles = rects != nullptr;
    d.vertexCount = vertexCount;
    if (rects)
        d.rects.assign(rects, rects + vertexCount / 6);
    else
        d.vertices.assign(vertices, vertices + length);
    for (int i = 0; i < GfxPipelineBindings::kSlots; ++i) {
        d.states.psResources[i].reset();
        d.states.vsConstants[i].reset();
        d.states.psConstants[i].reset();
        const CGfxTexture2D* texture = PassSampledTexture(b, i);
        d.textures[i] = texture;
        d.stamps[i] = texture ? texture->Stamp() : 0;
        const std::shared_ptr<CGfxBuffer>* stages[2] = {b.vsConstants, b.psConstants};
        for (int stage = 0; stage < 2; ++stage) {
            const std::shared_ptr<CGfxBuffer>& buffer = stages[stage][i];
            d.constantsBound[stage][i] = buffer != nullptr;
            if (buffer)
                d.constants[stage][i].assign(buffer->Bytes(), buffer->Bytes() + buffer->GetDesc().byteWidth);
            else
                d.constants[stage][i].clear();
        }
    }
}

bool CGfxContext::SkipsPassDraw(uint32_t vertexCount, const uint8_t* vertices, size_t length,
                                const GfxRectangle* rects) {
    m_passNoted = false;
    if (m_passMode == PassMode::Replaying) return false;
    const std::shared_ptr<CGfxRenderTargetView>& rtv = m_bind.renderTargets[0];
    const bool into = rtv->GetTexture().get() == m_passTarget && rtv->GetMip() == 0;
    if (m_passMode == PassMode::Matching) {
        const std::vector<GfxPassDraw>& draws = m_passTarget->m_memo->draws;
        if (into && m_passMatched < draws.size() &&
            SamePassDraw(draws[m_passMatched], vertexCount, vertices, length, rects)) {
            m_passSkipped.push_back(m_bind);
            ++m_passMatched;
            g_skippedPassDraws.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        if (!into) {
            ClosePass();
            return false;
        }
        SettlePass();
    }
    // Noting.
    if (!into) {
        ClosePass();
        return false;
    }
    if (m_passTarget->m_stamp != m_passExpect) {
        ForgetPass();
        return false;
    }
    if (!PassNotable(length)) {
        GfxPassMemo& memo = *m_passTarget->m_memo;
        memo.draws.clear();
        memo.rest = kPassMemoRest;
        m_passTarget->m_passBy = nullptr;
        m_passTarget = nullptr;
        m_passMode = PassMode::None;
        return false;
    }
    std::vector<GfxPassDraw>& draws = m_passTarget->m_memo->draws;
    draws.emplace_back();
    NotePassDraw(draws.back(), vertexCount, vertices, length, rects);
    m_passNoted = true;
    return false;
}

void CGfxContext::PassDrawn() {
    m_passNoted = false;
    if (m_passMode == PassMode::Noting) m_passExpect = m_passTarget->m_stamp;
}

void CGfxContext::ReplayPassDraw(const GfxPassDraw& d, const GfxPipelineBindings& bound) {
    GfxPipelineBindings saved = std::move(m_bind);
    m_bind = bound;
    const CGfxDevice* device = m_device.get();
    for (int i = 0; i < GfxPipelineBindings::kSlots; ++i) {
        m_bind.vsConstants[i] = d.constantsBound[0][i] ? PassBufferOf(device, d.constants[0][i]) : nullptr;
        m_bind.psConstants[i] = d.constantsBound[1][i] ? PassBufferOf(device, d.constants[1][i]) : nullptr;
    }
    if (d.rectangles) {
        DrawRectangles(d.rects.data(), static_cast<uint32_t>(d.rects.size()));
    } else {
        m_bind.vertexBuffer = PassBufferOf(device, d.vertices);
        m_bind.vertexOffset = 0;
        Draw(d.vertexCount, 0);
    }
    m_bind = std::move(saved);
}

void CGfxContext::SettlePass() {
    // The clear and the draws skipped so far, drawn as they were skipped;
    // the pass goes on being noted from there.
    CGfxTexture2D& t = *m_passTarget;
    GfxPassMemo& memo = *t.m_memo;
    t_matchingContext = nullptr;
    m_passMode = PassMode::Replaying;
    ClearWhole(t, memo.clearValue);
    for (size_t i = 0; i < m_passMatched; ++i)
        ReplayPassDraw(memo.draws[i], m_passSkipped[i]);
    m_passSkipped.clear();
    memo.draws.resize(m_passMatched);
    memo.complete = false;
    m_passMode = PassMode::Noting;
    m_passExpect = t.m_stamp;
}

void CGfxContext::ClosePass() {
    if (m_passMode == PassMode::Matching) {
        if (m_passMatched < m_passTarget->m_memo->draws.size()) {
            SettlePass();
        } else {
            // Every draw of the memo came again: the target holds the pass.
            g_skippedPasses.fetch_add(1, std::memory_order_relaxed);
            t_matchingContext = nullptr;
            m_passSkipped.clear();
            m_passTarget->m_passBy = nullptr;
            m_passTarget = nullptr;
            m_passMode = PassMode::None;
            return;
        }
    }
    if (m_passMode == PassMode::Noting) {
        GfxPassMemo& memo = *m_passTarget->m_memo;
        memo.complete = m_passTarget->m_stamp == m_passExpect;
        memo.stampAfter = m_passExpect;
        m_passTarget->m_passBy = nullptr;
        m_passTarget = nullptr;
        m_passMode = PassMode::None;
    }
}

void CGfxContext::ForgetPass() {
    // The target goes, or its pass cannot be noted: nothing of it is kept.
    if (m_passMode == PassMode::Matching) t_matchingContext = nullptr;
    m_passSkipped.clear();
    if (m_passTarget) {
        m_passTarget->m_passBy = nullptr;
        m_passTarget->m_memo.reset();
    }
    m_passTarget = nullptr;
    m_passMode = PassMode::None;
}
