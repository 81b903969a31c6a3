// The generational collector: object table, write barrier and context stack,
// marking by stamp and bitmap, the sweep over the young generations' index
// ranges, promotion and compaction, the per-frame schedule, full collection,
// shutdown and reset. The hand-over to the collector thread is in
// GarbageCollectorThread.cpp.
//
// What must stay true: a collection of generation g frees nothing that a
// root, a remembered set entry of g or an older object recorded by the write
// barrier still reaches; every object freed here has first left the
// remembered sets, so no set ever holds a pointer to a record that was
// recycled or deleted.
#include "engine/ScriptObjects/GarbageCollector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/MemoryManager.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Access.h"
#include "engine/Runner/Timing.h"
#include "engine/ScriptObjects/GarbageCollectorThread.h"

namespace {

constexpr int32_t kGenerations = 4;
constexpr int32_t kAllGenerations = 4;
constexpr int32_t kInitialTableCapacity = 128;
constexpr int32_t kRememberedSetCapacity = 16;

struct MarkItem {
    KKObjectBase* object;
    bool force;
};

// What a mark does to the "dispose ran" bit of what it reaches: a mark from
// the roots clears it (the object lives, so its dispose runs again when it
// dies again); the mark that keeps a dying struct's objects for its dispose
// call leaves it, since they are no more alive than before.
enum class DisposedBit { Clear, Keep };

struct CollectorState {
    bool threadedSetting = true;
    bool threadedThis = false;
    bool previousThreaded = false;
    uint32_t collectionNumber = 0;
    // The stamp the running mark gives the objects it reaches. Each mark
    // takes a fresh one: a collection's number, or one more when the
    // collection marks again after its disposes, which is no collection of
    // its own. It never falls below the collection number that new objects
    // take as their stamp, so the next mark reaches them.
    uint32_t markNumber = 0;
    GC_ObjectTable table;
    GC_GenerationRecord generations[kGenerations];
    bool recordsMade = false;
    uint32_t* bitmap = nullptr;
    int32_t bitmapWords = 0;
    int32_t bitmapBits = 0;
    KKObjectBase** context = nullptr;
    int32_t contextCount = 0;
    int32_t contextCapacity = 0;
    int32_t collecting = kAllGenerations;
    // The collection number at the start of the running collection: objects
    // born since were made during it (by a "dispose" call).
    uint32_t collectionStart = 0;
    // Objects registered so far, and that count when the running collection
    // started.
    int64_t registered = 0;
    int64_t registeredAtStart = 0;
    int32_t marked = 0;
    bool disposeSwitch = true;
    int32_t nextGeneration = 0;
    int32_t frame = 0;
    IGCRootSource* roots = nullptr;
    IGCObjectRuntime* runtime = nullptr;
    std::vector<MarkItem> markStack;
};

CollectorState g;

void MakeRecords() {
    if (g.recordsMade) return;
    g.recordsMade = true;
    for (int32_t i = 0; i < kGenerations; ++i) {
        g.generations[i].generation = i;
        g.generations[i].workList.generation = i;
        g.generations[i].remembered = RememberedSet::Create(kRememberedSetCapacity);
    }
}

void MakeTable() {
    if (g.table.items != nullptr) return;
    g.table.capacity = kInitialTableCapacity;
    g.table.items = static_cast<KKObjectBase**>(std::calloc(kInitialTableCapacity, sizeof(KKObjectBase*)));
}

// Takes an object out of its table slot (when it is still there).
void DetachFromTable(KKObjectBase* object) {
    int32_t index = object->tableIndex;
    if (index >= 0 && index < g.table.capacity && g.table.items[index] == object) GC_Table().Remove(index);
    object->tableIndex = -1;
}

void SizeBitmap() {
    int32_t words = (g.table.capacity + 31) / 32;
    if (words != g.bitmapWords) {
        if (g.bitmap != nullptr) MemoryManager::Release(g.bitmap);
        g.bitmap = static_cast<uint32_t*>(MemoryManager::Allocate(
            sizeof(uint32_t) * static_cast<size_t>(words), "Platform/MemoryManager", __LINE__, true));
        g.bitmapWords = words;
    } else {
        std::memset(g.bitmap, 0, sizeof(uint32_t) * static_cast<size_t>(words));
    }
    g.bitmapBits = g.table.capacity;
}

bool BitSet(int32_t index) {
    return index >= 0 && index < g.bitmapBits && (g.bitmap[index >> 5] & (1u << (index & 31))) != 0;
}

void PushChildValue(const ScriptValue* cell) {
    uint32_t kind = cell->kind & KIND_MASK;
    if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && cell->obj != nullptr) {
        g.markStack.push_back({cell->obj, false});
    }
}

