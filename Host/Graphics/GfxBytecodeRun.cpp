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

} // namespace

CGfxBcMachine::CGfxBcMachine(const GfxBytecodeProgram& program)
    : m_program(program), m_temps(static_cast<size_t>(program.temps) * 16, 0) {
    std::memset(m_inputs, 0, sizeof m_inputs);
    std::memset(m_outputs, 0, sizeof m_outputs);
    std::memset(m_link, -1, sizeof m_link);
}

void CGfxBcMachine::Load(const GfxBcOperand& op, const GfxBcConstants& constants, bool integer,
                         uint32_t out[4][4]) const {
    uint32_t raw[4][4] = {};
    switch (op.type) {
    case kGfxBcTemp:
        std::memcpy(raw, &m_temps[static_cast<size_t>(op.index[0]) * 16], sizeof raw);
        break;
    case kGfxBcInput:
        std::memcpy(raw, m_inputs[op.index[0]], sizeof raw);
        break;
    case kGfxBcImmediate:
        for (auto& lane : raw)
            std::memcpy(lane, op.imm, sizeof lane);
        break;
    case kGfxBcConstantBuffer: {
        const uint32_t slot = op.index[0];
        const uint64_t at = static_cast<uint64_t>(op.index[1]) * 16;
        if (constants.bytes[slot] && at < constants.size[slot])
            std::memcpy(raw[0], constants.bytes[slot] + at, std::min<uint64_t>(16, constants.size[slot] - at));
        for (int lane = 1; lane < 4; ++lane)
            std::memcpy(raw[lane], raw[0], sizeof raw[0]);
        break;
    }
    default:
        break;
    }
    if (op.swizzle[0] == 0 && op.swizzle[1] == 1 && op.swizzle[2] == 2 && op.swizzle[3] == 3)
        std::memcpy(out, raw, sizeof raw);
    else
        for (int lane = 0; lane < 4; ++lane)
            for (int c = 0; c < 4; ++c)
                out[lane][c] = raw[lane][op.swizzle[c]];
    if (!op.abs && !op.neg) return;
    for (int lane = 0; lane < 4; ++lane)
        for (int c = 0; c < 4; ++c) {
            uint32_t v = out[lane][c];
            if (integer) {
                if (op.abs) v = BcI(v) < 0 ? 0u - v : v;
                if (op.neg) v = 0u - v;
            } else {
                if (op.abs) v &= 0x7FFFFFFFu;
                if (op.neg) v ^= 0x80000000u;
            }
            out[lane][c] = v;
        }
}

uint32_t* CGfxBcMachine::Dest(const GfxBcOperand& op, int lane) {
    if (op.type == kGfxBcTemp) return &m_temps[(static_cast<size_t>(op.index[0]) * 4 + lane) * 4];
    if (op.type == kGfxBcOutput) return m_outputs[op.index[0]][lane];
    return nullptr;
}

