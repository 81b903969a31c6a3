// Bytecode buffers, the data-type tables, the load-time check of bytecode
// and the pre-decoder.
#include "engine/Code/VM_Buffer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/IO/GameData_Image.h"
#include "base/MemoryManager.h"

namespace {

// The debug-string type (7) has the 4-byte operand (its index) that the
// interpreter reads; a listing that gave it none would go on to list that
// index as an instruction of its own.
constexpr int kOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
// Every item takes a multiple of 8 bytes, so a Variable item (a whole
// value) always lies on the value's alignment; a 4-byte item is held in
// the low half of its 8 bytes.
constexpr int kItemSize[16] = {8, 8, 8, 8, 8, 16, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr const char* kSuffix[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                     ".~", ".u", "",   "",   "",   "",   "",   ".e"};

// Copies through memcpy because an instruction or operand address is a plain byte pointer; the
// word comes out in the machine's own byte order.
uint32_t ReadWord(const uint8_t* at) {
    uint32_t word = 0;
    std::memcpy(&word, at, 4);
    return word;
}

// The store of bytecode entries is never destroyed: a head-less run ends
// with exit() right after the first room's creation code, while code
// records still point at the buffers. A store destroyed with the other
// statics would drop its buffers unfreed; kept, it owns them until
// VMCode_Reset or the end of the process.
std::vector<VMCodeEntry>& CodeEntries() {
    static auto* entries = new std::vector<VMCodeEntry>;
    return *entries;
}

} // namespace

// The mask maps every possible argument onto one of the sixteen table slots. Int16 (15) gives 0
// because its value travels in the low 16 bits of the instruction word, so that instruction is 4
// bytes long even with the operand flag set.
int VM_TypeSize(int type) {
    return kOperandSize[type & 0xF];
}

int VM_StackItemSize(int type) {
    return kItemSize[type & 0xF];
}

const char* VM_TypeSuffix(int type) {
    return kSuffix[type & 0xF];
}

// Takes the opcode already shifted down, as VM_Opcode gives it; a whole instruction word would be
// matched by its low byte instead. OP_CALLV and OP_CALL share the name "call", so the name alone
// does not identify the opcode.
const char* VM_OpcodeName(uint32_t opcode) {
    switch (opcode & 0xFF) {
    case OP_POPV: return "popv";
    case OP_CONV: return "conv";
    case OP_MUL: return "mul";
    case OP_DIV: return "div";
    case OP_REM: return "rem";
    case OP_MOD: return "mod";
    case OP_ADD: return "add";
    case OP_SUB: return "sub";
    case OP_AND: return "and";
    case OP_OR: return "or";
    case OP_XOR: return "xor";
    case OP_NEG: return "neg";
    case OP_NOT: return "not";
    case OP_SHL: return "shl";
    case OP_SHR: return "shr";
    case OP_SET: return "set";
    case OP_POP: return "pop";
    case OP_PUSHV: return "pushv";
    case OP_PUSHI: return "push.i";
    case OP_DUP: return "dup";
    case OP_CALLV: return "call";
    case OP_RET: return "ret";
    case OP_EXIT: return "exit";
    case OP_POPZ: return "popz";
    case OP_B: return "b";
    case OP_BT: return "bt";
    case OP_BF: return "bf";
    case OP_PUSHENV: return "pushenv";
    case OP_POPENV: return "popenv";
    case OP_PUSH: return "push";
    case OP_PUSHL: return "push.l";
    case OP_PUSHG: return "push.g";
    case OP_PUSHB: return "push.b";
    case OP_CALL: return "call";
    case OP_BREAK: return "break";
    default: return "unknown";
    }
}

// The two pre-decoded arrays belong to the buffer whatever ownsCode says; code may be borrowed,
// and then its provider must keep it alive as long as the buffer.
VMBuffer::~VMBuffer() {
    MemoryManager::Release(handlers);
    MemoryManager::Release(indexOf);
    handlers = nullptr;
    indexOf = nullptr;
    if (ownsCode) MemoryManager::Release(code);
    code = nullptr;
}

// A zero or negative n gives an empty buffer with a null code pointer, and bytes is not read. The
// caller owns the result; localsCount and argsWord are still 0 and are the caller's to fill.
VMBuffer* VMBuffer::FromBytes(const uint8_t* bytes, int32_t n) {
    auto* buffer = new VMBuffer;
    buffer->length = n > 0 ? n : 0;
    if (buffer->length > 0) {
        buffer->code = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(buffer->length), "Files/Code/VMBuffer"));
        std::memcpy(buffer->code, bytes, static_cast<size_t>(buffer->length));
        buffer->ownsCode = true;
    }
    return buffer;
}

