// Instance creation, copy, change, destruction, deactivation and the target
// rules (see Instance_Lifecycle.h).
#include "engine/Object/Instance_Lifecycle.h"

#include <algorithm>
#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Runner/Runner_EventNames.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// Handed out by reference through Event_PassCounter, so a caller reads and advances this one
// counter in place.
uint64_t g_passCounter = 0;
// A table of function pointers, each tested for null before it is called. A missing depthOfLayer
// or layerByName counts as "no such layer", while a missing placeOnLayer just skips the placing.
InstanceLayerHooks g_layerHooks;
InstanceObserver g_observer;

// Called after INSTANCE_DESTROYED is set and the destroyed count is raised, so the observer sees
// the instance in its final state. Keep that order in any new destruction path.
void NotifyDestroyed(CInstance* instance) {
    if (g_observer.destroyed != nullptr) g_observer.destroyed(instance);
}

// Gives an InstanceSpan begin and end so that it works in a range-based for. It holds the span's
// pointer and not a copy of the entries, so the list behind it must not change during the loop.
struct Each {
    InstanceSpan span;
    CInstance* const* begin() const { return span.items; }
    CInstance* const* end() const { return span.items + span.count; }
};

// Live means neither destroyed nor deactivated. Null is accepted and is not live, which lets
// Instance_CountActive pass a lookup result straight in.
bool IsLiveInstance(const CInstance* instance) {
    return instance != nullptr &&
           (instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

// True means the object is missing and has been reported, so callers return at once on true. The
// index is appended to the text, so the text should end where a number can follow.
bool ReportMissingObject(const char* text, int32_t object) {
    if (Object_Exists(object)) return false;
    const std::string message = text + std::to_string(object);
    Error_Report(message.c_str(), false);
    return true;
}

// Precreate and create, nested in whatever handler is running.
CInstance* FinishCreation(CInstance* instance) {
    // The observer hears of the instance before its first event, so anything the handlers do to it
    // comes after the announcement.
    Instance_NotifyCreated(instance);
    Event_Perform(instance, instance, EVENT_PRECREATE, 0);
    Event_Perform(instance, instance, EVENT_CREATE, 0);
    // Set only once both events have returned; code running inside the precreate or create handler
    // still sees the flag clear.
    instance->instanceFlags |= kInstanceCreated;
    return instance;
}

// The instance's own index is compared first, so an exact match needs no definition. A definition
// that is null or not a CObjectDef makes the cast yield null, and the answer is then false.
bool IsOrDescendsFrom(const CInstance* instance, int32_t object) {
    if (instance->objectIndex == object) return true;
    const auto* def = dynamic_cast<const CObjectDef*>(instance->objectDef);
    return def != nullptr && def->HasAncestor(object);
}

void Request(CInstance* instance, bool deactivated) {
    Instance_SetDeactivated(instance, deactivated);
}

} // namespace

uint64_t& Event_PassCounter() {
    return g_passCounter;
}

InstanceObserver& Instance_Observer() {
    return g_observer;
}

// Each creation path reaches this once: through FinishCreation when events run, or directly from
// Instance_Copy when they are skipped.
void Instance_NotifyCreated(CInstance* instance) {
    if (g_observer.created != nullptr && instance != nullptr) g_observer.created(instance);
}

InstanceLayerHooks& Instance_LayerHooks() {
    return g_layerHooks;
}

// --- creation -----------------------------------------------------------------------

CInstance* Instance_Create(int32_t object, float x, float y) {
    // The object is checked before the room, so a bad index is reported even when no room is
    // running; a missing room returns null without a report.
    if (ReportMissingObject("Creating instance for non-existing object: ", object)) return nullptr;
    CRoomData* room = Run_Room();
    if (room == nullptr) return nullptr;
    return FinishCreation(room->CreateInstance(x, y, object));
}

CInstance* Instance_CreateDepth(int32_t object, float x, float y, float depth) {
    if (ReportMissingObject("Creating instance for non-existing object: ", object)) return nullptr;
    CRoomData* room = Run_Room();
    if (room == nullptr) return nullptr;
    return FinishCreation(room->CreateInstanceAtDepth(x, y, depth, object));
}

CInstance* Instance_CreateLayer(int32_t object, float x, float y, int32_t layerId) {
    if (ReportMissingObject("Creating instance for non-existing object: ", object)) return nullptr;
    float depth = 0.0f;
    CRoomData* room = Run_Room();
    // The layer is resolved before the room is tested, so an unknown layer is reported in either
    // case. The depth found here is what the room creates the instance at.
    if (g_layerHooks.depthOfLayer == nullptr || !g_layerHooks.depthOfLayer(layerId, &depth)) {
        g_ReleaseConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    if (room == nullptr) return nullptr;
    CInstance* instance = room->CreateInstanceAtDepth(x, y, depth, object);
    // Placed on the layer before FinishCreation, so the precreate and create handlers already find
    // the instance there.
    if (g_layerHooks.placeOnLayer != nullptr) g_layerHooks.placeOnLayer(instance, layerId);
    return FinishCreation(instance);
}

// Turns the name into a layer id and leaves the rest to Instance_CreateLayer. The object is
// checked here as well so that a missing object is reported ahead of a missing layer; the second
// check inside Instance_CreateLayer then passes quietly.
CInstance* Instance_CreateLayerByName(int32_t object, float x, float y, const char* layerName) {
    if (ReportMissingObject("Creating instance for non-existing object: ", object)) return nullptr;
    int32_t layerId = -1;
    if (g_layerHooks.layerByName == nullptr || !g_layerHooks.layerByName(layerName, &layerId)) {
        VM_Error("instance_create_layer :: specified layer \"%s\" does not exist",
                 layerName ? layerName : "");
        return nullptr;
    }
    return Instance_CreateLayer(object, x, y, layerId);
}

// Returns the id of the copy, or -4 when the source is not an instance or no room is running. With
// runEvents false the copy gets no precreate or create event, but the observer is still told of
// it.
int32_t Instance_Copy(CInstance* source, bool runEvents) {
    CRoomData* room = Run_Room();
    if (!Instance_IsInstance(source) || room == nullptr) return -4;
    const int32_t id = Instance_NextId();
    auto* instance = new CInstance(source->x, source->y, id, source->objectIndex, true);
    instance->CopyFrom(source, true);
    // Set again after CopyFrom so that the copy ends with its own fresh id and not the source's,
    // whatever CopyFrom writes. It must be right before AddInstance hands the instance to the
    // room.
    instance->id = id;
    // The layer and collision-tree marks say where the source's record is
    // held; the copy is in neither until the room adds it, which puts it
    // into the tree (an in-tree mark would make that a no-op).
    instance->instanceFlags &= ~(INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE);
    room->AddInstance(instance);
    if (runEvents) FinishCreation(instance);
    else Instance_NotifyCreated(instance);
    return instance->id;
}

// The order matters: destroy and cleanup run while the instance still has its old object, then
// ChangeObject switches it, then precreate and create run under the new one. Changing to the
// object it already has does nothing, events included. The instance keeps its identity, so neither
// the destroyed count nor the observer is touched.
void Instance_Change(CInstance* instance, int32_t object, bool runEvents) {
    if (ReportMissingObject("Asking to change into non-existing object: ", object)) return;
    if (!Instance_IsInstance(instance) || instance->objectIndex == object) return;
    // If destruction is already under way, its destroy and cleanup events are being run by
    // Instance_DestroyWithEvents, so they are not started a second time here. The change itself
    // and the new object's creation events still go ahead.
    if (runEvents && (instance->instanceFlags & kInstanceBeingDestroyed) == 0) {
        Event_Perform(instance, instance, EVENT_DESTROY, 0);
        Event_Perform(instance, instance, EVENT_TYPE_CLEANUP, 0);
    }
    instance->ChangeObject(object);
    if (runEvents) {
        Event_Perform(instance, instance, EVENT_PRECREATE, 0);
        Event_Perform(instance, instance, EVENT_CREATE, 0);
    }
}

namespace {

// Walks the room's active list, taking each successor before acting, and
// hands on every instance whose precise mask holds the point.
template <typename Act> void ForEachAt(float x, float y, Act&& act) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    for (CInstance* at = room->instances.first; at != nullptr;) {
        CInstance* next = at->depthNext;
        if (at->CollisionPoint(x, y, true)) act(at);
        at = next;
    }
}

} // namespace

void Instance_ChangeAt(float x, float y, int32_t object, bool runEvents) {
    if (ReportMissingObject("Asking to change into non-existing object: ", object)) return;
    ForEachAt(x, y, [&](CInstance* at) { Instance_Change(at, object, runEvents); });
}

void Instance_DestroyAt(float x, float y) {
    ForEachAt(x, y, [](CInstance* at) { Instance_DestroyWithEvents(at); });
}

// --- destruction ----------------------------------------------------------------------

void Instance_DestroyWithEvents(CInstance* instance) {
    if (instance == nullptr || (instance->instanceFlags & kInstanceBeingDestroyed) != 0) return;
    // Set before the events and not cleared afterwards. A destroy handler that destroys its own
    // instance comes back here, finds the flag and returns, instead of recursing without end.
    instance->instanceFlags |= kInstanceBeingDestroyed;
    Event_Perform(instance, instance, EVENT_DESTROY, 0);
    Event_Perform(instance, instance, EVENT_TYPE_CLEANUP, 0);
    // Set after both events, so during its own destroy and cleanup handlers the instance still
    // passes IsLiveInstance.
    instance->instanceFlags |= INSTANCE_DESTROYED;
    ++Instance_DestroyedCount();
    NotifyDestroyed(instance);
}

// Without the destroy event the cleanup event still runs, and the marking, counting and notifying
// are done here in the same order as in Instance_DestroyWithEvents.
void Instance_DestroyMatching(CInstance* self, CInstance* other, int32_t target, bool runDestroyEvent) {
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* instance; (instance = it.Current()) != nullptr; it.Advance()) {
        // The iterator does not filter by flags: a lookup by id, for example, can yield a
        // deactivated instance. Such instances are passed over, so deactivated ones are not
        // destroyed by this call.
        if (!IsLiveInstance(instance)) continue;
        if (runDestroyEvent) {
            Instance_DestroyWithEvents(instance);
        } else {
            Event_Perform(instance, instance, EVENT_TYPE_CLEANUP, 0);
            instance->instanceFlags |= INSTANCE_DESTROYED;
            ++Instance_DestroyedCount();
            NotifyDestroyed(instance);
        }
    }
}

