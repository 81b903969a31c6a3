// The per-event object lists and the collision pair list: for each event
// key, in ascending object index, every object whose flattened event map
// has a handler for it, so a per-frame pass visits only objects that
// handle its event; and the unordered object pairs that have a collision
// handler between them.
//
// What must stay true: the lists are rebuilt whole (at game start and after
// a parent change) and never edited in between; a pair {a, b} is recorded
// once whichever side holds the handler.
#pragma once

#include <cstdint>

class CObjectDef;

constexpr int32_t kEventTypeCount = 15;
constexpr int32_t kEventSubtypeCount = 256;

struct ObjectIndexList {
    const int32_t* items;
    int32_t count;
};
// Empty for a key outside 15 x 256 or one that has no list.
ObjectIndexList ObjectLists_Get(int32_t type, int32_t subtype);
// Entry i of that list as it stands now, -1 past its end. A walk whose
// handlers run while it goes reads each entry afresh: a handler may have
// rebuilt the lists (a parent change), and the storage read at the start
// with them.
int32_t ObjectLists_At(int32_t type, int32_t subtype, int32_t i);

struct CollisionPair {
    int32_t first;
    int32_t second;
    CObjectDef* firstDef;
    CObjectDef* secondDef;
    uint8_t active;
};
struct CollisionPairList {
    const CollisionPair* items;
    int32_t count;
};
CollisionPairList ObjectLists_CollisionPairs();
// A copy of pair i of the pair list as it stands now; false past its end.
bool ObjectLists_CollisionPairAt(int32_t i, CollisionPair* out);

// What decides whether the pair list is built: bit 57 of the header's
// feature bits (physics objects are found by the builder itself, and the
// collision tree's switch is read when the list is built).
struct ObjectListsOptions {
    bool headerPairsFeature = false;
};
void ObjectLists_SetOptions(const ObjectListsOptions& options);

void ObjectLists_Build();
void ObjectLists_BuildForType(int32_t type, int32_t highestSubtype);
void ObjectLists_BuildCollisionPairs();
void ObjectLists_Free();
// The object table at shutdown (Objects_Free).
void ObjectTable_Free();
