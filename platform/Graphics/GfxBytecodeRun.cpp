// The shader interpreter: four lanes in step under an execution mask, so a
// pixel quad runs together and derivatives read the neighbouring lanes; a
// vertex runs in lane 0 alone. Registers hold raw 32-bit values; each
// instruction reads them as floats or integers as its kind says.
// What must stay true: only registers the reader checked are touched, a
// lane's results never depend on another lane except through derivatives,
// and every invocation ends within the instruction budget.
#include "platform/Graphics/GfxBytecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace {

inline float BcF(uint32_t v) {
    return std::bit_cast<float>(v);
}
inline uint32_t BcU(float f) {
    return std::bit_cast<uint32_t>(f);
}
inline int32_t BcI(uint32_t v) {
    return static_cast<int32_t>(v);
}

bool BcIsIntegerOp(uint32_t op) {
    switch (op) {
    case 1: case 30: case 32: case 33: case 34: case 35: case 36: case 37: case 39: case 40: case 41: case 42:
    case 43: case 59: case 60: case 79: case 80: case 83: case 84: case 85: case 86: case 87:
        return true;
    default:
        return false;
    }
}

// Float to integer as the device converts: NaN gives 0, out-of-range
// values the nearest end.
int32_t BcFloatToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}
uint32_t BcFloatToUint(float f) {
    if (std::isnan(f) || f <= 0.0f) return 0;
    if (f >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(f);
}

float BcSaturate(float f) {
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; // NaN fails both tests and gives 0
}

struct BcFrame {
    uint8_t kind; // 0 if, 2 loop
    uint8_t entry, taken, broken, continued;
    uint32_t start;
};

// fmin/fmax as the C library computes them; the library call is only made
// where the operands tie or one is NaN, where it alone decides (the sign of
// a zero, a signalling NaN).
inline float BcMin(float x, float y) {
    return x < y ? x : (y < x ? y : std::fmin(x, y));
}
inline float BcMax(float x, float y) {
    return x > y ? x : (y > x ? y : std::fmax(x, y));
}

bool BcFloatResult(uint32_t op) {
    return !(op == 24 || op == 57 || op == 49 || op == 29 || op == 27 || op == 28 || BcIsIntegerOp(op));
}

// Applies one instruction's function to every component a destination
// writes, over all four lanes; `src` are the sources' blocks.
template <class F>
inline void BcMap(const GfxBcStep& s, const uint32_t* const src[3], uint32_t r[4][4], F f) {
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
const BcVec kBcLaneMask[16] = {
#define BC_LANES(m)                                                                                        \
    _mm_set_epi32((m) & 8 ? -1 : 0, (m) & 4 ? -1 : 0, (m) & 2 ? -1 : 0, (m) & 1 ? -1 : 0)
    BC_LANES(0),  BC_LANES(1),  BC_LANES(2),  BC_LANES(3),  BC_LANES(4),  BC_LANES(5),
    BC_LANES(6),  BC_LANES(7),  BC_LANES(8),  BC_LANES(9),  BC_LANES(10), BC_LANES(11),
    BC_LANES(12), BC_LANES(13), BC_LANES(14), BC_LANES(15),
#undef BC_LANES
};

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
    if (_mm_movemask_ps(_mm_or_ps(xFirst, yFirst)) == 0xF) return out;
    alignas(16) float a[4], b[4];
    _mm_store_ps(a, fx);
    _mm_store_ps(b, fy);
    for (int lane = 0; lane < 4; ++lane)
        a[lane] = Min ? BcMin(a[lane], b[lane]) : BcMax(a[lane], b[lane]);
    return BcAsI(_mm_load_ps(a));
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

// One function over the four lanes of every component the instruction
// writes (a source it does not have reads the zero block), stored as it
// is made where no later component reads an earlier one.
template <class F> [[gnu::always_inline]] inline void BcEach(const GfxBcStep& s, uint32_t* file, unsigned mask, F f) {
    const uint32_t* const base = file;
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
BC_OP(BcMov, a)
BC_OP(BcAdd, BcAsI(_mm_add_ps(fa, fb)))
BC_OP(BcMul, BcAsI(_mm_mul_ps(fa, fb)))
BC_OP(BcMad, BcAsI(_mm_add_ps(_mm_mul_ps(fa, fb), fc)))
BC_OP(BcDiv, BcAsI(_mm_div_ps(fa, fb)))
BC_OP(BcSqrt, BcAsI(_mm_sqrt_ps(fa)))
BC_OP(BcRsq, BcAsI(_mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(fa))))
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
    const uint32_t* const block[3] = {file + s.src[0] * 16, file + s.src[1] * 16, file + s.src[2] * 16};
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < N; ++k)
        sum = _mm_add_ps(sum, _mm_mul_ps(BcAsF(BcSource(s, block, 0, k)), BcAsF(BcSource(s, block, 1, k))));
    for (int j = 0; j < s.count; ++j)
        BcStore(s, file, j, BcAsI(sum), mask);
}