// Marking walks an explicit stack rather than recursing, so a long chain of
// structs cannot exhaust the native stack.
void Mark(KKObjectBase* root, bool force, DisposedBit disposed = DisposedBit::Clear) {
    g.markStack.push_back({root, force});
    while (!g.markStack.empty()) {
        MarkItem item = g.markStack.back();
        g.markStack.pop_back();
        KKObjectBase* o = item.object;
        if (!item.force && o->generation > g.collecting) continue;
        if (o->markStamp >= g.markNumber) continue;
        o->markStamp = g.markNumber;
        ++g.marked;
        if (disposed == DisposedBit::Clear) o->flags &= ~OBJECT_FLAG_DISPOSED;
        if (o->objectKind == OBJECT_KIND_METHOD) {
            CScriptRef* ref = static_cast<CScriptRef*>(o);
            PushChildValue(&ref->capturedScope);
            PushChildValue(&ref->boundSelf);
        }
        int32_t index = o->tableIndex;
        if (index >= 0 && index < g.bitmapBits) g.bitmap[index >> 5] |= 1u << (index & 31);
        if (o->prototype != nullptr) g.markStack.push_back({o->prototype, false});
        if (o->outerScope != nullptr) g.markStack.push_back({o->outerScope, false});
        if (o->variableMap != nullptr) {
            IntCellMap::LiveCursor cursor;
            while (IntCellMap::Entry* e = o->variableMap->NextLive(cursor, nullptr))
                PushChildValue(e->value);
        }
        if (o->slotArray != nullptr) {
            for (int32_t i = 0; i < o->slotCount; ++i)
                PushChildValue(&o->slotArray[i]);
        }
    }
}

struct PushForceVisitor final : IGCRootVisitor {
    GCObjectList* list;
    explicit PushForceVisitor(GCObjectList* l) : list(l) {}
    void Visit(KKObjectBase* object) override { list->Push(object, true); }
};

struct MarkVisitor final : IGCRootVisitor {
    void Visit(KKObjectBase* object) override {
        if (object != nullptr) Mark(object, true);
    }
};

void GatherRoots(GC_GenerationRecord& record) {
    if (g.roots == nullptr || !g.roots->HasCurrentRoom()) return;
    PushForceVisitor visitor(&record.workList);
    g.roots->VisitRoomRoots(visitor);
    g.roots->VisitDataStructureRoots(visitor);
}

// Marks from generation gen's remembered set and work list; answers the
// oldest age found among that set's own objects.
int32_t MarkFromRoots(int32_t gen) {
    GC_GenerationRecord& record = g.generations[gen];
    int32_t oldestAge = 0;
    g.collecting = gen;
    g.marked = 0;
    int32_t cursor = 0;
    KKObjectBase* key = nullptr;
    // Marking never changes the remembered sets, so walking one is safe.
    while (record.remembered->NextEntry(cursor, &key) != nullptr) {
        if (key->generation == gen) {
            oldestAge = std::max(oldestAge, static_cast<int32_t>(g.collectionNumber - key->birthStamp));
        }
        Mark(key, true);
    }
    for (int32_t i = 0; i < record.workList.count; ++i)
        Mark(record.workList.items[i], true);
    g.collecting = kAllGenerations;
    return oldestAge;
}

