// Variable name tables: VarNameList (names of the compiled code's variable
// cells), GlobalVarNames and InstanceVarNames (by slot), VarNameHash
// (instance name to slot) and the local name lists of the code units.
//
// Must stay true: every stored name is a copy owned by its table (packed
// into the table's name store, which a reset gives back whole); the slot
// lists and the instance hash share one copy of each name; the tables only
// grow at run time (VarName_GlobalId, VarName_FindOrAddGlobal).
#include "engine/Code/Code_Variable.h"

#include <algorithm>
#include <climits>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Javascript/JS_RunRecords.h"
#include "engine/Variable/Variable_Table.h"
#include "base/Hash/OpenHashMap.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"
#include "base/cARRAY_CLASS.h"

uint32_t g_VarNameStamp = 1;

namespace {

using NameHash = OpenHashMap<const char*, int32_t, OpenHashTraitsVarName>;

constexpr const char* kUnknown = "<unknown variable>";

// Copies of names packed one after another into blocks; the copies stay
// where they are until the whole store is emptied. A load copies thousands
// of short names, which one allocation per name made a large share of it.
class CNameStore {
public:
    const char* Copy(const char* text) { return Copy(text, std::strlen(text)); }
    const char* Copy(const char* text, size_t length) {
        const size_t size = length + 1;
        if (size > m_left) {
            const size_t block = size > kBlockSize ? size : kBlockSize;
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
            m_next = m_blocks.back().get();
            m_left = block;
        }
        char* copy = m_next;
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        m_next += size;
        m_left -= size;
        return copy;
    }
    void Clear() {
        m_blocks.clear();
        m_next = nullptr;
        m_left = 0;
    }

private:
    static constexpr size_t kBlockSize = 16384;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
};

// VarNameList's names, and those of the slot lists with the instance hash.
CNameStore g_listNames;
CNameStore g_slotNames;

std::vector<const char*> g_varNameList;
// The hash of each name of VarNameList.
std::vector<int32_t> g_varNameHashes;
// VarNameList's names (its own copies) to their positions; it holds the
// first g_varNamesIndexed names and takes the rest at its next use, so a
// load that only appends names builds none of it.
NameHash* g_varNameIndex = nullptr;
size_t g_varNamesIndexed = 0;
cARRAY_CLASS<const char> g_globalNames(8);
cARRAY_CLASS<const char> g_instanceNames(8);
// The instance hash is made at its first use, at the capacity the last
// reset sized it for; slots entered before that wait in g_pendingSlots (in
// order) and go in then. A load's names cost no hash until one is asked
// for, and a reset that another follows costs none at all.
NameHash* g_nameHash = nullptr;
int32_t g_nameHashCapacity = 128;
struct PendingSlot {
    const char* copy;
    int32_t hash;
    int32_t index;
};
std::vector<PendingSlot> g_pendingSlots;
// Slots 0 .. count - 1 entered at once (VarName_RegisterUserSlots) wait
// here instead: each slot's name is the one the instance list holds at it,
// its hash in the vector. They go into the hash before g_pendingSlots,
// which only takes slots entered after them, and become records of
// g_pendingSlots before anything else sets an instance slot.
std::vector<int32_t> g_pendingRangeHashes;
int32_t g_pendingRangeCount = 0;

// The pending range as records of g_pendingSlots, ahead of any there.
void KeepPendingRange() {
    if (g_pendingRangeCount == 0) return;
    std::vector<PendingSlot> slots;
    slots.reserve(static_cast<size_t>(g_pendingRangeCount) + g_pendingSlots.size());
    for (int32_t i = 0; i < g_pendingRangeCount; ++i)
        slots.push_back(PendingSlot{g_instanceNames.Get(i), g_pendingRangeHashes[static_cast<size_t>(i)], i});
    slots.insert(slots.end(), g_pendingSlots.begin(), g_pendingSlots.end());
    g_pendingSlots.swap(slots);
    g_pendingRangeCount = 0;
}

struct CodeLocals {
    char* unitName;
    int32_t count;
    char** names;
};
std::vector<CodeLocals> g_locals;

int32_t g_formatVersion = 17;
int32_t g_gameGlobalCount = 0;
int32_t g_gameInstanceCount = 0;
VarName_ScriptOwnerFinder g_scriptOwner = nullptr;

NameHash& Hash() {
    if (g_nameHash == nullptr) g_nameHash = NameHash::Create(g_nameHashCapacity);
    if (g_pendingRangeCount > 0) {
        for (int32_t i = 0; i < g_pendingRangeCount; ++i) {
            const char* copy = g_instanceNames.Get(i);
            const int32_t hash = g_pendingRangeHashes[static_cast<size_t>(i)];
            if (NameHash::Entry* e = g_nameHash->FindEntryHashed(copy, hash))
                e->value = i;
            else
                g_nameHash->InsertHashed(copy, i, hash);
        }
        g_pendingRangeCount = 0;
    }
    if (!g_pendingSlots.empty()) {
        // In the order they were entered, so a later slot of a name wins.
        for (const PendingSlot& slot : g_pendingSlots) {
            if (NameHash::Entry* e = g_nameHash->FindEntryHashed(slot.copy, slot.hash))
                e->value = slot.index;
            else
                g_nameHash->InsertHashed(slot.copy, slot.index, slot.hash);
        }
        g_pendingSlots.clear();
    }
    return *g_nameHash;
}

// VarNameList's index with every name of the list in it.
NameHash& ListIndex();

int32_t HashFind(const char* name) {
    NameHash::Entry* e = Hash().FindEntry(name);
    return e != nullptr ? e->value : -1;
}

// The name's slot; a name new to the hash is keyed by `copy` when the
// caller already holds one in the store, else by a copy made here.
void HashPutHashed(const char* name, int32_t h, int32_t value, const char* copy) {
    NameHash& hash = Hash();
    if (NameHash::Entry* e = hash.FindEntryHashed(name, h)) {
        e->value = value;
        return;
    }
    hash.InsertHashed(copy != nullptr ? copy : g_slotNames.Copy(name), value, h);
}

void HashPut(const char* name, int32_t value, const char* copy = nullptr) {
    NameHash& hash = Hash();
    const int32_t h = NameHash::HashOf(name);
    if (NameHash::Entry* e = hash.FindEntryHashed(name, h)) {
        e->value = value;
        return;
    }
    hash.InsertHashed(copy != nullptr ? copy : g_slotNames.Copy(name), value, h);
}

// Names a table made at load is sized for at once; a damaged file's larger
// counts still work, the table then grows as names arrive.
constexpr int32_t kMaxReservedNames = 1 << 16;

int32_t ReservedCapacity(int32_t names) {
    return NameHash::CapacityFor(names < kMaxReservedNames ? names : kMaxReservedNames, 128);
}

bool CollectorFlag() {
    return GC_IsOn();
}

const CodeLocals* FindLocals(const char* unitName) {
    if (unitName == nullptr) return nullptr;
    for (const CodeLocals& unit : g_locals)
        if (unit.unitName != nullptr && strcmp(unit.unitName, unitName) == 0) return &unit;
    return nullptr;
}

void FreeLocals() {
    for (CodeLocals& unit : g_locals) {
        MemoryManager::Release(unit.unitName);
        for (int32_t i = 0; i < unit.count; ++i)
            MemoryManager::Release(unit.names[i]);
        delete[] unit.names;
    }
    g_locals.clear();
}

// Reads a 32-bit little-endian word at offset, when it fits.
bool ReadU32(const uint8_t* base, size_t size, size_t offset, uint32_t* out) {
    if (offset > size || size - offset < 4) return false;
    *out = static_cast<uint32_t>(base[offset]) | static_cast<uint32_t>(base[offset + 1]) << 8 |
           static_cast<uint32_t>(base[offset + 2]) << 16 | static_cast<uint32_t>(base[offset + 3]) << 24;
    return true;
}

// A NUL-terminated text at an image offset, or null when it runs off the
// image.
const char* TextAt(const uint8_t* image, size_t imageSize, uint32_t offset) {
    if (offset == 0 || offset >= imageSize) return nullptr;
    const void* end = memchr(image + offset, 0, imageSize - offset);
    return end != nullptr ? reinterpret_cast<const char*>(image + offset) : nullptr;
}

// The slot lists with their names and the name hash with its keys; the
// tables are only reset while loading, before anyone holds a name.
void FreeSlotNames() {
    g_globalNames.SetLength(0);
    g_instanceNames.SetLength(0);
    if (g_nameHash != nullptr) {
        NameHash::Destroy(g_nameHash);
        g_nameHash = nullptr;
    }
    g_pendingSlots.clear();
    g_pendingRangeCount = 0;
    g_nameHashCapacity = 128;
    g_slotNames.Clear();
}

class CVariableNames final : public IVariableNames {
public:
    int32_t SlotId(const char* name) override { return VarName_FindInstance(name); }
    int32_t GlobalId(const char* name) override { return VarName_GlobalId(nullptr, name); }
};
CVariableNames g_variableObjectNames;

} // namespace

