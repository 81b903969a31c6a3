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
};

struct GfxRasterState {
    GfxViewport viewport;
    GfxRect clip; // viewport, target and scissor together, half-open
    GfxCull cull = GfxCull::Back;
    bool frontCounterClockwise = false;
    bool depthClip = true;
    bool wireframe = false;
};

// Draws assembled, shaded vertices as the topology says.
void Gfx_Rasterise(GfxTopology topology, const GfxVertexOut* vertices, size_t count,
                   const GfxRasterState& raster, const GfxFragmentPath& path);
