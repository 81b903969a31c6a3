// The interpreter's instructions on resources and views: the sample,
// gather and load forms, resinfo and the other queries, the view loads,
// stores and atomics, and the evaluation of pixel inputs away from the
// pixel centre.
// What must stay true: the runner binds 2-D textures of float texels and
// nothing else, so only a 2-D texture declared with a float return type
// reads what is bound; every other declared kind (1-D, 3-D, cube, array,
// multisampled, buffer, raw, structured) and every slot left unbound reads
// 0, as the device gives an unbound slot, and views, which the runner never
// binds, read 0, drop their stores and leave atomics undone.
#include "platform/Graphics/GfxBytecodeLanes.h"
#include "platform/Graphics/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The lanes of a source's component as floats.
void BcLanesOf(const uint32_t* file, const GfxBcStep& s, int i, int component, float out[4]) {
    const BcVec v = BcModify(s, i, BcLoad(file + s.src[i] * 16 + s.swizzle[i][component] * 4));
    _mm_storeu_si128(reinterpret_cast<BcVec*>(out), v);
}

void BcWordsOf(const uint32_t* file, const GfxBcStep& s, int i, int component, uint32_t out[4]) {
    std::memcpy(out, file + s.src[i] * 16 + s.swizzle[i][component] * 4, 16);
}

// A signed offset of a gather's offset register: its low 6 bits.
int BcOffset6(uint32_t word) {
    const int v = static_cast<int>(word & 0x3F);
    return v >= 32 ? v - 64 : v;
}

} // namespace

void CGfxBcMachine::Sample(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units) {
    // The usual sample: a 2-D texture the runner can bind, in a quad; its
    // texels stored four lanes at a time.
    if (!s.plain || !m_quad) {
        Resource(s, mask, units);
        return;
    }
    uint32_t* const file = m_file.data();
    const GfxSamplerSetup& setup = *Sampler(units, s.resource, s.sampler);
    const uint32_t* coordinates = file + s.src[0] * 16;
    alignas(16) float u[4], v[4], texel[4][4] = {};
    _mm_store_si128(reinterpret_cast<BcVec*>(u), BcModify(s, 0, BcLoad(coordinates + s.swizzle[0][0] * 4)));
    _mm_store_si128(reinterpret_cast<BcVec*>(v), BcModify(s, 0, BcLoad(coordinates + s.swizzle[0][1] * 4)));
    if (!s.offset[0] && !s.offset[1]) {
        static const GfxSampleLod kImplicit;
        if (setup.levelZero)
            Gfx_SampleQuad(setup, u, v, mask, texel);
        else
            Gfx_SampleQuadLod(setup, u, v, kImplicit, mask, texel);
    } else {
        GfxSampleLod lod;
        lod.offset[0] = s.offset[0], lod.offset[1] = s.offset[1];
        Gfx_SampleQuadLod(setup, u, v, lod, mask, texel);
    }
    for (int j = 0; j < s.count; ++j)
        BcStore(s, file, j, BcAsI(_mm_load_ps(texel[s.texelSwizzle[s.comp[j]]])), mask);
}

