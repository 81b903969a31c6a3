// The shader blob reader: the container's checksum and chunk table, the
// signatures, the feature flags and the program tokens, checked against
// what the device runs at its feature level. Every fault is refused with a
// message naming it, and every feature the device lacks with a message
// naming that; nothing of a refused blob is kept.
#include "platform/Graphics/GfxBytecodeLanes.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Md5Block.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Copies the four bytes instead of dereferencing a cast pointer, because chunk offsets and
// signature entries are not checked for alignment. The bytes are taken in the host's order, which
// is what makes a tag read here comparable with BcTag on a little-endian machine.
uint32_t BcReadWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A view into the caller's blob, not a copy, so it must not outlive the call that reads it. The
// data pointer stays null until the chunk table yields a matching entry, and the reader takes null
// to mean that the chunk is absent.
struct BcChunk {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t tag = 0;
};

// Packs four characters with the first in the lowest byte, so the value equals a little-endian
// word read from the blob: "ISGN" becomes 0x4E475349. The array bound of 5 lets in four-letter
// literals with their terminator and turns other lengths into compile errors.
constexpr uint32_t BcTag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

// The instructions' names, by number, as disassemblies print them.
const char* const kBcNames[] = {
    "add", "and", "break", "breakc", "call", "callc", "case", "continue", "continuec", "cut", "default",
    "deriv_rtx", "deriv_rty", "discard", "div", "dp2", "dp3", "dp4", "else", "emit", "emitthencut", "endif",
    "endloop", "endswitch", "eq", "exp", "frc", "ftoi", "ftou", "ge", "iadd", "if", "ieq", "ige", "ilt", "imad",
    "imax", "imin", "imul", "ine", "ineg", "ishl", "ishr", "itof", "label", "ld", "ld_ms", "log", "loop", "lt",
    "mad", "min", "max", "customdata", "mov", "movc", "mul", "ne", "nop", "not", "or", "resinfo", "ret", "retc",
    "round_ne", "round_ni", "round_pi", "round_z", "rsq", "sample", "sample_c", "sample_c_lz", "sample_l",
    "sample_d", "sample_b", "sqrt", "switch", "sincos", "udiv", "ult", "uge", "umul", "umad", "umax", "umin",
    "ushr", "utof", "xor", "dcl_resource", "dcl_constantbuffer", "dcl_sampler", "dcl_indexrange",
    "dcl_outputtopology", "dcl_inputprimitive", "dcl_maxout", "dcl_input", "dcl_input_sgv", "dcl_input_siv",
    "dcl_input_ps", "dcl_input_ps_sgv", "dcl_input_ps_siv", "dcl_output", "dcl_output_sgv", "dcl_output_siv",
    "dcl_temps", "dcl_indexableTemp", "dcl_globalFlags", "reserved 107", "lod", "gather4", "samplepos",
    "sampleinfo", "reserved 112", "hs_decls", "hs_control_point_phase", "hs_fork_phase", "hs_join_phase",
    "emit_stream", "cut_stream", "emitthencut_stream", "fcall", "bufinfo", "deriv_rtx_coarse",
    "deriv_rtx_fine", "deriv_rty_coarse", "deriv_rty_fine", "gather4_c", "gather4_po", "gather4_po_c", "rcp",
    "f32tof16", "f16tof32", "uaddc", "usubb", "countbits", "firstbit_hi", "firstbit_lo", "firstbit_shi", "ubfe",
    "ibfe", "bfi", "bfrev", "swapc", "dcl_stream", "dcl_function_body", "dcl_function_table", "dcl_interface",
    "dcl_input_control_point_count", "dcl_output_control_point_count", "dcl_tessellator_domain",
    "dcl_tessellator_partitioning", "dcl_tessellator_output_primitive", "dcl_hs_max_tessfactor",
    "dcl_hs_fork_phase_instance_count", "dcl_hs_join_phase_instance_count", "dcl_thread_group",
    "dcl_uav_typed", "dcl_uav_raw", "dcl_uav_structured", "dcl_tgsm_raw", "dcl_tgsm_structured",
    "dcl_resource_raw", "dcl_resource_structured", "ld_uav_typed", "store_uav_typed", "ld_raw", "store_raw",
    "ld_structured", "store_structured", "atomic_and", "atomic_or", "atomic_xor", "atomic_cmp_store",
    "atomic_iadd", "atomic_imax", "atomic_imin", "atomic_umax", "atomic_umin", "imm_atomic_alloc",
    "imm_atomic_consume", "imm_atomic_iadd", "imm_atomic_and", "imm_atomic_or", "imm_atomic_xor",
    "imm_atomic_exch", "imm_atomic_cmp_exch", "imm_atomic_imax", "imm_atomic_imin", "imm_atomic_umax",
    "imm_atomic_umin", "sync", "dadd", "dmax", "dmin", "dmul", "deq", "dge", "dlt", "dne", "dmov", "dmovc",
    "dtof", "ftod", "eval_snapped", "eval_sample_index", "eval_centroid", "dcl_gsinstances", "abort",
    "debug_break", "reserved 209", "ddiv", "dfma", "drcp", "msad", "dtoi", "dtou", "itod", "utod"};
// The array's position is the opcode number, so this count is one more than the highest opcode
// with a name. The "reserved" entries hold places open; dropping one would shift each later name
// by one.
constexpr uint32_t kBcOpcodes = sizeof kBcNames / sizeof kBcNames[0];

// Gives messages a readable name for any number. An opcode past the table prints as "instruction
// 300" rather than reading beyond the array.
std::string BcName(uint32_t op) {
    return op < kBcOpcodes ? std::string(kBcNames[op]) : "instruction " + std::to_string(op);
}

// What an instruction of the vertex and pixel stages takes: destinations,
// then its other operands by role (v a value, t a resource or view or the
// rasteriser, s a sampler, u a view written, l a label, i a pixel input
// register), the stages it may appear in (bit 0 pixel, bit 1 vertex) and
// the shader model it came with (40, 41, 50). Instructions of other stages
// name their stage.
struct BcOpShape {
    // Minus one marks an opcode that no case describes, and Program refuses it. Zero is a real
    // answer, for instructions that write no register.
    int8_t dests = -1;
    const char* operands = "";
    uint8_t stages = 3;
    uint8_t model = 40;
    // Set for instructions of the geometry and hull stages. Program looks at it before the
    // destination count, so the message can name the stage instead of calling the instruction
    // unknown.
    const char* stage = nullptr;
};

// The string gives both the number and the order of the operands after the destinations, so it
// must follow the token order exactly: Program parses one operand per letter and then demands that
// the instruction is used up. The values left out default to both stages and shader model 4.0.
BcOpShape BcShapeOf(uint32_t op) {
    switch (op) {
    // one source
    case 25: case 26: case 27: case 28: case 40: case 43: case 47: case 54: case 59: case 64: case 65: case 66:
    case 67: case 68: case 75: case 86:
        return {1, "v"};
    case 129: case 130: case 131: case 134: case 135: case 136: case 137: case 141:
    case 199: case 201: case 202: case 212: case 214: case 215: case 216: case 217:
        return {1, "v", 3, 50};
    case 11: case 12:
        // Derivatives compare neighbouring pixels, so these are limited to the pixel stage. The
        // same stage mask of 1 appears below on sample, sample_c, sample_b and lod, which derive
        // their mip level from such differences.
        return {1, "v", 1};
    case 122: case 123: case 124: case 125:
        return {1, "v", 1, 50};
    // two sources
    case 0: case 1: case 14: case 15: case 16: case 17: case 24: case 29: case 30: case 32: case 33: case 34:
    case 36: case 37: case 39: case 41: case 42: case 49: case 51: case 52: case 56: case 57: case 60: case 79:
    case 80: case 83: case 84: case 85: case 87:
        return {1, "vv"};
    case 191: case 192: case 193: case 194: case 195: case 196: case 197: case 198: case 210:
        return {1, "vv", 3, 50};
    // three and four sources
    case 35: case 50: case 55: case 82:
        return {1, "vvv"};
    case 138: case 139: case 200: case 211: case 213:
        return {1, "vvv", 3, 50};
    case 140:
        return {1, "vvvv", 3, 50};
    // two destinations
    case 77:
        return {2, "v"};
    case 38: case 78: case 81:
        return {2, "vv"};
    case 132: case 133:
        return {2, "vv", 3, 50};
    case 142:
        return {2, "vvv", 3, 50};
    // flow control
    case 2: case 7: case 10: case 18: case 21: case 22: case 23: case 48: case 58: case 62:
        // These have neither destinations nor operands. Their whole effect on the program's
        // structure is worked out in Flow, from the opcode alone.
        return {0, ""};
    case 3: case 6: case 8: case 31: case 63: case 76:
        return {0, "v"};
    case 13:
        return {0, "v", 1};
    case 4: case 44:
        return {0, "l"};
    case 5:
        return {0, "vl"};
    // resources
    case 45: case 61:
        return {1, "vt"};
    case 46:
        return {1, "vtv"};
    case 69:
        return {1, "vts", 1};
    case 70: case 74:
        return {1, "vtsv", 1};
    case 71: case 72:
        // The mip level is fixed to zero or given by the last value, so no derivatives are needed
        // and the vertex stage may use them too.
        return {1, "vtsv"};
    case 73:
        return {1, "vtsvv"};
    case 108:
        return {1, "vts", 1, 41};
    case 109:
        return {1, "vts", 3, 41};
    case 110:
        return {1, "tv", 3, 41};
    case 111:
        return {1, "t", 3, 41};
    case 121:
        return {1, "t", 3, 50};
    case 126:
        return {1, "vtsv", 3, 50};
    case 127:
        // The texel offset comes as a second value ahead of the texture, unlike plain gather4,
        // where the texture directly follows the address.
        return {1, "vvts", 3, 50};
    case 128:
        return {1, "vvtsv", 3, 50};
    case 163: case 165:
        // The view or buffer read has the role t, which Role accepts as either a resource or an
        // unordered-access view. That lets ld_raw read from both kinds with one shape.
        return {1, "vt", 3, 50};
    case 167:
        return {1, "vvt", 3, 50};
    case 164: case 166: case 169: case 170: case 171: case 173: case 174: case 175: case 176: case 177:
        // Stores and atomics without a result count no destination: the view they change is the
        // first operand, in role u. Were it counted as a destination, Role would refuse it, since
        // a destination must be a temporary, output or null register.
        return {0, "uvv", 3, 50};
    case 168: case 172:
        return {0, "uvvv", 3, 50};
    case 178: case 179:
        return {1, "u", 3, 50};
    case 180: case 181: case 182: case 183: case 184: case 186: case 187: case 188: case 189:
        return {1, "uvv", 3, 50};
    case 185:
        return {1, "uvvv", 3, 50};
    case 190:
        return {0, "", 3, 50};
    case 203: case 204:
        return {1, "iv", 1, 50};
    case 205:
        return {1, "i", 1, 50};
    // other stages
    case 9: case 19: case 20: case 117: case 118: case 119:
        return {-1, "", 0, 40, "geometry"};
    case 113: case 114: case 115: case 116:
        return {-1, "", 0, 50, "hull"};
    default:
        // An empty shape has dests at -1. Opcodes such as 107, 112 and 209 end here, and so do
        // fcall and the two debugging instructions, for which Program has messages of its own.
        return {};
    }
}

