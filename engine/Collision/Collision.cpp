// The running room's collision tree, its two work lists and the collision
// event pass (see Collision.h).
//
// What must stay true: the work lists never allocate and hold an instance
// at most once; an instance marks itself with the pass number after its own
// search, so a pair is recorded once per pass even when both partners are
// queued; solid partners are moved back before their events and again when
// they still overlap after moving on.
#include "engine/Collision/Collision.h"
#include "engine/Run/GameStep.h"

#include <algorithm>
#include <memory>

#include "engine/IO/GameData_Header.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"

namespace {

constexpr int32_t kBlockSize = 1024;
constexpr int32_t kCollisionEventType = 4;

bool g_treeEnabled = false;
bool g_allInTree = false;
std::unique_ptr<InstanceTree> g_tree;
CollisionListLink g_dirty;
CollisionListLink g_events;
// Instances whose collisionPass equals this number have already searched in the current pass.
// Raising it makes those marks stale at once, without visiting the instances.
int32_t g_pass = 0;
int32_t g_treeHits = 0;
int32_t g_collisions = 0;

struct InstancePair {
    CInstance* first;
    CInstance* second;
};
std::vector<InstancePair> g_pairs;

// --- intrusive lists ----------------------------------------------------------------

void List_Init(CollisionListLink& sentinel) {
    // A null next means the sentinel was never used; closing it into a ring here lets the other
    // list functions do without null checks.
    if (sentinel.next == nullptr) sentinel.next = sentinel.previous = &sentinel;
}
bool List_Empty(CollisionListLink& sentinel) {
    List_Init(sentinel);
    return sentinel.next == &sentinel;
}
// A null next means the link is in no list, so unlinking twice does nothing. Both pointers are
// nulled afterwards because Collision_IsDirty and Collision_IsQueuedForEvents read membership from
// next.
void List_Unlink(CollisionListLink& link) {
    if (link.next == nullptr) return;
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link.next = link.previous = nullptr;
}
void List_PushFront(CollisionListLink& sentinel, CollisionListLink& link, CInstance* owner) {
    List_Init(sentinel);
    // Unlinking first turns a repeated push into a move to the front, which keeps an instance in
    // the list at most once.
    List_Unlink(link);
    link.owner = owner;
    link.next = sentinel.next;
    link.previous = &sentinel;
    sentinel.next->previous = &link;
    sentinel.next = &link;
}
// Each link is taken out singly rather than only resetting the sentinel, so no instance keeps
// pointers into the old ring and still looks queued.
void List_Clear(CollisionListLink& sentinel) {
    List_Init(sentinel);
    while (sentinel.next != &sentinel)
        List_Unlink(*sentinel.next);
}

// --- helpers -------------------------------------------------------------------------

CObjectDef* ObjectOf(const CInstance* instance) {
    return dynamic_cast<CObjectDef*>(instance->objectDef);
}

bool Has(uint32_t flags, uint32_t bit) {
    return (flags & bit) != 0;
}

// The tree gets ordered edges whichever way round the box is stored: left 40 and right 10 become
// 10 and 40. Insertion, removal and search all use this form, so their rectangles agree.
RTreeRect Normalised(const InstanceBox& box) {
    return RTreeRect{std::min(box.left, box.right), std::min(box.top, box.bottom),
                     std::max(box.left, box.right), std::max(box.top, box.bottom)};
}
InstanceBox BoxOf(const CInstance* instance) {
    return InstanceBox{instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

InstanceTree& Tree() {
    if (!g_tree) g_tree = std::make_unique<InstanceTree>(kBlockSize);
    return *g_tree;
}

void RemoveEntry(CInstance* instance, const RTreeRect& rect) {
    InstanceTree& tree = Tree();
    // The exact rectangle is tried first. A true result leads to a second attempt with the tree's
    // whole cover as the rectangle.
    if (tree.Remove(rect, instance)) tree.Remove(tree.Cover(), instance);
}

// Recomputes the box and moves the tree entry with it.
void RecomputeBox(CInstance* instance) {
    // The box must be copied before ComputeBoundingBox overwrites it, since the existing tree
    // entry is looked up by the old rectangle.
    InstanceBox previous = BoxOf(instance);
    instance->ComputeBoundingBox(false);
    Collision_UpdateInTree(instance, previous);
}

bool Solid(const CInstance* instance) {
    return Has(instance->instanceFlags, INSTANCE_SOLID);
}

void MoveBack(CInstance* instance) {
    instance->SetPosition(instance->xPrevious, instance->yPrevious);
    // The path position goes back together with the coordinates; otherwise the AdvancePath call in
    // MoveOn would start from a position that was already advanced.
    if (instance->pathTimeline != nullptr) {
        instance->pathTimeline->pathPosition = instance->pathTimeline->pathPositionPrevious;
    }
}

void MoveOn(CInstance* instance) {
    instance->AdvancePath();
    // x and y are read after AdvancePath, so the speed is added to whatever position the path step
    // leaves.
    instance->SetPosition(instance->x + instance->hSpeed, instance->y + instance->vSpeed);
}

// Steps a to c of one overlapping pair.
void HandlePair(CInstance* p, CInstance* q) {
    if (Has(p->instanceFlags, INSTANCE_DEACTIVATED) || Has(q->instanceFlags, INSTANCE_DEACTIVATED)) return;
    // Tree pairs were chosen by bounding box alone, and events of earlier pairs may have moved
    // either instance, so the overlap is tested again before anything happens.
    if (!p->CollisionInstance(q, true)) return;
    ++g_collisions;
    // In the tree pass the queue was cleared before the pairs run, so q stays queued for the next
    // pass and is searched again even if it does not move.
    Collision_QueueForEvents(q);
    if (Solid(p) || Solid(q)) {
        MoveBack(p);
        MoveBack(q);
    }
    // Both sides get their event, each with the other's object index as the event number.
    Event_Perform(p, q, kCollisionEventType, q->objectIndex);
    Event_Perform(q, p, kCollisionEventType, p->objectIndex);
    // Solidity is read again because the events may have changed it. Without a path, a solid p at
    // x 10 with xPrevious 6 and hSpeed 4 goes back to 6, runs its event, moves on to 10, and
    // returns to 6 if it still overlaps. If the event sets hSpeed to 0, it simply stays at 6.
    if (Solid(p) || Solid(q)) {
        MoveOn(p);
        MoveOn(q);
        if (p->CollisionInstance(q, true)) {
            MoveBack(p);
            MoveBack(q);
        }
    }
}

// A handler on either side is enough, because HandlePair performs the event in both directions. An
// instance without an object definition contributes none.
bool HandlerBetween(const CInstance* a, const CInstance* b) {
    CObjectDef* da = ObjectOf(a);
    CObjectDef* db = ObjectOf(b);
    return (da != nullptr && da->HasEvent(kCollisionEventType, b->objectIndex)) ||
           (db != nullptr && db->HasEvent(kCollisionEventType, a->objectIndex));
}

struct PairSearch {
    CInstance* searcher;
};

bool CollectPair(CInstance* hit, void* user) {
    CInstance* searcher = static_cast<PairSearch*>(user)->searcher;
    // A hit already marked with this pass has done its own search and met the searcher there. With
    // A and B both queued, A records the pair and is marked, so B's search skips A.
    if (hit == searcher || hit->collisionPass == g_pass) return true;
    if (!HandlerBetween(searcher, hit)) return true;
    // Capacity grows by doubling from a floor of 64: 0 becomes 64, then 128, then 256.
    if (g_pairs.size() == g_pairs.capacity()) g_pairs.reserve(std::max<size_t>(g_pairs.capacity(), 32) * 2);
    g_pairs.push_back(InstancePair{searcher, hit});
    return true;
}

bool Live(const CInstance* instance) {
    return !Has(instance->instanceFlags, INSTANCE_DESTROYED | INSTANCE_DEACTIVATED);
}

// The pass has two phases: searches fill g_pairs while no event runs, then events run over the
// finished pairs. Without a tree nothing is searched, but the pass number still advances.
void PerformWithTree() {
    std::vector<CInstance*> requeue;
    if (g_tree) {
        // Changed boxes must reach the tree before the searches, which read both the tree and each
        // instance's current box.
        Collision_QueryCandidates();
        List_Init(g_events);
        while (!List_Empty(g_events)) {
            CollisionListLink* link = g_events.next;
            CInstance* instance = link->owner;
            // The link leaves the queue before the Live test, so skipped instances cannot keep the
            // loop running forever.
            List_Unlink(*link);
            if (!Live(instance)) continue;
            PairSearch search{instance};
            g_treeHits += g_tree->Search(Normalised(BoxOf(instance)), CollectPair, &search);
            if (Has(instance->instanceFlags, INSTANCE_PRECISE_MASK)) {
                ISprite* sprite = instance->MaskSprite();
                // With several mask frames an overlap can begin through animation alone, without
                // movement, so the instance must be searched again next pass. It waits in requeue,
                // because pushing it back now would keep this loop from ending.
                if (sprite != nullptr && sprite->Geometry().frameCount > 1) requeue.push_back(instance);
            }
            instance->collisionPass = g_pass;
        }
    }
    ++g_pass;
    g_treeHits = 0;
    g_collisions = 0;
    List_Clear(g_events);
    for (CInstance* instance : requeue)
        List_PushFront(g_events, instance->collisionEventLink, instance);
    // Events may queue more pairs' partners but never add pairs to this pass.
    std::vector<InstancePair> pairs;
    // Swapping leaves g_pairs empty, so nothing that runs during the events can disturb the vector
    // being walked.
    pairs.swap(g_pairs);
    for (const InstancePair& pair : pairs)
        HandlePair(pair.first, pair.second);
    pairs.clear();
    // The cleared vector is handed back so that its capacity serves the next pass, unless new
    // pairs have arrived in the meantime.
    if (g_pairs.empty()) g_pairs.swap(pairs);
}

// Instances of an object's own list made before the pass began.
std::vector<CInstance*> OwnInstances(const CObjectDef* def, uint64_t stamp) {
    // The list is copied because events may create or destroy instances and so change the nodes
    // during the walk. Instances with a creationPass above the stamp are left out.
    std::vector<CInstance*> out;
    for (ObjectInstanceNode* node = def->instances.head; node != nullptr; node = node->next) {
        CInstance* instance = node->instance;
        if (!Has(instance->instanceFlags, INSTANCE_DESTROYED) && instance->creationPass <= stamp)
            out.push_back(instance);
    }
    return out;
}

void PerformWithPairList() {
    g_collisions = 0;
    // Each pair is copied from the list as it stands: a collision event may
    // have built the lists again (a parent change).
    const int32_t count = ObjectLists_CollisionPairs().count;
    for (int32_t i = 0; i < count; ++i) {
        CollisionPair pair;
        // The count was taken once before the loop, so a list rebuilt shorter by an event ends the
        // pass here.
        if (!ObjectLists_CollisionPairAt(i, &pair)) break;
        if (!pair.active || pair.firstDef == nullptr || pair.secondDef == nullptr) continue;
        if (pair.firstDef->instances.count == 0) continue;
        // Instances that this pair's events create wait for the next pass.
        const uint64_t stamp = Event_TakeStamp();
        for (CInstance* p : OwnInstances(pair.firstDef, stamp)) {
            for (CInstance* q : OwnInstances(pair.secondDef, stamp)) {
                // Both copies can hold instances destroyed by an earlier event of this pair, so
                // the flag is tested again each time. The p == q test covers an object paired with
                // itself.
                if (p == q || Has(p->instanceFlags, INSTANCE_DESTROYED) ||
                    Has(q->instanceFlags, INSTANCE_DESTROYED))
                    continue;
                HandlePair(p, q);
            }
        }
    }
}

} // namespace

// --- the tree and its upkeep ---------------------------------------------------------

void Collision_SetTreeEnabled(bool on) {
    g_treeEnabled = on;
}
void Collision_TakeTreeOption() {
    Collision_SetTreeEnabled(g_GameHeader.version2Runtime || g_Options.fastCollision);
}
bool Collision_TreeEnabled() {
    return g_treeEnabled;
}
InstanceTree* Collision_Tree() {
    return g_tree.get();
}
bool& Collision_AllInTree() {
    return g_allInTree;
}
int32_t Collision_LastPassCollisions() {
    return g_collisions;
}
int32_t Collision_PassNumber() {
    return g_pass;
}
bool Collision_IsDirty(const CInstance* instance) {
    return instance->collisionDirtyLink.next != nullptr;
}
bool Collision_IsQueuedForEvents(const CInstance* instance) {
    return instance->collisionEventLink.next != nullptr;
}
bool Collision_IsExcluded(CInstance*) {
    return false;
}

// OBJECT_COLLISIONS is required in every case. Beyond it, one reason suffices: the tree holds all
// instances, the object has collision events or is marked for the tree, or the instance is solid.
bool Collision_IsEligible(const CInstance* instance) {
    CObjectDef* def = ObjectOf(instance);
    if (def == nullptr || !Has(def->flags, OBJECT_COLLISIONS)) return false;
    return g_allInTree || Has(def->flags, OBJECT_HAS_COLLISION_EVENTS | OBJECT_IN_COLLISION_TREE) ||
           Solid(instance);
}

void Collision_ResetTree() {
    // Instances still in the old tree forget it with the tree.
    if (CRoomData* room = Run_Room()) {
        // The flag has to go with the old tree. If it stayed, Collision_UpdateInTree would take an
        // instance with an unchanged box as already filed and never insert it into the new tree.
        for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
            at->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
        for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext)
            at->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
    }
    g_tree = std::make_unique<InstanceTree>(kBlockSize);
    List_Clear(g_dirty);
    List_Clear(g_events);
}

void Collision_RebuildTreeFor(CRoomData* room, bool clearObjectMarks) {
    g_tree = std::make_unique<InstanceTree>(kBlockSize);
    List_Clear(g_dirty);
    List_Clear(g_events);
    if (clearObjectMarks) {
        g_allInTree = false;
        for (int32_t i = 0; i < Objects_Count(); ++i)
            if (CObjectDef* def = Object_Find(i)) def->flags &= ~OBJECT_IN_COLLISION_TREE;
    }
    if (room == nullptr) return;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext) {
        // Clearing the tree flag makes the following RecomputeBox insert the instance even when
        // its box comes out the same, and the stale flag marks the stored box as out of date.
        at->instanceFlags = (at->instanceFlags & ~INSTANCE_IN_COLLISION_TREE) | INSTANCE_BBOX_STALE;
        Collision_MarkDirty(at);
        CObjectDef* def = ObjectOf(at);
        if (Live(at) && def != nullptr && Has(def->flags, OBJECT_COLLISIONS)) RecomputeBox(at);
    }
    // Deactivated instances only lose the flag and are not inserted; Collision_UpdateInTree would
    // turn them away in any case.
    for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext)
        at->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
}

