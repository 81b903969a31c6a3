// The interpreter's operator handlers (see VM_Operators.h).
#include "engine/Code/VM_Operators.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Print.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/KKObjectBase.h"

// Carries out the arithmetic, conversion, bitwise and comparison instructions of a stack machine:
// a handler gets the instruction word and the stack pointer, replaces the operand items and
// returns the new pointer. Bits 8 to 11 of the word choose the path. The typed path reads items
// into Operand, computes a Result and has Finish release the operands and write it, or changes a
// lone item in place. The object path pops items into ScriptValue, applies JavaScript conversions
// and pushes a value, or pushes nothing after an exception. The right-hand operand lies at the
// stack pointer, the left-hand one beyond it.
int32_t VM_TruncToInt32(double x) {
    // The test is written negated so that NaN, which fails both comparisons, also takes the early
    // return. The open bounds admit every real whose whole part fits, such as -2147483648.5;
    // casting one outside them would be undefined behaviour.
    if (!(x > -2147483649.0 && x < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

namespace vm_operators {

// Stands for "no type". An Operand whose type has no stack item keeps it as its effective type,
// and a Result that still has it pushes nothing.
constexpr int kNone = 15;

// Keeps the low 32 bits by passing through unsigned types, so 2147483648 becomes -2147483648 and
// 4294967297 becomes 1.
int32_t Wrap32(int64_t x) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x)));
}
// The sum is formed in unsigned arithmetic because signed overflow is undefined in C++. The
// largest value plus 1 therefore wraps to the smallest. Sub64 and Mul64 rest on the same rule.
int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t Mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// Truncating quotient and remainder; the smallest value by -1 wraps.
int64_t Div64(int64_t a, int64_t b) {
    // Dividing by -1 is done as a negation, because the smallest value has no positive counterpart
    // and the plain division would overflow. A zero divisor is not tested here, so callers must
    // rule it out first.
    return b == -1 ? Sub64(0, a) : a / b;
}
int64_t Rem64(int64_t a, int64_t b) {
    // Every number leaves 0 when divided by -1; answering that directly avoids the overflow that
    // the smallest value would cause in the % operator.
    return b == -1 ? 0 : a % b;
}
int32_t Div32(int32_t a, int32_t b) {
    // The negation is done in 64 bits and then wrapped: -2147483648 by -1 gives 2147483648, which
    // wraps back to -2147483648.
    return b == -1 ? Wrap32(Sub64(0, a)) : a / b;
}
int32_t Rem32(int32_t a, int32_t b) {
    return b == -1 ? 0 : a % b;
}

// Turns a null record or a record with null text into "", so callers can hand the result to strlen
// or a parser without a test of their own.
const char* TextOf(const ScriptString* s) {
    return s != nullptr && s->text != nullptr ? s->text : "";
}

// The message goes in as an argument of "%s", so a percent sign inside it is not taken as a
// format. Handlers carry on after this call and still settle their operands and result.
void ExecError(VMFrame* f, const std::string& text) {
    VM_InterpreterError(f, "%s", text.c_str());
}

// One operand item as read off the stack.
struct Operand {
    uint8_t* at = nullptr;
    // Together with eff this separates storage from meaning: a Variable holding a 32-bit integer
    // has type VM_VARIABLE and, after ReadKind, eff VM_INT32. The type decides the result's form,
    // eff decides the arithmetic.
    int type = kNone; // the item's data type
    // Bytes the item takes on the stack, 0 when the type has no item. Finish adds these sizes up
    // to find where the operands end.
    int size = 0;
    int eff = kNone; // the type it is read as
    double d = 0;
    float fl = 0;
    int32_t i = 0;
    // Filled for 32-bit integers and Bool items too, sign-extended, so code for mixed widths and
    // the zero tests can read this field alone. For a 64-bit operand i stays 0.
    int64_t l = 0;
    // Borrowed when it comes out of a Variable, whose own reference keeps it alive; held through
    // ownsString when it comes from a String item.
    ScriptString* s = nullptr;
    bool ownsString = false; // a String item whose reference is still held
    // Points straight into the stack slot and is no copy. Writing through it changes the item in
    // place, and it must not be used once the slot has been overwritten.
    ScriptValue* var = nullptr;
};

int ItemSize(int type) {
    // Relies on the numeric order of the type codes: codes up to VM_STRING have a stack item,
    // higher ones take no room.
    return type <= VM_STRING ? VM_StackItemSize(type) : 0;
}

// Reads the item at `at` by its data type. False when the item failed the
// stack check (the run is stopped then and nothing is taken).
bool Read(VMFrame* f, uint8_t* at, int type, Operand& o, const char* who) {
    o.at = at;
    o.type = type;
    o.size = ItemSize(type);
    // A type without an item reads successfully with eff left at kNone, so the missing operand
    // surfaces later as an execution error in the handler.
    if (o.size == 0) return true;
    if (!VM_CheckItem(f, at, type, who)) return false;
    o.eff = type;
    switch (type) {
    case VM_DOUBLE: std::memcpy(&o.d, at, 8); break;
    case VM_FLOAT: std::memcpy(&o.fl, at, 4); break;
    case VM_INT32:
    case VM_BOOL:
        std::memcpy(&o.i, at, 4);
        // Widening here lets AsDouble and the 64-bit branches use l without asking which width was
        // read.
        o.l = o.i;
        break;
    case VM_INT64: std::memcpy(&o.l, at, 8); break;
    case VM_STRING:
        std::memcpy(&o.s, at, sizeof o.s);
        // Only the pointer bits were copied, so from here on exactly one of two things must
        // happen: Release drops the reference, or the handler moves it into its result and clears
        // this flag.
        o.ownsString = true;
        break;
    case VM_VARIABLE: o.var = reinterpret_cast<ScriptValue*>(at); break;
    default: break;
    }
    return true;
}

// The kind check of a Variable operand: kinds it can be read as give the
// effective type, others the suffix of their error (the effective type
// stays Variable).
const char* ReadKind(Operand& o) {
    // Items that are not Variables got their effective type in Read, so they pass without an
    // error.
    if (o.type != VM_VARIABLE) return nullptr;
    const ScriptValue* v = o.var;
    switch (v->kind) {
    case VALUE_REAL:
    // A Bool inside a Variable is stored as a real and takes part in arithmetic as a Double, while
    // a raw Bool item keeps the type VM_BOOL.
    case VALUE_BOOL:
        o.eff = VM_DOUBLE;
        o.d = v->real;
        return nullptr;
    case VALUE_STRING:
        o.eff = VM_STRING;
        // ownsString stays false on purpose: the reference belongs to the Variable, and Release
        // drops it by releasing var. Setting the flag as well would drop it twice.
        o.s = v->str;
        return nullptr;
    case VALUE_INT32:
        o.eff = VM_INT32;
        o.i = v->i32;
        o.l = o.i;
        return nullptr;
    case VALUE_INT64:
        o.eff = VM_INT64;
        o.l = v->i64;
        return nullptr;
    case VALUE_ARRAY: return "illegal array use";
    case VALUE_PTR: return "illegal pointer use";
    case VALUE_UNDEFINED: return "undefined value";
    // Kinds not named above, among them unset, null and object, end up here.
    default: return "Malformed variable";
    }
}

// The kind check with the handler's texts ("<name> :<side>: <suffix>").
void KindCheck(VMFrame* f, Operand& o, const char* name, int side) {
    // Side 1 is the right-hand operand and side 2 the left-hand one, giving for example "DoAdd :1:
    // undefined value". After an error eff is still VM_VARIABLE, which Numeric rejects, so the
    // handler goes on to its own execution error.
    if (const char* suffix = ReadKind(o)) ExecError(f, std::string(name) + " :" + std::to_string(side) + ": " + suffix);
}

void Release(Operand& o) {
    // Drops what the stack item owned: the reference of a String item, or the contents of a
    // Variable in its slot. Flag and pointer are reset, so a second call does nothing. A string
    // borrowed from a Variable may be gone afterwards, so results must hold their own reference
    // before this runs.
    if (o.ownsString && o.s != nullptr) o.s->Release();
    o.ownsString = false;
    if (o.var != nullptr) ScriptValue_Release(o.var);
    o.var = nullptr;
}

bool Numeric(int t) {
    // Float and Bool are left out, so a raw Float or Bool item makes the two-operand arithmetic
    // handlers report an execution error.
    return t == VM_DOUBLE || t == VM_INT32 || t == VM_INT64;
}
double AsDouble(const Operand& o) {
    // Meant for operands that passed Numeric. Integers beyond 2 to the power 53 may be rounded
    // here, since a double has 53 bits of precision.
    return o.eff == VM_DOUBLE ? o.d : static_cast<double>(o.l);
}

// A result: its data type (kNone: no item) and value; a Variable result
// item gets `kind` when it is set, else the kind of the type.
struct Result {
    int type = kNone;
    double d = 0;
    float fl = 0;
    int32_t i = 0;
    int64_t l = 0;
    ScriptString* s = nullptr;
    // Lets a value be stored under another kind than its type suggests: converting a Bool to a
    // Variable stores the real 1 with the kind VALUE_BOOL.
    uint32_t kind = VALUE_UNSET;

    void Double(double x) {
        type = VM_DOUBLE;
        d = x;
    }
    void Int32(int32_t x) {
        type = VM_INT32;
        i = x;
    }
    void Int64(int64_t x) {
        type = VM_INT64;
        l = x;
    }
    void Bool(bool b) {
        type = VM_BOOL;
        i = b ? 1 : 0;
    }
    // The result takes over the caller's reference. It ends up in the stack item, or Finish
    // releases it when there is no room for that item.
    void String(ScriptString* x) {
        type = VM_STRING;
        s = x;
    }
    // The zero of a type (what an item holds when no value was stored).
    void Zero(int t) {
        *this = Result{};
        // The reset before this line wipes old values and any kind override; naming the type
        // afterwards makes Finish write an item holding zero instead of writing none.
        type = t;
    }
};

void ClearTypes(VMFrame* f, uint8_t* from, uint8_t* to) {
    // Type marks are set in steps of 4 bytes, so a 16-byte Variable has four of them. The end is
    // exclusive, and an empty range touches nothing.
    for (uint8_t* p = from; p < to; p += 4)
        VM_SetItemType(f, p, VM_ITEM_NONE);
}

// The value moves onto the stack whole (the caller forgets it), its
// ownership of an array with it.
void WriteValue(VMFrame* f, uint8_t* at, const ScriptValue& v) {
    // The slot is filled before it is marked as a Variable, so the mark does not stand over bytes
    // that are not yet a value.
    ScriptValue_Relocate(reinterpret_cast<ScriptValue*>(at), &v);
    VM_SetItemType(f, at, VM_VARIABLE);
}

