// The shader interpreter: four lanes in step under an execution mask, so a
// pixel quad runs together and derivatives read the neighbouring lanes; a
// vertex runs in lane 0 alone. Registers hold raw 32-bit values; each
// instruction reads them as floats, integers or pairs of words holding a
// double, as its kind says.
// What must stay true: only registers the reader checked are touched (an
// indexed operand goes through a gather or scatter that checks its index
// lane by lane), a lane's results never depend on another lane except
// through derivatives, and every invocation ends within the instruction
// budget.
#include "platform/Graphics/GfxBytecodeLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Float to integer as the device converts: NaN gives 0, out-of-range
// values the nearest end.
int32_t BcFloatToInt(double f) {
    // NaN fails both range tests below, so it has to be caught first: casting it to an integer is
    // undefined. Values inside the range truncate toward zero, so -2.7 gives -2. The parameter is
    // a double because Doubles converts through here too, and a float widens to a double exactly.
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0) return INT32_MAX;
    if (f <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(f);
}
uint32_t BcFloatToUint(double f) {
    // Zero, negatives and NaN share one exit, so -0.5 gives 0. The limit 2^32 is exact as a
    // double, and 4294967295.5 still passes below it and truncates to 4294967295.
    if (std::isnan(f) || f <= 0.0) return 0;
    if (f >= 4294967296.0) return UINT32_MAX;
    return static_cast<uint32_t>(f);
}

// fmin/fmax as the C library computes them; the library call is only made
// where the operands tie or one is NaN, where it alone decides (the sign of
// a zero, a signalling NaN).
inline float BcMin(float x, float y) {
    // Both comparisons fail only for a tie or a NaN. BcMinMax calls this same function for such
    // lanes, so the vector and scalar forms agree there too.
    return x < y ? x : (y < x ? y : std::fmin(x, y));
}
inline float BcMax(float x, float y) {
    return x > y ? x : (y > x ? y : std::fmax(x, y));
}

// A float as a half's 16 bits, rounded to nearest even; NaN stays NaN and
// values past the half's range become infinities.
uint32_t BcHalfOf(float f) {
    const uint32_t x = BcU(f), sign = (x >> 16) & 0x8000u;
    const uint32_t magnitude = x & 0x7FFFFFFFu;
    // The payload of a NaN is dropped: whatever its low bits were, only the sign survives beside
    // 0x7E00.
    if (magnitude > 0x7F800000u) return sign | 0x7E00u;
    // This bound is 65520, halfway between 65504 and 65536, where rounding to even goes up.
    // Infinity itself lands here too, so the normal path at the end never sees a value that would
    // round into the infinity exponent.
    if (magnitude >= 0x477FF000u) return sign | 0x7C00u; // rounds past 65504
    if (magnitude < 0x38800000u) { // a half denormal (or 0)
        // Scaling by a power of two is exact here, so the value is rounded once. 2^-25 scales to
        // 0.5 and gives 0. A value just under 2^-14 can round up to 1024, which is 0x400, already
        // the encoding of the smallest normal half, so that carry needs no case of its own.
        const float scaled = std::fabs(f) * 16777216.0f; // 2^24: denormal halves step by 2^-24
        return sign | static_cast<uint32_t>(std::nearbyint(scaled));
    }
    // Thirteen bits are dropped. Adding 0xFFF carries anything above half, and the lowest kept bit
    // adds the one more that a tie needs, so exactly 0x1000 rounds up only when that bit is odd. A
    // carry out of the mantissa runs into the exponent, which is the right result.
    const uint32_t rounded = magnitude + 0xFFFu + ((magnitude >> 13) & 1u);
    // 0x38000000 is 112 << 23, the distance between the exponent biases 127 and 15. For 1.0,
    // 0x3F800000 + 0xFFF - 0x38000000 is 0x07800FFF, and shifting by 13 leaves 0x3C00.
    return sign | ((rounded - 0x38000000u) >> 13);
}

float BcFloatOfHalf(uint32_t h) {
    const uint32_t sign = (h & 0x8000u) << 16, exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    if (exponent == 0) {
        // A half denormal counts steps of 2^-24, and ten bits divided by a power of two stay exact
        // in a float. The sign is applied afterwards, so 0x8000 comes back as -0 and not as +0.
        const float v = static_cast<float>(mantissa) / 16777216.0f;
        return sign ? -v : v;
    }
    // A zero mantissa gives infinity here. Any other mantissa gives a NaN whose payload moves to
    // the top of the float's mantissa.
    if (exponent == 31) return BcF(sign | 0x7F800000u | (mantissa << 13));
    // Rebiasing by 112 turns 0x3C00, exponent 15, into exponent 127, which is 1.0.
    return BcF(sign | ((exponent + 112) << 23) | (mantissa << 13));
}

uint32_t BcReverseBits(uint32_t x) {
    // Neighbouring bits are swapped first, then pairs, nibbles, bytes and finally the two halves.
    // An input of 1 ends as 0x80000000.
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
    x = ((x >> 8) & 0x00FF00FFu) | ((x & 0x00FF00FFu) << 8);
    return (x >> 16) | (x << 16);
}