int32_t MarkRoots(int32_t gen) {
    g.generations[gen].freed = 0;
    return MarkFromRoots(gen);
}

void SweepDead(KKObjectBase* o, int32_t slot, int32_t gen) {
    if (o->tableIndex != slot) {
        g_ReleaseConsole->Output("Entry in wrong slot - entry = %d, actual = %d\n", o->tableIndex, slot);
        o->tableIndex = slot;
    }
    for (int32_t h = 0; h <= gen; ++h)
        GC_RemoveRoot(g.generations[h], o);
    ++g.generations[gen].freed;
    // Instances and accessor pairs are not plain records: they end here,
    // through their own destructor, and are never recycled as structs.
    if (o->objectKind != OBJECT_KIND_PLAIN || !g.threadedThis) {
        KKObjectBase::Free(o, false);
        return;
    }
    GC_Table().Remove(slot);
    o->tableIndex = -1;
    GCThread_HandOver(o);
}

// Calls fn(object, slot) for every object of the sweep range that this
// collection found dead, walking the bitmap a word at a time and stopping
// once every object of the table has been seen: those live at the start and
// those a "dispose" call made since, which the walk meets as well.
template <typename Fn> void ForEachDead(int32_t gen, int32_t liveAtStart, Fn fn) {
    int32_t lo = 0x7FFFFFFF;
    int32_t hi = -1;
    for (int32_t h = 0; h <= gen; ++h) {
        lo = std::min(lo, g.generations[h].lowestIndex);
        hi = std::max(hi, g.generations[h].highestIndex);
    }
    hi = std::min(hi, g.bitmapBits - 1);
    if (hi < lo) return;
    const int64_t present = liveAtStart + (g.registered - g.registeredAtStart);
    int64_t visited = 0;
    for (int32_t w = lo >> 5; w <= hi >> 5; ++w) {
        if (g.bitmap[w] == 0xFFFFFFFFu) {
            visited += 32;
        } else {
            for (int32_t b = 0; b < 32; ++b) {
                const int32_t slot = (w << 5) + b;
                if (slot < lo || slot > hi) continue;
                KKObjectBase* o = g.table.items[slot];
                if (o == nullptr) continue;
                ++visited;
                if ((g.bitmap[w] & (1u << b)) != 0 || o->generation > gen) continue;
                // Made during this collection (by a "dispose" call): not
                // looked at by its first mark, so not known to be dead.
                if (o->birthStamp >= g.collectionStart) continue;
                fn(o, slot);
            }
        }
        if (visited >= present) break;
    }
}

// Every dead struct with a callable "dispose" that has not run has it
// called once, before anything of this collection is freed. What the
// structs reach is kept through the calls, so none of it is freed (or
// handed to the thread) under a call that reads it; the keeping leaves the
// "dispose ran" bit of what it reaches as it is, so a struct already
// disposed is never disposed again for being held by another dying one.
// Answers whether any dispose was called.
bool CallDisposes(int32_t gen, int32_t liveAtStart) {
    struct Pending {
        KKObjectBase* object;
        ScriptValue method;
    };
    std::vector<Pending> pending;
    ForEachDead(gen, liveAtStart, [&](KKObjectBase* o, int32_t) {
        ScriptValue method = o->GetDisposeMethod();
        if ((method.kind & KIND_MASK) != VALUE_UNSET) pending.push_back({o, method});
    });
    if (pending.empty()) return false;
    g.collecting = gen;
    for (const Pending& p : pending)
        Mark(p.object, true, DisposedBit::Keep);
    g.collecting = kAllGenerations;
    for (const Pending& p : pending) {
        // Threaded, a disposed struct stays until a later collection finds
        // it dead again; it is counted as freed by this one.
        if (g.threadedThis) ++g.generations[gen].freed;
        g.runtime->CallMethod(p.object, p.method);
        p.object->flags |= OBJECT_FLAG_DISPOSED;
    }
    return true;
}

