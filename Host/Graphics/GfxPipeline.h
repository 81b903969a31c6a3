// The programmable and fixed stages of a draw on the software device: input
// layouts and the vertex they assemble, shader programs and the constant
// buffers they read, the rasteriser's view of the bound targets, and the
// fragment path through the pixel shader and the output merger.
// What must stay true: a draw gives the same pixels on every run and every
// machine. Screen positions are snapped to 1/256 of a pixel and coverage is
// decided in integers; all shading arithmetic is single precision.
#pragma once

#include "Host/Graphics/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGfxTexture2D;
struct GfxMipLevel;

// ---- input assembler ----

enum class GfxSemantic : uint8_t {
    Position,
    Normal,
    Colour,
    TexCoord,
    BlendWeight,
    BlendIndices,
    Tangent,
    Other
};

// Vertex element formats, numbered as the texel formats are.
enum class GfxElementFormat : uint32_t {
    R32G32B32A32_Float = 2,
    R32G32B32_Float = 6,
    R32G32_Float = 16,
    R8G8B8A8_UNorm = 28,
    R8G8B8A8_UInt = 30,
    R32_Float = 41,
};
uint32_t Gfx_ElementSize(GfxElementFormat format);

struct GfxInputElement {
    GfxSemantic semantic = GfxSemantic::Position;
    uint32_t semanticIndex = 0;
    GfxElementFormat format = GfxElementFormat::R32G32B32_Float;
    uint32_t offset = 0;
};

// What a vertex program reads; a layout must supply every entry.
struct GfxSignatureEntry {
    GfxSemantic semantic;
    uint32_t semanticIndex;
};

class CGfxInputLayout {
public:
    explicit CGfxInputLayout(std::vector<GfxInputElement> elements) : m_elements(std::move(elements)) {}
    const std::vector<GfxInputElement>& Elements() const { return m_elements; }

private:
    std::vector<GfxInputElement> m_elements;
};

// One assembled vertex: the attributes of semantic index 0. A component the
// layout does not supply reads as 0, and w as 1, as the device defines.
struct GfxVertexIn {
    float position[4];
    float normal[4];
    float colour[4];
    float texcoord[4];
};
void Gfx_AssembleVertex(const CGfxInputLayout& layout, const uint8_t* vertex, GfxVertexIn& out);

// ---- shader stages ----

// Interpolated outputs: colour (0-3), texture coordinate (4-5), fog (6).
constexpr int kGfxVaryings = 7;
struct GfxVertexOut {
    float pos[4]; // clip space
    float v[kGfxVaryings];
};

// The constant buffers a draw binds, copied whole (missing bytes read 0).
struct GfxStageConstants {
    static constexpr uint32_t kVsBytes[3] = {192, 16, 528};
    static constexpr uint32_t kPsBytes = 32;
    alignas(16) uint8_t vs0[192];
    alignas(16) uint8_t vs1[16];
    alignas(16) uint8_t vs2[528];
    alignas(16) uint8_t ps0[32];
};

// The texture and sampler of pixel-shader slot 0.
struct GfxTextureUnit {
    const CGfxTexture2D* texture = nullptr;
    GfxSamplerDesc sampler;
};
// Point sampling of level 0; no texture reads as transparent black.
void Gfx_SamplePoint(const GfxTextureUnit& unit, float u, float v, float out[4]);
// The texel index along one axis of a texture of the given size; -1 for
// the border.
int Gfx_TexelIndex(float coord, uint32_t size, GfxAddress mode);

using GfxVertexProgram = void (*)(const GfxVertexIn& in, const GfxStageConstants& constants,
                                  GfxVertexOut& out);
// False discards the fragment.
using GfxPixelProgram = bool (*)(const float* varyings, const GfxStageConstants& constants,
                                 const GfxTextureUnit& unit, float out[4]);

// The runner's four built-in shader pairs.
enum class GfxBuiltinShader { UnlitA, LitB, ColourC, TexturedD };

class CGfxVertexShader {
public:
    CGfxVertexShader(GfxVertexProgram program, std::vector<GfxSignatureEntry> signature)
        : m_program(program), m_signature(std::move(signature)) {}
    GfxVertexProgram Program() const { return m_program; }
    const std::vector<GfxSignatureEntry>& Signature() const { return m_signature; }

private:
    GfxVertexProgram m_program;
    std::vector<GfxSignatureEntry> m_signature;
};

