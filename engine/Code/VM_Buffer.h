// Bytecode buffers of the interpreter: the instruction format, the data
// types and their sizes, the 32-slot handler table and the pre-decoder that
// turns a buffer into one handler per instruction. Also the check that the
// loader makes of every bytecode entry of the data file, and the store of
// those entries by code index.
//
// Must stay true: a buffer that passed VM_CheckBytecode has a length that is
// a multiple of 4, every instruction and operand inside it, and its entry
// offset and every branch target on an instruction start or its end, so the
// pre-decoder's walk and indexOf[pc / 4] never leave the arrays. Stack items
// are 8 or 16 bytes (a String item holds a whole pointer; its inline operand
// stays 4), so a Variable item is always an aligned value.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Javascript/JS_RunRecords.h"

enum VMType : int32_t {
    VM_DOUBLE = 0,
    VM_FLOAT = 1,
    VM_INT32 = 2,
    VM_INT64 = 3,
    VM_BOOL = 4,
    VM_VARIABLE = 5,
    VM_STRING = 6,
    VM_DEBUGSTRING = 7,
    VM_TYPE8 = 8,
    VM_TYPE9 = 9,
    VM_INT16 = 15,
};

// Opcodes (the top byte of an instruction word).
enum VMOpcode : uint32_t {
    OP_POPV = 0x05,
    OP_CONV = 0x07,
    OP_MUL = 0x08,
    OP_DIV = 0x09,
    OP_REM = 0x0A,
    OP_MOD = 0x0B,
    OP_ADD = 0x0C,
    OP_SUB = 0x0D,
    OP_AND = 0x0E,
    OP_OR = 0x0F,
    OP_XOR = 0x10,
    OP_NEG = 0x11,
    OP_NOT = 0x12,
    OP_SHL = 0x13,
    OP_SHR = 0x14,
    OP_SET = 0x15,
    OP_POP = 0x45,
    OP_PUSHV = 0x80,
    OP_PUSHI = 0x84,
    OP_DUP = 0x86,
    OP_CALLV = 0x99,
    OP_RET = 0x9C,
    OP_EXIT = 0x9D,
    OP_POPZ = 0x9E,
    OP_B = 0xB6,
    OP_BT = 0xB7,
    OP_BF = 0xB8,
    OP_PUSHENV = 0xBA,
    OP_POPENV = 0xBB,
    OP_PUSH = 0xC0,
    OP_PUSHL = 0xC1,
    OP_PUSHG = 0xC2,
    OP_PUSHB = 0xC3,
    OP_CALL = 0xD9,
    OP_BREAK = 0xFF,
};

constexpr uint32_t kVMOperandFlag = 0x40000000u;

inline uint32_t VM_Opcode(uint32_t word) {
    return word >> 24;
}
inline int VM_Type1(uint32_t word) {
    return static_cast<int>((word >> 16) & 0xF);
}
inline int VM_Type2(uint32_t word) {
    return static_cast<int>((word >> 20) & 0xF);
}
inline int32_t VM_Low16(uint32_t word) {
    return static_cast<int16_t>(word & 0xFFFF);
}
// The signed 23-bit branch offset in words.
inline int32_t VM_BranchOffset(uint32_t word) {
    return static_cast<int32_t>((word & 0x7FFFFFu) << 9) >> 9;
}
// Whether the opcode is a branch (b, bt, bf, pushenv, popenv).
inline bool VM_IsBranch(uint32_t opcode) {
    return opcode == OP_B || opcode == OP_BT || opcode == OP_BF || opcode == OP_PUSHENV || opcode == OP_POPENV;
}

// Inline operand bytes of a data type (8, 4, 4, 8, 4, 4, 4, 4, then 0).
int VM_TypeSize(int type);
// Stack item bytes of a data type: Variable 16; Double, Float, Int32,
// Int64, Bool, String and DebugString (a pointer) 8 (a 4-byte value in
// the low half), so every item is 8-byte aligned; others 0 (an Int16 is
// pushed as an Int32 item).
int VM_StackItemSize(int type);
// The listing suffix of a data type (".d", ".f", ... ; "" for 10-14).
const char* VM_TypeSuffix(int type);
// The mnemonic of an opcode, "unknown" for any other byte.
const char* VM_OpcodeName(uint32_t opcode);
// Bytes of the instruction (4, plus its operand when the flag is set).
inline int VM_InstructionSize(uint32_t word) {
    return 4 + ((word & kVMOperandFlag) != 0 ? VM_TypeSize(VM_Type1(word)) : 0);
}

struct VMBuffer {
    VMBuffer() = default;
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    int32_t length = 0;
    int32_t localsCount = 0;
    int32_t argsWord = 0;
    uint8_t* code = nullptr;
    VMHandler* handlers = nullptr;
    int32_t* indexOf = nullptr;
    // Set when `code` is a block of the buffer's own (freed with it).
    bool ownsCode = false;

    // Pre-decodes once; a second call does nothing.
    void Resolve();
    // A buffer holding its own copy of the bytes.
    static VMBuffer* FromBytes(const uint8_t* bytes, int32_t length);
};

// The handler table (slot = opcode & 0x1F).
VMHandler VM_TableHandler(int slot);
// Handlers only the pre-decoder installs.
uint8_t* DoConvIntToVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoPopLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoCallBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoCallScript(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// Checks bytecode as the loader reads it: length a multiple of 4, every
// instruction and operand inside, the entry offset and every branch target
// on an instruction start or the end. Empty answer when sound, else what is
// wrong.
std::string VM_CheckBytecode(const uint8_t* code, int32_t length, int32_t entryOffset);

// --- bytecode code entries by code index (filled by the loader) -------------------
struct VMCodeEntry {
    VMBuffer* buffer = nullptr;    // null when the entry has no bytecode
    VMBuffer* lineTable = nullptr; // 8-byte entries {code offset, position}; may be null
    const char* source = nullptr;
    const char* name = nullptr;
    int32_t entryOffset = 0;
    // Set when `source` is a copy of the store's own (freed with the entry).
    bool ownsSource = false;
};
void VMCode_Reset();
// Takes ownership of the buffers (and of the source when ownsSource).
void VMCode_Set(int32_t index, const VMCodeEntry& entry);
// Gives a bytecode entry its line table (ownership taken; may be null) and
// a copy of its source text (may be null), replacing what it had. False,
// with the line table freed, when the index has no bytecode entry.
bool VMCode_SetDebugInfo(int32_t index, VMBuffer* lineTable, const char* source);
const VMCodeEntry* VMCode_Get(int32_t index);
int32_t VMCode_Count();