// On the main thread the disposed structs end in this collection with
// everything else that is dead. Their calls may have made them, or what
// they reach, reachable again, so what is dead is marked afresh from the
// roots: a fresh mark stamp, so every object is looked at again, within
// the same collection (its number, the objects' ages, stay as they are).
void MarkAgainAfterDisposes(int32_t gen, bool gatherRoots) {
    ++g.markNumber;
    SizeBitmap();
    GC_GenerationRecord& record = g.generations[gen];
    record.workList.Clear();
    if (gatherRoots) GatherRoots(record);
    MarkFromRoots(gen);
}

void Sweep(int32_t gen, int32_t liveAtStart, bool gatherRoots) {
    if (CallDisposes(gen, liveAtStart) && !g.threadedThis) MarkAgainAfterDisposes(gen, gatherRoots);
    ForEachDead(gen, liveAtStart, [gen](KKObjectBase* o, int32_t slot) { SweepDead(o, slot, gen); });
}

void ShiftRememberedSets(int32_t gen) {
    for (int32_t s = gen - 2; s >= 0; --s) {
        RememberedSet* from = g.generations[s].remembered;
        int32_t cursor = 0;
        KKObjectBase* key = nullptr;
        while (from->NextEntry(cursor, &key) != nullptr)
            GC_AddRoot(g.generations[s + 1], key);
        from->Init();
    }
}

void PromoteAndCompact(int32_t gen) {
    for (GC_GenerationRecord& r : g.generations) {
        r.lowestIndex = 0x7FFFFFFF;
        r.highestIndex = -1;
    }
    int32_t filled = 0; // first slot after the last filled one
    for (int32_t slot = 0; slot < g.table.capacity; ++slot) {
        KKObjectBase* o = g.table.items[slot];
        if (o == nullptr) continue;
        if (o->generation < gen - 1) ++o->generation;
        if (filled < slot) {
            g.table.items[filled] = o;
            g.table.items[slot] = nullptr;
            o->tableIndex = filled;
        }
        g.generations[o->generation].NoteIndex(o->tableIndex);
        filled = o->tableIndex + 1;
    }
    g.table.cursor = filled < g.table.capacity ? filled : 0;
}

void RecordStatistics(int32_t gen, int32_t frame, int32_t oldestAge, int64_t start) {
    GC_GenerationRecord& r = g.generations[gen];
    if (r.lastCollectionFrame == -1) {
        r.baselineSurvivors = g.marked;
        r.escalationTarget = gen;
    } else if (r.lastCollectionFrame + 1 < frame) {
        r.escalationTarget = gen;
        for (int32_t h = gen + 1; h < kGenerations; ++h) {
            if (g.generations[h].lastCollectionFrame > r.lastCollectionFrame) {
                r.baselineSurvivors = g.marked;
                r.freeRatio =
                    g.marked == 0 ? 4096.0f : static_cast<float>(r.freed) / static_cast<float>(g.marked);
                r.previousOldestAge = r.oldestAge;
                r.escalationTarget = h;
            }
        }
    }
    r.oldestAge = oldestAge;
    r.lastCollectionFrame = frame;
    r.survivors = g.marked;
    r.duration = Timing_Microseconds() - start;
}

