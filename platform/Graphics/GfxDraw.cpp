// One draw call: the bound vertices through the input assembler and the
// vertex program, then the rasteriser, the pixel program and the output
// merger into colour target 0 (and the depth buffer when one is bound). A
// draw of rectangles handed over whole takes the same stages from the
// vertex program on; under the built-in textured program its rectangles
// skip making vertices where the rectangle path takes them.
// What must stay true: a draw with a missing stage, a lost device or
// vertices outside the bound buffer draws nothing and touches nothing; the
// states a draw reads are the ones bound when it is issued; a null device
// counts each draw that would have drawn, and draws nothing.
#include "platform/Graphics/GfxBytecode.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxDrawnBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

std::atomic<uint64_t> g_replacedClears{0};
std::atomic<uint64_t> g_blendedClears{0};

void BindBytecodeConstants(const std::shared_ptr<CGfxBuffer>* slots, GfxBcConstants& out) {
    for (uint32_t i = 0; i < kGfxBcCbSlots; ++i)
        if (slots[i]) {
            out.bytes[i] = slots[i]->Bytes();
            out.size[i] = slots[i]->GetDesc().byteWidth;
        }
}

// The bytes a slot of `size` takes from the buffer bound there; the rest of
// it reads 0.
uint32_t CopiedBytes(const std::shared_ptr<CGfxBuffer>& buffer, uint32_t size) {
    return buffer ? std::min(size, buffer->GetDesc().byteWidth) : 0;
}

void CopyConstants(const std::shared_ptr<CGfxBuffer>& buffer, uint8_t* out, uint32_t size) {
    std::memset(out, 0, size);
    if (buffer) std::memcpy(out, buffer->Bytes(), CopiedBytes(buffer, size));
}

// The viewport as a device takes it: corners within [-32768, 32767], a
// size that keeps the far corner there too, depths within 0..1. Without
// this a huge width overflows the edge arithmetic and the conversions to
// integers. Non-finite values leave nothing to draw.
constexpr float kViewportMin = -32768.0f, kViewportMax = 32767.0f;

bool ValidViewport(const GfxViewport& in, GfxViewport& out) {
    const float values[6] = {in.x, in.y, in.width, in.height, in.minDepth, in.maxDepth};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    out.x = std::clamp(in.x, kViewportMin, kViewportMax);
    out.y = std::clamp(in.y, kViewportMin, kViewportMax);
    out.width = std::clamp(in.width, 0.0f, kViewportMax - out.x);
    out.height = std::clamp(in.height, 0.0f, kViewportMax - out.y);
    out.minDepth = std::clamp(in.minDepth, 0.0f, 1.0f);
    out.maxDepth = std::clamp(in.maxDepth, 0.0f, 1.0f);
    return out.width > 0.0f && out.height > 0.0f;
}

GfxRect ClipRect(const GfxViewport& vp, const GfxPipelineBindings& b, const GfxMipLevel& target, bool scissor) {
    // The viewport's covered pixels: those whose centres lie inside it.
    auto lo = [](float v) {
        float c = std::ceil(v - 0.5f);
        return std::isnan(c) ? 0 : static_cast<int32_t>(std::clamp(c, -1e9f, 1e9f));
    };
    GfxRect r{lo(vp.x), lo(vp.y), lo(vp.x + vp.width), lo(vp.y + vp.height)};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, static_cast<int32_t>(target.width));
    r.bottom = std::min(r.bottom, static_cast<int32_t>(target.height));
    if (scissor) {
        r.left = std::max(r.left, b.scissor.left);
        r.top = std::max(r.top, b.scissor.top);
        r.right = std::min(r.right, b.scissor.right);
        r.bottom = std::min(r.bottom, b.scissor.bottom);
    }
    return r;
}