// The vector form of a one-destination instruction, null when it has none.
GfxBcVectorFn BcVectorForm(uint32_t op) {
    switch (op) {
    case 54: return BcRun<BcMov>;
    case 0: return BcRun<BcAdd>;
    case 56: return BcRun<BcMul>;
    case 50: return BcRun<BcMad>;
    case 14: return BcRun<BcDiv>;
    case 75: return BcRun<BcSqrt>;
    case 68: return BcRun<BcRsq>;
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


// Whether an instruction computes each destination component from the
// same components of its sources alone (so it reads, through its
// swizzles, only what the components it writes need).
bool BcElementwise(uint32_t op) {
    switch (op) {
    case 15: case 16: case 17: // dot products
    case 11: case 12: case 122: case 123: case 124: case 125: // derivatives
    case 69: case 72: case 74: // samples
    case 77: // sine and cosine
    case 31: case 3: case 8: case 13: // tests of if, breakc, continuec and discard
        return false;
    default:
        return true;
    }
}

// The register components each source reads.
void BcSetReads(GfxBcStep& s) {
    const uint8_t used = BcElementwise(s.kind) ? s.need : (s.kind >= 15 && s.kind <= 17 ? (1u << (s.kind - 13)) - 1 : 0xF);
    for (int i = 0; i < 3; ++i) {
        s.read[i] = 0;
        if (i >= s.sources) continue;
        for (int k = 0; k < 4; ++k)
            if ((used >> k) & 1) s.read[i] = static_cast<uint8_t>(s.read[i] | 1u << s.swizzle[i][k]);
    }
}

// Components of temporaries that nothing reads afterwards are not
// computed: a backward pass over the program that trims write masks to the
// components still to be read. A write inside an if block may not happen,
// so it ends no earlier value's life; programs with loops (whose reads come
// back round) keep their masks.
void BcTrimDeadComponents(GfxBytecodeProgram& p) {
    for (const GfxBcStep& s : p.steps)
        if (s.kind == 48) return;
    std::vector<uint8_t> live(p.temps, 0);
    int nested = 0;
    for (size_t i = p.steps.size(); i-- > 0;) {
        GfxBcStep& s = p.steps[i];
        if (s.kind == 21) ++nested; // endif, met first going backwards
        if (s.kind == 31) --nested; // if
        // The second destination is written last, so it is met first.
        for (int d = 1; d >= 0 && s.need; --d) {
            if (s.dst[d] < 0 || static_cast<uint32_t>(s.dst[d]) >= p.temps) continue; // outputs stay
            uint8_t& l = live[static_cast<size_t>(s.dst[d])];
            const uint8_t written = s.mask[d];
            s.mask[d] = static_cast<uint8_t>(written & l);
            if (nested == 0) l = static_cast<uint8_t>(l & ~written);
        }
        s.need = static_cast<uint8_t>(s.mask[0] | s.mask[1]);
        BcSetReads(s);
        for (int k = 0; k < s.sources; ++k)
            if (s.src[k] < p.temps) live[s.src[k]] = static_cast<uint8_t>(live[s.src[k]] | s.read[k]);
    }
    // What is live at the start is read before it is written.
    p.tempsReadFirst = std::any_of(live.begin(), live.end(), [](uint8_t l) { return l != 0; });
}

// The words each component of an instruction reads and writes.
void BcLayOut(GfxBcStep& s) {
    s.count = 0;
    s.modified = false;
    for (int i = 0; i < 3; ++i)
        s.modified = s.modified || (i < s.sources && s.modifier[i] != 0);
    if (s.dst[0] < 0) return;
    for (int k = 0; k < 4; ++k) {
        if (!((s.mask[0] >> k) & 1)) continue;
        const int j = s.count++;
        s.comp[j] = static_cast<uint8_t>(k);
        for (int i = 0; i < 3; ++i)
            s.srcWord[i][j] = s.src[i] * 16 + s.swizzle[i][k] * 4u;
        s.dstWord[j] = static_cast<uint32_t>(s.dst[0]) * 16 + static_cast<uint32_t>(k) * 4;
    }
    s.fuse = true;
    for (int j = 0; j < s.count; ++j)
        for (int later = j + 1; later < s.count; ++later)
            for (int i = 0; i < s.sources; ++i)
                if (s.srcWord[i][later] == s.dstWord[j]) s.fuse = false;
}

} // namespace

void Gfx_ResolveBytecode(GfxBytecodeProgram& p, bool trim) {
    p.steps.clear();
    p.immediates.clear();
    p.cbReads.clear();
    // Block numbers of immediates and constant vectors are known only once
    // all are counted; they are kept relative and moved after.
    constexpr uint32_t kImmTag = 1u << 30, kCbTag = 1u << 29;
    auto source = [&](const GfxBcOperand& op, GfxBcStep& s, int i, bool integer) {
        s.integer = integer;
        for (int k = 0; k < 4; ++k)
            s.swizzle[i][k] = static_cast<uint8_t>(op.swizzle[k] & 3);
        s.modifier[i] = static_cast<uint8_t>((op.abs ? 1 : 0) | (op.neg ? 2 : 0));
        switch (op.type) {
        case kGfxBcTemp:
            s.src[i] = op.index[0];
            break;
        case kGfxBcInput:
            s.src[i] = p.FirstInput() + op.index[0];
            break;
        case kGfxBcImmediate: {
            const uint32_t n = static_cast<uint32_t>(p.immediates.size() / 16);
            for (int k = 0; k < 4; ++k)
                for (int lane = 0; lane < 4; ++lane)
                    p.immediates.push_back(op.imm[k]);
            s.src[i] = kImmTag | n;
            break;
        }
        case kGfxBcConstantBuffer: {
            uint32_t n = 0;
            while (n < p.cbReads.size() && (p.cbReads[n].slot != op.index[0] || p.cbReads[n].vector != op.index[1]))
                ++n;
            if (n == p.cbReads.size()) p.cbReads.push_back({op.index[0], op.index[1]});
            s.src[i] = kCbTag | n;
            break;
        }
        default: // samplers and textures read as zeros
            s.src[i] = p.ZeroBlock();
            break;
        }
    };
    for (const GfxBcInstruction& ins : p.code) {
        GfxBcStep s;
        const uint32_t op = ins.opcode;
        s.kind = static_cast<uint8_t>(op);
        s.nonZero = ins.nonZero;
        for (int i = 0; i < 3; ++i)
            s.src[i] = p.ZeroBlock();
        if (op == 31 || op == 3 || op == 8 || op == 13) {
            s.sources = 1;
            source(ins.op[0], s, 0, true);
        } else if (ins.operandCount > 0) {
            const int dests = op == 77 ? 2 : 1;
            const int sources = ins.operandCount - dests;
            // Sampling reads only its coordinates; the texture and sampler
            // operands are resolved below.
            const bool sample = op == 69 || op == 72 || op == 74;
            s.sources = static_cast<uint8_t>(sample ? std::min(sources, 1) : sources);
            for (int i = 0; i < s.sources; ++i)
                source(ins.op[dests + i], s, i, BcIsIntegerOp(op));
            s.saturate = ins.saturate && BcFloatResult(op);
            for (int d = 0; d < dests; ++d) {
                const GfxBcOperand& dst = ins.op[d];
                if (dst.type == kGfxBcTemp) s.dst[d] = static_cast<int32_t>(dst.index[0]);
                else if (dst.type == kGfxBcOutput) s.dst[d] = static_cast<int32_t>(p.FirstOutput() + dst.index[0]);
                else continue;
                s.mask[d] = static_cast<uint8_t>(dst.mask & 0xF);
                s.need = static_cast<uint8_t>(s.need | s.mask[d]);
            }
            if (sample) {
                s.resource = static_cast<uint8_t>(ins.op[2].index[0]);
                s.sampler = static_cast<uint8_t>(ins.op[3].index[0]);
                for (int k = 0; k < 4; ++k)
                    s.texelSwizzle[k] = static_cast<uint8_t>(ins.op[2].swizzle[k] & 3);
            }
        }
        p.steps.push_back(s);
    }
    for (GfxBcStep& s : p.steps)
        for (uint32_t& b : s.src) {
            if (b & kImmTag) b = p.FirstImmediate() + (b & ~kImmTag);
            else if (b & kCbTag) b = p.FirstCb() + (b & ~kCbTag);
        }
    for (GfxBcStep& s : p.steps)
        BcSetReads(s);
    if (trim) BcTrimDeadComponents(p);
    p.straight = true;
    for (GfxBcStep& s : p.steps) {
        BcLayOut(s);
        // An instruction that writes nothing (a trimmed one) has nothing to run.
        s.vector = s.need ? BcVectorForm(s.kind) : nullptr;
        switch (s.kind) {
        case 31: case 18: case 21: case 48: case 22: case 2: case 7: case 3: case 8:
            p.straight = false;
            break;
        default:
            break;
        }
    }
}

CGfxBcMachine::CGfxBcMachine(const GfxBytecodeProgram& program)
    : m_program(program), m_file(static_cast<size_t>(program.Blocks()) * 16, 0),
      m_vectors(Gfx_ActiveKernelIsa() != GfxKernelIsa::Scalar) {
    std::copy(program.immediates.begin(), program.immediates.end(), Block(program.FirstImmediate()));
    // Until inputs are linked every input reads 0, as the file was made.
    std::memset(m_link, -1, sizeof m_link);
    m_fills.clear();
    // The recipe's shape is also what AlphaFromSample reads; the lane-by-lane
    // reference runs every instruction through the interpreter.
    m_stiShape = FindSampleTimesInput();
    m_sti.found = m_stiShape && m_vectors;
}

bool CGfxBcMachine::AlphaFromSample(uint8_t& resource, uint8_t& sampler, int& uSlot, int& vSlot) const {
    if (!m_stiShape) return false;
    // The target starts at 0 and later products win.
    for (int j = m_sti.count - 1; j >= 0; --j)
        if (m_sti.target[j] == 3) {
            if (m_sti.texel[j] != 3) return false;
            break;
        }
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
    if (p.stage != GfxShaderStage::Pixel || !p.straight || p.targetReg < 0) return false;
    size_t n = p.steps.size();
    if (n >= 3 && p.steps[n - 1].kind == 62) --n; // a closing ret
    if (n < 2) return false;
    const GfxBcStep& sample = p.steps[0];
    const uint32_t firstInput = p.FirstInput();
    auto isInput = [&](uint32_t block) { return block >= firstInput && block < firstInput + kGfxBcMaxIo; };
    auto isTemp = [&](int32_t block) { return block >= 0 && static_cast<uint32_t>(block) < p.temps; };
    if (!(sample.kind == 69 || sample.kind == 72 || sample.kind == 74) || sample.saturate || sample.modifier[0] ||
        !isInput(sample.src[0]) || !isTemp(sample.dst[0]) || sample.dst[1] >= 0 || !sample.count)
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
        r.dotCount = static_cast<uint8_t>(dot.kind - 13);
        const uint32_t weights = dot.src[1 - texelSource] - firstImmediate;
        for (int k = 0; k < r.dotCount; ++k) {
            const int from = texelAt(dot.src[texelSource] * 16 + dot.swizzle[texelSource][k] * 4u);
            if (from < 0) return false;
            r.dotTexel[k] = static_cast<uint8_t>(from);
            r.dotTexelFirst[k] = texelSource == 0;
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
        if (block == temp) return texelAt(word);
        if (static_cast<int32_t>(block) == dotTemp)
            for (int j = 0; j < dotWritten; ++j)
                if (dotWords[j] == word) return static_cast<int>(kStiDot);
        return -1;
    };
    for (size_t i = next; i < n; ++i) {
        const GfxBcStep& mul = p.steps[i];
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
            r.factorReg[at] = static_cast<uint8_t>(factor / 16 - firstInput);
            r.factorComp[at] = static_cast<uint8_t>(factor % 16 / 4);
            r.target[at] = static_cast<uint8_t>(mul.dstWord[j] % 16 / 4);
        }
    }
    r.found = true;
    m_sti = r;
    return true;
}

