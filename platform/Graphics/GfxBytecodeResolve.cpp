// A checked program resolved into the steps the interpreter runs: the
// register file laid out, every operand a block of it (immediates spread
// over the lanes, constant-buffer vectors gathered once per draw, indexed
// operands gathered and scattered lane by lane), flow control given its
// targets, and components nothing reads left out.
// What must stay true: a step names only blocks of its program's file, and
// every indexed operand goes through a gather that checks its index.
#include "platform/Graphics/GfxBytecodeLanes.h"

#include <algorithm>

namespace {

// Whether an instruction computes each destination component from the
// same components of its sources alone (so it reads, through its
// swizzles, only what the components it writes need).
bool BcElementwise(uint32_t op) {
    switch (op) {
    case 15: case 16: case 17: // dot products
    case 11: case 12: case 122: case 123: case 124: case 125: // derivatives
    case 77: case 38: case 78: case 81: case 132: case 133: case 142: // two destinations
        return false;
    default:
        break;
    }
    if (op >= 191) return false; // doubles read pairs of components
    int dests = 0;
    const char* roles = Gfx_BcOperandRoles(op, &dests);
    if (dests != 1 || !roles[0]) return false;
    for (const char* r = roles; *r; ++r)
        if (*r != 'v') return false;
    return true;
}

// The register components each source reads.
void BcSetReads(GfxBcStep& s) {
    const uint8_t used = BcElementwise(s.kind) ? s.need : (s.kind >= 15 && s.kind <= 17 ? (1u << (s.kind - 13)) - 1 : 0xF);
    for (int i = 0; i < 4; ++i) {
        s.read[i] = 0;
        if (i >= s.sources) continue;
        for (int k = 0; k < 4; ++k)
            if ((used >> k) & 1) s.read[i] = static_cast<uint8_t>(s.read[i] | 1u << s.swizzle[i][k]);
    }
}

// Components of temporaries that nothing reads afterwards are not
// computed: a backward pass over the program that trims write masks to the
// components still to be read. A write inside an if block may not happen,
// so it ends no earlier value's life; programs whose reads can come back
// round or jump (loops, switches, calls) or that index registers keep their
// masks.
void BcTrimDeadComponents(GfxBytecodeProgram& p) {
    for (const GfxBcStep& s : p.steps)
        if (s.kind == 48 || s.kind == 76 || s.kind == 4 || s.kind == 5 || s.kind == 44 || s.gathers) return;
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
    for (int i = 0; i < 4; ++i)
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
            for (int i = 0; i < std::min<int>(s.sources, 3); ++i)
                if (s.srcWord[i][later] == s.dstWord[j]) s.fuse = false;
}

bool BcFlowKind(uint32_t op) {
    switch (op) {
    case 31: case 18: case 21: case 48: case 22: case 2: case 7: case 3: case 8: case 76: case 6: case 10: case 23:
    case 4: case 5: case 63:
        return true;
    default:
        return false;
    }
}

// Builds the steps: operands to blocks, with the immediates, constant
// vectors and gathers counted first so that every block number is final
// when a step is made.
class BcResolver {
public:
    explicit BcResolver(GfxBytecodeProgram& p) : p(p) {}

    void Run() {
        p.steps.clear();
        p.immediates.clear();
        p.cbReads.clear();
        p.gathers.clear();
        p.switches.clear();
        Count();
        for (const GfxBcInstruction& ins : p.code)
            p.steps.push_back(Make(ins));
        Targets();
    }

private:
    // How many immediate blocks and gathers the program needs, and which
    // constant vectors it reads (each once).
    void Count() {
        uint32_t immediates = 0, gathers = 0;
        uint32_t blocks = 0;
        for (GfxBytecodeProgram::Indexable& x : p.indexables) {
            x.first = blocks;
            blocks += x.count;
        }
        p.indexableBlocks = blocks;
        for (const GfxBcInstruction& ins : p.code)
            for (int i = 0; i < ins.operandCount && ins.opcode != 6; ++i) { // a case's value is no operand read
                const GfxBcOperand& op = ins.op[i];
                if (op.type == kGfxBcImmediate || (op.type == kGfxBcImmediateCb && !op.relative[0])) ++immediates;
                if (op.relative[0] || op.relative[1]) ++gathers;
                if (op.type == kGfxBcConstantBuffer && !op.relative[1]) CbRead(op.index[0], op.index[1]);
            }
        m_immediates = immediates;
        p.gatherBlocks = gathers;
        p.immediates.reserve(static_cast<size_t>(immediates) * 16);
    }

