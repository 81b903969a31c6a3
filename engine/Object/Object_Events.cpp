// Event dispatch, the room-change gate and the event built-ins (see
// Object_Events.h).
#include "engine/Object/Object_Events.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Frame.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Looks up the handler an object has for an event, runs it, and keeps the nesting depth and the
// current event context in step with it. The built-ins end in Event_PerformAsObject, which asks
// Gate and then calls PerformEvent; a direct call of PerformEvent skips the gate. The two
// event_inherited functions depend on the context PerformEvent publishes: they read the running
// handler's owner from it and dispatch the same event to that owner's parent. g_depth is shared by
// all these paths, so nesting counts the same whichever one a handler uses.
int32_t g_depth = 0;

constexpr EventKindInfo kEventKinds[] = {
    {0, "create", 0},     {1, "destroy", 0},     {2, "alarm", 12},         {3, "step", 16},
    {4, "collision", -1}, {5, "keyboard", 128},  {6, "mouse", 128},        {7, "other", 128},
    {8, "draw", 77},      {9, "key press", 128}, {10, "key release", 128}, {11, "trigger", -1},
    {12, "clean-up", -1}, {13, "gesture", 128},  {14, "precreate", 0},
};

// Kinds still delivered to persistent instances while a room change waits.
bool PassesRoomChange(int32_t type) {
    // Clean-up (12) is missing here because Gate settles it before this test is reached.
    return type == 0 || type == 1 || type == 2 || type == 7 || type == 14;
}

bool Gate(CInstance* self, int32_t type) {
    // Clean-up ignores a pending room change altogether; only an error that has occurred holds it
    // back.
    if (type == EVENT_TYPE_CLEANUP) return !Error_Occurred();
    if (g_PendingRoom == ROOM_NONE) return true;
    const bool persistentInstance = self != nullptr && (self->instanceFlags & INSTANCE_PERSISTENT) != 0;
    const CRoomData* room = Run_Room();
    const bool persistentRoom = room != nullptr && room->persistent;
    // With a change pending, a step event (3) is refused even to a persistent instance, while a
    // destroy event (1) reaches one. In a persistent room every instance counts as persistent.
    return (persistentInstance || persistentRoom) && PassesRoomChange(type);
}

} // namespace

EventKindTable Event_KindTable() {
    return EventKindTable{kEventKinds, static_cast<int32_t>(sizeof kEventKinds / sizeof kEventKinds[0])};
}

int32_t Event_CurrentObject() {
    return CurrentEvent_Get().objectIndex;
}
int32_t Event_CurrentType() {
    return CurrentEvent_Get().contextCode;
}
int32_t Event_CurrentSubtype() {
    return CurrentEvent_Get().subtype;
}
int32_t Event_NestingDepth() {
    return g_depth;
}

bool PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    CObjectDef* def = Object_Find(objectIndex);
    if (def == nullptr) return false;
    // The look-up comes before the depth count, so an event without a handler costs no nesting
    // level and leaves the context alone.
    CObjectEvent* handler = def->FindEvent(type, subtype);
    if (handler == nullptr) return false;
    // The count includes this dispatch: the 32nd nested handler still runs, the 33rd is refused.
    if (++g_depth > kEventNestingLimit) {
        Error_Report(kEventRecursionText, true);
        --g_depth;
        return false;
    }
    // The depth and the event context come back however the handler
    // leaves, a script error thrown out of it included; otherwise every
    // such error would leave the depth one higher for the rest of the run.
    struct Restore {
        int32_t object, type, subtype;
        ~Restore() {
            --g_depth;
            CurrentEvent_SetEvent(type, subtype, object);
        }
    };
    const CurrentEvent& now = CurrentEvent_Get();
    // Copies the three values out, since `now` refers to the live context that the next call
    // overwrites.
    const Restore restore{now.objectIndex, now.contextCode, now.subtype};
    // Publishing the owner lets inheritance climb. If object 5 inherits a handler from its parent
    // 3, whose parent is 1, the context says 3 and event_inherited goes on to 1; with 5 published
    // it would find 3's handler again and recurse.
    CurrentEvent_SetEvent(type, subtype, handler->owner);
    handler->Run(self, other);
    // True means that a handler was dispatched; the result of Run is not passed on.
    return true;
}

bool Event_PerformAsObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                           int32_t subtype) {
    if (!Gate(self, type)) return false;
    return PerformEvent(self, other, objectIndex, type, subtype);
}

bool Event_Perform(CInstance* instance, CInstance* other, int32_t type, int32_t subtype) {
    if (!Instance_IsInstance(instance)) return false;
    return Event_PerformAsObject(instance, other, instance->objectIndex, type, subtype);
}

void Event_PerformAll(int32_t type, int32_t subtype) {
    // A change already pending stops the whole pass, persistent instances included. One requested
    // by a handler during the walk does not end it: Gate then decides for each remaining instance.
    if (g_PendingRoom != ROOM_NONE) return;
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    for (CInstance* instance = room->instances.first; instance != nullptr;) {
        // The successor is read first because the handler may unlink this instance; the flags are
        // tested on arrival, so an instance destroyed earlier in the pass is skipped.
        CInstance* next = instance->depthNext;
        if ((instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0)
            Event_PerformAsObject(instance, instance, instance->objectIndex, type, subtype);
        instance = next;
    }
}

void event_inherited_direct(CInstance* self, CInstance* other) {
    CObjectDef* current = Object_Find(Event_CurrentObject());
    if (current == nullptr) return;
    // The parent index is not checked here: PerformEvent answers false when no object is found for
    // it.
    Event_PerformAsObject(self, other, current->parent_index, Event_CurrentType(), Event_CurrentSubtype());
}

void F_EventInherited(ScriptValue&, CInstance* self, CInstance* other, int, ScriptValue*) {
    CObjectDef* current = Object_Find(Event_CurrentObject());
    if (current == nullptr || !Object_Exists(current->parent_index)) return;
    Event_PerformAsObject(self, other, current->parent_index, Event_CurrentType(), Event_CurrentSubtype());
}

// The arguments are read one by one, first to last, so a bad one is the
// first reported whatever order a compiler evaluates a call's arguments in.
void F_EventPerform(ScriptValue&, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t type = Arg_GetInt32(args, 0);
    const int32_t subtype = Arg_GetInt32(args, 1);
    Event_Perform(self, other, type, subtype);
}

void F_EventPerformObject(ScriptValue&, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t object = Arg_GetInt32(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    const int32_t subtype = Arg_GetInt32(args, 2);
    // Only the handler comes from `object`; self stays the calling instance, whatever its own
    // object is.
    Event_PerformAsObject(self, other, object, type, subtype);
}

// User event n is other event 10 + n; one past the range of event numbers
// is none.
void F_EventUser(ScriptValue&, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // Widened before adding, as 2147483640 + 10 would overflow 32 bits. An argument of 3 gives
    // subtype 13.
    const int64_t subtype = static_cast<int64_t>(Arg_GetInt32(args, 0)) + 10;
    if (subtype <= INT32_MAX) Event_Perform(self, other, 7, static_cast<int32_t>(subtype));
}

void Object_RegisterGameBuiltins() {
    Event_RegisterBuiltins();
    Instance_RegisterBuiltins();
}

void Event_RegisterBuiltins() {
    Builtin_Register("event_inherited", F_EventInherited, 0);
    Builtin_Register("event_perform", F_EventPerform, 2);
    Builtin_Register("event_perform_object", F_EventPerformObject, 3);
    Builtin_Register("event_user", F_EventUser, 1);
}