void CGfxBcMachine::Execute(unsigned lanes, const GfxBcConstants& constants, const GfxTextureUnit* units) {
    const std::vector<GfxBcInstruction>& code = m_program.code;
    BcFrame stack[72];
    int depth = 0;
    unsigned mask = lanes, retired = 0;
    uint32_t budget = kGfxBcBudget;
    // Kept across instructions: an operand an instruction does not load
    // reads what the last one left, never undefined bytes.
    uint32_t a[4][4] = {}, b[4][4] = {}, c[4][4] = {}, r[4][4] = {};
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
        const GfxBcInstruction& ins = code[pc];
        const uint32_t op = ins.opcode;
        auto test = [&](const uint32_t v[4][4]) {
            unsigned t = 0;
            for (int lane = 0; lane < 4; ++lane)
                if ((v[lane][0] != 0) == ins.nonZero) t |= 1u << lane;
            return t & mask;
        };
        switch (op) {
        case 31: // if
            Load(ins.op[0], constants, true, a);
            stack[depth] = BcFrame{0, static_cast<uint8_t>(mask), static_cast<uint8_t>(test(a)), 0, 0, 0};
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
            Load(ins.op[0], constants, true, a);
            const unsigned t = test(a);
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
            Load(ins.op[0], constants, true, a);
            m_discarded |= test(a);
            continue;
        case 58:
            continue;
        default:
            break;
        }
        if (!mask) continue;
        const bool integer = BcIsIntegerOp(op);
        const int dests = op == 77 ? 2 : 1;
        const int sources = ins.operandCount - dests;
        if (sources > 0) Load(ins.op[dests], constants, integer, a);
        if (sources > 1 && op < 69) Load(ins.op[dests + 1], constants, integer, b);
        if (sources > 2 && op < 69) Load(ins.op[dests + 2], constants, integer, c);
        bool floatResult = true;
        // Every component of every lane: lanes outside the mask are computed
        // and not written.
#define BC_EACH(expr)                                                                                  \
    for (int lane = 0; lane < 4; ++lane)                                                                \
        for (int k = 0; k < 4; ++k) {                                                                   \
            const uint32_t x = a[lane][k], y = b[lane][k], z = c[lane][k];                              \
            const float fx = BcF(x), fy = BcF(y), fz = BcF(z);                                          \
            (void)y, (void)z, (void)fx, (void)fy, (void)fz;                                             \
            r[lane][k] = (expr);                                                                        \
        }                                                                                               \
    break
        switch (op) {
        case 54: BC_EACH(x);
        case 0: BC_EACH(BcU(fx + fy));
        case 56: BC_EACH(BcU(fx * fy));
        case 50: BC_EACH(BcU(fx * fy + fz));
        case 14: BC_EACH(BcU(fx / fy));
        case 51: BC_EACH(BcU(std::fmin(fx, fy)));
        case 52: BC_EACH(BcU(std::fmax(fx, fy)));
        case 55: BC_EACH(x ? y : z);
        case 24: BC_EACH(fx == fy ? ~0u : 0u);
        case 57: BC_EACH(fx != fy ? ~0u : 0u);
        case 49: BC_EACH(fx < fy ? ~0u : 0u);
        case 29: BC_EACH(fx >= fy ? ~0u : 0u);
        case 25: BC_EACH(BcU(std::exp2(fx)));
        case 47: BC_EACH(BcU(std::log2(fx)));
        case 26: BC_EACH(BcU(fx - std::floor(fx)));
        case 64: BC_EACH(BcU(std::rint(fx)));
        case 65: BC_EACH(BcU(std::floor(fx)));
        case 66: BC_EACH(BcU(std::ceil(fx)));
        case 67: BC_EACH(BcU(std::trunc(fx)));
        case 68: BC_EACH(BcU(1.0f / std::sqrt(fx)));
        case 75: BC_EACH(BcU(std::sqrt(fx)));
        case 27: BC_EACH(static_cast<uint32_t>(BcFloatToInt(fx)));
        case 28: BC_EACH(BcFloatToUint(fx));
        case 43: BC_EACH(BcU(static_cast<float>(BcI(x))));
        case 86: BC_EACH(BcU(static_cast<float>(x)));
        case 1: BC_EACH(x & y);
        case 60: BC_EACH(x | y);
        case 87: BC_EACH(x ^ y);
        case 59: BC_EACH(~x);
        case 30: BC_EACH(x + y);
        case 35: BC_EACH(x * y + z);
        case 40: BC_EACH(0u - x);
        case 32: BC_EACH(x == y ? ~0u : 0u);
        case 39: BC_EACH(x != y ? ~0u : 0u);
        case 33: BC_EACH(BcI(x) >= BcI(y) ? ~0u : 0u);
        case 34: BC_EACH(BcI(x) < BcI(y) ? ~0u : 0u);
        case 80: BC_EACH(x >= y ? ~0u : 0u);
        case 79: BC_EACH(x < y ? ~0u : 0u);
        case 36: BC_EACH(static_cast<uint32_t>(std::max(BcI(x), BcI(y))));
        case 37: BC_EACH(static_cast<uint32_t>(std::min(BcI(x), BcI(y))));
        case 83: BC_EACH(std::max(x, y));
        case 84: BC_EACH(std::min(x, y));
        case 41: BC_EACH(x << (y & 31));
        case 42: BC_EACH(static_cast<uint32_t>(BcI(x) >> (y & 31)));
        case 85: BC_EACH(x >> (y & 31));
        case 15: case 16: case 17:
            for (int lane = 0; lane < 4; ++lane) {
                float sum = 0.0f;
                for (int k = 0; k < static_cast<int>(op) - 13; ++k)
                    sum = sum + BcF(a[lane][k]) * BcF(b[lane][k]);
                std::fill(r[lane], r[lane] + 4, BcU(sum));
            }
            break;
        default:
            break;
        }
#undef BC_EACH
        if (op == 24 || op == 57 || op == 49 || op == 29 || op == 27 || op == 28 || integer) floatResult = false;
        if (op == 11 || op == 12 || op == 122 || op == 123 || op == 124 || op == 125) {
            const bool dx = op == 11 || op == 122 || op == 123;
            for (int lane = 0; lane < 4; ++lane) {
                const int lo = dx ? (lane & 2) : (lane & 1), hi = dx ? lo + 1 : lo + 2;
                for (int k = 0; k < 4; ++k)
                    r[lane][k] = BcU(BcF(a[hi][k]) - BcF(a[lo][k]));
            }
        } else if (op == 69 || op == 72 || op == 74) {
            const GfxBcOperand& res = ins.op[2];
            GfxTextureUnit unit;
            unit.texture = units[res.index[0]].texture;
            unit.sampler = units[ins.op[3].index[0]].sampler;
            for (int lane = 0; lane < 4; ++lane) {
                if (!(mask & (1u << lane))) continue;
                float texel[4];
                Gfx_SampleUnit(unit, BcF(a[lane][0]), BcF(a[lane][1]), texel);
                for (int k = 0; k < 4; ++k)
                    r[lane][k] = BcU(texel[res.swizzle[k]]);
            }
        } else if (op == 77) {
            for (int lane = 0; lane < 4; ++lane)
                for (int k = 0; k < 4; ++k) {
                    b[lane][k] = BcU(std::sin(BcF(a[lane][k])));
                    r[lane][k] = BcU(std::cos(BcF(a[lane][k])));
                }
        }
        for (int d = 0; d < dests; ++d) {
            const GfxBcOperand& dst = ins.op[d];
            const uint32_t(*values)[4] = (op == 77 && d == 0) ? b : r;
            for (int lane = 0; lane < 4; ++lane) {
                if (!(mask & (1u << lane))) continue;
                uint32_t* out = Dest(dst, lane);
                if (!out) continue;
                for (int k = 0; k < 4; ++k) {
                    if (!(dst.mask & (1 << k))) continue;
                    uint32_t v = values[lane][k];
                    if (ins.saturate && floatResult) v = BcU(BcSaturate(BcF(v)));
                    out[k] = v;
                }
            }
        }
    }
}