namespace {

// Ids kept beside names (object-runtime property cells) are stale after this.
void NewStamp() {
    if (++g_VarNameStamp == 0) g_VarNameStamp = 1;
}

} // namespace

void VarName_Reset(int32_t globalCount, int32_t instanceCount, int32_t /*localCount*/) {
    NewStamp();
    FreeSlotNames();
    g_globalNames.SetLength(globalCount);
    g_gameGlobalCount = globalCount > 0 ? globalCount : 0;
    g_gameInstanceCount = instanceCount > 0 ? instanceCount : 0;
    g_instanceNames.SetLength(instanceCount);
    g_nameHashCapacity = ReservedCapacity(instanceCount);
}

int32_t VarName_Register(const char* name, int32_t scope, int32_t index) {
    NewStamp();
    switch (scope) {
    case -5:
        if (index < 0) break;
        g_globalNames.Set(index, g_slotNames.Copy(name));
        if (index >= g_gameGlobalCount && index < INT32_MAX) g_gameGlobalCount = index + 1;
        break;
    case -1: {
        KeepPendingRange();
        const char* copy = nullptr;
        if (index >= 0 && index < g_instanceNames.Length()) {
            copy = g_slotNames.Copy(name);
            g_instanceNames.Set(index, copy);
        }
        HashPut(name, index, copy);
        break;
    }
    case -6: {
        const int32_t global = VarName_FindGlobal(name);
        if (global >= 0) return kUserVarBase + global;
        const int32_t slot = HashFind(name);
        if (slot >= 0) return kUserVarBase + slot;
        return BuiltinVar_Find(name);
    }
    default:
        break;
    }
    // A slot from a damaged file that has no id is refused, not wrapped.
    if (index < 0 || index > INT32_MAX - kUserVarBase) return -1;
    return kUserVarBase + index;
}

