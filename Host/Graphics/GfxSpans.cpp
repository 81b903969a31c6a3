// Span kernels: the fragment paths almost every draw takes (the built-in
// colour and textured pixel programs, point sampling, any blend state, an
// 8-bit colour target, an optional depth test) resolved once per draw and
// shaded four pixels at a time.
// What must stay true: every pixel and every depth value comes out bit for
// bit as the general path (the pixel programs, Gfx_DepthTest and
// Gfx_MergeColour) makes them: the same single-precision operations in the
// same order, only on several pixels at once. A test draws random quads
// both ways and compares; change the two together or not at all.
#include "Host/Graphics/GfxDevice.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

namespace {

// Four pixels, one channel or value per lane.
using F4 = __m128;
using I4 = __m128i;

#define KK_LANES inline __attribute__((always_inline))

KK_LANES F4 Splat(float v) {
    return _mm_set1_ps(v);
}

KK_LANES F4 Select(F4 mask, F4 a, F4 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

KK_LANES I4 SelectI(I4 mask, I4 a, I4 b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// v > 0 ? (v < 1 ? v : 1) : 0, so NaN becomes 0. MINPS returns its second
// operand when the first is NaN, which the outer test then masks away.
KK_LANES F4 Clamp01(F4 v) {
    return _mm_and_ps(_mm_cmpgt_ps(v, _mm_setzero_ps()), _mm_min_ps(v, Splat(1.0f)));
}

KK_LANES F4 OneMinus(F4 v) {
    return _mm_sub_ps(Splat(1.0f), v);
}

// Swaps the first and third byte of each pixel: B8G8R8A8 <-> R8G8B8A8.
KK_LANES I4 SwapRedBlue(I4 p) {
    const I4 ga = _mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xFF00FF00u)));
    const I4 rb = _mm_andnot_si128(_mm_set1_epi32(static_cast<int>(0xFF00FF00u)), p);
    return _mm_or_si128(ga, _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16)));
}

// byte / 255, the values the lookup tables of the general path hold.
KK_LANES F4 Unit(I4 bytes) {
    return _mm_div_ps(_mm_cvtepi32_ps(bytes), Splat(255.0f));
}

// The four channels of four R8G8B8A8 pixels as 0..1 values.
KK_LANES void Unpack(I4 p, F4 out[4]) {
    const I4 byte = _mm_set1_epi32(0xFF);
    out[0] = Unit(_mm_and_si128(p, byte));
    out[1] = Unit(_mm_and_si128(_mm_srli_epi32(p, 8), byte));
    out[2] = Unit(_mm_and_si128(_mm_srli_epi32(p, 16), byte));
    out[3] = Unit(_mm_srli_epi32(p, 24));
}

// Clamped, scaled, rounded half up by truncation: the general path's ToByte.
KK_LANES I4 ToByte(F4 v) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(Clamp01(v), Splat(255.0f)), Splat(0.5f)));
}

// What one triangle and the kernel's constants look like four lanes wide,
// made once per batch of spans.
struct Lanes {
    F4 v[3][kGfxVaryings];
    F4 z[3], invW[3];
    F4 invArea;
    F4 fogColour[3], alphaRef;
    F4 border[4];
    F4 factor[4], invFactor[4];
    bool grey;           // every vertex has one value in all four colour channels
    bool clearKeeps;     // a source of alpha 0 leaves the pixel as it is
    bool opaqueReplaces; // a source of alpha 1 replaces the pixel
};

// q0 * a + q1 * b + q2 * c, evaluated left to right.
KK_LANES F4 Interpolate(const F4 q[3], const Lanes& t, int k) {
    const F4 sum = _mm_add_ps(_mm_mul_ps(q[0], t.v[0][k]), _mm_mul_ps(q[1], t.v[1][k]));
    return _mm_add_ps(sum, _mm_mul_ps(q[2], t.v[2][k]));
}

// ---- sampling ----