void CGfxBcMachine::RunSampleTimesInput(const float varyings[kGfxVaryings][4], const float position[4][4],
                                        const GfxTextureUnit* units, float colour[4][4]) {
    // What the interpreter does for this program, without the register
    // file: the same sampling of the same coordinates, the same sum and
    // the same products in the same operand order.
    alignas(16) static const float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    auto input = [&](int8_t from) -> const float* {
        if (from < 0) return kZero;
        return from >= kFromPosition ? position[from - kFromPosition] : varyings[from];
    };
    const GfxSamplerSetup& setup = Sampler(units, m_sti.resource, m_sti.sampler);
    alignas(16) float u[4], v[4], texel[5][4] = {};
    std::memcpy(u, input(m_sti.coordFrom[0]), sizeof u);
    std::memcpy(v, input(m_sti.coordFrom[1]), sizeof v);
    Gfx_SampleQuad(setup, u, v, 0xF, texel);
    if (m_sti.dotCount) {
        __m128 sum = _mm_setzero_ps();
        for (int k = 0; k < m_sti.dotCount; ++k) {
            const __m128 t = _mm_load_ps(texel[m_sti.dotTexel[k]]);
            const __m128 w = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int32_t>(m_sti.dotWeight[k])));
            sum = _mm_add_ps(sum, m_sti.dotTexelFirst[k] ? _mm_mul_ps(t, w) : _mm_mul_ps(w, t));
        }
        _mm_store_ps(texel[kStiDot], sum);
    }
    std::memset(colour, 0, 16 * sizeof(float));
    for (int j = 0; j < m_sti.count; ++j) {
        const __m128 t = _mm_load_ps(texel[m_sti.texel[j]]);
        const __m128 f = _mm_loadu_ps(input(m_sti.factorFrom[j]));
        _mm_storeu_ps(colour[m_sti.target[j]], m_sti.texelFirst[j] ? _mm_mul_ps(t, f) : _mm_mul_ps(f, t));
    }
}