// Compares definitions by pointer, so instances of descendant objects are left alone.
void Instance_DestroyAllOf(const IObjectDefinition* def) {
    CRoomData* room = Run_Room();
    if (room == nullptr || def == nullptr) return;
    // Gathered first: the events may make and destroy instances.
    std::vector<CInstance*> live;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if (at->objectDef == def && IsLiveInstance(at)) live.push_back(at);
    // Tested again because the events of an earlier entry may have destroyed or deactivated a
    // later one since the list was gathered.
    for (CInstance* at : live)
        if (IsLiveInstance(at)) Instance_DestroyWithEvents(at);
}

// Unlike Instance_DestroyAllOf this runs no events, and it also reaches deactivated instances and
// the other running rooms. In the current room instances are only marked; for stored rooms the
// work is left to DeleteInstancesOf.
void Instance_RemoveAllOf(const IObjectDefinition* def) {
    CRoomData* room = Run_Room();
    const auto markDestroyed = [](CInstance* at) {
        at->instanceFlags |= INSTANCE_DESTROYED;
        ++Instance_DestroyedCount();
        NotifyDestroyed(at);
    };
    if (room != nullptr) {
        for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
            if (at->objectDef == def && (at->instanceFlags & INSTANCE_DESTROYED) == 0) markDestroyed(at);
        // An inactive instance runs no events; it is let back into the
        // active list, where the next removal frees it with the others.
        for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext) {
            if (at->objectDef != def || (at->instanceFlags & INSTANCE_DESTROYED) != 0) continue;
            // The loop reads depthNext after this call, so a request must stay a queued one:
            // moving the instance to the other list on the spot would send the walk into that
            // list.
            Request(at, false);
            markDestroyed(at);
        }
    }
    for (int32_t r = 0; r < RunningRooms_Count(); ++r) {
        CRoomData* stored = RunningRooms_Get(r);
        // The current room is skipped because its two lists were dealt with above. If there is no
        // current room, every non-null stored room is handled here.
        if (stored != nullptr && stored != room) stored->DeleteInstancesOf(def);
    }
}

