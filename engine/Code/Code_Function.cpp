// The built-in function registry: registration, look-up by name and the
// resolution of callable names into one id space.
//
// Must stay true: entries keep their index and contents when the table
// grows (its capacity grows by 500 entries; the block behind it, from the
// memory manager, at least doubles, so registering the runner's whole set
// moves it once or twice rather than once per 500); searches by
// name return the first entry of a name below the count; nothing here
// writes past an entry's 64-byte name.
//
// Emptying the table keeps its block and its name index for the process:
// each game start registers the same families in the same order, so a
// registration that names what the kept entry at its index holds only
// takes the callback and argument count again (a name given from the same
// text in the program's read-only segments as before is that name without
// being read). The first name that differs ends the kept part, and the
// index is rebuilt for the entries before it.
#include "engine/Code/Code_Function.h"

#include <link.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "base/Hash/OpenHashMap.h"
#include "base/MemoryManager.h"

bool g_CompiledCodeMode = true;
BuiltinFunction* g_BuiltinTable = nullptr;
int32_t g_BuiltinCount = 0;

namespace {

constexpr int32_t kGrowth = 500;
constexpr const char* kFunctionTag = "Files/Code/Code_Function";

int32_t g_capacity = 0;
// Entries the block holds, at least the capacity.
int32_t g_room = 0;
constexpr int32_t kFirstRoom = 4096;
// Entries from before the table was last emptied, still in the block and
// in the name index: those from the count up to here are the kept part.
int32_t g_kept = 0;

// Names to the first entry of each name. Keys are the entries' own name
// texts, so the index is rebuilt whenever the table moves.
using NameIndex = OpenHashMap<const char*, int32_t, OpenHashTraitsVarName>;
NameIndex* g_nameIndex = nullptr;
// Moves on whenever the index files a name anew or is dropped; while it
// stays, every name is filed under the same entry as before (the entries
// it files keep their names: see EndKeptPart).
uint64_t g_nameIndexVersion = 1;

// Sized for the runner's whole set of built-ins, so registering them never
// grows it.
constexpr int32_t kNameIndexCapacity = 8192;

void IndexName(int32_t index) {
    if (g_nameIndex == nullptr) g_nameIndex = NameIndex::Create(kNameIndexCapacity);
    const char* name = g_BuiltinTable[index].name;
    const int32_t h = NameIndex::HashOf(name);
    if (g_nameIndex->FindEntryHashed(name, h) != nullptr) return;
    g_nameIndex->InsertHashed(name, index, h);
    ++g_nameIndexVersion;
}

// The table moved: every key moves with its entry; hashes stay.
void MoveNameIndex(uintptr_t oldBase) {
    if (g_nameIndex == nullptr) return;
    const auto newBase = reinterpret_cast<uintptr_t>(g_BuiltinTable);
    for (int32_t i = 0; i < g_nameIndex->capacity; ++i) {
        NameIndex::Entry& e = g_nameIndex->entries[i];
        if (e.hash != 0) e.key = reinterpret_cast<const char*>(newBase + (reinterpret_cast<uintptr_t>(e.key) - oldBase));
    }
}

void DropNameIndex() {
    if (g_nameIndex != nullptr) NameIndex::Destroy(g_nameIndex);
    g_nameIndex = nullptr;
    ++g_nameIndexVersion;
}

// A registration that differs from the kept entry at the count: the kept
// part ends there, and only the entries below the count stay indexed.
void EndKeptPart() {
    g_kept = 0;
    DropNameIndex();
    for (int32_t i = 0; i < g_BuiltinCount; ++i)
        IndexName(i);
}

// The program's own read-only segments, its string literals among them:
// text there cannot change while the process runs.
struct FixedSegments {
    static constexpr int kMost = 8;
    uintptr_t begin[kMost] = {};
    uintptr_t end[kMost] = {};
    int count = 0;