uint32_t BcFirstBitHigh(uint32_t x) {
    // The position is counted from the top bit: 0x80000000 gives 0 and 1 gives 31. Zero is handled
    // apart because countl_zero would return 32, where the result for no bit found is all ones.
    return x ? static_cast<uint32_t>(std::countl_zero(x)) : ~0u;
}
uint32_t BcFirstBitLow(uint32_t x) {
    return x ? static_cast<uint32_t>(std::countr_zero(x)) : ~0u;
}
uint32_t BcFirstBitSigned(uint32_t x) {
    // For a negative value the highest bit that differs from the sign is wanted, hence the
    // inversion: -2 becomes 1 and gives 31. Both 0 and -1 have no such bit and give all ones.
    return BcFirstBitHigh(BcI(x) < 0 ? ~x : x);
}
uint32_t BcBitFieldExtract(uint32_t width, uint32_t offset, uint32_t x, bool sign) {
    // Only the low five bits of width and offset count, so a width of 32 acts as 0 and returns 0.
    // The early return also keeps the shifts by 32 - width below 32.
    width &= 31, offset &= 31;
    if (width == 0) return 0;
    if (width + offset < 32) {
        // The field is pushed against the top bit and brought down again, so the second shift can
        // extend its sign. Width 8 at offset 4 shifts left by 20 and then right by 24.
        const uint32_t up = x << (32 - (width + offset));
        return sign ? static_cast<uint32_t>(BcI(up) >> (32 - width)) : up >> (32 - width);
    }
    // The field reaches or passes bit 31, so shifting by the offset already leaves just its bits,
    // and in the signed form the arithmetic shift copies bit 31.
    return sign ? static_cast<uint32_t>(BcI(x) >> offset) : x >> offset;
}
uint32_t BcBitFieldInsert(uint32_t width, uint32_t offset, uint32_t insert, uint32_t base) {
    width &= 31, offset &= 31;
    // The mask is built in 64 bits and the cast drops whatever lies above bit 31. Width 4 at
    // offset 8 gives 0xF00; width 0 gives an empty mask, so the base comes back unchanged.
    const uint32_t field = static_cast<uint32_t>(((uint64_t{1} << width) - 1) << offset);
    return ((insert << offset) & field) | (base & ~field);
}
uint32_t BcMaskedSad(uint32_t reference, uint32_t source, uint32_t accumulate) {
    // The sum is kept in 64 bits so that an accumulator near the top can be seen to pass
    // UINT32_MAX and is held there instead of wrapping.
    uint64_t sum = accumulate;
    for (int b = 0; b < 32; b += 8) {
        const int r = static_cast<int>((reference >> b) & 0xFF), s = static_cast<int>((source >> b) & 0xFF);
        // A zero byte in the reference masks its position out: a reference of 0x00FF0000 compares
        // only the third byte.
        if (r) sum += static_cast<uint64_t>(std::abs(r - s));
    }
    return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

// Applies one instruction's function to every component a destination
// writes, over all four lanes; `src` are the sources' blocks.
template <class F>
inline void BcMap(const GfxBcStep& s, const uint32_t* const src[4], uint32_t r[4][4], F f) {
    // Components that are not needed keep what the caller put in r, which Scalar sets to 0. All
    // four lanes are computed whatever the execution mask is, since Store later drops the lanes
    // that are not running.
    for (int k = 0; k < 4; ++k) {
        if (!((s.need >> k) & 1)) continue;
        const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
        const uint32_t* b = src[1] + s.swizzle[1][k] * 4;
        const uint32_t* c = src[2] + s.swizzle[2][k] * 4;
        for (int lane = 0; lane < 4; ++lane)
            r[k][lane] = f(a[lane], b[lane], c[lane]);
    }
}

// ---- four lanes at once ----
// The float operations below give exactly the bytes of their scalar forms:
// SSE arithmetic, comparisons and square roots are the IEEE single
// operations the scalar code performs, a multiply and an add stay two
// roundings, and anything whose scalar form decides a tie or a NaN in a
// library call (min and max) runs scalar whenever such a lane occurs.

[[gnu::always_inline]] inline BcVec BcSource(const GfxBcStep& s, const uint32_t* const block[3], int i, int k) {
    return BcModify(s, i, BcLoad(block[i] + s.swizzle[i][k] * 4));
}

// Min and max: the comparison decides every lane that has no tie and no
// NaN, the scalar form the others.
template <bool Min> [[gnu::always_inline]] inline BcVec BcMinMax(BcVec x, BcVec y) {
    const __m128 fx = BcAsF(x), fy = BcAsF(y);
    const __m128 xFirst = Min ? _mm_cmplt_ps(fx, fy) : _mm_cmpgt_ps(fx, fy);
    const __m128 yFirst = Min ? _mm_cmplt_ps(fy, fx) : _mm_cmpgt_ps(fy, fx);
    const BcVec out = BcAsI(_mm_or_ps(_mm_and_ps(xFirst, fx), _mm_andnot_ps(xFirst, fy)));
    // A lane is settled when one strict comparison holds. A single tie or NaN sends all four lanes
    // through the scalar form, which gives the settled lanes the same answer again.
    if (_mm_movemask_ps(_mm_or_ps(xFirst, yFirst)) == 0xF) return out;
    alignas(16) float a[4], b[4];
    _mm_store_ps(a, fx);
    _mm_store_ps(b, fy);
    for (int lane = 0; lane < 4; ++lane)
        a[lane] = Min ? BcMin(a[lane], b[lane]) : BcMax(a[lane], b[lane]);
    return BcAsI(_mm_load_ps(a));
}

// One function over the four lanes of every component the instruction
// writes (a source it does not have reads the zero block), stored as it
// is made where no later component reads an earlier one.
template <class F> [[gnu::always_inline]] inline void BcEach(const GfxBcStep& s, uint32_t* file, unsigned mask, F f) {
    const uint32_t* const base = file;
    // With every lane running, no modifier and no clamp, a result can go straight to its register
    // without blending. The `fuse` condition matters for an instruction such as a mov of r0.yx
    // into r0.xy: storing x at once would make y read the new x.
    if (mask == 0xF && !s.modified && s.fuse && !s.saturate) { // the usual instruction
        for (int j = 0; j < s.count; ++j)
            _mm_storeu_si128(
                reinterpret_cast<BcVec*>(file + s.dstWord[j]),
                f(BcLoad(base + s.srcWord[0][j]), BcLoad(base + s.srcWord[1][j]), BcLoad(base + s.srcWord[2][j])));
        return;
    }
    if (!s.modified && s.fuse) {
        for (int j = 0; j < s.count; ++j)
            BcStore(s, file, j,
                    f(BcLoad(base + s.srcWord[0][j]), BcLoad(base + s.srcWord[1][j]), BcLoad(base + s.srcWord[2][j])),
                    mask);
        return;
    }
    // All results are held here before the first store, so a destination may overlap its own
    // sources in any order. This path also serves the instructions with source modifiers.
    BcVec out[4];
    for (int j = 0; j < s.count; ++j)
        out[j] = f(BcModify(s, 0, BcLoad(base + s.srcWord[0][j])), BcModify(s, 1, BcLoad(base + s.srcWord[1][j])),
                   BcModify(s, 2, BcLoad(base + s.srcWord[2][j])));
    for (int j = 0; j < s.count; ++j)
        BcStore(s, file, j, out[j], mask);
}

// The instructions with a vector form, one small function each (chosen
// when the shader is made, so running one decides nothing).
#define BC_OP(Name, expr)                                                                              \
    struct Name {                                                                                      \
        [[gnu::always_inline]] BcVec operator()(BcVec a, BcVec b, BcVec c) const {                     \
            const __m128 fa = BcAsF(a), fb = BcAsF(b), fc = BcAsF(c);                                   \
            (void)a, (void)b, (void)c, (void)fa, (void)fb, (void)fc;                                    \
            return expr;                                                                                \
        }                                                                                               \
    };
// Each function receives raw lane bits, with fa, fb and fc as the same bits seen as floats. Moves
// and logic therefore pass any pattern through unchanged, and comparisons yield all ones or 0 per
// lane, which the logic operations and movc take directly as conditions.
BC_OP(BcMov, a)
BC_OP(BcAdd, BcAsI(_mm_add_ps(fa, fb)))
BC_OP(BcMul, BcAsI(_mm_mul_ps(fa, fb)))
BC_OP(BcMad, BcAsI(_mm_add_ps(_mm_mul_ps(fa, fb), fc)))
BC_OP(BcDiv, BcAsI(_mm_div_ps(fa, fb)))
BC_OP(BcSqrt, BcAsI(_mm_sqrt_ps(fa)))
BC_OP(BcRsq, BcAsI(_mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(fa))))
BC_OP(BcRcp, BcAsI(_mm_div_ps(_mm_set1_ps(1.0f), fa)))
BC_OP(BcEq, BcAsI(_mm_cmpeq_ps(fa, fb)))
BC_OP(BcNe, BcAsI(_mm_cmpneq_ps(fa, fb)))
BC_OP(BcLt, BcAsI(_mm_cmplt_ps(fa, fb)))
BC_OP(BcGe, BcAsI(_mm_cmpge_ps(fa, fb)))
// movc: b where a is not 0, else c
BC_OP(BcMovC, _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi32(a, _mm_setzero_si128()), b),
                           _mm_and_si128(_mm_cmpeq_epi32(a, _mm_setzero_si128()), c)))
BC_OP(BcMinOp, BcMinMax<true>(a, b))
BC_OP(BcMaxOp, BcMinMax<false>(a, b))
BC_OP(BcAnd, _mm_and_si128(a, b))
BC_OP(BcOr, _mm_or_si128(a, b))
BC_OP(BcXor, _mm_xor_si128(a, b))
BC_OP(BcNot, _mm_xor_si128(a, _mm_set1_epi32(-1)))
BC_OP(BcIAdd, _mm_add_epi32(a, b))
BC_OP(BcINeg, _mm_sub_epi32(_mm_setzero_si128(), a))
BC_OP(BcIEq, _mm_cmpeq_epi32(a, b))
BC_OP(BcINe, _mm_xor_si128(_mm_cmpeq_epi32(a, b), _mm_set1_epi32(-1)))
BC_OP(BcILt, _mm_cmplt_epi32(a, b))
BC_OP(BcIGe, _mm_xor_si128(_mm_cmplt_epi32(a, b), _mm_set1_epi32(-1)))
#undef BC_OP

template <class Op> void BcRun(const GfxBcStep& s, uint32_t* file, unsigned mask) {
    BcEach(s, file, mask, Op{});
}

// Dot products, summed in component order from 0, the same in every
// component written.
template <int N> void BcDot(const GfxBcStep& s, uint32_t* file, unsigned mask) {
    // The sum is complete before anything is stored, so the destination may be one of the source
    // registers. The third block is only there because BcSource expects three.
    const uint32_t* const block[3] = {file + s.src[0] * 16, file + s.src[1] * 16, file + s.src[2] * 16};
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < N; ++k)
        sum = _mm_add_ps(sum, _mm_mul_ps(BcAsF(BcSource(s, block, 0, k)), BcAsF(BcSource(s, block, 1, k))));
    for (int j = 0; j < s.count; ++j)
        BcStore(s, file, j, BcAsI(sum), mask);
}

bool BcResourceKind(uint32_t op) {
    // Step asks this before it looks for a vector or scalar form. A kind listed here that Resource
    // has no case for still stores 0, whereas Scalar's default returns without storing, so a kind
    // removed from this list would leave its destination untouched.
    return op == 45 || op == 46 || op == 61 || (op >= 69 && op <= 74) || (op >= 108 && op <= 111) || op == 121 ||
           (op >= 126 && op <= 128) || (op >= 163 && op <= 189) || (op >= 203 && op <= 205);
}

bool BcDoubleKind(uint32_t op) {
    // 213 is left out because it works on 32-bit words and is computed in Scalar.
    return (op >= 191 && op <= 202) || (op >= 210 && op <= 217 && op != 213);
}

// One frame of the flow-control stack.
struct BcFrame {
    // An else does not push a frame of its own: it turns the frame of its if into Else, so one
    // endif closes either form.
    enum Kind : uint8_t { If, Else, Loop, Switch, Call } kind = If;
    // Lane sets are bit masks with lane 0 in the lowest bit, so 0b0101 means lanes 0 and 2. A
    // closing block starts from this set and removes the lanes that are held further out.
    uint8_t entry = 0;     // lanes running when it began
    uint8_t taken = 0;     // if: the lanes of its first branch
    uint8_t broken = 0;    // loop, switch: lanes that left by break
    // These lanes come back at the endloop, unlike the broken ones, which stay out until the whole
    // loop is over.
    uint8_t continued = 0; // loop: lanes waiting for the next pass
    uint8_t returned = 0;  // call: lanes that returned
    uint32_t start = 0;    // loop: its first instruction; call: where it returns to
    uint32_t alt = 0;      // if, else, loop: where no lane left running goes; switch: its last case
    // Each entry is an instruction index. A lane that matches no case and has no default gets the
    // index of the switch's end, which no case label equals, so it stays off until then.
    uint32_t laneCase[4] = {}; // switch: the case each lane starts at
};

} // namespace

GfxBcVectorFn Gfx_BcVectorForm(uint32_t op) {
    // A null result makes Step fall back to Scalar. Each kind listed here also has a case there,
    // and the two must give the same bits, because m_vectors alone decides which of them runs.
    switch (op) {
    case 54: return BcRun<BcMov>;
    case 0: return BcRun<BcAdd>;
    case 56: return BcRun<BcMul>;
    case 50: return BcRun<BcMad>;
    case 14: return BcRun<BcDiv>;
    case 75: return BcRun<BcSqrt>;
    case 68: return BcRun<BcRsq>;
    case 129: return BcRun<BcRcp>;
    case 24: return BcRun<BcEq>;
    case 57: return BcRun<BcNe>;
    case 49: return BcRun<BcLt>;
    case 29: return BcRun<BcGe>;
    case 55: return BcRun<BcMovC>;
    case 51: return BcRun<BcMinOp>;
    case 52: return BcRun<BcMaxOp>;
    case 1: return BcRun<BcAnd>;
    case 60: return BcRun<BcOr>;
    case 87: return BcRun<BcXor>;
    case 59: return BcRun<BcNot>;
    case 30: return BcRun<BcIAdd>;
    case 40: return BcRun<BcINeg>;
    case 32: return BcRun<BcIEq>;
    case 39: return BcRun<BcINe>;
    case 34: return BcRun<BcILt>;
    case 33: return BcRun<BcIGe>;
    case 15: return BcDot<2>;
    case 16: return BcDot<3>;
    case 17: return BcDot<4>;
    default: return nullptr;
    }
}