// Writes the result as a Variable (16 bytes) or as an item of its own type.
void Write(VMFrame* f, uint8_t* at, const Result& r, bool asVariable) {
    if (asVariable) {
        ScriptValue v;
        switch (r.type) {
        case VM_DOUBLE: v.real = r.d; v.kind = VALUE_REAL; break;
        case VM_FLOAT: v.real = r.fl; v.kind = VALUE_REAL; break;
        // The wide field is zeroed before the narrow one is set, so no leftover bytes sit beside
        // the 32-bit number.
        case VM_INT32: v.i64 = 0; v.i32 = r.i; v.kind = VALUE_INT32; break;
        case VM_INT64: v.i64 = r.l; v.kind = VALUE_INT64; break;
        // Stored as a real under the Bool kind, which is the form ReadKind and ClassOf expect when
        // they read it back.
        case VM_BOOL: v.real = r.i; v.kind = VALUE_BOOL; break;
        case VM_STRING: v.str = r.s; v.kind = VALUE_STRING; break;
        default: v.real = 0; v.kind = VALUE_REAL; break;
        }
        // The override replaces the kind alone; the stored value must already suit it, as the real
        // 1 or 0 does for VALUE_BOOL.
        if (r.kind != VALUE_UNSET) v.kind = r.kind;
        v.flags = 0;
        WriteValue(f, at, v);
        // The bytes now belong to the stack item.
        v.i64 = 0;
        // With an undefined kind the local value no longer names the string, which the stack slot
        // alone now holds.
        v.kind = VALUE_UNDEFINED;
        return;
    }
    // Eight bytes are cleared whatever the type, so the slot must have that much room, and the
    // half beside a 4-byte number reads as zero.
    std::memset(at, 0, 8);
    switch (r.type) {
    case VM_DOUBLE: std::memcpy(at, &r.d, 8); break;
    case VM_FLOAT: std::memcpy(at, &r.fl, 4); break;
    case VM_INT32:
    case VM_BOOL: std::memcpy(at, &r.i, 4); break;
    case VM_INT64: std::memcpy(at, &r.l, 8); break;
    case VM_STRING: std::memcpy(at, &r.s, sizeof r.s); break;
    default: return;
    }
    VM_SetItemType(f, at, static_cast<uint8_t>(r.type));
}

int ResultSize(const Result& r, bool asVariable) {
    // Tested before asVariable, so an operation without a result pushes nothing even when one of
    // its operands was a Variable.
    if (r.type == kNone) return 0;
    return asVariable ? 16 : VM_StackItemSize(r.type);
}

// Ends a handler: releases the operands, clears the space they held and
// places the result at its deep end. Answers the new stack pointer.
uint8_t* Finish(VMFrame* f, uint8_t* sp, Operand& right, Operand& left, const Result& r, bool asVariable,
                const char* who) {
    // Stands just past both operands, where the stack pointer would be with nothing pushed. A type
    // without an item adds 0.
    uint8_t* after = sp + right.size + left.size;
    // Releasing comes before the marks are cleared and the result is written, because var points
    // into these very slots. Written first, the result could be released in place of the operand.
    Release(right);
    Release(left);
    ClearTypes(f, sp, after);
    const int size = ResultSize(r, asVariable);
    if (size == 0) return after;
    // The result ends where the operands ended. Two Variables take 32 bytes, so a 16-byte result
    // lands at sp + 16 and the stack shrinks by one Variable.
    uint8_t* at = after - size;
    // Happens when the result is larger than what it replaces, as when a lone String item turns
    // into a 16-byte Variable. Room is then requested counting from the deep end.
    if (at < sp) {
        at = VM_PushRoom(f, after, size, who);
        if (at == nullptr) {
            // The string was not written anywhere, so the reference the result holds has to be
            // dropped here.
            if (r.type == VM_STRING && r.s != nullptr) r.s->Release();
            return after;
        }
    }
    Write(f, at, r, asVariable);
    return at;
}

// Takes the two operand items of a typed two-operand instruction.
bool TakeTwo(VMFrame* f, uint8_t* sp, uint32_t word, Operand& right, Operand& left, const char* who) {
    // Reading copies bits and takes no ownership off the stack, so when the second check fails the
    // first item still stands there intact, and callers return sp without releasing anything.
    if (!Read(f, sp, VM_Type1(word), right, who)) return false;
    return Read(f, sp + right.size, VM_Type2(word), left, who);
}

// Reads a string operand as a real (the handlers other than DoAdd and DoMul).
void StringAsReal(VMFrame* f, Operand& o, const std::string& text) {
    // Other operands pass unchanged. When the text is no number the error is reported and eff
    // stays VM_STRING, so Numeric fails next and the handler also reports its execution error. The
    // string is still released later, because ownsString is not touched.
    if (o.eff != VM_STRING) return;
    double x = 0;
    if (VM_StringOperandToReal(o.s, &x)) {
        o.eff = VM_DOUBLE;
        o.d = x;
    } else {
        ExecError(f, text);
    }
}

std::string StringText(const char* name) {
    return std::string(name) + " :: Execution Engine - Cannot operate on string type";
}

// The numeric table shared by DoSub, DoMul and DoDiv: a Double with
// anything is Double, two Int32 are Int32, else Int64.
int NumericType(const Operand& l, const Operand& r) {
    // Two effective types decide the width of the work: Int32 with Int64 is computed as Int64,
    // Int64 with Double as Double. kNone tells the caller that at least one side is no number.
    if (!Numeric(l.eff) || !Numeric(r.eff)) return kNone;
    if (l.eff == VM_DOUBLE || r.eff == VM_DOUBLE) return VM_DOUBLE;
    if (l.eff == VM_INT32 && r.eff == VM_INT32) return VM_INT32;
    return VM_INT64;
}

// --- object mode ---------------------------------------------------------------

// Takes one item off as a value by its data type: numbers of every width
// become reals, a Bool a bool holding its 32-bit value, type 9 undefined
// (no item); any other type that is no value leaves the value unset. The
// item's references move into the value.
bool PopValue(VMFrame* f, uint8_t* at, int type, ScriptValue& out, int& size, const char* who) {
    // Set before anything can fail, so the caller can test or drop the value after any return.
    ScriptValue_InitUnset(&out);
    size = ItemSize(type);
    if (type == VM_TYPE9) ScriptValue_SetUndefined(&out);
    if (size == 0) return true;
    if (!VM_CheckItem(f, at, type, who)) return false;
    switch (type) {
    case VM_DOUBLE: std::memcpy(&out.real, at, 8); out.kind = VALUE_REAL; break;
    case VM_FLOAT: {
        float x = 0;
        std::memcpy(&x, at, 4);
        out.real = x;
        out.kind = VALUE_REAL;
        break;
    }
    case VM_INT32: {
        int32_t x = 0;
        std::memcpy(&x, at, 4);
        out.real = x;
        out.kind = VALUE_REAL;
        break;
    }
    case VM_BOOL: {
        int32_t x = 0;
        std::memcpy(&x, at, 4);
        out.real = x;
        out.kind = VALUE_BOOL;
        break;
    }
    case VM_INT64: {
        int64_t x = 0;
        std::memcpy(&x, at, 8);
        // Integers beyond 2 to the power 53 may lose their low digits here, since object mode
        // computes with reals alone.
        out.real = static_cast<double>(x);
        out.kind = VALUE_REAL;
        break;
    }
    case VM_STRING: {
        ScriptString* s = nullptr;
        std::memcpy(&s, at, sizeof s);
        // A null record is replaced by an empty one, so a value of kind string taken from a String
        // item has a record to point at.
        if (s == nullptr) s = new ScriptString("");
        out.str = s;
        out.kind = VALUE_STRING;
        break;
    }
    // Moves the 16 bytes out together with whatever they own, so the slot must not be released
    // afterwards.
    case VM_VARIABLE: ScriptValue_Relocate(&out, reinterpret_cast<const ScriptValue*>(at)); break;
    default: break;
    }
    // The slot no longer owns anything, and clearing its mark says so. Callers then clear the
    // whole range with ClearTypes.
    VM_SetItemType(f, at, VM_ITEM_NONE);
    return true;
}

bool IsUnset(const ScriptValue& v) {
    // Unset is not the same as undefined: the object handlers answer unset with a ReferenceError,
    // while undefined goes on into the JavaScript conversions.
    return v.Kind() == VALUE_UNSET;
}

// Two values off the stack (right-hand first). `after` is the stack pointer
// past both items. False after a failed stack check.
bool PopTwo(VMFrame* f, uint8_t* sp, uint32_t word, ScriptValue& right, ScriptValue& left, uint8_t*& after,
            const char* who) {
    int rs = 0;
    int ls = 0;
    // The right-hand item is read first and may fail, so the left-hand value is put into a defined
    // state before that.
    ScriptValue_InitUnset(&left);
    if (!PopValue(f, sp, VM_Type1(word), right, rs, who)) return false;
    if (!PopValue(f, sp + rs, VM_Type2(word), left, ls, who)) {
        // The right-hand value was taken; it goes back untouched.
        if (rs > 0) {
            std::memset(sp, 0, static_cast<size_t>(rs));
            ScriptValue_Free(&right);
        }
        return false;
    }
    // Set on success alone; callers start it at sp and return sp themselves when this function
    // fails.
    after = sp + rs + ls;
    ClearTypes(f, sp, after);
    return true;
}

uint8_t* PushValue(VMFrame* f, uint8_t* after, ScriptValue& v, const char* who) {
    // Asks for room for one Variable next to the popped operands. Without room v keeps its value
    // and the caller still owns it.
    uint8_t* at = VM_PushRoom(f, after, 16, who);
    if (at == nullptr) return after;
    WriteValue(f, at, v);
    // The stack item owns the contents now. Leaving them in v as well would give them two owners.
    ScriptValue_InitUnset(&v);
    return at;
}

uint8_t* PushBool(VMFrame* f, uint8_t* after, bool b, const char* who) {
    // Comparisons and logical results are pushed as a raw 8-byte Bool item, not as a 16-byte
    // Variable like the other object results.
    uint8_t* at = VM_PushRoom(f, after, 8, who);
    if (at == nullptr) return after;
    Result r;
    r.Bool(b);
    Write(f, at, r, false);
    return at;
}

// F_JS_ToNumber as a double: 0 on success, 1 not convertible, other:
// an exception is pending.
int ToNumber(const ScriptValue& v, double& out) {
    ScriptValue n;
    const int rc = F_JS_ToNumber(&n, &v);
    // Written on success alone. Callers must look at the return code before they use the number.
    if (rc == 0) out = n.Kind() == VALUE_REAL ? n.real : ScriptValue_ToReal(&n);
    return rc;
}

int ToInt32(const ScriptValue& v, bool unsignedRead, uint32_t& out) {
    ScriptValue n;
    // The return codes are those of ToNumber: 0 for success, 1 for a value that cannot be
    // converted, anything else for a pending exception.
    const int rc = unsignedRead ? F_JS_ToUint32(&n, &v) : F_JS_ToInt32(&n, &v);
    if (rc != 0) return rc;
    const double x = ScriptValue_ToReal(&n);
    // Unsigned results go through 64 bits, because 4294967295 lies outside the signed 32-bit range
    // and VM_TruncToInt32 would turn it into -2147483648. Either way out holds plain bits, and the
    // caller decides whether they carry a sign.
    out = unsignedRead ? static_cast<uint32_t>(Real_TruncToInt64(x)) : static_cast<uint32_t>(VM_TruncToInt32(x));
    return 0;
}