// Covers the opcodes that describe registers and resources rather than execute. Program hands them
// to Declaration and adds nothing to the code for them, so an instruction's index in the code
// counts executable instructions only.
bool BcDeclaration(uint32_t op) {
    return (op >= 88 && op <= 106) || (op >= 143 && op <= 162) || op == 206;
}

// Instructions that read or write unordered-access views.
bool BcViewInstruction(uint32_t op) {
    return (op >= 163 && op <= 189) || op == 156 || op == 157 || op == 158;
}

// Takes the major number from bits 12 and up and the minor from bits 8 to 11, so a level whose
// value is 0xB100 prints as "11.1".
std::string BcLevelName(GfxFeatureLevel level) {
    const uint32_t v = static_cast<uint32_t>(level);
    return std::to_string(v >> 12) + "." + std::to_string((v >> 8) & 0xF);
}

const char* BcStageName(uint32_t type) {
    switch (type) {
    case 0: return "pixel";
    case 1: return "vertex";
    case 2: return "geometry";
    case 3: return "hull";
    case 4: return "domain";
    case 5: return "compute";
    default: return "unknown";
    }
}

// The stage a register type belongs to, for those the vertex and pixel
// stages never name.
const char* BcRegisterStage(uint32_t type) {
    switch (type) {
    case 11: case 16: case 37: return "geometry";
    case 22: case 23: case 24: case 25: case 26: case 27: return "hull";
    case 28: return "domain";
    case 31: case 32: case 33: case 34: case 36: return "compute";
    default: return nullptr;
    }
}

class BcReader {
public:
    // Both references are kept for the reader's lifetime, so the program and the error string must
    // outlive it. The program is filled as reading goes on and is also consulted by later checks.
    BcReader(GfxBytecodeProgram& out, std::string& error, GfxFeatureLevel level)
        : m_out(out), m_error(error), m_level(level) {}

    // Returning false lets each check end with a single return statement. The message replaces any
    // earlier one, so callers pass the false upwards without calling Fail again, which keeps the
    // most specific message.
    bool Fail(const std::string& message) {
        m_error = message;
        return false;
    }
    bool LevelAtLeast(GfxFeatureLevel l) const { return static_cast<uint32_t>(m_level) >= static_cast<uint32_t>(l); }
    // Fails with both the level needed and the level the device has, so a caller just returns
    // false when this does.
    bool NeedLevel(GfxFeatureLevel l, const std::string& what) {
        if (LevelAtLeast(l)) return true;
        return Fail(what + " needs feature level " + BcLevelName(l) + " (the device has " + BcLevelName(m_level) +
                    ")");
    }