CGfxBcMachine::CGfxBcMachine(const GfxBytecodeProgram& program)
    : m_program(program), m_file(static_cast<size_t>(program.Blocks()) * 16, 0),
      m_vectors(Gfx_ActiveKernelIsa() != GfxKernelIsa::Scalar) {
    // Immediates are copied in once. The run functions clear temporaries and outputs but not these
    // blocks, so they last as long as the machine.
    std::copy(program.immediates.begin(), program.immediates.end(), Block(program.FirstImmediate()));
    // Until inputs are linked every input reads 0, as the file was made.
    for (auto& reg : m_link)
        for (int16_t& from : reg)
            from = -1;
    m_fills.clear();
    // The recipe's shape is also what AlphaFromSample reads; the lane-by-lane
    // reference runs every instruction through the interpreter.
    m_stiShape = FindSampleTimesInput();
    // The shape alone is not enough to take the short path: without vectors `found` stays false
    // and RunQuadLanes interprets the program, while AlphaFromSample can still answer from the
    // shape.
    m_sti.found = m_stiShape && m_vectors;
    for (const GfxBcStep& s : program.steps) {
        // Of the evaluation instructions, 203 is the one that computes with the quad's planes; the
        // others return the input as it was filled.
        m_evaluates = m_evaluates || s.kind == 203;
        for (int i = 0; i < s.sources; ++i)
            m_readsCoverage = m_readsCoverage || s.src[i] == program.CoverageBlock();
    }
    // An indexed operand can reach the coverage block without naming it. With a first block of 10
    // and a count of 4, a coverage block of 12 lies in range and has to be counted as read.
    for (const GfxBcGather& g : program.gathers)
        m_readsCoverage = m_readsCoverage || (g.kind == GfxBcGather::File && g.first <= program.CoverageBlock() &&
                                              program.CoverageBlock() < g.first + g.count);
}

bool CGfxBcMachine::AlphaFromSample(uint8_t& resource, uint8_t& sampler, int& uSlot, int& vSlot) const {
    if (!m_stiShape) return false;
    // The target starts at 0 and later products win.
    for (int j = m_sti.count - 1; j >= 0; --j)
        if (m_sti.target[j] == 3) {
            if (m_sti.texel[j] != 3) return false;
            break;
        }
    // The links must already be made by LinkPixelInputs. A coordinate that is unlinked, comes from
    // the position or another system value, or lies past the basic varyings is refused.
    for (int k = 0; k < 2; ++k)
        if (m_sti.coordFrom[k] < 0 || m_sti.coordFrom[k] >= kGfxVaryings) return false;
    resource = m_sti.resource;
    sampler = m_sti.sampler;
    uSlot = m_sti.coordFrom[0];
    vSlot = m_sti.coordFrom[1];
    return true;
}

bool CGfxBcMachine::FindSampleTimesInput() {
    const GfxBytecodeProgram& p = m_program;
    // RunSampleTimesInput produces a colour and nothing else, and it keeps all four lanes.
    // Programs with branches, a depth or mask output or indexed operands therefore stay with the
    // interpreter.
    if (p.stage != GfxShaderStage::Pixel || !p.straight || p.targetReg < 0 || p.depthOutput || p.writesMask ||
        !p.gathers.empty())
        return false;
    // The closing ret does nothing in a straight program, so it is not matched. At least a sample
    // and one more instruction must remain.
    size_t n = p.steps.size();
    if (n >= 3 && p.steps[n - 1].kind == 62) --n; // a closing ret
    if (n < 2) return false;
    const GfxBcStep& sample = p.steps[0];
    const uint32_t firstInput = p.FirstInput();
    auto isInput = [&](uint32_t block) { return block >= firstInput && block < firstInput + kGfxBcMaxIo; };
    auto isTemp = [&](int32_t block) { return block >= 0 && static_cast<uint32_t>(block) < p.temps; };
    // The short path samples at the bare coordinates with a default level of detail. Texel
    // offsets, modified coordinates and a clamped result would be lost there, so each of them
    // refuses the program.
    if (sample.kind != 69 || sample.saturate || sample.modifier[0] || sample.offset[0] || sample.offset[1] ||
        sample.dimension != kGfxBcDimTexture2D || sample.resource >= kGfxTextureUnits ||
        sample.sampler >= kGfxTextureUnits || !isInput(sample.src[0]) || !isTemp(sample.dst[0]) ||
        sample.dst[1] >= 0 || !sample.count)
        return false;
    const uint32_t temp = static_cast<uint32_t>(sample.dst[0]);
    const uint32_t target = p.FirstOutput() + static_cast<uint32_t>(p.targetReg);
    SampleTimesInput r;
    r.resource = sample.resource;
    r.sampler = sample.sampler;
    for (int k = 0; k < 2; ++k) {
        r.coordReg[k] = static_cast<uint8_t>(sample.src[0] - firstInput);
        r.coordComp[k] = sample.swizzle[0][k];
    }
    // The texel component the sample stored in a word, -1 for none.
    auto texelAt = [&](uint32_t word) {
        // Words are counted as block * 16 + component * 4. The answer goes through the resource
        // swizzle: if the sample's x was stored from texel component 2, the word of x answers 2.
        int from = -1;
        for (int i = 0; i < sample.count; ++i)
            if (sample.dstWord[i] == word) from = sample.texelSwizzle[sample.comp[i]];
        return from;
    };
    size_t next = 1;
    int32_t dotTemp = -1;
    uint32_t dotWords[4] = {};
    int dotWritten = 0;
    const GfxBcStep& dot = p.steps[1];
    if (dot.kind >= 15 && dot.kind <= 17) {
        // The texel weighed by immediates into another temporary.
        const uint32_t firstImmediate = p.FirstImmediate(), firstCb = p.FirstCb();
        // The weights may stand on either side of the dot product. The side is recorded so that
        // the short path can multiply in the same operand order.
        int texelSource;
        if (dot.src[0] == temp && dot.src[1] >= firstImmediate && dot.src[1] < firstCb)
            texelSource = 0;
        else if (dot.src[1] == temp && dot.src[0] >= firstImmediate && dot.src[0] < firstCb)
            texelSource = 1;
        else
            return false;
        if (dot.saturate || dot.modified || !isTemp(dot.dst[0]) || dot.dst[0] == static_cast<int32_t>(temp) ||
            dot.dst[1] >= 0 || !dot.count)
            return false;
        // Kinds 15, 16 and 17 have two, three and four components, hence the subtraction of 13.
        r.dotCount = static_cast<uint8_t>(dot.kind - 13);
        const uint32_t weights = dot.src[1 - texelSource] - firstImmediate;
        for (int k = 0; k < r.dotCount; ++k) {
            // Every component the sum reads must have been written by the sample. Any other word
            // of the temporary would hold something the short path does not know.
            const int from = texelAt(dot.src[texelSource] * 16 + dot.swizzle[texelSource][k] * 4u);
            if (from < 0) return false;
            r.dotTexel[k] = static_cast<uint8_t>(from);
            r.dotTexelFirst[k] = texelSource == 0;
            // Only the first lane's word of the weight is taken; RunSampleTimesInput spreads it
            // over the four lanes.
            r.dotWeight[k] = p.immediates[weights * 16 + dot.swizzle[1 - texelSource][k] * 4u];
        }
        dotTemp = dot.dst[0];
        dotWritten = dot.count;
        for (int j = 0; j < dot.count; ++j)
            dotWords[j] = dot.dstWord[j];
        next = 2;
    }
    if (next >= n) return false;
    auto valueAt = [&](uint32_t block, uint32_t word) {
        // The texel temporary is searched first, then the words the dot product wrote. A word
        // neither of them wrote answers -1, and the caller then refuses the program.
        if (block == temp) return texelAt(word);
        if (static_cast<int32_t>(block) == dotTemp)
            for (int j = 0; j < dotWritten; ++j)
                if (dotWords[j] == word) return static_cast<int>(kStiDot);
        return -1;
    };
    for (size_t i = next; i < n; ++i) {
        const GfxBcStep& mul = p.steps[i];
        // Everything after the sample and the optional sum must be a plain multiply into the
        // colour target. The running total is checked before anything is added, because the
        // product arrays have a fixed size.
        if (mul.kind != 56 || mul.saturate || mul.modified || mul.dst[0] != static_cast<int32_t>(target) ||
            mul.dst[1] >= 0 || !mul.count || r.count + mul.count > kStiMaxProducts)
            return false;
        const bool isValue0 = mul.src[0] == temp || static_cast<int32_t>(mul.src[0]) == dotTemp;
        const bool isValue1 = mul.src[1] == temp || static_cast<int32_t>(mul.src[1]) == dotTemp;
        int texelSource;
        if (isValue0 && isInput(mul.src[1]))
            texelSource = 0;
        else if (isValue1 && isInput(mul.src[0]))
            texelSource = 1;
        else
            return false;
        for (int j = 0; j < mul.count; ++j) {
            // The texel (or sum) stored in the word this product reads.
            const int from = valueAt(mul.src[texelSource], mul.srcWord[texelSource][j]);
            if (from < 0) return false;
            const uint32_t factor = mul.srcWord[1 - texelSource][j];
            const int at = r.count++;
            r.texel[at] = static_cast<uint8_t>(from);
            r.texelFirst[at] = texelSource == 0;
            // The word splits back into register and component. With the first input at block 10,
            // word 200 is block 12, so register 2, and its remainder 8 is component 2.
            r.factorReg[at] = static_cast<uint8_t>(factor / 16 - firstInput);
            r.factorComp[at] = static_cast<uint8_t>(factor % 16 / 4);
            r.target[at] = static_cast<uint8_t>(mul.dstWord[j] % 16 / 4);
        }
    }
    r.found = true;
    // The recipe is replaced only after the last check, so a refused program leaves m_sti as it
    // was. The register sources behind the coordinates and factors are filled in later by
    // LinkPixelInputs.
    m_sti = r;
    return true;
}

