// The programmable and fixed stages of a draw on the software device: input
// layouts and the vertex they assemble, shader programs and the constant
// buffers they read, the rasteriser's view of the bound targets, and the
// fragment path through the pixel shader and the output merger.
// What must stay true: a draw gives the same pixels on every run and every
// machine, whichever kernel form the processor runs. Screen positions are
// snapped to 1/256 of a pixel and coverage is decided in integers; vertex
// programs and the general per-pixel path compute in single precision; the
// integer pixel pipe (GfxSpans.cpp) states its own exact contract.
#pragma once

#include "platform/Graphics/GfxKernels.h"
#include "platform/Graphics/GfxStencil.h"
#include "platform/Graphics/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CGfxTexture2D;
struct GfxMipLevel;

// ---- input assembler ----

// One per semantic name the device knows; a layout element and a program
// input meet only when their semantics and indices are equal, as the names
// would be compared.
enum class GfxSemantic : uint8_t {
    Position,
    Normal,
    Colour,
    TexCoord,
    BlendWeight,
    BlendIndices,
    Tangent,
    PointSize,
    Binormal,
    TessFactor,
    PositionT,
    Fog,
    Depth,
    Sample,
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

// One assembled vertex. Position, normal, colour and texture coordinate of
// semantic index 0 have their own fields; every other input the layout
// names (further indices and every other semantic) is kept in
// `extra`, in layout order. A component the layout does not supply reads as
// 0, and w as 1, as the device defines.
struct GfxVertexIn {
    static constexpr int kExtra = 8;
    struct Extra {
        GfxSemantic semantic;
        uint32_t index;
        float value[4];
    };
    float position[4];
    float normal[4];
    float colour[4];
    float texcoord[4];
    Extra extra[kExtra];
    int extraCount;
    // The input of that semantic and index, null when the layout has none.
    const float* Find(GfxSemantic semantic, uint32_t index) const;
};
void Gfx_AssembleVertex(const CGfxInputLayout& layout, const uint8_t* vertex, GfxVertexIn& out);
// A normalised colour byte as the input assembler reads it: byte / 255.
float Gfx_ByteToUnit(uint8_t byte);

// A rectangle handed to the device whole (CGfxContext::DrawRectangles) in
// place of the six vertices of its two triangles: top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left, each with the
// position, colour and texture coordinate of its corner.
struct GfxRectangle {
    float x0, y0, x1, y1; // the top-left and bottom-right corners
    float z;
    float u0, v0, u1, v1; // the texture coordinates at those corners
    uint32_t colour;      // four normalised bytes, red first
};
// The vertex of corner c (0 top-left, 1 top-right, 2 bottom-right, 3
// bottom-left) as the input assembler gives it to a vertex program.
void Gfx_RectangleCorner(const GfxRectangle& r, int c, GfxVertexIn& out);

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
    // vs0 and vs1 decoded once per draw: world, world x view and world x
    // view x projection; lighting and fog switches, fog start and 1 / range.
    float matrices[48];
    int32_t lightingEnable, fogEnable;
    float fogStart, rcpFogRange;
    void Decode();
};

// A resolved texture unit: its texture's levels, filter, addressing and
// mip range, ready for the integer sampler (GfxSampler.cpp).
struct GfxSamplerSetup {
    const CGfxTexture2D* texture = nullptr; // null or an unreadable format: texels read as 0
    bool bgra = false;
    bool linear = false, mipmaps = false;
    // The compiled shaders' sampling: the filter of minification and of
    // magnification, the linear mip filter, and the comparison's test.
    bool minLinear = false, magLinear = false, mipLinear = false;
    GfxComparison comparison = GfxComparison::Never;
    // No level to choose and one filter whatever the level of detail (or no
    // texture): compiled shaders sample level 0 by `linear`.
    bool levelZero = true;
    GfxAddress addressU = GfxAddress::Clamp, addressV = GfxAddress::Clamp;
    uint32_t border = 0; // in the texture's byte order
    float lodBias = 0.0f, minLod = 0.0f, maxLod = 0.0f;
};

