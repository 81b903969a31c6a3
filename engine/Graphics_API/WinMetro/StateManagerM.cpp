// Device-state cache and built-in constant buffers. Render-state values map
// onto device values here (blend factors, comparisons, stencil operations);
// a value the maps do not know becomes the device's neutral choice (zero,
// always, keep).
#include "engine/Graphics_API/WinMetro/StateManagerM.h"

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

#include <cfloat>
#include <cstring>

namespace {

// Kept together so the clear can copy it whole and back.
struct Descriptions {
    // These members are already device values, not state numbers; GR_D3D_SetRenderStateValue does
    // the mapping as it writes them.
    bool blendEnable = false;
    GfxBlend src = GfxBlend::One, dest = GfxBlend::Zero, srcAlpha = GfxBlend::One, destAlpha = GfxBlend::Zero;
    uint8_t writeMask = 0xF;
    bool depthEnable = true, depthWrite = true;
    GfxComparison depthFunc = GfxComparison::LessEqual;
    bool stencilEnable = false;
    uint8_t stencilRead = 0xFF, stencilWrite = 0xFF;
    // Kept as numbers already limited to 1-8 by StencilOp, and cast to the device type when the
    // depth state is built.
    uint32_t stencilFail = 1, stencilDepthFail = 1, stencilPass = 1;
    GfxComparison stencilFunc = GfxComparison::Always;
    // Not part of the state object; it is passed along when the object is bound.
    uint32_t stencilRef = 0;
    bool wireframe = false;
    GfxCull cull = GfxCull::None;
    // Stage by type, types 0 to 8. Floats are held as raw bits, and type 9 has no place here.
    uint32_t sampler[8][9] = {};
    bool alphaTest = false;
    float alphaRef = 0.0f;
    bool fogEnable = false;
    float fogColour[3] = {0, 0, 0};
    float fogStart = 0.0f, fogEnd = 1.0f;
    bool lighting = false;
};

// One of eight lights. Defining a light and enabling it are separate, so a light can be redefined
// while it stays on or off.
struct LightRecord {
    float colour[4] = {0, 0, 0, 0};
    // 0 for a direction, 1 for a point; it selects which half of the light buffer the record
    // fills.
    int32_t kind = 0;
    float posDir[3] = {0, 0, 0};
    float range = 0.0f;
    bool enabled = false;
};

// Setters change the descriptions and raise bits in dirty; ApplyDirty then builds and binds device
// objects for the raised bits. State changes made between two draws thus cost at most one rebuild
// per object.
struct Cache {
    Descriptions desc, backup;
    // Starts with all bits set so that the first ApplyDirty builds everything.
    uint32_t dirty = 0xFFFFFFFFu;
    std::shared_ptr<CGfxBlendState> blend;
    std::shared_ptr<CGfxDepthStencilState> depth;
    std::shared_ptr<CGfxRasterizerState> rasterizer;
    std::shared_ptr<CGfxSamplerState> samplers[8];
    std::shared_ptr<CGfxBuffer> matrices, vertexMaterial, pixelMaterial, lights;
    float ambient[4] = {0, 0, 0, 1};
    LightRecord light[8];
};
Cache g_cache;

constexpr uint32_t kStateFlags = 0x3FFE; // everything but the matrices and the lights

// Factors 2-11, 14 and 15 have the same number on the device and pass straight through. Others,
// such as 1, 12 and 13, give zero.
GfxBlend ColourFactor(uint32_t v) {
    if ((v >= 2 && v <= 11) || v == 14 || v == 15) return static_cast<GfxBlend>(v);
    return GfxBlend::Zero;
}

// The alpha half of a blend state does not accept colour factors, so each is replaced by its alpha
// counterpart: 3 (source colour) becomes source alpha, and 10 (inverse destination colour) becomes
// inverse destination alpha.
GfxBlend AlphaFactor(uint32_t v) {
    switch (v) {
    case 2:
        return GfxBlend::One;
    case 3:
    case 5:
        return GfxBlend::SrcAlpha;
    case 4:
    case 6:
        return GfxBlend::InvSrcAlpha;
    case 7:
    case 9:
        return GfxBlend::DestAlpha;
    case 8:
    case 10:
        return GfxBlend::InvDestAlpha;
    case 11:
    case 14:
    case 15:
        return static_cast<GfxBlend>(v);
    default:
        return GfxBlend::Zero;
    }
}

// 1 to 7 keep their number. The default stencil function 8 reaches Always through the fallback, as
// does 0.
GfxComparison Comparison(uint32_t v) {
    return v >= 1 && v <= 7 ? static_cast<GfxComparison>(v) : GfxComparison::Always;
}
uint32_t StencilOp(uint32_t v) {
    return v >= 2 && v <= 8 ? v : 1;
}

// Undoes FloatBits from the front: copies the bits, with no numeric conversion.
float AsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Buffers are made on first use and replaced whole on every upload.
void Upload(std::shared_ptr<CGfxBuffer>& buffer, const void* data, uint32_t size, int line) {
    const auto& device = GR_D3D_Device();
    const auto& context = GR_D3D_Context();
    if (!device || !context) return;
    // The first upload fixes the buffer's size, so each buffer must be given the same size on
    // every call.
    if (!buffer) {
        GfxBufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = GFX_BIND_CONSTANT_BUFFER;
        GfxResult r = device->CreateBuffer(desc, nullptr, &buffer);
        GR_REPORT(r, "GR_D3D_Device->CreateBuffer", line);
        if (Gfx_Failed(r)) return;
    }
    // The null box means the whole buffer is replaced, so callers pass complete contents, never a
    // part.
    context->UpdateSubresource(buffer.get(), 0, nullptr, data, 0);
}

// Like the other upload and rebuild helpers, this uses the context without testing it; ApplyDirty
// has done so before calling.
void UploadMatrices() {
    // The three matrices lie back to back in vertex slot 0, in this order, which the built-in
    // vertex shader's buffer has to match.
    Matrix m[3];
    Matrix_Get(2, m[0]);
    Matrix_Get(3, m[1]);
    Matrix_Get(4, m[2]);
    Upload(g_cache.matrices, m, sizeof m, 423);
    GR_D3D_Context()->VSSetConstantBuffer(0, g_cache.matrices);
}

void UploadVertexMaterial() {
    const Descriptions& d = g_cache.desc;
    uint8_t bytes[16];
    int32_t lighting = d.lighting ? 1 : 0, fog = d.fogEnable ? 1 : 0;
    // The reciprocal is worked out once here instead of per vertex. Start 100 and end 300 give
    // 1/200 = 0.005; an empty or reversed range gives 1, which avoids dividing by zero.
    float range = d.fogEnd - d.fogStart;
    float rcp = range > 0.0f ? 1.0f / range : 1.0f;
    // Byte layout: lighting flag at 0, fog flag at 4, fog start at 8, reciprocal range at 12.
    // Flags are 4-byte integers, as shader constants need.
    std::memcpy(bytes, &lighting, 4);
    std::memcpy(bytes + 4, &fog, 4);
    std::memcpy(bytes + 8, &d.fogStart, 4);
    std::memcpy(bytes + 12, &rcp, 4);
    Upload(g_cache.vertexMaterial, bytes, sizeof bytes, 706);
    GR_D3D_Context()->VSSetConstantBuffer(1, g_cache.vertexMaterial);
}

void UploadPixelMaterial() {
    const Descriptions& d = g_cache.desc;
    // Constant buffer sizes must be multiples of 16. The data ends at byte 24, so the last 8 bytes
    // are zero padding.
    uint8_t bytes[32] = {};
    int32_t fog = d.fogEnable ? 1 : 0, alphaTest = d.alphaTest ? 1 : 0;
    std::memcpy(bytes, &fog, 4);
    // The colour sits at bytes 4-15, filling the rest of the first 16-byte register; the
    // alpha-test pair begins the second.
    std::memcpy(bytes + 4, d.fogColour, 12);
    std::memcpy(bytes + 16, &alphaTest, 4);
    std::memcpy(bytes + 20, &d.alphaRef, 4);
    Upload(g_cache.pixelMaterial, bytes, sizeof bytes, 669);
    GR_D3D_Context()->PSSetConstantBuffer(0, g_cache.pixelMaterial);
}

// Fills the vertex light buffer: ambient first, then eight direction slots, then eight point
// slots. A light keeps its index within its kind's half, so disabling one does not move the
// others.
void UpdateLights() {
    // 132 floats, 528 bytes: 4 for ambient and 8 for each of 16 slots.
    float data[4 + 16 * 8] = {};
    std::memcpy(data, g_cache.ambient, 16);
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < 8; ++i) {
            // Point light 2 lands at 4 + (1 * 8 + 2) * 8 = float 84.
            float* slot = &data[4 + (kind * 8 + i) * 8];
            const LightRecord& l = g_cache.light[i];
            if (l.enabled && l.kind == kind) {
                std::memcpy(slot, l.posDir, 12);
                slot[3] = l.range;
                std::memcpy(slot + 4, l.colour, 16);
            } else {
                // An unused slot is black, with a unit vector and a range of 1 instead of zeros.
                // Each light leaves at least one such slot, in the half of the other kind.
                const float neutral[8] = {0, 1, 0, 1, 0, 0, 0, 0};
                std::memcpy(slot, neutral, sizeof neutral);
            }
        }
    Upload(g_cache.lights, data, sizeof data, 743);
    GR_D3D_Context()->VSSetConstantBuffer(2, g_cache.lights);
}