// The common object-mode arithmetic: both values to numbers, left first.
struct ObjectTexts {
    // The two unset texts are thrown as a ReferenceError, the two number texts as a TypeError when
    // a conversion answers 1.
    const char* leftUnset;
    const char* rightUnset;
    const char* leftNumber;
    const char* rightNumber;
};

template <class Op>
uint8_t* ObjectArithmetic(uint32_t word, uint8_t* sp, VMFrame* f, const char* who, const ObjectTexts& texts, Op op) {
    ScriptValue right;
    ScriptValue left;
    uint8_t* after = sp;
    // A failed stack check returns sp. Later failures return after: the operands are consumed by
    // then, an exception is pending and nothing is pushed.
    if (!PopTwo(f, sp, word, right, left, after, who)) return sp;
    // Both values are tested for unset before either is converted, so no conversion runs when an
    // operand is missing.
    if (IsUnset(left)) {
        JS_ThrowReferenceError(texts.leftUnset);
        return after;
    }
    if (IsUnset(right)) {
        JS_ThrowReferenceError(texts.rightUnset);
        return after;
    }
    double l = 0;
    double r = 0;
    int rc = ToNumber(left, l);
    // Code 1 leaves it to this function to throw. With other failure codes an exception is already
    // pending, and a second throw would cover it; both cases then leave at the next line.
    if (rc == 1) JS_ThrowTypeError(texts.leftNumber);
    if (rc != 0) return after;
    rc = ToNumber(right, r);
    if (rc == 1) JS_ThrowTypeError(texts.rightNumber);
    if (rc != 0) return after;
    ScriptValue result;
    // The result is a real even when both operands were integers on the stack.
    ScriptValue_SetReal(&result, op(l, r));
    return PushValue(f, after, result, who);
}

ScriptString* Concat(const ScriptString* a, const ScriptString* b) {
    // A missing record or text counts as length 0, so nothing is copied from it. The stored length
    // is used, not a search for the terminator.
    const int32_t la = a != nullptr && a->text != nullptr ? a->length : 0;
    const int32_t lb = b != nullptr && b->text != nullptr ? b->length : 0;
    auto* s = new ScriptString(la + lb);
    if (la > 0) std::memcpy(s->text, a->text, static_cast<size_t>(la));
    if (lb > 0) std::memcpy(s->text + la, b->text, static_cast<size_t>(lb));
    // The copies bring no terminator with them, so it is written here, and the record made from
    // the length must have room for that extra byte.
    s->text[la + lb] = 0;
    return s;
}

// The longest text a repetition may make (a string record's length is a
// 32-bit count).
constexpr int64_t kLongestText = 0x7FFFFFFE;

uint8_t* AddObject(uint32_t word, uint8_t* sp, VMFrame* f) {
    ScriptValue right;
    ScriptValue left;
    uint8_t* after = sp;
    if (!PopTwo(f, sp, word, right, left, after, "DoAdd")) return sp;
    if (IsUnset(left)) {
        JS_ThrowReferenceError("could not find variable before '+' operator");
        return after;
    }
    if (IsUnset(right)) {
        JS_ThrowReferenceError("could not find variable after '+' operator");
        return after;
    }
    ScriptValue lp;
    ScriptValue rp;
    // Both sides become primitives before the choice between joining and adding, because an object
    // may turn into a string. The left side goes first, which shows when the conversion runs
    // script code.
    int rc = F_JS_ToPrimitive(&lp, &left, JS_HINT_NONE);
    if (rc == 1) JS_ThrowTypeError("Could not convert left-hand-side of add operator to a primitive");
    if (rc != 0) return after;
    rc = F_JS_ToPrimitive(&rp, &right, JS_HINT_NONE);
    if (rc == 1) JS_ThrowTypeError("Could not convert right-hand-side of add operator to a primitive");
    if (rc != 0) return after;
    ScriptValue result;
    // One string is enough to make this a concatenation: 1 + "2" gives "12", while 1 + 2 gives 3.
    if (lp.Kind() == VALUE_STRING || rp.Kind() == VALUE_STRING) {
        ScriptValue ls;
        ScriptValue rs;
        // The left side is converted first, and a failure skips the right one. Nothing is thrown
        // here and nothing is pushed.
        if (F_JS_ToString(&ls, &lp) != 0 || F_JS_ToString(&rs, &rp) != 0) return after;
        result.str = Concat(ls.Kind() == VALUE_STRING ? ls.str : nullptr, rs.Kind() == VALUE_STRING ? rs.str : nullptr);
        result.kind = VALUE_STRING;
        // The fields are filled by hand instead of by a setter, so the flags have to be given a
        // value too.
        result.flags = 0;
        return PushValue(f, after, result, "DoAdd");
    }
    double l = 0;
    double r = 0;
    // Works on the primitives, not on the original values, so an object's own conversion does not
    // run a second time.
    rc = ToNumber(lp, l);
    if (rc == 1) JS_ThrowTypeError("Could not convert left-hand-side of add operator to a number");
    if (rc != 0) return after;
    rc = ToNumber(rp, r);
    if (rc == 1) JS_ThrowTypeError("Could not convert right-hand-side of add operator to a number");
    if (rc != 0) return after;
    ScriptValue_SetReal(&result, l + r);
    return PushValue(f, after, result, "DoAdd");
}

double NaNAllBits() {
    // Every bit below the sign is set: an exponent of all ones with a nonzero fraction is a NaN.
    // The bits are copied with memcpy so that exactly this pattern results.
    uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double x = 0;
    std::memcpy(&x, &bits, 8);
    return x;
}

// The object-mode remainder.
double ObjectRemainder(double l, double r) {
    // These cases have no remainder in JavaScript. They are answered here with the fixed NaN
    // pattern instead of whatever NaN fmod would give.
    if (std::isnan(l) || std::isnan(r) || std::isinf(l) || r == 0.0) return NaNAllBits();
    // An infinite divisor leaves the dividend as it is, and a zero dividend comes back with its
    // sign, so -0 stays -0.
    if (std::isinf(r) || l == 0.0) return l;
    // The sign follows the dividend: -7 by 3 gives -1, and 7 by -3 gives 1.
    return std::fmod(l, r);
}

} // namespace vm_operators

// --- arithmetic ------------------------------------------------------------------

uint8_t* DoAdd(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    // Mode 1 is the JavaScript addition that may join strings, mode 2 converts both sides to
    // numbers, and any other mode takes the typed path below.
    const uint32_t mode = (word >> 8) & 0xF;
    if (mode == 1) return AddObject(word, sp, f);
    if (mode == 2) {
        return ObjectArithmetic(word, sp, f, "DoAdd",
                                {"could not find variable before '+'", "could not find variable after '+'",
                                 "Could not convert left-hand-side of add operator to a number # 2",
                                 "Could not convert right-hand-side of add operator to a number # 2"},
                                [](double l, double r) { return l + r; });
    }
    Operand right;
    Operand left;
    if (!TakeTwo(f, sp, word, right, left, "DoAdd")) return sp;
    // The right-hand operand is checked first, so when both are bad its error is reported first.
    KindCheck(f, right, "DoAdd", 1);
    KindCheck(f, left, "DoAdd", 2);
    Result res;
    // Concat builds a new record, which stays valid when Finish releases both operands.
    if (left.eff == VM_STRING && right.eff == VM_STRING) {
        res.String(Concat(left.s, right.s));
    } else if (right.eff == VM_STRING && Numeric(left.eff)) {
        bool failed = false;
        // A number on the left with a string on the right adds the parsed text, so 5 + "3" gives
        // 8. The reverse order has no branch of its own and ends in the execution error.
        const char* text = TextOf(right.s);
        if (left.eff == VM_DOUBLE) {
            // The parsed number is cut to a 32-bit integer before the addition: 1.5 + "2.7" gives
            // 3.5, not 4.2.
            res.Double(left.d + VM_TruncToInt32(VM_StringToReal(text, true, &failed)));
        } else if (left.eff == VM_INT32) {
            res.Int32(Wrap32(Add64(left.i, Wrap32(VM_StringToInt64(text, true, &failed)))));
        } else {
            res.Int64(Add64(left.l, VM_StringToInt64(text, true, &failed)));
        }
    } else {
        switch (NumericType(left, right)) {
        case VM_DOUBLE: res.Double(AsDouble(left) + AsDouble(right)); break;
        // Added in 64 bits and wrapped afterwards, so 2147483647 + 1 gives -2147483648 without
        // signed overflow.
        case VM_INT32: res.Int32(Wrap32(Add64(left.i, right.i))); break;
        case VM_INT64: res.Int64(Add64(left.l, right.l)); break;
        default: ExecError(f, "DoAdd :: Execution Error"); break;
        }
    }
    const bool asVariable = left.type == VM_VARIABLE || right.type == VM_VARIABLE;
    // After an error a Variable operand still leads to a Variable holding the real 0. With raw
    // items alone the type stays kNone, the operands go and nothing is pushed.
    if (res.type == kNone && asVariable) res.Zero(VM_DOUBLE);
    return Finish(f, sp, right, left, res, asVariable, "DoAdd");
}