void Collision_RebuildTree(bool clearObjectMarks) {
    Collision_RebuildTreeFor(Run_Room(), clearObjectMarks);
}

void Collision_InsertNew(CInstance* instance) {
    if (!g_treeEnabled || instance == nullptr) return;
    // The tree is created even if this instance turns out not to be eligible, because
    // PerformWithTree and the collisionTreeInUse hook both look at whether it exists.
    Tree();
    RecomputeBox(instance);
    Collision_QueueForEvents(instance);
}

void Collision_MarkDirty(CInstance* instance) {
    if (!g_treeEnabled || instance == nullptr) return;
    CObjectDef* def = ObjectOf(instance);
    if (def == nullptr) return;
    // Solid or tree-marked instances are queued for a box update even without collision events of
    // their own, since others can hit them. The events queue then takes only objects that have
    // such events.
    if (!Has(def->flags, OBJECT_HAS_COLLISION_EVENTS | OBJECT_IN_COLLISION_TREE) && !Solid(instance)) return;
    List_PushFront(g_dirty, instance->collisionDirtyLink, instance);
    Collision_QueueForEvents(instance);
}

void Collision_QueueForEvents(CInstance* instance) {
    if (!g_treeEnabled || instance == nullptr) return;
    CObjectDef* def = ObjectOf(instance);
    if (def != nullptr && Has(def->flags, OBJECT_HAS_COLLISION_EVENTS))
        List_PushFront(g_events, instance->collisionEventLink, instance);
}