    // Entries of 24 bytes (ISGN, OSGN), 28 with a stream first (OSG5), or
    // 32 with a stream first and a precision last (ISG1, OSG1).
    bool Signature(const BcChunk& c, std::vector<GfxBcSignatureEntry>& out, const char* what) {
        const bool v5 = c.tag == BcTag("OSG5"), v1 = c.tag == BcTag("ISG1") || c.tag == BcTag("OSG1");
        // The skip steps over the leading stream word, after which all three layouts have the same
        // fields at the same offsets. Without it the stream number of a longer entry would be read
        // as the name's offset.
        const uint32_t stride = v1 ? 32 : v5 ? 28 : 24, skip = v1 || v5 ? 4 : 0;
        if (c.size < 8) return Fail(std::string(what) + " signature is truncated");
        const uint32_t count = BcReadWord(c.data), first = BcReadWord(c.data + 4);
        if (count > kGfxBcMaxIo * 4) return Fail(std::string(what) + " signature has too many entries");
        // Dividing the space left, instead of multiplying the count, keeps the test free of 32-bit
        // overflow. With a chunk of 56 bytes and entries from byte 8, 48 / 24 = 2 entries fit and
        // a count of 3 is refused. The first comparison must come first, or the subtraction would
        // wrap.
        if (first > c.size || (c.size - first) / stride < count)
            return Fail(std::string(what) + " signature entries lie outside their chunk");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = c.data + first + stride * i + skip;
            GfxBcSignatureEntry s;
            const uint32_t name = BcReadWord(e);
            if (name >= c.size) return Fail(std::string(what) + " signature name lies outside its chunk");
            // The name's offset counts from the start of the chunk's data. The search stops at the
            // chunk's end, so a name without a zero byte is refused rather than read on into the
            // next chunk.
            const void* end = std::memchr(c.data + name, 0, c.size - name);
            if (!end) return Fail(std::string(what) + " signature name is not terminated");
            // Names are raised to upper case here once, since later comparisons, such as those
            // with "SV_TARGET" or "TEXCOORD", are exact. Reading through unsigned bytes keeps
            // toupper within its valid argument range for characters above 127.
            for (const uint8_t* p = c.data + name; p != end; ++p)
                s.semantic += static_cast<char>(std::toupper(*p));
            s.index = BcReadWord(e + 4);
            s.systemValue = BcReadWord(e + 8);
            s.componentType = BcReadWord(e + 12);
            s.reg = BcReadWord(e + 16);
            s.mask = static_cast<uint8_t>(e[20] & 0xF);
            // All ones means the value has no register, and such an entry is let through here.
            // Gfx_ReadShaderBytecode later drops it from the inputs and refuses it among a vertex
            // shader's outputs.
            if (s.reg >= kGfxBcMaxIo && s.reg != 0xFFFFFFFFu)
                return Fail(std::string(what) + " signature register is out of range");
            out.push_back(std::move(s));
        }
        return true;
    }

    // One index of an operand: an immediate, a register, or both added.
    bool Index(const uint32_t* w, uint32_t end, uint32_t& pos, uint32_t representation, GfxBcOperand& op, int d) {
        // Representation 0 is one literal word, 1 is two literal words, 2 is a register alone, 3
        // is one word plus a register and 4 is two words plus a register. The literal words come
        // first in the stream, the register's operand after them.
        if (representation > 4) return Fail("operand index representation is invalid");
        if (representation == 0 || representation == 3) {
            if (pos >= end) return Fail("operand runs past its instruction");
            op.index[d] = w[pos++];
        } else if (representation == 1 || representation == 4) {
            // The subtraction relies on pos never passing end. That holds because pos moves
            // forward only after a check that the words are there.
            if (end - pos < 2) return Fail("operand runs past its instruction");
            // Registers number far below 2^32: one of the two words is 0,
            // whichever order they come in.
            if (w[pos] != 0 && w[pos + 1] != 0) return Fail("operand index does not fit 32 bits");
            // One of the two words is zero at this point, so the OR yields the other, whichever
            // half held the value: 0 and 7 give 7, and so do 7 and 0.
            op.index[d] = w[pos] | w[pos + 1];
            pos += 2;
        }
        if (representation < 2) return true;
        GfxBcOperand r;
        // The register is itself a full operand, parsed by the same function with asIndex set.
        // That call also runs Check on it, so the index register must be declared like any other.
        if (!Operand(w, end, pos, r, true)) return false;
        if (r.type != kGfxBcTemp && r.type != kGfxBcIndexable && r.type != kGfxBcInput)
            return Fail("an operand is indexed by a register of type " + std::to_string(r.type));
        op.relative[d] = true;
        op.rel[d].type = r.type;
        // An indexable temporary needs two numbers, the array and the element within it, where the
        // other two types need one. The component is the first of the swizzle, since an index uses
        // a single value.
        op.rel[d].reg = r.index[0];
        op.rel[d].element = r.type == kGfxBcIndexable ? r.index[1] : 0;
        op.rel[d].component = r.swizzle[0];
        return true;
    }

    // Reads one operand and leaves pos just after it, which is how the caller finds the next one.
    // The first word holds the component count in bits 0 and 1, the selection in bits 2 to 11, the
    // type in bits 12 to 19 and the number of indices in bits 20 and 21. So 0x00100E46 is four
    // components, swizzle 0, 1, 2, 3, type 0, with one literal index.
    bool Operand(const uint32_t* w, uint32_t end, uint32_t& pos, GfxBcOperand& op, bool asIndex = false) {
        if (pos >= end) return Fail("operand runs past its instruction");
        const uint32_t tok = w[pos++];
        const uint32_t comps = tok & 3;
        if (comps == 3) return Fail("operand with N components is malformed");
        // Four components carry one of three selections: a write mask, a swizzle of two bits per
        // lane, or one component spread over all four lanes. A swizzle field of 0xE4 decodes,
        // lowest bits first, to 0, 1, 2, 3, which leaves the order unchanged.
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
            // Pointing each lane at component 0 makes a one-component operand behave as a value
            // repeated across the vector.
            for (uint8_t& s : op.swizzle)
                s = 0;
        }
        op.type = static_cast<uint8_t>((tok >> 12) & 0xFF);
        op.dims = static_cast<uint8_t>((tok >> 20) & 3);
        // A chain of extensions: the modifiers count, the precision hints
        // and anything else change nothing here.
        for (bool extended = tok >> 31; extended;) {
            if (pos >= end) return Fail("operand runs past its instruction");
            const uint32_t ext = w[pos++];
            // Modifier 1 negates, 2 takes the absolute value and 3 does both, so both flags can be
            // set by one word.
            if ((ext & 0x3F) == 1) {
                const uint32_t mod = (ext >> 6) & 0xFF;
                op.neg = mod == 1 || mod == 3;
                op.abs = mod == 2 || mod == 3;
            }
            extended = ext >> 31;
        }
        // Immediates end here: they carry their values in the words that follow, so neither the
        // index loop nor the register checks below apply to them.
        if (op.type == kGfxBcImmediate || op.type == kGfxBcImmediate64) {
            const bool wide = op.type == kGfxBcImmediate64;
            // Counts the words to take: four components or one, doubled for 64-bit values. That
            // gives 4, 1, 8 or 2.
            const uint32_t n = (comps == 2 ? 4 : 1) * (wide ? 2 : 1);
            if (end - pos < n) return Fail("immediate runs past its instruction");
            if (!wide) {
                // A single literal is copied into all four lanes, so readers of the operand need
                // not know how many components were written.
                for (uint32_t i = 0; i < 4; ++i)
                    op.imm[i] = w[pos + (n == 4 ? i : 0)];
            } else {
                // Doubles: the first in x and y, the second in z and w (a
                // single one in both).
                const uint32_t second = n == 8 ? 2 : 0;
                op.imm[0] = w[pos], op.imm[1] = w[pos + 1];
                op.imm[2] = w[pos + second], op.imm[3] = w[pos + second + 1];
            }
            pos += n;
            // The 64-bit type is folded into the ordinary one once its words are laid out, so Role
            // and Check have a single immediate type to deal with.
            op.type = kGfxBcImmediate;
            return true;
        }
        // Each index has a three-bit representation, at bits 22, 25 and 28 of the first word. The
        // indices are parsed in order, since their words follow one another in the stream.
        for (uint32_t d = 0; d < op.dims; ++d)
            if (!Index(w, end, pos, (tok >> (22 + 3 * d)) & 7, op, static_cast<int>(d))) return false;
        // Allows one level of indirection and no more: x0[r1.x] passes, while an index register
        // that is chosen by a further register is refused.
        if (asIndex && (op.relative[0] || op.relative[1])) return Fail("an index register is itself indexed by a register");
        return Check(op);
    }

    // Whether the operand names a register this stage has, inside what is
    // declared (registers indexed by registers are checked when they run).
    bool Check(const GfxBcOperand& op) {
        // The checks compare against what the declarations have stored in the program so far, so a
        // declaration must stand before the first instruction that uses its register.
        const bool pixel = m_out.stage == GfxShaderStage::Pixel;
        const uint32_t i0 = op.index[0];
        auto dims = [&](uint32_t n) {
            return op.dims == n ? true : Fail("operand of register type " + std::to_string(op.type) + " has " +
                                              std::to_string(op.dims) + " indices");
        };
        switch (op.type) {
        case kGfxBcTemp:
            if (!dims(1)) return false;
            // Only indexable temporaries may be addressed through a register, so each literal
            // temporary number can be checked once, here.
            if (op.relative[0]) return Fail("temporary registers cannot be indexed by a register");
            // While a declaration is being read the comparison is skipped, since the register file
            // may not yet have its size.
            if (i0 >= m_out.temps && !m_declaring)
                return Fail("temporary register r" + std::to_string(i0) + " is not declared");
            return true;
        case kGfxBcInput:
        case kGfxBcOutput:
            if (!dims(1)) return false;
            if (i0 >= kGfxBcMaxIo) return Fail("input or output register is out of range");
            return true;
        case kGfxBcIndexable:
            if (!dims(2)) return false;
            if (op.relative[0]) return Fail("an indexable temporary's array cannot be chosen by a register");
            if (m_declaring) return true;
            // An array can be missing in two ways: its number lies past the vector, or it is a gap
            // left when a higher number was declared first. A count of zero marks the gap.
            if (i0 >= m_out.indexables.size() || m_out.indexables[i0].count == 0)
                return Fail("indexable temporary x" + std::to_string(i0) + " is not declared");
            // Only a literal element can be compared now. With x0 declared as 8 registers, x0[7]
            // passes and x0[8] is refused, while x0[r1.x] depends on a run-time value.
            if (!op.relative[1] && op.index[1] >= m_out.indexables[i0].count)
                return Fail("x" + std::to_string(i0) + "[" + std::to_string(op.index[1]) +
                            "] lies outside its array");
            return true;
        case kGfxBcSampler:
            if (!dims(1)) return false;
            if (op.relative[0] || i0 >= kGfxBcSamplerSlots) return Fail("sampler slot is out of range");
            return true;
        case kGfxBcResource:
            if (!dims(1)) return false;
            if (op.relative[0] || i0 >= kGfxBcResourceSlots) return Fail("texture or buffer slot is out of range");
            return true;
        case kGfxBcUav: {
            if (!dims(1)) return false;
            // Below feature level 11.1 the device offers 8 view slots. The limit is taken from the
            // level at each use, so declarations and instructions are held to the same number.
            const uint32_t slots = LevelAtLeast(GfxFeatureLevel::Level_11_1) ? kGfxBcUavSlots : 8;
            if (op.relative[0] || i0 >= slots)
                return Fail("unordered-access view u" + std::to_string(i0) + " lies beyond the device's " +
                            std::to_string(slots) + " slots");
            return true;
        }
        case kGfxBcConstantBuffer:
            if (!dims(2)) return false;
            if (op.relative[0] || i0 >= kGfxBcCbSlots) return Fail("constant buffer slot is out of range");
            // In a declaration the second index is the buffer's size, not an element of it, so
            // this comparison must wait until the size is stored. Afterwards a buffer declared
            // with 4 vectors accepts elements 0 to 3.
            if (!op.relative[1] && op.index[1] >= m_out.cbVectors[i0] && !m_declaring)
                return Fail("cb" + std::to_string(i0) + "[" + std::to_string(op.index[1]) +
                            "] lies outside the declared buffer");
            return true;
        case kGfxBcImmediateCb:
            if (!dims(1)) return false;
            // The buffer is stored as single words, four to a vector, so the index is held against
            // a quarter of its size. Its custom data must therefore come before the instructions
            // that read it with a literal index.
            if (!op.relative[0] && i0 >= m_out.icb.size() / 4)
                return Fail("icb[" + std::to_string(i0) + "] lies outside the immediate constant buffer");
            return true;
        case kGfxBcLabel:
            if (!dims(1)) return false;
            if (op.relative[0] || i0 >= kGfxBcMaxLabels) return Fail("label is out of range");
            return true;
        case kGfxBcOutputDepth:
        case kGfxBcOutputDepthGE:
        case kGfxBcOutputDepthLE:
        case kGfxBcOutputMask:
        case kGfxBcInputCoverage:
            // There is just one of each of these registers, so they carry no index at all, and
            // only the pixel stage has them.
            if (!pixel) return Fail("register type " + std::to_string(op.type) + " belongs to the pixel stage");
            return dims(0);
        // These pass without a look at their index count, since their type alone identifies them.
        // Whether they suit the place they stand in is decided by Role.
        case kGfxBcNull:
        case kGfxBcRasteriser:
        case kGfxBcCycleCounter:
            return true;
        default:
            // Nothing reaching this point is accepted. The cases only choose the most telling
            // message: another stage's register, an interface register, or a type that is not
            // known.
            if (const char* stage = BcRegisterStage(op.type))
                return Fail("register type " + std::to_string(op.type) + " belongs to the " + stage + " stage");
            if ((op.type >= 17 && op.type <= 21) || op.type == 29)
                return Fail("interfaces need class instances, which the runner never binds");
            return Fail("operand register type " + std::to_string(op.type) + " is not known");
        }
    }

    // The system value word of an _sgv or _siv declaration.
    bool Name(const uint32_t* w, uint32_t pos, uint32_t end, uint32_t& name) {
        if (pos >= end) return Fail("declaration lacks its system value");
        name = w[pos] & 0xFFFF;
        return true;
    }

    // Reads one declaration and stores what it says in the program. Since pos is passed by value,
    // the caller does not see how far it got; Program goes on at the instruction's end and
    // tolerates extra words here, unlike in ordinary instructions.
    bool Declaration(uint32_t opcode, uint32_t tok, const uint32_t* w, uint32_t pos, uint32_t end) {
        GfxBcOperand op;
        const bool pixel = m_out.stage == GfxShaderStage::Pixel;
        m_declaring = true;
        // Clears the flag on every way out, the failing returns included. If it stayed set, later
        // instructions would escape the checks against declared temporaries, arrays and constant
        // buffers.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_declaring};
        // Parses the operand the declaration is about and insists on its type. It moves pos on, so
        // a word that follows the operand, such as a return type or register count, is then found
        // at w[pos].
        auto operand = [&](std::initializer_list<uint8_t> types, const char* what) {
            if (!Operand(w, end, pos, op)) return false;
            for (uint8_t t : types)
                if (op.type == t) return true;
            return Fail(std::string(what) + " declaration is malformed");
        };
        switch (opcode) {
        case 106: { // global flags
            // The flags sit in the first word from bit 11 up, so testing the value 2 looks at bit
            // 12 of that word.
            const uint32_t flags = (tok >> 11) & 0x1FFF;
            if ((flags & 2) && m_out.major < 5) return Fail("double precision needs shader model 5.0");
            break;
        }
        case 104: // temps
            if (pos >= end || w[pos] > kGfxBcMaxTemps) return Fail("too many temporary registers");
            // A later, smaller declaration must not shrink the file below
            // registers the instructions before it were checked against.
            m_out.temps = std::max(m_out.temps, w[pos]);
            if (!TempsFit()) return false;
            break;
        case 105: { // indexable temp: register, count, components
            if (end - pos < 3) return Fail("indexable temporary declaration is truncated");
            const uint32_t reg = w[pos], count = w[pos + 1], components = w[pos + 2];
            if (reg >= kGfxBcMaxTemps || count == 0 || count > kGfxBcMaxTemps || components == 0 || components > 4)
                return Fail("indexable temporary declaration is malformed");
            // Arrays may be declared in any order. Declaring x3 first makes four entries, of which
            // x0 to x2 keep a count of zero and still count as undeclared.
            if (m_out.indexables.size() <= reg) m_out.indexables.resize(reg + 1);
            if (m_out.indexables[reg].count) return Fail("indexable temporary x" + std::to_string(reg) + " is declared twice");
            m_out.indexables[reg].count = count;
            // The new array is added before the test so that the total includes it. An overrun
            // ends the whole read, and the half-filled program is then thrown away.
            if (!TempsFit()) return false;
            break;
        }
        case 89: // constant buffer
            if (!operand({kGfxBcConstantBuffer}, "constant buffer")) return false;
            // For a declaration the second index gives the size in vectors, and the first names
            // the slot, which Check has already held within the array written on the next line.
            if (op.index[1] > kGfxBcMaxCbVectors) return Fail("constant buffer is too large");
            m_out.cbVectors[op.index[0]] = op.index[1];
            break;
        case 88: { // resource: dimension, slot, return types
            const uint32_t dim = (tok >> 11) & 0x1F;
            if (dim < kGfxBcDimBuffer || dim > kGfxBcDimTextureCubeArray) return Fail("resource dimension is invalid");
            // Folding the version into one number makes it comparable: 4.0 gives 40 and is
            // refused, 4.1 gives 41 and passes.
            if (dim == kGfxBcDimTextureCubeArray && m_out.major * 10 + m_out.minor < 41)
                return Fail("cube texture arrays need shader model 4.1");
            if (!operand({kGfxBcResource}, "resource")) return false;
            if (pos >= end) return Fail("resource declaration lacks its return type");
            const uint32_t type = w[pos] & 0xF; // of x; the others follow it
            m_out.resources[op.index[0]] = {static_cast<uint8_t>(dim), type == 1 || type == 2 || type == 5};
            break;
        }
        case 161: case 162: // raw and structured buffers
            if (!operand({kGfxBcResource}, "resource")) return false;
            // These buffers have no dimension in their token, so the opcode itself decides which
            // kind is recorded.
            m_out.resources[op.index[0]] = {opcode == 161 ? kGfxBcDimRawBuffer : kGfxBcDimStructuredBuffer, false};
            break;
        case 156: case 157: case 158: { // views
            // The pixel stage may declare views without this test; for the vertex stage the device
            // must offer level 11.1.
            if (!pixel && !NeedLevel(GfxFeatureLevel::Level_11_1, "an unordered-access view in the vertex stage"))
                return false;
            if (!operand({kGfxBcUav}, "unordered-access view")) return false;
            const uint32_t dim = (tok >> 11) & 0x1F;
            // Only the typed declaration carries a dimension. For raw and structured views the
            // opcode sets the kind, and the two tests below therefore apply to opcode 156 alone.
            const uint8_t kind = static_cast<uint8_t>(opcode == 157   ? uint32_t{kGfxBcDimRawBuffer}
                                                      : opcode == 158 ? uint32_t{kGfxBcDimStructuredBuffer}
                                                                      : dim);
            if (opcode == 156 && (dim < kGfxBcDimBuffer || dim > kGfxBcDimTexture2DArray))
                return Fail("unordered-access view dimension is invalid");
            // Multisampled and cube textures fall inside the range tested above but cannot be
            // written as views, so they are excluded by name.
            if (opcode == 156 && (dim == kGfxBcDimTexture2DMS || dim == kGfxBcDimTextureCube))
                return Fail("unordered-access view dimension is invalid");
            m_out.uavs[op.index[0]] = {kind, false};
            break;
        }
        case 90: // sampler
            if (!operand({kGfxBcSampler}, "sampler")) return false;
            m_out.comparisonSampler[op.index[0]] = ((tok >> 11) & 0xF) == 1;
            break;
        case 91: // index range: the registers an instruction may index
            if (!operand({kGfxBcInput, kGfxBcOutput}, "index range")) return false;
            // Both terms are bounded before they are added, the register by Check and the count by
            // the test just before, so the sum cannot wrap. The range is only checked here and
            // nothing of it is stored.
            if (pos >= end || w[pos] == 0 || w[pos] > kGfxBcMaxIo || op.index[0] + w[pos] > kGfxBcMaxIo)
                return Fail("index range lies outside the registers");
            break;
        case 95: case 96: case 97: { // vertex inputs, and vCoverage of the pixel stage
            if (!Operand(w, end, pos, op)) return false;
            if (pixel) {
                // Coverage and the cycle counter are registers of their own types, so they arrive
                // through the plain input declaration and need no interpolation mode. Any other
                // pixel input must use the declarations that state one.
                if (opcode == 95 && (op.type == kGfxBcInputCoverage || op.type == kGfxBcCycleCounter)) break;
                return Fail("pixel inputs are declared with dcl_input_ps");
            }
            if (op.type != kGfxBcInput) return Fail("input declaration is malformed");
            if (opcode == 97) return Fail("vertex inputs cannot be system-interpreted values");
            if (opcode == 96) {
                uint32_t name;
                if (!Name(w, pos, end, name)) return false;
                if (name != kGfxBcSvVertexId && name != kGfxBcSvInstanceId)
                    return Fail("vertex input system value " + std::to_string(name) + " is not one the stage has");
                // Recorded by register number, so the register can be filled with the vertex or
                // instance number instead of layout data. The vertex number also sets a flag,
                // which saves a search through the registers.
                m_out.inputSystem[op.index[0]] = name;
                if (name == kGfxBcSvVertexId) m_out.readsVertexId = true;
            }
            // From level 10.1 the only limit is the general one on input registers in Check; below
            // it the last usable register is v15.
            if (!LevelAtLeast(GfxFeatureLevel::Level_10_1) && op.index[0] >= 16)
                return Fail("vertex input v" + std::to_string(op.index[0]) + " lies beyond the 16 registers of feature level " +
                            BcLevelName(m_level));
            break;
        }
        case 98: case 99: case 100: { // pixel inputs
            if (!pixel) return Fail(BcName(opcode) + " belongs to the pixel stage");
            if (!operand({kGfxBcInput}, "pixel input")) return false;
            const uint32_t mode = (tok >> 11) & 0xF;
            if (mode > 7) return Fail("interpolation mode is invalid");
            // Mode 1 keeps one constant value, modes 4, 5 and 7 interpolate linearly on the
            // screen, and modes 0, 2, 3 and 6 correct for perspective.
            m_out.interpolation[op.index[0]] = mode == 1 ? kGfxBcConstant
                                               : (mode == 4 || mode == 5 || mode == 7) ? kGfxBcScreenLinear
                                                                                       : kGfxBcPerspective;
            if (mode >= 6 && !NeedLevel(GfxFeatureLevel::Level_10_1, "sample-frequency interpolation")) return false;
            // The plain form has no system value word. Reading on would take a word the
            // declaration does not have.
            if (opcode == 98) break;
            uint32_t name;
            if (!Name(w, pos, end, name)) return false;
            switch (name) {
            case kGfxBcSvPosition: case kGfxBcSvClipDistance: case kGfxBcSvCullDistance:
            case kGfxBcSvTargetArrayIndex: case kGfxBcSvViewportArrayIndex: case kGfxBcSvPrimitiveId:
            case kGfxBcSvFrontFace:
                break;
            case kGfxBcSvSampleIndex:
                if (!NeedLevel(GfxFeatureLevel::Level_10_1, "SV_SampleIndex")) return false;
                break;
            default:
                return Fail("pixel input system value " + std::to_string(name) + " is not one the stage has");
            }
            m_out.inputSystem[op.index[0]] = name;
            break;
        }
        case 101: case 102: case 103: { // outputs
            // Parsed without a fixed type, because depth and coverage outputs use the same opcodes
            // as the numbered output registers and are told apart by the operand's type.
            if (!Operand(w, end, pos, op)) return false;
            if (op.type == kGfxBcOutputDepth || op.type == kGfxBcOutputDepthGE || op.type == kGfxBcOutputDepthLE) {
                if ((op.type != kGfxBcOutputDepth) && m_out.major < 5)
                    return Fail("conservative depth output needs shader model 5.0");
                // Keeps the register type rather than a flag, so the plain and the two
                // conservative kinds of depth output can still be told apart.
                m_out.depthOutput = op.type;
                break;
            }
            if (op.type == kGfxBcOutputMask) {
                if (!NeedLevel(GfxFeatureLevel::Level_10_1, "the coverage mask output")) return false;
                m_out.writesMask = true;
                break;
            }
            if (op.type != kGfxBcOutput) return Fail("output declaration is malformed");
            if (pixel) {
                if (opcode != 101) return Fail("pixel outputs cannot be system values");
                // Pixel output registers correspond to render targets, so only o0 to o7 mean
                // anything.
                if (op.index[0] >= 8) return Fail("pixel output o" + std::to_string(op.index[0]) + " names no target");
                break;
            }
            // Levels 10.1 and up give the vertex stage 32 output registers, the lower ones 16, so
            // o16 is refused on a device of level 10.0.
            const uint32_t limit = LevelAtLeast(GfxFeatureLevel::Level_10_1) ? 32 : 16;
            if (op.index[0] >= limit)
                return Fail("vertex output o" + std::to_string(op.index[0]) + " lies beyond the " + std::to_string(limit) +
                            " registers of feature level " + BcLevelName(m_level));
            if (opcode == 101) break;
            uint32_t name;
            if (!Name(w, pos, end, name)) return false;
            if (name == kGfxBcSvTargetArrayIndex || name == kGfxBcSvViewportArrayIndex)
                return Fail("a vertex shader writing the target array or viewport index needs feature level 11.3 "
                            "(the device has " + BcLevelName(m_level) + ")");
            if (name != kGfxBcSvPosition && name != kGfxBcSvClipDistance && name != kGfxBcSvCullDistance)
                return Fail("vertex output system value " + std::to_string(name) + " is not one the stage has");
            break;
        }
        case 144: case 145: case 146:
            return Fail("interfaces need class instances, which the runner never binds");
        case 92: case 93: case 94: case 143: case 206:
            return Fail(BcName(opcode) + " belongs to the geometry stage");
        case 147: case 148: case 149: case 150: case 151: case 152: case 153: case 154:
            return Fail(BcName(opcode) + " belongs to the hull and domain stages");
        case 155: case 159: case 160:
            return Fail(BcName(opcode) + " belongs to the compute stage");
        default:
            return Fail(BcName(opcode) + " is not a declaration the device knows");
        }
        return true;
    }

    // Plain and indexable temporaries share one budget, so 4000 registers together with an array
    // of 100 are too many although each alone would pass. It is called after either of them grows,
    // which makes the order of the declarations irrelevant.
    bool TempsFit() {
        uint64_t total = m_out.temps;
        for (const GfxBytecodeProgram::Indexable& x : m_out.indexables)
            total += x.count;
        if (total > kGfxBcMaxTemps) return Fail("temporaries and indexable temporaries exceed 4096 registers");
        return true;
    }

    // The immediate constant buffer: custom data of class 3.
    bool ImmediateBuffer(const uint32_t* w, uint32_t pc, uint32_t len) {
        // The length counts the two header words, which the caller has checked are there, so this
        // cannot wrap. A length of 10 leaves 8 words, which are two vectors, icb[0] and icb[1].
        const uint32_t words = len - 2;
        if (words % 4 || words / 4 > kGfxBcMaxCbVectors) return Fail("immediate constant buffer is malformed");
        if (!m_out.icb.empty()) return Fail("the program has two immediate constant buffers");
        m_out.icb.assign(w + pc + 2, w + pc + len);
        return true;
    }

    // Walks the token stream once, checking each instruction before it is added, so operands and
    // block structure need no second look. Calls are the exception and are settled after the loop.
    // On failure the program is left half filled, and the caller must discard it.
    bool Program(const BcChunk& c, GfxShaderStage stage, bool level9) {
        if (c.size < 8 || c.size % 4) return Fail("program chunk is truncated");
        // The copy puts the tokens in aligned storage, so they can be used as an array of words
        // wherever the chunk lies in the blob.
        std::vector<uint32_t> words(c.size / 4);
        std::memcpy(words.data(), c.data, c.size);
        const uint32_t* w = words.data();
        // The version word has the stage in its upper half and the model in the low byte:
        // 0x00010041 is a vertex shader of model 4.1.
        const uint32_t type = w[0] >> 16, major = (w[0] >> 4) & 0xF, minor = w[0] & 0xF;
        const uint32_t want = stage == GfxShaderStage::Pixel ? 0u : 1u;
        if (type != want) {
            const std::string asked = stage == GfxShaderStage::Pixel ? "a pixel shader" : "a vertex shader";
            if (type <= 5) return Fail("blob is a " + std::string(BcStageName(type)) + " shader, not " + asked);
            return Fail("blob is not " + asked);
        }
        const uint32_t model = major * 10 + minor;
        if (model != 40 && model != 41 && model != 50)
            return Fail("shader model " + std::to_string(major) + "." + std::to_string(minor) + " is not supported");
        m_out.major = major, m_out.minor = minor;
        if (model == 50 && !NeedLevel(GfxFeatureLevel::Level_11_0, "shader model 5.0")) return false;
        if (model == 41 && !NeedLevel(GfxFeatureLevel::Level_10_1, "shader model 4.1")) return false;
        // Only the presence of a level-9 chunk counts. The instructions are still taken from the
        // shader model 4.0 tokens, and the chunk's contents are not read.
        if (!LevelAtLeast(GfxFeatureLevel::Level_10_0) && !level9)
            return Fail("shader model 4.0 without a level-9 program needs feature level 10.0 (the device has " +
                        BcLevelName(m_level) + ")");
        // The length is in words and includes the two header words, hence the minimum of 2 and the
        // start of the walk at word 2. Words of the chunk beyond this length are ignored.
        const uint32_t length = w[1];
        if (length < 2 || length > words.size()) return Fail("program length does not fit its chunk");
        // Open blocks: 0 if, 1 if after else, 2 loop, 3 switch before its
        // first case, 4 switch in a case.
        std::vector<uint8_t> nest;
        // Holds one entry for each open switch, so it must grow and shrink together with the
        // entries 3 and 4 of the block stack.
        std::vector<bool> hasDefault;
        uint32_t pc = 2;
        while (pc < length) {
            const uint32_t tok = w[pc];
            const uint32_t opcode = tok & 0x7FF;
            // Seven bits hold at most 127 words. Custom data can be longer, so it carries its own
            // length in the second word and has to be handled before this value is tested.
            uint32_t len = (tok >> 24) & 0x7F;
            if (opcode == 53) { // custom data: comments and debug records are skipped
                if (length - pc < 2) return Fail("custom data is truncated");
                len = w[pc + 1];
                // A length under 2 would not even cover the header and could leave pc standing
                // still, so it is refused before pc moves.
                if (len < 2 || len > length - pc) return Fail("custom data does not fit the program");
                if ((tok >> 11) == 3 && !ImmediateBuffer(w, pc, len)) return false;
                pc += len;
                continue;
            }
            // A zero length would make the loop repeat the same word for ever. Subtracting pc from
            // the length avoids the overflow that adding the two could bring.
            if (len == 0 || len > length - pc) return Fail("instruction length does not fit the program");
            const uint32_t end = pc + len;
            uint32_t pos = pc + 1;
            GfxBcInstruction ins;
            // Extension words follow the opcode before the first operand. Kind 1 holds texel
            // offsets and is kept; the others are stepped over, which still matters because the
            // operands start after the last of them.
            for (bool extended = tok >> 31; extended;) {
                if (pos >= end) return Fail("instruction extension runs past its instruction");
                const uint32_t ext = w[pos++];
                if ((ext & 0x3F) == 1)
                    for (int k = 0; k < 3; ++k) {
                        // Three signed four-bit numbers start at bits 9, 13 and 17. Values from 8
                        // up stand for negatives: 7 stays 7, 8 becomes -8 and 15 becomes -1.
                        const int32_t v = static_cast<int32_t>((ext >> (9 + 4 * k)) & 0xF);
                        ins.offset[k] = static_cast<int8_t>(v >= 8 ? v - 16 : v);
                    }
                extended = ext >> 31;
            }
            if (BcDeclaration(opcode)) {
                if (!Declaration(opcode, tok, w, pos, end)) return false;
                // Jumps to the end given by the token's length, not to where the declaration
                // stopped reading.
                pc = end;
                continue;
            }
            const BcOpShape shape = BcShapeOf(opcode);
            // The order of these refusals matters for the message. Instructions of other stages,
            // fcall and the debugging pair all have no shape, so the general refusal of unknown
            // opcodes must come after them.
            if (shape.stage) return Fail(BcName(opcode) + " belongs to the " + shape.stage + " stage");
            if (opcode == 120) return Fail("interfaces need class instances, which the runner never binds");
            if (opcode == 207 || opcode == 208)
                return Fail(BcName(opcode) + " needs a debuggable device, which the runner never creates");
            if (shape.dests < 0) return Fail("instruction " + std::to_string(opcode) + " is not one the device knows");
            // The message can name the vertex stage outright, because every shape with a
            // restricted mask allows only the pixel stage.
            if (!(shape.stages & (stage == GfxShaderStage::Pixel ? 1 : 2)))
                return Fail(BcName(opcode) + " is not allowed in the vertex stage");
            if (model < shape.model)
                return Fail(BcName(opcode) + " needs shader model " + std::to_string(shape.model / 10) + "." +
                            std::to_string(shape.model % 10));
            if (stage == GfxShaderStage::Vertex && BcViewInstruction(opcode) &&
                !NeedLevel(GfxFeatureLevel::Level_11_1, "an unordered-access view in the vertex stage"))
                return false;
            ins.opcode = static_cast<uint16_t>(opcode);
            ins.saturate = (tok >> 13) & 1;
            ins.nonZero = (tok >> 18) & 1;
            // Keeps bits 11 to 23 whole. The saturate and non-zero bits lie among them, and
            // whatever else an opcode stores there stays available.
            ins.control = static_cast<uint16_t>((tok >> 11) & 0x1FFF);
            // The widest shapes, sample_d and gather4_po_c, come to six operands. A wider shape
            // must still fit the instruction's operand array, which this loop fills without a
            // bounds test.
            const int count = shape.dests + static_cast<int>(std::strlen(shape.operands));
            for (int i = 0; i < count; ++i) {
                GfxBcOperand& o = ins.op[i];
                if (!Operand(w, end, pos, o)) return false;
                const uint8_t t = o.type;
                // The destinations come first in the token order, and after them the letters of
                // the shape apply one by one. Operand has checked that the register exists; Role
                // now checks that it suits this place.
                const char role = i < shape.dests ? 'd' : shape.operands[i - shape.dests];
                if (!Role(role, o, opcode)) return false;
                (void)t;
            }
            // Each word must be accounted for. Leftover words mean the shape and the tokens
            // disagree, so the operands read so far could not be relied on.
            if (pos != end) return Fail(BcName(opcode) + " has extra operands");
            ins.operandCount = static_cast<uint8_t>(count);
            // Runs before the instruction is added, so the size of the code is the index it is
            // about to get. A label stores that index.
            if (!Flow(ins, nest, hasDefault, static_cast<uint32_t>(m_out.code.size()))) return false;
            m_out.code.push_back(ins);
            pc = end;
        }
        if (!nest.empty()) return Fail("control flow is not closed");
        // A call may stand before the label it names, so labels can be looked up only after the
        // whole stream is read. call has the label as its first operand, callc as its second,
        // after the condition.
        for (const GfxBcInstruction& ins : m_out.code)
            if ((ins.opcode == 4 || ins.opcode == 5)) {
                const uint32_t label = ins.op[ins.opcode == 4 ? 0 : 1].index[0];
                if (label >= m_out.labels.size() || m_out.labels[label] == ~0u)
                    return Fail("call of label l" + std::to_string(label) + ", which the program lacks");
            }
        return true;
    }

    // Whether an operand may stand in its place: destinations are
    // registers written, sources registers or immediates read.
    bool Role(char role, const GfxBcOperand& o, uint32_t opcode) {
        const uint8_t t = o.type;
        switch (role) {
        case 'd':
            if (t == kGfxBcTemp || t == kGfxBcOutput || t == kGfxBcIndexable || t == kGfxBcNull ||
                t == kGfxBcOutputDepth || t == kGfxBcOutputDepthGE || t == kGfxBcOutputDepthLE ||
                t == kGfxBcOutputMask)
                return true;
            return Fail("destination must be a temporary or output register");
        case 'v':
            // Case values must be known without running the program, so a register is refused here
            // although it could stand as a source elsewhere.
            if (opcode == 6 && t != kGfxBcImmediate) return Fail("case needs an immediate value");
            // Lists what cannot be read as a value. Inputs, constant buffers, coverage and the
            // cycle counter pass, because they are not in the list.
            if (t == kGfxBcNull || t == kGfxBcOutput || t == kGfxBcOutputDepth || t == kGfxBcOutputMask ||
                t == kGfxBcOutputDepthGE || t == kGfxBcOutputDepthLE || t == kGfxBcSampler || t == kGfxBcResource ||
                t == kGfxBcUav || t == kGfxBcLabel || t == kGfxBcRasteriser)
                return Fail("source cannot be an output, null, resource or label operand");
            return true;
        case 't':
            if (t == kGfxBcResource || t == kGfxBcUav) return true;
            // Only samplepos and sampleinfo can ask about the render target's own samples, so the
            // rasteriser register stands for a texture with these two opcodes alone.
            if (t == kGfxBcRasteriser && (opcode == 110 || opcode == 111)) return true;
            return Fail(BcName(opcode) + " needs a texture, buffer or view");
        case 's':
            if (t == kGfxBcSampler) return true;
            return Fail(BcName(opcode) + " needs a texture and a sampler");
        case 'u':
            if (t == kGfxBcUav) return true;
            return Fail(BcName(opcode) + " needs an unordered-access view");
        case 'l':
            if (t == kGfxBcLabel) return true;
            return Fail(BcName(opcode) + " needs a label");
        case 'i':
            if (t == kGfxBcInput) return true;
            return Fail(BcName(opcode) + " needs a pixel input register");
        default:
            return Fail("operand role is unknown");
        }
    }

    // Block structure: every construct closed in the order it opened,
    // case and default straight inside their switch, break inside a loop or
    // switch, continue inside a loop, labels outside every block.
    bool Flow(const GfxBcInstruction& ins, std::vector<uint8_t>& nest, std::vector<bool>& hasDefault, uint32_t at) {
        const uint32_t op = ins.opcode;
        // Searches all open blocks, not just the innermost, since a break may stand in an if
        // inside the loop it leaves.
        auto inside = [&](uint8_t a, uint8_t b) {
            for (uint8_t n : nest)
                if (n == a || n == b) return true;
            return false;
        };
        // State 3 means a switch is open and no case has begun, where an instruction could never
        // be reached. Just case, default and endswitch may follow, and the last of these closes an
        // empty switch.
        if (!nest.empty() && nest.back() == 3 && op != 6 && op != 10 && op != 23)
            return Fail("a switch has instructions before its first case");
        switch (op) {
        case 31: nest.push_back(0); break;
        case 48: nest.push_back(2); break;
        case 76:
            nest.push_back(3);
            hasDefault.push_back(false);
            break;
        case 18:
            if (nest.empty() || nest.back() != 0) return Fail("else without if");
            // Turning 0 into 1 makes a second else in the same block fail the test above, while
            // endif accepts either state.
            nest.back() = 1;
            break;
        case 21:
            if (nest.empty() || nest.back() > 1) return Fail("endif without if");
            nest.pop_back();
            break;
        case 22:
            if (nest.empty() || nest.back() != 2) return Fail("endloop without loop");
            nest.pop_back();
            break;
        case 6: case 10:
            // The innermost block must be the switch itself, so a case inside an if or a loop
            // within the switch is refused.
            if (nest.empty() || nest.back() < 3) return Fail(BcName(op) + " outside a switch");
            if (op == 10 && hasDefault.back()) return Fail("a switch has two defaults");
            if (op == 10) hasDefault.back() = true;
            // The state stays 4 for the rest of the switch, however many cases follow.
            nest.back() = 4;
            break;
        case 23:
            if (nest.empty() || nest.back() < 3) return Fail("endswitch without switch");
            nest.pop_back();
            hasDefault.pop_back();
            break;
        case 2: case 3:
            if (!inside(2, 4)) return Fail("break or continue outside a loop");
            break;
        case 7: case 8:
            // Asks for a loop alone, even with a switch in between: with the blocks 2 and 4 open,
            // continue belongs to the loop around the switch, while break would leave the switch.
            if (!inside(2, 2)) return Fail("break or continue outside a loop");
            break;
        case 44: {
            if (!nest.empty()) return Fail("label inside a block");
            const uint32_t label = ins.op[0].index[0];
            // All ones marks a label number that has not been defined. Resizing for label 5 leaves
            // the gaps below it so marked, and Program's final check refuses calls to them.
            if (m_out.labels.size() <= label) m_out.labels.resize(label + 1, ~0u);
            if (m_out.labels[label] != ~0u) return Fail("label l" + std::to_string(label) + " is defined twice");
            m_out.labels[label] = at;
            break;
        }
        default:
            break;
        }
        // Tested after the instruction has taken effect, so 64 open blocks are allowed and the
        // sixty-fifth is refused.
        if (nest.size() > 64) return Fail("control flow is nested too deeply");
        return true;
    }

