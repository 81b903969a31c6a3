// libFuzzer target for the interpreter's operator handlers: the bytes are
// a list of stack items (every data type, and Variables of every kind,
// strings and arrays included) followed by operator words. Most words name
// the types of the items they meet; others are random, so the handlers'
// checks of what they read are reached too. Each word runs on a value stack
// of its own (errors captured); what is left is released item by item, and
// the objects the input made (the errors thrown, with the collector off) go
// with the global object after it, so libFuzzer's leak check after each
// input stays on. No input crashes, leaks or makes a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"

namespace {

constexpr int kStack = 2048;

bool SetUp() {
    ObjectsTest_ResetRuntime();
    VarName_Free();
    VarName_SetFormatVersion(17);
    Builtin_Clear();
    JS_RegisterHooks();
    GC_Load(false, 32, 32);
    VM_Install();
    Error_SetCaptureMode(true);
    return true;
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint64_t Bytes(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    bool Done() const { return at >= size; }
};

struct Stack {
    alignas(16) uint8_t block[kStack] = {};
    uint8_t types[kStack / 4 + 1];
    VMFrame frame{};
    uint8_t* sp = nullptr;

    Stack() {
        std::memset(types, VM_ITEM_NONE, sizeof types);
        frame.stackBlock = block;
        frame.stackSize = kStack;
        frame.itemTypes = types;
        sp = block + kStack;
    }
    ~Stack() { Drain(); }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    bool Push(const void* bytes, int n, int type, int size) {
        if (sp - block < size + 64) return false;
        sp -= size;
        std::memset(sp, 0, static_cast<size_t>(size));
        std::memcpy(sp, bytes, static_cast<size_t>(n));
        VM_SetItemType(&frame, sp, static_cast<uint8_t>(type));
        return true;
    }
    void Drain() {
        uint8_t* end = block + kStack;
        while (sp < end && sp >= block) {
            const uint8_t type = VM_ItemType(&frame, sp);
            int size = 4;
            if (type == VM_VARIABLE) {
                auto* v = reinterpret_cast<ScriptValue*>(sp);
                if (v->kind <= VALUE_ITERATOR) ScriptValue_Release(v);
                size = 16;
            } else if (type == VM_STRING) {
                ScriptString* s = nullptr;
                std::memcpy(&s, sp, sizeof s);
                if (s != nullptr) s->Release();
                size = 8;
            } else if (type <= VM_DEBUGSTRING) {
                size = 8;
            }
            VM_SetItemType(&frame, sp, VM_ITEM_NONE);
            sp += size;
        }
    }
};

// Pushes one item chosen by the input; answers its data type (or -1).
int PushItem(Stack& s, Input& in) {
    const uint8_t pick = in.Byte() % 16;
    switch (pick) {
    case 0: {
        const uint64_t bits = in.Bytes(8);
        return s.Push(&bits, 8, VM_DOUBLE, 8) ? VM_DOUBLE : -1;
    }
    case 1: {
        const uint32_t bits = static_cast<uint32_t>(in.Bytes(4));
        return s.Push(&bits, 4, VM_FLOAT, 8) ? VM_FLOAT : -1;
    }
    case 2: {
        const uint32_t v = static_cast<uint32_t>(in.Bytes(4));
        return s.Push(&v, 4, VM_INT32, 8) ? VM_INT32 : -1;
    }
    case 3: {
        const uint64_t v = in.Bytes(8);
        return s.Push(&v, 8, VM_INT64, 8) ? VM_INT64 : -1;
    }
    case 4: {
        const uint32_t v = in.Byte() % 3;
        return s.Push(&v, 4, VM_BOOL, 8) ? VM_BOOL : -1;
    }
    case 5:
    case 6: {
        std::string text;
        const int n = in.Byte() % 12;
        for (int i = 0; i < n; ++i)
            text += static_cast<char>(in.Byte() % 96 + 32);
        ScriptString* str = pick == 6 && n == 0 ? nullptr : new ScriptString(text.c_str());
        if (s.Push(&str, sizeof str, VM_STRING, 8)) return VM_STRING;
        if (str != nullptr) str->Release();
        return -1;
    }
    default: {
        ScriptValue v;
        switch (pick) {
        case 7: ScriptValue_SetReal(&v, static_cast<double>(static_cast<int64_t>(in.Bytes(8)) % 100000) / 8); break;
        case 8: ScriptValue_SetInt32(&v, static_cast<int32_t>(in.Bytes(4))); break;
        case 9: ScriptValue_SetInt64(&v, static_cast<int64_t>(in.Bytes(8))); break;
        case 10: ScriptValue_SetBool(&v, (in.Byte() & 1) != 0); break;
        case 11: {
            std::string text(in.Byte() % 6, '1');
            ScriptValue_SetString(&v, text.c_str());
            break;
        }
        case 12: {
            v.arr = ScriptArray_Create(&v);
            v.kind = VALUE_ARRAY;
            break;
        }
        case 13: ScriptValue_InitUnset(&v); break;
        case 14: ScriptValue_SetPtr(&v, nullptr); break;
        default: {
            // Any kind word the stack check takes: undefined, null, vectors.
            const uint32_t kinds[] = {VALUE_UNDEFINED, VALUE_NULL, VALUE_VEC3, VALUE_ACCESSOR, VALUE_ITERATOR};
            v.i64 = 0;
            v.kind = kinds[in.Byte() % 5];
            break;
        }
        }
        if (s.Push(&v, 16, VM_VARIABLE, 16)) {
            ScriptValue_InitUnset(&v);
            return VM_VARIABLE;
        }
        ScriptValue_Free(&v);
        return -1;
    }
    }
}

// A string repeated some million times is a valid request the run would
// make (up to the 2 GB a string record can count); the target leaves those
// out so it stays within the fuzzer's memory limit.
bool RepeatsTooMuch(Stack& s) {
    uint8_t* left = s.sp + (VM_ItemType(&s.frame, s.sp) == VM_VARIABLE ? 16 : 8);
    if (left >= s.block + kStack) return false;
    double n = 0;
    switch (VM_ItemType(&s.frame, left)) {
    case VM_DOUBLE: std::memcpy(&n, left, 8); break;
    case VM_INT32: {
        int32_t i = 0;
        std::memcpy(&i, left, 4);
        n = i;
        break;
    }
    case VM_VARIABLE: {
        const ScriptValue* v = reinterpret_cast<ScriptValue*>(left);
        n = v->kind == VALUE_INT32 ? v->i32 : v->kind == VALUE_REAL || v->kind == VALUE_BOOL ? v->real : 0;
        break;
    }
    default: return false;
    }
    return !(n < 100000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUp();
    (void)ready;
    Input in{data, size > 4096 ? 4096 : size};
    static const uint32_t kOperators[] = {OP_CONV, OP_MUL, OP_DIV, OP_REM, OP_MOD, OP_ADD, OP_SUB, OP_AND,
                                          OP_OR,   OP_XOR, OP_NEG, OP_NOT, OP_SHL, OP_SHR, OP_SET};
    for (int round = 0; round < 32 && !in.Done(); ++round) {
        Stack s;
        const int left = PushItem(s, in);
        const int right = PushItem(s, in);
        const uint32_t op = kOperators[in.Byte() % 15];
        const uint8_t control = in.Byte();
        uint32_t word = op << 24 | static_cast<uint32_t>(in.Byte() & 0xF) << 8 | (control & 0x80 ? 0x8000u : 0u);
        if ((control & 3) != 0 && left >= 0 && right >= 0) {
            // The types of the items met; conv names its target instead.
            const uint32_t second = op == OP_CONV ? (control >> 2) % 7 : static_cast<uint32_t>(left);
            word |= static_cast<uint32_t>(right) << 16 | second << 20;
        } else {
            word |= static_cast<uint32_t>(in.Byte()) << 16;
        }
        if (op == OP_MUL && RepeatsTooMuch(s)) continue;
        s.sp = VM_TableHandler(static_cast<int>(op & 0x1F))(word, s.sp, nullptr, &s.frame);
        JS_ResetExceptions();
        Error_ClearOccurred();
    }
    ObjectsTest_ResetRuntime();
    GC_Load(false, 32, 32);
    return 0;
}
