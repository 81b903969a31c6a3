// The shader blob reader: the container's chunk table, the signatures and
// the program tokens. Every fault is refused with a message naming it;
// nothing of a refused blob is kept.
#include "platform/Graphics/GfxBytecode.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Md5Block.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

uint32_t BcReadWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct BcChunk {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// What each instruction the interpreter runs takes: destinations, sources,
// and the stages it may appear in (bit 0 pixel, bit 1 vertex).
struct BcOpShape {
    int8_t dests = -1, sources = 0;
    uint8_t stages = 3;
};

BcOpShape BcShapeOf(uint32_t op) {
    switch (op) {
    case 54: case 25: case 26: case 27: case 28: case 43: case 47: case 64: case 65: case 66: case 67:
    case 68: case 75: case 86: case 40: case 59:
        return {1, 1, 3}; // mov exp frc ftoi ftou itof log round_* rsq sqrt utof ineg not
    case 0: case 14: case 15: case 16: case 17: case 24: case 29: case 49: case 51: case 52: case 56: case 57:
    case 1: case 30: case 32: case 33: case 34: case 36: case 37: case 39: case 41: case 42: case 60: case 79:
    case 80: case 83: case 84: case 85: case 87:
        return {1, 2, 3}; // add div dp* eq ge lt min max mul ne, and the integer pairs
    case 50: case 55: case 35:
        return {1, 3, 3}; // mad movc imad
    case 77:
        return {2, 1, 3}; // sincos
    case 11: case 12: case 122: case 123: case 124: case 125:
        return {1, 1, 1}; // derivatives
    case 69:
        return {1, 3, 1}; // sample
    case 74:
        return {1, 4, 1}; // sample_b
    case 72:
        return {1, 4, 3}; // sample_l
    case 31: case 3: case 8:
        return {0, 1, 3}; // if breakc continuec
    case 13:
        return {0, 1, 1}; // discard
    case 18: case 21: case 48: case 22: case 2: case 7: case 62: case 58:
        return {0, 0, 3}; // else endif loop endloop break continue ret nop
    default:
        return {};
    }
}

class BcReader {
public:
    BcReader(GfxBytecodeProgram& out, std::string& error) : m_out(out), m_error(error) {}

    bool Fail(const std::string& message) {
        m_error = message;
        return false;
    }

    bool Signature(const BcChunk& c, std::vector<GfxBcSignatureEntry>& out, const char* what) {
        if (c.size < 8) return Fail(std::string(what) + " signature is truncated");
        const uint32_t count = BcReadWord(c.data), first = BcReadWord(c.data + 4);
        if (count > kGfxBcMaxIo) return Fail(std::string(what) + " signature has too many entries");
        if (first > c.size || (c.size - first) / 24 < count)
            return Fail(std::string(what) + " signature entries lie outside their chunk");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = c.data + first + 24 * i;
            GfxBcSignatureEntry s;
            const uint32_t name = BcReadWord(e);
            if (name >= c.size) return Fail(std::string(what) + " signature name lies outside its chunk");
            const void* end = std::memchr(c.data + name, 0, c.size - name);
            if (!end) return Fail(std::string(what) + " signature name is not terminated");
            for (const uint8_t* p = c.data + name; p != end; ++p)
                s.semantic += static_cast<char>(std::toupper(*p));
            s.index = BcReadWord(e + 4);
            s.systemValue = BcReadWord(e + 8);
            s.reg = BcReadWord(e + 16);
            s.mask = static_cast<uint8_t>(e[20] & 0xF);
            if (s.reg >= kGfxBcMaxIo) return Fail(std::string(what) + " signature register is out of range");
            out.push_back(std::move(s));
        }
        return true;
    }

    bool Operand(const uint32_t* w, uint32_t end, uint32_t& pos, GfxBcOperand& op) {
        if (pos >= end) return Fail("operand runs past its instruction");
        const uint32_t tok = w[pos++];
        const uint32_t comps = tok & 3;
        if (comps == 3) return Fail("operand with N components is not supported");
        if (comps == 2) {
            const uint32_t mode = (tok >> 2) & 3;
            if (mode == 0) {
                op.mask = static_cast<uint8_t>((tok >> 4) & 0xF);
            } else if (mode == 1) {
                for (int i = 0; i < 4; ++i)
                    op.swizzle[i] = static_cast<uint8_t>((tok >> (4 + 2 * i)) & 3);
            } else if (mode == 2) {
                for (uint8_t& s : op.swizzle)
                    s = static_cast<uint8_t>((tok >> 4) & 3);
            } else {
                return Fail("operand selection mode is invalid");
            }
        } else if (comps == 1) {
            op.mask = 1;
            for (uint8_t& s : op.swizzle)
                s = 0;
        }
        op.type = static_cast<uint8_t>((tok >> 12) & 0xFF);
        const uint32_t dims = (tok >> 20) & 3;
        if (tok >> 31) {
            if (pos >= end) return Fail("operand runs past its instruction");
            const uint32_t ext = w[pos++];
            if (ext >> 31) return Fail("chained operand extensions are not supported");
            if ((ext & 0x3F) == 1) {
                const uint32_t mod = (ext >> 6) & 0xFF;
                op.neg = mod == 1 || mod == 3;
                op.abs = mod == 2 || mod == 3;
            }
        }
        if (op.type == kGfxBcImmediate) {
            const uint32_t n = comps == 2 ? 4 : 1;
            if (end - pos < n) return Fail("immediate runs past its instruction");
            for (uint32_t i = 0; i < 4; ++i)
                op.imm[i] = w[pos + (n == 4 ? i : 0)];
            pos += n;
            return true;
        }
        if (dims > 2) return Fail("operand with three indices is not supported");
        for (uint32_t d = 0; d < dims; ++d) {
            if (((tok >> (22 + 3 * d)) & 7) != 0) return Fail("relative register indexing is not supported");
            if (pos >= end) return Fail("operand runs past its instruction");
            op.index[d] = w[pos++];
        }
        switch (op.type) {
        case kGfxBcTemp:
            if (dims != 1 || op.index[0] >= m_out.temps)
                return Fail("temporary register r" + std::to_string(op.index[0]) + " is not declared");
            return true;
        case kGfxBcInput:
        case kGfxBcOutput:
            if (dims != 1 || op.index[0] >= kGfxBcMaxIo) return Fail("input or output register is out of range");
            return true;
        case kGfxBcSampler:
        case kGfxBcResource:
            if (dims != 1 || op.index[0] >= static_cast<uint32_t>(kGfxTextureUnits))
                return Fail("texture or sampler slot is out of range");
            return true;
        case kGfxBcConstantBuffer:
            if (dims != 2 || op.index[0] >= kGfxBcCbSlots) return Fail("constant buffer slot is out of range");
            if (op.index[1] >= m_out.cbVectors[op.index[0]] && !m_declaring)
                return Fail("cb" + std::to_string(op.index[0]) + "[" + std::to_string(op.index[1]) +
                            "] lies outside the declared buffer");
            return true;
        case kGfxBcNull:
            return true;
        default:
            return Fail("operand register type " + std::to_string(op.type) + " is not supported");
        }
    }

    bool Declaration(uint32_t opcode, uint32_t tok, const uint32_t* w, uint32_t pos, uint32_t end) {
        GfxBcOperand op;
        m_declaring = true;
        switch (opcode) {
        case 106: // global flags
            break;
        case 104: // temps
            if (pos >= end || w[pos] > kGfxBcMaxTemps) return Fail("too many temporary registers");
            // A later, smaller declaration must not shrink the file below
            // registers the instructions before it were checked against.
            m_out.temps = std::max(m_out.temps, w[pos]);
            break;
        case 89: // constant buffer
            if (!Operand(w, end, pos, op) || op.type != kGfxBcConstantBuffer)
                return m_error.empty() ? Fail("constant buffer declaration is malformed") : false;
            if (op.index[1] > kGfxBcMaxCbVectors) return Fail("constant buffer is too large");
            m_out.cbVectors[op.index[0]] = op.index[1];
            break;
        case 88: // resource
            if (((tok >> 11) & 0x1F) != 3) return Fail("only 2-D texture resources are supported");
            if (!Operand(w, end, pos, op) || op.type != kGfxBcResource)
                return m_error.empty() ? Fail("resource declaration is malformed") : false;
            break;
        case 90: // sampler
            if (!Operand(w, end, pos, op) || op.type != kGfxBcSampler)
                return m_error.empty() ? Fail("sampler declaration is malformed") : false;
            break;
        case 95: case 96: case 97: case 98: case 99: case 100: case 101: case 102: case 103:
            if (!Operand(w, end, pos, op)) return false;
            if (op.type != kGfxBcInput && op.type != kGfxBcOutput)
                return Fail("only input and output registers can be declared as such");
            break;
        default:
            return Fail("instruction " + std::to_string(opcode) + " is not supported");
        }
        m_declaring = false;
        return true;
    }

    bool Program(const BcChunk& c, GfxShaderStage stage) {
        if (c.size < 8 || c.size % 4) return Fail("program chunk is truncated");
        std::vector<uint32_t> words(c.size / 4);
        std::memcpy(words.data(), c.data, c.size);
        const uint32_t* w = words.data();
        const uint32_t type = w[0] >> 16, major = (w[0] >> 4) & 0xF;
        if (major < 4 || major > 5) return Fail("shader model " + std::to_string(major) + " is not supported");
        if (type != (stage == GfxShaderStage::Pixel ? 0u : 1u))
            return Fail(stage == GfxShaderStage::Pixel ? "blob is not a pixel shader" : "blob is not a vertex shader");
        const uint32_t length = w[1];
        if (length < 2 || length > words.size()) return Fail("program length does not fit its chunk");
        std::vector<uint8_t> nest; // 0 if, 1 if after else, 2 loop
        uint32_t pc = 2;
        while (pc < length) {
            const uint32_t tok = w[pc];
            const uint32_t opcode = tok & 0x7FF;
            uint32_t len = (tok >> 24) & 0x7F;
            if (opcode == 53) { // custom data: comments and debug records are skipped
                if (length - pc < 2) return Fail("custom data is truncated");
                len = w[pc + 1];
                if ((tok >> 11) == 3) return Fail("immediate constant buffers are not supported");
            }
            if (len == 0 || len > length - pc) return Fail("instruction length does not fit the program");
            const uint32_t end = pc + len;
            uint32_t pos = pc + 1;
            if (opcode == 53) {
                pc = end;
                continue;
            }
            bool extended = tok >> 31;
            while (extended) {
                if (pos >= end) return Fail("instruction extension runs past its instruction");
                const uint32_t ext = w[pos++];
                if ((ext & 0x3F) == 1 && (ext & 0x1FFE00u)) return Fail("texel offsets are not supported");
                extended = ext >> 31;
            }
            const BcOpShape shape = BcShapeOf(opcode);
            if (shape.dests < 0) {
                if (!Declaration(opcode, tok, w, pos, end)) return false;
                pc = end;
                continue;
            }
            if (!(shape.stages & (stage == GfxShaderStage::Pixel ? 1 : 2)))
                return Fail("instruction " + std::to_string(opcode) + " is not allowed in this stage");
            GfxBcInstruction ins;
            ins.opcode = static_cast<uint16_t>(opcode);
            ins.saturate = (tok >> 13) & 1;
            ins.nonZero = (tok >> 18) & 1;
            const int count = shape.dests + shape.sources;
            for (int i = 0; i < count; ++i) {
                if (!Operand(w, end, pos, ins.op[i])) return false;
                const uint8_t t = ins.op[i].type;
                if (i < shape.dests && t != kGfxBcTemp && t != kGfxBcOutput && t != kGfxBcNull)
                    return Fail("destination must be a temporary or output register");
                if (i >= shape.dests && (t == kGfxBcNull || t == kGfxBcOutput))
                    return Fail("source cannot be an output or null register");
            }
            if (pos != end) return Fail("instruction " + std::to_string(opcode) + " has extra operands");
            if (opcode >= 69 && opcode <= 74 &&
                (ins.op[2].type != kGfxBcResource || ins.op[3].type != kGfxBcSampler))
                return Fail("sample needs a texture and a sampler");
            ins.operandCount = static_cast<uint8_t>(count);
            switch (opcode) {
            case 31:
                nest.push_back(0);
                break;
            case 48:
                nest.push_back(2);
                break;
            case 18:
                if (nest.empty() || nest.back() != 0) return Fail("else without if");
                nest.back() = 1;
                break;
            case 21:
                if (nest.empty() || nest.back() == 2) return Fail("endif without if");
                nest.pop_back();
                break;
            case 22:
                if (nest.empty() || nest.back() != 2) return Fail("endloop without loop");
                nest.pop_back();
                break;
            case 2: case 3: case 7: case 8: {
                bool inLoop = false;
                for (uint8_t n : nest)
                    inLoop = inLoop || n == 2;
                if (!inLoop) return Fail("break or continue outside a loop");
                break;
            }
            default:
                break;
            }
            if (nest.size() > 64) return Fail("control flow is nested too deeply");
            m_out.code.push_back(ins);
            pc = end;
        }
        if (!nest.empty()) return Fail("control flow is not closed");
        return true;
    }

private:
    GfxBytecodeProgram& m_out;
    std::string& m_error;
    bool m_declaring = false;
};

