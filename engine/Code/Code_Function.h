// The built-in function registry: every native routine that game code can
// call by name is entered once, at start-up, and is known afterwards by its
// position in the table (its built-in index). Compiled code resolves names
// to indices once, at load, and calls by index (Builtin_CallByIndex).
//
// Must stay true: indices never change once game code is linked; entries
// are only removed all at once (Builtin_Clear); a name is at most 63 bytes
// and is stored in the entry itself, so the entry's address is its name
// text (the current built-in and the interpreter's call-stack records rely
// on that).
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Builtin.h"

constexpr int kBuiltinNameSize = 64;

struct BuiltinFunction {
    char name[kBuiltinNameSize];
    BuiltinCallback callback;
    // -1 means any number of arguments.
    int32_t argumentCount;
};

// Ids of the callable-name space that Builtin_ResolveName answers.
constexpr int32_t kCallableScriptBase = 100000;
constexpr int32_t kCallableExtensionBase = 500000;
constexpr int32_t kCallableScriptExecute = 499999;

// The runner-wide switch saying that game code runs as compiled functions;
// on in this system.
extern bool g_CompiledCodeMode;

// Appends an entry. A null name, or one of 64 bytes or more, is refused
// (false) and registers nothing.
bool Builtin_Register(const char* name, BuiltinCallback callback, int32_t argumentCount);
// Replaces the callback of the first entry of that name; unknown names
// change nothing.
void Builtin_ReplaceCallback(const char* name, BuiltinCallback callback);
// For 0 <= index < count writes the three outputs and answers true;
// otherwise leaves them as they were and answers false. Any output may be
// null.
bool Builtin_GetEntry(int32_t index, BuiltinFunction** entry, BuiltinCallback* callback,
                      int32_t* argumentCount);
// Empties the table: count and capacity become 0. The block and its name
// index stay for the process, so registering the same entries again in the
// same order (the next game start) copies and hashes no name.
void Builtin_Clear();
int32_t Builtin_Count();
int32_t Builtin_Capacity();
// The entry at index, or null outside the table.
BuiltinFunction* Builtin_Entry(int32_t index);
// First entry of exactly that name, or -1.
int32_t Builtin_FindByName(const char* name);
// With the name's VarName_HashOf already made (the index files names under
// that hash).
int32_t Builtin_FindByNameHashed(const char* name, int32_t hash);
// The entry the name index files the name under (-1 for none), whether or
// not that entry is below the count now; Builtin_FindByNameHashed is it
// when it is. While Builtin_NameIndexVersion stays the same, a name's
// indexed entry does too (emptying the table and registering the same
// entries again changes neither), so it may be kept across game starts.
int32_t Builtin_IndexedEntry(const char* name, int32_t hash);
uint64_t Builtin_NameIndexVersion();
// Scripts, then extension functions, then (bytecode mode only)
// "script_execute", then the built-in table. id is -1 for an unknown name.
bool Builtin_ResolveName(const char* name, int32_t* id);
// Builtin_ResolveName with the name's VarName_HashOf.
bool Builtin_ResolveNameHashed(const char* name, int32_t hash, int32_t* id);
// Builtin_ResolveNameHashed with the name's Builtin_IndexedEntry, taken
// while the version was what it is now.
bool Builtin_ResolveNameIndexed(const char* name, int32_t indexed, int32_t* id);

// Hooks through which the resolution asks the resource loader for scripts
// and extension functions by name (index or -1). Unset hooks find nothing.
using Builtin_NameFinder = int32_t (*)(const char* name);
void Builtin_SetScriptFinder(Builtin_NameFinder finder);
void Builtin_SetExtensionFinder(Builtin_NameFinder finder);

// The table as the inline call path reads it (entries and their count);
// only the registry writes these.
extern BuiltinFunction* g_BuiltinTable;
extern int32_t g_BuiltinCount;