// Builds a new blend object from the whole description, since state objects cannot be changed once
// made. A failure is reported and the bind below still runs.
void RebuildBlend() {
    const Descriptions& d = g_cache.desc;
    GfxBlendDesc desc;
    GfxRenderTargetBlend& t = desc.target[0];
    t.enable = d.blendEnable;
    t.src = d.src, t.dest = d.dest, t.op = GfxBlendOp::Add;
    t.srcAlpha = d.srcAlpha, t.destAlpha = d.destAlpha, t.opAlpha = GfxBlendOp::Add;
    t.writeMask = d.writeMask;
    g_cache.blend.reset();
    GfxResult r = GR_D3D_Device()->CreateBlendState(desc, &g_cache.blend);
    GR_REPORT(r, "GR_D3D_Device->CreateBlendState", 467);
    // The constant blend factor is bound as zero, which is what factors 14 and 15 read.
    const float zero[4] = {0, 0, 0, 0};
    GR_D3D_Context()->OMSetBlendState(g_cache.blend, zero);
}

// Depth and stencil share one device object, so a change to either rebuilds both.
void RebuildDepthStencil() {
    const Descriptions& d = g_cache.desc;
    GfxDepthStencilDesc desc;
    desc.depthEnable = d.depthEnable;
    desc.depthWrite = d.depthWrite;
    desc.depthFunc = d.depthFunc;
    desc.stencilEnable = d.stencilEnable;
    desc.stencilReadMask = d.stencilRead;
    desc.stencilWriteMask = d.stencilWrite;
    desc.stencilFail = static_cast<GfxStencilOp>(d.stencilFail);
    desc.stencilDepthFail = static_cast<GfxStencilOp>(d.stencilDepthFail);
    desc.stencilPass = static_cast<GfxStencilOp>(d.stencilPass);
    desc.stencilFunc = d.stencilFunc;
    g_cache.depth.reset();
    GfxResult r = GR_D3D_Device()->CreateDepthStencilState(desc, &g_cache.depth);
    GR_REPORT(r, "GR_D3D_Device->CreateDepthStencilState", 505);
    // The reference value travels with the bind, which is why state 30 raises the depth-stencil
    // flag too.
    GR_D3D_Context()->OMSetDepthStencilState(g_cache.depth, d.stencilRef);
}

