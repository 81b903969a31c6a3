// The instance lifecycle and targets: creation (precreate and create run at
// once, nested in whatever handler is running), copy, change of object,
// destruction with its destroy and clean-up events, deactivation and
// activation, and the iteration, counting and search of the instances that
// a target names (-1 self, -2 other, -3 all, 100000 and above an instance
// id, otherwise an object index with its descendants; -4 nothing).
//
// What must stay true: the destroyed and deactivated flags take effect at
// once (every pass and query skips such instances), while moves between the
// room's lists wait for the deferred step; an instance's destroy event runs
// at most once; counting and iteration by object also see instances that
// are only on the deferred lists.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Code/ScriptValue.h"

class CInstance;
class IObjectDefinition;

constexpr uint32_t kInstanceCreated = 0x04;
constexpr uint32_t kInstanceBeingDestroyed = 0x80;

// The 64-bit pass counter: every instance carries its value at creation, so
// a pass that took the counter before it began skips instances it made.
uint64_t& Event_PassCounter();

CInstance* Instance_Create(int32_t object, float x, float y);
CInstance* Instance_CreateDepth(int32_t object, float x, float y, float depth);
// Layers belong to the layer area: it installs the look-ups (a layer's
// depth by id or by name; false when there is no such layer) and puts the
// new instance on its layer.
struct InstanceLayerHooks {
    bool (*depthOfLayer)(int32_t layerId, float* depth) = nullptr;
    bool (*layerByName)(const char* name, int32_t* layerId) = nullptr;
    void (*placeOnLayer)(CInstance* instance, int32_t layerId) = nullptr;
};
InstanceLayerHooks& Instance_LayerHooks();
CInstance* Instance_CreateLayer(int32_t object, float x, float y, int32_t layerId);
CInstance* Instance_CreateLayerByName(int32_t object, float x, float y, const char* layerName);

// Watchers of instances coming and going (a test harness's creation log, a
// trace of a run): `created` is called when an instance joins the room,
// before its precreate and create events (a room's placed instances before
// their creation code), `destroyed` when it is marked destroyed, after its
// destroy and clean-up events. Neither may create or destroy instances.
// Persistent instances carried into a new room are neither.
struct InstanceObserver {
    void (*created)(CInstance* instance) = nullptr;
    void (*destroyed)(CInstance* instance) = nullptr;
};
InstanceObserver& Instance_Observer();
void Instance_NotifyCreated(CInstance* instance);

int32_t Instance_Copy(CInstance* source, bool runEvents);
void Instance_Change(CInstance* instance, int32_t object, bool runEvents);
// Every instance of the room's active list whose precise mask holds the
// point changes object (once the object is known to exist) or is destroyed.
void Instance_ChangeAt(float x, float y, int32_t object, bool runEvents);
void Instance_DestroyAt(float x, float y);
void Instance_DestroyWithEvents(CInstance* instance);
void Instance_DestroyMatching(CInstance* self, CInstance* other, int32_t target, bool runDestroyEvent);
// The instances of an object that is being deleted. Before the definition
// goes: every live instance of it in the running room is destroyed with its
// destroy and clean-up events. After: what is left of it (instances those
// events made, inactive ones, those of stored rooms) goes without events.
void Instance_DestroyAllOf(const IObjectDefinition* def);
void Instance_RemoveAllOf(const IObjectDefinition* def);

void Instance_SetDeactivated(CInstance* instance, bool deactivated);
void Instance_DeactivateAll(CInstance* self, bool notMe);
void Instance_DeactivateObject(CInstance* self, CInstance* other, int32_t target);
void Instance_ActivateAll();
void Instance_Activate(CInstance* self, CInstance* other, int32_t target);
// Regions run from (left, top) to (left + width, top + height), edges
// included. Deactivation tests bounding boxes; activation tests the box of an
// instance that has a sprite or mask and the position of one that has none.
void Instance_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                               bool notMe);
// The deactivate list wins over the keep list, which wins over the region.
// Either list is an array of object indices and instance ids; null matches
// nothing.
void Instance_DeactivateRegionSpecial(CInstance* self, float left, float top, float width, float height,
                                      bool inside, bool notMe, const ScriptArray* keep,
                                      const ScriptArray* deactivate);
void Instance_ActivateRegion(float left, float top, float width, float height, bool inside);
// Live instances of the room's active list, plus live instances still in the
// inactive list while activation requests wait.
std::vector<CInstance*> Instance_ActiveCache();
// Instances flagged deactivated, moved or still waiting.
std::vector<CInstance*> Instance_DeactivatedCache();

int32_t Instance_CountActive(int32_t target);
CInstance* Instance_FindById(int32_t id);
CInstance* Instance_Nearest(float x, float y, int32_t target);
CInstance* Instance_Furthest(float x, float y, int32_t target);

// The candidates a target names, in the order of the lists that hold them,
// taken one at a time: Advance moves on from the current candidate in the
// lists as they stand then, so an instance that the caller's events add to
// a list further on (made, changed into the target's object, activated) is
// reached too. Destroyed and deactivated instances are not filtered:
// callers skip them.
class CInstanceIterator {
public:
    void Begin(int32_t target, CInstance* self, CInstance* other, bool includeInactive);
    CInstance* Current() const { return m_current; }
    void Advance();

private:
    enum class Stage : uint8_t { Done, One, All, Object, Changes, Activations, Inactive };
    // From m_stage and m_at on, the first candidate there is (or Done).
    void Settle(CInstance* from);

    Stage m_stage = Stage::Done;
    int32_t m_target = 0;
    bool m_includeInactive = false;
    CInstance* m_current = nullptr;
    size_t m_at = 0;
};

void F_InstanceCreateDepth(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                           ScriptValue* args);
void F_InstanceDestroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// instance_destroy for compiled code, which calls it with the values it
// holds: the target (self without arguments) and whether the destroy event
// runs (yes with fewer than two), converted as values rather than fetched
// as a built-in's arguments.
void instance_destroy_direct(CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_InstanceDeactivateAll(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void F_InstanceDeactivateObject(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                ScriptValue* args);
void F_InstanceActivateAll(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                           ScriptValue* args);
void F_InstanceActivateObject(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
void F_InstanceDeactivateRegion(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                ScriptValue* args);
void F_InstanceDeactivateRegionSpecial(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                       ScriptValue* args);
void F_InstanceActivateRegion(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
void Instance_RegisterBuiltins();
