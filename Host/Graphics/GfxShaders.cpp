// The runner's four built-in shader pairs, written natively: A unlit and B
// lit for the 36-byte vertex, C colour only for the 16-byte vertex, D
// texture times colour for the 24-byte vertex; and point sampling.
// What must stay true: the constant buffers are read with the byte layouts
// the back end writes (matrices as 16 floats each, row vectors multiplied
// from the left); fog mixes the colour towards the fog colour by the
// vertex's fog factor and keeps alpha; the alpha test keeps a fragment only
// when its alpha is above the reference.
#include "Host/Graphics/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void Transform(const float p[4], const float m[16], float out[4]) {
    for (int c = 0; c < 4; ++c)
        out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + p[3] * m[12 + c];
}

float Saturate(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

// Position, fog factor from the view-space depth, colour and texture
// coordinate: the part every built-in vertex program shares.
void Common(const GfxVertexIn& in, const GfxStageConstants& k, GfxVertexOut& out) {
    const MatrixBuffer m = Read<MatrixBuffer>(k.vs0);
    const VertexMaterial mat = Read<VertexMaterial>(k.vs1);
    float p[4] = {in.position[0], in.position[1], in.position[2], 1.0f};
    Transform(p, m.worldViewProj, out.pos);
    float fog = 0.0f;
    if (mat.fogEnable) {
        float viewZ =
            p[0] * m.worldView[2] + p[1] * m.worldView[6] + p[2] * m.worldView[10] + m.worldView[14];
        fog = Saturate((viewZ - mat.fogStart) * mat.rcpFogRange);
    }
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

bool PixelColourOnly(const float* v, const GfxStageConstants& k, const GfxTextureUnit&, float out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = v[i];
    ApplyFog(v, k, out);
    return Finish(k, out);
}

bool PixelTextured(const float* v, const GfxStageConstants& k, const GfxTextureUnit& unit, float out[4]) {
    float texel[4];
    Gfx_SamplePoint(unit, v[4], v[5], texel);
    for (int i = 0; i < 4; ++i)
        out[i] = texel[i] * v[i];
    ApplyFog(v, k, out);
    return Finish(k, out);
}

// The texel index along one axis, -1 for the border. Indices within the
// range of int take the integer path; the rest (huge or non-finite
// coordinates) the general one, with the same results.
int Address(float coord, uint32_t size, GfxAddress mode) {
    float product = coord * static_cast<float>(size);
    int n = static_cast<int>(size);
    if (product > -1073741824.0f && product < 1073741824.0f) {
        int s = static_cast<int>(product); // floor, without a library call
        if (static_cast<float>(s) > product) --s;
        switch (mode) {
        case GfxAddress::Wrap:
            if ((n & (n - 1)) == 0) return s & (n - 1);
            return ((s % n) + n) % n;
        case GfxAddress::Mirror: {
            int m = ((s % (2 * n)) + 2 * n) % (2 * n);
            return m < n ? m : 2 * n - 1 - m;
        }
        case GfxAddress::Border:
            if (s < 0 || s >= n) return -1;
            return s;
        case GfxAddress::Clamp:
            break;
        }
        return s < 0 ? 0 : (s >= n ? n - 1 : s);
    }
    float scaled = std::floor(product);
    if (!std::isfinite(scaled)) return 0;
    double d = static_cast<double>(scaled), dn = static_cast<double>(n);
    switch (mode) {
    case GfxAddress::Wrap:
        return static_cast<int>(d - std::floor(d / dn) * dn);
    case GfxAddress::Mirror: {
        double m = d - std::floor(d / (2.0 * dn)) * 2.0 * dn;
        return static_cast<int>(m < dn ? m : 2.0 * dn - 1.0 - m);
    }
    case GfxAddress::Border:
        return -1;
    case GfxAddress::Clamp:
        break;
    }
    return d < 0.0 ? 0 : n - 1;
}

// byte / 255 for every byte, computed once.
struct ShaderUnitTable {
    float v[256];
    ShaderUnitTable() {
        for (int i = 0; i < 256; ++i)
            v[i] = static_cast<float>(i) / 255.0f;
    }
};
const ShaderUnitTable kShaderUnit;

} // namespace

int Gfx_TexelIndex(float coord, uint32_t size, GfxAddress mode) {
    return Address(coord, size, mode);
}

void Gfx_SamplePoint(const GfxTextureUnit& unit, float u, float v, float out[4]) {
    const CGfxTexture2D* t = unit.texture;
    GfxFormat format = t ? t->GetDesc().format : GfxFormat::Unknown;
    if (format != GfxFormat::R8G8B8A8_UNorm && format != GfxFormat::B8G8R8A8_UNorm) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    const GfxMipLevel& level = t->Level(0);
    int x = Address(u, level.width, unit.sampler.addressU);
    int y = Address(v, level.height, unit.sampler.addressV);
    if (x < 0 || y < 0) {
        std::copy(unit.sampler.borderColour, unit.sampler.borderColour + 4, out);
        return;
    }
    const uint8_t* p = &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4];
    bool bgra = format == GfxFormat::B8G8R8A8_UNorm;
    out[0] = kShaderUnit.v[p[bgra ? 2 : 0]];
    out[1] = kShaderUnit.v[p[1]];
    out[2] = kShaderUnit.v[p[bgra ? 0 : 2]];
    out[3] = kShaderUnit.v[p[3]];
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