void CGfxBcMachine::LoadConstants(const GfxBcConstants& constants) {
    // The buffers a draw binds do not change while it runs.
    if (m_loaded == &constants) return;
    m_loaded = &constants;
    uint32_t* block = Block(m_program.FirstCb());
    for (const GfxBytecodeProgram::CbRead& read : m_program.cbReads) {
        uint32_t raw[4] = {};
        const uint64_t at = static_cast<uint64_t>(read.vector) * 16;
        if (constants.bytes[read.slot] && at < constants.size[read.slot])
            std::memcpy(raw, constants.bytes[read.slot] + at, std::min<uint64_t>(16, constants.size[read.slot] - at));
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                block[k * 4 + lane] = raw[k];
        block += 16;
    }
}

void CGfxBcMachine::Execute(unsigned lanes, const GfxTextureUnit* units) {
    uint32_t* const file = m_file.data();
    if (m_program.straight && lanes == 0xF) {
        // No branch can change the lanes that run: every instruction runs
        // on all four, in order, and the program's length bounds it.
        const GfxBcStep* step = m_program.steps.data();
        const size_t count = std::min<size_t>(m_program.steps.size(), kGfxBcBudget);
        for (const GfxBcStep* end = step + count; step != end; ++step) {
            const GfxBcStep& s = *step;
            if (m_vectors && s.vector) { // the usual case first
                s.vector(s, file, 0xF);
                continue;
            }
            if (s.kind == 13) { // discard
                const BcVec x = BcModify(s, 0, BcLoad(file + s.src[0] * 16 + s.swizzle[0][0] * 4));
                const unsigned zero =
                    static_cast<unsigned>(_mm_movemask_ps(BcAsF(_mm_cmpeq_epi32(x, _mm_setzero_si128()))));
                m_discarded |= (s.nonZero ? ~zero : zero) & 0xFu;
                continue;
            }
            if (s.kind == 62) return; // ret
            if (!s.need) continue;
            if (m_vectors && (s.kind == 69 || s.kind == 72 || s.kind == 74))
                Sample(s, 0xF, units);
            else
                Scalar(s, 0xF, units);
        }
        return;
    }
    const std::vector<GfxBcStep>& code = m_program.steps;
    BcFrame stack[72];
    int depth = 0;
    unsigned mask = lanes, retired = 0;
    uint32_t budget = kGfxBcBudget;
    // Lanes that left the innermost loop's current pass, which an if
    // closing inside it must not bring back.
    auto exited = [&]() -> unsigned {
        for (int i = depth - 1; i >= 0; --i)
            if (stack[i].kind == 2) return stack[i].broken | stack[i].continued;
        return 0;
    };
    auto loopFrame = [&]() -> BcFrame& {
        int i = depth - 1;
        while (stack[i].kind != 2)
            --i;
        return stack[i];
    };
    for (size_t pc = 0; pc < code.size(); ++pc) {
        if (budget-- == 0) break;
        const GfxBcStep& s = code[pc];
        const uint32_t op = s.kind;
        auto test = [&]() {
            const BcVec x = BcModify(s, 0, BcLoad(file + s.src[0] * 16 + s.swizzle[0][0] * 4));
            const unsigned zero =
                static_cast<unsigned>(_mm_movemask_ps(BcAsF(_mm_cmpeq_epi32(x, _mm_setzero_si128()))));
            return (s.nonZero ? ~zero : zero) & mask & 0xFu;
        };
        switch (op) {
        case 31: // if
            stack[depth] = BcFrame{0, static_cast<uint8_t>(mask), static_cast<uint8_t>(test()), 0, 0, 0};
            mask = stack[depth++].taken;
            continue;
        case 18: // else
            mask = stack[depth - 1].entry & ~stack[depth - 1].taken & ~exited() & ~retired;
            continue;
        case 21: // endif
            --depth;
            mask = stack[depth].entry & ~exited() & ~retired;
            continue;
        case 48: // loop
            stack[depth++] = BcFrame{2, static_cast<uint8_t>(mask), 0, 0, 0, static_cast<uint32_t>(pc)};
            continue;
        case 22: { // endloop
            BcFrame& f = stack[depth - 1];
            mask = (mask | f.continued) & ~f.broken & ~retired;
            f.continued = 0;
            if (mask && budget) {
                pc = f.start;
            } else {
                mask = f.entry & ~retired;
                --depth;
            }
            continue;
        }
        case 2: // break
            loopFrame().broken |= static_cast<uint8_t>(mask);
            mask = 0;
            continue;
        case 7: // continue
            loopFrame().continued |= static_cast<uint8_t>(mask);
            mask = 0;
            continue;
        case 3: // breakc
        case 8: { // continuec
            const unsigned t = test();
            BcFrame& f = loopFrame();
            (op == 3 ? f.broken : f.continued) |= static_cast<uint8_t>(t);
            mask &= ~t;
            continue;
        }
        case 62: // ret
            retired |= mask;
            mask = 0;
            if (depth == 0) return;
            continue;
        case 13: // discard
            m_discarded |= test();
            continue;
        case 58:
            continue;
        default:
            break;
        }
        if (!mask || !s.need) continue;
        // Every lane is computed, the lanes outside the mask are not written.
        if (m_vectors && (op == 69 || op == 72 || op == 74)) {
            Sample(s, mask, units);
            continue;
        }
        if (m_vectors && s.vector) {
            s.vector(s, file, mask);
            continue;
        }
        Scalar(s, mask, units);
    }
}