// A texture and its sampler, as bound to one pixel-shader slot. A draw
// resolves its units once (Gfx_ResolveUnit), so sampling a pixel works
// nothing out again; a unit made elsewhere and not resolved is worked out
// at every sample, with the same result.
constexpr int kGfxTextureUnits = 8;
struct GfxTextureUnit {
    const CGfxTexture2D* texture = nullptr;
    GfxSamplerDesc sampler;
    bool resolved = false;
    GfxSamplerSetup setup;
};
void Gfx_ResolveUnit(GfxTextureUnit& unit);
// Samples level 0 with the unit's filter and addressing (the general
// path's sampler; the integer path shares its arithmetic). No texture reads
// as transparent black.
void Gfx_SampleUnit(const GfxTextureUnit& unit, float u, float v, float out[4]);
void Gfx_SampleSetup(const GfxSamplerSetup& setup, float u, float v, float out[4]);
// The same for the four lanes of a quad: out[component][lane] for the lanes
// of `mask`, the others left as they were. Texels wholly inside the level
// are read without addressing; the results are those of Gfx_SampleSetup.
void Gfx_SampleQuad(const GfxSamplerSetup& setup, const float u[4], const float v[4], unsigned mask,
                    float out[4][4]);
// How a compiled shader's sample of four lanes chooses its mip level: from
// the quad's own derivatives (coarse: the top row across, the left column
// down) plus a bias per lane, from gradients given per lane, at a level of
// detail given per lane, or at level 0. The sampler's bias applies to all
// but the last, its LOD clamps to all; a level of detail at or below 0
// magnifies (the magnification filter on level 0), above it minifies, the
// point mip filter reading the nearest level, the linear one blending the
// two around it.
struct GfxSampleLod {
    enum Kind : uint8_t { Implicit, Gradients, Explicit, Zero } kind = Implicit;
    float bias[4] = {};
    float lod[4] = {};
    float dudx[4] = {}, dvdx[4] = {}, dudy[4] = {}, dvdy[4] = {};
    int offset[2] = {}; // texel offsets, in texels of the level read
};
// Samples the lanes of `mask` as the lod says: out[component][lane]. A
// texture of one level with one filter for both, at no offset, is sampled
// exactly as Gfx_SampleQuad samples it.
void Gfx_SampleQuadLod(const GfxSamplerSetup& setup, const float u[4], const float v[4], const GfxSampleLod& lod,
                       unsigned mask, float out[4][4]);
// The level of detail of each lane: `clamped` as sampling uses it (within
// the sampler's LOD clamps and the texture's levels), `raw` before the
// clamps (with the bias).
void Gfx_SampleLevelOfDetail(const GfxSamplerSetup& setup, const float u[4], const float v[4],
                             const GfxSampleLod& lod, float clamped[4], float raw[4]);
// Comparison sampling: each lane's filtered fraction of texels whose red
// passes the sampler's test against the lane's reference, at the level the
// lod chooses.
void Gfx_SampleCompareQuad(const GfxSamplerSetup& setup, const float u[4], const float v[4], const float reference[4],
                           const GfxSampleLod& lod, unsigned mask, float out[4]);
// The four texels of each lane's bilinear footprint on level 0, component
// `channel` of each (or the comparison's pass, 1 or 0, with `reference`):
// out[0] the lower left, out[1] the lower right, out[2] the upper right,
// out[3] the upper left. `offset` holds each lane's texel offset.
void Gfx_GatherQuad(const GfxSamplerSetup& setup, const float u[4], const float v[4], const int offset[4][2],
                    int channel, const float* reference, unsigned mask, float out[4][4]);
// The texel index along one axis of a texture of the given size; -1 for
// the border.
int Gfx_TexelIndex(float coord, uint32_t size, GfxAddress mode);

using GfxVertexProgram = void (*)(const GfxVertexIn& in, const GfxStageConstants& constants,
                                  GfxVertexOut& out);
// False discards the fragment.
using GfxPixelProgram = bool (*)(const float* varyings, const GfxStageConstants& constants,
                                 const GfxTextureUnit* units, float out[4]);

// The runner's four built-in shader pairs.
enum class GfxBuiltinShader { UnlitA, LitB, ColourC, TexturedD };

// A shader is either one of the built-in programs or a compiled blob run
// by the interpreter (GfxBytecode.h); Program() is null for the latter.
struct GfxBytecodeProgram;