// Only fill mode and culling vary. The scissor test is always on, so draws are clipped to the
// current scissor rectangle.
void RebuildRasterizer() {
    const Descriptions& d = g_cache.desc;
    GfxRasterizerDesc desc;
    desc.wireframe = d.wireframe;
    desc.cull = d.cull;
    desc.frontCounterClockwise = false;
    desc.depthClip = true;
    desc.scissor = true;
    desc.multisample = false;
    g_cache.rasterizer.reset();
    GfxResult r = GR_D3D_Device()->CreateRasterizerState(desc, &g_cache.rasterizer);
    GR_REPORT(r, "GR_D3D_Device->CreateRasterizerState", 532);
    GR_D3D_Context()->RSSetState(g_cache.rasterizer);
}

// The software device filters anisotropic sampling as linear.
void RebuildSampler(int stage) {
    // Indexed by SamplerStateType: 0 and 1 are the mag and min filters, 2 and 3 the clamps, 4 the
    // mip filter, 5 to 7 raw float bits, 8 the anisotropy limit.
    const uint32_t* s = g_cache.desc.sampler[stage];
    GfxSamplerDesc desc;
    // Mip filter 2 selects anisotropic filtering and overrides the mag and min settings here and
    // in the two lines after; otherwise one linear filter is enough to make the combined filter
    // linear.
    if (s[4] == 2)
        desc.filter = GfxFilter::Anisotropic;
    else
        desc.filter = (s[0] == 1 || s[1] == 1) ? GfxFilter::Linear : GfxFilter::Point;
    desc.magFilter = s[0] == 1 || s[4] == 2 ? GfxFilter::Linear : GfxFilter::Point;
    desc.minFilter = s[1] == 1 || s[4] == 2 ? GfxFilter::Linear : GfxFilter::Point;
    desc.mipmaps = s[4] == 1;
    desc.addressU = s[2] ? GfxAddress::Clamp : GfxAddress::Wrap;
    desc.addressV = s[3] ? GfxAddress::Clamp : GfxAddress::Wrap;
    desc.addressW = GfxAddress::Clamp;
    desc.mipLodBias = AsFloat(s[7]);
    desc.maxAnisotropy = s[8];
    desc.minLod = AsFloat(s[5]);
    // Feature levels up to 9_3 accept no upper mip limit other than FLT_MAX, so the stored limit
    // is used only above them.
    desc.maxLod = GR_D3D_FeatureLevel() <= GfxFeatureLevel::Level_9_3 ? FLT_MAX : AsFloat(s[6]);
    g_cache.samplers[stage].reset();
    GfxResult r = GR_D3D_Device()->CreateSamplerState(desc, &g_cache.samplers[stage]);
    GR_REPORT(r, "", 0);
}

} // namespace