// Whether n bytes are equal, eight at a time: vertices are too short for a
// library call to pay.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The pixels of the clip rectangle a draw must shade. A draw that samples
// a texture whose texels outside a known drawn box all hold a clear of
// alpha 0, through a pixel program that gives alpha 0 for such a texel
// (the built-in textured one, or a compiled sample times inputs), under a
// blend that keeps the pixel for a source of alpha 0 and without depth
// writes or a stencil test (whose operations write), changes nothing where
// it reads only those texels: it shades just
// the pixels that can reach the drawn box.
// Whether a draw is such a draw, with the texels it samples; false where it
// shades the whole clip rectangle whatever its vertices.
bool NarrowsToSampled(const GfxPipelineBindings& b, const GfxFragmentPath& path, const CGfxTexture2D& target,
                      GfxSampledTexels& texels) {
    const GfxOutputState& out = path.output;
    if (!out.kernel.zeroAlphaKeeps || (out.depth && (out.depthWrite || out.stencil.enable))) return false;
    uint8_t resource = 0, sampler = 0;
    if (path.bytecode) {
        if (!path.bytecode->AlphaFromSample(resource, sampler, texels.uSlot, texels.vSlot)) return false;
    } else if (path.pixel != Gfx_BuiltinPixelProgram(GfxBuiltinShader::TexturedD)) {
        return false;
    }
    if (resource >= kGfxTextureUnits || sampler >= kGfxTextureUnits || !b.psResources[resource]) return false;
    const CGfxTexture2D* texture = b.psResources[resource]->GetTexture().get();
    if (!texture || texture == &target || texture->LevelCount() != 1) return false;
    const GfxFormat format = texture->GetDesc().format;
    if (format != GfxFormat::R8G8B8A8_UNorm && format != GfxFormat::B8G8R8A8_UNorm) return false;
    const CGfxTexture2D::DrawnBox& drawn = texture->Drawn();
    if (!drawn.known || (drawn.clearValue >> 24) != 0) return false;
    const GfxSamplerDesc& desc = path.units[sampler].sampler;
    if (desc.filter == GfxFilter::Anisotropic || desc.addressU == GfxAddress::Border ||
        desc.addressV == GfxAddress::Border)
        return false;
    texels.width = texture->GetDesc().width;
    texels.height = texture->GetDesc().height;
    texels.clampU = desc.addressU == GfxAddress::Clamp;
    texels.clampV = desc.addressV == GfxAddress::Clamp;
    texels.drawn = drawn.box;
    return true;
}

// Whether a draw can change no pixel: every vertex has alpha 0 and the
// pixel program is a built-in one (whose alpha is the vertex's, times a
// texel's for the textured one), under a blend that keeps the pixel for a
// source of alpha 0, without depth writes or a stencil test (whose
// operations write). Rectangles are shaded by a built-in vertex program,
// which passes their colour's alpha on. Such a draw (a veil faded out to
// nothing) is dropped before the target's texels are looked at, so that
// what is noted of the target stays noted.
bool ChangesNoPixel(const GfxPipelineBindings& b, const GfxVertexOut* shaded, size_t vertexCount,
                    const GfxRectangle* rects) {
    // The vertices first: a draw that shows anything usually fails at its
    // first one.
    if (rects) {
        for (size_t i = 0; i < vertexCount / 6; ++i)
            if ((rects[i].colour >> 24) != 0) return false;
    } else {
        for (size_t i = 0; i < vertexCount; ++i)
            if (shaded[i].v[3] != 0.0f) return false;
    }
    const GfxPixelProgram pixel = b.pixelShader->Program();
    if (pixel != Gfx_BuiltinPixelProgram(GfxBuiltinShader::ColourC) &&
        pixel != Gfx_BuiltinPixelProgram(GfxBuiltinShader::TexturedD))
        return false;
    const GfxDepthStencilDesc depth = b.depthState ? b.depthState->GetDesc() : GfxDepthStencilDesc();
    if (b.depthStencil && (depth.stencilEnable || (depth.depthEnable && depth.depthWrite))) return false;
    const GfxRenderTargetBlend blend = b.blend ? b.blend->GetDesc().target[0] : GfxRenderTargetBlend();
    return Gfx_ChooseBlendKernel(blend, b.blendFactor, false, GfxKernelIsa::Scalar).zeroAlphaKeeps;
}