private:
    GfxBytecodeProgram& m_out;
    std::string& m_error;
    GfxFeatureLevel m_level;
    // True only while Declaration runs. It makes Check pass temporaries, array elements and buffer
    // sizes that the declaration is just about to set.
    bool m_declaring = false;
};

// The features a blob's flags ask for that the device lacks, named; empty
// when it has them all.
std::string BcMissingFeature(uint64_t flags, GfxFeatureLevel level) {
    const bool level111 = static_cast<uint32_t>(level) >= static_cast<uint32_t>(GfxFeatureLevel::Level_11_1);
    struct Flag {
        uint64_t bit;
        const char* name;
        bool has;
    };
    // A feature the device gives is listed as well, since the table also defines which bits are
    // known. Dropping such a row would turn that feature into an unknown one and refuse shaders
    // that use it.
    const Flag flagsKnown[] = {
        {0x1, "double precision", true},
        {0x2, "raw and structured buffers of shader model 4", true},
        {0x4, "unordered-access views in every stage", level111},
        {0x8, "64 unordered-access views", level111},
        {0x10, "minimum precision", true},
        {0x20, "the extended double instructions", true},
        {0x40, "the extended shader instructions", true},
        {0x80, "level-9 comparison filtering", true},
        {0x100, "tiled resources", false},
        {0x200, "stencil-reference output", false},
        {0x400, "inner coverage", false},
        {0x800, "typed view loads of further formats", false},
        {0x1000, "rasteriser-ordered views", false},
        {0x2000, "the target array and viewport index from any stage", false},
    };
    uint64_t known = 0;
    for (const Flag& f : flagsKnown) {
        known |= f.bit;
        // Stops at the first feature missing, in table order, so a shader that lacks several is
        // told of the lowest bit alone.
        if ((flags & f.bit) && !f.has)
            return std::string("the shader needs ") + f.name + ", which the device (feature level " +
                   BcLevelName(level) + ") does not give";
    }
    // Bits outside the table are refused rather than ignored, since the shader depends on
    // something that cannot be named here.
    if (flags & ~known) return "the shader needs features the device does not know (flags " + std::to_string(flags) + ")";
    return {};
}