void CGfxBcMachine::Sample(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units) {
    uint32_t* const file = m_file.data();
    const GfxSamplerSetup& setup = Sampler(units, s.resource, s.sampler);
    const uint32_t* coordinates = file + s.src[0] * 16;
    alignas(16) float u[4], v[4], texel[4][4] = {};
    _mm_store_si128(reinterpret_cast<BcVec*>(u), BcModify(s, 0, BcLoad(coordinates + s.swizzle[0][0] * 4)));
    _mm_store_si128(reinterpret_cast<BcVec*>(v), BcModify(s, 0, BcLoad(coordinates + s.swizzle[0][1] * 4)));
    Gfx_SampleQuad(setup, u, v, mask, texel);
    for (int j = 0; j < s.count; ++j)
        BcStore(s, file, j, BcAsI(_mm_load_ps(texel[s.texelSwizzle[s.comp[j]]])), mask);
}

void CGfxBcMachine::Scalar(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units) {
    const uint32_t op = s.kind;
    uint32_t* const file = m_file.data();
    uint32_t* const scratch = Block(m_program.FirstScratch());
    uint32_t r[2][4][4];
    // The scalar forms read their sources through copies with the
    // modifiers applied, of the components their swizzles read.
    const uint32_t* const block[3] = {file + static_cast<size_t>(s.src[0]) * 16,
                                      file + static_cast<size_t>(s.src[1]) * 16,
                                      file + static_cast<size_t>(s.src[2]) * 16};
    const uint32_t* src[3] = {block[0], block[1], block[2]};
    for (int i = 0; i < 3; ++i) {
        if (!s.modifier[i]) continue;
        uint32_t* out = scratch + 16 * i;
        for (int c = 0; c < 4; ++c)
            if ((s.read[i] >> c) & 1)
                _mm_storeu_si128(reinterpret_cast<BcVec*>(out + c * 4), BcModify(s, i, BcLoad(block[i] + c * 4)));
        src[i] = out;
    }
#define BC_MAP(expr)                                                                                   \
    BcMap(s, src, r[0], [](uint32_t x, uint32_t y, uint32_t z) -> uint32_t {                           \
    const float fx = BcF(x), fy = BcF(y), fz = BcF(z);                                             \
    (void)y, (void)z, (void)fx, (void)fy, (void)fz;                                                \
    return static_cast<uint32_t>(expr);                                                            \
    });                                                                                                \
    break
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
    case 27: BC_MAP(static_cast<uint32_t>(BcFloatToInt(fx)));
    case 28: BC_MAP(BcFloatToUint(fx));
    case 43: BC_MAP(BcU(static_cast<float>(BcI(x))));
    case 86: BC_MAP(BcU(static_cast<float>(x)));
    case 1: BC_MAP(x & y);
    case 60: BC_MAP(x | y);
    case 87: BC_MAP(x ^ y);
    case 59: BC_MAP(~x);
    case 30: BC_MAP(x + y);
    case 35: BC_MAP(x * y + z);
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
    case 15: case 16: case 17: {
        const int n = static_cast<int>(op) - 13;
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
        const bool dx = op == 11 || op == 122 || op == 123;
        for (int k = 0; k < 4; ++k) {
            const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
            for (int lane = 0; lane < 4; ++lane) {
                const int lo = dx ? (lane & 2) : (lane & 1), hi = dx ? lo + 1 : lo + 2;
                r[0][k][lane] = BcU(BcF(a[hi]) - BcF(a[lo]));
            }
        }
        break;
    }
    case 69: case 72: case 74: {
        const GfxSamplerSetup& setup = Sampler(units, s.resource, s.sampler);
        const uint32_t* u = src[0] + s.swizzle[0][0] * 4;
        const uint32_t* v = src[0] + s.swizzle[0][1] * 4;
        for (int lane = 0; lane < 4; ++lane) {
            if (!(mask & (1u << lane))) continue;
            float texel[4];
            Gfx_SampleSetup(setup, BcF(u[lane]), BcF(v[lane]), texel);
            for (int k = 0; k < 4; ++k)
                r[0][k][lane] = BcU(texel[s.texelSwizzle[k]]);
        }
        break;
    }
    case 77:
        for (int k = 0; k < 4; ++k) {
            const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
            for (int lane = 0; lane < 4; ++lane) {
                r[0][k][lane] = BcU(std::sin(BcF(a[lane])));
                r[1][k][lane] = BcU(std::cos(BcF(a[lane])));
            }
        }
        break;
    default:
        return;
    }