    uint32_t CbRead(uint32_t slot, uint32_t vector) {
        uint32_t n = 0;
        while (n < p.cbReads.size() && (p.cbReads[n].slot != slot || p.cbReads[n].vector != vector))
            ++n;
        if (n == p.cbReads.size()) p.cbReads.push_back({slot, vector});
        return n;
    }

    uint32_t FirstImmediate() const { return p.ZeroBlock() + 1; }
    uint32_t FirstCb() const { return FirstImmediate() + m_immediates; }
    uint32_t FirstIndexable() const { return FirstCb() + static_cast<uint32_t>(p.cbReads.size()); }
    uint32_t FirstGather() const { return FirstIndexable() + p.indexableBlocks; }

    uint32_t Immediate(const uint32_t words[4]) {
        const uint32_t n = static_cast<uint32_t>(p.immediates.size() / 16);
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                p.immediates.push_back(words[k]);
        return FirstImmediate() + n;
    }

    uint32_t IndexBlock(const GfxBcRelative& r) const {
        switch (r.type) {
        case kGfxBcInput:
            return p.FirstInput() + r.reg;
        case kGfxBcIndexable:
            return FirstIndexable() + p.indexables[r.reg].first + r.element;
        default:
            return r.reg;
        }
    }

    uint32_t Gather(GfxBcStep& s, GfxBcGather g, const GfxBcOperand& op, int d) {
        const GfxBcRelative& r = op.rel[d];
        g.base = op.index[d];
        g.indexWord = IndexBlock(r) * 16 + r.component * 4u;
        g.scratch = FirstGather() + m_gathers++;
        if (s.gathers == 0) s.firstGather = static_cast<uint16_t>(p.gathers.size());
        ++s.gathers;
        p.gathers.push_back(g);
        return g.scratch;
    }

    // The block an operand reads or, with `write`, is written to (-1 for
    // null).
    int64_t Block(const GfxBcOperand& op, GfxBcStep& s, bool write) {
        GfxBcGather g;
        g.write = write;
        g.mask = op.mask;
        switch (op.type) {
        case kGfxBcTemp:
            return op.index[0];
        case kGfxBcInput:
        case kGfxBcOutput: {
            const uint32_t first = op.type == kGfxBcInput ? p.FirstInput() : p.FirstOutput();
            if (!op.relative[0]) return first + op.index[0];
            g.first = first, g.count = kGfxBcMaxIo;
            return Gather(s, g, op, 0);
        }
        case kGfxBcIndexable: {
            const GfxBytecodeProgram::Indexable& x = p.indexables[op.index[0]];
            if (!op.relative[1]) return FirstIndexable() + x.first + op.index[1];
            g.first = FirstIndexable() + x.first, g.count = x.count;
            return Gather(s, g, op, 1);
        }
        case kGfxBcImmediate:
            return Immediate(op.imm);
        case kGfxBcConstantBuffer:
            if (!op.relative[1]) return FirstCb() + CbRead(op.index[0], op.index[1]);
            g.kind = GfxBcGather::Constants;
            g.slot = static_cast<uint8_t>(op.index[0]);
            g.count = p.cbVectors[op.index[0]];
            return Gather(s, g, op, 1);
        case kGfxBcImmediateCb:
            if (!op.relative[0]) return Immediate(&p.icb[static_cast<size_t>(op.index[0]) * 4]);
            g.kind = GfxBcGather::Immediates;
            g.count = static_cast<uint32_t>(p.icb.size() / 4);
            return Gather(s, g, op, 0);
        case kGfxBcInputCoverage:
            return p.CoverageBlock();
        case kGfxBcOutputDepth:
        case kGfxBcOutputDepthGE:
        case kGfxBcOutputDepthLE:
            return p.DepthBlock();
        case kGfxBcOutputMask:
            return p.MaskBlock();
        case kGfxBcNull:
            return write ? -1 : p.ZeroBlock();
        default: // samplers, textures, views and the cycle counter read as zeros
            return p.ZeroBlock();
        }
    }