// Vertex outputs take the built-in programs' slots where they match, so a
// compiled vertex program drives the built-in pixel programs too; the rest
// fill the free slots in order. Clip and cull distances travel in slots as
// well, which the rasteriser clips and culls by.
bool BcAssignVaryings(GfxBytecodeProgram& p, std::string& error) {
    bool used[kGfxBcMaxVaryings] = {};
    std::vector<GfxBcVarying> rest;
    for (const GfxBcSignatureEntry& e : p.outputs) {
        if (e.systemValue == kGfxBcSvPosition) {
            // The position is remembered by its register and takes no interpolated slot, so it
            // does not count towards the slot limit.
            p.positionReg = static_cast<int>(e.reg);
            continue;
        }
        GfxBcVarying v{e.semantic, e.index, e.reg, {-1, -1, -1, -1}};
        // Only ordinary values may claim a built-in slot. Clip distances and other system values
        // go to the second pass, whatever they are called.
        bool placed = e.systemValue == kGfxBcSvNone;
        for (int c = 0; c < 4; ++c) {
            if (!(e.mask & (1 << c))) continue;
            const int slot = Gfx_BuiltinVaryingSlot(e.semantic, e.index, c);
            // One component without a free built-in slot sends the whole entry to the second pass.
            // TEXCOORD0 with x and y takes slots 4 and 5, but with z as well it matches nothing
            // and is placed elsewhere.
            if (slot < 0 || used[slot]) placed = false;
        }
        if (placed) {
            for (int c = 0; c < 4; ++c)
                if (e.mask & (1 << c))
                    used[v.slot[c] = static_cast<int8_t>(Gfx_BuiltinVaryingSlot(e.semantic, e.index, c))] = true;
            p.varyings.push_back(v);
        } else {
            rest.push_back(v);
        }
    }
    // Runs after all matches are made, so a leftover value cannot take a slot that a later output
    // would have matched.
    for (GfxBcVarying& v : rest) {
        const GfxBcSignatureEntry* entry = nullptr;
        // A varying does not carry the component mask or the system value, so its signature entry
        // is looked up again by register, name and index.
        for (const GfxBcSignatureEntry& e : p.outputs)
            if (e.reg == v.reg && e.semantic == v.semantic && e.index == v.index) entry = &e;
        for (int c = 0; c < 4; ++c) {
            if (!(entry->mask & (1 << c))) continue;
            int slot = 0;
            // Takes the lowest free slot for each component. With COLOR0 in 0 to 3 and TEXCOORD0
            // in 4 and 5, the x and y of TEXCOORD1 land in 6 and 7.
            while (slot < kGfxBcMaxVaryings && used[slot])
                ++slot;
            if (slot == kGfxBcMaxVaryings) {
                error = "vertex outputs need more than " + std::to_string(kGfxBcMaxVaryings) + " interpolated values";
                return false;
            }
            used[slot] = true;
            v.slot[c] = static_cast<int8_t>(slot);
            if (entry->systemValue == kGfxBcSvClipDistance) p.clipSlots.push_back(v.slot[c]);
            if (entry->systemValue == kGfxBcSvCullDistance) p.cullSlots.push_back(v.slot[c]);
        }
        p.varyings.push_back(v);
    }
    // Counts single components, not registers: two full clip registers reach the limit of 8, and
    // one cull distance more is refused.
    if (p.clipSlots.size() + p.cullSlots.size() > 8) {
        error = "vertex outputs have more than 8 clip and cull distances";
        return false;
    }
    // Ends as the highest used slot plus one, not the number of slots in use, so gaps are
    // included: a lone FOG value in slot 6 gives 7.
    for (int slot = 0; slot < kGfxBcMaxVaryings; ++slot)
        if (used[slot]) p.varyingSlots = slot + 1;
    if (p.positionReg < 0) {
        error = "vertex shader writes no position";
        return false;
    }
    return true;
}

