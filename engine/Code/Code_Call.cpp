// Built-in calls outside the table, debug_get_callstack, the native stack
// guard, code entries and the code table, and the objects made for calls.
//
// Must stay true: an index that is not a built-in's is never used to read
// the table; debug_get_callstack lists the innermost function first; the
// stack guard ends the process before the native stack runs out.
#include "engine/Code/Code_Call.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Debug/Profiler.h"
#include "base/ProcessExit.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/KKObjectBase.h"
#include "base/SlotBlocks.h"

// Binds code entries to the compiled function or bytecode they run, and serves calls that the
// built-in table cannot answer. A CCode looks up both forms once, in its constructor, so they must
// be loaded before CodeTable_Add makes the entry. Code_Dispatch later runs an entry, preferring
// the compiled function. Entries with a non-negative index also join a linked list, which their
// destructor leaves. The remaining functions trace script calls, turn the call stack into an
// array, stop the process when native stack runs low, and make objects for calls.
bool g_TraceScriptCalls = false;

void Script_TraceCall(const char* name) {
    g_ReleaseConsole->Output("script call = %s\n", name != nullptr ? name : "<unknown>");
}

// Searches the compiled function table linearly and stops at the first match that has a name.
// Without a match the name stays null and prints as "<unknown>".
void Script_TraceCompiledCall(const void* function) {
    const char* name = nullptr;
    if (const CompiledCodeInfo* info = CompiledCode_Info(); info != nullptr && info->functions != nullptr)
        for (int32_t i = 0; i < info->compiledFunctionCount && name == nullptr; ++i)
            if (info->functions[i].function == function) name = info->functions[i].name;
    constexpr char kPrefix[] = "vsl_Script_";
    // sizeof counts the terminating zero, so 1 is taken off to compare and skip 11 characters:
    // "vsl_Script_hurt" prints as "hurt", while a name with another prefix prints whole.
    if (name != nullptr && std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0) name += sizeof kPrefix - 1;
    Script_TraceCall(name);
}

namespace {

Builtin_ScriptCaller g_scriptCaller = nullptr;

// Head of the list threaded through CCode::link and previousLink. It owns nothing: table entries
// are destroyed by CodeTable_Clear.
CCode* g_codeList = nullptr;
int32_t g_codeListCount = 0;
int32_t g_codeEntryCount = 0;
bool g_executionOff = false;

// Only this array of pointers moves when the table grows. The records stay where they were built,
// which the list's links rely on.
CCode** g_codeTable = nullptr;
int32_t g_codeTableCount = 0;
int32_t g_codeTableCapacity = 0;

// The table's code records, made in blocks that double up to a limit and
// destroyed in place when the table is cleared.
struct CodeRecordSlot {
    // Raw bytes with CCode's alignment, so taking a slot runs no constructor; CodeTable_Add builds
    // the record in it with placement new.
    alignas(CCode) unsigned char bytes[sizeof(CCode)];
};
SlotBlocks<CodeRecordSlot, 128, 4096> g_codeRecordBlocks;

void* CodeRecordStorage() {
    return g_codeRecordBlocks.Next().bytes;
}

// Lowest address a script frame may reach; found on first use.
uintptr_t g_stackLimit = 0;
// Changing this alone has no effect once g_stackLimit is computed; Stack_SetGuardMargin also
// resets the limit.
size_t g_guardMargin = 256 * 1024;

uintptr_t StackLow() {
    // Queried once and then kept. If the query fails, the address stays null and the low end
    // counts as 0.
    static uintptr_t low = [] {
        pthread_attr_t attr;
        void* address = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &address, &size);
            pthread_attr_destroy(&attr);
        }
        return reinterpret_cast<uintptr_t>(address);
    }();
    return low;
}

} // namespace

void Builtin_SetScriptCaller(Builtin_ScriptCaller caller) {
    g_scriptCaller = caller;
}

ScriptValue& Builtin_CallOutsideTable(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      int32_t index, const char* name, ScriptValue** args) {
    // Script indices start at kCallableScriptBase, so with a base of 100000 index 100012 asks for
    // script 12. A missing caller, a negative argc or a false answer falls through to the error.
    if (index >= kCallableScriptBase && index < kCallableScriptExecute && argc >= 0 &&
        g_scriptCaller != nullptr &&
        g_scriptCaller(index - kCallableScriptBase, self, other, result, argc, args))
        return result;
    // The old value is released before it is overwritten, and undefined is set before the error is
    // raised, so a captured error still leaves the caller a valid result.
    ScriptValue_Release(&result);
    ScriptValue_SetUndefined(&result);
    if (name != nullptr)
        VM_Error("Unable to call function %s: it is not a built-in function (index %d of %d)", name, index,
                 Builtin_Count());
    else
        VM_Error("Unable to call built-in function index %d (the table has %d)", index, Builtin_Count());
    return result;
}

