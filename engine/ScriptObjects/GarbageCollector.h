// The generational collector of script objects: four generations with
// remembered sets fed by a write barrier, marking by stamp and bitmap over
// the object table, and a second thread ("GC Thread") that releases the
// variables of dead plain objects while the game runs on.
//
// What must stay true:
//  - with the collector off every entry point returns at once;
//  - when a container of an older generation holds an object of a younger
//    one, the younger object (or the container, for the generations between)
//    is in a remembered set, so collecting a young generation never frees an
//    object an older one still reaches;
//  - only the main thread marks, sweeps, changes the table or the remembered
//    sets; the thread touches only the hand-over list between "published" and
//    "processed" and its own two chains, which the main thread splices only
//    when processed == published;
//  - only plain objects travel to the thread; every other dead object ends on
//    the main thread through its destructor.
#pragma once

#include <cstdint>

#include "engine/ScriptObjects/KKObjectBase.h"

struct GCObjectList {
    KKObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t generation = 0;

    void Push(KKObjectBase* object, bool force);
    void Clear() { count = 0; }
    void Release();
};

using RememberedSet = PointerSet<KKObjectBase*>;

struct GC_GenerationRecord {
    RememberedSet* remembered = nullptr;
    GCObjectList workList;
    int32_t generation = 0;
    int32_t lowestIndex = 0x7FFFFFFF;
    int32_t highestIndex = -1;
    int32_t lastCollectionFrame = -1;
    int32_t baselineSurvivors = 0;
    int32_t survivors = 0;
    int32_t freed = 0;
    float freeRatio = 4096.0f;
    int32_t previousOldestAge = 0;
    int32_t oldestAge = 0;
    int32_t escalationTarget = 0;
    int64_t duration = 0;

    void NoteIndex(int32_t index) {
        if (index < lowestIndex) lowestIndex = index;
        if (index > highestIndex) highestIndex = index;
    }
};

// Every registered object sits in one slot and knows its index.
struct GC_ObjectTable {
    KKObjectBase** items = nullptr;
    int32_t capacity = 0;
    int32_t liveCount = 0;
    int32_t cursor = 0; // where the search for a free slot starts

    int32_t Register(KKObjectBase* object);
    void Remove(int32_t index);
};

// What later subsystems give the collector: the current room's instances and
// the objects held by data structures. The room code and the data-structure
// table implement it; without one installed there are no such roots.
class IGCRootVisitor {
public:
    virtual void Visit(KKObjectBase* object) = 0;

protected:
    ~IGCRootVisitor() = default;
};
class IGCRootSource {
public:
    virtual ~IGCRootSource() = default;
    virtual bool HasCurrentRoom() = 0;
    // Both instance lists of the room, and the instances that stand as self
    // for layer and camera scripts, each when it exists (with no room too).
    virtual void VisitRoomRoots(IGCRootVisitor& visitor) = 0;
    // Every object value held by a data structure; takes the data-structure
    // lock itself.
    virtual void VisitDataStructureRoots(IGCRootVisitor& visitor) = 0;
};
void GC_SetRootSource(IGCRootSource* source);

// What the object runtime gives the collector: the "dispose" member and a way
// to call it.
class IGCObjectRuntime {
public:
    virtual ~IGCObjectRuntime() = default;
    // The member found through the prototype chain, when it is callable.
    virtual bool FindCallableDispose(KKObjectBase* object, ScriptValue* outMethod) = 0;
    virtual void CallMethod(KKObjectBase* self, const ScriptValue& method) = 0;
};
void GC_SetObjectRuntime(IGCObjectRuntime* runtime);

// --- state ----------------------------------------------------------------
// Whether the collector runs and the global object: read on every property
// access by name, so they sit outside the collector's own state.
extern bool g_GCOn;
extern KKObjectBase* g_GCGlobal;
inline bool GC_IsOn() {
    return g_GCOn;
}
inline KKObjectBase* GC_GlobalObject() {
    return g_GCGlobal;
}
class CInstance;
// The global object as the self and other of code run on it. Compiled code
// takes its self as an instance and reaches the global object's variables
// by slot; nothing may treat it as an instance's fields.
inline CInstance* GC_GlobalAsSelf() {
    return reinterpret_cast<CInstance*>(g_GCGlobal);
}
uint32_t GC_CollectionNumber();
GC_GenerationRecord& GC_Generation(int32_t g);
GC_ObjectTable& GC_Table();
int32_t GC_NextScheduledGeneration();
int32_t GC_FrameNumber();
void GC_SetThreadedFreeing(bool on); // "MultithreadGCOn" / "MultithreadGCOff"
int32_t GC_HandOverCount();
int32_t GC_PublishedCount();
int32_t GC_ProcessedCount();

// --- lifecycle --------------------------------------------------------------
// At load: the generation records, the global object (plain, in generation 3)
// and, with the collector on, its root entry and the collector thread.
void GC_Load(bool collectorOn, int32_t globalVarCount, int32_t instanceVarCount);
void GC_StartThread();
void GC_Shutdown();
void GC_Reset();
void GC_ResetGeneration(GC_GenerationRecord& record);
void GC_ReleaseFreeObjects();
// Waits until the thread has processed every published batch, then splices.
void GC_WaitForThread();
void GC_SpliceFreedChains();

// --- collection ---------------------------------------------------------------
void GC_FrameStep();
void GC_Collect(int32_t g, int32_t frame, bool gatherRoots);
bool GC_FullCollect(KKObjectBase* object);

// --- barrier, context, roots ----------------------------------------------------
void GC_WriteBarrier(KKObjectBase* container, KKObjectBase* stored);
void GC_WriteBarrierFromContext(KKObjectBase* stored);
void GC_PushContext(KKObjectBase* object);
void GC_PopContext();
KKObjectBase* GC_TopContext();
int32_t GC_ContextDepth();
void GC_AddRoot(GC_GenerationRecord& record, KKObjectBase* object);
void GC_RemoveRoot(GC_GenerationRecord& record, KKObjectBase* object);
void GC_ForgetObject(KKObjectBase* object);

// --- object table -------------------------------------------------------------
// Registration as every constructor does it: table slot, generation 0, birth
// stamp and, with the collector on, generation 0's index range.
void GC_RegisterNewObject(KKObjectBase* object);

void ScriptValue_MarkObject(const ScriptValue* value, uint32_t* bitmap, int32_t bits);
void ScriptValue_CollectObject(const ScriptValue* value, GCObjectList* list);
bool GC_DisposeSwitch();
