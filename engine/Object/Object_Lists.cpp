// The per-event object lists and the collision pair list (see
// Object_Lists.h). Lists grow by 5 entries, as the runner's arrays do.
#include "engine/Object/Object_Lists.h"

#include <algorithm>
#include <vector>

#include "engine/Collision/Collision.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"

namespace {

// Turns the objects' handler maps into lists that per-frame passes can walk without asking every
// object. ObjectLists_Build empties the listed events, walks each object's map once to refill
// them, then rebuilds the collision pairs; it needs the maps to hold inherited and linked handlers
// already. The getters hand out pointers into the same vectors the builds refill, so those
// pointers last only until the next build or free, while the two At functions read the current
// state by index.
std::vector<int32_t> g_eventLists[kEventTypeCount][kEventSubtypeCount];
// The pairs hold plain CObjectDef pointers, so the list must be rebuilt or freed before a
// definition it names goes away.
std::vector<CollisionPair> g_instancePairs;
// Read when the pairs are built; setting it changes nothing in a list that already stands.
ObjectListsOptions g_options;
// Whether any event list has storage: none has before the first build
// after a free, and the free of a load then walks no list.
bool g_eventListsHeld = false;

// The lists the build fills: event type, highest subtype.
constexpr int32_t kListedEvents[][2] = {{0, 0},  {1, 0},   {2, 12},   {3, 16},  {5, 128},  {6, 128},
                                        {7, 128}, {8, 77}, {9, 128}, {10, 128}, {13, 128}, {14, 0}};

void Append(std::vector<int32_t>& list, int32_t index) {
    // Reserving by hand replaces the vector's own growth: a full list of capacity 5 gets room for
    // 10. The storage moves when this happens.
    if (list.size() == list.capacity()) list.reserve(list.capacity() + 5);
    list.push_back(index);
    // Without this mark ObjectLists_Free would skip the event lists and leave their storage
    // allocated.
    g_eventListsHeld = true;
}

void BuildOne(int32_t type, int32_t subtype) {
    std::vector<int32_t>& list = g_eventLists[type][subtype];
    // Keeps the capacity, so a rebuild of similar size allocates nothing.
    list.clear();
    for (int32_t i = 0; i < Objects_Count(); ++i) {
        CObjectDef* def = Object_Find(i);
        if (def != nullptr && def->FindEvent(type, subtype) != nullptr) Append(list, i);
    }
}

} // namespace

ObjectIndexList ObjectLists_Get(int32_t type, int32_t subtype) {
    if (type < 0 || type >= kEventTypeCount || subtype < 0 || subtype >= kEventSubtypeCount)
        return ObjectIndexList{nullptr, 0};
    const std::vector<int32_t>& list = g_eventLists[type][subtype];
    return ObjectIndexList{list.data(), static_cast<int32_t>(list.size())};
}

int32_t ObjectLists_At(int32_t type, int32_t subtype, int32_t i) {
    const ObjectIndexList list = ObjectLists_Get(type, subtype);
    // An index past the end gives -1, which also ends a walk whose list became shorter under it.
    return i >= 0 && i < list.count ? list.items[i] : -1;
}

bool ObjectLists_CollisionPairAt(int32_t i, CollisionPair* out) {
    if (i < 0 || i >= static_cast<int32_t>(g_instancePairs.size())) return false;
    *out = g_instancePairs[static_cast<size_t>(i)];
    return true;
}

CollisionPairList ObjectLists_CollisionPairs() {
    return CollisionPairList{g_instancePairs.data(), static_cast<int32_t>(g_instancePairs.size())};
}

void ObjectLists_SetOptions(const ObjectListsOptions& options) {
    g_options = options;
}

void ObjectLists_BuildForType(int32_t type, int32_t highestSubtype) {
    if (type < 0 || type >= kEventTypeCount) return;
    // Clamped to the second dimension of g_eventLists. A highest subtype of -1 makes the loop run
    // zero times.
    highestSubtype = std::min(highestSubtype, kEventSubtypeCount - 1);
    for (int32_t subtype = 0; subtype <= highestSubtype; ++subtype)
        BuildOne(type, subtype);
}