// The pixel program's outputs: target 0's register; depth and coverage
// outputs, which the declarations found; targets 1 to 7, which the runner
// never binds, are written nowhere.
bool BcPixelOutputs(GfxBytecodeProgram& p, std::string& error) {
    for (const GfxBcSignatureEntry& e : p.outputs) {
        const bool target = e.semantic == "SV_TARGET" || e.systemValue == kGfxBcSvTarget;
        if (target) {
            // Only target 0's register is remembered. A shader that writes depth alone leaves it
            // unset and is still accepted.
            if (e.index == 0) p.targetReg = static_cast<int>(e.reg);
            continue;
        }
        if (e.semantic == "SV_DEPTH" || e.semantic == "SV_DEPTHGREATEREQUAL" || e.semantic == "SV_DEPTHLESSEQUAL" ||
            e.semantic == "SV_COVERAGE" || (e.systemValue >= kGfxBcSvDepth && e.systemValue <= 68))
            continue;
        // Must come after the depth and coverage test and before the general refusal, so that this
        // one output gets a message about the device rather than about the stage.
        if (e.semantic == "SV_STENCILREF" || e.systemValue == 69) {
            error = "the shader needs stencil-reference output, which the device does not give";
            return false;
        }
        error = "pixel output " + e.semantic + " is not one the stage has";
        return false;
    }
    return true;
}

} // namespace