const char* VarName_StorePackedNames(const char* packed, size_t size, bool slotLists) {
    if (size == 0) return nullptr;
    // The block's last NUL is written by the copy itself.
    return (slotLists ? g_slotNames : g_listNames).Copy(packed, size - 1);
}

void VarName_RegisterUserSlot(const char* stored, int32_t hash, int32_t index, bool instance, bool global) {
    if (index < 0 || !(instance || global)) return;
    NewStamp();
    const char* name = stored;
    const char* copy = stored;
    if (instance) {
        KeepPendingRange();
        if (index < g_instanceNames.Length()) g_instanceNames.Set(index, copy);
        if (g_nameHash == nullptr)
            g_pendingSlots.push_back(PendingSlot{copy, hash, index});
        else
            HashPutHashed(name, hash, index, copy);
    }
    if (global) g_globalNames.Set(index, copy);
}

void VarName_RegisterUserSlots(const char* stored, const size_t* offsets, const int32_t* hashes, int32_t count,
                               int32_t instances, int32_t globals) {
    const int32_t instanceSlots = std::min(count, std::max(instances, 0));
    const int32_t globalSlots = std::min(count, std::max(globals, 0));
    if (instanceSlots <= 0 && globalSlots <= 0) return;
    NewStamp();
    if (instanceSlots > 0 && g_nameHash == nullptr && g_pendingSlots.empty() && g_pendingRangeCount == 0 &&
        instanceSlots <= g_instanceNames.Length()) {
        for (int32_t i = 0; i < instanceSlots; ++i)
            g_instanceNames.Set(i, stored + offsets[static_cast<size_t>(i)]);
        g_pendingRangeHashes.assign(hashes, hashes + instanceSlots);
        g_pendingRangeCount = instanceSlots;
    } else if (instanceSlots > 0) {
        KeepPendingRange();
        if (g_nameHash == nullptr) g_pendingSlots.reserve(g_pendingSlots.size() + static_cast<size_t>(instanceSlots));
        const int32_t listed = std::min(instanceSlots, g_instanceNames.Length());
        for (int32_t i = 0; i < instanceSlots; ++i) {
            const auto at = static_cast<size_t>(i);
            const char* copy = stored + offsets[at];
            if (i < listed) g_instanceNames.Set(i, copy);
            if (g_nameHash == nullptr)
                g_pendingSlots.push_back(PendingSlot{copy, hashes[at], i});
            else
                HashPutHashed(copy, hashes[at], i, copy);
        }
    }
    for (int32_t i = 0; i < globalSlots; ++i)
        g_globalNames.Set(i, stored + offsets[static_cast<size_t>(i)]);
}