// Texel indices of four coordinates. The integer path of the scalar
// addressing runs here when every lane takes it; otherwise each lane goes
// through the scalar addressing itself.
KK_LANES I4 Address(F4 coord, uint32_t size, GfxAddress mode) {
    const F4 product = _mm_mul_ps(coord, Splat(static_cast<float>(size)));
    const F4 inRange =
        _mm_and_ps(_mm_cmpgt_ps(product, Splat(-1073741824.0f)), _mm_cmplt_ps(product, Splat(1073741824.0f)));
    const int n = static_cast<int>(size);
    const bool simple = mode == GfxAddress::Clamp || mode == GfxAddress::Border ||
                        (mode == GfxAddress::Wrap && (n & (n - 1)) == 0);
    if (simple && _mm_movemask_ps(inRange) == 0xF) {
        I4 s = _mm_cvttps_epi32(product);
        // Truncation rounded the negative fractions up: floor them.
        s = _mm_add_epi32(s, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(s), product)));
        if (mode == GfxAddress::Wrap) return _mm_and_si128(s, _mm_set1_epi32(n - 1));
        const I4 below = _mm_cmplt_epi32(s, _mm_setzero_si128());
        const I4 above = _mm_cmpgt_epi32(s, _mm_set1_epi32(n - 1));
        if (mode == GfxAddress::Border) return _mm_or_si128(s, _mm_or_si128(below, above));
        return SelectI(above, _mm_set1_epi32(n - 1), _mm_andnot_si128(below, s));
    }
    alignas(16) float c[4];
    _mm_store_ps(c, coord);
    return _mm_setr_epi32(Gfx_TexelIndex(c[0], size, mode), Gfx_TexelIndex(c[1], size, mode),
                          Gfx_TexelIndex(c[2], size, mode), Gfx_TexelIndex(c[3], size, mode));
}

// Point samples at four coordinates, channels red, green, blue, alpha.
KK_LANES void Sample(const GfxSpanKernel& k, const Lanes& t, F4 u, F4 v, F4 out[4]) {
    if (!k.texels) {
        out[0] = out[1] = out[2] = out[3] = _mm_setzero_ps();
        return;
    }
    const I4 x = Address(u, k.texWidth, k.addressU);
    const I4 y = Address(v, k.texHeight, k.addressV);
    const I4 border = _mm_or_si128(x, y); // negative where either index is the border's
    alignas(16) int32_t xs[4], ys[4];
    _mm_store_si128(reinterpret_cast<I4*>(xs), x);
    _mm_store_si128(reinterpret_cast<I4*>(ys), y);
    alignas(16) uint32_t texel[4];
    for (int i = 0; i < 4; ++i) {
        // Border lanes read texel (0, 0) and take the border colour below.
        const size_t at = (xs[i] | ys[i]) < 0
                              ? 0
                              : static_cast<size_t>(ys[i]) * k.texPitch + static_cast<size_t>(xs[i]) * 4;
        std::memcpy(&texel[i], k.texels + at, 4);
    }
    I4 packed = _mm_load_si128(reinterpret_cast<const I4*>(texel));
    if (k.texBgra) packed = SwapRedBlue(packed);
    Unpack(packed, out);
    if (k.addressU == GfxAddress::Border || k.addressV == GfxAddress::Border) {
        const F4 mask = _mm_castsi128_ps(_mm_srai_epi32(border, 31));
        for (int c = 0; c < 4; ++c)
            out[c] = Select(mask, t.border[c], out[c]);
    }
}

// ---- output merger ----