// Vertex outputs take the built-in programs' slots where they match, so a
// compiled vertex program drives the built-in pixel programs too; the rest
// fill the free slots in order.
bool BcAssignVaryings(GfxBytecodeProgram& p, std::string& error) {
    bool used[kGfxVaryings] = {};
    std::vector<GfxBcVarying> rest;
    for (const GfxBcSignatureEntry& e : p.outputs) {
        if (e.systemValue == 1) {
            p.positionReg = static_cast<int>(e.reg);
            continue;
        }
        GfxBcVarying v{e.semantic, e.index, e.reg, {-1, -1, -1, -1}};
        bool placed = true;
        for (int c = 0; c < 4; ++c) {
            if (!(e.mask & (1 << c))) continue;
            const int slot = Gfx_BuiltinVaryingSlot(e.semantic, e.index, c);
            if (slot < 0 || used[slot]) placed = false;
        }
        if (placed) {
            for (int c = 0; c < 4; ++c)
                if (e.mask & (1 << c)) used[v.slot[c] = static_cast<int8_t>(Gfx_BuiltinVaryingSlot(e.semantic, e.index, c))] = true;
            p.varyings.push_back(v);
        } else {
            rest.push_back(v);
        }
    }
    for (GfxBcVarying& v : rest) {
        const GfxBcSignatureEntry* entry = nullptr;
        for (const GfxBcSignatureEntry& e : p.outputs)
            if (e.reg == v.reg && e.semantic == v.semantic && e.index == v.index) entry = &e;
        for (int c = 0; c < 4; ++c) {
            if (!(entry->mask & (1 << c))) continue;
            int slot = 0;
            while (slot < kGfxVaryings && used[slot])
                ++slot;
            if (slot == kGfxVaryings) {
                error = "vertex outputs need more than " + std::to_string(kGfxVaryings) + " interpolated values";
                return false;
            }
            used[slot] = true;
            v.slot[c] = static_cast<int8_t>(slot);
        }
        p.varyings.push_back(v);
    }
    if (p.positionReg < 0) {
        error = "vertex shader writes no position";
        return false;
    }
    return true;
}

} // namespace

