// The object manager: the object hash, the OBJT chunk reader, preparation,
// objects added and deleted at run time, and the handler-record pool.
//
// What must stay true: see Object_Manager.h. Lookups walk one bucket chain;
// the OBJT reader builds into a fresh hash and keeps it only when every
// entry was read.
#include "engine/Object/Object_Manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Call.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Runner/Runner_EventNames.h"
#include "engine/Runner/Timing.h"
#include "base/MemoryManager.h"
#include "base/SlotBlocks.h"

namespace {

constexpr int32_t kBucketMask = 511;

HashTable<CObjectDef>* g_objects = nullptr;
// The table's definitions by index, for Object_Find: made again whenever the
// table changes (the first node of a key wins, as in the table's look-up).
std::vector<CObjectDef*> g_byIndex;
// The first definition of each name, in the order the table is walked, for
// Object_FindByName (game code asks for objects by name every frame): made
// on the first look-up after the table or any definition's name changed.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
struct NameIndex {
    std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> first;
    uint32_t namesEpoch = 0;
    bool made = false;
} g_byName;
int32_t g_objectCount = 0;
// Handler records handed in whole (Objects_AdoptEvent).
std::vector<CObjectEvent*> g_eventPool;
// The names of the data file's objects, one after another, for the
// definitions of the table read last (SetNameInBlock).
std::unique_ptr<char[]> g_objectNames;

// Handler records made by the pool, each with room for its code record,
// in blocks that double up to a limit. Records are made and given back in
// order, so a block is full before the next is started.
struct HandlerSlot {
    alignas(CObjectEvent) unsigned char handler[sizeof(CObjectEvent)];
    alignas(CCode) unsigned char code[sizeof(CCode)];
};
SlotBlocks<HandlerSlot, 256, 8192> g_handlerBlocks;
size_t g_handlersMade = 0;

CObjectEvent* SlotHandler(HandlerSlot& slot) {
    return std::launder(reinterpret_cast<CObjectEvent*>(slot.handler));
}

// Destroys the pool's newest records until `count` are left.
void ReleaseHandlersDownTo(size_t count) {
    while (g_handlersMade > count) {
        SlotHandler(g_handlerBlocks.Newest())->~CObjectEvent();
        g_handlerBlocks.GiveBackNewest();
        --g_handlersMade;
    }
}

// The definitions read from the data file, made side by side in blocks
// (one for a game of a few hundred objects) rather than one allocation
// each: those of the current table, and those of a table being read.
struct DefinitionSlot {
    alignas(CObjectDef) unsigned char bytes[sizeof(CObjectDef)];
};
using DefinitionBlocks = SlotBlocks<DefinitionSlot, 512, 4096>;
// Never given back at exit: a definition still standing then keeps what it
// holds, as one made alone does.
DefinitionBlocks& g_definitionBlocks = *new DefinitionBlocks;

CObjectDef* NewBlockDefinition(DefinitionBlocks& blocks, int32_t index) {
    auto* def = new (blocks.Next().bytes) CObjectDef(index);
    def->inDefinitionBlock = true;
    return def;
}

void DisposeDefinition(CObjectDef* def) {
    if (def == nullptr) return;
    if (def->inDefinitionBlock) {
        def->~CObjectDef();
    } else {
        delete def;
    }
}

// Definitions deleted while the game runs (Object_Delete). An instance
// holds its definition by pointer, and not every instance that does is one
// a delete can reach: the room's creation code and the layers' scripts run
// on instances bound to object 0 that join no list, a stored room's
// instances and a carried copy are in none. So a deleted definition is
// taken out of the table, found by no index, parent of nothing and lists
// nothing but its own instances, and its record stays until the table
// goes (Objects_Free, or the next OBJT chunk), as its handler records do.
std::vector<CObjectDef*> g_retired;

void DisposeRetired() {
    for (CObjectDef* def : g_retired)
        DisposeDefinition(def);
    g_retired.clear();
}

// Disposes of every definition of the table and the table itself, then of
// the blocks its file definitions were made in (every one of those is in
// the table or was disposed of already).
void DestroyTable(HashTable<CObjectDef>* table, DefinitionBlocks& blocks) {
    if (table != nullptr) {
        for (int32_t b = table->mask; b >= 0; --b)
            for (auto* node = table->buckets[b].head; node != nullptr; node = node->next)
                DisposeDefinition(node->value);
        table->Clear(HashTable<CObjectDef>::CLEAR_KEEP_VALUES);
        delete table;
    }
    blocks.Clear();
}

HashTable<CObjectDef>& Table() {
    if (g_objects == nullptr) g_objects = new HashTable<CObjectDef>(kBucketMask);
    return *g_objects;
}

void Reindex() {
    g_byIndex.clear();
    g_byName.made = false;
    if (g_objects == nullptr) return;
    // Sized once, for the highest index.
    int32_t highest = -1;
    for (int32_t b = 0; b <= g_objects->mask; ++b)
        for (auto* node = g_objects->buckets[b].head; node != nullptr; node = node->next)
            highest = std::max(highest, node->key);
    g_byIndex.assign(static_cast<size_t>(highest + 1), nullptr);
    for (int32_t b = 0; b <= g_objects->mask; ++b) {
        for (auto* node = g_objects->buckets[b].head; node != nullptr; node = node->next) {
            if (node->key < 0) continue;
            const auto at = static_cast<size_t>(node->key);
            if (at >= g_byIndex.size()) g_byIndex.resize(at + 1, nullptr);
            if (g_byIndex[at] == nullptr) g_byIndex[at] = node->value;
        }
    }
}

template <typename F> void ForEachDefinition(F&& visit) {
    if (g_objects == nullptr) return;
    for (int32_t b = 0; b <= g_objects->mask; ++b)
        for (auto* node = g_objects->buckets[b].head; node != nullptr; node = node->next)
            if (node->value != nullptr) visit(node->value);
}

void FreePool() {
    for (CObjectEvent* handler : g_eventPool)
        delete handler;
    g_eventPool.clear();
    ReleaseHandlersDownTo(0);
    g_handlerBlocks.Clear();
}

const char* NameForReports(int index) {
    return Object_GetName(index);
}

} // namespace

