// The runner's four built-in shader pairs, written natively: A unlit and B
// lit for the 36-byte vertex, C colour only for the 16-byte vertex, D
// texture times colour for the 24-byte vertex; and point sampling.
// What must stay true: the constant buffers are read with the byte layouts
// the back end writes (matrices as 16 floats each, row vectors multiplied
// from the left); fog mixes the colour towards the fog colour by the
// vertex's fog factor and keeps alpha; the alpha test keeps a fragment only
// when its alpha is above the reference.
#include "platform/Graphics/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace {

// Vertex constant buffer 0: world, world x view, world x view x projection.
struct MatrixBuffer {
    float world[16], worldView[16], worldViewProj[16];
};
// Vertex constant buffer 1.
struct VertexMaterial {
    int32_t lightingEnable, fogEnable;
    float fogStart, rcpFogRange;
};
// Vertex constant buffer 2.
struct Light {
    float posDir[4], colour[4];
};
struct LightBuffer {
    float ambient[4];
    Light directional[8];
    Light point[8];
};
// Pixel constant buffer 0.
struct PixelMaterial {
    int32_t fogEnable;
    float fogColour[3];
    int32_t alphaTestEnable;
    float alphaRef;
    float reserved[2];
};
static_assert(sizeof(MatrixBuffer) == 192 && sizeof(VertexMaterial) == 16 && sizeof(LightBuffer) == 528 &&
              sizeof(PixelMaterial) == 32);

template <typename T> T Read(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// out[c] = p0 * m[c] + p1 * m[4 + c] + p2 * m[8 + c] + p3 * m[12 + c], added
// left to right: the four components side by side, each with exactly the
// single-precision products and sums of its own line.
void Transform(const float p[4], const float m[16], float out[4]) {
    __m128 sum = _mm_mul_ps(_mm_set1_ps(p[0]), _mm_loadu_ps(m));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(p[1]), _mm_loadu_ps(m + 4)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(p[2]), _mm_loadu_ps(m + 8)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(p[3]), _mm_loadu_ps(m + 12)));
    _mm_storeu_ps(out, sum);
}

