// Result codes, formats and descriptions of the software graphics device.
// The result codes keep the numeric values the back end tests against
// (device removed, invalid call, occluded, ...): the back end's error paths
// and its reports print and compare these numbers, so they must not change.
#pragma once

#include <cstdint>

using GfxResult = int32_t;

constexpr GfxResult GFX_OK = 0;
constexpr GfxResult GFX_FALSE = 1;
constexpr GfxResult GFX_E_FAIL = static_cast<GfxResult>(0x80004005u);
constexpr GfxResult GFX_E_INVALIDARG = static_cast<GfxResult>(0x80070057u);
constexpr GfxResult GFX_E_OUTOFMEMORY = static_cast<GfxResult>(0x8007000Eu);
constexpr GfxResult GFX_ERROR_INVALID_CALL = static_cast<GfxResult>(0x887A0001u);
constexpr GfxResult GFX_ERROR_NOT_FOUND = static_cast<GfxResult>(0x887A0002u);
constexpr GfxResult GFX_ERROR_UNSUPPORTED = static_cast<GfxResult>(0x887A0004u);
constexpr GfxResult GFX_ERROR_DEVICE_REMOVED = static_cast<GfxResult>(0x887A0005u);
constexpr GfxResult GFX_ERROR_DEVICE_RESET = static_cast<GfxResult>(0x887A0007u);
constexpr GfxResult GFX_ERROR_NOT_CURRENTLY_AVAILABLE = static_cast<GfxResult>(0x887A0022u);
constexpr GfxResult GFX_STATUS_OCCLUDED = static_cast<GfxResult>(0x087A0001u);

inline bool Gfx_Failed(GfxResult r) {
    return r < 0;
}
inline bool Gfx_Succeeded(GfxResult r) {
    return r >= 0;
}

enum class GfxDriverType { Hardware, Warp };

enum class GfxFeatureLevel : uint32_t {
    Level_9_1 = 0x9100,
    Level_9_2 = 0x9200,
    Level_9_3 = 0x9300,
    Level_10_0 = 0xa000,
    Level_10_1 = 0xa100,
    Level_11_0 = 0xb000,
    Level_11_1 = 0xb100,
};

// Only the formats the back end creates. Texels are stored packed, rows from
// the top, in the byte order the name gives. The two one-channel float
// formats hold red alone: this device keeps their texels as R8G8B8A8 ones
// (red at 8 bits, green and blue 0, alpha 255, as a one-channel texture
// reads), so their precision is a byte's and their range 0 to 1.
enum class GfxFormat : uint32_t {
    Unknown = 0,
    R32_Float = 41,
    R16_Float = 54,
    R8G8B8A8_UNorm = 28,
    D24_UNorm_S8_UInt = 45,
    B8G8R8A8_UNorm = 87,
};
uint32_t Gfx_BytesPerTexel(GfxFormat format);
// R16_Float and R32_Float: red is all a texel keeps.
inline bool Gfx_IsRedOnly(GfxFormat format) {
    return format == GfxFormat::R16_Float || format == GfxFormat::R32_Float;
}
// A red-only texel as it is kept: its red byte, green and blue 0, alpha 255.
inline uint32_t Gfx_RedOnlyTexel(uint32_t rgba) {
    return (rgba & 0xFFu) | 0xFF000000u;
}

enum class GfxUsage { Default, Immutable, Dynamic, Staging };

enum GfxBindFlags : uint32_t {
    GFX_BIND_VERTEX_BUFFER = 0x1,
    GFX_BIND_INDEX_BUFFER = 0x2,
    GFX_BIND_CONSTANT_BUFFER = 0x4,
    GFX_BIND_SHADER_RESOURCE = 0x8,
    GFX_BIND_RENDER_TARGET = 0x20,
    GFX_BIND_DEPTH_STENCIL = 0x40,
};

enum GfxCpuAccess : uint32_t {
    GFX_CPU_ACCESS_WRITE = 0x10000,
    GFX_CPU_ACCESS_READ = 0x20000,
};

enum class GfxMap { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

enum GfxClearFlags : uint32_t { GFX_CLEAR_DEPTH = 1, GFX_CLEAR_STENCIL = 2 };

enum class GfxTopology {
    Undefined = 0,
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5
};

struct GfxBufferDesc {
    uint32_t byteWidth = 0;
    GfxUsage usage = GfxUsage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccess = 0;
    uint32_t structureStride = 0;
};

struct GfxTexture2DDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 1; // 0 = the full chain
    uint32_t arraySize = 1;
    GfxFormat format = GfxFormat::Unknown;
    uint32_t sampleCount = 1;
    uint32_t sampleQuality = 0;
    GfxUsage usage = GfxUsage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccess = 0;
};