// --- deactivation -----------------------------------------------------------------------

void Instance_SetDeactivated(CInstance* instance, bool deactivated) {
    instance->SetDeactivated(deactivated);
    Deferred_AddActivation(instance);
}

// Returns a separate vector, so callers can request deactivations while looping over it without
// disturbing the walk. It is empty when no room is running.
std::vector<CInstance*> Instance_ActiveCache() {
    std::vector<CInstance*> out;
    out.reserve(32);
    CRoomData* room = Run_Room();
    if (room == nullptr) return out;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if (IsLiveInstance(at)) out.push_back(at);
    // An instance reactivated a moment ago may still sit in the deactivated list with its flag
    // already clear. That can only matter while activations are pending, so the second walk is
    // skipped when the queue is empty.
    if (Deferred_Activations().count > 0)
        for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext)
            if (IsLiveInstance(at)) out.push_back(at);
    return out;
}

// Goes by the flag and not by the list, so an instance whose deactivation is still pending in the
// active list is included. Destroyed instances are not filtered out; callers test
// INSTANCE_DESTROYED themselves.
std::vector<CInstance*> Instance_DeactivatedCache() {
    std::vector<CInstance*> out;
    out.reserve(32);
    CRoomData* room = Run_Room();
    if (room == nullptr) return out;
    for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext)
        if ((at->instanceFlags & INSTANCE_DEACTIVATED) != 0) out.push_back(at);
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if ((at->instanceFlags & INSTANCE_DEACTIVATED) != 0) out.push_back(at);
    return out;
}

