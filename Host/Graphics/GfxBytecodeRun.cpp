// The shader interpreter: four lanes in step under an execution mask, so a
// pixel quad runs together and derivatives read the neighbouring lanes; a
// vertex runs in lane 0 alone. Registers hold raw 32-bit values; each
// instruction reads them as floats or integers as its kind says.
// What must stay true: only registers the reader checked are touched, a
// lane's results never depend on another lane except through derivatives,
// and every invocation ends within the instruction budget.
#include "Host/Graphics/GfxBytecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Prepares shader programs and runs them on a register file made of 16-word blocks, four
// components of four lanes each. Gfx_ResolveBytecode turns each instruction into one step whose
// operands are block numbers. CGfxBcMachine owns the file: its constructor places the immediates,
// and every run clears the temporaries, loads inputs and constants, calls Execute and copies the
// outputs out. RunVertex uses lane 0; RunQuad uses all four and takes its inputs by the links
// LinkPixelInputs made, so linking comes first. Execute leaves its results in the file and in
// m_discarded.
inline float BcF(uint32_t v) {
    return std::bit_cast<float>(v);
}
inline uint32_t BcU(float f) {
    return std::bit_cast<uint32_t>(f);
}
inline int32_t BcI(uint32_t v) {
    return static_cast<int32_t>(v);
}

// Tells which opcodes read their sources as integers. It decides whether abs and negate work on
// integers or on the float sign bit, and through BcFloatResult it keeps saturation off these
// opcodes. 43 and 86 are listed for their integer sources, although they produce floats.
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
    // 2147483648 is 2^31, which a float holds exactly, while INT32_MAX is not representable. The
    // largest float below it is 2147483520, so whatever passes both tests fits the cast, which
    // would be undefined out of range.
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}
uint32_t BcFloatToUint(float f) {
    // Negative values end at 0 as well, so the cast only sees positive values, and the next test
    // keeps those below 2^32.
    if (std::isnan(f) || f <= 0.0f) return 0;
    if (f >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(f);
}

float BcSaturate(float f) {
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; // NaN fails both tests and gives 0
}

// One open if or loop. The mask fields hold one bit per lane: entry is the lanes running when the
// block opened, taken those that passed the if, broken and continued those that left a loop's
// pass. start is the loop step's index.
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

// Saturation may only touch results that are floats. A comparison's true is all ones, which read
// as a float is a NaN, and BcSaturate would turn it into 0, that is, into false.
bool BcFloatResult(uint32_t op) {
    return !(op == 24 || op == 57 || op == 49 || op == 29 || op == 27 || op == 28 || BcIsIntegerOp(op));
}

// Applies one instruction's function to every component a destination
// writes, over all four lanes; `src` are the sources' blocks.
template <class F>
inline void BcMap(const GfxBcStep& s, const uint32_t* const src[3], uint32_t r[4][4], F f) {
    for (int k = 0; k < 4; ++k) {
        // Components no destination wants are skipped and keep old data in r; that is harmless
        // because the write-back masks are subsets of need.
        if (!((s.need >> k) & 1)) continue;
        // A swizzle picks a component and each component is four words, one per lane, so component
        // 2 starts at word 8. Sources the instruction lacks point at the zero block, so all three
        // pointers can be read.
        const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
        const uint32_t* b = src[1] + s.swizzle[1][k] * 4;
        const uint32_t* c = src[2] + s.swizzle[2][k] * 4;
        for (int lane = 0; lane < 4; ++lane)
            r[k][lane] = f(a[lane], b[lane], c[lane]);
    }
}

} // namespace