    void Source(const GfxBcOperand& op, GfxBcStep& s) {
        const int i = s.sources++;
        for (int k = 0; k < 4; ++k)
            s.swizzle[i][k] = static_cast<uint8_t>(op.swizzle[k] & 3);
        s.modifier[i] = static_cast<uint8_t>((op.abs ? 1 : 0) | (op.neg ? 2 : 0));
        s.src[i] = static_cast<uint32_t>(Block(op, s, false));
    }

    void Resource(const GfxBcOperand& op, GfxBcStep& s) {
        for (int k = 0; k < 4; ++k)
            s.texelSwizzle[k] = static_cast<uint8_t>(op.swizzle[k] & 3);
        if (op.type == kGfxBcRasteriser) {
            s.resource = 0xFF;
            return;
        }
        s.resource = static_cast<uint8_t>(op.index[0]);
        s.view = op.type == kGfxBcUav;
        s.dimension = s.view ? p.uavs[op.index[0]].dimension : p.resources[op.index[0]].dimension;
    }

    GfxBcStep Make(const GfxBcInstruction& ins) {
        GfxBcStep s;
        const uint32_t op = ins.opcode;
        int dests = 0;
        const char* roles = Gfx_BcOperandRoles(op, &dests);
        s.kind = static_cast<uint8_t>(op);
        s.nonZero = ins.nonZero;
        s.control = ins.control;
        std::copy(ins.offset, ins.offset + 3, s.offset);
        s.integer = Gfx_BcIntegerSources(op);
        s.saturate = ins.saturate && Gfx_BcFloatResult(op);
        for (uint32_t& b : s.src)
            b = p.ZeroBlock();
        for (int i = 0; i < ins.operandCount; ++i) {
            const GfxBcOperand& o = ins.op[i];
            if (i < dests) {
                const int64_t block = Block(o, s, true);
                if (block < 0) continue;
                if (s.gathers && p.gathers.back().write && p.gathers.back().scratch == block) s.scatter |= 1u << i;
                s.dst[i] = static_cast<int32_t>(block);
                s.mask[i] = static_cast<uint8_t>(o.mask & 0xF);
                s.need = static_cast<uint8_t>(s.need | s.mask[i]);
                continue;
            }
            switch (roles[i - dests]) {
            case 'v':
            case 'i':
                if (op == 6) {
                    m_caseValue = o.imm[0];
                    break;
                }
                Source(o, s);
                break;
            case 't':
            case 'u':
                Resource(o, s);
                // Stores and atomics write through the view: they run
                // although they may have no register destination.
                if (roles[i - dests] == 'u') s.effect = true;
                break;
            case 's':
                s.sampler = static_cast<uint8_t>(o.index[0]);
                s.channel = o.swizzle[0];
                break;
            case 'l':
                s.target = o.index[0]; // the label, its first instruction set below
                break;
            default:
                break;
            }
        }
        if (op == 6) m_cases.push_back({static_cast<uint32_t>(p.steps.size()), m_caseValue});
        s.plain = !s.view && s.dimension == kGfxBcDimTexture2D && s.resource < kGfxTextureUnits &&
                  p.resources[s.resource].floats;
        return s;
    }