void Instance_DeactivateAll(CInstance* self, bool notMe) {
    for (CInstance* instance : Instance_ActiveCache())
        Request(instance, true);
    // Self is deactivated with the others in the loop and then requested back, so the later
    // request is the one that must win.
    if (notMe && Instance_IsInstance(self) && (self->instanceFlags & INSTANCE_DESTROYED) == 0) Request(self, false);
}

void Instance_DeactivateObject(CInstance* self, CInstance* other, int32_t target) {
    std::vector<CInstance*> hit;
    hit.reserve(32);
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* instance; (instance = it.Current()) != nullptr; it.Advance()) {
        if (!IsLiveInstance(instance)) continue;
        // Only the state is changed during the walk; queuing waits until it is over. The
        // iterator's activations stage reads the deferred activation queue, so adding entries here
        // would grow the list being walked.
        instance->SetDeactivated(true);
        hit.push_back(instance);
    }
    for (CInstance* instance : hit)
        Deferred_AddActivation(instance);
}

namespace {

struct Region {
    float left, top, right, bottom;
};

// Turns a corner and a size into edges: left 100 with width 50 gives right 150.
Region MakeRegion(float left, float top, float width, float height) {
    return Region{left, top, left + width, top + height};
}

// True only when the box lies wholly beyond one edge. The comparisons are strict, so touching
// counts as overlap: with right at 150, a box whose left is 150 is not outside, and one whose left
// is 151 is.
bool BoxOutside(CInstance* instance, const Region& r) {
    // The box must be brought up to date first, or an instance that has moved would be judged by
    // its old place.
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->ComputeBoundingBox(true);
    return static_cast<float>(instance->bboxTop) > r.bottom ||
           static_cast<float>(instance->bboxBottom) < r.top ||
           static_cast<float>(instance->bboxLeft) > r.right ||
           static_cast<float>(instance->bboxRight) < r.left;
}

bool PointOutside(const CInstance* instance, const Region& r) {
    return instance->y > r.bottom || instance->y < r.top || instance->x > r.right || instance->x < r.left;
}

// An instance whose sprite and mask are both missing has no box worth
// testing: its position stands in for it.
bool ActivationOutside(CInstance* instance, const Region& r) {
    if (instance->HasSpriteOrMask()) return BoxOutside(instance, r);
    return PointOutside(instance, r);
}

// An entry may be an instance id or an object index, and an object also matches its descendants.
// Only the first row is read, and fractions are cut off, so 7.9 is taken as 7. A null or empty
// list matches nothing.
bool MatchesList(const CInstance* instance, const ScriptArray* list) {
    if (list == nullptr || list->rowCount <= 0) return false;
    const ScriptArrayRow& row = list->rows[0];
    for (int32_t i = 0; i < row.count; ++i) {
        const int32_t entry = static_cast<int32_t>(ScriptValue_ToReal(&row.elements[i]));
        if (instance->id == entry || IsOrDescendsFrom(instance, entry)) return true;
    }
    return false;
}

// Run after the region loops, which treat self like any other instance. The request is made only
// if self is now deactivated, so an untouched self adds no queue entry.
void ReactivateSelf(CInstance* self, bool notMe) {
    if (!notMe || !Instance_IsInstance(self)) return;
    if ((self->instanceFlags & INSTANCE_DESTROYED) != 0) return;
    if ((self->instanceFlags & INSTANCE_DEACTIVATED) != 0) Request(self, false);
}

} // namespace