// Blend factors of one side for the colour channels (0-2) and alpha (3).
KK_LANES void Factors(GfxBlend colour, GfxBlend alpha, const F4 src[4], const F4 dst[4], const Lanes& t,
                      F4 out[4]) {
    switch (colour) {
    case GfxBlend::One:
        out[0] = out[1] = out[2] = Splat(1.0f);
        break;
    case GfxBlend::SrcColour:
        out[0] = src[0], out[1] = src[1], out[2] = src[2];
        break;
    case GfxBlend::InvSrcColour:
        out[0] = OneMinus(src[0]), out[1] = OneMinus(src[1]), out[2] = OneMinus(src[2]);
        break;
    case GfxBlend::SrcAlpha:
        out[0] = out[1] = out[2] = src[3];
        break;
    case GfxBlend::InvSrcAlpha:
        out[0] = out[1] = out[2] = OneMinus(src[3]);
        break;
    case GfxBlend::DestAlpha:
        out[0] = out[1] = out[2] = dst[3];
        break;
    case GfxBlend::InvDestAlpha:
        out[0] = out[1] = out[2] = OneMinus(dst[3]);
        break;
    case GfxBlend::DestColour:
        out[0] = dst[0], out[1] = dst[1], out[2] = dst[2];
        break;
    case GfxBlend::InvDestColour:
        out[0] = OneMinus(dst[0]), out[1] = OneMinus(dst[1]), out[2] = OneMinus(dst[2]);
        break;
    case GfxBlend::SrcAlphaSat: // std::min(src alpha, 1 - dest alpha)
        out[0] = out[1] = out[2] = _mm_min_ps(OneMinus(dst[3]), src[3]);
        break;
    case GfxBlend::BlendFactor:
        out[0] = t.factor[0], out[1] = t.factor[1], out[2] = t.factor[2];
        break;
    case GfxBlend::InvBlendFactor:
        out[0] = t.invFactor[0], out[1] = t.invFactor[1], out[2] = t.invFactor[2];
        break;
    default:
        out[0] = out[1] = out[2] = _mm_setzero_ps();
        break;
    }
    switch (alpha) {
    case GfxBlend::One:
    case GfxBlend::SrcAlphaSat:
        out[3] = Splat(1.0f);
        break;
    case GfxBlend::SrcColour:
    case GfxBlend::SrcAlpha:
        out[3] = src[3];
        break;
    case GfxBlend::InvSrcColour:
    case GfxBlend::InvSrcAlpha:
        out[3] = OneMinus(src[3]);
        break;
    case GfxBlend::DestColour:
    case GfxBlend::DestAlpha:
        out[3] = dst[3];
        break;
    case GfxBlend::InvDestColour:
    case GfxBlend::InvDestAlpha:
        out[3] = OneMinus(dst[3]);
        break;
    case GfxBlend::BlendFactor:
        out[3] = t.factor[3];
        break;
    case GfxBlend::InvBlendFactor:
        out[3] = t.invFactor[3];
        break;
    default:
        out[3] = _mm_setzero_ps();
        break;
    }
}

KK_LANES F4 Combine(GfxBlendOp op, F4 s, F4 fs, F4 d, F4 fd) {
    switch (op) {
    case GfxBlendOp::Add:
        return _mm_add_ps(_mm_mul_ps(s, fs), _mm_mul_ps(d, fd));
    case GfxBlendOp::Subtract:
        return _mm_sub_ps(_mm_mul_ps(s, fs), _mm_mul_ps(d, fd));
    case GfxBlendOp::RevSubtract:
        return _mm_sub_ps(_mm_mul_ps(d, fd), _mm_mul_ps(s, fs));
    case GfxBlendOp::Min: // std::min(s, d) and std::max(s, d), operand for operand
        return _mm_min_ps(d, s);
    case GfxBlendOp::Max:
        return _mm_max_ps(d, s);
    }
    return s;
}