class CGfxVertexShader {
public:
    CGfxVertexShader(GfxVertexProgram program, std::vector<GfxSignatureEntry> signature)
        : m_program(program), m_signature(std::move(signature)) {}
    CGfxVertexShader(std::shared_ptr<const GfxBytecodeProgram> bytecode, std::vector<GfxSignatureEntry> signature)
        : m_program(nullptr), m_signature(std::move(signature)), m_bytecode(std::move(bytecode)) {}
    GfxVertexProgram Program() const { return m_program; }
    const GfxBytecodeProgram* Bytecode() const { return m_bytecode.get(); }
    const std::vector<GfxSignatureEntry>& Signature() const { return m_signature; }

private:
    GfxVertexProgram m_program;
    std::vector<GfxSignatureEntry> m_signature;
    std::shared_ptr<const GfxBytecodeProgram> m_bytecode;
};

class CGfxPixelShader {
public:
    explicit CGfxPixelShader(GfxPixelProgram program) : m_program(program) {}
    explicit CGfxPixelShader(std::shared_ptr<const GfxBytecodeProgram> bytecode)
        : m_program(nullptr), m_bytecode(std::move(bytecode)) {}
    GfxPixelProgram Program() const { return m_program; }
    const GfxBytecodeProgram* Bytecode() const { return m_bytecode.get(); }

private:
    GfxPixelProgram m_program;
    std::shared_ptr<const GfxBytecodeProgram> m_bytecode;
};

GfxVertexProgram Gfx_BuiltinVertexProgram(GfxBuiltinShader which);
// The four corners of a rectangle (top-left, top-right, bottom-right,
// bottom-left) as the built-in textured vertex program shades their
// vertices, without assembling them.
void Gfx_ShadeTexturedCorners(const GfxRectangle& r, const GfxStageConstants& constants, GfxVertexOut out[4]);
GfxPixelProgram Gfx_BuiltinPixelProgram(GfxBuiltinShader which);
std::vector<GfxSignatureEntry> Gfx_BuiltinSignature(GfxBuiltinShader which);

// ---- output merger ----

struct GfxColourTarget {
    GfxMipLevel* level = nullptr;
    GfxFormat format = GfxFormat::Unknown;
};

// Everything the fragment path reads, resolved once per draw: a draw sets
// `kernel` from the blend state (Gfx_ResolveOutput); without it the blend is
// worked out at every pixel, with the same result.
struct GfxOutputState {
    GfxColourTarget target;
    GfxMipLevel* depth = nullptr; // D24S8, null when none is bound
    GfxRenderTargetBlend blend;
    float blendFactor[4] = {0, 0, 0, 0};
    bool depthEnable = false, depthWrite = false;
    GfxComparison depthFunc = GfxComparison::Less;
    GfxStencilState stencil; // tested with the depth, on the same buffer
    bool resolved = false;
    GfxBlendKernel kernel; // the scalar blend of the target's byte order
};
void Gfx_ResolveOutput(GfxOutputState& state);

// Blends one shaded colour into the target pixel under the write mask.
void Gfx_MergeColour(const GfxOutputState& state, int x, int y, const float colour[4]);
// Depth test of a fragment at depth z (0..1); writes the depth when the
// test passes and writing is on and commit is true. With the stencil on
// only a committed test decides (its outcome writes the stencil): an
// uncommitted one passes.
bool Gfx_DepthTest(const GfxOutputState& state, int x, int y, float z, bool commit);

// ---- rasteriser ----

class CGfxBcMachine;
struct GfxBcConstants;

struct GfxFragmentPath {
    const GfxStageConstants* constants = nullptr;
    GfxPixelProgram pixel = nullptr;
    // A compiled pixel shader instead of `pixel`: shaded in 2 x 2 quads.
    CGfxBcMachine* bytecode = nullptr;
    const GfxBcConstants* bytecodeConstants = nullptr;
    GfxTextureUnit units[kGfxTextureUnits];
    GfxOutputState output;
    // False keeps triangles off the sprite-rectangle path (the reference
    // that path is tested against).
    bool rectangles = true;
    // False sends every fragment down the general per-pixel path.
    bool pipe = true;
    // Vertices whose program passes on more slots than GfxVertexOut holds:
    // each vertex's slots, `wideStride` floats a vertex, in the order of the
    // vertices from `wideBase` (the draw's shaded vertices); null for none.
    const float* wide = nullptr;
    uint32_t wideStride = 0;
    const GfxVertexOut* wideBase = nullptr;
};

