// The interpreter's four-lane helpers, shared by its files: register words
// read as floats or integers, a component's four lanes loaded with a
// source's modifiers, and a result stored saturated into the lanes of an
// execution mask. Only the interpreter's own files include this.
#pragma once

#include "platform/Graphics/GfxBytecode.h"

#include <bit>
#include <cstdint>

#include <emmintrin.h>

inline float BcF(uint32_t v) {
    return std::bit_cast<float>(v);
}
inline uint32_t BcU(float f) {
    return std::bit_cast<uint32_t>(f);
}
inline int32_t BcI(uint32_t v) {
    return static_cast<int32_t>(v);
}

using BcVec = __m128i;

[[gnu::always_inline]] inline BcVec BcLoad(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const BcVec*>(p));
}
[[gnu::always_inline]] inline __m128 BcAsF(BcVec v) {
    return _mm_castsi128_ps(v);
}
[[gnu::always_inline]] inline BcVec BcAsI(__m128 v) {
    return _mm_castps_si128(v);
}

// The lane masks of an execution mask.
#define BC_LANES(m) _mm_set_epi32((m) & 8 ? -1 : 0, (m) & 4 ? -1 : 0, (m) & 2 ? -1 : 0, (m) & 1 ? -1 : 0)
inline const BcVec kBcLaneMask[16] = {
    BC_LANES(0),  BC_LANES(1),  BC_LANES(2),  BC_LANES(3),  BC_LANES(4),  BC_LANES(5),
    BC_LANES(6),  BC_LANES(7),  BC_LANES(8),  BC_LANES(9),  BC_LANES(10), BC_LANES(11),
    BC_LANES(12), BC_LANES(13), BC_LANES(14), BC_LANES(15),
};
#undef BC_LANES

// Component k of source i over the four lanes, with the source's
// modifiers: on floats abs clears and neg flips the sign bit; on integers
// both are two's complement.
[[gnu::always_inline]] inline BcVec BcModify(const GfxBcStep& s, int i, BcVec v) {
    const uint8_t m = s.modifier[i];
    if (!m) return v;
    if (s.integer) {
        if (m & 1) {
            const BcVec sign = _mm_srai_epi32(v, 31);
            v = _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
        }
        if (m & 2) v = _mm_sub_epi32(_mm_setzero_si128(), v);
    } else {
        if (m & 1) v = _mm_and_si128(v, _mm_set1_epi32(0x7FFFFFFF));
        if (m & 2) v = _mm_xor_si128(v, _mm_set1_epi32(static_cast<int32_t>(0x80000000u)));
    }
    return v;
}

// Saturation as the scalar form: NaN and anything not above 0 give +0.
[[gnu::always_inline]] inline BcVec BcSaturateLanes(BcVec v) {
    const __m128 f = BcAsF(v);
    return BcAsI(_mm_and_ps(_mm_cmpgt_ps(f, _mm_setzero_ps()), _mm_min_ps(f, _mm_set1_ps(1.0f))));
}

// Writes component j of a result: saturated when asked, into the lanes of
// the execution mask only.
[[gnu::always_inline]] inline void BcStore(const GfxBcStep& s, uint32_t* file, int j, BcVec value, unsigned mask) {
    uint32_t* to = file + s.dstWord[j];
    if (s.saturate) value = BcSaturateLanes(value);
    if (mask != 0xF) {
        const BcVec keep = kBcLaneMask[mask];
        value = _mm_or_si128(_mm_and_si128(keep, value), _mm_andnot_si128(keep, BcLoad(to)));
    }
    _mm_storeu_si128(reinterpret_cast<BcVec*>(to), value);
}

// The lanes of a test of one component that are non-zero (nonZero) or
// zero, within the mask.
[[gnu::always_inline]] inline unsigned BcTest(const GfxBcStep& s, const uint32_t* file, unsigned mask) {
    const BcVec x = BcModify(s, 0, BcLoad(file + s.src[0] * 16 + s.swizzle[0][0] * 4));
    const unsigned zero = static_cast<unsigned>(_mm_movemask_ps(BcAsF(_mm_cmpeq_epi32(x, _mm_setzero_si128()))));
    return (s.nonZero ? ~zero : zero) & mask & 0xFu;
}

// Whether an instruction takes integer sources (its modifiers then act on
// integers) and whether its result is a float (saturation applies).
bool Gfx_BcIntegerSources(uint32_t op);
bool Gfx_BcFloatResult(uint32_t op);
// The roles of an instruction's operands after its destinations (v value,
// t resource or view, s sampler, u view written, l label, i pixel input;
// GfxBytecodeReader.cpp) and, in `dests`, how many destinations it has.
const char* Gfx_BcOperandRoles(uint32_t op, int* dests);
// The four-lane form of an instruction, null when it has none
// (GfxBytecodeRun.cpp).
GfxBcVectorFn Gfx_BcVectorForm(uint32_t op);