void Gfx_ShaderChecksum(const void* blob, size_t size, uint32_t out[4]) {
    const uint8_t* p = static_cast<const uint8_t*>(blob) + 20;
    const size_t n = size - 20, whole = n - n % 64, left = n % 64;
    uint32_t state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    for (size_t at = 0; at < whole; at += 64)
        MD5_TransformBytes(state, p + at);
    uint8_t last[64] = {};
    if (left >= 56) {
        std::memcpy(last, p + whole, left);
        last[left] = 0x80;
        MD5_TransformBytes(state, last);
        std::memset(last, 0, sizeof last);
    } else {
        std::memcpy(last + 4, p + whole, left);
        last[4 + left] = 0x80;
    }
    const uint32_t bits = static_cast<uint32_t>(n * 8), closing = (bits >> 2) | 1u;
    std::memcpy(last, &bits, 4);
    std::memcpy(last + 60, &closing, 4);
    MD5_TransformBytes(state, last);
    std::memcpy(out, state, sizeof state);
}

int Gfx_BuiltinVaryingSlot(const std::string& semantic, uint32_t index, int component) {
    if (index != 0) return -1;
    if (semantic == "COLOR") return component;
    if (semantic == "TEXCOORD") return component < 2 ? 4 + component : -1;
    if (semantic == "FOG") return component == 0 ? 6 : -1;
    return -1;
}