namespace vm_operators {

enum class Arith { Sub, Mul, Div };

uint8_t* NumericHandler(uint32_t word, uint8_t* sp, VMFrame* f, Arith op) {
    const char* name = op == Arith::Sub ? "DoSub" : op == Arith::Mul ? "DoMul" : "DoDiv";
    Operand right;
    Operand left;
    // A failed check returns sp with the operands where they were; every later path ends in
    // Finish, which consumes them.
    if (!TakeTwo(f, sp, word, right, left, name)) return sp;
    if (op == Arith::Mul) {
        // DoMul's kind texts carry no prefix; an array on the left counts
        // as malformed.
        if (const char* suffix = ReadKind(right))
            ExecError(f, std::strcmp(suffix, "Malformed variable") == 0 ? "Variable is malformed" : suffix);
        if (const char* suffix = ReadKind(left)) {
            const bool malformed = std::strcmp(suffix, "Malformed variable") == 0 || left.var->kind == VALUE_ARRAY;
            ExecError(f, malformed ? "Variable is malformed" : suffix);
        }
    } else {
        // Each operand is read whole, the right-hand one first: its kind
        // check, then its text read as a real.
        KindCheck(f, right, name, 1);
        // Must be worked out before StringAsReal, which changes eff to VM_DOUBLE when the text
        // parses. It selects the error text for a string that came out of a Variable.
        const bool rightVarString = right.type == VM_VARIABLE && right.eff == VM_STRING;
        StringAsReal(f, right,
                     op == Arith::Div && rightVarString ? "DoDiv :1: Execution Engine - Cannot operate on string type"
                                                        : StringText(name));
        KindCheck(f, left, name, 2);
        StringAsReal(f, left, StringText(name));
    }
    Result res;
    const int type = NumericType(left, right);
    // Multiplication skips StringAsReal above so that the string is still there to repeat: 3 *
    // "ab" gives "ababab". The count has to be on the left as a Double or Int32; an Int64 count
    // falls through to the execution error.
    if (op == Arith::Mul && right.eff == VM_STRING && (left.eff == VM_DOUBLE || left.eff == VM_INT32)) {
        // A Double count is truncated, so 2.9 repeats twice. NaN and values out of range become
        // the smallest integer and lead to an empty string.
        const int32_t n = left.eff == VM_DOUBLE ? VM_TruncToInt32(left.d) : left.i;
        const char* text = TextOf(right.s);
        const int64_t length = static_cast<int64_t>(std::strlen(text));
        // The product is formed in 64 bits and checked before any memory is reserved. A zero or
        // negative count gives 0 instead of a negative size.
        const int64_t total = n > 0 ? length * n : 0;
        if (total > kLongestText) {
            ExecError(f, "DoMul :: Execution Error");
        } else {
            std::string buffer;
            buffer.reserve(static_cast<size_t>(total));
            // The length test ends the loop at once for an empty text, which could otherwise spin
            // through two billion appends that add nothing.
            for (int32_t k = 0; k < n && length > 0; ++k)
                buffer.append(text, static_cast<size_t>(length));
            res.String(new ScriptString(buffer.c_str()));
        }
    } else if (type == kNone) {
        ExecError(f, op == Arith::Sub ? "DoSub:: Execution Error" : std::string(name) + " :: Execution Error");
    } else if (type == VM_DOUBLE) {
        const double l = AsDouble(left);
        const double r = AsDouble(right);
        // Reals are divided without a zero test: by IEEE rules 1.0 by 0.0 gives infinity and 0.0
        // by 0.0 gives NaN. Only integer division needs the check in the next branch.
        res.Double(op == Arith::Sub ? l - r : op == Arith::Mul ? l * r : l / r);
    } else if (op == Arith::Div && right.l == 0) {
        ExecError(f, "DoDiv :: Divide by zero");
        // The error still leaves a zero of the expected type, so the stack has the same shape as
        // after a successful division.
        res.Zero(type);
    } else if (type == VM_INT32) {
        res.Int32(op == Arith::Sub   ? Wrap32(Sub64(left.i, right.i))
                  : op == Arith::Mul ? Wrap32(Mul64(left.i, right.i))
                                     : Div32(left.i, right.i));
    } else {
        res.Int64(op == Arith::Sub   ? Sub64(left.l, right.l)
                  : op == Arith::Mul ? Mul64(left.l, right.l)
                                     : Div64(left.l, right.l));
    }
    const bool asVariable = left.type == VM_VARIABLE || right.type == VM_VARIABLE;
    // The same rule as in DoAdd: a failed operation with a Variable operand yields a real 0, and
    // one with raw items alone pushes nothing.
    if (res.type == kNone && asVariable) res.Zero(VM_DOUBLE);
    return Finish(f, sp, right, left, res, asVariable, name);
}

} // namespace vm_operators

// Mode 1 subtracts as JavaScript numbers; any other mode takes the typed path, where a numeric
// string is read as a real, so "5" - 2 gives 3 as a Double.
uint8_t* DoSub(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    if (((word >> 8) & 0xF) == 1) {
        return ObjectArithmetic(word, sp, f, "DoSub",
                                {"could not find variable before '-'", "could not find variable after '-'",
                                 "Could not convert left-hand-side of subtraction operator to a number",
                                 "Could not convert right-hand-side of subtraction operator to a number"},
                                [](double l, double r) { return l - r; });
    }
    return NumericHandler(word, sp, f, Arith::Sub);
}

// Mode 1 converts both sides to numbers, strings included. Repeating a string belongs to the typed
// path.
uint8_t* DoMul(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    if (((word >> 8) & 0xF) == 1) {
        return ObjectArithmetic(word, sp, f, "DoMul",
                                {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                                 "Could not convert left-hand-side of '*' operator to a number",
                                 "Could not convert right-hand-side of '*' operator to a number"},
                                [](double l, double r) { return l * r; });
    }
    return NumericHandler(word, sp, f, Arith::Mul);
}

// The two paths differ for whole numbers: 7 by 2 gives 3.5 in mode 1, while two typed Int32
// operands give the truncated 3.
uint8_t* DoDiv(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    if (((word >> 8) & 0xF) == 1) {
        return ObjectArithmetic(word, sp, f, "DoDiv",
                                {"could not find lhs variable on div", "could not find lhs variable on div",
                                 "Could not convert left-hand-side of '/' operator to a number",
                                 "Could not convert right-hand-side of '/' operator to a number"},
                                [](double l, double r) { return l / r; });
    }
    return NumericHandler(word, sp, f, Arith::Div);
}

// Answers the whole quotient, not what is left over; the remainder is computed in DoMod. There is
// no object path here, whatever the mode bits say.
uint8_t* DoRem(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    Operand right;
    Operand left;
    if (!TakeTwo(f, sp, word, right, left, "DoRem")) return sp;
    KindCheck(f, right, "DoRem", 1);
    // Taken down before StringAsReal replaces the effective type; afterwards the operand would
    // look like a plain Double.
    const bool rightVarString = right.type == VM_VARIABLE && right.eff == VM_STRING;
    StringAsReal(f, right,
                 rightVarString ? "DoRem :1: Execution Engine - Cannot operate on string type" : StringText("DoRem"));
    KindCheck(f, left, "DoRem", 2);
    StringAsReal(f, left, StringText("DoRem"));
    Result res;
    if (!Numeric(left.eff) || !Numeric(right.eff)) {
        ExecError(f, "DoRem :: Execution Error");
    } else {
        int type = VM_INT64;
        // The result table differs from NumericType: a Double divided by an Int64 gives an Int64,
        // while an Int64 divided by a Double gives a Double.
        if (right.eff == VM_DOUBLE || (left.eff == VM_DOUBLE && right.eff == VM_INT32)) type = VM_DOUBLE;
        else if (left.eff == VM_INT32 && right.eff == VM_INT32) type = VM_INT32;
        // A Double divisor is judged by its whole part, so 0.5 counts as zero even though it is
        // not 0.
        const bool zero = right.eff == VM_DOUBLE ? VM_TruncToInt32(std::fabs(right.d)) == 0 : right.l == 0;
        if (zero) {
            ExecError(f, "DoRem :: Divide by zero");
            res.Zero(type);
        } else if (left.eff == VM_INT32 && right.eff == VM_DOUBLE) {
            // Both sides work in 32 bits here: 7 by 2.9 divides 7 by 2 and gives 3, stored as a
            // Double.
            res.Double(Div32(left.i, VM_TruncToInt32(right.d)));
        } else {
            // The operands are truncated before the division, not the quotient after it: 7.9 by
            // 2.9 becomes 7 by 2 and gives 3, although the real quotient is about 2.7.
            const int64_t l = left.eff == VM_DOUBLE ? Real_TruncToInt64(left.d) : left.l;
            const int64_t r = right.eff == VM_DOUBLE ? Real_TruncToInt64(right.d) : right.l;
            if (type == VM_DOUBLE) res.Double(static_cast<double>(Div64(l, r)));
            else if (type == VM_INT32) res.Int32(Div32(left.i, right.i));
            else res.Int64(Div64(l, r));
        }
    }
    const bool asVariable = left.type == VM_VARIABLE || right.type == VM_VARIABLE;
    if (res.type == kNone && asVariable) res.Zero(VM_DOUBLE);
    return Finish(f, sp, right, left, res, asVariable, "DoRem");
}

uint8_t* DoMod(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    // Mode 1 hands over ObjectRemainder, which answers a zero divisor with NaN, whereas the typed
    // path below reports an error.
    if (((word >> 8) & 0xF) == 1) {
        return ObjectArithmetic(word, sp, f, "DoMod",
                                {"could not find lhs variable on mod", "could not find lhs variable on mod",
                                 "Could not convert left-hand-side of '%' operator to a number",
                                 "Could not convert right-hand-side of '%' operator to a number"},
                                ObjectRemainder);
    }
    Operand right;
    Operand left;
    if (!TakeTwo(f, sp, word, right, left, "DoMod")) return sp;
    KindCheck(f, right, "DoMod", 1);
    StringAsReal(f, right, StringText("DoMod"));
    KindCheck(f, left, "DoMod", 2);
    StringAsReal(f, left, StringText("DoMod"));
    Result res;
    const int type = NumericType(left, right);
    if (type == kNone) {
        ExecError(f, "DoMod :: Execution Error");
    } else if (right.eff == VM_DOUBLE ? std::fabs(right.d) < 1e-10 : right.l == 0) {
        ExecError(f, "DoMod :: Divide by zero");
        res.Zero(type);
    } else if (type == VM_DOUBLE) {
        // Keeps the fraction and the sign of the left side: 5.5 by 2 gives 1.5, and -7.5 by 2
        // gives -1.5.
        res.Double(std::fmod(AsDouble(left), AsDouble(right)));
    } else if (type == VM_INT32) {
        res.Int32(Rem32(left.i, right.i));
    } else {
        res.Int64(Rem64(left.l, right.l));
    }
    const bool asVariable = left.type == VM_VARIABLE || right.type == VM_VARIABLE;
    if (res.type == kNone && asVariable) res.Zero(VM_DOUBLE);
    return Finish(f, sp, right, left, res, asVariable, "DoMod");
}

namespace vm_operators {

// A one-operand object handler: one value to a number, the result pushed
// as a real.
template <class Op>
uint8_t* ObjectUnary(uint32_t word, uint8_t* sp, VMFrame* f, const char* who, const char* unsetText,
                     const char* numberText, Op op) {
    ScriptValue v;
    int size = 0;
    if (!PopValue(f, sp, VM_Type1(word), v, size, who)) return sp;
    // The item is consumed before the conversion starts, so failures from here on return this
    // pointer with nothing pushed in its place.
    uint8_t* after = sp + size;
    ClearTypes(f, sp, after);
    if (IsUnset(v)) {
        JS_ThrowReferenceError(unsetText);
        return after;
    }
    double x = 0;
    const int rc = ToNumber(v, x);
    if (rc == 1) JS_ThrowTypeError(numberText);
    if (rc != 0) return after;
    ScriptValue result;
    ScriptValue_SetReal(&result, op(x));
    return PushValue(f, after, result, who);
}

// A String item read as a real becomes a Variable real (16 bytes) holding
// op of the number; a failed read counts as 0.
uint8_t* StringItemToVariable(VMFrame* f, uint8_t* sp, Operand& o, const char* name, double (*op)(double)) {
    double x = 0;
    if (!VM_StringOperandToReal(o.s, &x)) {
        ExecError(f, StringText(name));
        // The operation still runs on this 0 after the error, so negating gives a zero and
        // complementing gives -1.
        x = 0;
    }
    // An operand of size 0 that owns nothing fills the second place in Finish, which then deals
    // with the string alone.
    Operand none;
    Result r;
    r.Double(op(x));
    // The Variable is larger than the String item it replaces, so the returned pointer can lie
    // below sp. The in-place branches of the callers return sp itself.
    return Finish(f, sp, o, none, r, true, name);
}

double Negate(double x) {
    return -x;
}
double Complement(double x) {
    // The number is truncated to 64 bits before its bits are flipped: 5.9 becomes 5 and then -6.
    return static_cast<double>(~Real_TruncToInt64(x));
}

} // namespace vm_operators

uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    const uint32_t mode = (word >> 8) & 0xF;
    if (mode == 1) {
        return ObjectUnary(word, sp, f, "DoNeg", "could not find lhs variable in unary-",
                           "Unary - could not convert expr to a number", [](double x) {
                               // A NaN gets the fixed bit pattern instead of merely having its
                               // sign flipped.
                               return std::isnan(x) ? NaNAllBits() : -x;
                           });
    }
    if (mode == 2) {
        // Mode 2 converts the value to a number and hands it back unchanged, so the effect lies in
        // the conversion and its errors.
        return ObjectUnary(word, sp, f, "DoNeg", "could not find lhs variable in unary - #2",
                           "Unary - could not convert expr to a number", [](double x) { return x; });
    }
    Operand o;
    if (!Read(f, sp, VM_Type1(word), o, "DoNeg")) return sp;
    // Raw numeric items are rewritten in place: size and type stay the same, so neither the type
    // mark nor the stack pointer has to change.
    switch (o.type) {
    case VM_DOUBLE: {
        const double x = -o.d;
        std::memcpy(sp, &x, 8);
        return sp;
    }
    case VM_FLOAT: {
        const float x = -o.fl;
        std::memcpy(sp, &x, 4);
        return sp;
    }
    case VM_INT32:
    case VM_BOOL: {
        // The negation wraps, so -2147483648 stays -2147483648.
        const int32_t x = Wrap32(Sub64(0, o.i));
        std::memcpy(sp, &x, 4);
        return sp;
    }
    case VM_INT64: {
        const int64_t x = Sub64(0, o.l);
        std::memcpy(sp, &x, 8);
        return sp;
    }
    case VM_STRING: return StringItemToVariable(f, sp, o, "DoNeg", Negate);
    case VM_VARIABLE: break;
    default: return sp;
    }
    ScriptValue* v = o.var;
    // Works on the kind itself without calling ReadKind first, so an integer kind stays an integer
    // and is not turned into a real.
    switch (v->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: v->real = -v->real; break;
    case VALUE_INT32: v->i32 = Wrap32(Sub64(0, v->i32)); break;
    case VALUE_INT64: v->i64 = Sub64(0, v->i64); break;
    case VALUE_STRING: {
        double x = 0;
        if (!VM_StringOperandToReal(v->str, &x)) {
            ExecError(f, StringText("DoNeg"));
            x = 0;
        }
        // The text has been parsed by now, so the reference can go. It has to go before the next
        // lines overwrite the value with a real, or the string would be lost without a release.
        ScriptValue_Release(v);
        v->real = -x;
        v->kind = VALUE_REAL;
        break;
    }
    // Reports the kind error and leaves the value on the stack as it was.
    default: KindCheck(f, o, "DoNeg", 1); break;
    }
    return sp;
}

// --- conversion ------------------------------------------------------------------

namespace vm_operators {

ScriptString* Printed(const char* format, double d) {
    char buffer[64];
    // The buffer bounds the output. With "%g" a number prints with six significant digits, so
    // 1234567 becomes 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, format, d);
    return new ScriptString(buffer);
}

// The typed conversion of an effective source to the target type.
bool Convert(VMFrame* f, const Operand& o, int target, Result& r) {
    char buffer[64];
    // Goes by the effective type, so a Variable converts according to the kind found in it. A
    // false answer means that the pair has no conversion, and DoConv reports that.
    switch (o.eff) {
    case VM_DOUBLE:
    case VM_FLOAT: {
        const double x = o.eff == VM_DOUBLE ? o.d : static_cast<double>(o.fl);
        switch (target) {
        case VM_DOUBLE:
            r.Double(o.eff == VM_DOUBLE ? x : static_cast<double>(Real_TruncToInt64(x)));
            return true;
        case VM_FLOAT: r.type = VM_FLOAT; r.fl = static_cast<float>(x); return true;
        case VM_INT32: r.Int32(VM_TruncToInt32(x)); return true;
        case VM_INT64: r.Int64(Real_TruncToInt64(x)); return true;
        // A real counts as true above 0.5, so 0.5 itself and all negative numbers are false.
        // Integers further down are true above 0.
        case VM_BOOL: r.Bool(x > 0.5); return true;
        case VM_VARIABLE: r.Double(x); r.kind = VALUE_REAL; return true;
        case VM_STRING: r.String(Printed("%g", x)); return true;
        default: return false;
        }
    }
    case VM_INT32:
    case VM_INT64: {
        const int64_t x = o.l;
        switch (target) {
        case VM_DOUBLE: r.Double(static_cast<double>(x)); return true;
        case VM_FLOAT: r.type = VM_FLOAT; r.fl = static_cast<float>(static_cast<double>(x)); return true;
        // Keeps the low 32 bits, unlike the conversion from a real: the integer 4294967297 gives
        // 1, while the real of that size gives -2147483648.
        case VM_INT32: r.Int32(Wrap32(x)); return true;
        case VM_INT64: r.Int64(x); return true;
        case VM_BOOL: r.Bool(x > 0); return true;
        case VM_VARIABLE:
            // An Int32 enters a Variable as a real, which holds it exactly. An Int64 keeps its
            // integer kind, since a real could round it.
            if (o.eff == VM_INT32) r.Double(static_cast<double>(x));
            else r.Int64(x);
            return true;
        case VM_STRING:
            std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(x));
            r.String(new ScriptString(buffer));
            return true;
        default: return false;
        }
    }
    case VM_BOOL: {
        // Any nonzero item counts as true and comes out as 1, whatever bits it held.
        const bool b = o.i != 0;
        switch (target) {
        case VM_DOUBLE: r.Double(b ? 1 : 0); return true;
        case VM_FLOAT: r.type = VM_FLOAT; r.fl = b ? 1.0f : 0.0f; return true;
        case VM_INT32: r.Int32(b ? 1 : 0); return true;
        case VM_INT64: r.Int64(b ? 1 : 0); return true;
        case VM_BOOL: r.Bool(b); return true;
        // Stored as a real 1 or 0 with the Bool kind set on top, so the Variable remembers that it
        // came from a Bool.
        case VM_VARIABLE: r.Double(b ? 1 : 0); r.kind = VALUE_BOOL; return true;
        case VM_STRING: r.String(new ScriptString(b ? "true" : "false")); return true;
        default: return false;
        }
    }
    case VM_STRING: {
        const char* text = TextOf(o.s);
        bool failed = false;
        switch (target) {
        case VM_DOUBLE: r.Double(VM_StringToReal(text, true, &failed)); return true;
        case VM_FLOAT:
            r.type = VM_FLOAT;
            r.fl = static_cast<float>(VM_StringToReal(text, true, &failed));
            return true;
        case VM_INT32: r.Int32(Wrap32(VM_StringToInt64(text, true, &failed))); return true;
        case VM_INT64: r.Int64(VM_StringToInt64(text, true, &failed)); return true;
        case VM_BOOL: {
            bool b = false;
            // Text that is no bool is reported through VM_Error and then counts as false. The
            // conversion itself still succeeds.
            if (!ParseBoolText(text, &b)) {
                VM_Error("unable to convert string \"%s\" to bool", text);
                b = false;
            }
            r.Bool(b);
            return true;
        }
        // String to String and String to Variable do not get here, because DoConv hands the record
        // over without converting it.
        default: return false;
        }
    }
    default: break;
    }
    (void)f;
    return false;
}

// After a kind error: the value converted as an argument of the target type.
bool ConvertValue(const ScriptValue* v, int target, Result& r) {
    // The value is passed as a one-element argument list, hence the index 0 in each call. A
    // Variable target has no case and answers false.
    switch (target) {
    case VM_DOUBLE: r.Double(Arg_GetReal(v, 0)); return true;
    case VM_FLOAT: r.type = VM_FLOAT; r.fl = Arg_GetFloat(v, 0); return true;
    case VM_INT32: r.Int32(Arg_GetInt32(v, 0)); return true;
    case VM_INT64: r.Int64(Arg_GetInt64(v, 0)); return true;
    case VM_BOOL: r.Bool(Arg_GetBool(v, 0)); return true;
    case VM_STRING: {
        size_t capacity = 64;
        // Allocated with malloc because ScriptValue_AppendText receives the addresses of the
        // buffer, cursor and capacity and can replace them as the text grows.
        char* start = static_cast<char*>(std::malloc(capacity));
        if (start == nullptr) return false;
        // Makes the buffer an empty string, so it can be read even if nothing is appended.
        start[0] = 0;
        char* cursor = start;
        ScriptValue_AppendText(&cursor, &start, &capacity, v);
        r.String(new ScriptString(start));
        // Frees through start as it stands after the append, which need not be the address first
        // allocated.
        std::free(start);
        return true;
    }
    default: return false;
    }
}

uint8_t* ConvObject(uint32_t word, uint8_t* sp, VMFrame* f, bool toBool) {
    ScriptValue v;
    int size = 0;
    if (!PopValue(f, sp, VM_Type1(word), v, size, "DoConv")) return sp;
    uint8_t* after = sp + size;
    ClearTypes(f, sp, after);
    if (IsUnset(v)) {
        JS_ThrowReferenceError("could not find lhs variable on conv");
        return after;
    }
    // Every value has a truth value in JavaScript, so this branch has no failure code to check. It
    // pushes a raw Bool, while the number branch pushes a Variable.
    if (toBool) return PushBool(f, after, JS_ToBoolean(&v), "DoConv");
    double x = 0;
    const int rc = ToNumber(v, x);
    if (rc == 1) JS_ThrowTypeError("DoConv - could not convert expr to a number");
    if (rc != 0) return after;
    ScriptValue result;
    ScriptValue_SetReal(&result, x);
    return PushValue(f, after, result, "DoConv");
}

} // namespace vm_operators

uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    using namespace vm_operators;
    const uint32_t mode = (word >> 8) & 0xF;
    // The mode is tested bit by bit here, not by equality as in the arithmetic handlers. With both
    // bits set the conversion to Bool wins.
    if ((mode & 1) != 0) return ConvObject(word, sp, f, true);
    if ((mode & 2) != 0) return ConvObject(word, sp, f, false);
    const int source = VM_Type1(word);
    const int target = VM_Type2(word);
    if (source == VM_INT32 && target == VM_VARIABLE) return DoConvIntToVariable(word, sp, operand, f);
    Operand o;
    if (!Read(f, sp, source, o, "DoConv")) return sp;
    Result r;
    bool converted = false;
    // A Variable source is kind-checked first, whatever the target: an
    // unset one stays where it is, another kind error is told before the
    // target is looked at.
    const char* error = nullptr;
    if (o.type == VM_VARIABLE) {
        const uint32_t kind = o.var->kind;
        if (kind == VALUE_UNSET) {
            ExecError(f, "DoConv :1: Could not find variable");
            // Leaves without touching the stack, so the unset Variable is still there after the
            // error.
            return sp;
        }
        // Undefined and null are allowed as a Bool source. Their raw 32-bit field is taken as the
        // Bool, so 0 there gives false.
        if ((kind == VALUE_UNDEFINED || kind == VALUE_NULL) && target == VM_BOOL) {
            o.eff = VM_BOOL;
            o.i = o.var->i32;
        } else if (kind == VALUE_UNDEFINED || kind == VALUE_NULL) {
            // Handled before ReadKind, which would call a null value malformed.
            error = "DoConv :1: illegal undefined/null use";
        } else if (const char* suffix = ReadKind(o)) {
            error = std::strcmp(suffix, "undefined value") == 0 ? "DoConv :1: illegal undefined/null use" : nullptr;
            if (error == nullptr) error = kind == VALUE_ARRAY ? "DoConv :1: illegal array use"
                                          : kind == VALUE_PTR ? "DoConv :1: illegal pointer use"
                                                              : "DoConv :1: Malformed variable";
        }
        if (error != nullptr) ExecError(f, error);
    }
    if (source <= VM_STRING && target <= VM_STRING) {
        // A kind error does not end the instruction: the value is still converted by the rules for
        // function arguments, so the stack receives an item where those rules have a result.
        if (error != nullptr) {
            converted = ConvertValue(o.var, target, r);
        } else if (o.type == VM_VARIABLE) {
            if (o.eff == VM_STRING && (target == VM_VARIABLE || target == VM_STRING)) {
                r.String(o.s);
                // Finish releases the Variable and with it the reference it holds. The result
                // therefore needs one of its own, taken before that.
                if (o.s != nullptr) o.s->AddRef();
                converted = true;
            } else {
                converted = Convert(f, o, target, r);
            }
        } else if (o.eff == VM_STRING && (target == VM_VARIABLE || target == VM_STRING)) {
            // The one reference moves to the new item.
            r.String(o.s);
            // With the flag cleared Finish does not release the record, so no count changes while
            // the string moves from the old item to the new one.
            o.ownsString = false;
            converted = true;
        } else {
            converted = Convert(f, o, target, r);
        }
    }
    if (!converted) {
        ExecError(f, "DoConv :: Execution Error");
        // A failed conversion leaves a zero of the target type, which for a Variable is a real 0.
        // A String target gets no item at all, so the source is removed and nothing is pushed.
        if (target <= VM_STRING && target != VM_STRING) r.Zero(target == VM_VARIABLE ? VM_DOUBLE : target);
    }
    // A null record would be passed on in the two branches that hand the string over; an empty one
    // takes its place so that the new Variable has a record.
    if (r.type == VM_STRING && r.s == nullptr && target == VM_VARIABLE) r.s = new ScriptString("");
    Operand none;
    return Finish(f, sp, o, none, r, target == VM_VARIABLE, "DoConv");
}

// --- bitwise and logical ---------------------------------------------------------

namespace vm_operators {

enum class Bits { And, Or, Xor, Shl, Shr };

struct BitsNames {
    const char* name;
    const char* symbol;
    const char* leftNumber;
    const char* rightNumber;
};

// The flag matters for the right shift alone, where it picks between the texts ending in #1 and
// those ending in #2.
BitsNames NamesOf(Bits op, bool unsignedShift) {
    switch (op) {
    case Bits::And:
        return {"DoAnd", "&", "DoAdd - could not convert lhs expr to a number",
                "DoAdd - could not convert rhs expr to a number"};
    case Bits::Or:
        return {"DoOr", "|", "DoOr - could not convert lhs expr to a number",
                "DoOr - could not convert rhs expr to a number"};
    case Bits::Xor:
        return {"DoXor", "^", "DoXor - could not convert lhs expr to a number",
                "DoXor - could not convert rhs expr to a number"};
    case Bits::Shl:
        return {"DoShl", "<<", "DoOr - could not convert lhs expr to a number",
                "DoOr - could not convert rhs expr to a number"};
    case Bits::Shr:
    default:
        if (unsignedShift) {
            return {"DoShr", ">>", "DoOr - could not convert lhs expr to a number #1",
                    "DoOr - could not convert rhs expr to a number #1"};
        }
        return {"DoShr", ">>", "DoOr - could not convert lhs expr to a number #2",
                "DoOr - could not convert rhs expr to a number #2"};
    }
}

// The default stands for exclusive or. Shifts are worked out elsewhere and must not be sent here,
// since they would be taken for one.
int64_t Combine(Bits op, int64_t l, int64_t r) {
    switch (op) {
    case Bits::And: return l & r;
    case Bits::Or: return l | r;
    default: return l ^ r;
    }
}

// A 32-bit shift uses the count modulo 32; a 64-bit shift the low 8 bits of
// the count, every bit shifted out from 64 to 255.
int32_t Shift32(int32_t value, uint32_t count, bool left, bool clearSign) {
    // The mask keeps the shift within what C++ defines for 32 bits, so a count of 33 shifts by 1.
    const uint32_t c = count & 31;
    int32_t r = left ? static_cast<int32_t>(static_cast<uint32_t>(value) << c) : value >> c;
    // Runs after an arithmetic shift and zeroes the top bit alone: -8 by 2 gives -2, whose bits
    // without the sign are 2147483646. It also applies when the count is 0.
    if (!left && clearSign) r &= 0x7FFFFFFF;
    return r;
}

int64_t Shift64(int64_t value, uint32_t count, bool left, bool clearSign) {
    const uint32_t c = count & 0xFF;
    int64_t r = 0;
    // Shifting by 64 or more is undefined in C++, so the outcome is spelled out: a count of 70
    // gives 0 to the left, and to the right -1 for a negative value or 0 otherwise. A count of 256
    // masks to 0 and shifts nothing.
    if (c < 64) r = left ? static_cast<int64_t>(static_cast<uint64_t>(value) << c) : value >> c;
    else r = left ? 0 : (value < 0 ? -1 : 0);
    if (!left && clearSign) r &= 0x7FFFFFFFFFFFFFFFll;
    return r;
}

uint8_t* BitsObject(uint32_t word, uint8_t* sp, VMFrame* f, Bits op) {
    // Bit 15 of the word turns a right shift into the unsigned one. It has no meaning for the
    // other operations.
    const bool unsignedShift = op == Bits::Shr && (word & 0x8000) != 0;
    const BitsNames n = NamesOf(op, unsignedShift);
    ScriptValue right;
    ScriptValue left;
    uint8_t* after = sp;
    if (!PopTwo(f, sp, word, right, left, after, n.name)) return sp;
    if (IsUnset(left)) {
        JS_ThrowReferenceError((std::string("could not find variable before '") + n.symbol + "'").c_str());
        return after;
    }
    if (IsUnset(right)) {
        JS_ThrowReferenceError((std::string("could not find variable after '") + n.symbol + "'").c_str());
        return after;
    }
    uint32_t l = 0;
    uint32_t r = 0;
    // Left is read unsigned for the unsigned right shift alone, so -1 enters it as 4294967295. The
    // other operations read a signed number and keep its bits.
    int rc = ToInt32(left, unsignedShift, l);
    if (rc == 1) JS_ThrowTypeError(n.leftNumber);
    if (rc != 0) return after;
    rc = ToInt32(right, op == Bits::Shr, r);
    if (rc == 1) JS_ThrowTypeError(n.rightNumber);
    if (rc != 0) return after;
    double x = 0;
    switch (op) {
    // Shifts the unsigned bits and then reads the sign back, so 1 << 31 gives -2147483648.
    case Bits::Shl: x = static_cast<int32_t>(l << (r & 31)); break;
    case Bits::Shr:
        // The cast to double gives both arms a signed common type. Without it the signed arm would
        // be converted to unsigned, and -1 >> 0 would come out as 4294967295.
        x = unsignedShift ? static_cast<double>(l >> (r & 31)) : static_cast<int32_t>(l) >> (r & 31);
        break;
    // The two patterns are widened without sign, so the low 32 bits are cut out and read as signed
    // again: -1 & -2 gives -2, not 4294967294.
    default: x = static_cast<int32_t>(static_cast<uint32_t>(Combine(op, l, r))); break;
    }
    ScriptValue result;
    ScriptValue_SetReal(&result, x);
    return PushValue(f, after, result, n.name);
}

// The result item of a typed bitwise instruction, by the operand items
// (a String item read as a real counts as a Double).
enum class Slot { None, Variable, Wide, Int32, Bool };

Slot SlotOf(Bits op, const Operand& l, const Operand& r) {
    // Goes by the item's own type, so a Variable counts as a Variable whatever it holds. A String
    // item whose text did not parse stays a String and finds no partner below.
    auto itemOf = [](const Operand& o) { return o.type == VM_STRING && o.eff == VM_DOUBLE ? VM_DOUBLE : o.type; };
    const int a = itemOf(l);
    const int b = itemOf(r);
    const bool logical = op == Bits::And || op == Bits::Or;
    // Names what may stand opposite a Variable: another Variable, a numeric item or, for And and
    // Or, a raw Bool.
    auto partner = [&](int t) { return t == VM_VARIABLE || Numeric(t) || (logical && t == VM_BOOL); };
    if ((a == VM_VARIABLE && partner(b)) || (b == VM_VARIABLE && partner(a))) return Slot::Variable;
    // Two Int32 items keep the narrow slot; any other numeric pair gets the wide one.
    if (Numeric(a) && Numeric(b)) return a == VM_INT32 && b == VM_INT32 ? Slot::Int32 : Slot::Wide;
    if (a == VM_BOOL && b == VM_BOOL) return Slot::Bool;
    // The raw Double and Bool pair of DoAnd and DoOr pushes an 8-byte Double.
    if (logical && ((a == VM_DOUBLE && b == VM_BOOL) || (a == VM_BOOL && b == VM_DOUBLE))) return Slot::Wide;
    return Slot::None;
}

uint8_t* BitsHandler(uint32_t word, uint8_t* sp, VMFrame* f, Bits op) {
    // Any nonzero mode takes the object path here, while the arithmetic handlers compare against
    // particular modes.
    if (((word >> 8) & 0xF) != 0) return BitsObject(word, sp, f, op);
    const bool clearSign = op == Bits::Shr && (word & 0x8000) != 0;
    const BitsNames n = NamesOf(op, clearSign);
    Operand right;
    Operand left;
    if (!TakeTwo(f, sp, word, right, left, n.name)) return sp;
    // Each operand is read whole, the right-hand one first (as in the
    // arithmetic handlers).
    if (op == Bits::Shl) {
        if (const char* suffix = ReadKind(right)) ExecError(f, std::string("DoShl :: ") + suffix);
    } else {
        KindCheck(f, right, n.name, 1);
    }
    StringAsReal(f, right, StringText(n.name));
    KindCheck(f, left, n.name, 2);
    StringAsReal(f, left, StringText(n.name));
    Result res;
    const int le = left.eff;
    const int re = right.eff;
    if (op == Bits::Shl || op == Bits::Shr) {
        if (Numeric(le) && Numeric(re)) {
            // Truncates to the low 32 bits, and the shift functions mask further. A count of -1
            // therefore acts as 31 on a 32-bit value and as 255 on a 64-bit one.
            const uint32_t count = static_cast<uint32_t>(re == VM_DOUBLE ? Real_TruncToInt64(right.d) : right.l);
            const bool shl = op == Bits::Shl;
            // The operand types set the width. An Int32 shifted by an Int32 or Double uses 32
            // bits, so 1 << 33.0 gives 2; with an Int64 count it uses 64 bits, so 1 << 33 gives
            // 8589934592. A Double on either side makes the result a Double.
            if (le == VM_DOUBLE) {
                res.Double(static_cast<double>(Shift64(Real_TruncToInt64(left.d), count, shl, clearSign)));
            } else if (le == VM_INT32 && re == VM_DOUBLE) {
                res.Double(Shift32(left.i, count, shl, clearSign));
            } else if (le == VM_INT32 && re == VM_INT32) {
                res.Int32(Shift32(left.i, count, shl, clearSign));
            } else if (le == VM_INT64 && re == VM_DOUBLE) {
                res.Double(static_cast<double>(Shift64(left.l, count, shl, clearSign)));
            } else {
                res.Int64(Shift64(left.l, count, shl, clearSign));
            }
        }
    } else if (le == VM_BOOL && re == VM_BOOL) {
        const bool a = left.i != 0;
        const bool b = right.i != 0;
        // Two raw Bools combine by truth value and not by bits, so any nonzero item counts as
        // true, and exclusive or means that the two differ.
        res.Bool(op == Bits::And ? (a && b) : op == Bits::Or ? (a || b) : (a != b));
    } else if (op != Bits::Xor && ((le == VM_DOUBLE && re == VM_BOOL) || (le == VM_BOOL && re == VM_DOUBLE))) {
        const double d = le == VM_DOUBLE ? left.d : right.d;
        const int32_t b = le == VM_BOOL ? left.i : right.i;
        const int64_t t = Real_TruncToInt64(d);
        // The Double is truncated to an integer and the Bool acts on its lowest bit: 6.7 | true
        // gives 7, and 6.7 & true gives 0.
        res.Double(static_cast<double>(op == Bits::And ? (t & static_cast<int64_t>(b)) : (t | (b == 1 ? 1 : 0))));
    } else if (Numeric(le) && Numeric(re)) {
        // An Int32 is already sign-extended in l, so mixed widths combine correctly: 6.9 & 3 works
        // on 6 and 3 and gives 2, stored as a Double.
        const int64_t l = le == VM_DOUBLE ? Real_TruncToInt64(left.d) : left.l;
        const int64_t r = re == VM_DOUBLE ? Real_TruncToInt64(right.d) : right.l;
        const int64_t x = Combine(op, l, r);
        if (le == VM_DOUBLE || re == VM_DOUBLE) res.Double(static_cast<double>(x));
        else if (le == VM_INT32 && re == VM_INT32) res.Int32(Wrap32(x));
        else res.Int64(x);
    }
    // Computed after the strings were read as reals, because SlotOf counts such a String item as a
    // Double.
    const Slot slot = SlotOf(op, left, right);
    if (res.type == kNone) {
        ExecError(f, std::string(n.name) + " :: Execution Error");
        // After an error the slot that a successful operation would have filled gets a zero of its
        // type. Without a slot nothing is pushed.
        switch (slot) {
        case Slot::Variable:
        case Slot::Wide: res.Zero(VM_DOUBLE); break;
        case Slot::Int32: res.Zero(VM_INT32); break;
        case Slot::Bool: res.Zero(VM_BOOL); break;
        case Slot::None: break;
        }
    } else if (slot == Slot::None) {
        // An operation without a result item stores nothing.
        res = Result{};
    }
    return Finish(f, sp, right, left, res, slot == Slot::Variable, n.name);
}

} // namespace vm_operators