int32_t VarName_HashOf(const char* name) {
    return NameHash::HashOf(name);
}

// The names are all different, so the index answers what a walk of the
// list from its start would: the one position of the name.
int32_t VarName_FindOrAddGlobal(const char* name) {
    return VarName_FindOrAddGlobalHashed(name, std::strlen(name), NameHash::HashOf(name));
}

int32_t VarName_FindOrAddGlobalHashed(const char* name, size_t length, int32_t h) {
    // The built-in variables' map hashes names as the index does.
    const int32_t builtin = BuiltinVar_FindHashed(name, h);
    if (builtin >= 0) return builtin;
    NameHash& index = ListIndex();
    if (NameHash::Entry* e = index.FindEntryHashed(name, h)) return kUserVarBase + e->value;
    const int32_t id = VarName_AppendGlobal(g_listNames.Copy(name, length), h);
    index.InsertHashed(g_varNameList.back(), id - kUserVarBase, h);
    g_varNamesIndexed = g_varNameList.size();
    return id;
}

int32_t VarName_AppendGlobal(const char* stored, int32_t hash) {
    g_varNameList.push_back(stored);
    g_varNameHashes.push_back(hash);
    return kUserVarBase + static_cast<int32_t>(g_varNameList.size() - 1);
}

int32_t VarName_AppendGlobals(const char* const* stored, const int32_t* hashes, int32_t count) {
    const auto first = static_cast<int32_t>(g_varNameList.size());
    if (count > 0) {
        g_varNameList.insert(g_varNameList.end(), stored, stored + count);
        g_varNameHashes.insert(g_varNameHashes.end(), hashes, hashes + count);
    }
    return kUserVarBase + first;
}

namespace {

NameHash& ListIndex() {
    const size_t count = g_varNameList.size();
    if (g_varNameIndex == nullptr)
        g_varNameIndex = NameHash::Create(
            ReservedCapacity(static_cast<int32_t>(std::min<size_t>(count, kMaxReservedNames))));
    for (size_t i = g_varNamesIndexed; i < count; ++i)
        g_varNameIndex->InsertHashed(g_varNameList[i], static_cast<int32_t>(i), g_varNameHashes[i]);
    g_varNamesIndexed = count;
    return *g_varNameIndex;
}

} // namespace