// Initial contents of one subresource.
struct GfxSubresourceData {
    const void* data = nullptr;
    uint32_t rowPitch = 0;
};

struct GfxMappedSubresource {
    void* data = nullptr;
    uint32_t rowPitch = 0;
    uint32_t depthPitch = 0;
};

struct GfxBox {
    uint32_t left = 0, top = 0, front = 0, right = 0, bottom = 0, back = 1;
};

struct GfxRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct GfxViewport {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f, minDepth = 0.0f, maxDepth = 1.0f;
};

// Fixed-function state descriptions, kept as given for the draw stage.
enum class GfxBlend : uint8_t {
    Zero = 1,
    One,
    SrcColour,
    InvSrcColour,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColour,
    InvDestColour,
    SrcAlphaSat,
    BlendFactor = 14,
    InvBlendFactor = 15
};
enum class GfxBlendOp : uint8_t { Add = 1, Subtract, RevSubtract, Min, Max };
enum class GfxComparison : uint8_t {
    Never = 1,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};
// The depth test: does a new value pass against the stored one?
inline bool Gfx_ComparisonPasses(GfxComparison func, uint32_t value, uint32_t stored) {
    switch (func) {
    case GfxComparison::Never:
        return false;
    case GfxComparison::Less:
        return value < stored;
    case GfxComparison::Equal:
        return value == stored;
    case GfxComparison::LessEqual:
        return value <= stored;
    case GfxComparison::Greater:
        return value > stored;
    case GfxComparison::NotEqual:
        return value != stored;
    case GfxComparison::GreaterEqual:
        return value >= stored;
    case GfxComparison::Always:
        break;
    }
    return true;
}
enum class GfxCull : uint8_t { None = 1, Front, Back };
enum class GfxFilter : uint8_t { Point, Linear, Anisotropic };
enum class GfxAddress : uint8_t { Wrap = 1, Mirror, Clamp, Border };

struct GfxRenderTargetBlend {
    bool enable = false;
    GfxBlend src = GfxBlend::One, dest = GfxBlend::Zero;
    GfxBlendOp op = GfxBlendOp::Add;
    GfxBlend srcAlpha = GfxBlend::One, destAlpha = GfxBlend::Zero;
    GfxBlendOp opAlpha = GfxBlendOp::Add;
    uint8_t writeMask = 0xF;
};
struct GfxBlendDesc {
    bool alphaToCoverage = false;
    bool independentBlend = false;
    GfxRenderTargetBlend target[8];
};
struct GfxRasterizerDesc {
    GfxCull cull = GfxCull::Back;
    bool frontCounterClockwise = false;
    bool depthClip = true;
    bool scissor = false;
    bool multisample = false;
    bool wireframe = false;
};
// What a stencil test does to the stored value, numbered as the back end's
// render states name them.
enum class GfxStencilOp : uint8_t { Keep = 1, Zero, Replace, IncrementClamp, DecrementClamp, Invert, Increment, Decrement };
// One set of stencil operations and function serves both faces.
struct GfxDepthStencilDesc {
    bool depthEnable = true;
    bool depthWrite = true;
    GfxComparison depthFunc = GfxComparison::Less;
    bool stencilEnable = false;
    uint8_t stencilReadMask = 0xFF, stencilWriteMask = 0xFF;
    GfxStencilOp stencilFail = GfxStencilOp::Keep, stencilDepthFail = GfxStencilOp::Keep,
                 stencilPass = GfxStencilOp::Keep;
    GfxComparison stencilFunc = GfxComparison::Always;
};
// `filter` is the filter of the fixed drawing path; Point makes
// minification and magnification point too, Linear leaves each to its own
// field, as the back end sets them apart. `mipmaps` is the linear mip
// filter (else the nearest level is read).
struct GfxSamplerDesc {
    GfxFilter filter = GfxFilter::Linear;
    GfxFilter minFilter = GfxFilter::Linear, magFilter = GfxFilter::Linear;
    bool mipmaps = false;
    GfxComparison comparison = GfxComparison::Never; // the test of comparison samples
    GfxAddress addressU = GfxAddress::Clamp, addressV = GfxAddress::Clamp, addressW = GfxAddress::Clamp;
    float mipLodBias = 0.0f;
    uint32_t maxAnisotropy = 1;
    float borderColour[4] = {0, 0, 0, 0};
    float minLod = 0.0f, maxLod = 3.402823466e38f;
};