// The colour of four fragments merged into the four pixels at `pixels`;
// lanes outside `alive` keep their pixel.
KK_LANES void Merge(const GfxSpanKernel& k, const Lanes& t, const F4 colour[4], F4 alive, uint8_t* pixels) {
    const GfxRenderTargetBlend& b = k.blend;
    const I4 stored = _mm_loadu_si128(reinterpret_cast<const I4*>(pixels));
    F4 src[4], out[4];
    for (int c = 0; c < 4; ++c)
        src[c] = Clamp01(colour[c]);
    // Under the usual blend an opaque source replaces the destination
    // exactly (s * 1 + d * 0 = s), so the destination need not be read.
    const bool opaque =
        t.opaqueReplaces && _mm_movemask_ps(_mm_andnot_ps(_mm_cmpeq_ps(src[3], Splat(1.0f)), alive)) == 0;
    if (b.enable && !opaque) {
        F4 dst[4], fs[4], fd[4];
        Unpack(k.targetBgra ? SwapRedBlue(stored) : stored, dst);
        Factors(b.src, b.srcAlpha, src, dst, t, fs);
        Factors(b.dest, b.destAlpha, src, dst, t, fd);
        for (int c = 0; c < 3; ++c)
            out[c] = Combine(b.op, src[c], fs[c], dst[c], fd[c]);
        out[3] = Combine(b.opAlpha, src[3], fs[3], dst[3], fd[3]);
    } else {
        for (int c = 0; c < 4; ++c)
            out[c] = src[c];
    }
    I4 packed = _mm_or_si128(ToByte(out[0]), _mm_slli_epi32(ToByte(out[1]), 8));
    packed = _mm_or_si128(
        packed, _mm_or_si128(_mm_slli_epi32(ToByte(out[2]), 16), _mm_slli_epi32(ToByte(out[3]), 24)));
    if (k.targetBgra) packed = SwapRedBlue(packed);
    // Bytes of the channels the write mask leaves alone, in the target's order.
    uint32_t kept = 0;
    const int shift[4] = {k.targetBgra ? 16 : 0, 8, k.targetBgra ? 0 : 16, 24};
    for (int c = 0; c < 4; ++c)
        if (!(b.writeMask & (1u << c))) kept |= 0xFFu << shift[c];
    const I4 keep = _mm_or_si128(_mm_xor_si128(_mm_castps_si128(alive), _mm_set1_epi32(-1)),
                                 _mm_set1_epi32(static_cast<int>(kept)));
    _mm_storeu_si128(reinterpret_cast<I4*>(pixels), SelectI(keep, stored, packed));
}

// The depth of four fragments at the buffer's own 24-bit precision,
// computed in double as the general path does.
KK_LANES I4 DepthValue(const GfxSpanKernel& k, F4 z) {
    if (!k.depthClip) {
        // std::clamp(z, lo, hi): z < lo ? lo : (hi < z ? hi : z)
        const F4 lo = Splat(k.depthLo), hi = Splat(k.depthHi);
        z = Select(_mm_cmplt_ps(z, lo), lo, Select(_mm_cmplt_ps(hi, z), hi, z));
    }
    const F4 c = Clamp01(z);
    const __m128d scale = _mm_set1_pd(16777215.0), half = _mm_set1_pd(0.5);
    const __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(c), scale), half);
    const __m128d hi = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(c, c)), scale), half);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
}

// Lanes whose depth passes against the stored 24 bits (both below 2^24, so
// signed compares serve).
KK_LANES I4 DepthPasses(GfxComparison func, I4 value, I4 stored) {
    const I4 all = _mm_set1_epi32(-1);
    switch (func) {
    case GfxComparison::Never:
        return _mm_setzero_si128();
    case GfxComparison::Less:
        return _mm_cmplt_epi32(value, stored);
    case GfxComparison::Equal:
        return _mm_cmpeq_epi32(value, stored);
    case GfxComparison::LessEqual:
        return _mm_xor_si128(_mm_cmpgt_epi32(value, stored), all);
    case GfxComparison::Greater:
        return _mm_cmpgt_epi32(value, stored);
    case GfxComparison::NotEqual:
        return _mm_xor_si128(_mm_cmpeq_epi32(value, stored), all);
    case GfxComparison::GreaterEqual:
        return _mm_xor_si128(_mm_cmplt_epi32(value, stored), all);
    case GfxComparison::Always:
        break;
    }
    return all;
}