bool Gfx_ReadShaderBytecode(const void* data, size_t size, GfxShaderStage stage, GfxBytecodeProgram& out,
                            std::string& error) {
    out = GfxBytecodeProgram();
    out.stage = stage;
    error.clear();
    const uint8_t* b = static_cast<const uint8_t*>(data);
    if (!b || size < 32 || std::memcmp(b, "DXBC", 4) != 0) {
        error = "blob is not a compiled shader";
        return false;
    }
    const uint32_t total = BcReadWord(b + 24), count = BcReadWord(b + 28);
    if (total > size || total < 32) {
        error = "blob size does not match its header";
        return false;
    }
    uint32_t checksum[4];
    Gfx_ShaderChecksum(b, total, checksum);
    if (std::memcmp(checksum, b + 4, sizeof checksum) != 0) {
        error = "blob's checksum does not match its contents";
        return false;
    }
    if (count > 64 || (total - 32) / 4 < count) {
        error = "chunk table does not fit the blob";
        return false;
    }
    BcChunk input, output, program;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = BcReadWord(b + 32 + 4 * i);
        if (at > total || total - at < 8) {
            error = "chunk lies outside the blob";
            return false;
        }
        const uint32_t chunkSize = BcReadWord(b + at + 4);
        if (chunkSize > total - at - 8) {
            error = "chunk lies outside the blob";
            return false;
        }
        const BcChunk c{b + at + 8, chunkSize};
        if (std::memcmp(b + at, "ISGN", 4) == 0) input = c;
        else if (std::memcmp(b + at, "OSGN", 4) == 0) output = c;
        else if (std::memcmp(b + at, "SHDR", 4) == 0 || std::memcmp(b + at, "SHEX", 4) == 0) program = c;
    }
    if (!program.data || !input.data || !output.data) {
        error = "blob lacks its program or a signature";
        return false;
    }
    BcReader reader(out, error);
    if (!reader.Signature(input, out.inputs, "input") || !reader.Signature(output, out.outputs, "output") ||
        !reader.Program(program, stage)) {
        out = GfxBytecodeProgram();
        return false;
    }
    if (stage == GfxShaderStage::Vertex) {
        for (const GfxBcSignatureEntry& e : out.inputs)
            if (e.systemValue != 0) {
                error = "vertex inputs generated by the system are not supported";
                out = GfxBytecodeProgram();
                return false;
            }
        if (!BcAssignVaryings(out, error)) {
            out = GfxBytecodeProgram();
            return false;
        }
    } else {
        for (const GfxBcSignatureEntry& e : out.outputs) {
            if (e.semantic == "SV_TARGET" && e.index == 0) out.targetReg = static_cast<int>(e.reg);
            else if (e.semantic != "SV_TARGET") {
                error = "pixel output " + e.semantic + " is not supported";
                out = GfxBytecodeProgram();
                return false;
            }
        }
    }
    Gfx_ResolveBytecode(out);
    return true;
}