// The step from generation s to the next one to collect.
int32_t ScheduleStep(int32_t s) {
    const GC_GenerationRecord& r = g.generations[s];
    if (r.baselineSurvivors == 0 || r.survivors <= 200) return 0;
    int32_t k = 0;
    if (static_cast<float>(r.survivors) / static_cast<float>(r.baselineSurvivors) > 2.0f) {
        k = 1;
    } else if (r.freeRatio > 0.0f) {
        GC_GenerationRecord& w = g.generations[s];
        float perSurvivor = static_cast<float>(r.freed) / static_cast<float>(r.survivors);
        if (perSurvivor < 4.0f && perSurvivor / r.freeRatio < 0.5f) k = 1;
        w.freeRatio = r.freeRatio * 1.1f;
    }
    if (k == 0 && s == 1 && g.generations[0].duration > 0) {
        if (static_cast<float>(g.generations[1].duration) / static_cast<float>(g.generations[0].duration) >
            2.0f) {
            k = 1;
        }
    }
    if (s < 2 && r.oldestAge > 30) {
        if (r.escalationTarget > s && r.oldestAge >= r.previousOldestAge) {
            k = r.escalationTarget - s + 1;
        } else {
            k = 1;
        }
        k = std::min(k, 2);
    }
    return k;
}

} // namespace

// --- state -------------------------------------------------------------------------

bool g_GCOn = false;
KKObjectBase* g_GCGlobal = nullptr;

uint32_t GC_CollectionNumber() {
    return g.collectionNumber;
}
GC_GenerationRecord& GC_Generation(int32_t gen) {
    MakeRecords();
    return g.generations[gen];
}
GC_ObjectTable& GC_Table() {
    MakeTable();
    return g.table;
}
int32_t GC_NextScheduledGeneration() {
    return g.nextGeneration;
}
int32_t GC_FrameNumber() {
    return g.frame;
}
void GC_SetThreadedFreeing(bool on) {
    g.threadedSetting = on;
}
void GC_SetRootSource(IGCRootSource* source) {
    g.roots = source;
}
void GC_SetObjectRuntime(IGCObjectRuntime* runtime) {
    g.runtime = runtime;
}
bool GC_DisposeSwitch() {
    return g.disposeSwitch;
}

// --- work lists ------------------------------------------------------------------------

void GCObjectList::Push(KKObjectBase* object, bool force) {
    if (object == nullptr) return;
    if (!force && object->generation != generation) return;
    if (count == capacity) {
        capacity = capacity == 0 ? 1 : capacity * 2;
        items = static_cast<KKObjectBase**>(std::realloc(items, sizeof(KKObjectBase*) * capacity));
    }
    items[count++] = object;
}

void GCObjectList::Release() {
    std::free(items);
    items = nullptr;
    count = 0;
    capacity = 0;
}

// --- object table -----------------------------------------------------------------------

int32_t GC_ObjectTable::Register(KKObjectBase* object) {
    MakeTable();
    GC_ObjectTable& t = *this;
    if (t.capacity == 0) {
        ++t.liveCount;
        return -1;
    }
    if (t.liveCount >= t.capacity) {
        int32_t grown = t.capacity * 3 / 2;
        t.items = static_cast<KKObjectBase**>(std::realloc(t.items, sizeof(KKObjectBase*) * grown));
        std::memset(t.items + t.capacity, 0, sizeof(KKObjectBase*) * static_cast<size_t>(grown - t.capacity));
        t.capacity = grown;
    }
    int32_t i = t.cursor;
    while (t.items[i] != nullptr)
        i = i + 1 < t.capacity ? i + 1 : 0;
    t.items[i] = object;
    ++t.liveCount;
    t.cursor = i;
    return i;
}

void GC_ObjectTable::Remove(int32_t index) {
    GC_ObjectTable& t = *this;
    if (index < 0 || index >= t.capacity || t.items[index] == nullptr) return;
    t.items[index] = nullptr;
    --t.liveCount;
    if (index < t.cursor) t.cursor = index;
}

void GC_RegisterNewObject(KKObjectBase* object) {
    MakeRecords();
    object->tableIndex = GC_Table().Register(object);
    ++g.registered;
    object->generation = 0;
    object->birthStamp = g.collectionNumber;
    if (g_GCOn && object->tableIndex >= 0) g.generations[0].NoteIndex(object->tableIndex);
}

// --- barrier, context and roots ------------------------------------------------------------

