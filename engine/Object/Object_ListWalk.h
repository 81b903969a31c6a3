// The walk that the per-event passes share (the step, alarm, other and
// asynchronous passes, the keyboard and mouse events, the global gestures):
// the instances of every object listed for one event, handed to a visitor
// that may run their handlers.
//
// What must stay true: the list's count is read once when the walk starts
// and each entry from the list as it stands when the walk comes to it (a
// handler may have built the lists again, a parent change, and with them
// the storage read at the start); each object's instances go from head to
// tail, a node's successor taken before the visitor runs; an instance is
// visited only while it is neither destroyed nor deactivated and was
// created up to the walk's stamp.
#pragma once

#include <cstdint>

#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/ScriptObjects/CInstance.h"

// Whether a walk under `stamp` visits the instance when it comes to it.
inline bool Event_Visitable(const CInstance* instance, uint64_t stamp) {
    return (instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0 &&
           instance->creationPass <= stamp;
}

// Hands every visitable instance of the objects listed for (type, subtype)
// to visit(instance).
template <typename Visit>
void Event_ForEachListed(int32_t type, int32_t subtype, uint64_t stamp, Visit&& visit) {
    const int32_t count = ObjectLists_Get(type, subtype).count;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t object = ObjectLists_At(type, subtype, i);
        if (object < 0) break;
        CObjectDef* def = Object_Find(object);
        if (def == nullptr) continue;
        for (ObjectInstanceNode* node = def->instances.head; node != nullptr;) {
            ObjectInstanceNode* next = node->next;
            CInstance* instance = node->instance;
            if (Event_Visitable(instance, stamp)) visit(instance);
            node = next;
        }
    }
}