void ObjectLists_Build() {
    // Each object's handlers are walked once, objects in index order, so
    // every list comes out in ascending object index, as a look-up of each
    // listed event in each object would give it.
    int32_t highest[kEventTypeCount];
    // Kinds without lists (4, 11 and 12) keep -1, so the subtype test below turns away every key
    // of theirs.
    std::fill(std::begin(highest), std::end(highest), -1);
    for (const auto& l : kListedEvents) {
        highest[l[0]] = std::min(l[1], kEventSubtypeCount - 1);
        for (int32_t subtype = 0; subtype <= highest[l[0]]; ++subtype)
            g_eventLists[l[0]][subtype].clear();
    }
    // Collision lists are not refilled here, but ObjectLists_BuildForType can have filled them,
    // and old entries must not survive a rebuild.
    for (auto& list : g_eventLists[4])
        list.clear();
    const int32_t n = Objects_Count();
    for (int32_t i = 0; i < n; ++i) {
        CObjectDef* def = Object_Find(i);
        if (def == nullptr || def->events == nullptr) continue;
        int32_t cursor = 0;
        int64_t key = 0;
        while (EventMap::Entry* e = def->events->NextEntry(cursor, &key)) {
            const int32_t type = Event_KeyType(key), subtype = Event_KeySubtype(key);
            if (e->value == nullptr || type < 0 || type >= kEventTypeCount || subtype < 0 || subtype > highest[type])
                continue;
            // A key occurs once in a map, so an object enters a list at most once, whatever order
            // the map yields its keys in.
            Append(g_eventLists[type][subtype], i);
        }
    }
    ObjectLists_BuildCollisionPairs();
}

void ObjectLists_BuildCollisionPairs() {
    g_instancePairs.clear();
    const int32_t n = Objects_Count();
    bool physics = false;
    for (int32_t i = 0; i < n && !physics; ++i) {
        CObjectDef* def = Object_Find(i);
        physics = def != nullptr && def->uses_physics;
    }
    // With the tree off the list is what the collision pass walks.
    const bool buildList = g_options.headerPairsFeature || physics || !Collision_TreeEnabled();
    std::vector<int32_t> others;
    for (int32_t i = 0; i < n; ++i) {
        CObjectDef* a = Object_Find(i);
        if (a == nullptr || a->events == nullptr) continue;
        // The objects a collides with, in index order.
        others.clear();
        int32_t cursor = 0;
        int64_t key = 0;
        while (EventMap::Entry* e = a->events->NextEntry(cursor, &key)) {
            const int32_t j = Event_KeySubtype(key);
            // The subtype of a collision key is the other object's index; one outside the table is
            // dropped.
            if (Event_KeyType(key) == 4 && e->value != nullptr && j >= 0 && j < n) others.push_back(j);
        }
        // The map yields keys in hash order; sorting makes the pair order depend on object indices
        // alone.
        std::sort(others.begin(), others.end());
        for (const int32_t j : others) {
            CObjectDef* b = Object_Find(j);
            if (b == nullptr) continue;
            // Both sides are flagged even if only one has the handler, and before the buildList
            // test, so the flags are set when no list is wanted.
            a->flags |= OBJECT_HAS_COLLISION_EVENTS;
            b->flags |= OBJECT_HAS_COLLISION_EVENTS;
            if (!buildList) continue;
            // Objects come in ascending order, so a pair handled by both sides is first met from
            // the lower one. With handlers in 2 and 7, i = 2 stores {2, 7}, and i = 7 looks for lo
            // 2, hi 7 and finds it. If only 7 has one, {7, 2} is stored and never met again.
            const int32_t lo = std::min(i, j), hi = std::max(i, j);
            const bool known = std::any_of(g_instancePairs.begin(), g_instancePairs.end(), [&](const CollisionPair& p) {
                return p.first == lo && p.second == hi;
            });
            if (known) continue;
            if (g_instancePairs.size() == g_instancePairs.capacity()) g_instancePairs.reserve(g_instancePairs.capacity() + 5);
            g_instancePairs.push_back(CollisionPair{i, j, a, b, 1});
        }
    }
}

void ObjectLists_Free() {
    if (g_eventListsHeld) {
        // Swapping with an empty vector gives the storage back, which clear would keep.
        for (auto& row : g_eventLists)
            for (auto& list : row)
                std::vector<int32_t>().swap(list);
        g_eventListsHeld = false;
    }
    // Done outside the test above, because g_eventListsHeld says nothing about the pairs.
    std::vector<CollisionPair>().swap(g_instancePairs);
}

void ObjectTable_Free() {
    Objects_Free();
}