// Makes exactly one step per instruction, so step indices match instruction indices. The lists are
// emptied first, so resolving a program again does not append to old results.
void Gfx_ResolveBytecode(GfxBytecodeProgram& p) {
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
        // Bit 0 is abs, bit 1 is negate; Execute applies them in that order, so 3 gives -|x|.
        s.modifier[i] = static_cast<uint8_t>((op.abs ? 1 : 0) | (op.neg ? 2 : 0));
        switch (op.type) {
        case kGfxBcTemp:
            s.src[i] = op.index[0];
            break;
        case kGfxBcInput:
            s.src[i] = p.FirstInput() + op.index[0];
            break;
        case kGfxBcImmediate: {
            // Every immediate takes 16 words, each component repeated for the four lanes. With 16
            // words already stored the next one is number 1. Equal immediates are not merged.
            const uint32_t n = static_cast<uint32_t>(p.immediates.size() / 16);
            for (int k = 0; k < 4; ++k)
                for (int lane = 0; lane < 4; ++lane)
                    p.immediates.push_back(op.imm[k]);
            s.src[i] = kImmTag | n;
            break;
        }
        case kGfxBcConstantBuffer: {
            uint32_t n = 0;
            // Looks for an earlier read of the same buffer slot and vector, so repeated reads
            // share one block and LoadConstants copies that vector once.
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
        // These opcodes have only a condition and no destination, so operand 0 is a source. It is
        // read as an integer so that a negate keeps zero at zero; flipping a float sign would make
        // 0 into 0x80000000, which the test counts as non-zero.
        if (op == 31 || op == 3 || op == 8 || op == 13) {
            s.sources = 1;
            source(ins.op[0], s, 0, true);
        } else if (ins.operandCount > 0) {
            // Destinations come first in the operand list, so sources start at index dests. Opcode
            // 77 has two, for sine and cosine.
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
                // Any other destination type takes the continue below and adds nothing to need. If
                // no destination is left, need is 0 and Execute skips the step's arithmetic.
                if (dst.type == kGfxBcTemp) s.dst[d] = static_cast<int32_t>(dst.index[0]);
                else if (dst.type == kGfxBcOutput) s.dst[d] = static_cast<int32_t>(p.FirstOutput() + dst.index[0]);
                else continue;
                s.mask[d] = static_cast<uint8_t>(dst.mask & 0xF);
                // The union of both masks, so a component wanted by either destination is
                // computed.
                s.need = static_cast<uint8_t>(s.need | s.mask[d]);
            }
            if (sample) {
                // Operand 2 names the texture and operand 3 the sampler. The swizzle on the
                // texture operand reorders the fetched texel, not the coordinates.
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
            // Swaps the tagged running number for a real block: the second immediate, kImmTag | 1,
            // becomes FirstImmediate() + 1. Untagged numbers pass unchanged, which requires plain
            // block numbers to stay below 1 << 29.
            if (b & kImmTag) b = p.FirstImmediate() + (b & ~kImmTag);
            else if (b & kCbTag) b = p.FirstCb() + (b & ~kCbTag);
        }
}

// The file starts all zero, and the zero block stays so because steps write only temporaries and
// outputs. For the same reason the immediates are copied once here and not before each run.
CGfxBcMachine::CGfxBcMachine(const GfxBytecodeProgram& program)
    : m_program(program), m_file(static_cast<size_t>(program.Blocks()) * 16, 0) {
    std::copy(program.immediates.begin(), program.immediates.end(), Block(program.FirstImmediate()));
    // Setting every byte to 0xFF makes each link -1, meaning no source. The fills built below say
    // the same, so pixel inputs read 0 until LinkPixelInputs runs.
    std::memset(m_link, -1, sizeof m_link);
    m_fills.clear();
    for (const GfxBcSignatureEntry& e : m_program.inputs)
        for (int k = 0; k < 4; ++k)
            m_fills.push_back({static_cast<uint8_t>(e.reg), static_cast<uint8_t>(k), -1});
}

// Spreads each constant vector over the four lanes, in the order of cbReads, which is the order
// the steps' block numbers assume.
void CGfxBcMachine::LoadConstants(const GfxBcConstants& constants) {
    uint32_t* block = Block(m_program.FirstCb());
    for (const GfxBytecodeProgram::CbRead& read : m_program.cbReads) {
        uint32_t raw[4] = {};
        // Computed in 64 bits, since vector 0x10000000 times 16 would wrap to 0 in 32 bits and
        // read the wrong constants.
        const uint64_t at = static_cast<uint64_t>(read.vector) * 16;
        // An absent buffer or a vector past its end reads as zeros, and a vector cut by the end is
        // filled in part: with a size of 40, vector 2 starts at byte 32, gets 8 bytes, and its
        // last two components stay 0.
        if (constants.bytes[read.slot] && at < constants.size[read.slot])
            std::memcpy(raw, constants.bytes[read.slot] + at, std::min<uint64_t>(16, constants.size[read.slot] - at));
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                block[k * 4 + lane] = raw[k];
        block += 16;
    }
}

// Runs the steps with lanes as the starting mask: 1 for a vertex, 0xF for a quad. m_discarded is
// only added to, so the caller must zero it first.
void CGfxBcMachine::Execute(unsigned lanes, const GfxTextureUnit* units) {
    const std::vector<GfxBcStep>& code = m_program.steps;
    uint32_t* const file = m_file.data();
    uint32_t* const scratch = Block(m_program.FirstScratch());
    // One frame per open if or loop, so a program must have balanced blocks nested no deeper than
    // 72.
    BcFrame stack[72];
    int depth = 0;
    // mask is the lanes running now; retired collects the lanes that returned, which every later
    // rebuild of the mask has to leave out.
    unsigned mask = lanes, retired = 0;
    uint32_t budget = kGfxBcBudget;
    uint32_t r[2][4][4];
    // Lanes that left the innermost loop's current pass, which an if
    // closing inside it must not bring back.
    auto exited = [&]() -> unsigned {
        for (int i = depth - 1; i >= 0; --i)
            if (stack[i].kind == 2) return stack[i].broken | stack[i].continued;
        return 0;
    };
    auto loopFrame = [&]() -> BcFrame& {
        // Searches downward past ifs to the innermost loop, so the opcodes that use it must stand
        // inside one.
        int i = depth - 1;
        while (stack[i].kind != 2)
            --i;
        return stack[i];
    };
    for (size_t pc = 0; pc < code.size(); ++pc) {
        // Every step is charged, also those walked with an empty mask, as a branch no lane takes
        // is stepped through and not jumped over.
        if (budget-- == 0) break;
        const GfxBcStep& s = code[pc];
        const uint32_t op = s.kind;
        const uint32_t* src[3];
        for (int i = 0; i < 3; ++i) {
            src[i] = file + static_cast<size_t>(s.src[i]) * 16;
            // Unmodified sources are read in place. Modified ones go to a scratch block per
            // source, so the register itself keeps its value for later steps.
            if (!s.modifier[i]) continue;
            uint32_t* out = scratch + 16 * i;
            for (int w = 0; w < 16; ++w) {
                uint32_t v = src[i][w];
                if (s.integer) {
                    // Done in unsigned arithmetic so the lowest integer does not overflow:
                    // 0x80000000 stays 0x80000000.
                    if (s.modifier[i] & 1) v = BcI(v) < 0 ? 0u - v : v;
                    if (s.modifier[i] & 2) v = 0u - v;
                } else {
                    if (s.modifier[i] & 1) v &= 0x7FFFFFFFu;
                    if (s.modifier[i] & 2) v ^= 0x80000000u;
                }
                out[w] = v;
            }
            src[i] = out;
        }
        // Gives the running lanes whose condition holds, reading one component. With values 5, 0,
        // 0, 7, nonZero set and all lanes running, the result is binary 1001.
        auto test = [&]() {
            const uint32_t* x = src[0] + s.swizzle[0][0] * 4;
            unsigned t = 0;
            for (int lane = 0; lane < 4; ++lane)
                if ((x[lane] != 0) == s.nonZero) t |= 1u << lane;
            return t & mask;
        };
        switch (op) {
        case 31: // if
            // Saves the current lanes and goes on with those that pass. From 1111 with 0011
            // passing, the body runs 0011 and an else runs 1100.
            stack[depth] = BcFrame{0, static_cast<uint8_t>(mask), static_cast<uint8_t>(test()), 0, 0, 0};
            mask = stack[depth++].taken;
            continue;
        case 18: // else
            mask = stack[depth - 1].entry & ~stack[depth - 1].taken & ~exited() & ~retired;
            continue;
        case 21: // endif
            --depth;
            // Brings back the lanes that entered the if, whichever side they took, except those
            // that broke, continued or returned inside it.
            mask = stack[depth].entry & ~exited() & ~retired;
            continue;
        case 48: // loop
            stack[depth++] = BcFrame{2, static_cast<uint8_t>(mask), 0, 0, 0, static_cast<uint32_t>(pc)};
            continue;
        case 22: { // endloop
            BcFrame& f = stack[depth - 1];
            // Lanes that continued rejoin for the next pass, broken ones wait outside. If 1111
            // entered, 0001 broke and 0010 continued, the mask goes from 1100 to 1110.
            mask = (mask | f.continued) & ~f.broken & ~retired;
            f.continued = 0;
            if (mask && budget) {
                // The for loop's increment then lands on the first body step, so the loop step is
                // not run again and pushes no second frame.
                pc = f.start;
            } else {
                // On leaving, the broken lanes resume along with the others; only returned lanes
                // stay off.
                mask = f.entry & ~retired;
                --depth;
            }
            continue;
        }
        case 2: // break
            // The lanes are noted in the loop's frame because the endif of an enclosing if would
            // otherwise switch them on again.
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
            // Outside any block no lane can be waiting, so the run is over. Inside one, other
            // lanes may still resume at an else, endif or endloop, so the walk goes on.
            if (depth == 0) return;
            continue;
        case 13: // discard
            // Only records the lanes. They keep executing, so their neighbours can still take
            // derivatives from them.
            m_discarded |= test();
            continue;
        case 58:
            continue;
        default:
            break;
        }
        if (!mask || !s.need) continue;
        // Every lane is computed, the lanes outside the mask are not written.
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
        // The condition is tested as raw bits, per component and lane, so a float -0.0 counts as
        // true.
        case 55: BC_MAP(x ? y : z);
        // Comparisons give all ones or all zeros, which lets opcode 1 select a value: all ones and
        // 0x3F800000 is 1.0, zero and anything is 0. With a NaN operand this one is false, the
        // next one true.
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
        // Only the low five bits of the count are used, so a shift by 33 shifts by 1; a C++ shift
        // by 32 or more would be undefined.
        case 41: BC_MAP(x << (y & 31));
        // The signed cast makes the shift copy the sign bit, so -8 shifted by 1 is -4; opcode 85
        // below shifts in zeros.
        case 42: BC_MAP(static_cast<uint32_t>(BcI(x) >> (y & 31)));
        case 85: BC_MAP(x >> (y & 31));
        case 15: case 16: case 17: {
            // The opcode gives the number of components multiplied and summed: 15 is two, 16
            // three, 17 four.
            const int n = static_cast<int>(op) - 13;
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int k = 0; k < n; ++k) {
                const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
                const uint32_t* b = src[1] + s.swizzle[1][k] * 4;
                for (int lane = 0; lane < 4; ++lane)
                    sum[lane] = sum[lane] + BcF(a[lane]) * BcF(b[lane]);
            }
            // The sum goes to all four components; the destination mask picks which are stored.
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
                    // Lanes pair as 0-1 and 2-3 along x, 0-2 and 1-3 along y. For lane 3, x gives
                    // lo 2 and hi 3, y gives lo 1 and hi 3, so both lanes of a pair get the same
                    // difference.
                    const int lo = dx ? (lane & 2) : (lane & 1), hi = dx ? lo + 1 : lo + 2;
                    r[0][k][lane] = BcU(BcF(a[hi]) - BcF(a[lo]));
                }
            }
            break;
        }
        case 69: case 72: case 74: {
            GfxTextureUnit unit;
            // Texture and sampler come from separately numbered units, so a new unit is put
            // together for the fetch.
            unit.texture = units[s.resource].texture;
            unit.sampler = units[s.sampler].sampler;
            const uint32_t* u = src[0] + s.swizzle[0][0] * 4;
            const uint32_t* v = src[0] + s.swizzle[0][1] * 4;
            for (int lane = 0; lane < 4; ++lane) {
                // Unlike the arithmetic above, lanes outside the mask are skipped; their stale
                // values in r are not written back.
                if (!(mask & (1u << lane))) continue;
                float texel[4];
                Gfx_SampleUnit(unit, BcF(u[lane]), BcF(v[lane]), texel);
                for (int k = 0; k < 4; ++k)
                    r[0][k][lane] = BcU(texel[s.texelSwizzle[k]]);
            }
            break;
        }
        case 77:
            for (int k = 0; k < 4; ++k) {
                const uint32_t* a = src[0] + s.swizzle[0][k] * 4;
                for (int lane = 0; lane < 4; ++lane) {
                    // Sine goes to the first destination and cosine to the second; no other opcode
                    // fills r[1].
                    r[0][k][lane] = BcU(std::sin(BcF(a[lane])));
                    r[1][k][lane] = BcU(std::cos(BcF(a[lane])));
                }
            }
            break;
        default:
            continue;
        }