void VarName_ReserveList(int32_t count) {
    if (count <= 0) return;
    const size_t total = g_varNameList.size() + static_cast<size_t>(count);
    g_varNameList.reserve(total);
    g_varNameHashes.reserve(total);
}

int32_t VarName_GlobalCount() {
    return g_globalNames.Length();
}

int32_t VarName_GameGlobalCount() {
    return g_gameGlobalCount;
}

int32_t VarName_GameInstanceCount() {
    return g_gameInstanceCount;
}

int32_t VarName_InstanceCount() {
    return g_instanceNames.Length();
}

int32_t VarNameList_Count() {
    return static_cast<int32_t>(g_varNameList.size());
}

const char* VarName_GlobalNameAt(int32_t index) {
    return g_globalNames.Get(index);
}

const char* VarName_InstanceNameAt(int32_t index) {
    return g_instanceNames.Get(index);
}

int32_t VarName_LocalUnitCount() {
    return static_cast<int32_t>(g_locals.size());
}

const char* VarName_LocalUnitName(int32_t unit) {
    return unit >= 0 && unit < VarName_LocalUnitCount() ? g_locals[static_cast<size_t>(unit)].unitName : nullptr;
}

int32_t VarName_LocalUnitSize(int32_t unit) {
    return unit >= 0 && unit < VarName_LocalUnitCount() ? g_locals[static_cast<size_t>(unit)].count : 0;
}

const char* VarName_LocalName(int32_t unit, int32_t index) {
    if (index < 0 || index >= VarName_LocalUnitSize(unit)) return nullptr;
    return g_locals[static_cast<size_t>(unit)].names[index];
}

int32_t VarName_FindGlobal(const char* name) {
    const int32_t n =
        g_globalNames.Count() < g_globalNames.Length() ? g_globalNames.Count() : g_globalNames.Length();
    for (int32_t i = 0; i < n; ++i) {
        const char* slot = g_globalNames.Get(i);
        if (slot != nullptr && strcmp(slot, name) == 0) return i;
    }
    return -1;
}

int32_t VarName_FindInstance(const char* name) {
    return HashFind(name);
}

int32_t VarName_SlotId(KKObjectBase* object, const char* name) {
    if (VarName_UsesGlobalNames(object)) return VarName_FindGlobal(name);
    return HashFind(name);
}

int32_t VarName_GlobalId(KKObjectBase* object, const char* name) {
    const int32_t found = VarName_SlotId(object, name);
    if (found >= 0) return found;
    const char* copy = g_slotNames.Copy(name);
    if (VarName_UsesGlobalNames(object)) return g_globalNames.AddInFreeSlot(copy);
    KeepPendingRange();
    const int32_t slot = g_instanceNames.AddInFreeSlot(copy);
    HashPut(name, slot, copy);
    return slot;
}

const char* VarName_NameOf(const char* codeUnitName, int32_t scope, int32_t id) {
    if (id < kUserVarBase) return BuiltinVar_GetName(id);
    const int32_t n = id - kUserVarBase;
    if (g_formatVersion < 15)
        return n < static_cast<int32_t>(g_varNameList.size()) ? g_varNameList[static_cast<size_t>(n)]
                                                              : kUnknown;
    if (scope == -5) {
        if (n < g_globalNames.Count()) return g_globalNames.Get(n);
        return kUnknown;
    }
    if (scope == -7 || scope == -12) {
        const CodeLocals* unit = FindLocals(codeUnitName);
        std::string scriptUnit;
        if (unit == nullptr && CollectorFlag() && g_scriptOwner != nullptr) {
            if (const char* script = g_scriptOwner(codeUnitName)) {
                scriptUnit = std::string("vsl_Script_") + script;
                unit = FindLocals(scriptUnit.c_str());
            }
        }
        if (unit != nullptr && n < unit->count) return unit->names[n];
        return kUnknown;
    }
    if (scope == -1 || scope == -9 || scope == -11 || scope > kUserVarBase) {
        if (n < g_instanceNames.Count()) return g_instanceNames.Get(n);
        NameHash& hash = Hash();
        for (int32_t i = hash.capacity - 1; i >= 0; --i) {
            const NameHash::Entry& e = hash.entries[i];
            if (e.hash != 0 && e.value == n) return e.key;
        }
        return kUnknown;
    }
    return kUnknown;
}