[[gnu::always_inline]] inline const float* CGfxBcMachine::InputLanes(const GfxBcQuad& quad, int16_t from,
                                                                    float scratch[4]) const {
    // The returned pointer leads to these zeros, to the quad's own lanes or to the caller's
    // scratch. The scratch is overwritten by the next call that passes it, so a result must be
    // used or copied before then.
    static const float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (from < 0) return kZero;
    if (from < kFromPosition) return quad.varyings[from];
    if (from < kFromPosition + 4) return quad.position[from - kFromPosition];
    // System values travel as raw bits in a float array: a front face is all ones, not 1.0. A
    // source with no test below, such as the sample index, stays 0.
    uint32_t value = 0;
    if (from == kFromFrontFace) value = quad.frontFace ? ~0u : 0u;
    if (from == kFromPrimitive) value = quad.primitive;
    for (int lane = 0; lane < 4; ++lane)
        scratch[lane] = BcF(value);
    return scratch;
}

void CGfxBcMachine::RunSampleTimesInput(const GfxBcQuad& quad, const GfxTextureUnit* units, float colour[4][4]) {
    // What the interpreter does for this program, without the register
    // file: the same sampling of the same coordinates, the same sum and
    // the same products in the same operand order.
    float scratch[4];
    const GfxSamplerSetup* setup = Sampler(units, m_sti.resource, m_sti.sampler);
    // Four rows hold the texel and the fifth holds the dot product, so a product can name either
    // by one index.
    alignas(16) float u[4], v[4], texel[5][4] = {};
    std::memcpy(u, InputLanes(quad, m_sti.coordFrom[0], scratch), sizeof u);
    std::memcpy(v, InputLanes(quad, m_sti.coordFrom[1], scratch), sizeof v);
    GfxSampleLod lod;
    // All four lanes are sampled even where the quad is only partly covered, as the implicit level
    // of detail comes from the differences between them.
    Gfx_SampleQuadLod(*setup, u, v, lod, 0xF, texel);
    if (m_sti.dotCount) {
        __m128 sum = _mm_setzero_ps();
        for (int k = 0; k < m_sti.dotCount; ++k) {
            const __m128 t = _mm_load_ps(texel[m_sti.dotTexel[k]]);
            const __m128 w = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int32_t>(m_sti.dotWeight[k])));
            // The order of the operands is kept because, when both are NaN, SSE returns the first
            // one, and the result must match the interpreter bit for bit.
            sum = _mm_add_ps(sum, m_sti.dotTexelFirst[k] ? _mm_mul_ps(t, w) : _mm_mul_ps(w, t));
        }
        _mm_store_ps(texel[kStiDot], sum);
    }
    // Components no product writes stay 0. The products then run in program order, so where two
    // have the same target the later one stands.
    std::memset(colour, 0, 16 * sizeof(float));
    for (int j = 0; j < m_sti.count; ++j) {
        const __m128 t = _mm_load_ps(texel[m_sti.texel[j]]);
        const __m128 f = _mm_loadu_ps(InputLanes(quad, m_sti.factorFrom[j], scratch));
        _mm_storeu_ps(colour[m_sti.target[j]], m_sti.texelFirst[j] ? _mm_mul_ps(t, f) : _mm_mul_ps(f, t));
    }
}

void CGfxBcMachine::LoadConstants(const GfxBcConstants& constants) {
    m_constants = &constants;
    // The buffers a draw binds do not change while it runs.
    if (m_loaded == &constants) return;
    // The check compares the address of the constants and not their contents, so the registers are
    // filled once for each object that is passed in.
    m_loaded = &constants;
    uint32_t* block = Block(m_program.FirstCb());
    for (const GfxBytecodeProgram::CbRead& read : m_program.cbReads) {
        uint32_t raw[4] = {};
        // The offset is 64-bit so that a large vector index cannot wrap back into the buffer. A
        // vector cut by the buffer's end is read in part: at size 24, vector 1 gets its first 8
        // bytes and zeros in z and w.
        const uint64_t at = static_cast<uint64_t>(read.vector) * 16;
        if (constants.bytes[read.slot] && at < constants.size[read.slot])
            std::memcpy(raw, constants.bytes[read.slot] + at, std::min<uint64_t>(16, constants.size[read.slot] - at));
        // A block holds four words per component, one for each lane, so a constant is repeated
        // four times. Blocks follow the order of cbReads, and a read that finds no buffer still
        // fills its block, with zeros.
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                block[k * 4 + lane] = raw[k];
        block += 16;
    }
}

void CGfxBcMachine::Gather(const GfxBcStep& s) {
    uint32_t* const file = m_file.data();
    for (uint32_t i = s.firstGather; i < s.firstGather + s.gathers; ++i) {
        const GfxBcGather& g = m_program.gathers[i];
        if (g.write) continue;
        uint32_t* out = file + static_cast<size_t>(g.scratch) * 16;
        // Gathering fills all four lanes whatever the execution mask is. It writes only scratch
        // blocks, so lanes that are not running lose nothing.
        for (int lane = 0; lane < 4; ++lane) {
            // The addition is unsigned and wraps, so one comparison with the count covers both
            // ends. With base 2, an index of -3 becomes 0xFFFFFFFF, fails the test and leaves the
            // value 0.
            const uint32_t element = g.base + file[g.indexWord + lane];
            uint32_t value[4] = {0, 0, 0, 0};
            if (element < g.count) {
                switch (g.kind) {
                case GfxBcGather::File: {
                    const uint32_t* from = file + static_cast<size_t>(g.first + element) * 16;
                    for (int c = 0; c < 4; ++c)
                        value[c] = from[c * 4 + lane];
                    break;
                }
                case GfxBcGather::Constants: {
                    const uint64_t at = static_cast<uint64_t>(element) * 16;
                    const uint8_t* bytes = m_constants ? m_constants->bytes[g.slot] : nullptr;
                    // The index was checked against the declared count, but the bound buffer may
                    // be shorter. What lies past its end reads 0, including the rest of a vector
                    // cut in the middle.
                    if (bytes && at < m_constants->size[g.slot])
                        std::memcpy(value, bytes + at, std::min<uint64_t>(16, m_constants->size[g.slot] - at));
                    break;
                }
                case GfxBcGather::Immediates:
                    std::memcpy(value, &m_program.icb[static_cast<size_t>(element) * 4], 16);
                    break;
                }
            }
            for (int c = 0; c < 4; ++c)
                out[c * 4 + lane] = value[c];
        }
    }
}

void CGfxBcMachine::Scatter(const GfxBcStep& s, unsigned mask) {
    uint32_t* const file = m_file.data();
    for (uint32_t i = s.firstGather; i < s.firstGather + s.gathers; ++i) {
        const GfxBcGather& g = m_program.gathers[i];
        if (!g.write) continue;
        const uint32_t* from = file + static_cast<size_t>(g.scratch) * 16;
        for (int lane = 0; lane < 4; ++lane) {
            if (!(mask & (1u << lane))) continue;
            const uint32_t element = g.base + file[g.indexWord + lane];
            // An index out of range drops the store for this lane alone. As in Gather, a negative
            // index wraps to a large number and fails the same test.
            if (element >= g.count) continue;
            uint32_t* to = file + static_cast<size_t>(g.first + element) * 16;
            for (int c = 0; c < 4; ++c)
                if (g.mask & (1u << c)) to[c * 4 + lane] = from[c * 4 + lane];
        }
    }
}

void CGfxBcMachine::Step(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units) {
    // The instruction itself sees ordinary registers: Gather copies indexed sources into scratch
    // before it runs, and Scatter moves an indexed result from scratch to its real place
    // afterwards. Neither can change places with the instruction.
    if (s.gathers) Gather(s);
    if (s.kind == 69)
        Sample(s, mask, units);
    else if (BcResourceKind(s.kind))
        Resource(s, mask, units);
    else if (BcDoubleKind(s.kind))
        Doubles(s, mask);
    else if (m_vectors && s.form)
        s.form(s, m_file.data(), mask);
    else
        Scalar(s, mask, units);
    if (s.scatter) Scatter(s, mask);
}

void CGfxBcMachine::Execute(unsigned lanes, const GfxTextureUnit* units) {
    uint32_t* const file = m_file.data();
    // A vertex runs lane 0 alone, so it takes the flow path even for a straight program; the loop
    // below assumes a full mask throughout.
    if (!m_program.straight || lanes != 0xF) {
        ExecuteFlow(lanes, units);
        return;
    }
    // No branch can change the lanes that run: every instruction runs on
    // all four, in order, and the program's length bounds it.
    const GfxBcStep* step = m_program.steps.data();
    const size_t count = std::min<size_t>(m_program.steps.size(), kGfxBcBudget);
    for (const GfxBcStep* end = step + count; step != end; ++step) {
        const GfxBcStep& s = *step;
        if (m_vectors && s.vector) { // the usual case first
            s.vector(s, file, 0xF);
            continue;
        }
        if (s.kind == 13) { // discard
            // A discarded lane goes on running, because its neighbours may still need its values
            // for derivatives. It is only removed from the kept lanes at the end of RunQuadLanes.
            m_discarded |= BcTest(s, file, 0xF);
            continue;
        }
        if (s.kind == 62 || s.kind == 44) return; // ret, or the first label: the main program's end
        // An instruction whose results nothing needs and that has no effect is passed over.
        if (!s.need && !s.effect) continue;
        if (m_vectors && s.kind == 69 && !s.gathers)
            Sample(s, 0xF, units);
        else
            Step(s, 0xF, units);
    }
}