class CGfxPixelShader {
public:
    explicit CGfxPixelShader(GfxPixelProgram program) : m_program(program) {}
    GfxPixelProgram Program() const { return m_program; }

private:
    GfxPixelProgram m_program;
};

GfxVertexProgram Gfx_BuiltinVertexProgram(GfxBuiltinShader which);
GfxPixelProgram Gfx_BuiltinPixelProgram(GfxBuiltinShader which);
std::vector<GfxSignatureEntry> Gfx_BuiltinSignature(GfxBuiltinShader which);

// ---- output merger ----

struct GfxColourTarget {
    GfxMipLevel* level = nullptr;
    GfxFormat format = GfxFormat::Unknown;
};

// Everything the fragment path reads, resolved once per draw.
struct GfxOutputState {
    GfxColourTarget target;
    GfxMipLevel* depth = nullptr; // D24S8, null when none is bound
    GfxRenderTargetBlend blend;
    float blendFactor[4] = {0, 0, 0, 0};
    bool depthEnable = false, depthWrite = false;
    GfxComparison depthFunc = GfxComparison::Less;
};

// Blends one shaded colour into the target pixel under the write mask.
void Gfx_MergeColour(const GfxOutputState& state, int x, int y, const float colour[4]);
// Depth test of a fragment at depth z (0..1); writes the depth when the
// test passes and writing is on and commit is true.
bool Gfx_DepthTest(const GfxOutputState& state, int x, int y, float z, bool commit);

// ---- rasteriser ----

struct GfxFragmentPath {
    const GfxStageConstants* constants = nullptr;
    GfxPixelProgram pixel = nullptr;
    GfxTextureUnit unit;
    GfxOutputState output;
    // False keeps every fragment on the general path (the reference the
    // span kernels are tested against).
    bool spans = true;
};

struct GfxRasterState {
    GfxViewport viewport;
    GfxRect clip; // viewport, target and scissor together, half-open
    GfxCull cull = GfxCull::Back;
    bool frontCounterClockwise = false;
    bool depthClip = true;
    bool wireframe = false;
};

// ---- span kernels ----

// A fragment path the span kernels can shade: a built-in pixel program into
// an 8-bit colour target, with or without a depth buffer, resolved once per
// draw so that no pixel goes through the generic stages.
struct GfxSpanKernel {
    bool textured = false;
    bool affine = true; // set for each triangle
    bool fog = false, alphaTest = false;
    float fogColour[3] = {0, 0, 0};
    float alphaRef = 0.0f;
    // Texture of slot 0; null texels read as transparent black.
    const uint8_t* texels = nullptr;
    uint32_t texWidth = 0, texHeight = 0, texPitch = 0;
    bool texBgra = false;
    GfxAddress addressU = GfxAddress::Clamp, addressV = GfxAddress::Clamp;
    float border[4] = {0, 0, 0, 0};
    // Colour target.
    uint8_t* target = nullptr;
    uint32_t targetPitch = 0;
    bool targetBgra = false;
    GfxRenderTargetBlend blend;
    float blendFactor[4] = {0, 0, 0, 0};
    // Depth buffer, null when there is no depth test.
    uint8_t* depth = nullptr;
    uint32_t depthPitch = 0;
    bool depthWrite = false;
    GfxComparison depthFunc = GfxComparison::Less;
    bool depthClip = true;
    float depthLo = 0.0f, depthHi = 1.0f; // the viewport's depth range, ordered
};
// False when the draw needs the general path.
bool Gfx_ResolveSpanKernel(const GfxFragmentPath& path, const GfxRasterState& raster, GfxSpanKernel& out);

// One triangle as the span kernels see it, its vertices in the rasteriser's
// (clockwise) order.
struct GfxSpanTriangle {
    float invArea = 0.0f;
    bool affine = true;
    float z[3], invW[3];
    float v[3][kGfxVaryings];
    int64_t stepX[3]; // change of each edge value per pixel to the right
};
// A run of pixels x0..x1 of row y, all inside the triangle, whose edge
// values at x0 are w.
struct GfxSpan {
    int y, x0, x1;
    int64_t w[3];
};
// Shades spans of one triangle. Edge values must stay below 2^52 in
// magnitude over each span and three pixels past its end.
void Gfx_ShadeSpans(const GfxSpanKernel& kernel, const GfxSpanTriangle& tri, const GfxSpan* spans,
                    size_t count);

// Draws assembled, shaded vertices as the topology says.
void Gfx_Rasterise(GfxTopology topology, const GfxVertexOut* vertices, size_t count,
                   const GfxRasterState& raster, const GfxFragmentPath& path);