#undef BC_MAP
        // Writing starts only after all results are in r, so a destination may also be a source,
        // as when one register's components are swapped.
        for (int d = 0; d < 2; ++d) {
            if (s.dst[d] < 0) continue;
            uint32_t* out = file + static_cast<size_t>(s.dst[d]) * 16;
            for (int k = 0; k < 4; ++k) {
                if (!((s.mask[d] >> k) & 1)) continue;
                uint32_t* values = r[d][k];
                if (s.saturate)
                    for (int lane = 0; lane < 4; ++lane)
                        values[lane] = BcU(BcSaturate(BcF(values[lane])));
                // With all lanes running the four words are copied at once; otherwise only running
                // lanes are stored and the rest keep their values.
                if (mask == 0xF) {
                    std::memcpy(out + k * 4, values, 16);
                } else {
                    for (int lane = 0; lane < 4; ++lane)
                        if (mask & (1u << lane)) out[k * 4 + lane] = values[lane];
                }
            }
        }
    }
}

// Runs one vertex in lane 0, which is why inputs are stored and results fetched at word k * 4 of a
// block.
void CGfxBcMachine::RunVertex(const GfxVertexIn& in, const GfxBcConstants& constants, GfxVertexOut& out) {
    static const float kNone[4] = {0, 0, 0, 1};
    std::fill(m_file.begin(), m_file.begin() + static_cast<ptrdiff_t>(m_program.temps) * 16, 0u);
    for (const GfxBcSignatureEntry& e : m_program.inputs) {
        // An attribute the vertex lacks reads as 0, 0, 0, 1, so a missing fourth component acts as
        // 1.
        const float* src = in.Find(Gfx_BcSemantic(e.semantic), e.index);
        if (!src) src = kNone;
        uint32_t* block = Block(m_program.FirstInput() + e.reg);
        for (int k = 0; k < 4; ++k)
            block[k * 4] = BcU(src[k]);
    }
    m_discarded = 0;
    // Clears every output block, as they lie directly before the zero block. An output the shader
    // never writes therefore reads as 0 and not as the previous vertex's value.
    std::fill(Block(m_program.FirstOutput()), Block(m_program.ZeroBlock()), 0u);
    LoadConstants(constants);
    // A sampling step indexes the unit table, so vertex runs pass a table of default units and not
    // a null pointer.
    static const GfxTextureUnit kNoUnits[kGfxTextureUnits];
    Execute(1, kNoUnits);
    const uint32_t* position = Block(m_program.FirstOutput() + static_cast<uint32_t>(m_program.positionReg));
    for (int k = 0; k < 4; ++k)
        out.pos[k] = BcF(position[k * 4]);
    // Cleared first because only linked components are stored below: a slot of -1 sends a
    // component nowhere, and varyings without a source stay 0.
    std::fill(out.v, out.v + kGfxVaryings, 0.0f);
    for (const GfxBcVarying& v : m_program.varyings) {
        const uint32_t* block = Block(m_program.FirstOutput() + v.reg);
        for (int k = 0; k < 4; ++k)
            if (v.slot[k] >= 0) out.v[v.slot[k]] = BcF(block[k * 4]);
    }
}

