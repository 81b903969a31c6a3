// Argument fetchers of the built-in functions and the current built-in.
//
// What must stay true:
//  - each message names the current built-in, the argument counted from 1
//    and the argument's kind name, with the exact text of its fetcher;
//  - a string that begins with a decimal digit, and any object, goes through
//    the number conversion first; a string that does not is a bad kind;
//  - texts made for Arg_GetString live in the per-frame scratch area.
#include "engine/Code/Code_Args.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Print.h"

const void* g_BuiltinCurrent = nullptr;

namespace {

uint32_t Low32(int64_t n) {
    return static_cast<uint32_t>(static_cast<uint64_t>(n));
}

void BadKind(const ScriptValue* arg, int32_t index, const char* expecting) {
    VM_Error("%s argument %d incorrect type (%s) expecting a %s", Builtin_CurrentName(), index + 1,
             ScriptValue_KindName(arg), expecting);
}

bool BeginsWithDigit(const ScriptValue* arg) {
    const ScriptString* str = arg->str;
    return str != nullptr && str->text != nullptr && str->text[0] >= '0' && str->text[0] <= '9';
}

// Outcome of reading a numeric argument: either a number to finish with, or
// the fetcher's fallback.
enum class NumberRead { Number, Int32, Int64, Bad, Failed };

struct Numeric {
    NumberRead how;
    double real;
    int64_t integer;
};

// Reads the kinds that every numeric fetcher (real, float, the integers)
// accepts. Digit-led strings and objects go through the number conversion;
// when that cannot convert, the number is NaN; when an exception is pending
// the fetcher gives up quietly and lets it travel.
Numeric ReadNumeric(const ScriptValue* arg) {
    switch (arg->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        return {NumberRead::Number, arg->real, 0};
    case VALUE_INT32:
        return {NumberRead::Int32, 0.0, arg->i32};
    case VALUE_INT64:
        return {NumberRead::Int64, 0.0, arg->i64};
    case VALUE_STRING:
        if (!BeginsWithDigit(arg)) return {NumberRead::Bad, 0.0, 0};
        [[fallthrough]];
    case VALUE_OBJECT: {
        ScriptValue number;
        int status = Conversions_ToNumber(&number, arg);
        double x = std::numeric_limits<double>::quiet_NaN();
        if (status == 0 && (number.Kind() == VALUE_REAL || number.Kind() == VALUE_BOOL)) x = number.real;
        ScriptValue_Free(&number);
        if (status != 0 && status != 1) return {NumberRead::Failed, 0.0, 0};
        return {NumberRead::Number, x, 0};
    }
    default:
        return {NumberRead::Bad, 0.0, 0};
    }
}

double NumericToReal(const Numeric& n) {
    if (n.how == NumberRead::Number) return n.real;
    return static_cast<double>(n.integer);
}

} // namespace

const char* Builtin_CurrentName() {
    // A built-in's table entry begins with its name text itself.
    if (g_BuiltinCurrent == nullptr) return "";
    return static_cast<const char*>(g_BuiltinCurrent);
}

bool Arg_ReadBool(const ScriptValue* args, int32_t index) {
    const ScriptValue* arg = &args[index];
    switch (arg->Kind()) {
    case VALUE_REAL:
        return arg->real > 0.5;
    case VALUE_BOOL:
        return arg->real != 0.0;
    case VALUE_INT32:
        return arg->i32 > 0;
    case VALUE_INT64:
        return arg->i64 > 0;
    case VALUE_UNDEFINED:
        return false;
    default:
        BadKind(arg, index, "Number (KKGB)");
        return false;
    }
}

double Arg_ReadReal(const ScriptValue* args, int32_t index) {
    return Arg_GetRealAt(&args[index], index);
}

double Arg_GetRealAt(const ScriptValue* arg, int32_t index) {
    Numeric n = ReadNumeric(arg);
    if (n.how == NumberRead::Failed) return 0.0;
    if (n.how == NumberRead::Bad) {
        BadKind(arg, index, "Number (KKGR)");
        return 0.0;
    }
    return NumericToReal(n);
}