void Objects_Init() {
    Objects_Free(); // a manager made again must not lose the objects it held
    g_objects = new HashTable<CObjectDef>(kBucketMask);
    Reindex();
    Names_SetObjectLookup(NameForReports);
}

void Objects_Free() {
    g_objectCount = 0;
    DisposeRetired();
    DestroyTable(g_objects, g_definitionBlocks);
    g_objects = nullptr;
    Reindex();
    FreePool();
    g_objectNames.reset();
}

HashTable<CObjectDef>* Objects_Hash() {
    return g_objects;
}

int32_t Objects_Count() {
    return g_objectCount;
}

void Objects_AdoptEvent(CObjectEvent* handler) {
    g_eventPool.push_back(handler);
}

CObjectEvent* Objects_NewEvent(int32_t owner, int32_t codeIndex) {
    HandlerSlot& slot = g_handlerBlocks.Next();
    auto* handler = new (slot.handler) CObjectEvent(owner);
    ++g_handlersMade;
    handler->BindInPlace(codeIndex, slot.code);
    return handler;
}

bool Objects_LoadChunk(uint32_t payloadOffset, uint32_t length, const DataImage& image, int32_t formatVersion,
                       std::string* error) {
    std::string reason;
    uint32_t count = 0;
    bool ok = image.Has(payloadOffset, length) && length >= 4 && image.U32(payloadOffset, &count) &&
              static_cast<uint64_t>(count) * 4 <= length - 4;
    if (!ok) {
        // Refused before anything is sized by the count.
        reason = "OBJT: the object count does not fit the chunk";
        if (error != nullptr) *error = reason;
        g_StartupConsole->Output("%s\n", reason.c_str());
        return false;
    }

    // Read into a fresh table; the old one stays until the new one is whole.
    HashTable<CObjectDef>* previous = g_objects;
    const int32_t previousCount = g_objectCount;
    const size_t poolMark = g_eventPool.size();
    const size_t madeMark = g_handlersMade;
    g_objects = new HashTable<CObjectDef>(kBucketMask);
    DefinitionBlocks blocks;
    g_objectCount = static_cast<int32_t>(count);
    // The names are copied into one block once every entry has read.
    struct Named {
        CObjectDef* def;
        const char* name;
        size_t bytes;
    };
    std::vector<Named> named;
    named.reserve(count);
    size_t nameBytes = 0;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t entry = 0, next = 0;
        image.U32(payloadOffset + 4ull + i * 4ull, &entry);
        // The head (fields and event-table words) of an entry a few places
        // on is asked for while this one is read.
        constexpr uint32_t kAhead = 4;
        if (i + kAhead < count && image.U32(payloadOffset + 4ull + (i + kAhead) * 4ull, &next) &&
            image.Has(next, 128)) {
            __builtin_prefetch(image.bytes + next);
            __builtin_prefetch(image.bytes + next + 64);
            __builtin_prefetch(image.bytes + next + 127);
        }
        if (entry == 0) continue;
        CObjectDef* def = NewBlockDefinition(blocks, static_cast<int32_t>(i));
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        std::string why;
        if (!def->LoadFromData(entry, image, formatVersion, &why)) {
            reason = "OBJT entry " + std::to_string(i) + ": " + why;
            ok = false;
        } else if (!image.U32(entry, &nameOffset) || !image.Text(nameOffset, &name)) {
            reason = "OBJT entry " + std::to_string(i) + ": its name lies outside the data file";
            ok = false;
        }
        if (!ok) {
            DisposeDefinition(def);
            break;
        }
        if (name != nullptr && *name != '\0') {
            named.push_back({def, name, std::strlen(name) + 1});
            nameBytes += named.back().bytes;
        }
        g_objects->Insert(static_cast<int32_t>(i), def);
    }
    std::unique_ptr<char[]> names;
    if (ok && nameBytes > 0) {
        names = std::make_unique_for_overwrite<char[]>(nameBytes);
        char* at = names.get();
        for (const Named& n : named) {
            std::memcpy(at, n.name, n.bytes);
            n.def->SetNameInBlock(at);
            at += n.bytes;
        }
    }
    Reindex();
    if (!ok) {
        DestroyTable(g_objects, blocks);
        g_objects = previous;
        g_objectCount = previousCount;
        Reindex();
        for (size_t k = poolMark; k < g_eventPool.size(); ++k)
            delete g_eventPool[k];
        g_eventPool.resize(poolMark);
        ReleaseHandlersDownTo(madeMark);
        if (error != nullptr) *error = reason;
        g_StartupConsole->Output("%s\n", reason.c_str());
        return false;
    }
    DisposeRetired();
    DestroyTable(previous, g_definitionBlocks);
    g_definitionBlocks = std::move(blocks);
    // The previous table's names went with its definitions.
    g_objectNames = std::move(names);
    Names_SetObjectLookup(NameForReports);
    Objects_Prepare();
    return true;
}