// ---- four fragments ----

// Shades the fragments of four neighbouring pixels whose weights (edge
// value / area) are l; lanes outside `covered` are left alone. `pixels`
// and `depth` point at four texels each.
KK_LANES void ShadeFour(const GfxSpanKernel& k, const Lanes& t, const F4 l[3], F4 covered, uint8_t* pixels,
                        uint8_t* depth) {
    F4 alive = covered;
    I4 depthValue = _mm_setzero_si128(), depthStored = _mm_setzero_si128();
    if (k.depth) {
        F4 z = _mm_add_ps(_mm_mul_ps(l[0], t.z[0]), _mm_mul_ps(l[1], t.z[1]));
        depthValue = DepthValue(k, _mm_add_ps(z, _mm_mul_ps(l[2], t.z[2])));
        depthStored = _mm_loadu_si128(reinterpret_cast<const I4*>(depth));
        const I4 stored24 = _mm_and_si128(depthStored, _mm_set1_epi32(0x00FFFFFF));
        alive = _mm_and_ps(alive, _mm_castsi128_ps(DepthPasses(k.depthFunc, depthValue, stored24)));
        if (_mm_movemask_ps(alive) == 0) return;
    }
    F4 q[3] = {l[0], l[1], l[2]};
    if (!k.affine) {
        F4 s = _mm_setzero_ps();
        for (int e = 0; e < 3; ++e)
            s = _mm_add_ps(s, q[e] = _mm_mul_ps(l[e], t.invW[e]));
        for (F4& qe : q)
            qe = _mm_div_ps(qe, s);
    }
    F4 colour[4];
    if (t.grey) {
        colour[0] = colour[1] = colour[2] = colour[3] = Interpolate(q, t, 0);
    } else {
        for (int c = 0; c < 4; ++c)
            colour[c] = Interpolate(q, t, c);
    }
    if (k.textured) {
        F4 texel[4];
        Sample(k, t, Interpolate(q, t, 4), Interpolate(q, t, 5), texel);
        for (int c = 0; c < 4; ++c)
            colour[c] = _mm_mul_ps(texel[c], colour[c]);
    }
    if (k.fog) {
        const F4 f = Interpolate(q, t, 6);
        for (int c = 0; c < 3; ++c)
            colour[c] = _mm_add_ps(colour[c], _mm_mul_ps(_mm_sub_ps(t.fogColour[c], colour[c]), f));
    }
    if (k.alphaTest) alive = _mm_and_ps(alive, _mm_cmpgt_ps(colour[3], t.alphaRef));
    if (_mm_movemask_ps(alive) == 0) return;
    if (k.depth && k.depthWrite) {
        const I4 stencil = _mm_and_si128(depthStored, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
        _mm_storeu_si128(reinterpret_cast<I4*>(depth),
                         SelectI(_mm_castps_si128(alive), _mm_or_si128(stencil, depthValue), depthStored));
    }
    if (!(k.blend.writeMask & 0xF)) return;
    // Under the usual blend a source of alpha 0 gives back the destination
    // exactly (s * 0 + d * 1 = d, and d rounds back to its own byte).
    if (t.clearKeeps && _mm_movemask_ps(_mm_and_ps(alive, _mm_cmpgt_ps(colour[3], _mm_setzero_ps()))) == 0)
        return;
    Merge(k, t, colour, alive, pixels);
}

// Edge values of four neighbouring pixels as doubles: exact below 2^53, and
// a double holding an integer rounds to float once, as the integer does.
struct EdgeLanes {
    __m128d lo, hi, step;
    KK_LANES void Start(int64_t w, int64_t stepX) {
        const double base = static_cast<double>(w), s = static_cast<double>(stepX);
        lo = _mm_setr_pd(base, base + s);
        hi = _mm_setr_pd(base + 2.0 * s, base + 3.0 * s);
        step = _mm_set1_pd(4.0 * s);
    }
    KK_LANES F4 Weight(F4 invArea) const {
        return _mm_mul_ps(_mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)), invArea);
    }
    KK_LANES void Advance() {
        lo = _mm_add_pd(lo, step);
        hi = _mm_add_pd(hi, step);
    }
};