uint8_t* DoAnd(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    return BitsHandler(word, sp, f, Bits::And);
}
uint8_t* DoOr(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    return BitsHandler(word, sp, f, Bits::Or);
}
uint8_t* DoXor(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    return BitsHandler(word, sp, f, Bits::Xor);
}
uint8_t* DoShl(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    return BitsHandler(word, sp, f, Bits::Shl);
}
// The one handler of this group for which bit 15 of the word counts: when it is set, the sign bit
// is cleared in typed mode and the shift is unsigned in object mode.
uint8_t* DoShr(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    return BitsHandler(word, sp, f, Bits::Shr);
}

uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    const uint32_t mode = (word >> 8) & 0xF;
    // Mode 1 is the logical not and pushes a raw Bool; mode 2 is the bitwise complement and pushes
    // a real. Other modes go by the item's type below.
    if (mode == 1 || mode == 2) {
        ScriptValue v;
        int size = 0;
        if (!PopValue(f, sp, VM_Type1(word), v, size, "DoNot")) return sp;
        uint8_t* after = sp + size;
        ClearTypes(f, sp, after);
        if (IsUnset(v)) {
            JS_ThrowReferenceError(mode == 1 ? "could not find lhs variable in logical not"
                                             : "could not find lhs variable in binary not");
            return after;
        }
        if (mode == 1) return PushBool(f, after, !JS_ToBoolean(&v), "DoNot");
        uint32_t x = 0;
        const int rc = ToInt32(v, false, x);
        if (rc == 1) JS_ThrowTypeError("Unary ~ could not convert expr to a number");
        if (rc != 0) return after;
        ScriptValue result;
        // The bits are flipped unsigned and then read as signed, so 5 gives -6 and not 4294967290.
        ScriptValue_SetReal(&result, static_cast<int32_t>(~x));
        return PushValue(f, after, result, "DoNot");
    }
    Operand o;
    if (!Read(f, sp, VM_Type1(word), o, "DoNot")) return sp;
    // As in DoNeg, raw items other than strings are overwritten in place, and their type mark and
    // the stack pointer stay as they are.
    switch (o.type) {
    case VM_DOUBLE: {
        const double x = Complement(o.d);
        std::memcpy(sp, &x, 8);
        return sp;
    }
    case VM_FLOAT: {
        const float x = static_cast<float>(~VM_TruncToInt32(o.fl));
        std::memcpy(sp, &x, 4);
        return sp;
    }
    case VM_INT32: {
        const int32_t x = ~o.i;
        std::memcpy(sp, &x, 4);
        return sp;
    }
    case VM_INT64: {
        const int64_t x = ~o.l;
        std::memcpy(sp, &x, 8);
        return sp;
    }
    case VM_BOOL: {
        // A raw Bool is negated by truth value. Flipping its bits would turn 1 into -2, which
        // still counts as true.
        const int32_t x = o.i == 0 ? 1 : 0;
        std::memcpy(sp, &x, 4);
        return sp;
    }
    case VM_STRING: return StringItemToVariable(f, sp, o, "DoNot", Complement);
    case VM_VARIABLE: break;
    default: return sp;
    }
    ScriptValue* v = o.var;
    switch (v->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: v->real = Complement(v->real); break;
    case VALUE_INT32: v->i32 = ~v->i32; break;
    case VALUE_INT64: v->i64 = ~v->i64; break;
    case VALUE_STRING: {
        double x = 0;
        if (!VM_StringOperandToReal(v->str, &x)) {
            ExecError(f, StringText("DoNot"));
            x = 0;
        }
        // The release waits until the text has been parsed and comes before the real takes the
        // place of the string.
        ScriptValue_Release(v);
        v->real = Complement(x);
        v->kind = VALUE_REAL;
        break;
    }
    // Errors in this switch are reported without changing the value, so the Variable stays on the
    // stack as it was.
    case VALUE_ARRAY: ExecError(f, "DoNot :: illegal array use"); break;
    default: ExecError(f, "DoNot :: Malformed variable"); break;
    }
    return sp;
}

// --- comparisons and in ------------------------------------------------------------