// Hands out the same shapes the reader checks with, so the two cannot drift apart. The string is a
// literal and needs no freeing. An unknown opcode gives no roles and zero destinations, the same
// answer as nop, and dests may be null.
const char* Gfx_BcOperandRoles(uint32_t op, int* dests) {
    const BcOpShape shape = BcShapeOf(op);
    if (dests) *dests = std::max<int>(shape.dests, 0);
    return shape.operands;
}

// An MD5 whose closing block is laid out differently, so an ordinary MD5 routine gives another
// result. The sum starts at byte 20, after the magic and the stored checksum, which cannot cover
// itself. The size must be at least 20, or the subtraction wraps.
void Gfx_ShaderChecksum(const void* blob, size_t size, uint32_t out[4]) {
    const uint8_t* p = static_cast<const uint8_t*>(blob) + 20;
    const size_t n = size - 20, whole = n - n % 64, left = n % 64;
    uint32_t state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    for (size_t at = 0; at < whole; at += 64)
        MD5_TransformBytes(state, p + at);
    uint8_t last[64] = {};
    // From 56 bytes on, the remainder and its 0x80 mark leave no room for the lengths, so they are
    // hashed as a block of their own and a second block, zeroed first, carries the lengths.
    if (left >= 56) {
        std::memcpy(last, p + whole, left);
        last[left] = 0x80;
        MD5_TransformBytes(state, last);
        std::memset(last, 0, sizeof last);
    } else {
        // The remainder starts at byte 4, because the first word belongs to the bit count. At the
        // longest, 55 bytes, the 0x80 mark falls on byte 59, just before the closing word at 60.
        std::memcpy(last + 4, p + whole, left);
        last[4 + left] = 0x80;
    }
    // Standard MD5 ends with one 64-bit length; here the bit count opens the block and a second
    // word closes it. For 12 bytes they are 96 and (96 >> 2) | 1 = 25.
    const uint32_t bits = static_cast<uint32_t>(n * 8), closing = (bits >> 2) | 1u;
    std::memcpy(last, &bits, 4);
    std::memcpy(last + 60, &closing, 4);
    MD5_TransformBytes(state, last);
    std::memcpy(out, state, sizeof state);
}