float Arg_GetFloat(const ScriptValue* args, int32_t index) {
    Numeric n = ReadNumeric(&args[index]);
    if (n.how == NumberRead::Failed) return 0.0f;
    if (n.how == NumberRead::Bad) {
        BadKind(&args[index], index, "Number (KKGF)");
        return 0.0f;
    }
    return static_cast<float>(NumericToReal(n));
}

int32_t Arg_ReadInt32(const ScriptValue* args, int32_t index) {
    const ScriptValue* arg = &args[index];
    Numeric n = ReadNumeric(arg);
    switch (n.how) {
    case NumberRead::Failed:
        return 0;
    case NumberRead::Bad:
        BadKind(arg, index, "Number (KKGI32)");
        return 0;
    case NumberRead::Int32:
    case NumberRead::Int64:
        return static_cast<int32_t>(Low32(n.integer));
    case NumberRead::Number:
        break;
    }
    bool converted = arg->Kind() == VALUE_STRING || arg->Kind() == VALUE_OBJECT;
    if (converted && std::isnan(n.real)) {
        if (arg->Kind() == VALUE_STRING) {
            VM_Error("%s argument %d unable to convert to integer from provided string (%s), result is nan",
                     Builtin_CurrentName(), index + 1, arg->str->text);
        } else {
            VM_Error("%s argument %d unable to convert to integer, result is nan", Builtin_CurrentName(),
                     index + 1);
        }
        return 0;
    }
    return static_cast<int32_t>(Low32(Real_TruncToInt64(n.real)));
}

uint32_t Arg_GetUInt32(const ScriptValue* args, int32_t index) {
    Numeric n = ReadNumeric(&args[index]);
    switch (n.how) {
    case NumberRead::Failed:
        return 0;
    case NumberRead::Bad:
        BadKind(&args[index], index, "Number (KKGU32)");
        return 0;
    case NumberRead::Int32:
    case NumberRead::Int64:
        return Low32(n.integer);
    case NumberRead::Number:
        break;
    }
    // Negative reals go through a signed integer; both ways leave the low
    // 32 bits of the truncated value.
    return Low32(Real_TruncToInt64(n.real));
}

int64_t Arg_GetInt64(const ScriptValue* args, int32_t index) {
    Numeric n = ReadNumeric(&args[index]);
    switch (n.how) {
    case NumberRead::Failed:
        return 0;
    case NumberRead::Bad:
        BadKind(&args[index], index, "Number");
        return 0;
    case NumberRead::Int32:
    case NumberRead::Int64:
        return n.integer;
    case NumberRead::Number:
        break;
    }
    return Real_TruncToInt64(n.real);
}

void* Arg_GetPtr(const ScriptValue* args, int32_t index) {
    const ScriptValue* arg = &args[index];
    switch (arg->Kind()) {
    case VALUE_REAL:
        return reinterpret_cast<void*>(static_cast<intptr_t>(Real_TruncToInt64(arg->real)));
    case VALUE_INT32:
        return reinterpret_cast<void*>(static_cast<intptr_t>(arg->i32));
    case VALUE_INT64:
        return reinterpret_cast<void*>(static_cast<intptr_t>(arg->i64));
    case VALUE_PTR:
        return arg->ptr;
    default:
        BadKind(arg, index, "Number or Pointer");
        return reinterpret_cast<void*>(static_cast<intptr_t>(-1));
    }
}

const char* Arg_GetString(const ScriptValue* args, int32_t index) {
    const ScriptValue* arg = &args[index];
    switch (arg->Kind()) {
    case VALUE_STRING:
        if (arg->str == nullptr || arg->str->text == nullptr) return CString_Empty();
        return arg->str->text;
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64: {
        char* printed = ScriptValue_PrintToBlock(arg, 16);
        size_t n = std::strlen(printed) + 1;
        char* text = TempStrings_Alloc(n);
        std::memcpy(text, printed, n);
        CString_Free(printed);
        return text;
    }
    default:
        BadKind(arg, index, "String (KKGS)");
        return "";
    }
}

void Arg_GetInt32s(const ScriptValue* args, int32_t from, int32_t count, int32_t* out) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = Arg_GetInt32(args, from + i);
}

void Arg_GetFloats(const ScriptValue* args, int32_t from, int32_t count, float* out) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = Arg_GetFloat(args, from + i);
}