void CGfxBcMachine::RunVertex(const GfxVertexIn& in, const GfxBcConstants& constants, GfxVertexOut& out) {
    static const float kNone[4] = {0, 0, 0, 1};
    for (const GfxBcSignatureEntry& e : m_program.inputs) {
        const float* src = in.Find(Gfx_BcSemantic(e.semantic), e.index);
        if (!src) src = kNone;
        for (int k = 0; k < 4; ++k)
            m_inputs[e.reg][0][k] = BcU(src[k]);
    }
    m_discarded = 0;
    std::fill(m_temps.begin(), m_temps.end(), 0u);
    std::memset(m_outputs, 0, sizeof m_outputs);
    static const GfxTextureUnit kNoUnits[kGfxTextureUnits];
    Execute(1, constants, kNoUnits);
    for (int k = 0; k < 4; ++k)
        out.pos[k] = BcF(m_outputs[m_program.positionReg][0][k]);
    std::fill(out.v, out.v + kGfxVaryings, 0.0f);
    for (const GfxBcVarying& v : m_program.varyings)
        for (int k = 0; k < 4; ++k)
            if (v.slot[k] >= 0) out.v[v.slot[k]] = BcF(m_outputs[v.reg][0][k]);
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
}

unsigned CGfxBcMachine::RunQuad(const float varyings[4][kGfxVaryings], const float position[4][4],
                                const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]) {
    for (const GfxBcSignatureEntry& e : m_program.inputs)
        for (int lane = 0; lane < 4; ++lane)
            for (int k = 0; k < 4; ++k) {
                const int8_t from = m_link[e.reg][k];
                float v = 0.0f;
                if (from >= kFromPosition) v = position[lane][from - kFromPosition];
                else if (from >= 0) v = varyings[lane][from];
                m_inputs[e.reg][lane][k] = BcU(v);
            }
    m_discarded = 0;
    std::fill(m_temps.begin(), m_temps.end(), 0u);
    if (m_program.targetReg >= 0) std::memset(m_outputs[m_program.targetReg], 0, sizeof m_outputs[0]);
    Execute(0xF, constants, units);
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 4; ++k)
            colour[lane][k] = m_program.targetReg >= 0 ? BcF(m_outputs[m_program.targetReg][lane][k]) : 0.0f;
    return 0xFu & ~m_discarded;
}