void GC_WriteBarrier(KKObjectBase* container, KKObjectBase* stored) {
    if (!g_GCOn || container == nullptr || stored == nullptr) return;
    if (container->generation <= stored->generation) return;
    GC_AddRoot(g.generations[stored->generation], stored);
    for (int32_t h = stored->generation + 1; h < container->generation; ++h) {
        GC_AddRoot(g.generations[h], container);
    }
}

void GC_WriteBarrierFromContext(KKObjectBase* stored) {
    GC_WriteBarrier(GC_TopContext(), stored);
}

void GC_PushContext(KKObjectBase* object) {
    if (!g_GCOn) return;
    if (g.contextCount == g.contextCapacity) {
        g.contextCapacity = g.contextCapacity == 0 ? 1 : g.contextCapacity * 2;
        g.context =
            static_cast<KKObjectBase**>(std::realloc(g.context, sizeof(KKObjectBase*) * g.contextCapacity));
    }
    g.context[g.contextCount++] = object;
}

void GC_PopContext() {
    if (g.contextCount > 0) --g.contextCount;
}

KKObjectBase* GC_TopContext() {
    return g.contextCount > 0 ? g.context[g.contextCount - 1] : nullptr;
}
int32_t GC_ContextDepth() {
    return g.contextCount;
}

void GC_AddRoot(GC_GenerationRecord& record, KKObjectBase* object) {
    if (object != nullptr) record.remembered->Insert(object, object);
}

void GC_RemoveRoot(GC_GenerationRecord& record, KKObjectBase* object) {
    int32_t i = record.remembered->FindIndex(object);
    if (i != -1) record.remembered->RemoveAt(i);
}

void GC_ForgetObject(KKObjectBase* object) {
    if (!g.recordsMade || object == nullptr) return;
    int32_t top = std::min(std::max(object->generation, 0), kGenerations - 1);
    for (int32_t h = 0; h <= top; ++h)
        GC_RemoveRoot(g.generations[h], object);
}

// --- dispose and ending an object ------------------------------------------------------------

ScriptValue KKObjectBase::GetDisposeMethod() {
    ScriptValue method;
    method.kind = VALUE_UNSET;
    if (objectKind != OBJECT_KIND_PLAIN || slotArray != nullptr || (flags & OBJECT_FLAG_DISPOSED) != 0 ||
        g.runtime == nullptr) {
        return method;
    }
    if (!g.runtime->FindCallableDispose(this, &method)) method.kind = VALUE_UNSET;
    return method;
}

void KKObjectBase::Free(KKObjectBase* object, bool keepSmallMap) {
    // Whoever frees an object directly also drops it from the remembered
    // sets; a set must never keep a recycled or deleted record as a root.
    GC_ForgetObject(object);
    if (object->objectKind == OBJECT_KIND_METHOD) {
        DetachFromTable(object);
        delete object;
        return;
    }
    // Only an object still in the table has its "dispose" called: one out
    // of it has already ended (a sweep handed it to the collector thread,
    // which may be releasing its variables), and a call would run script on it.
    if (object->tableIndex >= 0) {
        DetachFromTable(object);
        object->generation = 0;
        // The "dispose ran" bit keeps a struct that was already disposed by
        // a collection from having it called a second time.
        if (g.disposeSwitch) {
            ScriptValue method = object->GetDisposeMethod();
            if ((method.kind & KIND_MASK) != VALUE_UNSET) g.runtime->CallMethod(object, method);
        }
    }
    if (object->objectKind != OBJECT_KIND_PLAIN) {
        delete object;
        return;
    }
    object->className = nullptr;
    object->objectClass = OBJECT_CLASS_OTHER;
    object->prototype = nullptr;
    object->outerScope = nullptr;
    object->FreeVariables(keepSmallMap, nullptr, nullptr);
    PlainObjectFreeList_Push(object);
}