    bool Hold(const char* text) const {
        const auto at = reinterpret_cast<uintptr_t>(text);
        for (int i = 0; i < count; ++i)
            if (at >= begin[i] && at < end[i]) return true;
        return false;
    }
};

const FixedSegments& ProgramSegments() {
    static const FixedSegments segments = [] {
        FixedSegments found;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto* into = static_cast<FixedSegments*>(data);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 ||
                        into->count == FixedSegments::kMost)
                        continue;
                    into->begin[into->count] = info->dlpi_addr + segment.p_vaddr;
                    into->end[into->count] = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
                    ++into->count;
                }
                return 1; // the program itself is visited first
            },
            &found);
        return found;
    }();
    return segments;
}

// For each entry, the name text it was registered from when that text lies
// in the program's read-only segments, else null: the same text given
// again for a kept entry names it without being read.
std::vector<const char*> g_fixedNames;

void NoteNameText(int32_t index, const char* name) {
    const auto at = static_cast<size_t>(index);
    if (g_fixedNames.size() <= at) g_fixedNames.resize(std::max(at + 1, 2 * g_fixedNames.size()));
    g_fixedNames[at] = ProgramSegments().Hold(name) ? name : nullptr;
}

// Whether the kept entry at the count has exactly this name (which is then
// shorter than 64 bytes, as the entry's own name is).
bool KeptEntryNamed(const char* name) {
    if (g_BuiltinCount >= g_kept) return false;
    const auto at = static_cast<size_t>(g_BuiltinCount);
    if (at < g_fixedNames.size() && g_fixedNames[at] == name) return true;
    if (strncmp(g_BuiltinTable[g_BuiltinCount].name, name, kBuiltinNameSize) != 0) return false;
    NoteNameText(g_BuiltinCount, name);
    return true;
}

Builtin_NameFinder g_scriptFinder = nullptr;
Builtin_NameFinder g_extensionFinder = nullptr;

// Arguments of up to this many values are copied into a block on the stack.
constexpr int kInlineArguments = 16;

} // namespace

// Calls whose index is not a table index: scripts that took a built-in's
// name, and names that were never resolved (Code_Call.cpp).
ScriptValue& Builtin_CallOutsideTable(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      int32_t index, const char* name, ScriptValue** args);

namespace {

// Lays the arguments into the block as raw copies and answers their kind
// words ORed together (Builtin_InvokeBlock).
inline uint32_t LayArguments(unsigned char* block, ScriptValue** args, int argc) {
    uint32_t kinds = 0;
    for (int i = 0; i < argc; ++i) {
        // The kind is read before the copy is stored, which may alias the
        // argument as far as the compiler knows.
        const ScriptValue* arg = args[i];
        kinds |= arg->kind;
        memcpy(block + sizeof(ScriptValue) * static_cast<size_t>(i), arg, sizeof(ScriptValue));
    }
    return kinds;
}

inline void MakeResultUndefined(ScriptValue& result) {
    result.i64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
}

// The result is released and made undefined after the arguments are laid:
// it may be one of them.
inline void ResetResult(ScriptValue& result) {
    if (result.NeedsRelease()) ScriptValue_Release(&result);
    MakeResultUndefined(result);
}

// Calls the built-in on a laid block after letting go of the result. The
// block's cells that hold a record take their references first: the result
// may be one of the arguments and hold the last reference to the text or
// array that its laid cell names, which its release would free under the
// built-in's copy. Cells counted here are let go on every way out.
void InvokeResettingResult(BuiltinFunction& entry, ScriptValue& result, CInstance* self, CInstance* other,
                           int argc, ScriptValue* block, uint32_t kinds) {
    const bool counted = kinds != 0 && ScriptValue_CountRawCells(block, argc);
    struct CountedScope {
        ScriptValue* block;
        int argc;
        ~CountedScope() {
            if (block != nullptr) ScriptValue_FreeCells(block, argc);
        }
    } countedScope{counted ? block : nullptr, argc};
    ResetResult(result);
    Builtin_Invoke(entry, result, self, other, argc, block);
}

// More arguments than the block on the stack holds: a block of the memory
// manager's, freed on every way out. Kept apart from the common call, which
// then frees nothing and stays as short as it was before its block was
// looked at.
__attribute__((noinline)) void CallWithManyArguments(BuiltinFunction& entry, CInstance* self,
                                                     CInstance* other, ScriptValue& result, int argc,
                                                     ScriptValue** args) {
    struct BlockScope {
        unsigned char* block;
        ~BlockScope() { MemoryManager::Release(block); }
    } blockScope{static_cast<unsigned char*>(MemoryManager::Allocate(
        sizeof(ScriptValue) * static_cast<size_t>(argc), kFunctionTag, __LINE__, false))};
    const uint32_t kinds = LayArguments(blockScope.block, args, argc);
    InvokeResettingResult(entry, result, self, other, argc, reinterpret_cast<ScriptValue*>(blockScope.block),
                          kinds);
}

} // namespace