GfxSemantic Gfx_BcSemantic(const std::string& name) {
    if (name == "POSITION") return GfxSemantic::Position;
    if (name == "COLOR") return GfxSemantic::Colour;
    if (name == "TEXCOORD") return GfxSemantic::TexCoord;
    if (name == "NORMAL") return GfxSemantic::Normal;
    if (name == "BLENDWEIGHT") return GfxSemantic::BlendWeight;
    if (name == "BLENDINDICES") return GfxSemantic::BlendIndices;
    if (name == "TANGENT") return GfxSemantic::Tangent;
    return GfxSemantic::Other;
}

GfxResult CGfxDevice::CreateVertexShader(const void* bytecode, size_t length, std::shared_ptr<CGfxVertexShader>* out,
                                         std::string* error) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out) return GFX_E_INVALIDARG;
    auto program = std::make_shared<GfxBytecodeProgram>();
    std::string message;
    if (!Gfx_ReadShaderBytecode(bytecode, length, GfxShaderStage::Vertex, *program, message)) {
        if (error) *error = message;
        return GFX_E_INVALIDARG;
    }
    std::vector<GfxSignatureEntry> signature;
    for (const GfxBcSignatureEntry& e : program->inputs)
        signature.push_back({Gfx_BcSemantic(e.semantic), e.index});
    *out = std::make_shared<CGfxVertexShader>(std::shared_ptr<const GfxBytecodeProgram>(std::move(program)),
                                              std::move(signature));
    return GFX_OK;
}

GfxResult CGfxDevice::CreatePixelShader(const void* bytecode, size_t length, std::shared_ptr<CGfxPixelShader>* out,
                                        std::string* error) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out) return GFX_E_INVALIDARG;
    auto program = std::make_shared<GfxBytecodeProgram>();
    std::string message;
    if (!Gfx_ReadShaderBytecode(bytecode, length, GfxShaderStage::Pixel, *program, message)) {
        if (error) *error = message;
        return GFX_E_INVALIDARG;
    }
    *out = std::make_shared<CGfxPixelShader>(std::shared_ptr<const GfxBytecodeProgram>(std::move(program)));
    return GFX_OK;
}