void ScriptValue_MarkObject(const ScriptValue* value, uint32_t* /*bitmap*/, int32_t /*bits*/) {
    uint32_t kind = value->kind & KIND_MASK;
    if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && value->obj != nullptr) Mark(value->obj, false);
}

void ScriptValue_CollectObject(const ScriptValue* value, GCObjectList* list) {
    uint32_t kind = value->kind & KIND_MASK;
    if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && value->obj != nullptr)
        list->Push(value->obj, true);
}

// --- collection -------------------------------------------------------------------------------

void GC_Collect(int32_t gen, int32_t frame, bool gatherRoots) {
    if (!g_GCOn || gen < 0 || gen > 3) return;
    MakeRecords();
    MakeTable();
    ++g.collectionNumber;
    ++g.markNumber;
    g.collectionStart = g.collectionNumber;
    g.registeredAtStart = g.registered;
    if (g.previousThreaded) GC_WaitForThread();
    g.threadedThis = g.threadedSetting;
    const int64_t start = Timing_Microseconds();

    SizeBitmap();
    GC_GenerationRecord& record = g.generations[gen];
    record.workList.Clear();
    if (gatherRoots) GatherRoots(record);

    const int32_t liveAtStart = g.table.liveCount;
    const int32_t oldestAge = MarkRoots(gen);
    Sweep(gen, liveAtStart, gatherRoots);

    if (g.threadedThis) GCThread_Publish();
    g.previousThreaded = g.threadedThis;

    ShiftRememberedSets(gen);
    if (gen > 1) PromoteAndCompact(gen);
    RecordStatistics(gen, frame, oldestAge, start);
}

void GC_FrameStep() {
    if (!g_GCOn) return;
    const int32_t s = g.nextGeneration;
    GC_Collect(s, g.frame, true);
    const int32_t k = ScheduleStep(s);
    if (k > 0) {
        int32_t next = s + k;
        if (next >= 4) {
            g.generations[3].baselineSurvivors = g.generations[3].survivors;
            next = 0;
        }
        g.nextGeneration = next;
    } else {
        g.nextGeneration = 0;
    }
    ++g.frame;
}

namespace {

// The full mark: the global object, the room's instances and the data
// structures, with nothing skipped.
void MarkEverythingFromRoots() {
    SizeBitmap();
    g.collecting = kAllGenerations;
    g.marked = 0;
    if (g_GCGlobal != nullptr) Mark(g_GCGlobal, true);
    if (g.roots != nullptr) {
        MarkVisitor visitor;
        g.roots->VisitRoomRoots(visitor);
        g.roots->VisitDataStructureRoots(visitor);
    }
}

// Calls fn(object) for every object the full mark left unmarked. A struct a
// "dispose" call made during this collection was never looked at by it:
// freeing it could leave whatever the call stored it in holding a freed
// record.
template <typename Fn> void ForEachUnmarked(Fn fn) {
    const int32_t bits = g.bitmapBits;
    for (int32_t slot = 0; slot < bits && slot < g.table.capacity; ++slot) {
        if (BitSet(slot)) continue;
        KKObjectBase* o = g.table.items[slot];
        if (o == nullptr || o->birthStamp == g.collectionNumber) continue;
        fn(o);
    }
}

// Every unreachable struct with a callable "dispose" that has not run has
// it called once before anything is freed, with what the structs reach kept
// whole through the calls (as a collection does); answers whether any was
// called.
bool DisposeUnmarked() {
    struct Pending {
        KKObjectBase* object;
        ScriptValue method;
    };
    std::vector<Pending> pending;
    ForEachUnmarked([&](KKObjectBase* o) {
        ScriptValue method = o->GetDisposeMethod();
        if ((method.kind & KIND_MASK) != VALUE_UNSET) pending.push_back({o, method});
    });
    if (pending.empty()) return false;
    for (const Pending& p : pending)
        Mark(p.object, true, DisposedBit::Keep);
    for (const Pending& p : pending) {
        g.runtime->CallMethod(p.object, p.method);
        p.object->flags |= OBJECT_FLAG_DISPOSED;
    }
    return true;
}

} // namespace

