// Event dispatch: every handler of every object runs through PerformEvent,
// which finds it in the object's flattened event map, refuses to nest more
// than 32 deep, and publishes the current object (the handler's owner),
// event type and subtype while it runs. Above it sit the gate that holds
// back most events while a room change is pending, and the built-ins
// through which game code performs events itself.
//
// What must stay true: the nesting depth and the current event context are
// restored after every dispatch, however deeply handlers nest; dispatch
// never walks the parent chain; the current object is the handler's owner,
// never the instance's object or the index asked for.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"

class CInstance;

// The event kinds (the high word of a handler key), one record each; names
// are those the kinds are known by in code.
struct EventKindInfo {
    int32_t type;
    const char* name;
    int32_t highestListedSubtype; // -1: the kind has no per-event object lists
};
struct EventKindTable {
    const EventKindInfo* entries;
    int32_t count;
};
EventKindTable Event_KindTable();

constexpr int32_t EVENT_TYPE_TRIGGER = 11;
constexpr int32_t EVENT_TYPE_CLEANUP = 12;
constexpr int32_t EVENT_TYPE_GESTURE = 13;
constexpr int32_t kEventNestingLimit = 32;
constexpr const char* kEventRecursionText =
    "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting";

// The current event context (also read by the error reporter).
int32_t Event_CurrentObject();
int32_t Event_CurrentType();
int32_t Event_CurrentSubtype();
int32_t Event_NestingDepth();

// Runs the handler that the object has for (type, subtype) with self and
// other. Answers false when no handler ran.
bool PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// The room-change gate, then PerformEvent.
bool Event_PerformAsObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                           int32_t subtype);
// As the instance's own object; a null instance does nothing.
bool Event_Perform(CInstance* instance, CInstance* other, int32_t type, int32_t subtype);
// The gate and the handler on every live instance of the current room.
void Event_PerformAll(int32_t type, int32_t subtype);

// Compiled precreate handlers call this first.
void event_inherited_direct(CInstance* self, CInstance* other);

void F_EventInherited(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_EventPerform(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_EventPerformObject(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                          ScriptValue* args);
void F_EventUser(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// Enters the four event built-ins in the built-in table.
void Event_RegisterBuiltins();
// The game family's share that lives here: the event built-ins and the
// instance lifecycle built-ins.
void Object_RegisterGameBuiltins();