// Walks the code twice: once to count the instructions and size the arrays, once to choose the
// handlers. With an 8-byte instruction at 0 and a 4-byte one at 8, count is 2, indexOf[0] is 0 and
// indexOf[2] is 1; indexOf[1] lies on an operand and is not written by the walk.
void VMBuffer::Resolve() {
    // A non-null handler array is the mark of a decoded buffer. Because count + 1 slots are
    // requested, even an empty buffer asks for one.
    if (handlers != nullptr) return;
    int32_t count = 0;
    for (int32_t at = 0; at + 4 <= length; at += VM_InstructionSize(ReadWord(code + at)))
        ++count;
    handlers = static_cast<VMHandler*>(
        MemoryManager::Allocate(sizeof(VMHandler) * static_cast<size_t>(count + 1), "Files/Code/VMBuffer", 126, true));
    indexOf = static_cast<int32_t*>(MemoryManager::Allocate(sizeof(int32_t) * static_cast<size_t>(length / 4 + 1),
                                                            "Files/Code/VMBuffer", 127, true));
    // Clearing leaves the extra slot after the last instruction null, since the second walk fills
    // just the first count slots.
    std::memset(handlers, 0, sizeof(VMHandler) * static_cast<size_t>(count + 1));
    std::memset(indexOf, 0, sizeof(int32_t) * static_cast<size_t>(length / 4 + 1));
    int32_t i = 0;
    for (int32_t at = 0; at + 4 <= length && i < count; ++i) {
        const uint32_t word = ReadWord(code + at);
        indexOf[at / 4] = i;
        // Opcodes that differ in their top three bits share a slot: 0xD9 and 0x99 both give 25,
        // 0x45 and 0x05 both give 5. That is why the special cases below also test the types and
        // the operand flag.
        const int slot = static_cast<int>((word >> 24) & 0x1F);
        VMHandler handler = VM_TableHandler(slot);
        const bool operand = (word & kVMOperandFlag) != 0;
        // The word 0x4555FFF9 matches: slot 5, both types Variable, low half -7, operand flag set.
        // With any of these different, the table's handler stays.
        if (slot == 5 && VM_Type1(word) == VM_VARIABLE && VM_Type2(word) == VM_VARIABLE && VM_Low16(word) == -7 &&
            operand) {
            handler = DoPopLocal;
        } else if (slot == 7 && (word & 0xF00) == 0 && ((word >> 16) & 0xFF) == 0x52) {
            // 0x52 is Int32 as the first type and Variable as the second, so a conv word such as
            // 0x07520000 gets the direct handler.
            handler = DoConvIntToVariable;
        } else if (slot == 25 && VM_Type1(word) == VM_INT32 && operand && at + 8 <= length) {
            // The call target is fixed in the operand, so the choice by range is made once here
            // and not at each call: 99999 takes DoCallBuiltin, 100000 DoCallScript and 499999
            // DoCall. The at + 8 test above keeps this read inside the code.
            const int32_t id = static_cast<int32_t>(ReadWord(code + at + 4));
            if (id < 100000)
                handler = DoCallBuiltin;
            else if (id > 500000 || id == 499999)
                handler = DoCall;
            else
                handler = DoCallScript;
        }
        handlers[i] = handler;
        at += VM_InstructionSize(word);
    }
}