void CGfxBcMachine::ExecuteFlow(unsigned lanes, const GfxTextureUnit* units) {
    const std::vector<GfxBcStep>& code = m_program.steps;
    uint32_t* const file = m_file.data();
    // Blocks nest 64 deep in a body, calls 32 deep.
    constexpr int kFrames = (kGfxBcCallDepth + 1) * 66;
    // The stack is made once per thread and reused by later invocations. Every push resets its
    // frame first, so nothing left by an earlier run is read.
    thread_local std::vector<BcFrame> frames(kFrames);
    BcFrame* const stack = frames.data();
    int depth = 0, calls = 0;
    unsigned mask = lanes, retired = 0;
    uint32_t budget = kGfxBcBudget;
    size_t pc = 0;
    // Lanes waiting in the frames below `top` (and those that returned for
    // good): a block closing must not bring them back.
    auto heldBelow = [&](int top) {
        // Example: in a loop, lane 1 breaks inside an if. When the endif restores the if's entry
        // lanes 0b1111, the loop frame below holds 0b0010, and 0b1101 go on.
        unsigned held = retired;
        for (int i = 0; i < top; ++i)
            held |= stack[i].broken | stack[i].continued | stack[i].returned;
        return held;
    };
    auto innermost = [&](BcFrame::Kind a, BcFrame::Kind b) -> BcFrame* {
        for (int i = depth - 1; i >= 0; --i)
            if (stack[i].kind == a || stack[i].kind == b) return &stack[i];
        return nullptr;
    };
    // With no lane running, goes on where lanes can come back: the end or
    // the other branch of the innermost block, the next case, the caller.
    // False when the invocation is over.
    auto resume = [&]() {
        while (!mask) {
            if (depth == 0) return false;
            BcFrame& f = stack[depth - 1];
            if (f.kind != BcFrame::Call) {
                // The mask is still 0 on return: the instruction jumped to works out the lanes
                // from its own frame. For a switch, `alt` is the label last visited, and that
                // label's target is the next label or the end.
                pc = f.kind == BcFrame::Switch ? code[f.alt].target : f.alt;
                return true;
            }
            --depth, --calls;
            mask = f.entry & ~heldBelow(depth);
            pc = f.start;
        }
        return true;
    };
    // Lanes leaving by ret (or reaching the end of their body).
    auto leave = [&](unsigned t) {
        // Inside a call the lanes wait in the innermost call frame. Outside of one they are
        // retired, and heldBelow then keeps them out of every block that closes later.
        if (BcFrame* call = innermost(BcFrame::Call, BcFrame::Call))
            call->returned = static_cast<uint8_t>(call->returned | t);
        else
            retired |= t;
        mask &= ~t;
    };
    while (pc < code.size()) {
        // Every visited instruction costs one unit, including those passed with no lane running,
        // so an endless loop stops here with the registers as they stand.
        if (budget-- == 0) return;
        const GfxBcStep& s = code[pc];
        switch (s.kind) {
        case 31: { // if
            const unsigned t = BcTest(s, file, mask);
            BcFrame& f = stack[depth++];
            f = BcFrame{};
            f.kind = BcFrame::If;
            f.entry = static_cast<uint8_t>(mask);
            f.taken = static_cast<uint8_t>(t);
            f.alt = s.target;
            mask = t;
            // The frame stays on the stack although no lane took the branch, because the else or
            // endif it jumps to reads that frame.
            if (!mask) {
                pc = s.target; // the else or endif decides who runs on
                continue;
            }
            ++pc;
            continue;
        }
        case 18: { // else
            BcFrame& f = stack[depth - 1];
            f.kind = BcFrame::Else;
            f.alt = s.target;
            // The second branch takes the lanes that entered and did not take the first. With
            // entry 0b1111 and taken 0b0011, lanes 2 and 3 run. The first branch's lanes are
            // dropped here and return at the endif.
            mask = f.entry & ~f.taken & ~heldBelow(depth);
            if (!mask) {
                pc = s.target;
                continue;
            }
            ++pc;
            continue;
        }
        case 21: // endif
            --depth;
            // The mask is rebuilt from the lanes that entered, not from those running now, so both
            // branches join again. Lanes that broke, continued or returned inside stay out.
            mask = stack[depth].entry & ~heldBelow(depth);
            break;
        case 48: { // loop
            BcFrame& f = stack[depth++];
            f = BcFrame{};
            f.kind = BcFrame::Loop;
            f.entry = static_cast<uint8_t>(mask);
            f.start = static_cast<uint32_t>(pc + 1);
            f.alt = s.target;
            ++pc;
            continue;
        }
        case 22: { // endloop
            BcFrame& f = stack[depth - 1];
            // Example: lane 0 broke, lane 1 continued, and lanes 2 and 3 reached the end. The mask
            // 0b1100 joined by 0b0010 starts the next pass with 0b1110. The loop's own frame is
            // left out of heldBelow because its continued lanes must come back here.
            mask = (mask | f.continued) & ~f.broken & ~heldBelow(depth - 1);
            f.continued = 0;
            if (mask) {
                pc = f.start;
                continue;
            }
            --depth;
            // Once the frame is popped, its broken lanes no longer count as held, so all lanes
            // that entered run on, except those held further out.
            mask = f.entry & ~heldBelow(depth);
            break;
        }
        case 2: case 3: { // break, breakc
            const unsigned t = s.kind == 2 ? mask : BcTest(s, file, mask);
            // The innermost loop or switch takes the break, whichever is nearer; frames of ifs in
            // between are skipped and stay on the stack until their endif.
            BcFrame* f = innermost(BcFrame::Loop, BcFrame::Switch);
            f->broken = static_cast<uint8_t>(f->broken | t);
            mask &= ~t;
            break;
        }
        case 7: case 8: { // continue, continuec
            const unsigned t = s.kind == 7 ? mask : BcTest(s, file, mask);
            // Only a loop can take a continue, so a switch in between is passed over and its lanes
            // wait in the loop's frame.
            BcFrame* f = innermost(BcFrame::Loop, BcFrame::Loop);
            f->continued = static_cast<uint8_t>(f->continued | t);
            mask &= ~t;
            break;
        }
        case 76: { // switch: each lane to its case, the default or the end
            const GfxBcSwitch& table = m_program.switches[s.target];
            BcFrame& f = stack[depth++];
            f = BcFrame{};
            f.kind = BcFrame::Switch;
            f.entry = static_cast<uint8_t>(mask);
            f.alt = static_cast<uint32_t>(pc);
            const BcVec selector = BcModify(s, 0, BcLoad(file + s.src[0] * 16 + s.swizzle[0][0] * 4));
            alignas(16) uint32_t values[4];
            _mm_store_si128(reinterpret_cast<BcVec*>(values), selector);
            for (int lane = 0; lane < 4; ++lane) {
                // A default index of 0 means there is none: a default label always comes after its
                // switch and so cannot sit at instruction 0.
                uint32_t to = table.defaultPc ? table.defaultPc : table.end;
                for (const auto& c : table.cases)
                    if (c.first == values[lane]) {
                        to = c.second;
                        break;
                    }
                f.laneCase[lane] = to;
            }
            // No lane runs until a label claims it. The labels after this point switch on the
            // lanes whose start equals their own index.
            mask = 0;
            ++pc; // the first case
            continue;
        }
        case 6: case 10: { // case, default: the lanes starting here join those falling through
            BcFrame& f = stack[depth - 1];
            f.alt = static_cast<uint32_t>(pc);
            // Lanes already in the mask fell through from the case above and keep running beside
            // the ones that start here. With neither kind, the label's target leads on to the next
            // label or to the end.
            for (int lane = 0; lane < 4; ++lane)
                if ((f.entry >> lane & 1) && f.laneCase[lane] == pc) mask |= 1u << lane;
            if (!mask) {
                pc = s.target;
                continue;
            }
            ++pc;
            continue;
        }
        case 23: // endswitch
            --depth;
            mask = stack[depth].entry & ~heldBelow(depth);
            break;
        case 4: case 5: { // call, callc
            const unsigned t = s.kind == 4 ? mask : BcTest(s, file, mask);
            // A call that no lane takes pushes no frame. At the depth limit the lanes simply run
            // on past the call.
            if (!t || calls == static_cast<int>(kGfxBcCallDepth)) break; // calls deeper than the device's do nothing
            BcFrame& f = stack[depth++];
            f = BcFrame{};
            f.kind = BcFrame::Call;
            f.entry = static_cast<uint8_t>(mask);
            f.start = static_cast<uint32_t>(pc + 1);
            ++calls;
            mask = t;
            pc = s.target;
            continue;
        }
        case 62: // ret
        case 44: // a label: the end of the body before it
            leave(mask);
            break;
        case 63: // retc
            leave(BcTest(s, file, mask));
            break;
        case 13: // discard
            // The mask is left alone, as in Execute: the lanes are only marked and keep running.
            m_discarded |= BcTest(s, file, mask);
            break;
        case 58:
            break;
        default:
            // With no lane running, an instruction is neither executed nor stored.
            if (mask && (s.need || s.effect)) Step(s, mask, units);
            break;
        }
        if (!mask && !resume()) return;
        if (!mask) continue;
        ++pc;
    }
}