void Instance_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                               bool notMe) {
    const Region region = MakeRegion(left, top, width, height);
    for (CInstance* instance : Instance_ActiveCache())
        if (BoxOutside(instance, region) != inside) Request(instance, true);
    ReactivateSelf(self, notMe);
}

void Instance_DeactivateRegionSpecial(CInstance* self, float left, float top, float width, float height,
                                      bool inside, bool notMe, const ScriptArray* keep,
                                      const ScriptArray* deactivate) {
    const Region region = MakeRegion(left, top, width, height);
    for (CInstance* instance : Instance_ActiveCache()) {
        // The deactivate list is tested first and ignores the region, so an instance named in both
        // lists is deactivated. The keep list protects only from the region test that follows.
        if (MatchesList(instance, deactivate)) {
            Request(instance, true);
        } else if (!MatchesList(instance, keep) && BoxOutside(instance, region) != inside) {
            Request(instance, true);
        }
    }
    ReactivateSelf(self, notMe);
}

// The same inside rule as for deactivation, but measured with ActivationOutside, so an instance
// with neither sprite nor mask is tested by its position.
void Instance_ActivateRegion(float left, float top, float width, float height, bool inside) {
    const Region region = MakeRegion(left, top, width, height);
    for (CInstance* instance : Instance_DeactivatedCache()) {
        // Requires deactivated set and destroyed clear in one comparison. The cache is a snapshot
        // that may hold destroyed instances, and those must not be brought back.
        if ((instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) != INSTANCE_DEACTIVATED)
            continue;
        if (ActivationOutside(instance, region) != inside) Request(instance, false);
    }
}

void Instance_ActivateAll() {
    for (CInstance* instance : Instance_DeactivatedCache())
        if ((instance->instanceFlags & INSTANCE_DESTROYED) == 0) Request(instance, false);
}