void Objects_Prepare() {
    ForEachDefinition([](CObjectDef* def) {
        def->parent = nullptr;
        // An object named as its own parent is given none: inheriting from
        // itself would never end.
        if (def->parent_index < 0 || def->parent_index > 99999 || def->parent_index == def->index) return;
        CObjectDef* parent = Object_Find(def->parent_index);
        if (parent == nullptr) return;
        def->parent = parent;
        if (parent->children == nullptr) parent->children = ChildMap::Create(4);
        if (parent->children->FindEntry(def->index) == nullptr) parent->children->Insert(def->index, def);
    });
    const int64_t start = Timing_Microseconds();
    ForEachDefinition([](CObjectDef* def) { def->InheritEvents(); });
    ForEachDefinition([](CObjectDef* def) { def->LinkCollisionEvents(); });
    g_ReleaseConsole->Output("Collision Event time(microsecs)=%ld\n",
                             static_cast<long>(Timing_Microseconds() - start));
}

int32_t Object_Add() {
    const int32_t index = g_objectCount;
    auto* def = new CObjectDef(index);
    std::string name = "__newobject" + std::to_string(index);
    def->SetName(name.c_str());
    Table().Insert(index, def);
    Reindex();
    ++g_objectCount;
    return index;
}

namespace {

// The definition and its ancestors, nearest first; a chain that loops ends
// where it meets itself.
std::vector<CObjectDef*> ChainFrom(CObjectDef* from) {
    std::vector<CObjectDef*> chain;
    for (CObjectDef* at = from; at != nullptr; at = at->parent) {
        if (std::find(chain.begin(), chain.end(), at) != chain.end()) break;
        chain.push_back(at);
    }
    return chain;
}

bool OnChain(const std::vector<CObjectDef*>& chain, const CObjectDef* def) {
    return std::find(chain.begin(), chain.end(), def) != chain.end();
}

// The definitions whose parent chain passes through def (def not included).
std::vector<CObjectDef*> DescendantsOf(CObjectDef* def) {
    std::vector<CObjectDef*> out;
    ForEachDefinition([&](CObjectDef* other) {
        if (other != def && OnChain(ChainFrom(other), def)) out.push_back(other);
    });
    return out;
}

// Collision handlers that other objects linked, through the deleted
// object, to objects that descended from it: a handler for a collision
// with the object or one of its ancestors had been entered under each such
// descendant too, and those descendants descend from neither any more.
// The handlers under the objects' own keys stay (one for the deleted
// object pairs with nothing).
void DropCollisionLinksThrough(CObjectDef* def, const std::vector<CObjectDef*>& descendants) {
    const std::vector<CObjectDef*> through = ChainFrom(def);
    ForEachDefinition([&](CObjectDef* other) {
        if (!other->MayHoldCollisionKeys()) return;
        for (CObjectDef* target : through) {
            CObjectEvent* handler = other->FindEvent(4, target->index);
            if (handler == nullptr) continue;
            for (CObjectDef* linked : descendants) {
                if (other->FindEvent(4, linked->index) == handler) other->events->Remove(Event_Key(4, linked->index));
            }
            if (target != def && other->FindEvent(4, def->index) == handler)
                other->events->Remove(Event_Key(4, def->index));
        }
        other->EventsChanged();
    });
}

} // namespace

