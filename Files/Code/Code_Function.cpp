// The built-in function registry: registration, look-up by name and the
// resolution of callable names into one id space.
//
// Must stay true: entries keep their index and contents when the table
// grows (it grows by 500 entries through the memory manager); searches by
// name return the first entry of a name; nothing here writes past an
// entry's 64-byte name.
#include "Files/Code/Code_Function.h"

#include <cstring>

#include "Files/Code/Code_Args.h"
#include "Platform/MemoryManager.h"

bool g_CompiledCodeMode = true;

namespace {

constexpr int32_t kGrowth = 500;
constexpr const char* kFunctionTag = "Files/Code/Code_Function";

BuiltinFunction* g_table = nullptr;
int32_t g_functionCount = 0;
int32_t g_capacity = 0;

Builtin_NameFinder g_scriptFinder = nullptr;
Builtin_NameFinder g_extensionFinder = nullptr;

// Arguments of up to this many values are copied into a block on the stack.
constexpr int kInlineArguments = 16;

} // namespace

// Calls whose index is not a table index: scripts that took a built-in's
// name, and names that were never resolved (Code_Call.cpp).
ScriptValue& Builtin_CallOutsideTable(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      int32_t index, const char* name, ScriptValue** args);

ScriptValue& Builtin_CallNamed(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                               int32_t index, const char* name, ScriptValue** args) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(g_functionCount) || argc < 0)
        return Builtin_CallOutsideTable(self, other, result, argc, index, name, args);
    BuiltinFunction& entry = g_table[index];
    // The built-in reads the caller's values in place: plain 16-byte copies,
    // no reference taken or dropped.
    alignas(ScriptValue) unsigned char inlineBlock[kInlineArguments * sizeof(ScriptValue)];
    unsigned char* block = inlineBlock;
    if (argc > kInlineArguments)
        block = static_cast<unsigned char*>(
            MemoryManager::Allocate(sizeof(ScriptValue) * static_cast<size_t>(argc), kFunctionTag, __LINE__, false));
    for (int i = 0; i < argc; ++i)
        memcpy(block + sizeof(ScriptValue) * static_cast<size_t>(i), args[i], sizeof(ScriptValue));
    if (result.NeedsRelease()) ScriptValue_Release(&result);
    result.i64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
    const void* previous = Builtin_GetCurrent();
    Builtin_SetCurrent(&entry);
    entry.callback(result, self, other, argc, reinterpret_cast<ScriptValue*>(block));
    Builtin_SetCurrent(previous);
    if (block != inlineBlock) MemoryManager::Release(block);
    return result;
}

ScriptValue& Builtin_CallByIndex(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                 int32_t index, ScriptValue** args) {
    return Builtin_CallNamed(self, other, result, argc, index, nullptr, args);
}

bool Builtin_Register(const char* name, BuiltinCallback callback, int32_t argumentCount) {
    if (name == nullptr) return false;
    const size_t length = strnlen(name, kBuiltinNameSize);
    if (length == 0 || length >= static_cast<size_t>(kBuiltinNameSize)) return false;
    if (g_functionCount == g_capacity) {
        g_capacity += kGrowth;
        g_table = static_cast<BuiltinFunction*>(MemoryManager::Resize(
            g_table, sizeof(BuiltinFunction) * static_cast<size_t>(g_capacity), kFunctionTag, 71));
    }
    BuiltinFunction& entry = g_table[g_functionCount];
    memset(entry.name, 0, sizeof entry.name);
    memcpy(entry.name, name, length);
    entry.callback = callback;
    entry.argumentCount = argumentCount;
    ++g_functionCount;
    return true;
}

int32_t Builtin_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_functionCount; ++i)
        if (strcmp(g_table[i].name, name) == 0) return i;
    return -1;
}

void Builtin_ReplaceCallback(const char* name, BuiltinCallback callback) {
    const int32_t index = Builtin_FindByName(name);
    if (index >= 0) g_table[index].callback = callback;
}

bool Builtin_GetEntry(int32_t index, BuiltinFunction** entry, BuiltinCallback* callback,
                      int32_t* argumentCount) {
    if (index < 0 || index >= g_functionCount) return false;
    if (entry) *entry = &g_table[index];
    if (callback) *callback = g_table[index].callback;
    if (argumentCount) *argumentCount = g_table[index].argumentCount;
    return true;
}

void Builtin_Clear() {
    MemoryManager::Release(g_table);
    g_table = nullptr;
    g_functionCount = 0;
    g_capacity = 0;
}

int32_t Builtin_Count() {
    return g_functionCount;
}

int32_t Builtin_Capacity() {
    return g_capacity;
}

BuiltinFunction* Builtin_Entry(int32_t index) {
    return (index >= 0 && index < g_functionCount) ? &g_table[index] : nullptr;
}

void Builtin_SetScriptFinder(Builtin_NameFinder finder) {
    g_scriptFinder = finder;
}

void Builtin_SetExtensionFinder(Builtin_NameFinder finder) {
    g_extensionFinder = finder;
}

bool Builtin_ResolveName(const char* name, int32_t* id) {
    *id = -1;
    if (name == nullptr || name[0] == '\0') return false;
    if (g_scriptFinder) {
        const int32_t script = g_scriptFinder(name);
        if (script >= 0) {
            *id = kCallableScriptBase + script;
            return true;
        }
    }
    if (g_extensionFinder) {
        const int32_t extension = g_extensionFinder(name);
        if (extension >= 0) {
            *id = kCallableExtensionBase + extension;
            return true;
        }
    }
    if (!g_CompiledCodeMode && strcmp(name, "script_execute") == 0) {
        *id = kCallableScriptExecute;
        return true;
    }
    const int32_t index = Builtin_FindByName(name);
    if (index < 0) return false;
    *id = index;
    return true;
}