// Target kinds are told apart in a fixed order: the special values first, then instance ids from
// kInstanceIdBase up, then object indices below it. Any other negative value does nothing. An
// object target covers its descendants too.
void Instance_Activate(CInstance* self, CInstance* other, int32_t target) {
    if (target == kTargetSelf || target == kTargetOther) {
        CInstance* instance = target == kTargetSelf ? self : other;
        if (Instance_IsInstance(instance) && (instance->instanceFlags & INSTANCE_DESTROYED) == 0)
            Request(instance, false);
        return;
    }
    if (target == kTargetAll) {
        Instance_ActivateAll();
        return;
    }
    if (target >= kInstanceIdBase) {
        CInstance* instance = Instance_FindById(target);
        if (instance != nullptr && (instance->instanceFlags & INSTANCE_DESTROYED) == 0 &&
            (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0)
            Request(instance, false);
        return;
    }
    if (target < 0) return;
    for (CInstance* instance : Instance_DeactivatedCache())
        if ((instance->instanceFlags & INSTANCE_DESTROYED) == 0 && IsOrDescendsFrom(instance, target))
            Request(instance, false);
}

// --- targets -----------------------------------------------------------------------------

void CInstanceIterator::Begin(int32_t target, CInstance* self, CInstance* other, bool includeInactive) {
    m_target = target;
    m_includeInactive = includeInactive;
    m_current = nullptr;
    m_at = 0;
    if (target == kTargetSelf || target == kTargetOther) {
        CInstance* one = target == kTargetSelf ? self : other;
        m_current = Instance_IsInstance(one) ? one : nullptr;
        m_stage = m_current != nullptr ? Stage::One : Stage::Done;
        return;
    }
    if (target == kTargetAll) {
        CRoomData* room = Run_Room();
        m_current = room != nullptr ? room->instances.first : nullptr;
        m_stage = m_current != nullptr ? Stage::All : Stage::Done;
        return;
    }
    if (target >= kInstanceIdBase) {
        m_current = Instance_FindById(target);
        m_stage = m_current != nullptr ? Stage::One : Stage::Done;
        return;
    }
    CObjectDef* def = target >= 0 ? Object_Find(target) : nullptr;
    if (def == nullptr) {
        m_stage = Stage::Done;
        return;
    }
    m_stage = Stage::Object;
    Settle(nullptr);
}

void CInstanceIterator::Advance() {
    switch (m_stage) {
    case Stage::Done:
        return;
    case Stage::One:
        m_current = nullptr;
        m_stage = Stage::Done;
        return;
    case Stage::All:
        // The successor is read after the caller has dealt with the instance, so that instance
        // must still be linked in the list at this point.
        m_current = m_current->depthNext;
        if (m_current == nullptr) m_stage = Stage::Done;
        return;
    case Stage::Changes:
    case Stage::Activations:
        // These stages are walked by index, so stepping past the match and letting Settle search
        // on from there is enough.
        ++m_at;
        Settle(nullptr);
        return;
    default:
        // The object and inactive stages resume from the last instance returned, which is why it
        // is passed along before Settle clears m_current.
        Settle(m_current);
        return;
    }
}

// Finds the next match for an object target, falling through the stages in order: the object's own
// list, pending object changes, pending activations, then the deactivated list if asked for. A
// null from means "start the stage from its beginning"; otherwise the search goes on after it.
void CInstanceIterator::Settle(CInstance* from) {
    m_current = nullptr;
    if (m_stage == Stage::Object) {
        CObjectDef* def = Object_Find(m_target);
        ObjectInstanceNode* node = nullptr;
        if (def != nullptr) {
            if (from == nullptr) {
                node = def->instances_all.head;
            } else {
                // The node is looked up again: the events that ran since may
                // have taken nodes out of the list (a parent change).
                auto found = def->instances_all.index.find(from);
                node = found != def->instances_all.index.end() ? found->second->next : nullptr;
            }
        }
        if (node != nullptr) {
            m_current = node->instance;
            return;
        }
        m_stage = Stage::Changes;
        m_at = 0;
        // The last instance came from the object's list. Left set, it would make the inactive
        // stage start at that instance's depthNext instead of at the head of the deactivated list.
        from = nullptr;
    }
    // The index is reset between the two pending lists by the loop's own step, but not on a
    // return, so Advance can carry on from the match. With object indices 3, 5, 3 and target 3,
    // the first match is at 0; Advance moves to 1, which fails, and stops at 2.
    for (; m_stage == Stage::Changes || m_stage == Stage::Activations; m_at = 0) {
        // Fetched afresh on every call, since handlers run between steps may have added to the
        // list and moved its storage.
        const InstanceSpan span = m_stage == Stage::Changes ? Deferred_ObjectChanges() : Deferred_Activations();
        for (; m_at < static_cast<size_t>(span.count); ++m_at) {
            if (span.items[m_at]->objectIndex == m_target) {
                m_current = span.items[m_at];
                return;
            }
        }
        m_stage = m_stage == Stage::Changes ? Stage::Activations : Stage::Inactive;
    }
    // When the stage was just entered, from is null and the walk begins at the head of the
    // deactivated list; on later calls it continues behind the previous match. Descendants match
    // here, whereas the pending lists compare the exact index.
    if (m_stage == Stage::Inactive && m_includeInactive) {
        CRoomData* room = Run_Room();
        CInstance* at = from != nullptr ? from->depthNext : (room != nullptr ? room->deactivated.first : nullptr);
        for (; at != nullptr; at = at->depthNext) {
            if (IsOrDescendsFrom(at, m_target)) {
                m_current = at;
                return;
            }
        }
    }
    m_stage = Stage::Done;
}

int32_t Instance_CountActive(int32_t target) {
    CRoomData* room = Run_Room();
    if (target == kTargetAll) {
        int32_t n = 0;
        if (room != nullptr)
            for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
                n += IsLiveInstance(at) ? 1 : 0;
        return n;
    }
    // An id counts as 1 if it is found and live, otherwise 0.
    if (target >= kInstanceIdBase) return IsLiveInstance(Instance_FindById(target)) ? 1 : 0;
    CObjectDef* def = target >= 0 ? Object_Find(target) : nullptr;
    if (def == nullptr) return 0;
    int32_t n = 0;
    for (ObjectInstanceNode* node = def->instances_all.head; node != nullptr; node = node->next)
        n += IsLiveInstance(node->instance) ? 1 : 0;
    // The two pending lists are counted besides the object's list, and there only live entries
    // with exactly this object index qualify.
    for (CInstance* at : Each{Deferred_ObjectChanges()})
        n += (IsLiveInstance(at) && at->objectIndex == target) ? 1 : 0;
    for (CInstance* at : Each{Deferred_Activations()})
        n += (IsLiveInstance(at) && at->objectIndex == target) ? 1 : 0;
    return n;
}

// Negative ids are turned away before the table is asked. The flags are not looked at, so callers
// that need a live instance must test for that.
CInstance* Instance_FindById(int32_t id) {
    if (id < 0) return nullptr;
    return Instance_IdTable().Find(id);
}

namespace {

// Gathers candidates, then keeps the best by squared distance, which orders them as the true
// distance would without a square root: offsets 3 and 4 give 25. Both comparisons passed in are
// strict, so on a tie the first candidate stays. Instance ids and the self and other targets
// gather nothing and give null.
template <typename Better> CInstance* Pick(float x, float y, int32_t target, float start, Better better) {
    std::vector<CInstance*> candidates;
    CRoomData* room = Run_Room();
    if (target == kTargetAll) {
        if (room != nullptr)
            for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
                candidates.push_back(at);
    } else if (target >= 0 && target < kInstanceIdBase) {
        if (CObjectDef* def = Object_Find(target))
            for (ObjectInstanceNode* node = def->instances_all.head; node != nullptr; node = node->next)
                candidates.push_back(node->instance);
    }
    CInstance* best = nullptr;
    float bestDistance = start;
    for (CInstance* at : candidates) {
        if (!IsLiveInstance(at)) continue;
        const float dx = at->x - x, dy = at->y - y;
        const float d = dx * dx + dy * dy;
        if (better(d, bestDistance)) {
            best = at;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

CInstance* Instance_Nearest(float x, float y, int32_t target) {
    // Starts from the largest finite float, so the first live candidate at any finite squared
    // distance replaces it.
    return Pick(x, y, target, 3.4028235e38f, [](float d, float best) { return d < best; });
}

CInstance* Instance_Furthest(float x, float y, int32_t target) {
    // Starts below zero because a squared distance can be 0: an instance exactly on the point
    // still wins with 0 > -1, where a start of 0 would reject it.
    return Pick(x, y, target, -1.0f, [](float d, float best) { return d > best; });
}

// --- built-ins ---------------------------------------------------------------------------

void F_InstanceCreateDepth(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // Depth is read as a 32-bit integer, so scripts can only give whole depths here, though
    // Instance_CreateDepth takes a float.
    const int32_t depth = Arg_GetInt32(args, 2);
    const int32_t object = Arg_GetInt32(args, 3);
    CInstance* instance = Instance_CreateDepth(object, x, y, static_cast<float>(depth));
    // In object mode the answer is an object value even when no instance is
    // made: it then holds none.
    if (GC_IsOn()) {
        ScriptValue_SetObject(&result, instance);
        return;
    }
    ScriptValue_SetReal(&result, instance != nullptr ? instance->id : -1.0);
}

// Both arguments are optional: with none given, the calling instance is destroyed and its destroy
// event runs.
void F_InstanceDestroy(ScriptValue&, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const int32_t target = argc > 0 ? Arg_GetInt32(args, 0) : kTargetSelf;
    const bool runEvent = argc > 1 ? Arg_GetBool(args, 1) : true;
    Instance_DestroyMatching(self, other, target, runEvent);
}

// The same defaults and effect as F_InstanceDestroy, for callers that have no result slot; the
// values are converted directly instead of through the Arg_ readers.
void instance_destroy_direct(CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const int32_t target = argc > 0 ? ScriptValue_ToInt32(&args[0]) : kTargetSelf;
    const bool runEvent = argc > 1 ? ScriptValue_ToBool(&args[1]) : true;
    Instance_DestroyMatching(self, other, target, runEvent);
}

void F_InstanceDeactivateAll(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue* args) {
    Instance_DeactivateAll(self, Arg_GetBool(args, 0));
}

void F_InstanceDeactivateObject(ScriptValue&, CInstance* self, CInstance* other, int, ScriptValue* args) {
    Instance_DeactivateObject(self, other, Arg_GetInt32(args, 0));
}

void F_InstanceActivateAll(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    Instance_ActivateAll();
}

void F_InstanceActivateObject(ScriptValue&, CInstance* self, CInstance* other, int, ScriptValue* args) {
    Instance_Activate(self, other, Arg_GetInt32(args, 0));
}

namespace {

// A value that is not an array becomes null, which MatchesList treats as an empty list, so a wrong
// type here matches nothing and raises no report.
const ScriptArray* ArrayOrNull(const ScriptValue& value) {
    return value.kind == VALUE_ARRAY ? value.arr : nullptr;
}

// A region's (left, top, width, height, inside), read in that order: a
// conversion may report, and the first report must be that of the first bad
// argument whatever order a compiler gives the arguments of one call.
struct RegionArgs {
    explicit RegionArgs(const ScriptValue* args)
        : left(Arg_GetFloat(args, 0)), top(Arg_GetFloat(args, 1)), width(Arg_GetFloat(args, 2)),
          height(Arg_GetFloat(args, 3)), inside(Arg_GetBool(args, 4)) {}
    // Members are initialised in the order they are declared, whatever the initialiser list says.
    // This order is therefore what fixes the order the arguments are read in; do not rearrange it.
    float left, top, width, height;
    bool inside;
};

} // namespace

void F_InstanceDeactivateRegion(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue* args) {
    const RegionArgs r(args);
    // Read in its own statement after the region, so a report about argument 5 comes after those
    // about arguments 0 to 4.
    const bool notMe = Arg_GetBool(args, 5);
    Instance_DeactivateRegion(self, r.left, r.top, r.width, r.height, r.inside, notMe);
}

void F_InstanceDeactivateRegionSpecial(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue* args) {
    const RegionArgs r(args);
    const bool notMe = Arg_GetBool(args, 5);
    Instance_DeactivateRegionSpecial(self, r.left, r.top, r.width, r.height, r.inside, notMe,
                                     ArrayOrNull(args[6]), ArrayOrNull(args[7]));
}

void F_InstanceActivateRegion(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    const RegionArgs r(args);
    Instance_ActivateRegion(r.left, r.top, r.width, r.height, r.inside);
}

// The last number must agree with what each handler reads: the special region handler goes up to
// args[7] without looking at argc, hence 8. Only instance_destroy, which checks argc itself, is
// registered with -1.
void Instance_RegisterBuiltins() {
    Builtin_Register("instance_create_depth", F_InstanceCreateDepth, 4);
    Builtin_Register("instance_destroy", F_InstanceDestroy, -1);
    Builtin_Register("instance_deactivate_all", F_InstanceDeactivateAll, 1);
    Builtin_Register("instance_deactivate_object", F_InstanceDeactivateObject, 1);
    Builtin_Register("instance_activate_all", F_InstanceActivateAll, 0);
    Builtin_Register("instance_activate_object", F_InstanceActivateObject, 1);
    Builtin_Register("instance_deactivate_region", F_InstanceDeactivateRegion, 6);
    Builtin_Register("instance_deactivate_region_special", F_InstanceDeactivateRegionSpecial, 8);
    Builtin_Register("instance_activate_region", F_InstanceActivateRegion, 5);
}