void CGfxBcMachine::Resource(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units) {
    uint32_t* const file = m_file.data();
    const uint32_t op = s.kind;
    // The result before the resource operand's swizzle: texel[component][lane].
    alignas(16) float texel[4][4] = {};
    const bool texture = !s.view && s.resource < kGfxTextureUnits && s.dimension == kGfxBcDimTexture2D &&
                         m_program.resources[s.resource].floats;
    const GfxSamplerSetup* setup = texture ? Sampler(units, s.resource, s.sampler) : nullptr;
    if (setup && !setup->texture) setup = nullptr;
    alignas(16) float u[4], v[4];
    BcLanesOf(file, s, 0, 0, u);
    BcLanesOf(file, s, 0, 1, v);
    GfxSampleLod lod;
    lod.offset[0] = s.offset[0], lod.offset[1] = s.offset[1];
    bool swizzled = true; // the resource operand's swizzle picks the components
    switch (op) {
    case 69: case 72: case 73: case 74: { // sample, sample_l, sample_d, sample_b
        if (!setup) break;
        if (op == 72) {
            lod.kind = GfxSampleLod::Explicit;
            BcLanesOf(file, s, 1, 0, lod.lod);
        } else if (op == 74) {
            BcLanesOf(file, s, 1, 0, lod.bias);
        } else if (op == 73) {
            lod.kind = GfxSampleLod::Gradients;
            BcLanesOf(file, s, 1, 0, lod.dudx);
            BcLanesOf(file, s, 1, 1, lod.dvdx);
            BcLanesOf(file, s, 2, 0, lod.dudy);
            BcLanesOf(file, s, 2, 1, lod.dvdy);
        }
        // A vertex has no quad to take derivatives from: it reads level 0.
        if (!m_quad && lod.kind == GfxSampleLod::Implicit) lod.kind = GfxSampleLod::Zero;
        Gfx_SampleQuadLod(*setup, u, v, lod, mask, texel);
        break;
    }
    case 70: case 71: { // sample_c, sample_c_lz: the comparison in red
        if (!setup) break;
        float reference[4];
        BcLanesOf(file, s, 1, 0, reference);
        if (op == 71 || !m_quad) lod.kind = GfxSampleLod::Zero;
        Gfx_SampleCompareQuad(*setup, u, v, reference, lod, mask, texel[0]);
        break;
    }
    case 108: // lod: the clamped and the raw level of detail
        if (!setup) break;
        Gfx_SampleLevelOfDetail(*setup, u, v, lod, texel[0], texel[1]);
        swizzled = true;
        break;
    case 109: case 126: case 127: case 128: { // gather4, gather4_c, gather4_po, gather4_po_c
        if (!setup) break;
        int offsets[4][2];
        uint32_t ox[4] = {}, oy[4] = {};
        const bool programmable = op == 127 || op == 128;
        if (programmable) {
            BcWordsOf(file, s, 1, 0, ox);
            BcWordsOf(file, s, 1, 1, oy);
        }
        for (int lane = 0; lane < 4; ++lane) {
            offsets[lane][0] = programmable ? BcOffset6(ox[lane]) : s.offset[0];
            offsets[lane][1] = programmable ? BcOffset6(oy[lane]) : s.offset[1];
        }
        float reference[4];
        const bool compare = op == 126 || op == 128;
        if (compare) BcLanesOf(file, s, op == 128 ? 2 : 1, 0, reference);
        Gfx_GatherQuad(*setup, u, v, offsets, s.channel, compare ? reference : nullptr, mask, texel);
        break;
    }
    case 45: { // ld: integer texel coordinates and level (in w), out of range reading 0
        if (!setup) break;
        uint32_t x[4], y[4], mip[4];
        BcWordsOf(file, s, 0, 0, x);
        BcWordsOf(file, s, 0, 1, y);
        BcWordsOf(file, s, 0, 3, mip);
        const CGfxTexture2D& t = *setup->texture;
        for (int lane = 0; lane < 4; ++lane) {
            if (!(mask & (1u << lane)) || mip[lane] >= t.LevelCount()) continue;
            const GfxMipLevel& level = t.Level(mip[lane]);
            const int64_t tx = static_cast<int64_t>(BcI(x[lane])) + s.offset[0];
            const int64_t ty = static_cast<int64_t>(BcI(y[lane])) + s.offset[1];
            if (tx < 0 || ty < 0 || tx >= level.width || ty >= level.height) continue;
            uint32_t bytes;
            std::memcpy(&bytes, &level.texels[static_cast<size_t>(ty) * level.rowPitch + static_cast<size_t>(tx) * 4], 4);
            const int order[4] = {setup->bgra ? 2 : 0, 1, setup->bgra ? 0 : 2, 3};
            for (int c = 0; c < 4; ++c)
                texel[c][lane] = static_cast<float>((bytes >> (8 * order[c])) & 0xFFu) / 255.0f;
        }
        break;
    }
    case 61: { // resinfo: width, height, depth or array size, levels
        if (!setup) break;
        uint32_t mip[4];
        BcWordsOf(file, s, 0, 0, mip);
        const uint32_t kind = s.control & 3; // 0 float, 1 reciprocal float, 2 integer
        const CGfxTexture2D& t = *setup->texture;
        for (int lane = 0; lane < 4; ++lane) {
            const uint32_t levels = t.LevelCount();
            uint32_t size[3] = {0, 0, 0};
            if (mip[lane] < levels) {
                size[0] = std::max(1u, t.GetDesc().width >> mip[lane]);
                size[1] = std::max(1u, t.GetDesc().height >> mip[lane]);
            }
            for (int c = 0; c < 3; ++c) {
                const float f = static_cast<float>(size[c]);
                texel[c][lane] = kind == 2 ? BcF(size[c]) : kind == 1 ? (size[c] ? 1.0f / f : 0.0f) : f;
            }
            texel[3][lane] = kind == 2 ? BcF(levels) : static_cast<float>(levels);
        }
        break;
    }
    case 111: { // sampleinfo: one sample for the rasteriser, none for a texture
        const uint32_t count = s.resource == 0xFF ? 1u : 0u;
        for (int lane = 0; lane < 4; ++lane)
            texel[0][lane] = (s.control & 1) ? BcF(count) : static_cast<float>(count);
        break;
    }
    case 203: case 204: case 205: { // eval_snapped, eval_sample_index, eval_centroid
        // One sample per pixel: the sample and the centroid are the centre;
        // a snapped offset moves the evaluation by sixteenths of a pixel.
        const uint32_t reg = s.src[0] - m_program.FirstInput();
        uint32_t ox[4] = {}, oy[4] = {};
        if (op == 203) {
            BcWordsOf(file, s, 1, 0, ox);
            BcWordsOf(file, s, 1, 1, oy);
        }
        uint32_t r[4][4] = {};
        for (int k = 0; k < 4; ++k) {
            const int component = s.swizzle[0][k];
            const uint32_t* value = file + s.src[0] * 16 + component * 4;
            const int16_t from = reg < kGfxBcMaxIo ? m_link[reg][component] : -1;
            const GfxBcPlanes* planes = m_quad ? m_quad->planes : nullptr;
            for (int lane = 0; lane < 4; ++lane) {
                r[k][lane] = value[lane];
                if (op != 203 || !planes || from < 0 || from >= planes->slots) continue;
                const uint8_t mode = m_program.interpolation[reg];
                if (mode == kGfxBcConstant) continue;
                const float dx = static_cast<float>(BcOffset6(ox[lane] << 2) >> 2) / 16.0f;
                const float dy = static_cast<float>(BcOffset6(oy[lane] << 2) >> 2) / 16.0f;
                float q[3], sum = 0.0f;
                for (int t = 0; t < 3; ++t) {
                    q[t] = planes->weight[t][lane] + planes->dx[t] * dx + planes->dy[t] * dy;
                    if (mode == kGfxBcPerspective) q[t] *= planes->invW[t];
                    sum += q[t];
                }
                float result = 0.0f;
                for (int t = 0; t < 3; ++t)
                    result += q[t] / sum * planes->values[t][from];
                r[k][lane] = BcU(result);
            }
        }
        Store(s, 0, r, mask);
        return;
    }
    default:
        // ld_ms, samplepos, bufinfo and every view instruction: nothing the
        // runner binds answers them, so they read 0 and write nothing.
        break;
    }
    uint32_t r[4][4];
    for (int k = 0; k < 4; ++k) {
        const int from = swizzled ? s.texelSwizzle[k] : k;
        for (int lane = 0; lane < 4; ++lane)
            r[k][lane] = BcU(texel[from][lane]);
    }
    Store(s, 0, r, mask);
}