namespace vm_operators {

enum class Cls { Double, Float, Int32, Int64, Bool, String, Undefined, None };

struct Compared {
    Cls cls = Cls::None;
    double d = 0;
    // Holds integers, Bools, the raw bits of undefined, and the full 64-bit address of arrays,
    // pointers and objects.
    int64_t l = 0;
    // Borrowed from the operand, so the comparison must be finished before the operands are
    // released.
    const ScriptString* s = nullptr;
};

// The class of a comparison operand. Arrays, pointers and objects compare
// by their whole address: pointers are 64 bits wide here, and their low 32
// bits alone could make two different arrays equal.
Compared ClassOf(VMFrame* f, const Operand& o, int side) {
    Compared c;
    // Goes by the stored type and never calls ReadKind, so kinds that arithmetic refuses, such as
    // arrays, can still be compared.
    switch (o.type) {
    case VM_DOUBLE: c.cls = Cls::Double; c.d = o.d; return c;
    case VM_FLOAT: c.cls = Cls::Float; c.d = o.fl; return c;
    case VM_INT32: c.cls = Cls::Int32; c.l = o.i; return c;
    case VM_INT64: c.cls = Cls::Int64; c.l = o.l; return c;
    case VM_BOOL: c.cls = Cls::Bool; c.l = o.i; return c;
    case VM_STRING: c.cls = Cls::String; c.s = o.s; return c;
    case VM_VARIABLE: break;
    default: return c;
    }
    const ScriptValue* v = o.var;
    switch (v->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: c.cls = Cls::Double; c.d = v->real; break;
    case VALUE_STRING: c.cls = Cls::String; c.s = v->str; break;
    case VALUE_INT32: c.cls = Cls::Int32; c.l = v->i32; break;
    case VALUE_ARRAY:
    case VALUE_PTR:
    // Classed as Int32 so that they follow the integer rules, but l keeps all 64 bits, and
    // TypedCompare subtracts them without narrowing.
    case VALUE_OBJECT: c.cls = Cls::Int32; c.l = v->i64; break;
    case VALUE_INT64: c.cls = Cls::Int64; c.l = v->i64; break;
    case VALUE_UNDEFINED: c.cls = Cls::Undefined; c.l = v->i32; break;
    // Covers unset and null too. The class stays None, so the comparison comes out false except
    // for "not equal".
    default: ExecError(f, side == 1 ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable"); break;
    }
    return c;
}

// A string operand read as a number: a real (R), or a 64-bit integer (I,
// and B as 1 or 0), which integer pairs subtract as it is. For kinds 3 and
// 4 nothing is reported and a failure decides the comparison at once.
bool Reading(const ScriptString* s, char how, bool report, double& out, int64_t& whole) {
    const char* text = TextOf(s);
    bool failed = false;
    switch (how) {
    case 'R': out = VM_StringToReal(text, report, &failed); break;
    case 'I': whole = VM_StringToInt64(text, report, &failed); break;
    default: whole = VM_StringToBool(text, report, &failed) ? 1 : 0; break;
    }
    // Both outputs are zeroed, so a caller that goes on after a reported failure compares against
    // 0.
    if (failed) {
        out = 0;
        whole = 0;
    }
    return !failed;
}

bool Decide(int kind, double d, double e) {
    // A NaN difference makes every comparison false, kind 4 ("not equal") included, which differs
    // from the usual IEEE rule.
    if (std::isnan(d)) return false;
    // d is left minus right and e the tolerance; kinds 1 to 6 are less, less or equal, equal, not
    // equal, greater or equal, greater. With e = 0.01 and d = 0.005 the sides count as equal, so
    // kinds 2, 3 and 5 hold and 1, 4 and 6 do not.
    switch (kind) {
    case 1: return d < -e;
    case 2: return d <= e;
    case 3: return -e <= d && d <= e;
    case 4: return d < -e || d > e;
    case 5: return d >= -e;
    case 6: return d > e;
    default: return false;
    }
}

bool DecideSign(int kind, int c) {
    // Uses the same kind numbers as Decide, but exactly and without a tolerance, since text either
    // matches or does not.
    switch (kind) {
    case 1: return c < 0;
    case 2: return c <= 0;
    case 3: return c == 0;
    case 4: return c != 0;
    case 5: return c >= 0;
    case 6: return c > 0;
    default: return false;
    }
}

int TextOrder(const ScriptString* a, const ScriptString* b) {
    // Looks at the pointers directly, as strcmp must not be given a null. Two missing texts are
    // equal, and a missing one equals an empty one.
    const bool am = a == nullptr || a->text == nullptr;
    const bool bm = b == nullptr || b->text == nullptr;
    if (am || bm) {
        const char* other = am ? TextOf(b) : TextOf(a);
        if (am && bm) return 0;
        return other[0] == 0 ? 0 : 1;
    }
    const int c = std::strcmp(a->text, b->text);
    // strcmp promises a sign and no particular value, so the result is reduced to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool Truthy(const ScriptValue& v) {
    return v.real != 0 || std::isnan(v.real);
}

bool TypedCompare(VMFrame* f, int kind, const Compared& l, const Compared& r) {
    // Equality and inequality do not complain about a string that is no number: the sides simply
    // differ. The ordering kinds report it and go on with 0.
    const bool quiet = kind == 3 || kind == 4;
    // Classes that cannot be compared are not equal, so kind 4 is true and every other kind false.
    const bool incompatibleResult = kind == 4;
    auto infinityRule = [](double a, double b) {
        const double d = a - b;
        // Infinity minus infinity is NaN, which Decide would call unequal to everything. Counting
        // it as 0 makes two infinities of the same sign equal; opposite ones differ by an infinity
        // and need no correction.
        return std::isnan(d) && std::isinf(a) && std::isinf(b) ? 0.0 : d;
    };
    double d = 0;
    double x = 0;
    int64_t whole = 0;
    const Cls a = l.cls;
    const Cls b = r.cls;
    auto intish = [](Cls c) { return c == Cls::Int32 || c == Cls::Int64; };
    if (a == Cls::None || b == Cls::None) return incompatibleResult;
    // Two strings are ordered as text without being read as numbers, so "10" is less than "9".
    if (a == Cls::String && b == Cls::String) return DecideSign(kind, TextOrder(l.s, r.s));
    if (a == Cls::Undefined || b == Cls::Undefined) {
        // Undefined can be compared with undefined alone. This comes before the string branches,
        // so text is not parsed against an undefined value.
        if (a != b) return incompatibleResult;
        d = static_cast<double>(Wrap32(Sub64(l.l, r.l)));
    } else if (b == Cls::String) {
        // The class of the other side decides how the text is read. Integers and Bools use a whole
        // number, which avoids the rounding of a detour through a real.
        const char how = a == Cls::Double || a == Cls::Float ? 'R' : intish(a) ? 'I' : 'B';
        // A failed reading decides at once for kinds 3 and 4. For the others the error is reported
        // and the text counts as 0.
        if (!Reading(r.s, how, !quiet, x, whole) && quiet) return kind == 4;
        if (a == Cls::Double) d = infinityRule(l.d, x);
        else if (a == Cls::Float) d = l.d - x;
        else d = static_cast<double>(Sub64(l.l, whole));
    } else if (a == Cls::String) {
        if (b == Cls::Undefined) return incompatibleResult;
        const char how = b == Cls::Double || b == Cls::Float ? 'R' : intish(b) ? 'I' : 'B';
        if (!Reading(l.s, how, !quiet, x, whole) && quiet) return kind == 4;
        if (b == Cls::Double) d = infinityRule(x, r.d);
        else if (b == Cls::Float) d = x - r.d;
        else d = static_cast<double>(Sub64(whole, r.l));
    } else if (a == Cls::Float || b == Cls::Float) {
        return incompatibleResult;
    } else if (a == Cls::Double && b == Cls::Double) {
        d = infinityRule(l.d, r.d);
    } else if (a == Cls::Double && intish(b)) {
        d = l.d - static_cast<double>(r.l);
    } else if (intish(a) && b == Cls::Double) {
        d = static_cast<double>(l.l) - r.d;
    } else if (a == Cls::Double && b == Cls::Bool) {
        // The difference is truncated before it is judged: 1.5 against true gives 0.5, which
        // becomes 0 and counts as equal.
        d = VM_TruncToInt32(l.d - static_cast<double>(r.l));
    } else if (a == Cls::Bool && b == Cls::Double) {
        d = VM_TruncToInt32(static_cast<double>(l.l) - r.d);
    } else if ((a == Cls::Int64 && b == Cls::Bool) || (a == Cls::Bool && b == Cls::Int64)) {
        return incompatibleResult;
    } else {
        // Left over are Int32 or Int64 pairs, two Bools, and Int32 with Bool. The subtraction is
        // done in 64 bits, so distinct addresses do not cancel out.
        d = static_cast<double>(Sub64(l.l, r.l));
    }
    (void)f;
    // The tolerance applies to the numeric classes. Text pairs and incompatible classes have
    // returned before this point.
    return Decide(kind, d, Math_GetEpsilon());
}

uint8_t* SetObject(uint32_t word, uint8_t* sp, VMFrame* f, int kind) {
    ScriptValue right;
    ScriptValue left;
    uint8_t* after = sp;
    if (!PopTwo(f, sp, word, right, left, after, "DoSet")) return sp;
    // Kinds 7 to 10 are less, greater, less or equal, greater or equal; 11 is "in"; 12 and 13 are
    // loose equality and its negation; 14 and 15 are the strict pair.
    if (kind >= 7 && kind <= 10) {
        if (IsUnset(left) || IsUnset(right)) {
            JS_ThrowReferenceError("could not find lhs variable on assignment");
            return after;
        }
        ScriptValue result;
        // One "less than" test serves all four kinds. Kinds 7 and 10 ask left < right, kinds 8 and
        // 9 ask right < left. The flag passed on keeps the left operand first in evaluation order
        // even when the two are swapped.
        const bool leftFirst = kind == 7 || kind == 10;
        if (JS_AbstractRelational(&result, leftFirst ? &left : &right, leftFirst ? &right : &left, leftFirst) != 0)
            return after;
        const bool defined = result.Kind() != VALUE_UNDEFINED;
        const bool less = defined && result.real == 1.0;
        // Kinds 7 and 8 take the answer as it is, 9 and 10 negate it: 3 <= 3 asks 3 < 3, gets
        // false and answers true. An undefined answer, as with NaN, makes all four false, which a
        // bare negation would not.
        return PushBool(f, after, kind <= 8 ? less : defined && !less, "DoSet");
    }
    if (kind == 11) {
        if (IsUnset(left)) {
            JS_ThrowReferenceError("could not find variable before 'in'");
            return after;
        }
        if (IsUnset(right)) {
            JS_ThrowReferenceError("could not find variable after 'in'");
            return after;
        }
        // The kind is tested before the pointer is used, and a null object is refused as well.
        if (right.Kind() != VALUE_OBJECT || right.obj == nullptr) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
            return after;
        }
        ScriptValue name;
        // Property names are strings, so the left side is converted first: 0 in an object looks
        // for the property "0".
        const int rc = F_JS_ToString(&name, &left);
        if (rc == 1) JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
        if (rc != 0) return after;
        const bool has = JS_HasProperty(right.obj, TextOf(name.Kind() == VALUE_STRING ? name.str : nullptr));
        return PushBool(f, after, has, "DoSet");
    }
    const bool strict = kind >= 14;
    if (IsUnset(left)) {
        JS_ThrowReferenceError(strict ? "could not find variable before '==='/'!=='"
                                      : "could not find variable before comparison");
        return after;
    }
    if (IsUnset(right)) {
        JS_ThrowReferenceError(strict ? "could not find variable after '==='/'!=='"
                                      : "could not find variable after comparison");
        return after;
    }
    if (strict) {
        // Strict equality converts nothing and so has no failure code. The loose test below can
        // run conversions and must be checked for one.
        const bool same = JS_StrictEquality(&left, &right);
        return PushBool(f, after, kind == 14 ? same : !same, "DoSet");
    }
    ScriptValue result;
    if (JS_AbstractEquality(&result, &left, &right) != 0) return after;
    const bool equal = Truthy(result);
    return PushBool(f, after, kind == 12 ? equal : !equal, "DoSet");
}

} // namespace vm_operators

uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    using namespace vm_operators;
    const int kind = static_cast<int>((word >> 8) & 0xF);
    // Kinds from 7 up are the object-mode comparisons. The typed ones below use 1 to 6, and kind 0
    // answers false.
    if (kind >= 7) return SetObject(word, sp, f, kind);
    Operand right;
    Operand left;
    if (!TakeTwo(f, sp, word, right, left, "DoSet")) return sp;
    // Right is classified first, so its "malformed" error is told first. Both results borrow from
    // the operands, which stay alive until the comparison is done.
    const Compared r = ClassOf(f, right, 1);
    const Compared l = ClassOf(f, left, 2);
    const bool b = kind == 0 ? false : TypedCompare(f, kind, l, r);
    Result res;
    res.Bool(b);
    uint8_t* after = sp + right.size + left.size;
    if (after - sp < 8) {
        // Operands of no size leave no room in place: the Bool is pushed.
        Release(right);
        Release(left);
        ClearTypes(f, sp, after);
        return PushBool(f, after, b, "DoSet");
    }
    // The result is a raw Bool even when both operands were Variables, unlike in the arithmetic
    // handlers.
    return Finish(f, sp, right, left, res, false, "DoSet");
}