// The previous box must be the one the entry was filed under, so callers save it before changing
// the instance's box.
void Collision_UpdateInTree(CInstance* instance, const InstanceBox& previous) {
    if (!g_treeEnabled || instance == nullptr) return;
    const bool inTree = Has(instance->instanceFlags, INSTANCE_IN_COLLISION_TREE);
    // Destroyed or deactivated instances are never newly inserted, but one still in the tree may
    // have its entry moved.
    if (!inTree && Has(instance->instanceFlags, INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) return;
    if (!Collision_IsEligible(instance)) return;
    RTreeRect before = Normalised(previous);
    RTreeRect now = Normalised(BoxOf(instance));
    // Comparing ordered rectangles avoids needless tree work: a box that only swaps left 10 and
    // right 40 counts as unchanged.
    if (inTree && before == now) return;
    if (inTree) RemoveEntry(instance, before);
    Tree().Insert(now, instance);
    instance->instanceFlags |= INSTANCE_IN_COLLISION_TREE;
}

void Collision_QueryCandidates() {
    if (!g_treeEnabled) return;
    List_Init(g_dirty);
    while (!List_Empty(g_dirty)) {
        CollisionListLink* link = g_dirty.next;
        CInstance* instance = link->owner;
        List_Unlink(*link);
        // A deactivated instance is queued again when it is activated.
        if (!Live(instance)) continue;
        if (ISkeletonInstance* skeleton = instance->GetSkeleton()) {
            InstanceBox previous = BoxOf(instance);
            InstanceBox box{};
            // If the skeleton gives no box, the old one stays. The update below then changes
            // nothing for an instance in the tree, but can still insert one that is not.
            if (skeleton->GetBoundingBox(&box, instance->imageIndex, instance->x, instance->y,
                                         instance->xScale, instance->yScale, instance->angle)) {
                instance->bboxLeft = box.left;
                instance->bboxTop = box.top;
                instance->bboxRight = box.right;
                instance->bboxBottom = box.bottom;
                instance->instanceFlags &= ~INSTANCE_BBOX_STALE;
            }
            Collision_UpdateInTree(instance, previous);
        } else {
            RecomputeBox(instance);
        }
    }
}

// This works even when the tree option is off. Both links are taken out as well, so neither work
// list can later hand out an instance that has been removed.
void Collision_RemoveInstance(CInstance* instance) {
    if (instance == nullptr) return;
    if (Has(instance->instanceFlags, INSTANCE_IN_COLLISION_TREE)) {
        if (g_tree) RemoveEntry(instance, Normalised(BoxOf(instance)));
        instance->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
    }
    List_Unlink(instance->collisionDirtyLink);
    List_Unlink(instance->collisionEventLink);
}

void Collision_PerformEvents() {
    if (g_treeEnabled) {
        PerformWithTree();
    } else {
        PerformWithPairList();
    }
}

// --- hooks ---------------------------------------------------------------------------

void Collision_InstallRoomHooks() {
    RoomHooks& hooks = Room_Hooks();
    hooks.collisionInsert = Collision_InsertNew;
    hooks.collisionTreeInUse = [] { return g_treeEnabled && g_tree != nullptr; };
    hooks.collisionDropTree = [] {
        if (g_treeEnabled) Collision_ResetTree();
    };
    // Passing false keeps the objects' tree marks and g_allInTree across the rebuild.
    hooks.collisionRebuildTree = [](CRoomData* room) {
        if (g_treeEnabled) Collision_RebuildTreeFor(room, false);
    };
    hooks.collisionRoomStarts = [] { g_allInTree = false; };
    GameStep_Hooks().collisionEvents = Collision_PerformEvents;
}

bool CCollisionServices::CollisionTreeOption() {
    return g_treeEnabled;
}
bool CCollisionServices::CollisionRoundingOption() {
    return g_Options.fastCollisionCompat;
}
bool CCollisionServices::CollisionHoldsAll() {
    return g_allInTree;
}
void CCollisionServices::CollisionMarkDirty(CInstance* instance) {
    Collision_MarkDirty(instance);
}
void CCollisionServices::CollisionRemoveInstance(CInstance* instance) {
    Collision_RemoveInstance(instance);
}
void CCollisionServices::CollisionUpdateBox(CInstance* instance, const InstanceBox& previous) {
    Collision_UpdateInTree(instance, previous);
}