bool GC_FullCollect(KKObjectBase* object) {
    if (!g_GCOn) return false;
    MakeRecords();
    MakeTable();
    ++g.collectionNumber;
    ++g.markNumber;
    MarkEverythingFromRoots();
    if (object != nullptr) return object->markStamp < g.markNumber;

    // The calls may make their structs, or what they reach, reachable
    // again: what is unreachable is found afresh before anything is freed,
    // so nothing is freed under a reference a call stored.
    if (g.disposeSwitch && DisposeUnmarked()) {
        ++g.markNumber;
        MarkEverythingFromRoots();
    }
    ForEachUnmarked([](KKObjectBase* o) { KKObjectBase::Free(o, false); });
    return false;
}

// --- lifecycle ------------------------------------------------------------------------------------

void GC_Load(bool collectorOn, int32_t globalVarCount, int32_t instanceVarCount) {
    MakeRecords();
    MakeTable();
    g_GCOn = collectorOn;
    GC_SetWriteBarrierOnCopy(GC_WriteBarrierFromContext);
    g_GCGlobal = KKObjectBase::Allocate(std::max(globalVarCount, instanceVarCount), VALUE_UNSET, false);
    g_GCGlobal->generation = 3;
    g.generations[3].NoteIndex(g_GCGlobal->tableIndex);
    // The global object is where the interpreter's scope chain starts.
    ScopeChain_SetHead(g_GCGlobal);
    if (g_GCOn) {
        GC_AddRoot(g.generations[3], g_GCGlobal);
        GC_StartThread();
    }
}

void GC_StartThread() {
    GCThread_Start();
}

void GC_WaitForThread() {
    GCThread_WaitIdle();
    GC_SpliceFreedChains();
}

void GC_SpliceFreedChains() {
    GCThread_SpliceChains();
}

void GC_Shutdown() {
    if (!g_GCOn) return;
    GC_WaitForThread();
    g.disposeSwitch = false;
    // Each pass frees every object in the table; objects made while freeing
    // (there should be none with dispose off) are taken by the next pass.
    int32_t before = -1;
    while (g.table.liveCount > 0 && g.table.liveCount != before) {
        before = g.table.liveCount;
        for (int32_t slot = 0; slot < g.table.capacity; ++slot) {
            if (KKObjectBase* o = g.table.items[slot]) KKObjectBase::Free(o, false);
        }
    }
    g_GCGlobal = nullptr;
    ScopeChain_SetHead(nullptr);
    g.disposeSwitch = true;
    // The thread is stopped here so that the process (or a test) can end or
    // load again without a thread left running.
    GCThread_Stop();
}

void GC_ResetGeneration(GC_GenerationRecord& r) {
    r.remembered->Init();
    r.workList.count = 0;
    r.lowestIndex = 0x7FFFFFFF;
    r.highestIndex = -1;
    r.lastCollectionFrame = -1;
    r.baselineSurvivors = 0;
    r.survivors = 0;
    r.freed = 0;
    r.freeRatio = 4096.0f;
    r.previousOldestAge = 0;
    r.oldestAge = 0;
    r.escalationTarget = 0;
}

void GC_Reset() {
    MakeRecords();
    if (g.threadedSetting || g.previousThreaded) GC_WaitForThread();
    g.nextGeneration = 0;
    g.frame = 0;
    for (GC_GenerationRecord& r : g.generations)
        GC_ResetGeneration(r);
}

void GC_ReleaseFreeObjects() {
    while (KKObjectBase* o = PlainObjectFreeList()) {
        PlainObjectFreeList() = o->nextFree;
        delete o;
    }
}

int32_t GC_HandOverCount() {
    return GCThread_HandOverCount();
}
int32_t GC_PublishedCount() {
    return GCThread_Published();
}
int32_t GC_ProcessedCount() {
    return GCThread_Processed();
}