void ShadeSpan(const GfxSpanKernel& k, const Lanes& t, const int64_t stepX[3], const GfxSpan& span) {
    EdgeLanes edges[3];
    for (int e = 0; e < 3; ++e)
        edges[e].Start(span.w[e], stepX[e]);
    uint8_t* pixels =
        k.target + static_cast<size_t>(span.y) * k.targetPitch + static_cast<size_t>(span.x0) * 4;
    uint8_t* depth =
        k.depth ? k.depth + static_cast<size_t>(span.y) * k.depthPitch + static_cast<size_t>(span.x0) * 4
                : nullptr;
    const F4 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    int left = span.x1 - span.x0 + 1;
    for (; left >= 4; left -= 4) {
        const F4 l[3] = {edges[0].Weight(t.invArea), edges[1].Weight(t.invArea), edges[2].Weight(t.invArea)};
        ShadeFour(k, t, l, all, pixels, depth);
        for (EdgeLanes& e : edges)
            e.Advance();
        pixels += 16;
        if (depth) depth += 16;
    }
    if (left == 0) return;
    // The end of a span may be the end of the target: shade a copy.
    const F4 l[3] = {edges[0].Weight(t.invArea), edges[1].Weight(t.invArea), edges[2].Weight(t.invArea)};
    const size_t bytes = static_cast<size_t>(left) * 4;
    alignas(16) uint8_t pixelCopy[16] = {}, depthCopy[16] = {};
    std::memcpy(pixelCopy, pixels, bytes);
    if (depth) std::memcpy(depthCopy, depth, bytes);
    const F4 covered = _mm_cmplt_ps(_mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), Splat(static_cast<float>(left)));
    ShadeFour(k, t, l, covered, pixelCopy, depth ? depthCopy : nullptr);
    std::memcpy(pixels, pixelCopy, bytes);
    if (depth) std::memcpy(depth, depthCopy, bytes);
}

} // namespace

bool Gfx_ResolveSpanKernel(const GfxFragmentPath& path, const GfxRasterState& raster, GfxSpanKernel& k) {
    if (!path.spans || !path.constants) return false;
    const bool textured = path.pixel == Gfx_BuiltinPixelProgram(GfxBuiltinShader::TexturedD);
    if (!textured && path.pixel != Gfx_BuiltinPixelProgram(GfxBuiltinShader::ColourC)) return false;
    const GfxOutputState& o = path.output;
    const GfxFormat format = o.target.format;
    if (!o.target.level || (format != GfxFormat::R8G8B8A8_UNorm && format != GfxFormat::B8G8R8A8_UNorm))
        return false;
    k = GfxSpanKernel();
    k.textured = textured;
    // The pixel material: fog switch and colour, alpha-test switch and reference.
    const uint8_t* material = path.constants->ps0;
    int32_t fog, alphaTest;
    std::memcpy(&fog, material, 4);
    std::memcpy(k.fogColour, material + 4, 12);
    std::memcpy(&alphaTest, material + 16, 4);
    std::memcpy(&k.alphaRef, material + 20, 4);
    k.fog = fog != 0;
    k.alphaTest = alphaTest != 0;
    if (textured) {
        const CGfxTexture2D* texture = path.unit.texture;
        const GfxFormat texFormat = texture ? texture->GetDesc().format : GfxFormat::Unknown;
        if (texFormat == GfxFormat::R8G8B8A8_UNorm || texFormat == GfxFormat::B8G8R8A8_UNorm) {
            const GfxMipLevel& level = texture->Level(0);
            if (level.width == 0 || level.height == 0) return false;
            k.texels = level.texels.data();
            k.texWidth = level.width;
            k.texHeight = level.height;
            k.texPitch = level.rowPitch;
            k.texBgra = texFormat == GfxFormat::B8G8R8A8_UNorm;
        }
        k.addressU = path.unit.sampler.addressU;
        k.addressV = path.unit.sampler.addressV;
        std::copy(path.unit.sampler.borderColour, path.unit.sampler.borderColour + 4, k.border);
    }
    k.target = o.target.level->texels.data();
    k.targetPitch = o.target.level->rowPitch;
    k.targetBgra = format == GfxFormat::B8G8R8A8_UNorm;
    k.blend = o.blend;
    std::copy(o.blendFactor, o.blendFactor + 4, k.blendFactor);
    if (o.depth && o.depthEnable) {
        k.depth = o.depth->texels.data();
        k.depthPitch = o.depth->rowPitch;
        k.depthWrite = o.depthWrite;
        k.depthFunc = o.depthFunc;
    }
    k.depthClip = raster.depthClip;
    k.depthLo = std::min(raster.viewport.minDepth, raster.viewport.maxDepth);
    k.depthHi = std::max(raster.viewport.minDepth, raster.viewport.maxDepth);
    return true;
}