// The first walk marks where instructions start and the second checks the branches, because a
// forward branch can be judged only when the starts after it are known. The answer describes the
// first problem met.
std::string VM_CheckBytecode(const uint8_t* code, int32_t length, int32_t entryOffset) {
    char text[160];
    if (length < 0 || length % 4 != 0) {
        std::snprintf(text, sizeof text, "its length %d is not a multiple of 4", length);
        return text;
    }
    std::vector<uint8_t> starts(static_cast<size_t>(length / 4 + 1), 0);
    for (int32_t at = 0; at < length;) {
        const uint32_t word = ReadWord(code + at);
        const int size = VM_InstructionSize(word);
        // The sum is made in 64 bits so it cannot overflow near the largest length. Example: in 8
        // bytes of code, an instruction at 4 with an 8-byte operand ends at 16 and is refused.
        if (static_cast<int64_t>(at) + size > length) {
            std::snprintf(text, sizeof text, "the instruction at %d runs past its end", at);
            return text;
        }
        starts[static_cast<size_t>(at / 4)] = 1;
        at += size;
    }
    // The end counts as a start, so a branch may leave the code there. It also lets empty code
    // pass with entry offset 0.
    starts[static_cast<size_t>(length / 4)] = 1;
    // The range and alignment tests come before the lookup and short-circuit it, so a wild target
    // never indexes the vector.
    auto onStart = [&](int64_t target) {
        return target >= 0 && target <= length && target % 4 == 0 && starts[static_cast<size_t>(target / 4)] != 0;
    };
    if (!onStart(entryOffset)) {
        std::snprintf(text, sizeof text, "its entry offset %d is not an instruction start", entryOffset);
        return text;
    }
    for (int32_t at = 0; at < length;) {
        const uint32_t word = ReadWord(code + at);
        // Every word whose handler jumps (b, bt, bf, pushenv, popenv by the
        // handler index, whatever the rest of its opcode) has its target
        // checked; a break-out popenv (bits 16-23 0xF0) has none.
        const int slot = static_cast<int>(VM_Opcode(word) & 0x1F);
        const bool jumps = slot == 22 || slot == 23 || slot == 24 || slot == 26 || slot == 27;
        const bool breakOut = slot == 27 && ((word >> 16) & 0xFF) == 0xF0;
        if (jumps && !breakOut) {
            // Offsets count words from the branch instruction itself, not from the one after it:
            // at 12 with offset -2 the target is 4.
            const int64_t target = static_cast<int64_t>(at) + 4 * static_cast<int64_t>(VM_BranchOffset(word));
            if (!onStart(target)) {
                std::snprintf(text, sizeof text, "the branch at %d goes to %lld, not an instruction start", at,
                              static_cast<long long>(target));
                return text;
            }
        }
        at += VM_InstructionSize(word);
    }
    return {};
}

namespace {

// A borrowed source is merely forgotten. Clearing both fields means a second call on the same
// entry releases nothing.
void FreeSource(VMCodeEntry& e) {
    if (e.ownsSource) MemoryManager::Release(const_cast<char*>(e.source));
    e.source = nullptr;
    e.ownsSource = false;
}

} // namespace

// Every pointer got from VMCode_Get, and every buffer reached through one, is dead after this.
void VMCode_Reset() {
    std::vector<VMCodeEntry>& entries = CodeEntries();
    for (VMCodeEntry& e : entries) {
        delete e.buffer;
        delete e.lineTable;
        FreeSource(e);
    }
    entries.clear();
}

// Growing the store can move all entries, so pointers from an earlier VMCode_Get may dangle
// afterwards. Indices skipped by the growth become blank entries with a null buffer.
void VMCode_Set(int32_t index, const VMCodeEntry& entry) {
    if (index < 0) return;
    std::vector<VMCodeEntry>& entries = CodeEntries();
    if (static_cast<size_t>(index) >= entries.size()) entries.resize(static_cast<size_t>(index) + 1);
    VMCodeEntry& e = entries[static_cast<size_t>(index)];
    // What the slot held is freed before the new entry is copied in, so entry must not carry the
    // buffers or owned source already stored there.
    delete e.buffer;
    delete e.lineTable;
    FreeSource(e);
    e = entry;
}

bool VMCode_SetDebugInfo(int32_t index, VMBuffer* lineTable, const char* source) {
    std::vector<VMCodeEntry>& entries = CodeEntries();
    // A refused line table is freed here, so the caller gives it up whatever the answer is.
    if (index < 0 || static_cast<size_t>(index) >= entries.size() || entries[static_cast<size_t>(index)].buffer == nullptr) {
        delete lineTable;
        return false;
    }
    VMCodeEntry& e = entries[static_cast<size_t>(index)];
    delete e.lineTable;
    e.lineTable = lineTable;
    // The old text goes before the new one is copied, so source must not point into the text this
    // entry already owns.
    FreeSource(e);
    if (source != nullptr) {
        const size_t n = std::strlen(source) + 1;
        char* copy = static_cast<char*>(MM_ALLOC(n, "Files/Code/VMCode"));
        std::memcpy(copy, source, n);
        e.source = copy;
        e.ownsSource = true;
    }
    return true;
}

// A non-null answer does not mean there is bytecode: a blank entry has a null buffer, which the
// caller must test for.
const VMCodeEntry* VMCode_Get(int32_t index) {
    std::vector<VMCodeEntry>& entries = CodeEntries();
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return &entries[static_cast<size_t>(index)];
}

// One more than the highest index set since the last reset, blank entries included.
int32_t VMCode_Count() {
    return static_cast<int32_t>(CodeEntries().size());
}