void CGfxBcMachine::Store(const GfxBcStep& s, int d, const uint32_t values[4][4], unsigned mask) {
    // A negative destination means the instruction has no such result, as when one of a pair is
    // not wanted.
    if (s.dst[d] < 0) return;
    uint32_t* out = m_file.data() + static_cast<size_t>(s.dst[d]) * 16;
    const BcVec keep = kBcLaneMask[mask & 0xF];
    for (int k = 0; k < 4; ++k) {
        if (!((s.mask[d] >> k) & 1)) continue;
        BcVec v = BcLoad(values[k]);
        if (s.saturate) v = BcSaturateLanes(v);
        // Lanes that are not running keep their old contents. With a mask of 0b0101, lanes 0 and 2
        // take the new value and lanes 1 and 3 are read back from the register. The clamp comes
        // before this, so it never touches the old values.
        if (mask != 0xF) v = _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, BcLoad(out + k * 4)));
        _mm_storeu_si128(reinterpret_cast<BcVec*>(out + k * 4), v);
    }
}

void CGfxBcMachine::Scalar(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units) {
    (void)units;
    const uint32_t op = s.kind;
    uint32_t* const file = m_file.data();
    uint32_t* const scratch = Block(m_program.FirstScratch());
    uint32_t r[2][4][4] = {};
    // The scalar forms read their sources through copies with the
    // modifiers applied, of the components their swizzles read.
    const uint32_t* src[4];
    for (int i = 0; i < 4; ++i) {
        const uint32_t* block = file + static_cast<size_t>(s.src[i]) * 16;
        src[i] = block;
        // A source without modifiers is read in place. Copies exist only so that negation and
        // absolute value leave the register unchanged for later instructions.
        if (!s.modifier[i] || i >= s.sources) continue;
        uint32_t* out = scratch + 16 * i;
        for (int c = 0; c < 4; ++c)
            if ((s.read[i] >> c) & 1)
                _mm_storeu_si128(reinterpret_cast<BcVec*>(out + c * 4), BcModify(s, i, BcLoad(block + c * 4)));
        src[i] = out;
    }
#define BC_MAP(expr)                                                                                   \
    BcMap(s, src, r[0], [](uint32_t x, uint32_t y, uint32_t z) -> uint32_t {                           \
    const float fx = BcF(x), fy = BcF(y), fz = BcF(z);                                             \
    (void)y, (void)z, (void)fx, (void)fy, (void)fz;                                                \
    return static_cast<uint32_t>(expr);                                                            \
    });                                                                                                \
    break
    // Two results from each component's sources.
    auto pair = [&](auto f) {
        // Both results are computed for all components here; the write masks take effect in Store,
        // once for each destination.
        for (int k = 0; k < 4; ++k) {
            const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
            const uint32_t* b = src[1] + s.swizzle[1][k] * 4;
            const uint32_t* c = src[2] + s.swizzle[2][k] * 4;
            for (int lane = 0; lane < 4; ++lane)
                f(a[lane], b[lane], c[lane], r[0][k][lane], r[1][k][lane]);
        }
    };
    switch (op) {
    case 54: BC_MAP(x);
    case 0: BC_MAP(BcU(fx + fy));
    case 56: BC_MAP(BcU(fx * fy));
    case 50: BC_MAP(BcU(fx * fy + fz));
    case 14: BC_MAP(BcU(fx / fy));
    case 51: BC_MAP(BcU(BcMin(fx, fy)));
    case 52: BC_MAP(BcU(BcMax(fx, fy)));
    case 55: BC_MAP(x ? y : z);
    case 24: BC_MAP(fx == fy ? ~0u : 0u);
    case 57: BC_MAP(fx != fy ? ~0u : 0u);
    case 49: BC_MAP(fx < fy ? ~0u : 0u);
    case 29: BC_MAP(fx >= fy ? ~0u : 0u);
    case 25: BC_MAP(BcU(std::exp2(fx)));
    case 47: BC_MAP(BcU(std::log2(fx)));
    case 26: BC_MAP(BcU(fx - std::floor(fx)));
    case 64: BC_MAP(BcU(std::rint(fx)));
    case 65: BC_MAP(BcU(std::floor(fx)));
    case 66: BC_MAP(BcU(std::ceil(fx)));
    case 67: BC_MAP(BcU(std::trunc(fx)));
    case 68: BC_MAP(BcU(1.0f / std::sqrt(fx)));
    case 75: BC_MAP(BcU(std::sqrt(fx)));
    case 129: BC_MAP(BcU(1.0f / fx));
    case 27: BC_MAP(static_cast<uint32_t>(BcFloatToInt(fx)));
    case 28: BC_MAP(BcFloatToUint(fx));
    case 43: BC_MAP(BcU(static_cast<float>(BcI(x))));
    case 86: BC_MAP(BcU(static_cast<float>(x)));
    case 130: BC_MAP(BcHalfOf(fx));
    case 131: BC_MAP(BcU(BcFloatOfHalf(x & 0xFFFF)));
    case 1: BC_MAP(x & y);
    case 60: BC_MAP(x | y);
    case 87: BC_MAP(x ^ y);
    case 59: BC_MAP(~x);
    case 30: BC_MAP(x + y);
    case 35: BC_MAP(x * y + z);
    case 82: BC_MAP(x * y + z);
    case 40: BC_MAP(0u - x);
    case 32: BC_MAP(x == y ? ~0u : 0u);
    case 39: BC_MAP(x != y ? ~0u : 0u);
    case 33: BC_MAP(BcI(x) >= BcI(y) ? ~0u : 0u);
    case 34: BC_MAP(BcI(x) < BcI(y) ? ~0u : 0u);
    case 80: BC_MAP(x >= y ? ~0u : 0u);
    case 79: BC_MAP(x < y ? ~0u : 0u);
    case 36: BC_MAP(static_cast<uint32_t>(std::max(BcI(x), BcI(y))));
    case 37: BC_MAP(static_cast<uint32_t>(std::min(BcI(x), BcI(y))));
    case 83: BC_MAP(std::max(x, y));
    case 84: BC_MAP(std::min(x, y));
    case 41: BC_MAP(x << (y & 31));
    case 42: BC_MAP(static_cast<uint32_t>(BcI(x) >> (y & 31)));
    case 85: BC_MAP(x >> (y & 31));
    case 134: BC_MAP(static_cast<uint32_t>(std::popcount(x)));
    case 135: BC_MAP(BcFirstBitHigh(x));
    case 136: BC_MAP(BcFirstBitLow(x));
    case 137: BC_MAP(BcFirstBitSigned(x));
    case 141: BC_MAP(BcReverseBits(x));
    case 138: BC_MAP(BcBitFieldExtract(x, y, z, false));
    case 139: BC_MAP(BcBitFieldExtract(x, y, z, true));
    case 213: BC_MAP(BcMaskedSad(x, y, z));
    case 140: { // bfi: four sources
        for (int k = 0; k < 4; ++k) {
            if (!((s.need >> k) & 1)) continue;
            const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
            const uint32_t* b = src[1] + s.swizzle[1][k] * 4;
            const uint32_t* c = src[2] + s.swizzle[2][k] * 4;
            const uint32_t* d = src[3] + s.swizzle[3][k] * 4;
            for (int lane = 0; lane < 4; ++lane)
                r[0][k][lane] = BcBitFieldInsert(a[lane], b[lane], c[lane], d[lane]);
        }
        break;
    }
    case 38: // imul: high and low words of the signed product
        pair([](uint32_t x, uint32_t y, uint32_t, uint32_t& hi, uint32_t& lo) {
            // Widening one factor before the multiply keeps the whole signed product. For -1 times
            // 2 the high word is all ones and the low word is 0xFFFFFFFE.
            const int64_t p = static_cast<int64_t>(BcI(x)) * BcI(y);
            hi = static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32), lo = static_cast<uint32_t>(p);
        });
        break;
    case 81: // umul
        pair([](uint32_t x, uint32_t y, uint32_t, uint32_t& hi, uint32_t& lo) {
            const uint64_t p = static_cast<uint64_t>(x) * y;
            hi = static_cast<uint32_t>(p >> 32), lo = static_cast<uint32_t>(p);
        });
        break;
    case 78: // udiv: quotient and remainder, all ones for a division by 0
        pair([](uint32_t x, uint32_t y, uint32_t, uint32_t& q, uint32_t& rem) {
            q = y ? x / y : ~0u, rem = y ? x % y : ~0u;
        });
        break;
    case 132: // uaddc: sum and carry
        pair([](uint32_t x, uint32_t y, uint32_t, uint32_t& sum, uint32_t& carry) {
            // An unsigned sum that wrapped is smaller than either operand: 0xFFFFFFFF + 1 gives 0,
            // which is below x, so the carry is 1.
            sum = x + y, carry = sum < x ? 1u : 0u;
        });
        break;
    case 133: // usubb: difference and borrow
        pair([](uint32_t x, uint32_t y, uint32_t, uint32_t& diff, uint32_t& borrow) {
            diff = x - y, borrow = x < y ? 1u : 0u;
        });
        break;
    case 142: // swapc
        pair([](uint32_t c, uint32_t a, uint32_t b, uint32_t& first, uint32_t& second) {
            first = c ? b : a, second = c ? a : b;
        });
        break;
    case 77:
        pair([](uint32_t x, uint32_t, uint32_t, uint32_t& sine, uint32_t& cosine) {
            sine = BcU(std::sin(BcF(x))), cosine = BcU(std::cos(BcF(x)));
        });
        break;
    case 15: case 16: case 17: {
        const int n = static_cast<int>(op) - 13;
        // The sum starts at 0 and adds in component order, exactly as BcDot does, so both forms
        // round alike.
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < n; ++k) {
            const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
            const uint32_t* b = src[1] + s.swizzle[1][k] * 4;
            for (int lane = 0; lane < 4; ++lane)
                sum[lane] = sum[lane] + BcF(a[lane]) * BcF(b[lane]);
        }
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                r[0][k][lane] = BcU(sum[lane]);
        break;
    }
    case 11: case 12: case 122: case 123: case 124: case 125: {
        // Fine differences between a lane's row (column) neighbours; the
        // coarse forms take the quad's top row (left column) for all four.
        const bool dx = op == 11 || op == 122 || op == 123;
        const bool coarse = op == 122 || op == 124;
        for (int k = 0; k < 4; ++k) {
            const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
            for (int lane = 0; lane < 4; ++lane) {
                const int at = coarse ? 0 : lane;
                // Lanes 0 and 1 are the quad's top row, 2 and 3 the bottom one. For lane 3 the
                // fine horizontal form takes lane 3 minus lane 2, the vertical one lane 3 minus
                // lane 1; the coarse forms use lanes 0 and 1, or 0 and 2.
                const int lo = dx ? (at & 2) : (at & 1), hi = dx ? lo + 1 : lo + 2;
                r[0][k][lane] = BcU(BcF(a[hi]) - BcF(a[lo]));
            }
        }
        break;
    }
    default:
        // A kind with no case here stores nothing, so its destinations keep their values.
        return;
    }