// Decides where each pixel input component comes from: the pixel position, a built-in varying slot
// when there is no vertex program, or the slot of the vertex output with the same semantic and
// index. Without a match the link stays -1 and the input reads 0. It has to be run again when the
// vertex program changes.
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
    m_fills.clear();
    for (const GfxBcSignatureEntry& e : m_program.inputs)
        for (int k = 0; k < 4; ++k)
            m_fills.push_back({static_cast<uint8_t>(e.reg), static_cast<uint8_t>(k), m_link[e.reg][k]});
}

// Runs four pixels together, writes their colours and returns the lanes to keep as a bit mask.
unsigned CGfxBcMachine::RunQuad(const float varyings[4][kGfxVaryings], const float position[4][4],
                                const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]) {
    for (const InputFill& f : m_fills) {
        uint32_t* to = Block(m_program.FirstInput() + f.reg) + f.component * 4;
        for (int lane = 0; lane < 4; ++lane) {
            float v = 0.0f;
            // Position links are tested first, so kFromPosition has to lie above every varying
            // slot; a link of kFromPosition + 2 takes position component 2.
            if (f.from >= kFromPosition) v = position[lane][f.from - kFromPosition];
            else if (f.from >= 0) v = varyings[lane][f.from];
            to[lane] = BcU(v);
        }
    }
    m_discarded = 0;
    std::fill(m_file.begin(), m_file.begin() + static_cast<ptrdiff_t>(m_program.temps) * 16, 0u);
    const uint32_t* target = nullptr;
    // Only the colour output is cleared: steps cannot read outputs, and no other output is copied
    // out. Without a target the colours are 0.
    if (m_program.targetReg >= 0) {
        uint32_t* block = Block(m_program.FirstOutput() + static_cast<uint32_t>(m_program.targetReg));
        std::fill(block, block + 16, 0u);
        target = block;
    }
    LoadConstants(constants);
    Execute(0xF, units);
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 4; ++k)
            colour[lane][k] = target ? BcF(target[k * 4 + lane]) : 0.0f;
    // A set bit means the pixel survives: if only lane 1 discarded, the result is binary 1101.
    return 0xFu & ~m_discarded;
}