int32_t VarName_IdOfName(const char* name, int32_t kind) {
    const int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) return builtin;
    if (kind == 1 || kind == 3) {
        const int32_t v = HashFind(name);
        if (v >= 0) return kUserVarBase + v;
    }
    if (kind == 0 || kind == 3) {
        const int32_t g = VarName_FindGlobal(name);
        if (g >= 0) return kUserVarBase + g;
    }
    // The locals of the code unit the interpreter is running, if any.
    const VMFrame* running = VM_CurrentFrame();
    if ((kind == 2 || kind == 3) && running != nullptr) {
        if (const CodeLocals* unit = FindLocals(running->name)) {
            for (int32_t j = 0; j < unit->count; ++j)
                if (strcmp(unit->names[j], name) == 0) return kUserVarBase + j;
        }
    }
    return -1;
}

bool VarName_LoadCodeLocals(const uint8_t* block, size_t blockSize, const uint8_t* image, size_t imageSize) {
    uint32_t unitCount = 0;
    if (!ReadU32(block, blockSize, 0, &unitCount)) return false;
    // Check the whole block before taking anything, so a broken one
    // changes nothing.
    size_t at = 4;
    for (uint32_t u = 0; u < unitCount; ++u) {
        uint32_t count = 0, nameOffset = 0;
        if (!ReadU32(block, blockSize, at, &count) || !ReadU32(block, blockSize, at + 4, &nameOffset))
            return false;
        if (TextAt(image, imageSize, nameOffset) == nullptr) return false;
        at += 8;
        if (count > (blockSize - at) / 8) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t localOffset = 0;
            ReadU32(block, blockSize, at + 4, &localOffset);
            if (TextAt(image, imageSize, localOffset) == nullptr) return false;
            at += 8;
        }
    }
    FreeLocals();
    at = 4;
    g_locals.reserve(unitCount);
    for (uint32_t u = 0; u < unitCount; ++u) {
        uint32_t count = 0, nameOffset = 0;
        ReadU32(block, blockSize, at, &count);
        ReadU32(block, blockSize, at + 4, &nameOffset);
        at += 8;
        CodeLocals unit{VM_StringCopy(TextAt(image, imageSize, nameOffset)), static_cast<int32_t>(count),
                        new char*[count]};
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t localOffset = 0;
            ReadU32(block, blockSize, at + 4, &localOffset);
            unit.names[i] = VM_StringCopy(TextAt(image, imageSize, localOffset));
            at += 8;
        }
        g_locals.push_back(unit);
    }
    return true;
}

void VarName_Shutdown() {}

void VarName_Free() {
    NewStamp();
    if (g_varNameIndex != nullptr) {
        NameHash::Destroy(g_varNameIndex);
        g_varNameIndex = nullptr;
    }
    g_varNameList.clear();
    g_varNameHashes.clear();
    g_varNamesIndexed = 0;
    g_listNames.Clear();
    FreeSlotNames();
    FreeLocals();
    g_gameGlobalCount = 0;
    g_gameInstanceCount = 0;
}

void VarName_SetFormatVersion(int32_t version) {
    g_formatVersion = version;
}

void VarName_SetScriptOwnerFinder(VarName_ScriptOwnerFinder finder) {
    g_scriptOwner = finder;
}

void VarName_InstallForObjects() {
    KKObject_SetVariableNames(&g_variableObjectNames);
}