#undef BC_MAP
    // Single-result instructions leave r[1] at zero and rely on a negative second destination to
    // make the other Store do nothing.
    Store(s, 0, r[0], mask);
    Store(s, 1, r[1], mask);
}

void CGfxBcMachine::Doubles(const GfxBcStep& s, unsigned mask) {
    const uint32_t op = s.kind;
    uint32_t* const file = m_file.data();
    // A double of a source: the pair of components its swizzle gives for
    // double j (x and y for the first, z and w for the second), with the
    // modifiers on its sign.
    auto in = [&](int i, int j, int lane) {
        const uint32_t* block = file + static_cast<size_t>(s.src[i]) * 16;
        // The low word comes from the first component of the pair and the high word from the
        // second, each through the swizzle. Double 1 of an unswizzled source is built from z and
        // w.
        const uint64_t lo = block[s.swizzle[i][2 * j] * 4 + lane], hi = block[s.swizzle[i][2 * j + 1] * 4 + lane];
        uint64_t bits = lo | hi << 32;
        // The absolute value clears the sign before the negation flips it, so with both set the
        // result is minus the absolute value.
        if (s.modifier[i] & 1) bits &= ~(uint64_t{1} << 63);
        if (s.modifier[i] & 2) bits ^= uint64_t{1} << 63;
        return std::bit_cast<double>(bits);
    };
    auto word = [&](int i, int k, int lane) { return file[static_cast<size_t>(s.src[i]) * 16 + s.swizzle[i][k] * 4 + lane]; };
    uint32_t r[4][4] = {};
    // Results of one double per pair of components written (xy, zw), or of
    // one 32-bit value per component written taking the doubles in turn.
    const bool toDouble = op <= 194 || op == 199 || op == 200 || op == 202 || op == 210 || op == 211 || op == 212 ||
                          op == 216 || op == 217;
    if (toDouble) {
        for (int j = 0; j < 2; ++j) {
            // A pair is computed when either of its components is written; Store then applies the
            // exact mask.
            if (!((s.mask[0] >> (2 * j)) & 3)) continue;
            for (int lane = 0; lane < 4; ++lane) {
                double d = 0.0;
                switch (op) {
                case 191: d = in(0, j, lane) + in(1, j, lane); break;
                case 192: d = std::fmax(in(0, j, lane), in(1, j, lane)); break;
                case 193: d = std::fmin(in(0, j, lane), in(1, j, lane)); break;
                case 194: d = in(0, j, lane) * in(1, j, lane); break;
                case 199: d = in(0, j, lane); break;
                case 200: d = word(0, 2 * j, lane) ? in(1, j, lane) : in(2, j, lane); break;
                case 202: d = static_cast<double>(BcF(word(0, j, lane))); break;
                case 210: d = in(0, j, lane) / in(1, j, lane); break;
                case 211: d = std::fma(in(0, j, lane), in(1, j, lane), in(2, j, lane)); break;
                case 212: d = 1.0 / in(0, j, lane); break;
                case 216: d = static_cast<double>(BcI(word(0, j, lane))); break;
                case 217: d = static_cast<double>(word(0, j, lane)); break;
                default: break;
                }
                const uint64_t bits = std::bit_cast<uint64_t>(d);
                r[2 * j][lane] = static_cast<uint32_t>(bits);
                r[2 * j + 1][lane] = static_cast<uint32_t>(bits >> 32);
            }
        }
    } else {
        int j = 0;
        for (int k = 0; k < 4; ++k) {
            if (!((s.mask[0] >> k) & 1)) continue;
            for (int lane = 0; lane < 4; ++lane) {
                const double a = in(0, j, lane);
                uint32_t v = 0;
                switch (op) {
                case 195: v = a == in(1, j, lane) ? ~0u : 0u; break;
                case 196: v = a >= in(1, j, lane) ? ~0u : 0u; break;
                case 197: v = a < in(1, j, lane) ? ~0u : 0u; break;
                case 198: v = a != in(1, j, lane) ? ~0u : 0u; break;
                case 201: v = BcU(static_cast<float>(a)); break;
                case 214: v = static_cast<uint32_t>(BcFloatToInt(a)); break;
                case 215: v = BcFloatToUint(a); break;
                default: break;
                }
                r[k][lane] = v;
            }
            // Results are packed by written component and not by position: with a mask of x and w,
            // x takes the first double and w the second. A source holds two doubles, so the index
            // stops at 1.
            j = std::min(j + 1, 1);
        }
    }
    Store(s, 0, r, mask);
}

const GfxSamplerSetup* CGfxBcMachine::Sampler(const GfxTextureUnit* units, uint32_t resource, uint32_t sampler) {
    if (resource >= static_cast<uint32_t>(kGfxTextureUnits)) return nullptr;
    if (sampler >= static_cast<uint32_t>(kGfxTextureUnits)) {
        // A sampler slot the runner never binds samples by the default state.
        GfxSamplerSetup& setup = m_defaultSampler[resource];
        if (!(m_defaultMade & (1u << resource)) || units != m_pairUnits) {
            GfxTextureUnit unit;
            unit.texture = units[resource].texture;
            Gfx_SetupSampler(unit, setup);
            m_defaultMade |= 1u << resource;
        }
        return &setup;
    }
    // A texture sampled through its own slot's sampler, as a draw resolved it.
    if (resource == sampler && units[resource].resolved) return &units[resource].setup;
    // The cached setups belong to one array of units, recognised by its address. Another array
    // marks them all as not made, and they are rebuilt as they are asked for.
    if (units != m_pairUnits) {
        m_pairUnits = units;
        m_pairsMade = 0;
        m_defaultMade = 0;
    }
    // One bit stands for each texture and sampler pair, so the square of kGfxTextureUnits must fit
    // in 64 bits. Texture 0 with sampler 2 is bit 2.
    const uint64_t bit = uint64_t{1} << (resource * kGfxTextureUnits + sampler);
    GfxSamplerSetup& setup = m_pairs[resource][sampler];
    if (!(m_pairsMade & bit)) {
        // The pair is put together from two units: the texture of one slot and the sampler state
        // of another.
        GfxTextureUnit unit;
        unit.texture = units[resource].texture;
        unit.sampler = units[sampler].sampler;
        Gfx_SetupSampler(unit, setup);
        m_pairsMade |= bit;
    }
    return &setup;
}

void CGfxBcMachine::RunVertex(const GfxVertexIn& in, uint32_t vertexId, const GfxBcConstants& constants,
                              GfxVertexOut& out, float* wide) {
    static const float kNone[4] = {0, 0, 0, 1};
    // Temporaries are cleared in all lanes before each vertex, so nothing of the previous vertex
    // can be read.
    std::fill(m_file.begin(), m_file.begin() + static_cast<ptrdiff_t>(m_program.temps) * 16, 0u);
    for (const GfxBcSignatureEntry& e : m_program.inputs) {
        uint32_t* block = Block(m_program.FirstInput() + e.reg);
        const uint32_t system = e.systemValue ? e.systemValue : m_program.inputSystem[e.reg];
        if (system == kGfxBcSvVertexId || system == kGfxBcSvInstanceId) {
            // One component, the first the entry's mask names.
            const int k = std::countr_zero(static_cast<unsigned>(e.mask | 0x10));
            if (k < 4) block[k * 4] = system == kGfxBcSvVertexId ? vertexId : 0u; // draws are not instanced
            continue;
        }
        const float* src = in.Find(Gfx_BcSemantic(e.semantic), e.index);
        // An attribute the vertex does not carry reads as 0, 0, 0, 1, so a missing position or
        // colour still gets a w of 1.
        if (!src) src = kNone;
        for (int k = 0; k < 4; ++k)
            block[k * 4] = BcU(src[k]);
    }
    m_discarded = 0;
    // Resource reads the null quad as the sign that there are no neighbours, and then samples
    // level 0 instead of using derivatives.
    m_quad = nullptr;
    std::fill(Block(m_program.FirstOutput()), Block(m_program.ZeroBlock()), 0u);
    LoadConstants(constants);
    // Vertex programs get a table of units with nothing bound. Only lane 0 runs, so Execute goes
    // through the flow path.
    static const GfxTextureUnit kNoUnits[kGfxTextureUnits];
    Execute(1, kNoUnits);
    const uint32_t* position = Block(m_program.FirstOutput() + static_cast<uint32_t>(m_program.positionReg));
    for (int k = 0; k < 4; ++k)
        out.pos[k] = BcF(position[k * 4]);
    std::fill(out.v, out.v + kGfxVaryings, 0.0f);
    if (wide) std::fill(wide, wide + m_program.varyingSlots, 0.0f);
    for (const GfxBcVarying& v : m_program.varyings) {
        const uint32_t* block = Block(m_program.FirstOutput() + v.reg);
        for (int k = 0; k < 4; ++k) {
            if (v.slot[k] < 0) continue;
            // The fixed output takes only the slots it has room for. The optional wide array
            // receives every slot, and each is cleared first, so slots the program does not write
            // read 0.
            if (v.slot[k] < kGfxVaryings) out.v[v.slot[k]] = BcF(block[k * 4]);
            if (wide) wide[v.slot[k]] = BcF(block[k * 4]);
        }
    }
}