GfxRect ShadedBox(const GfxPipelineBindings& b, const GfxFragmentPath& path, const CGfxTexture2D& target,
                  GfxTopology topology, const GfxVertexOut* vertices, size_t count, const GfxRasterState& raster) {
    GfxSampledTexels texels;
    if (!NarrowsToSampled(b, path, target, texels)) return raster.clip;
    return Gfx_SampledBox(topology, vertices, count, raster, texels);
}

// The slots each wide vertex of a draw keeps: none unless the vertex
// program passes on more than a shaded vertex holds and a compiled pixel
// program or the clip and cull distances read them.
size_t WideSlots(const GfxBytecodeProgram* vertex, const GfxBytecodeProgram* pixel) {
    if (!vertex || vertex->varyingSlots <= kGfxVaryings) return 0;
    bool distances = false;
    for (const std::vector<int8_t>* slots : {&vertex->clipSlots, &vertex->cullSlots})
        for (int8_t slot : *slots)
            distances = distances || slot >= kGfxVaryings;
    return pixel || distances ? static_cast<size_t>(vertex->varyingSlots) : 0;
}

} // namespace

GfxStageConstants CGfxContext::StageConstants() {
    const GfxPipelineBindings& b = m_bind;
    GfxStageConstants& c = m_constants.constants;
    const std::shared_ptr<CGfxBuffer>* slots[4] = {&b.vsConstants[0], &b.vsConstants[1], &b.vsConstants[2],
                                                   &b.psConstants[0]};
    uint8_t* const held[4] = {c.vs0, c.vs1, c.vs2, c.ps0};
    const uint32_t sizes[4] = {sizeof c.vs0, sizeof c.vs1, sizeof c.vs2, sizeof c.ps0};
    bool same = m_constants.valid;
    for (int k = 0; k < 4 && same; ++k) {
        const uint32_t copied = CopiedBytes(*slots[k], sizes[k]);
        same = copied == m_constants.copied[k] &&
               (copied == 0 || std::memcmp(held[k], (*slots[k])->Bytes(), copied) == 0);
    }
    if (!same) {
        for (int k = 0; k < 4; ++k) {
            CopyConstants(*slots[k], held[k], sizes[k]);
            m_constants.copied[k] = CopiedBytes(*slots[k], sizes[k]);
        }
        c.Decode();
        m_constants.valid = true;
    }
    // A copy: the draw keeps its constants whatever draws run inside it (a
    // pass replayed when it looks at a texture).
    return c;
}

uint64_t Gfx_ReplacedClearCount() {
    return g_replacedClears.load(std::memory_order_relaxed);
}
uint64_t Gfx_BlendedClearCount() {
    return g_blendedClears.load(std::memory_order_relaxed);
}

void CGfxContext::OMSetBlendState(const std::shared_ptr<CGfxBlendState>& state, const float factor[4]) {
    m_bind.blend = state;
    if (factor) std::copy(factor, factor + 4, m_bind.blendFactor);
}

void CGfxContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
    const GfxPipelineBindings& b = m_bind;
    if (m_device->GetDeviceRemovedReason() != GFX_OK || vertexCount == 0) return;
    if (!b.inputLayout || !b.vertexShader || !b.pixelShader || !b.vertexBuffer || b.vertexStride == 0) return;
    const std::shared_ptr<CGfxRenderTargetView>& rtv = b.renderTargets[0];
    if (!rtv || !rtv->GetTexture()) return;
    uint64_t begin = b.vertexOffset + static_cast<uint64_t>(startVertex) * b.vertexStride;
    uint64_t reach = 0; // bytes of one vertex the layout reads
    for (const GfxInputElement& e : b.inputLayout->Elements())
        reach = std::max<uint64_t>(reach, static_cast<uint64_t>(e.offset) + Gfx_ElementSize(e.format));
    uint64_t lastStart = begin + static_cast<uint64_t>(vertexCount - 1) * b.vertexStride;
    if (lastStart + std::max<uint64_t>(reach, b.vertexStride) > b.vertexBuffer->GetDesc().byteWidth) return;
    if (m_device->IsNull()) {
        ++m_device->NullRecord().draws;
        m_device->NullRecord().vertices += vertexCount;
        return;
    }
    const size_t length = lastStart - begin + std::max<uint64_t>(reach, b.vertexStride);
    if (m_passMode != PassMode::None && SkipsPassDraw(vertexCount, b.vertexBuffer->Bytes() + begin, length, nullptr))
        return;
    struct AfterDraw {
        CGfxContext& context;
        ~AfterDraw() {
            if (context.m_passNoted) context.PassDrawn();
        }
    } after{*this};

    const GfxStageConstants constants = StageConstants();

    // Grown only: shrinking and growing again would clear it on every draw.
    if (m_shaded.size() < vertexCount) m_shaded.resize(vertexCount);
    GfxVertexProgram program = b.vertexShader->Program();
    const GfxBytecodeProgram* vertexBytecode = b.vertexShader->Bytecode();
    std::unique_ptr<CGfxBcMachine> vertexMachine;
    GfxBcConstants vsBytecodeConstants;
    if (vertexBytecode) {
        vertexMachine = std::make_unique<CGfxBcMachine>(*vertexBytecode);
        BindBytecodeConstants(b.vsConstants, vsBytecodeConstants);
    }
    const uint8_t* bytes = b.vertexBuffer->Bytes() + begin;
    const size_t stride = b.vertexStride;
    // A program passing on more slots than a shaded vertex holds keeps them
    // all beside it, for a draw that reads them.
    const size_t wide = WideSlots(vertexBytecode, b.pixelShader->Bytecode());
    if (wide && m_wide.size() < vertexCount * wide) m_wide.resize(vertexCount * wide);
    // A program that reads its vertex's number shades every vertex.
    const bool repeats = !(vertexBytecode && vertexBytecode->readsVertexId);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        // The corners a quad's two triangles share come back one and five
        // vertices later in the order quads are written; such a repeat is
        // shaded once, as vertex programs read nothing but their inputs and
        // the draw's constants.
        const uint8_t* vertex = bytes + i * stride;
        const uint32_t back = !repeats                                                  ? 0
                              : i >= 1 && SameBytes(vertex, vertex - stride, reach)       ? 1
                              : i >= 5 && SameBytes(vertex, vertex - 5 * stride, reach) ? 5
                                                                                        : 0;
        if (back) {
            m_shaded[i] = m_shaded[i - back];
            if (wide)
                std::copy_n(&m_wide[(i - back) * wide], wide, &m_wide[i * wide]);
            continue;
        }
        GfxVertexIn in;
        Gfx_AssembleVertex(*b.inputLayout, vertex, in);
        if (vertexMachine)
            vertexMachine->RunVertex(in, startVertex + i, vsBytecodeConstants, m_shaded[i],
                                     wide ? &m_wide[i * wide] : nullptr);
        else
            program(in, constants, m_shaded[i]);
    }
    Rasterise(constants, vertexBytecode, vertexCount, nullptr);
}

bool CGfxContext::DrawRectangles(const GfxRectangle* rects, uint32_t count) {
    const GfxPipelineBindings& b = m_bind;
    if (b.vertexShader && b.vertexShader->Bytecode()) return false;
    if (m_device->GetDeviceRemovedReason() != GFX_OK || count == 0 || !rects) return true;
    if (!b.vertexShader || !b.pixelShader) return true;
    const std::shared_ptr<CGfxRenderTargetView>& rtv = b.renderTargets[0];
    if (!rtv || !rtv->GetTexture()) return true;
    const size_t vertexCount = static_cast<size_t>(count) * 6;
    if (m_device->IsNull()) {
        ++m_device->NullRecord().draws;
        m_device->NullRecord().vertices += vertexCount;
        return true;
    }
    if (m_passMode != PassMode::None && SkipsPassDraw(static_cast<uint32_t>(vertexCount), nullptr, 0, rects))
        return true;
    const GfxStageConstants constants = StageConstants();
    Rasterise(constants, nullptr, vertexCount, rects);
    if (m_passNoted) PassDrawn();
    return true;
}