struct GfxRasterState {
    // Clip and cull distances a compiled vertex program writes: the slots
    // they travel in. Primitives are clipped where a clip distance is below
    // 0, and dropped where one cull distance is below 0 at every vertex.
    static constexpr int kDistances = 8;
    uint8_t clipCount = 0, cullCount = 0;
    int8_t clipSlot[kDistances] = {}, cullSlot[kDistances] = {};
    GfxViewport viewport;
    GfxRect clip; // viewport, target and scissor together, half-open
    GfxCull cull = GfxCull::Back;
    bool frontCounterClockwise = false;
    bool depthClip = true;
    bool wireframe = false;
};

// ---- pixel pipe: the integer path of triangles and sprite rectangles ----

void Gfx_SetupSampler(const GfxTextureUnit& unit, GfxSamplerSetup& out);
// The level a draw reads for a footprint of the given texels per pixel
// (level-0 texels along each screen axis).
uint32_t Gfx_SelectMip(const GfxSamplerSetup& s, double dudx, double dvdx, double dudy, double dvdy);
// One texel index along an axis of n texels under an addressing mode; -1
// for the border.
int64_t Gfx_AddressTexel(int64_t i, uint32_t n, GfxAddress mode);
// The texel at texel-space position (u, v) in 16.16 fixed point of level
// `mip` (positions in level-0 texels), in the texture's byte order. Point
// sampling reads the texel containing the position; linear filtering the
// four around it, weighted by 8-bit fractions.
uint32_t Gfx_SampleTexel(const GfxSamplerSetup& s, uint32_t mip, int64_t u, int64_t v);
// A float texture coordinate as a 16.16 texel-space position along an axis
// of the given size, rounded to nearest and kept within +-2^40.
int64_t Gfx_TexelFixed(float coord, uint32_t size);

// Everything the integer path reads, resolved once per draw.
struct GfxPixelPipe {
    GfxKernelIsa isa = GfxKernelIsa::Scalar;
    bool textured = false;
    bool fog = false, alphaTest = false;
    uint32_t fogColour = 0;  // bytes in source order
    uint32_t alphaMin = 0;   // smallest source alpha byte that passes the alpha test
    GfxSamplerSetup sampler; // unit 0
    bool sourceBgra = false; // byte order of shaded rows: the texture's, else the target's
    uint8_t* target = nullptr;
    uint32_t targetPitch = 0;
    bool targetBgra = false;
    bool targetStreamed = false; // nothing here reads the target again: rows may go past the cache
    GfxBlendKernel blend;
    uint8_t* depth = nullptr; // null when there is no depth test
    uint32_t depthPitch = 0;
    bool depthWrite = false;
    GfxComparison depthFunc = GfxComparison::Less;
    GfxStencilState stencil; // on only with a depth buffer
    bool depthClip = true;
    float depthLo = 0.0f, depthHi = 1.0f; // the viewport's depth range, ordered
};
// False when the draw needs the general path.
bool Gfx_ResolvePixelPipe(const GfxFragmentPath& path, const GfxRasterState& raster, GfxPixelPipe& out);

// A projected vertex: position in 1/256 pixel.
struct GfxSpanVertex {
    int64_t x, y;
    float z, invW;
    float v[kGfxVaryings];
};

// One clockwise triangle set up for the integer path: its edges (edge k
// lies opposite vertex k), their values at the centre of pixel (left, top),
// and the pixel box to walk, already inside the clip rectangle.
struct GfxTriangleSetup {
    const GfxSpanVertex* v[3];
    int64_t area; // twice the area in 1/256-pixel units; the sum of the three edge values
    int64_t stepX[3], stepY[3], bias[3];
    int64_t row[3];
    int64_t left, right, top, bottom;
    bool affine;
};
void Gfx_SpanTriangle(const GfxPixelPipe& pipe, const GfxTriangleSetup& t);