void Object_MoveToParent(CObjectDef* def, CObjectDef* parent) {
    if (def == nullptr) return;
    const std::vector<CObjectDef*> lose = ChainFrom(def->parent), gain = ChainFrom(parent);
    def->parent = parent;
    // Only the object-wide lists change: no pass holds a node of one while
    // it runs code (the event passes walk the objects' own lists).
    for (ObjectInstanceNode* node = def->instances_all.head; node != nullptr; node = node->next) {
        for (CObjectDef* at : lose)
            if (!OnChain(gain, at)) at->instances_all.Remove(node->instance);
        for (CObjectDef* at : gain)
            if (!OnChain(lose, at)) at->instances_all.Append(node->instance);
    }
}

bool Object_Delete(int32_t index) {
    if (g_objects == nullptr) return false;
    CObjectDef* def = g_objects->Find(index);
    if (def == nullptr || !g_objects->Delete(index)) return false;
    Reindex();
    const std::vector<CObjectDef*> descendants = DescendantsOf(def);
    DropCollisionLinksThrough(def, descendants);
    // A child is left as object_set_parent (child, -1) leaves it: without a
    // parent, its instances and those of its own descendants out of the
    // lists of the deleted object and its ancestors. Its parent link is
    // cleared too: left naming the deleted object, it would keep that
    // object's events and lists through a definition that no longer exists.
    ForEachDefinition([def, index](CObjectDef* other) {
        if (other->children != nullptr) other->children->Remove(index);
        if (other->parent != def && other->parent_index != index) return;
        Object_MoveToParent(other, nullptr);
        other->parent_index = -1;
    });
    // Its own instances (the delete destroyed them; the room lets go of
    // them at its next removal) leave its ancestors' lists now.
    Object_MoveToParent(def, nullptr);
    // What the descendants inherited through it goes, and they inherit
    // and link again from what is above them now.
    for (CObjectDef* d : descendants)
        d->RemoveForeignEvents();
    for (CObjectDef* d : descendants)
        d->InheritEvents();
    for (CObjectDef* d : descendants)
        d->LinkCollisionEvents();
    g_retired.push_back(def);
    ObjectLists_Build();
    return true;
}

CObjectDef* Object_Find(int32_t index) {
    return static_cast<uint32_t>(index) < g_byIndex.size() ? g_byIndex[static_cast<size_t>(index)] : nullptr;
}

bool Object_Exists(int32_t index) {
    return Object_Find(index) != nullptr;
}

const char* Object_GetName(int32_t index) {
    CObjectDef* def = Object_Find(index);
    return (def != nullptr && def->name != nullptr) ? def->name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
    if (name == nullptr) return -1;
    if (!g_byName.made || g_byName.namesEpoch != CObjectDef::NamesEpoch()) {
        g_byName.first.clear();
        ForEachDefinition([](CObjectDef* def) {
            if (def->name != nullptr) g_byName.first.emplace(def->name, def->index);
        });
        g_byName.namesEpoch = CObjectDef::NamesEpoch();
        g_byName.made = true;
    }
    const auto found = g_byName.first.find(std::string_view(name));
    return found != g_byName.first.end() ? found->second : -1;
}

void Objects_ClearInstanceLists() {
    ForEachDefinition([](CObjectDef* def) { def->ClearInstanceLists(); });
    for (CObjectDef* def : g_retired)
        def->ClearInstanceLists();
}