void F_DebugGetCallstack(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // The count fixes the row's size before it is filled, so the second walk must meet the same
    // records. Two active functions give three elements: the inner name, the outer name and 0.
    int32_t n = 0;
    for (const CallStackRecord* r = CallStack_Head(); r != nullptr; r = r->previous)
        ++n;
    // One row of n + 1 elements, built directly: an index past 32,000 would
    // name a second row.
    ScriptValue_Release(&result);
    ScriptArray* array = ScriptArray_Create(&result);
    array->rows = static_cast<ScriptArrayRow*>(MM_ALLOC(sizeof(ScriptArrayRow), "Files/Code/Code_Call"));
    array->rowCount = 1;
    array->rows[0].count = n + 1;
    // Zeroed elements are the real 0, which the last one stays.
    array->rows[0].elements = static_cast<ScriptValue*>(
        MM_ALLOC(sizeof(ScriptValue) * static_cast<size_t>(n + 1), "Files/Code/Code_Call"));
    result.arr = array;
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    ScriptValue* element = array->rows[0].elements;
    for (const CallStackRecord* r = CallStack_Head(); r != nullptr; r = r->previous, ++element) {
        // The first call only measures, as snprintf does with size 0. The second gets one byte
        // more for the terminator, which lands on the string's own closing zero.
        std::string text(static_cast<size_t>(CallStack_RecordText(r, nullptr, 0)), '\0');
        CallStack_RecordText(r, text.data(), text.size() + 1);
        ScriptValue_SetString(element, text.c_str());
    }
}

size_t Stack_Remaining() {
    // The address of a local stands for the current stack depth. The stack grows downward, so the
    // distance to its low end is what is left.
    char probe = 0;
    const uintptr_t here = reinterpret_cast<uintptr_t>(&probe);
    const uintptr_t low = StackLow();
    return here > low ? here - low : 0;
}

void Stack_SetGuardMargin(size_t bytes) {
    g_guardMargin = bytes;
    // Zero means not yet computed, so the next Stack_Guard derives the limit from the new margin.
    g_stackLimit = 0;
}

void Stack_Guard(const char* name) {
    char probe = 0;
    // With a low end of 0x10000000 and the default margin of 0x40000 the limit is 0x10040000; a
    // frame at 0x1003FFF0 is then refused.
    if (g_stackLimit == 0) g_stackLimit = StackLow() + g_guardMargin;
    if (reinterpret_cast<uintptr_t>(&probe) >= g_stackLimit) return;
    VM_Error("Stack overflow detected - %s", name != nullptr ? name : "");
    // A captured error returns here; going on would overrun the stack.
    Process_Exit(1);
}

// --- code entries ---------------------------------------------------------------

CCode::CCode(int32_t index_, int32_t flag) : index(index_) {
    kind = flag == 1 ? CODE_KIND_RUN_ALT : CODE_KIND_RUN;
    constant.i64 = 0;
    constant.flags = 0;
    constant.kind = VALUE_REAL;
    // Runs before the bytecode lookup, so a compiled function's name wins and the bytecode entry's
    // name only fills a gap.
    if (g_CompiledCodeMode) {
        compiled = CompiledCode_Function(index);
        if (compiled != nullptr) name = compiled->name;
    }
    if (const VMCodeEntry* entry = VMCode_Get(index); entry != nullptr && entry->buffer != nullptr) {
        bytecode = entry->buffer;
        lineTable = entry->lineTable;
        source = entry->source;
        entryOffset = entry->entryOffset;
        bytecodeLength = entry->buffer->length;
        localsCount = entry->buffer->localsCount;
        // One word packs two fields: the low 13 bits are the argument count and the next 3 the
        // flags. For example, 0x4002 gives 2 arguments and flags 2.
        argumentsCount = entry->buffer->argsWord & 0x1FFF;
        flags = (entry->buffer->argsWord >> 13) & 7;
        if (name == nullptr) name = entry->name;
    }
    // New entries go in at the head. One with a negative index stays out, and its destructor must
    // then leave the list and the count alone.
    if (index >= 0) {
        link = g_codeList;
        if (link != nullptr) link->previousLink = this;
        g_codeList = this;
        ++g_codeListCount;
    }
}