#undef BC_MAP
    for (int d = 0; d < 2; ++d) {
        if (s.dst[d] < 0) continue;
        uint32_t* out = file + static_cast<size_t>(s.dst[d]) * 16;
        for (int k = 0; k < 4; ++k) {
            if (!((s.mask[d] >> k) & 1)) continue;
            uint32_t* values = r[d][k];
            if (s.saturate)
                for (int lane = 0; lane < 4; ++lane)
                    values[lane] = BcU(BcSaturate(BcF(values[lane])));
            if (mask == 0xF) {
                std::memcpy(out + k * 4, values, 16);
            } else {
                for (int lane = 0; lane < 4; ++lane)
                    if (mask & (1u << lane)) out[k * 4 + lane] = values[lane];
            }
        }
    }
}

const GfxSamplerSetup& CGfxBcMachine::Sampler(const GfxTextureUnit* units, uint8_t resource, uint8_t sampler) {
    // A texture sampled through its own slot's sampler, as a draw resolved it.
    if (resource == sampler && units[resource].resolved) return units[resource].setup;
    if (units != m_pairUnits) {
        m_pairUnits = units;
        m_pairsMade = 0;
    }
    const uint64_t bit = uint64_t{1} << (resource * kGfxTextureUnits + sampler);
    GfxSamplerSetup& setup = m_pairs[resource][sampler];
    if (!(m_pairsMade & bit)) {
        GfxTextureUnit unit;
        unit.texture = units[resource].texture;
        unit.sampler = units[sampler].sampler;
        Gfx_SetupSampler(unit, setup);
        m_pairsMade |= bit;
    }
    return setup;
}