void CGfxContext::ShadeRectangles(const GfxRectangle* rects, size_t count, const GfxStageConstants& constants) {
    if (m_shaded.size() < 6 * count) m_shaded.resize(6 * count);
    const GfxVertexProgram program = m_bind.vertexShader->Program();
    for (size_t i = 0; i < count; ++i) {
        GfxVertexOut* six = &m_shaded[6 * i];
        for (int c = 0; c < 4; ++c) {
            GfxVertexIn in;
            Gfx_RectangleCorner(rects[i], c, in);
            program(in, constants, six[c < 3 ? c : 4]);
        }
        six[3] = six[2];
        six[5] = six[0];
    }
}

void CGfxContext::Rasterise(const GfxStageConstants& constants, const GfxBytecodeProgram* vertexBytecode,
                            size_t vertexCount, const GfxRectangle* rects) {
    const GfxPipelineBindings& b = m_bind;
    const std::shared_ptr<CGfxRenderTargetView>& rtv = b.renderTargets[0];
    CGfxTexture2D& target = *rtv->GetTexture();
    // Taking the target's level below forgets its drawn box; the draw
    // gives it back grown by what it can touch.
    struct KeepDrawn {
        CGfxTexture2D& texture;
        CGfxTexture2D::DrawnBox box;
        ~KeepDrawn() { texture.m_drawn = box; }
    } keep{target, target.m_drawn};
    if (rtv->GetMip() != 0) keep.box.known = false;
    if (m_drawnBoxes && ChangesNoPixel(b, m_shaded.data(), vertexCount, rects)) return;
    // A clear of the target that is only noted stays so while the draw is
    // set up: a draw replacing every pixel of it drops it unwritten, any
    // other draw writes it first (also when it ends before drawing).
    struct NotedClear {
        CGfxTexture2D* texture = nullptr;
        void Settle(bool replaced) {
            if (texture && !replaced) texture->WriteFill();
            if (texture && replaced) g_replacedClears.fetch_add(1, std::memory_order_relaxed);
            texture = nullptr;
        }
        ~NotedClear() { Settle(false); }
    } noted;
    // A noted draw that samples the target takes its copy before anything
    // here changes it.
    if (target.m_readBy) target.KeepForReader();
    if (target.m_fillPending && rtv->GetMip() == 0) {
        target.m_fillPending = false;
        noted.texture = &target;
    }
    GfxFragmentPath path;
    path.constants = &constants;
    path.pixel = b.pixelShader->Program();
    std::unique_ptr<CGfxBcMachine> pixelMachine;
    GfxBcConstants psBytecodeConstants;
    if (const GfxBytecodeProgram* pixelBytecode = b.pixelShader->Bytecode()) {
        pixelMachine = std::make_unique<CGfxBcMachine>(*pixelBytecode);
        pixelMachine->LinkPixelInputs(vertexBytecode);
        BindBytecodeConstants(b.psConstants, psBytecodeConstants);
        path.bytecode = pixelMachine.get();
        path.bytecodeConstants = &psBytecodeConstants;
    }
    path.pipe = m_spanKernels;
    path.rectangles = m_rectangles;
    for (int unit = 0; unit < kGfxTextureUnits; ++unit) {
        // A unit with nothing bound samples nothing: left unresolved, it is
        // worked out (to nothing) wherever it is read.
        if (!b.psResources[unit] && !b.psSamplers[unit]) continue;
        if (b.psResources[unit]) path.units[unit].texture = b.psResources[unit]->GetTexture().get();
        if (b.psSamplers[unit]) path.units[unit].sampler = b.psSamplers[unit]->GetDesc();
        Gfx_ResolveUnit(path.units[unit]);
    }
    // A rectangle noted over the target (the application surface stretched
    // over the back buffer) is written only where this draw can touch, and
    // stays noted elsewhere, unless the draw samples the target itself.
    bool samplesItself = false;
    for (const GfxTextureUnit& unit : path.units)
        samplesItself |= unit.texture == &target;
    const bool keepNoted = target.m_noted && rtv->GetMip() == 0 && m_drawnBoxes && !samplesItself;
    GfxOutputState& out = path.output;
    out.target = GfxColourTarget{keepNoted ? &target.LevelKeepingNoted() : &target.Level(rtv->GetMip()),
                                 target.GetDesc().format};
    if (b.blend) out.blend = b.blend->GetDesc().target[0];
    std::copy(b.blendFactor, b.blendFactor + 4, out.blendFactor);
    GfxDepthStencilDesc depth = b.depthState ? b.depthState->GetDesc() : GfxDepthStencilDesc();
    // The depth buffer is only looked at by a draw that tests depth or
    // stencil, so the clears of a frame that never does are never written out.
    if ((depth.depthEnable || depth.stencilEnable) && b.depthStencil && b.depthStencil->GetTexture()) {
        CGfxTexture2D& buffer = *b.depthStencil->GetTexture();
        // A depth buffer smaller than the colour target cannot back it.
        if (buffer.GetDesc().width >= out.target.level->width && buffer.GetDesc().height >= out.target.level->height)
            out.depth = &buffer.Level(0);
    }
    Gfx_ResolveDepthStencil(depth, b.stencilRef, out);
    Gfx_ResolveOutput(out);

    GfxRasterizerDesc rs = b.rasterizer ? b.rasterizer->GetDesc() : GfxRasterizerDesc();
    GfxRasterState raster;
    if (!ValidViewport(b.viewport, raster.viewport)) return;
    raster.clip = ClipRect(raster.viewport, b, *out.target.level, rs.scissor);
    raster.cull = rs.cull;
    raster.frontCounterClockwise = rs.frontCounterClockwise;
    raster.depthClip = rs.depthClip;
    raster.wireframe = rs.wireframe;
    if (raster.clip.left >= raster.clip.right || raster.clip.top >= raster.clip.bottom) return;
    if (vertexBytecode) {
        // Clip and cull distances: the sprite rectangles, which skip
        // clipping, are not taken.
        raster.clipCount = static_cast<uint8_t>(vertexBytecode->clipSlots.size());
        raster.cullCount = static_cast<uint8_t>(vertexBytecode->cullSlots.size());
        std::copy(vertexBytecode->clipSlots.begin(), vertexBytecode->clipSlots.end(), raster.clipSlot);
        std::copy(vertexBytecode->cullSlots.begin(), vertexBytecode->cullSlots.end(), raster.cullSlot);
        if (raster.clipCount || raster.cullCount) path.rectangles = false;
        if (const size_t wide = WideSlots(vertexBytecode, b.pixelShader->Bytecode())) {
            path.wide = m_wide.data();
            path.wideStride = static_cast<uint32_t>(wide);
            path.wideBase = m_shaded.data();
        }
    }
    if (keepNoted) {
        if (rects) ShadeRectangles(rects, vertexCount / 6, constants);
        target.WriteNotedDrawWithin(Gfx_DrawnBox(m_shaded.data(), vertexCount, raster));
    }
    if (rects) {
        // Rectangles go to the rectangle path whole where their draw takes
        // it, does not narrow what it shades, and does not start by
        // replacing or blending over all of a noted clear (which the
        // vertices take below). Anything else draws their vertices.
        const size_t count = vertexCount / 6;
        GfxPixelPipe pipe;
        GfxSampledTexels texels;
        bool direct = b.vertexShader->Program() == Gfx_BuiltinVertexProgram(GfxBuiltinShader::TexturedD) &&
                      Gfx_RectanglesDirect(raster, path, pipe) &&
                      !(m_drawnBoxes && NarrowsToSampled(b, path, target, texels));
        if (direct && noted.texture && m_lazyClears) {
            GfxVertexOut c[4];
            Gfx_ShadeTexturedCorners(rects[0], constants, c);
            const GfxVertexOut six[6] = {c[0], c[1], c[2], c[2], c[3], c[0]};
            direct = Gfx_WholeClipDraw(GfxTopology::TriangleList, six, 6, raster, path) == GfxWholeClipDraw::Other;
        }
        if (direct) {
            noted.Settle(false);
            const bool grow = keep.box.known && !Gfx_InsideBox(raster.clip, keep.box.box);
            GfxClipExtent extent;
            Gfx_RasteriseRectangles(rects, count, constants, raster, path, pipe, grow ? &extent : nullptr);
            if (grow && extent.Exact()) {
                Gfx_UniteBox(keep.box.box, extent.Box(raster));
            } else if (grow) {
                ShadeRectangles(rects, count, constants);
                Gfx_UniteBox(keep.box.box, Gfx_DrawnBox(m_shaded.data(), vertexCount, raster));
            }
            return;
        }
        ShadeRectangles(rects, count, constants);
    }
    // Rectangles stand for a triangle list whatever topology is bound.
    const GfxTopology topology = rects ? GfxTopology::TriangleList : b.topology;
    if (m_drawnBoxes) {
        raster.clip = ShadedBox(b, path, target, topology, m_shaded.data(), vertexCount, raster);
        if (Gfx_EmptyBox(raster.clip)) return;
    }
    if (keep.box.known && !Gfx_InsideBox(raster.clip, keep.box.box))
        Gfx_UniteBox(keep.box.box, Gfx_DrawnBox(m_shaded.data(), vertexCount, raster));
    const GfxVertexOut* vertices = m_shaded.data();
    size_t count = vertexCount;
    if (noted.texture) {
        // The draw must not sample its own target, whose texels are not
        // written yet.
        bool samplesTarget = false;
        for (const GfxTextureUnit& unit : path.units)
            samplesTarget |= unit.texture == &target;
        GfxMipLevel& level = *out.target.level;
        const bool whole = m_lazyClears && !samplesTarget && raster.clip.left == 0 && raster.clip.top == 0 &&
                           raster.clip.right == static_cast<int32_t>(level.width) &&
                           raster.clip.bottom == static_cast<int32_t>(level.height);
        // The draw's rectangles are taken one at a time from the start (a
        // list's six vertices, or a strip of four) while each blends one
        // colour over all of the target: every pixel held the clear and
        // gets the same blend of the same source, so the rectangle notes
        // another clear, whose value one pixel drawn over the old one
        // shows. A rectangle replacing every pixel drops the clear; the
        // first that does neither writes it and draws with the rest.
        const size_t group = topology == GfxTopology::TriangleList ? 6 : count == 4 ? 4 : 0;
        while (noted.texture) {
            const GfxWholeClipDraw kind = whole && group && count >= group
                                              ? Gfx_WholeClipDraw(topology, vertices, group, raster, path)
                                              : GfxWholeClipDraw::Other;
            if (kind != GfxWholeClipDraw::Uniform) {
                noted.Settle(kind == GfxWholeClipDraw::Replaces);
                // A last rectangle replacing every pixel is noted in its
                // turn, to be drawn when the texels are looked at.
                GfxDeferredRect later;
                if (kind == GfxWholeClipDraw::Replaces && count == group && topology == GfxTopology::TriangleList &&
                    Gfx_DeferRectangle(vertices, raster, path, later)) {
                    target.NoteDraw(later);
                    return;
                }
                break;
            }
            std::memcpy(level.texels.data(), &target.m_fillValue, 4);
            GfxRasterState first = raster;
            first.clip = GfxRect{0, 0, 1, 1};
            Gfx_Rasterise(topology, vertices, group, first, path);
            std::memcpy(&target.m_fillValue, level.texels.data(), 4);
            keep.box.clearValue = target.m_fillValue;
            g_blendedClears.fetch_add(1, std::memory_order_relaxed);
            vertices += group;
            count -= group;
            if (count == 0) {
                target.m_fillPending = true;
                noted.texture = nullptr;
                keep.box = CGfxTexture2D::DrawnBox{true, target.m_fillValue, GfxRect{}};
                return;
            }
        }
    }
    Gfx_Rasterise(topology, vertices, count, raster, path);
}