float Saturate(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

// The fog factor of a position (w = 1) from its view-space depth.
float FogFactor(const float p[4], const GfxStageConstants& k) {
    if (!k.fogEnable) return 0.0f;
    const float* worldView = k.matrices + 16;
    float viewZ = p[0] * worldView[2] + p[1] * worldView[6] + p[2] * worldView[10] + worldView[14];
    return Saturate((viewZ - k.fogStart) * k.rcpFogRange);
}

// Position, fog factor from the view-space depth, colour and texture
// coordinate: the part every built-in vertex program shares.
void Common(const GfxVertexIn& in, const GfxStageConstants& k, GfxVertexOut& out) {
    float p[4] = {in.position[0], in.position[1], in.position[2], 1.0f};
    Transform(p, k.matrices + 32, out.pos);
    const float fog = FogFactor(p, k);
    for (int i = 0; i < 4; ++i)
        out.v[i] = in.colour[i];
    out.v[4] = in.texcoord[0];
    out.v[5] = in.texcoord[1];
    out.v[6] = fog;
}

void VertexColourOnly(const GfxVertexIn& in, const GfxStageConstants& k, GfxVertexOut& out) {
    Common(in, k, out);
    out.v[4] = out.v[5] = 0.0f;
}

void VertexTextured(const GfxVertexIn& in, const GfxStageConstants& k, GfxVertexOut& out) {
    Common(in, k, out);
}

float Length3(const float v[3]) {
    return static_cast<float>(std::sqrt(static_cast<double>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
}

// Directional lights shine along their direction; a point light fades
// linearly to nothing at its range. Disabled slots carry colour 0.
void VertexLit(const GfxVertexIn& in, const GfxStageConstants& k, GfxVertexOut& out) {
    Common(in, k, out);
    const MatrixBuffer m = Read<MatrixBuffer>(k.vs0);
    const LightBuffer lights = Read<LightBuffer>(k.vs2);
    const VertexMaterial mat = Read<VertexMaterial>(k.vs1);
    if (!mat.lightingEnable) return;
    float n4[4] = {in.normal[0], in.normal[1], in.normal[2], 0.0f}, n[4];
    Transform(n4, m.world, n);
    float len = Length3(n);
    if (len > 0.0f)
        for (int i = 0; i < 3; ++i)
            n[i] /= len;
    float p4[4] = {in.position[0], in.position[1], in.position[2], 1.0f}, wp[4];
    Transform(p4, m.world, wp);
    float total[3] = {lights.ambient[0], lights.ambient[1], lights.ambient[2]};
    for (const Light& l : lights.directional) {
        float d = Saturate(-(n[0] * l.posDir[0] + n[1] * l.posDir[1] + n[2] * l.posDir[2]));
        for (int i = 0; i < 3; ++i)
            total[i] += l.colour[i] * d;
    }
    for (const Light& l : lights.point) {
        float to[3] = {l.posDir[0] - wp[0], l.posDir[1] - wp[1], l.posDir[2] - wp[2]};
        float dist = Length3(to);
        if (!(l.posDir[3] > 0.0f) || dist >= l.posDir[3]) continue;
        float atten = 1.0f - dist / l.posDir[3];
        float d = dist > 0.0f ? Saturate((n[0] * to[0] + n[1] * to[1] + n[2] * to[2]) / dist) : 1.0f;
        for (int i = 0; i < 3; ++i)
            total[i] += l.colour[i] * d * atten;
    }
    for (int i = 0; i < 3; ++i)
        out.v[i] = in.colour[i] * Saturate(total[i]);
}

bool Finish(const GfxStageConstants& k, float colour[4]) {
    const PixelMaterial mat = Read<PixelMaterial>(k.ps0);
    if (mat.alphaTestEnable && !(colour[3] > mat.alphaRef)) return false;
    return true;
}

void ApplyFog(const float* v, const GfxStageConstants& k, float colour[4]) {
    const PixelMaterial mat = Read<PixelMaterial>(k.ps0);
    if (!mat.fogEnable) return;
    float f = v[6];
    for (int i = 0; i < 3; ++i)
        colour[i] = colour[i] + (mat.fogColour[i] - colour[i]) * f;
}

bool PixelColourOnly(const float* v, const GfxStageConstants& k, const GfxTextureUnit*, float out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = v[i];
    ApplyFog(v, k, out);
    return Finish(k, out);
}

bool PixelTextured(const float* v, const GfxStageConstants& k, const GfxTextureUnit* units, float out[4]) {
    float texel[4];
    Gfx_SampleUnit(units[0], v[4], v[5], texel);
    for (int i = 0; i < 4; ++i)
        out[i] = texel[i] * v[i];
    ApplyFog(v, k, out);
    return Finish(k, out);
}

} // namespace

void GfxStageConstants::Decode() {
    const MatrixBuffer m = Read<MatrixBuffer>(vs0);
    std::copy(m.world, m.world + 16, matrices);
    std::copy(m.worldView, m.worldView + 16, matrices + 16);
    std::copy(m.worldViewProj, m.worldViewProj + 16, matrices + 32);
    const VertexMaterial mat = Read<VertexMaterial>(vs1);
    lightingEnable = mat.lightingEnable;
    fogEnable = mat.fogEnable;
    fogStart = mat.fogStart;
    rcpFogRange = mat.rcpFogRange;
}

// VertexTextured for the four corners at once: the colour converted once,
// every position and fog factor with exactly the arithmetic of Common().
void Gfx_ShadeTexturedCorners(const GfxRectangle& r, const GfxStageConstants& k, GfxVertexOut out[4]) {
    float colour[4];
    for (int i = 0; i < 4; ++i)
        colour[i] = Gfx_ByteToUnit(static_cast<uint8_t>(r.colour >> (8 * i)));
    const float xs[4] = {r.x0, r.x1, r.x1, r.x0}, ys[4] = {r.y0, r.y0, r.y1, r.y1};
    const float us[4] = {r.u0, r.u1, r.u1, r.u0}, vs[4] = {r.v0, r.v0, r.v1, r.v1};
    for (int c = 0; c < 4; ++c) {
        GfxVertexOut& o = out[c];
        const float p[4] = {xs[c], ys[c], r.z, 1.0f};
        Transform(p, k.matrices + 32, o.pos);
        std::copy(colour, colour + 4, o.v);
        o.v[4] = us[c];
        o.v[5] = vs[c];
        o.v[6] = FogFactor(p, k);
    }
}

GfxVertexProgram Gfx_BuiltinVertexProgram(GfxBuiltinShader which) {
    switch (which) {
    case GfxBuiltinShader::UnlitA:
    case GfxBuiltinShader::TexturedD:
        return VertexTextured;
    case GfxBuiltinShader::LitB:
        return VertexLit;
    case GfxBuiltinShader::ColourC:
        return VertexColourOnly;
    }
    return VertexColourOnly;
}

GfxPixelProgram Gfx_BuiltinPixelProgram(GfxBuiltinShader which) {
    return which == GfxBuiltinShader::ColourC ? PixelColourOnly : PixelTextured;
}

std::vector<GfxSignatureEntry> Gfx_BuiltinSignature(GfxBuiltinShader which) {
    switch (which) {
    case GfxBuiltinShader::UnlitA:
    case GfxBuiltinShader::LitB:
        return {{GfxSemantic::Position, 0},
                {GfxSemantic::Normal, 0},
                {GfxSemantic::Colour, 0},
                {GfxSemantic::TexCoord, 0}};
    case GfxBuiltinShader::ColourC:
        return {{GfxSemantic::Position, 0}, {GfxSemantic::Colour, 0}};
    case GfxBuiltinShader::TexturedD:
        return {{GfxSemantic::Position, 0}, {GfxSemantic::Colour, 0}, {GfxSemantic::TexCoord, 0}};
    }
    return {};
}

GfxResult CGfxDevice::CreateVertexShader(GfxBuiltinShader which, std::shared_ptr<CGfxVertexShader>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out) return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxVertexShader>(Gfx_BuiltinVertexProgram(which), Gfx_BuiltinSignature(which));
    return GFX_OK;
}

GfxResult CGfxDevice::CreatePixelShader(GfxBuiltinShader which, std::shared_ptr<CGfxPixelShader>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out) return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxPixelShader>(Gfx_BuiltinPixelProgram(which));
    return GFX_OK;
}