ScriptValue& Builtin_CallNamed(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                               int32_t index, const char* name, ScriptValue** args) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(g_BuiltinCount))
        return Builtin_CallOutsideTable(self, other, result, argc, index, name, args);
    BuiltinFunction& entry = g_BuiltinTable[index];
    if (static_cast<uint32_t>(argc) > static_cast<uint32_t>(kInlineArguments)) [[unlikely]] {
        if (argc < 0) return Builtin_CallOutsideTable(self, other, result, argc, index, name, args);
        CallWithManyArguments(entry, self, other, result, argc, args);
        return result;
    }
    alignas(ScriptValue) unsigned char block[kInlineArguments * sizeof(ScriptValue)];
    const uint32_t kinds = LayArguments(block, args, argc);
    // The two uncommon cases, a block that holds more than reals and a
    // result that holds a record, share one way off the common call, which
    // then runs straight through.
    if (kinds != 0 || result.NeedsRelease()) [[unlikely]] {
        InvokeResettingResult(entry, result, self, other, argc, reinterpret_cast<ScriptValue*>(block), kinds);
        return result;
    }
    MakeResultUndefined(result);
    Builtin_Invoke(entry, result, self, other, argc, reinterpret_cast<ScriptValue*>(block));
    return result;
}

void Builtin_InvokeCounted(BuiltinFunction& entry, ScriptValue& result, CInstance* self, CInstance* other,
                           int argc, ScriptValue* block) {
    if (!ScriptValue_CountRawCells(block, argc)) {
        Builtin_Invoke(entry, result, self, other, argc, block);
        return;
    }
    // Let go of on every way out, what the built-in left in them included.
    struct CountedScope {
        ScriptValue* block;
        int argc;
        ~CountedScope() { ScriptValue_FreeCells(block, argc); }
    } countedScope{block, argc};
    Builtin_Invoke(entry, result, self, other, argc, block);
}

namespace {

// Capacity for one more entry: 500 more when full, the block at least
// doubled when that passes it.
void MakeRoomForOne() {
    if (g_BuiltinCount < g_capacity) return;
    g_capacity += kGrowth;
    if (g_capacity <= g_room) return;
    g_room = g_room * 2 > kFirstRoom ? g_room * 2 : kFirstRoom;
    if (g_room < g_capacity) g_room = g_capacity;
    const auto oldBase = reinterpret_cast<uintptr_t>(g_BuiltinTable);
    g_BuiltinTable = static_cast<BuiltinFunction*>(
        MemoryManager::Resize(g_BuiltinTable, sizeof(BuiltinFunction) * static_cast<size_t>(g_room), kFunctionTag, 71));
    MoveNameIndex(oldBase);
}

} // namespace

bool Builtin_Register(const char* name, BuiltinCallback callback, int32_t argumentCount) {
    if (name == nullptr) return false;
    if (KeptEntryNamed(name)) {
        MakeRoomForOne();
        BuiltinFunction& entry = g_BuiltinTable[g_BuiltinCount];
        entry.callback = callback;
        entry.argumentCount = argumentCount;
        ++g_BuiltinCount;
        return true;
    }
    // A name of 64 bytes or more would not fit the entry's name with its
    // terminator: it is refused rather than written past the entry.
    const size_t length = strnlen(name, kBuiltinNameSize);
    if (length >= static_cast<size_t>(kBuiltinNameSize)) return false;
    if (g_BuiltinCount < g_kept) EndKeptPart();
    MakeRoomForOne();
    BuiltinFunction& entry = g_BuiltinTable[g_BuiltinCount];
    memset(entry.name, 0, sizeof entry.name);
    memcpy(entry.name, name, length);
    entry.callback = callback;
    entry.argumentCount = argumentCount;
    IndexName(g_BuiltinCount);
    NoteNameText(g_BuiltinCount, name);
    ++g_BuiltinCount;
    return true;
}