void Gfx_ShadeSpans(const GfxSpanKernel& k, const GfxSpanTriangle& tri, const GfxSpan* spans, size_t count) {
    Lanes t;
    for (int e = 0; e < 3; ++e) {
        for (int i = 0; i < kGfxVaryings; ++i)
            t.v[e][i] = Splat(tri.v[e][i]);
        t.z[e] = Splat(tri.z[e]);
        t.invW[e] = Splat(tri.invW[e]);
    }
    t.invArea = Splat(tri.invArea);
    for (int c = 0; c < 3; ++c)
        t.fogColour[c] = Splat(k.fogColour[c]);
    t.alphaRef = Splat(k.alphaRef);
    for (int c = 0; c < 4; ++c) {
        t.border[c] = Splat(k.border[c]);
        t.factor[c] = Splat(k.blendFactor[c]);
        t.invFactor[c] = Splat(1.0f - k.blendFactor[c]);
    }
    t.grey = true;
    for (int e = 0; e < 3; ++e)
        for (int c = 1; c < 4; ++c) // bit for bit: -0 and 0 interpolate differently
            t.grey = t.grey && std::memcmp(&tri.v[e][c], &tri.v[e][0], sizeof(float)) == 0;
    const GfxRenderTargetBlend& b = k.blend;
    t.clearKeeps =
        b.enable && b.op == GfxBlendOp::Add && b.opAlpha == GfxBlendOp::Add && b.src == GfxBlend::SrcAlpha &&
        b.dest == GfxBlend::InvSrcAlpha &&
        (b.srcAlpha == GfxBlend::SrcAlpha || b.srcAlpha == GfxBlend::One || b.srcAlpha == GfxBlend::Zero) &&
        (b.destAlpha == GfxBlend::InvSrcAlpha || b.destAlpha == GfxBlend::One);
    t.opaqueReplaces = t.clearKeeps && b.destAlpha == GfxBlend::InvSrcAlpha && b.srcAlpha != GfxBlend::Zero;
    GfxSpanKernel kernel = k;
    kernel.affine = tri.affine;
    for (size_t i = 0; i < count; ++i)
        ShadeSpan(kernel, t, tri.stepX, spans[i]);
}

#else // no SSE2: every draw takes the general path

bool Gfx_ResolveSpanKernel(const GfxFragmentPath&, const GfxRasterState&, GfxSpanKernel&) {
    return false;
}

void Gfx_ShadeSpans(const GfxSpanKernel&, const GfxSpanTriangle&, const GfxSpan*, size_t) {}

#endif