    // Flow targets: the else or endif an if skips to, the endif of an else,
    // the endloop of a loop and the loop of an endloop, a switch's table
    // and each case's next case (or its endswitch), a call's first
    // instruction.
    void Targets() {
        std::vector<uint32_t> open;
        std::vector<uint32_t> lastCase; // per open switch: its last case or default, the switch before any
        size_t nextCase = 0;
        for (uint32_t pc = 0; pc < p.steps.size(); ++pc) {
            GfxBcStep& s = p.steps[pc];
            switch (s.kind) {
            case 31: case 48:
                open.push_back(pc);
                break;
            case 18:
                p.steps[open.back()].target = pc;
                open.back() = pc;
                break;
            case 21:
                p.steps[open.back()].target = pc;
                open.pop_back();
                break;
            case 22:
                p.steps[open.back()].target = pc;
                s.target = open.back();
                open.pop_back();
                break;
            case 76:
                s.target = static_cast<uint32_t>(p.switches.size());
                p.switches.emplace_back();
                open.push_back(pc);
                lastCase.push_back(pc);
                break;
            case 6: case 10: case 23: {
                GfxBcSwitch& table = p.switches[p.steps[open.back()].target];
                if (lastCase.back() != open.back()) p.steps[lastCase.back()].target = pc;
                if (s.kind == 6) {
                    while (m_cases[nextCase].first != pc)
                        ++nextCase;
                    table.cases.push_back({m_cases[nextCase].second, pc});
                    lastCase.back() = pc;
                } else if (s.kind == 10) {
                    table.defaultPc = pc;
                    lastCase.back() = pc;
                } else {
                    table.end = pc;
                    lastCase.pop_back();
                    open.pop_back();
                }
                break;
            }
            case 4: case 5:
                s.target = p.labels[s.target] + 1;
                break;
            default:
                break;
            }
        }
    }

    GfxBytecodeProgram& p;
    uint32_t m_immediates = 0, m_gathers = 0;
    uint32_t m_caseValue = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_cases; // pc, value
};

} // namespace

bool Gfx_BcIntegerSources(uint32_t op) {
    switch (op) {
    case 1: case 30: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41:
    case 42: case 43: case 59: case 60: case 78: case 79: case 80: case 81: case 82: case 83: case 84: case 85:
    case 86: case 87: case 131: case 132: case 133: case 134: case 135: case 136: case 137: case 138: case 139:
    case 140: case 141: case 213: case 216: case 217:
    case 3: case 5: case 6: case 8: case 13: case 31: case 63: case 76: // tests
        return true;
    default:
        return false;
    }
}

bool Gfx_BcFloatResult(uint32_t op) {
    switch (op) {
    case 0: case 11: case 12: case 14: case 15: case 16: case 17: case 25: case 26: case 43: case 47: case 50:
    case 51: case 52: case 54: case 55: case 56: case 64: case 65: case 66: case 67: case 68: case 75: case 77:
    case 86: case 122: case 123: case 124: case 125: case 129: case 131: case 201:
    case 45: case 46: case 69: case 70: case 71: case 72: case 73: case 74: case 108: case 109: case 126:
    case 127: case 128: case 203: case 204: case 205:
        return true;
    default:
        return false;
    }
}

void Gfx_ResolveBytecode(GfxBytecodeProgram& p, bool trim) {
    BcResolver(p).Run();
    for (GfxBcStep& s : p.steps)
        BcSetReads(s);
    if (trim) BcTrimDeadComponents(p);
    p.straight = true;
    for (GfxBcStep& s : p.steps) {
        BcLayOut(s);
        // An instruction that writes nothing (a trimmed one) has nothing to run.
        s.form = s.need ? Gfx_BcVectorForm(s.kind) : nullptr;
        s.vector = s.gathers ? nullptr : s.form;
        if (BcFlowKind(s.kind)) p.straight = false;
    }
}