CCode::~CCode() {
    // No newer neighbour means this is either the head or an entry that was never linked;
    // comparing with the head tells them apart.
    if (previousLink != nullptr) {
        previousLink->link = link;
    } else if (g_codeList == this) {
        g_codeList = link;
    } else {
        return; // not in the list
    }
    if (link != nullptr) link->previousLink = previousLink;
    --g_codeListCount;
}

CCode* Code_List() {
    return g_codeList;
}

int32_t Code_ListCount() {
    return g_codeListCount;
}

void Code_SetEntryCount(int32_t count) {
    g_codeEntryCount = count;
}

int32_t Code_EntryCount() {
    return g_codeEntryCount;
}

void Code_SetExecutionOff(bool off) {
    g_executionOff = off;
}

int32_t CodeTable_Add(int32_t index, int32_t flag) {
    if (g_codeTableCount == g_codeTableCapacity) {
        // Starts at the data file's entry count, then grows by half: 10 becomes 15. The next line
        // secures room for one more when the entry count is 0.
        int32_t capacity = g_codeTableCapacity == 0 ? g_codeEntryCount : (g_codeTableCapacity * 3 + 1) / 2;
        if (capacity <= g_codeTableCount) capacity = g_codeTableCount + 1;
        g_codeTable = static_cast<CCode**>(MemoryManager::Resize(
            g_codeTable, sizeof(CCode*) * static_cast<size_t>(capacity), "Files/Code/Code_Main", __LINE__));
        g_codeTableCapacity = capacity;
    }
    // Index -1 still takes a position, holding null, so later positions do not shift.
    g_codeTable[g_codeTableCount] = index != -1 ? new (CodeRecordStorage()) CCode(index, flag) : nullptr;
    return g_codeTableCount++;
}

CCode* CodeTable_Get(int32_t position) {
    return (position >= 0 && position < g_codeTableCount) ? g_codeTable[position] : nullptr;
}

int32_t CodeTable_Count() {
    return g_codeTableCount;
}

void CodeTable_Clear() {
    // Destructors run while the blocks still exist, because each one unlinks itself by writing to
    // its neighbours in the list.
    for (int32_t i = 0; i < g_codeTableCount; ++i)
        if (g_codeTable[i] != nullptr) g_codeTable[i]->~CCode();
    g_codeRecordBlocks.Clear();
    MemoryManager::Release(g_codeTable);
    g_codeTable = nullptr;
    g_codeTableCount = 0;
    g_codeTableCapacity = 0;
}

// Answers true even when nothing ran, so the result does not tell a caller whether code was
// executed.
bool Code_Dispatch(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue** args) {
    if (g_executionOff || code == nullptr) return true;
    // Comes after the early return, so a skipped entry leaves the error state as it was.
    Error_ClearOccurred();
    switch (code->kind) {
    case CODE_KIND_RUN:
    case CODE_KIND_RUN_ALT:
        if (code->compiled != nullptr && code->compiled->function != nullptr) {
            // A compiled function gets only self and other, so this path leaves result untouched.
            reinterpret_cast<CompiledEventFunction>(code->compiled->function)(self, other);
        } else if (code->bytecode != nullptr && code->bytecode->length > 0) {
            // Read once, so Push and Pop stay paired even if profiling is switched while the code
            // runs.
            const bool profiling = Profiler::IsActive();
            if (profiling) Profiler::Push(1, code->index);
            VM_ExecuteCode(code, self, other, result, nullptr, 0, nullptr, nullptr);
            if (profiling) Profiler::Pop();
        }
        break;
    case CODE_KIND_CONSTANT:
        if (result != nullptr) *result = code->constant;
        break;
    default:
        break;
    }
    return true;
}

bool CodeUnit_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue** args) {
    return Code_Dispatch(self, other, code, result, args);
}

bool Code_RunOrError(CInstance* self, CInstance* other, CCode* code, ScriptValue* result,
                     ScriptValue** args) {
    return Code_Dispatch(self, other, code, result, args);
}

// --- objects for calls ------------------------------------------------------------

void ScriptValue_MakeStruct(ScriptValue* value) {
    KKObjectBase* object = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    ScriptValue_SetObject(value, object);
}

// Returns the same pointer it was given, not the new object, which value now holds.
ScriptValue* ScriptValue_MakeMethodObject(ScriptValue* value) {
    auto* method = new CScriptRef(0, VALUE_UNSET);
    ScriptValue_SetObject(value, method);
    return value;
}

KKObjectBase* VM_CreateLocals(int32_t slotCount) {
    KKObjectBase* locals = KKObjectBase::Allocate(slotCount, VALUE_UNSET, true);
    locals->className = "Locals";
    locals->prototype = nullptr;
    locals->outerScope = nullptr;
    return locals;
}