void CGfxBcMachine::LinkPixelInputs(const GfxBytecodeProgram* vertex) {
    for (auto& reg : m_link)
        for (int16_t& from : reg)
            from = -1;
    for (const GfxBcSignatureEntry& e : m_program.inputs) {
        if (e.reg >= kGfxBcMaxIo) continue;
        // The signature names each entry's value; a register's declaration
        // stands in for an entry that names none.
        const uint32_t system = e.systemValue ? e.systemValue : m_program.inputSystem[e.reg];
        for (int k = 0; k < 4; ++k) {
            // Components outside the entry's mask are skipped and not reset, so entries that share
            // a register each link their own components.
            if (!(e.mask & (1 << k))) continue;
            int16_t from = -1;
            if (system == kGfxBcSvPosition) {
                from = static_cast<int16_t>(kFromPosition + k);
            } else if (system == kGfxBcSvFrontFace) {
                from = kFromFrontFace;
            } else if (system == kGfxBcSvPrimitiveId) {
                from = kFromPrimitive;
            } else if (system == kGfxBcSvSampleIndex) {
                from = kFromSampleIndex;
            } else if (system == kGfxBcSvTargetArrayIndex || system == kGfxBcSvViewportArrayIndex) {
                from = -1; // nothing before the pixel stage writes them: 0
            } else if (!vertex) {
                // With no vertex program given, the fixed assignment of varyings decides. A
                // negative answer leaves the component unlinked.
                from = static_cast<int16_t>(Gfx_BuiltinVaryingSlot(e.semantic, e.index, k));
            } else {
                // Semantic and index must both match. If several varyings match, the last one
                // decides, and a component it does not write has slot -1.
                for (const GfxBcVarying& v : vertex->varyings)
                    if (v.semantic == e.semantic && v.index == e.index) from = v.slot[k];
            }
            m_link[e.reg][k] = from;
        }
    }
    // Read back after all entries are linked: entries sharing a register
    // fill it from the last link, as reading the table at run time did.
    // Components linked to nothing are never filled: they keep their 0.
    m_fills.clear();
    m_slotList.clear();
    bool listed[kGfxBcMaxVaryings] = {};
    for (const GfxBcSignatureEntry& e : m_program.inputs)
        for (int k = 0; k < 4; ++k) {
            if (e.reg >= kGfxBcMaxIo) continue;
            const int16_t from = m_link[e.reg][k];
            if (from < 0) continue;
            m_fills.push_back({static_cast<uint8_t>(e.reg), static_cast<uint8_t>(k), from});
            // A slot read through several components or registers is listed once, with the
            // interpolation mode of the first register that reads it.
            if (from < kFromPosition && !listed[from]) {
                listed[from] = true;
                m_slotList.push_back({static_cast<uint8_t>(from), m_program.interpolation[e.reg]});
            }
        }
    std::sort(m_slotList.begin(), m_slotList.end(), [](const SlotRead& a, const SlotRead& b) { return a.slot < b.slot; });
    m_readsW = false;
    for (const InputFill& f : m_fills)
        m_readsW = m_readsW || f.from == kFromPosition + 3;
    // The mask is all or nothing. Perspective slots 0, 1 and 3 give 0b1011, but one wide slot or
    // one of another mode sets it back to 0.
    m_plainSlots = 0;
    for (const SlotRead& read : m_slotList) {
        if (read.slot >= kGfxVaryings || read.mode != kGfxBcPerspective) {
            m_plainSlots = 0;
            break;
        }
        m_plainSlots |= 1u << read.slot;
    }
    // The recipe names its sources by register and component; here they become direct sources, so
    // the short path needs no register file. This must follow the loop that fills m_link.
    if (m_stiShape) {
        for (int k = 0; k < 2; ++k)
            m_sti.coordFrom[k] = m_link[m_sti.coordReg[k]][m_sti.coordComp[k]];
        for (int j = 0; j < m_sti.count; ++j) {
            m_sti.factorFrom[j] = m_link[m_sti.factorReg[j]][m_sti.factorComp[j]];
            m_readsW = m_readsW || m_sti.factorFrom[j] == kFromPosition + 3;
        }
        m_readsW = m_readsW || m_sti.coordFrom[0] == kFromPosition + 3 || m_sti.coordFrom[1] == kFromPosition + 3;
    }
}

unsigned CGfxBcMachine::RunQuad(const float varyings[4][kGfxVaryings], const float position[4][4],
                                const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]) {
    float slots[kGfxBcMaxVaryings][4] = {}, lanes[4][4], planes[4][4], depth[4];
    for (int lane = 0; lane < 4; ++lane) {
        // The input comes vertex-like, one row per lane, while the registers want one row per
        // component, so both arrays are turned round here. Slots past kGfxVaryings stay 0.
        for (int k = 0; k < kGfxVaryings; ++k)
            slots[k][lane] = varyings[lane][k];
        for (int c = 0; c < 4; ++c)
            lanes[c][lane] = position[lane][c];
        depth[lane] = position[lane][2];
    }
    GfxBcQuad quad;
    quad.varyings = slots;
    quad.position = lanes;
    // RunQuadLanes returns the colour by component, which the loop below turns back into one row
    // per pixel.
    const unsigned kept = RunQuadLanes(quad, constants, units, planes, depth);
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 4; ++k)
            colour[lane][k] = planes[k][lane];
    return kept;
}

unsigned CGfxBcMachine::RunQuadLanes(const GfxBcQuad& quad, const GfxBcConstants& constants,
                                     const GfxTextureUnit* units, float colour[4][4], float depth[4]) {
    m_quad = &quad;
    // The recipe contains no discard, depth or mask output, so all four lanes are kept and `depth`
    // is left as it came.
    if (m_sti.found) {
        RunSampleTimesInput(quad, units, colour);
        m_discarded = 0;
        return 0xF;
    }
    // Components linked to nothing keep the 0 they were made with: nothing
    // writes input registers.
    uint32_t* const inputs = Block(m_program.FirstInput());
    float scratch[4];
    for (const InputFill& f : m_fills)
        std::memcpy(inputs + f.reg * 16 + f.component * 4,
                    f.from < kFromPosition ? quad.varyings[f.from] : InputLanes(quad, f.from, scratch), 16);
    if (m_readsCoverage) {
        uint32_t* const coverage = Block(m_program.CoverageBlock());
        // The coverage is a whole number per lane, 1 or 0, and not a float. For a covered set of
        // 0b0110, lanes 1 and 2 read 1.
        for (int lane = 0; lane < 4; ++lane)
            coverage[lane] = (quad.covered >> lane) & 1u;
    }
    m_discarded = 0;
    // Clearing is left out when no temporary is read before it is written; the registers then
    // still hold the previous quad's values, which the program cannot see.
    if (m_program.tempsReadFirst)
        std::fill(m_file.begin(), m_file.begin() + static_cast<ptrdiff_t>(m_program.temps) * 16, 0u);
    const uint32_t* target = nullptr;
    if (m_program.targetReg >= 0) {
        uint32_t* block = Block(m_program.FirstOutput() + static_cast<uint32_t>(m_program.targetReg));
        // The colour starts at 0 for every quad, so a component the program skips, or a lane that
        // returns early, does not show the quad before.
        std::fill(block, block + 16, 0u);
        target = block;
    }
    // The incoming depth is put in first, so a lane that never writes its depth hands back the one
    // it came with.
    if (m_program.depthOutput)
        for (int lane = 0; lane < 4; ++lane)
            Block(m_program.DepthBlock())[lane] = BcU(depth[lane]);
    // All ones keeps every lane until the program writes a mask of its own; only the lowest bit is
    // looked at afterwards.
    if (m_program.writesMask) std::fill(Block(m_program.MaskBlock()), Block(m_program.MaskBlock()) + 4, ~0u);
    LoadConstants(constants);
    Execute(0xF, units);
    if (target)
        std::memcpy(colour, target, 16 * sizeof(float));
    else
        std::memset(colour, 0, 16 * sizeof(float));
    // A lane must survive both tests: not discarded here, and bit 0 still set in its mask below.
    unsigned kept = 0xFu & ~m_discarded;
    if (m_program.depthOutput)
        for (int lane = 0; lane < 4; ++lane)
            depth[lane] = BcF(Block(m_program.DepthBlock())[lane]);
    if (m_program.writesMask)
        for (int lane = 0; lane < 4; ++lane)
            if (!(Block(m_program.MaskBlock())[lane] & 1u)) kept &= ~(1u << lane);
    return kept;
}