// Runs an entry's callback with the entry as the current built-in, restored
// on every way out.
inline void Builtin_Invoke(BuiltinFunction& entry, ScriptValue& result, CInstance* self, CInstance* other,
                           int argc, ScriptValue* args) {
    struct CurrentScope {
        const void* previous;
        ~CurrentScope() { Builtin_SetCurrent(previous); }
    } scope{Builtin_GetCurrent()};
    Builtin_SetCurrent(&entry);
    entry.callback(result, self, other, argc, args);
}

// The argument block a built-in reads its arguments from is laid with the
// caller's values as raw 16-byte copies, which a value of a plain kind (a
// number, an object, undefined) is whole: releasing it drops nothing and
// copying it claims nothing. A text, an array, an iterator or an owned
// pointer is not: a built-in that released such an argument would drop the
// caller's reference, and one that kept an array nobody owned would make
// the block's cell its owner, gone when the call returns. Such cells
// become counted copies for the call and are let go after it.
//
// The callers lay the block and OR the whole kind words together as they
// go (`kinds`, or any number that is 0 exactly when they all are; see
// Builtin_LayValues): a block
// of reals alone (kind words 0), nearly every call the game makes, is
// handed over as it was laid with no further look at it, which keeps the
// hottest call paths as short as they were. Any other block is looked at
// cell by cell (Builtin_InvokeCounted), and one that holds no record after
// all is handed over as it was too.
void Builtin_InvokeCounted(BuiltinFunction& entry, ScriptValue& result, CInstance* self, CInstance* other,
                           int argc, ScriptValue* block);
inline void Builtin_InvokeBlock(BuiltinFunction& entry, ScriptValue& result, CInstance* self,
                                CInstance* other, int argc, ScriptValue* block, uint32_t kinds) {
    if (kinds != 0) [[unlikely]] {
        Builtin_InvokeCounted(entry, result, self, other, argc, block);
        return;
    }
    Builtin_Invoke(entry, result, self, other, argc, block);
}

#if defined(__SSE2__)
// One value of Builtin_LayValues: copied through a vector register, which
// is ORed into what was laid so far.
inline __m128i Builtin_LayValue(unsigned char* cell, const ScriptValue& value, __m128i laid) {
    const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), bits);
    return _mm_or_si128(laid, bits);
}
#endif

// Lays the values side by side into a block of 16 bytes a value as raw
// copies, and answers 0 exactly when every kind word is 0. The values pass
// through vector registers as they are copied, and the top lane of their OR,
// the kind words, is tested there, which adds no load to the copy.
template <typename... Values> inline uint32_t Builtin_LayValues(void* block, const Values&... values) {
    auto* bytes = static_cast<unsigned char*>(block);
#if defined(__SSE2__)
    __m128i laid = _mm_setzero_si128();
    size_t at = 0;
    ((laid = Builtin_LayValue(bytes + at, values, laid), at += sizeof(ScriptValue)), ...);
    const int zeroLanes = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(laid, _mm_setzero_si128())));
    return (zeroLanes & 8) != 0 ? 0u : 1u;
#else
    size_t at = 0;
    ((std::memcpy(bytes + at, static_cast<const void*>(&values), sizeof(ScriptValue)),
      at += sizeof(ScriptValue)),
     ...);
    return (values.kind | ...);
#endif
}

// Calls the built-in at index with (self, other, argc, args): the arguments
// are laid into one block (Builtin_InvokeBlock), result is released and
// made undefined, and the current built-in is the entry for the duration.
// An index outside the table raises a runtime error naming the call
// instead of reading outside it. Builtin_CallNamed is the same
// for a call site known by its name (its link cell), which the error of an
// unresolved call names.
ScriptValue& Builtin_CallNamed(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                               int32_t index, const char* name, ScriptValue** args);
inline ScriptValue& Builtin_CallByIndex(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                        int32_t index, ScriptValue** args) {
    return Builtin_CallNamed(self, other, result, argc, index, nullptr, args);
}
// The entry of the running built-in (Builtin_SetCurrent, Code_Args.h).