// An axis-aligned sprite rectangle [x0, x1) x [y0, y1) in 1/256 pixel, u
// running from u0 at x0 to u1 at x1 and v from v0 at y0 to v1 at y1, one
// colour, one depth and, where the pipe fogs, one fog factor.
struct GfxSpriteRect {
    int64_t x0, y0, x1, y1;
    float u0, u1, v0, v1;
    float colour[4];
    float z;
    uint32_t fog = 0; // the fog factor as a byte
};
void Gfx_SpanRectangle(const GfxPixelPipe& pipe, const GfxSpriteRect& r, const GfxRect& clip);
// Whether Gfx_SpanRectangle writes every pixel of `clip` for the rectangle
// (its corners within the pipe's limits and the pixel centres of the clip
// inside it).
bool Gfx_SpriteRectCovers(const GfxSpriteRect& r, const GfxRect& clip);
// The pixels of `clip` that Gfx_SpanRectangle writes for the rectangle
// (empty where it writes none).
GfxRect Gfx_SpriteRectPixels(const GfxSpriteRect& r, const GfxRect& clip);
// How many triangle pairs have taken the rectangle path since the process
// started (diagnostics and the tests that check the path is taken).
uint64_t Gfx_SpriteRectangleCount();

// Draws assembled, shaded vertices as the topology says.
// What a draw does to the clip rectangle as a whole: Replaces when the
// vertices are one sprite rectangle that the rectangle path draws over
// every pixel of the clip with a blend replacing each (after it no pixel
// holds anything from before); Uniform when such a rectangle blends one
// source colour into every pixel (each pixel's result depends on nothing
// but what it held); Other for anything else. Neither is claimed with an
// alpha test or a depth or stencil test.
// One rectangle replacing every pixel of its clip, kept to be drawn later:
// into its target, or straight into a window's buffer.
struct GfxDeferredRect {
    GfxPixelPipe pipe;
    GfxSpriteRect rect;
    GfxRect clip;
};
// The six vertices of a list as such a rectangle: false, with nothing kept,
// where the rectangle path would not replace every pixel of the clip with
// them (counted as a rectangle of the path when true).
bool Gfx_DeferRectangle(const GfxVertexOut* six, const GfxRasterState& raster, const GfxFragmentPath& path,
                        GfxDeferredRect& out);
// Draws it into rows `pitch` bytes apart from `target`, in B8G8R8A8 order
// when `bgra`: the bytes its own target would get, in that order.
void Gfx_DrawDeferredRect(const GfxDeferredRect& d, uint8_t* target, uint32_t pitch, bool bgra, bool streamed = false);

// A deferred rectangle that copies whole texels of one texture unchanged,
// each to a square of `scale` x `scale` pixels (a frame stretched to a
// window twice its size): the texels `texels` of `source` (in its byte
// order, B8G8R8A8 when `sourceBgra`) go to the pixels `target`, texel
// (texels.left, texels.top) to the square at (target.left, target.top);
// the squares of the last column and row may be cut by the target's edge.
struct GfxScaledCopy {
    const CGfxTexture2D* source = nullptr;
    bool sourceBgra = false;
    uint32_t scale = 1;
    GfxRect texels, target;
};
// Whether the rectangle is such a copy: sampled nearest from an 8-bit
// colour texture of one level, untinted, unfogged, without depth or alpha
// test, replacing every pixel of its clip.
bool Gfx_DeferredRectScaledCopy(const GfxDeferredRect& d, GfxScaledCopy& out);

enum class GfxWholeClipDraw { Other, Replaces, Uniform };
GfxWholeClipDraw Gfx_WholeClipDraw(GfxTopology topology, const GfxVertexOut* vertices, size_t count,
                                   const GfxRasterState& raster, const GfxFragmentPath& path);
void Gfx_Rasterise(GfxTopology topology, const GfxVertexOut* vertices, size_t count,
                   const GfxRasterState& raster, const GfxFragmentPath& path);

// Whether rectangles shaded by the built-in textured vertex program can be
// drawn through Gfx_RasteriseRectangles: the fragment path takes the
// integer pipe (resolved into `pipe`) and the rectangle path, without an
// alpha test or wireframe.
bool Gfx_RectanglesDirect(const GfxRasterState& raster, const GfxFragmentPath& path, GfxPixelPipe& pipe);
struct GfxClipExtent;
// Draws rectangles as the triangle list of their six vertices, shaded by the
// built-in textured vertex program, would be drawn: each rectangle that
// stays one on the screen (its snapped corners axis-aligned, nothing to
// clip, not culled) goes straight to the rectangle path, any other as its
// two triangles. `extent`, when given, gathers every corner's position.
void Gfx_RasteriseRectangles(const GfxRectangle* rects, size_t count, const GfxStageConstants& constants,
                             const GfxRasterState& raster, const GfxFragmentPath& path, const GfxPixelPipe& pipe,
                             GfxClipExtent* extent);