// Slots 0 to 3 are the colour, 4 and 5 the texture coordinate and 6 the fog value. -1 tells the
// caller that there is no built-in place. Names must already be in upper case, as Signature leaves
// them.
int Gfx_BuiltinVaryingSlot(const std::string& semantic, uint32_t index, int component) {
    if (index != 0) return -1;
    if (semantic == "COLOR") return component;
    if (semantic == "TEXCOORD") return component < 2 ? 4 + component : -1;
    if (semantic == "FOG") return component == 0 ? 6 : -1;
    return -1;
}

bool Gfx_ReadShaderBytecode(const void* data, size_t size, GfxShaderStage stage, GfxBytecodeProgram& out,
                            std::string& error) {
    // Without a level given, the shader is read as for a device of level 11.1.
    return Gfx_ReadShaderBytecode(data, size, stage, GfxFeatureLevel::Level_11_1, out, error);
}

// Works from the outside in: header, checksum, chunk table, feature flags, signatures, then the
// program. Each step relies on the bounds the one before has proved. The output is reset at the
// start, so a caller's earlier program is lost even when the read fails.
bool Gfx_ReadShaderBytecode(const void* data, size_t size, GfxShaderStage stage, GfxFeatureLevel level,
                            GfxBytecodeProgram& out, std::string& error) {
    out = GfxBytecodeProgram();
    out.stage = stage;
    error.clear();
    const uint8_t* b = static_cast<const uint8_t*>(data);
    // The header is 32 bytes, up to and including the chunk count, so the size must be tested
    // before any field of it is read.
    if (!b || size < 32 || std::memcmp(b, "DXBC", 4) != 0) {
        error = "blob is not a compiled shader";
        return false;
    }
    const uint32_t total = BcReadWord(b + 24), count = BcReadWord(b + 28);
    // The stated size may be smaller than the buffer, and bytes beyond it are ignored. From here
    // on all bounds use the stated size, which is also what the checksum covers.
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
    // Dividing the space after the header avoids overflow: a blob of 40 bytes has room for (40 -
    // 32) / 4 = 2 table entries.
    if (count > 64 || (total - 32) / 4 < count) {
        error = "chunk table does not fit the blob";
        return false;
    }
    BcChunk input, output, program, features, level9;
    bool interfaces = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = BcReadWord(b + 32 + 4 * i);
        // The offset is compared first, so the subtraction cannot wrap, and the 8 bytes of tag and
        // size are known to be there before they are read.
        if (at > total || total - at < 8) {
            error = "chunk lies outside the blob";
            return false;
        }
        const uint32_t chunkSize = BcReadWord(b + at + 4);
        if (chunkSize > total - at - 8) {
            error = "chunk lies outside the blob";
            return false;
        }
        const uint32_t tag = BcReadWord(b + at);
        const BcChunk c{b + at + 8, chunkSize, tag};
        // When a kind of chunk occurs twice, the later one replaces the earlier. Tags that match
        // nothing here are passed over without an error.
        if (tag == BcTag("ISGN") || tag == BcTag("ISG1")) input = c;
        else if (tag == BcTag("OSGN") || tag == BcTag("OSG1") || tag == BcTag("OSG5")) output = c;
        else if (tag == BcTag("SHDR") || tag == BcTag("SHEX")) program = c;
        else if (tag == BcTag("SFI0")) features = c;
        else if (tag == BcTag("Aon9")) level9 = c;
        else if (tag == BcTag("IFCE")) interfaces = true;
    }
    if (!program.data || !input.data || !output.data) {
        error = "blob lacks its program or a signature";
        return false;
    }
    // Used once the output may have been written to. It empties the program again, so a caller
    // that ignores the result finds nothing usable.
    auto refuse = [&](const std::string& message) {
        error = message;
        out = GfxBytecodeProgram();
        return false;
    };
    if (interfaces) return refuse("interfaces need class instances, which the runner never binds");
    if (features.data) {
        // The flags are one 64-bit word, so a shorter chunk would be read past its end.
        if (features.size < 8) return refuse("feature chunk is truncated");
        uint64_t flags;
        std::memcpy(&flags, features.data, 8);
        const std::string missing = BcMissingFeature(flags, level);
        if (!missing.empty()) return refuse(missing);
    }
    BcReader reader(out, error, level);
    // Evaluated left to right and stopped at the first failure. The reader has then already
    // written its message into error, so only the output remains to be emptied.
    if (!reader.Signature(input, out.inputs, "input") || !reader.Signature(output, out.outputs, "output") ||
        !reader.Program(program, stage, level9.data != nullptr)) {
        out = GfxBytecodeProgram();
        return false;
    }
    // Values without a register (the pixel stage's coverage, its depth
    // output) travel in registers of their own types.
    const auto noRegister = [](const GfxBcSignatureEntry& e) { return e.reg == 0xFFFFFFFFu; };
    out.inputs.erase(std::remove_if(out.inputs.begin(), out.inputs.end(), noRegister), out.inputs.end());
    if (stage == GfxShaderStage::Vertex) {
        // Every vertex output has to be placed by its register in BcAssignVaryings, so one without
        // a register cannot be handled.
        if (std::any_of(out.outputs.begin(), out.outputs.end(), noRegister))
            return refuse("a vertex output has no register");
        for (const GfxBcSignatureEntry& e : out.inputs)
            if (e.systemValue != kGfxBcSvNone && e.systemValue != kGfxBcSvVertexId &&
                e.systemValue != kGfxBcSvInstanceId)
                return refuse("vertex input " + e.semantic + " is a system value the stage does not have");
        if (!BcAssignVaryings(out, error)) return refuse(error);
    } else if (!BcPixelOutputs(out, error)) {
        return refuse(error);
    }
    // Comes last, so it is given only a program that has passed every check above.
    Gfx_ResolveBytecode(out);
    return true;
}

// Compares exactly and in upper case, as Signature stores the names. Anything unlisted,
// "SV_POSITION" among them, becomes Other rather than an error.
GfxSemantic Gfx_BcSemantic(const std::string& name) {
    static const struct {
        const char* name;
        GfxSemantic semantic;
    } kNames[] = {
        {"POSITION", GfxSemantic::Position},       {"COLOR", GfxSemantic::Colour},
        {"TEXCOORD", GfxSemantic::TexCoord},       {"NORMAL", GfxSemantic::Normal},
        {"BLENDWEIGHT", GfxSemantic::BlendWeight}, {"BLENDINDICES", GfxSemantic::BlendIndices},
        {"TANGENT", GfxSemantic::Tangent},         {"PSIZE", GfxSemantic::PointSize},
        {"BINORMAL", GfxSemantic::Binormal},       {"TESSFACTOR", GfxSemantic::TessFactor},
        {"POSITIONT", GfxSemantic::PositionT},     {"FOG", GfxSemantic::Fog},
        {"DEPTH", GfxSemantic::Depth},             {"SAMPLE", GfxSemantic::Sample},
    };
    for (const auto& entry : kNames)
        if (name == entry.name) return entry.semantic;
    return GfxSemantic::Other;
}

// A removed device answers with its reason before the arguments are looked at. On failure the
// caller's pointer keeps its old value, and the message is handed over only if a place for it was
// given.
GfxResult CGfxDevice::CreateVertexShader(const void* bytecode, size_t length, std::shared_ptr<CGfxVertexShader>* out,
                                         std::string* error) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out) return GFX_E_INVALIDARG;
    auto program = std::make_shared<GfxBytecodeProgram>();
    std::string message;
    if (!Gfx_ReadShaderBytecode(bytecode, length, GfxShaderStage::Vertex, m_level, *program, message)) {
        if (error) *error = message;
        return GFX_E_INVALIDARG;
    }
    // Inputs the system makes are not the layout's to supply.
    std::vector<GfxSignatureEntry> signature;
    // Entries keep the order of the blob's signature and carry the semantic and its index, so
    // TEXCOORD0 and TEXCOORD1 stay distinct.
    for (const GfxBcSignatureEntry& e : program->inputs)
        if (e.systemValue == kGfxBcSvNone) signature.push_back({Gfx_BcSemantic(e.semantic), e.index});
    *out = std::make_shared<CGfxVertexShader>(std::shared_ptr<const GfxBytecodeProgram>(std::move(program)),
                                              std::move(signature));
    return GFX_OK;
}

// Follows the same course as the vertex version but passes no signature on, since a pixel shader's
// inputs do not come from an input layout.
GfxResult CGfxDevice::CreatePixelShader(const void* bytecode, size_t length, std::shared_ptr<CGfxPixelShader>* out,
                                        std::string* error) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out) return GFX_E_INVALIDARG;
    auto program = std::make_shared<GfxBytecodeProgram>();
    std::string message;
    // The blob is read at the device's own feature level, so a shader that asks for more is
    // refused at creation and not when it is first used.
    if (!Gfx_ReadShaderBytecode(bytecode, length, GfxShaderStage::Pixel, m_level, *program, message)) {
        if (error) *error = message;
        return GFX_E_INVALIDARG;
    }
    *out = std::make_shared<CGfxPixelShader>(std::shared_ptr<const GfxBytecodeProgram>(std::move(program)));
    return GFX_OK;
}
