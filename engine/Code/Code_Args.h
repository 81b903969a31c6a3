// Argument fetchers of the built-in functions and the current built-in.
//
// What must stay true:
//  - every message names the current built-in, the argument counted from 1
//    and the argument's kind name, with the exact texts of the runtime;
//  - after a message (errors captured) the documented fallback is returned;
//  - the inline readers below take only the kinds whose answer needs no
//    conversion and no message (a real in range, an int32, ...) and hand
//    every other argument to the full reader, so both give the same answer.
#pragma once

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Code/ScriptValue.h"

// The table entry of the running built-in; its first field is the built-in's
// name text itself (64 bytes, Code_Function.h). The call path sets it for the
// duration of each call and restores the previous one afterwards. Null when
// none runs.
extern const void* g_BuiltinCurrent;
inline void Builtin_SetCurrent(const void* entry) {
    g_BuiltinCurrent = entry;
}
inline const void* Builtin_GetCurrent() {
    return g_BuiltinCurrent;
}
// The running built-in's name, or "" when none runs.
const char* Builtin_CurrentName();

// The full readers, for every kind.
bool Arg_ReadBool(const ScriptValue* args, int32_t index);
double Arg_ReadReal(const ScriptValue* args, int32_t index);
int32_t Arg_ReadInt32(const ScriptValue* args, int32_t index);

inline bool Arg_GetBool(const ScriptValue* args, int32_t index) {
    const ScriptValue& arg = args[index];
    if ((arg.kind & KIND_MASK) == VALUE_REAL) return arg.real > 0.5;
    return Arg_ReadBool(args, index);
}
inline double Arg_GetReal(const ScriptValue* args, int32_t index) {
    const ScriptValue& arg = args[index];
    const uint32_t kind = arg.kind & KIND_MASK;
    if (kind == VALUE_REAL || kind == VALUE_BOOL) return arg.real;
    if (kind == VALUE_INT32) return static_cast<double>(arg.i32);
    return Arg_ReadReal(args, index);
}
// The same for an argument that is not in an array of arguments (the direct
// calls of compiled code hand over pointers): `index` only names it.
double Arg_GetRealAt(const ScriptValue* arg, int32_t index);
float Arg_GetFloat(const ScriptValue* args, int32_t index);
// Arguments from .. from + count - 1 into out, each read before the next:
// of two that hold no number the earlier is the one reported. (Fetched
// inside one call's argument list they would be read in the compiler's
// order, which for g++ is last to first.)
void Arg_GetInt32s(const ScriptValue* args, int32_t from, int32_t count, int32_t* out);
void Arg_GetFloats(const ScriptValue* args, int32_t from, int32_t count, float* out);
// A real is truncated toward zero; one that an int32 holds is read here.
inline int32_t Arg_GetInt32(const ScriptValue* args, int32_t index) {
    const ScriptValue& arg = args[index];
    const uint32_t kind = arg.kind & KIND_MASK;
    // One branch on the common path: the payload reads as a double whatever
    // the kind, so the kind and range tests are combined without jumps.
    const bool number = (kind == VALUE_REAL) | (kind == VALUE_BOOL);
#if defined(__SSE2__)
    // The truncation to 64 bits gives the "indefinite" value for NaN and
    // what it cannot hold, so the range test is one compare of the result.
    const int64_t whole = _mm_cvttsd_si64(_mm_set_sd(arg.real));
    if (__builtin_expect(number & (static_cast<uint64_t>(whole) + 0x80000000u <= 0xFFFFFFFFu), 1))
        return static_cast<int32_t>(whole);
#else
    if (__builtin_expect(number & (arg.real > -2147483649.0) & (arg.real < 2147483648.0), 1))
        return static_cast<int32_t>(arg.real);
#endif
    if (kind == VALUE_INT32) return arg.i32;
    return Arg_ReadInt32(args, index);
}
uint32_t Arg_GetUInt32(const ScriptValue* args, int32_t index);
int64_t Arg_GetInt64(const ScriptValue* args, int32_t index);
// Pointers keep all 64 bits. Fallback after an error: (void*)-1.
void* Arg_GetPtr(const ScriptValue* args, int32_t index);
// A string argument gives its own text (valid as long as the argument);
// anything else is printed into the per-frame scratch area.
const char* Arg_GetString(const ScriptValue* args, int32_t index);