// Only records the mapped value and raises the flag of the object or buffer that contains it;
// nothing reaches the device until ApplyDirty. States without a case, such as 3, 11 and 16, change
// nothing here.
void GR_D3D_SetRenderStateValue(int index, uint32_t value) {
    Descriptions& d = g_cache.desc;
    uint32_t& f = g_cache.dirty;
    using namespace StateManagerM;
    switch (index) {
    case 1:
        d.depthEnable = value != 0;
        // Outside the version 2 runtime, depth writing follows the depth test. If state 4 is
        // pending in the same commit, it is sent after this one and its value wins.
        if (!Graphics_Version2Runtime()) d.depthWrite = value != 0;
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 2:
        // Fill modes 1 and 2 both draw as wireframe; the default 3 is solid.
        d.wireframe = value == 1 || value == 2;
        f |= DIRTY_RASTERIZER;
        break;
    case 4:
        d.depthWrite = value != 0;
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 5:
        d.alphaTest = value != 0;
        f |= DIRTY_PIXEL_MATERIAL;
        break;
    case 6:
        d.src = ColourFactor(value);
        f |= DIRTY_BLEND;
        break;
    case 7:
        d.dest = ColourFactor(value);
        f |= DIRTY_BLEND;
        break;
    case 8:
        d.cull = value == 1 ? GfxCull::Front : value == 2 ? GfxCull::Back : GfxCull::None;
        f |= DIRTY_RASTERIZER;
        break;
    case 9:
        d.depthFunc = Comparison(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 10:
        // Scales the 0-255 reference to the 0-1 range: 128 becomes about 0.502.
        d.alphaRef = static_cast<float>(value) / 255.0f;
        f |= DIRTY_PIXEL_MATERIAL;
        break;
    case 12:
        d.blendEnable = value != 0;
        f |= DIRTY_BLEND;
        break;
    case 13:
        d.fogEnable = value != 0;
        // Both built-in shader stages carry a fog flag, so both material buffers have to be sent
        // again.
        f |= DIRTY_PIXEL_MATERIAL | DIRTY_VERTEX_MATERIAL;
        break;
    case 15:
        // The lowest byte is the first component: 0xFF8040 gives about 0.251, 0.502 and 1.0. The
        // top byte is not used.
        for (int i = 0; i < 3; ++i)
            d.fogColour[i] = static_cast<float>((value >> (8 * i)) & 0xFFu) / 255.0f;
        f |= DIRTY_PIXEL_MATERIAL;
        break;
    case 17:
        d.fogStart = AsFloat(value);
        f |= DIRTY_VERTEX_MATERIAL;
        break;
    case 18:
        d.fogEnd = AsFloat(value);
        f |= DIRTY_VERTEX_MATERIAL;
        break;
    case 21:
        d.lighting = value != 0;
        f |= DIRTY_VERTEX_MATERIAL;
        break;
    case 24:
        // Keeps the four channel bits, in the order GPU_SetColourWriteEnable packs them.
        d.writeMask = static_cast<uint8_t>(value & 0xF);
        f |= DIRTY_BLEND;
        break;
    case 25:
        d.stencilEnable = value != 0;
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 26:
        d.stencilFail = StencilOp(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 27:
        d.stencilDepthFail = StencilOp(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 28:
        d.stencilPass = StencilOp(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 29:
        d.stencilFunc = Comparison(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 30:
        d.stencilRef = value;
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 31:
        d.stencilRead = static_cast<uint8_t>(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 32:
        d.stencilWrite = static_cast<uint8_t>(value);
        f |= DIRTY_DEPTH_STENCIL;
        break;
    case 34:
        d.srcAlpha = AlphaFactor(value);
        f |= DIRTY_BLEND;
        break;
    case 35:
        d.destAlpha = AlphaFactor(value);
        f |= DIRTY_BLEND;
        break;
    default:
        break; // reserved, or no device effect
    }
}

// A stage that holds a texture gets its sampler rebuilt at the next draw; an
// empty stage keeps the value until a texture is bound there.
void GR_D3D_SetSamplerStateValue(int stage, int type, uint32_t value) {
    // Type 9 is turned away here, as the table has only nine columns.
    if (stage < 0 || stage > 7 || type < 0 || type > 8) return;
    g_cache.desc.sampler[stage][type] = value;
    if (GR_D3D_GetTextureStage(stage) != nullptr) g_cache.dirty |= StateManagerM::DIRTY_SAMPLER0 << stage;
}

// Queues a stage's sampler for rebuilding without changing a value, so settings stored while the
// stage was empty can take effect.
void DeviceState_MarkSamplerStage(int stage) {
    if (stage >= 0 && stage < 8) g_cache.dirty |= StateManagerM::DIRTY_SAMPLER0 << stage;
}

// Turns the raised flags into device objects and bindings before a draw. The flag says whether the
// built-in shaders are in use, as only they read the four constant buffers filled here.
void StateManager::ApplyDirty(bool builtinShaders) {
    using namespace StateManagerM;
    uint32_t& f = g_cache.dirty;
    // Without a device or context the flags stay raised, so the work is put off, not lost.
    if (f == 0 || !GR_D3D_Device() || !GR_D3D_Context()) return;
    if (builtinShaders) {
        if (f & DIRTY_MATRICES) UploadMatrices();
        if (f & DIRTY_VERTEX_MATERIAL) UploadVertexMaterial();
        if (f & DIRTY_LIGHTS) UpdateLights();
        if (f & DIRTY_PIXEL_MATERIAL) UploadPixelMaterial();
    }
    // These objects apply to every shader, so they are rebuilt whichever kind is in use.
    if (f & DIRTY_BLEND) RebuildBlend();
    if (f & DIRTY_DEPTH_STENCIL) RebuildDepthStencil();
    if (f & DIRTY_RASTERIZER) RebuildRasterizer();
    int highest = -1;
    for (int stage = 0; stage < 8; ++stage) {
        if (!(f & (DIRTY_SAMPLER0 << stage))) continue;
        RebuildSampler(stage);
        highest = stage;
    }
    // Binds every stage from 0 up to the highest one rebuilt. If only stage 2 was dirty, stages 0
    // and 1 are bound again with the samplers they already have.
    for (int stage = 0; stage <= highest; ++stage)
        GR_D3D_Context()->PSSetSampler(static_cast<uint32_t>(stage), g_cache.samplers[stage]);
    const uint32_t buffers = DIRTY_MATRICES | DIRTY_PIXEL_MATERIAL | DIRTY_VERTEX_MATERIAL | DIRTY_LIGHTS;
    // While another shader is in use, the constant-buffer flags survive, so the built-in shaders
    // get current data on their next draw. Clearing them here would leave old matrices or fog in
    // those buffers.
    f = builtinShaders ? 0 : (f & buffers);
}

// Resets only the fields listed and leaves the rest, such as stencil, fog and samplers, as they
// are. The numbered tables in StateManager do not learn of it, so a caller must resend them, as
// GR_ApplyDefaultStates does.
void StateManagerM::ResetDeviceDefaults() {
    Descriptions& d = g_cache.desc;
    d.blendEnable = false;
    d.src = d.srcAlpha = GfxBlend::One;
    d.dest = d.destAlpha = GfxBlend::Zero;
    d.depthEnable = true;
    d.wireframe = false;
    d.cull = GfxCull::None;
    d.lighting = true;
    g_cache.dirty |= kStateFlags;
}

// There is one backup slot, so a second save before the restore replaces the first. Only the
// descriptions are copied, not the lights, the ambient colour or the device objects.
void StateManagerM::SaveDeviceState() {
    g_cache.backup = g_cache.desc;
}
void StateManagerM::RestoreDeviceState() {
    g_cache.desc = g_cache.backup;
    // The bound objects still match the descriptions being replaced, so all of them are marked for
    // rebuilding. Matrices and lights are not part of the backup and need no flag.
    g_cache.dirty |= kStateFlags;
}

// Drops the device objects but keeps descriptions and lights, from which they can be built again.
// It raises no flags itself; DeviceState_ReleaseAll does that afterwards.
void StateManagerM::ReleaseAll() {
    g_cache.blend.reset();
    g_cache.depth.reset();
    g_cache.rasterizer.reset();
    for (auto& s : g_cache.samplers)
        s.reset();
    g_cache.matrices.reset();
    g_cache.vertexMaterial.reset();
    g_cache.pixelMaterial.reset();
    g_cache.lights.reset();
}

void StateManagerM::MarkDirty(uint32_t flags) {
    g_cache.dirty |= flags;
}
uint32_t StateManagerM::DirtyFlags() {
    return g_cache.dirty;
}
bool StateManagerM::LightingEnabled() {
    return g_cache.desc.lighting;
}

void DeviceState_MarkAllForSending() {
    // Includes the matrix and light flags, which kStateFlags leaves out.
    g_cache.dirty = 0xFFFFFFFFu;
}
void DeviceState_ReleaseAll() {
    StateManagerM::ReleaseAll();
    // Without this, ApplyDirty would see nothing to do and the released objects would not be
    // rebuilt.
    g_cache.dirty = 0xFFFFFFFFu;
}

// ---- back-end light record ----

namespace {
// Low byte first, each scaled to 0-1, with alpha fixed at 1: 0x0000FF gives (1, 0, 0, 1). The
// colour's top byte is ignored.
void UnpackLightColour(uint32_t colour, float out[4]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>((colour >> (8 * i)) & 0xFFu) / 255.0f;
    out[3] = 1.0f;
}
} // namespace

void Light_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour) {
    // The unsigned cast lets one comparison reject negative indices too, as -1 becomes a very
    // large number.
    if (static_cast<unsigned>(index) > 7) return;
    LightRecord& l = g_cache.light[index];
    UnpackLightColour(colour, l.colour);
    // Redefining a point light as a direction moves it to the other half of the buffer at the next
    // upload. Whether it is enabled does not change.
    l.kind = 0;
    l.posDir[0] = dx, l.posDir[1] = dy, l.posDir[2] = dz;
    g_cache.dirty |= StateManagerM::DIRTY_LIGHTS;
}

void Light_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour) {
    if (static_cast<unsigned>(index) > 7) return;
    LightRecord& l = g_cache.light[index];
    UnpackLightColour(colour, l.colour);
    l.kind = 1;
    l.posDir[0] = x, l.posDir[1] = y, l.posDir[2] = z;
    // UpdateLights writes the range as the fourth float, right after the position.
    l.range = range;
    g_cache.dirty |= StateManagerM::DIRTY_LIGHTS;
}

void Light_Enable(int index, bool on) {
    if (static_cast<unsigned>(index) > 7) return;
    // The definition is kept while the light is off, so enabling it again brings back the same
    // light.
    g_cache.light[index].enabled = on;
    g_cache.dirty |= StateManagerM::DIRTY_LIGHTS;
}

// Ambient shares the light buffer, so changing it sends all the lights again.
void Light_SetAmbient(uint32_t colour) {
    UnpackLightColour(colour, g_cache.ambient);
    g_cache.dirty |= StateManagerM::DIRTY_LIGHTS;
}