void CGfxBcMachine::RunVertex(const GfxVertexIn& in, const GfxBcConstants& constants, GfxVertexOut& out) {
    static const float kNone[4] = {0, 0, 0, 1};
    std::fill(m_file.begin(), m_file.begin() + static_cast<ptrdiff_t>(m_program.temps) * 16, 0u);
    for (const GfxBcSignatureEntry& e : m_program.inputs) {
        const float* src = in.Find(Gfx_BcSemantic(e.semantic), e.index);
        if (!src) src = kNone;
        uint32_t* block = Block(m_program.FirstInput() + e.reg);
        for (int k = 0; k < 4; ++k)
            block[k * 4] = BcU(src[k]);
    }
    m_discarded = 0;
    std::fill(Block(m_program.FirstOutput()), Block(m_program.ZeroBlock()), 0u);
    LoadConstants(constants);
    static const GfxTextureUnit kNoUnits[kGfxTextureUnits];
    Execute(1, kNoUnits);
    const uint32_t* position = Block(m_program.FirstOutput() + static_cast<uint32_t>(m_program.positionReg));
    for (int k = 0; k < 4; ++k)
        out.pos[k] = BcF(position[k * 4]);
    std::fill(out.v, out.v + kGfxVaryings, 0.0f);
    for (const GfxBcVarying& v : m_program.varyings) {
        const uint32_t* block = Block(m_program.FirstOutput() + v.reg);
        for (int k = 0; k < 4; ++k)
            if (v.slot[k] >= 0) out.v[v.slot[k]] = BcF(block[k * 4]);
    }
}

