// The interpreter's run and call records, as far as the object runtime reads
// and writes them: a VMFrame per interpreter run (on the native stack of the
// function that started it, chained outward through caller) and a
// VMCallRecord per interpreted call (on the run's value stack; base points at
// the current one). Exceptions walk these records; the interpreter fills
// them and installs its frame-pop routine. Until it does, no run exists and
// the current-frame pointer stays null.
#pragma once

#include <cstdint>

class CInstance;
class KKObjectBase;
struct VMBuffer;
struct VMFrame;
struct ScriptValue;

// The handler of one instruction: (instruction word, stack pointer, the
// bytes after the word, the running frame) -> the new stack pointer.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// One try/catch/finally of a call: offsets are byte offsets into the code,
// -1 when the block is absent.
struct TryRecord {
    TryRecord* next;
    int32_t catchOffset;
    int32_t finallyOffset;
};

struct VMCallRecord {
    int32_t savedPc;
    int32_t savedReserved;
    int32_t savedArgc;
    int32_t savedBase;
    CInstance* savedSelf;
    CInstance* savedOther;
    VMBuffer* savedBuffer;
    VMBuffer* savedLineTable;
    const char* savedSource;
    const char* savedName;
    TryRecord* tryList;
    int32_t savedLocalsGiven;
    KKObjectBase* savedLocals;
    int32_t spare;
    int32_t savedArgs;
};

struct VMFrame {
    VMFrame* callee;
    VMFrame* caller;
    uint8_t* stackBlock;
    int32_t localsGiven;
    KKObjectBase* locals;
    CInstance* self;
    CInstance* other;
    ScriptValue* args;
    int32_t argc;
    uint8_t* code;
    VMCallRecord* base;
    VMBuffer* buffer;
    int32_t reserved;
    const char* name;
    VMBuffer* lineTable;
    const char* source;
    int32_t stackSize;
    int32_t pc;
    int32_t nextIndex;
    int32_t depth;
    int32_t size;
    int32_t instrStart;
    VMHandler* handlers;
    int32_t* indexOf;
    // The data type of the item at each 4-byte word of the value stack,
    // counted from the block's end (itemTypes[(end - item) / 4]), so a
    // handler can check what it reads before it uses it as a pointer.
    uint8_t* itemTypes;
    // Set when an error stopped the run: the loop ends and pops the calls
    // still open without running more code.
    int32_t stopped;
};

// The innermost running frame, or null.
VMFrame*& VM_CurrentFrame();
// Returns from the frame's current call record (depth down by one, the
// caller's registers back) and answers the caller's stack position.
using VM_PopCallRoutine = uint8_t* (*)(VMFrame* frame);
void VM_SetPopCall(VM_PopCallRoutine routine);
VM_PopCallRoutine VM_PopCall();