int32_t Builtin_FindByName(const char* name) {
    if (name == nullptr) return -1;
    return Builtin_FindByNameHashed(name, NameIndex::HashOf(name));
}

int32_t Builtin_FindByNameHashed(const char* name, int32_t hash) {
    const int32_t indexed = Builtin_IndexedEntry(name, hash);
    // A kept entry not registered again yet is not in the table.
    return indexed < g_BuiltinCount ? indexed : -1;
}

int32_t Builtin_IndexedEntry(const char* name, int32_t hash) {
    if (name == nullptr || g_nameIndex == nullptr) return -1;
    const NameIndex::Entry* e = g_nameIndex->FindEntryHashed(name, hash);
    return e != nullptr ? e->value : -1;
}

uint64_t Builtin_NameIndexVersion() {
    return g_nameIndexVersion;
}

void Builtin_ReplaceCallback(const char* name, BuiltinCallback callback) {
    const int32_t index = Builtin_FindByName(name);
    if (index >= 0) g_BuiltinTable[index].callback = callback;
}

bool Builtin_GetEntry(int32_t index, BuiltinFunction** entry, BuiltinCallback* callback,
                      int32_t* argumentCount) {
    if (index < 0 || index >= g_BuiltinCount) return false;
    if (entry) *entry = &g_BuiltinTable[index];
    if (callback) *callback = g_BuiltinTable[index].callback;
    if (argumentCount) *argumentCount = g_BuiltinTable[index].argumentCount;
    return true;
}

void Builtin_Clear() {
    if (g_BuiltinCount > g_kept) g_kept = g_BuiltinCount;
    g_BuiltinCount = 0;
    g_capacity = 0;
}

int32_t Builtin_Count() {
    return g_BuiltinCount;
}

int32_t Builtin_Capacity() {
    return g_capacity;
}

BuiltinFunction* Builtin_Entry(int32_t index) {
    return (index >= 0 && index < g_BuiltinCount) ? &g_BuiltinTable[index] : nullptr;
}

void Builtin_SetScriptFinder(Builtin_NameFinder finder) {
    g_scriptFinder = finder;
}

void Builtin_SetExtensionFinder(Builtin_NameFinder finder) {
    g_extensionFinder = finder;
}

bool Builtin_ResolveName(const char* name, int32_t* id) {
    if (name == nullptr || name[0] == '\0') {
        *id = -1;
        return false;
    }
    return Builtin_ResolveNameHashed(name, NameIndex::HashOf(name), id);
}

namespace {

// The part of a resolution before the built-in table: true when a script,
// an extension function or "script_execute" took the name (or it is no
// name), with the id (-1 for no name) in *id.
bool ResolvedBeforeTable(const char* name, int32_t* id, bool* found) {
    *id = -1;
    *found = false;
    if (name == nullptr || name[0] == '\0') return true;
    if (g_scriptFinder) {
        const int32_t script = g_scriptFinder(name);
        if (script >= 0) {
            *id = kCallableScriptBase + script;
            *found = true;
            return true;
        }
    }
    if (g_extensionFinder) {
        const int32_t extension = g_extensionFinder(name);
        if (extension >= 0) {
            *id = kCallableExtensionBase + extension;
            *found = true;
            return true;
        }
    }
    if (!g_CompiledCodeMode && strcmp(name, "script_execute") == 0) {
        *id = kCallableScriptExecute;
        *found = true;
        return true;
    }
    return false;
}

} // namespace

bool Builtin_ResolveNameHashed(const char* name, int32_t hash, int32_t* id) {
    bool found = false;
    if (ResolvedBeforeTable(name, id, &found)) return found;
    const int32_t index = Builtin_FindByNameHashed(name, hash);
    if (index < 0) return false;
    *id = index;
    return true;
}

bool Builtin_ResolveNameIndexed(const char* name, int32_t indexed, int32_t* id) {
    bool found = false;
    if (ResolvedBeforeTable(name, id, &found)) return found;
    if (indexed < 0 || indexed >= g_BuiltinCount) return false;
    *id = indexed;
    return true;
}