void CGfxBcMachine::LinkPixelInputs(const GfxBytecodeProgram* vertex) {
    std::memset(m_link, -1, sizeof m_link);
    for (const GfxBcSignatureEntry& e : m_program.inputs)
        for (int k = 0; k < 4; ++k) {
            if (!(e.mask & (1 << k))) continue;
            int8_t from = -1;
            if (e.systemValue == 1) {
                from = static_cast<int8_t>(kFromPosition + k);
            } else if (!vertex) {
                from = static_cast<int8_t>(Gfx_BuiltinVaryingSlot(e.semantic, e.index, k));
            } else {
                for (const GfxBcVarying& v : vertex->varyings)
                    if (v.semantic == e.semantic && v.index == e.index) from = v.slot[k];
            }
            m_link[e.reg][k] = from;
        }
    // Read back after all entries are linked: entries sharing a register
    // fill it from the last link, as reading the table at run time did.
    // Components linked to nothing are never filled: they keep their 0.
    m_fills.clear();
    m_slotsRead = 0;
    for (const GfxBcSignatureEntry& e : m_program.inputs)
        for (int k = 0; k < 4; ++k)
            if (m_link[e.reg][k] >= 0) {
                m_fills.push_back({static_cast<uint8_t>(e.reg), static_cast<uint8_t>(k), m_link[e.reg][k]});
                if (m_link[e.reg][k] < kFromPosition) m_slotsRead |= 1u << m_link[e.reg][k];
            }
    if (m_stiShape) {
        for (int k = 0; k < 2; ++k)
            m_sti.coordFrom[k] = m_link[m_sti.coordReg[k]][m_sti.coordComp[k]];
        for (int j = 0; j < m_sti.count; ++j)
            m_sti.factorFrom[j] = m_link[m_sti.factorReg[j]][m_sti.factorComp[j]];
    }
}

unsigned CGfxBcMachine::RunQuad(const float varyings[4][kGfxVaryings], const float position[4][4],
                                const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]) {
    float slots[kGfxVaryings][4], lanes[4][4], planes[4][4];
    for (int lane = 0; lane < 4; ++lane) {
        for (int k = 0; k < kGfxVaryings; ++k)
            slots[k][lane] = varyings[lane][k];
        for (int c = 0; c < 4; ++c)
            lanes[c][lane] = position[lane][c];
    }
    const unsigned kept = RunQuadLanes(slots, lanes, constants, units, planes);
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 4; ++k)
            colour[lane][k] = planes[k][lane];
    return kept;
}

unsigned CGfxBcMachine::RunQuadLanes(const float varyings[kGfxVaryings][4], const float position[4][4],
                                     const GfxBcConstants& constants, const GfxTextureUnit* units,
                                     float colour[4][4]) {
    if (m_sti.found) {
        RunSampleTimesInput(varyings, position, units, colour);
        m_discarded = 0;
        return 0xF;
    }
    // Components linked to nothing keep the 0 they were made with: nothing
    // writes input registers.
    uint32_t* const inputs = Block(m_program.FirstInput());
    for (const InputFill& f : m_fills) {
        const float* from = f.from >= kFromPosition ? position[f.from - kFromPosition] : varyings[f.from];
        std::memcpy(inputs + f.reg * 16 + f.component * 4, from, 16);
    }
    m_discarded = 0;
    if (m_program.tempsReadFirst)
        std::fill(m_file.begin(), m_file.begin() + static_cast<ptrdiff_t>(m_program.temps) * 16, 0u);
    const uint32_t* target = nullptr;
    if (m_program.targetReg >= 0) {
        uint32_t* block = Block(m_program.FirstOutput() + static_cast<uint32_t>(m_program.targetReg));
        std::fill(block, block + 16, 0u);
        target = block;
    }
    LoadConstants(constants);
    Execute(0xF, units);
    if (target)
        std::memcpy(colour, target, 16 * sizeof(float));
    else
        std::memset(colour, 0, 16 * sizeof(float));
    return 0xFu & ~m_discarded;
}
