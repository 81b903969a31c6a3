// The collision tree's upkeep and the collision event pass on a running
// room: one event per overlapping pair per step, solid push-back, lazy
// filling of the tree, removal of freed instances and the work lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Class.h"
#include "engine/Room/Room_Class.h"
#include "support/CollisionTestSupport.h"

namespace {

bool InTree(const CInstance* instance) {
    return (instance->instanceFlags & INSTANCE_IN_COLLISION_TREE) != 0;
}

int32_t TreeHitsAt(int32_t x, int32_t y) {
    InstanceTree* tree = Collision_Tree();
    return tree == nullptr ? 0 : tree->Search(RTreeRect{x, y, x, y}, nullptr, nullptr);
}

using CollisionEvents = CollisionTest;

TEST_F(CollisionEvents, OneEventEachPerOverlappingPairPerStep) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    AddCollisionHandler(a, b);
    AddCollisionHandler(b, a);
    CInstance* p = Spawn(a, 0, 0);
    CInstance* q = Spawn(b, 5, 5);
    Spawn(b, 100, 100); // far away: no pair
    ASSERT_TRUE(InTree(p));
    ASSERT_TRUE(InTree(q));
    for (int step = 0; step < 3; ++step) {
        // Both are queued (both objects have handlers), yet the pair is
        // recorded once: each partner gets exactly one event.
        Collision_MarkDirty(p);
        Collision_MarkDirty(q);
        calls.clear();
        Collision_PerformEvents();
        ASSERT_EQ(calls.size(), 2u) << "step " << step;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), CollisionCall{p->id, q->id}), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), CollisionCall{q->id, p->id}), 1);
        EXPECT_EQ(Collision_LastPassCollisions(), 1);
    }
}

TEST_F(CollisionEvents, OnlyTheObjectWithAHandlerHearsAndEveryPairOfThreeCounts) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    AddCollisionHandler(a, b);
    CInstance* p = Spawn(a, 0, 0);
    CInstance* q1 = Spawn(b, 3, 3);
    CInstance* q2 = Spawn(b, 6, 6);
    Collision_PerformEvents();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), CollisionCall{p->id, q1->id}), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), CollisionCall{p->id, q2->id}), 1);
    // The two b instances overlap too, but no object handles b against b.
    EXPECT_EQ(Collision_LastPassCollisions(), 2);
}

TEST_F(CollisionEvents, NoEventsForInstancesThatOnlyTouchOrAreGone) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    AddCollisionHandler(a, b);
    Spawn(a, 0, 0);
    CInstance* beside = Spawn(b, 10, 0); // shares no pixel
    CInstance* gone = Spawn(b, 2, 2);
    Instance_SetDeactivated(gone, true);
    Collision_PerformEvents();
    EXPECT_TRUE(calls.empty());
    (void)beside;
}

TEST_F(CollisionEvents, SolidInstancesAreMovedBackBeforeTheirEventsAndStayBackWhenStillOverlapping) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* mover = AddObject(sprite, OBJECT_SOLID);
    CObjectDef* wall = AddObject(sprite);
    AddCollisionHandler(mover, wall);
    CInstance* w = Spawn(wall, 20, 0);
    CInstance* m = Spawn(mover, 0, 0);
    ASSERT_NE(m->instanceFlags & INSTANCE_SOLID, 0u);
    // This step's motion took it from 6 into the wall.
    m->xPrevious = 6;
    m->yPrevious = 0;
    m->SetHSpeed(6);
    m->SetPosition(12, 0);
    static float seenX;
    seenX = -1;
    onCollision = [](CInstance* self, CInstance*) { seenX = self->x; };
    Collision_PerformEvents();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(seenX, 6.0f); // back at the previous position during the event
    // Moving on by its speed (to 12) overlaps again: back to 6.
    EXPECT_EQ(m->x, 6.0f);
    EXPECT_EQ(w->x, 20.0f);
}

TEST_F(CollisionEvents, SolidInstanceMovesOnWhenItsEventTurnsItAway) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* mover = AddObject(sprite, OBJECT_SOLID);
    CObjectDef* wall = AddObject(sprite);
    AddCollisionHandler(mover, wall);
    Spawn(wall, 20, 0);
    CInstance* m = Spawn(mover, 0, 0);
    m->xPrevious = 6;
    m->SetHSpeed(6);
    m->SetPosition(12, 0);
    onCollision = [](CInstance* self, CInstance*) { self->SetHSpeed(-6); };
    Collision_PerformEvents();
    EXPECT_EQ(m->x, 0.0f); // back to 6, then on by -6
}

TEST_F(CollisionEvents, ObjectsOutsideCollisionsStayOutOfTheTreeUntilAQueryTargetsThem) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* plain = AddObject(sprite);
    CObjectDef* other = AddObject(sprite);
    CInstance* i = Spawn(plain, 0, 0);
    CInstance* j = Spawn(other, 50, 0);
    i->SetPosition(3, 3);
    Collision_QueryCandidates();
    Collision_PerformEvents();
    EXPECT_FALSE(InTree(i));
    EXPECT_FALSE(Collision_IsDirty(i));
    EXPECT_EQ(TreeHitsAt(5, 5), 0);
    // A query on its object puts its instances (only) in the tree.
    EXPECT_EQ(Collision_Rectangle(nullptr, 0, 0, 8, 8, plain->index, false, false, nullptr), i);
    EXPECT_TRUE(InTree(i));
    EXPECT_FALSE(InTree(j));
    EXPECT_NE(plain->flags & OBJECT_IN_COLLISION_TREE, 0u);
    // From now on its moves are tracked.
    i->SetPosition(40, 40);
    EXPECT_EQ(Collision_Rectangle(nullptr, 0, 0, 8, 8, plain->index, false, false, nullptr), nullptr);
    EXPECT_EQ(TreeHitsAt(45, 45), 1);
    // A query on all instances takes in every other object's instances.
    EXPECT_EQ(Collision_Rectangle(nullptr, 50, 0, 52, 2, kTargetAll, false, false, nullptr), j);
    EXPECT_TRUE(InTree(j));
    EXPECT_TRUE(Collision_AllInTree());
}

TEST_F(CollisionEvents, FreedAndChangedInstancesLeaveTheTreeAndTheLists) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    CObjectDef* plain = AddObject(sprite);
    AddCollisionHandler(a, b);
    CInstance* p = Spawn(a, 0, 0);
    CInstance* q = Spawn(b, 0, 0);
    ASSERT_TRUE(Collision_IsQueuedForEvents(p));
    Instance_Change(q, plain->index, false);
    EXPECT_FALSE(InTree(q));
    EXPECT_EQ(TreeHitsAt(1, 1), 1);
    p->SetPosition(4, 4);
    ASSERT_TRUE(Collision_IsDirty(p));
    Instance_DestroyWithEvents(p);
    room->RemoveDestroyedInstances();
    EXPECT_EQ(TreeHitsAt(5, 5), 0);
    Collision_QueryCandidates(); // would read freed memory if p stayed queued
    Collision_PerformEvents();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Collision_Tree()->CheckStructure());
}

TEST_F(CollisionEvents, AnimatedPreciseMaskStaysQueuedWithoutMoving) {
    int32_t animated = AddSprite(10, 10, 4);
    services.sprites[animated]->geometry.precise = true;
    int32_t still = AddSprite(10, 10, 1);
    CObjectDef* a = AddObject(animated);
    CObjectDef* b = AddObject(still);
    AddCollisionHandler(a, b);
    CInstance* p = Spawn(a, 0, 0);
    CInstance* q = Spawn(b, 50, 50);
    Collision_PerformEvents();
    EXPECT_TRUE(Collision_IsQueuedForEvents(p));
    EXPECT_FALSE(Collision_IsQueuedForEvents(q));
    // The partner walks into it without the animated one being told: its
    // own search still finds the pair.
    q->x = 5;
    q->y = 5;
    q->ComputeBoundingBox(true);
    Collision_PerformEvents();
    EXPECT_EQ(calls.size(), 1u);
}

// The tree's upkeep works on live instances only: a deactivated instance
// that moved keeps its old box and tree entry through the dirty list's
// drain, a rebuild and the queries, until it is activated again.
TEST_F(CollisionEvents, ADeactivatedInstanceKeepsItsBoxUntilItIsActivated) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    CObjectDef* plain = AddObject(sprite);
    AddCollisionHandler(a, b);
    CInstance* p = Spawn(a, 0, 0);
    CInstance* idle = Spawn(plain, 0, 0);
    Instance_SetDeactivated(p, true);
    Instance_SetDeactivated(idle, true);
    p->SetPosition(40, 40);
    idle->SetPosition(60, 60);
    Collision_QueryCandidates();
    EXPECT_EQ(p->bboxLeft, 0);
    EXPECT_NE(p->instanceFlags & INSTANCE_BBOX_STALE, 0u);
    Collision_RebuildTree(false);
    EXPECT_EQ(p->bboxLeft, 0);
    EXPECT_EQ(Collision_Rectangle(nullptr, 0, 0, 100, 100, kTargetAll, false, false, nullptr), nullptr);
    EXPECT_EQ(Collision_Rectangle(nullptr, 0, 0, 100, 100, plain->index, false, false, nullptr), nullptr);
    EXPECT_EQ(idle->bboxLeft, 0);
    EXPECT_FALSE(InTree(idle));
    Instance_SetDeactivated(p, false);
    Instance_SetDeactivated(idle, false);
    EXPECT_EQ(Collision_Rectangle(nullptr, 40, 40, 41, 41, a->index, false, false, nullptr), p);
    EXPECT_EQ(Collision_Rectangle(nullptr, 60, 60, 61, 61, kTargetAll, false, false, nullptr), idle);
    EXPECT_EQ(TreeHitsAt(5, 5), 0);
}

TEST_F(CollisionEvents, RebuildingTheTreeTakesTheRoomsEligibleInstances) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    CObjectDef* plain = AddObject(sprite);
    AddCollisionHandler(a, b);
    CInstance* p = Spawn(a, 0, 0);
    CInstance* q = Spawn(b, 5, 5);
    CInstance* r = Spawn(plain, 5, 5);
    Collision_RebuildTree(false);
    EXPECT_TRUE(InTree(p));
    EXPECT_TRUE(InTree(q));
    EXPECT_FALSE(InTree(r));
    Collision_PerformEvents();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CollisionEvents, WithTheTreeOffThePairListDrivesThePass) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    AddCollisionHandler(a, b);
    Collision_SetTreeEnabled(false);
    ObjectLists_SetOptions(ObjectListsOptions{true});
    ObjectLists_BuildCollisionPairs();
    CInstance* p = Spawn(a, 0, 0);
    CInstance* q = Spawn(b, 5, 5);
    EXPECT_FALSE(InTree(p));
    Collision_PerformEvents();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (CollisionCall{p->id, q->id}));
    ObjectLists_Free();
}

// Each pair of the list takes a pass stamp: an instance that a collision
// event of the pair creates on the spot is not met by the pair's later
// instances in the same pass, but is in the next.
TEST_F(CollisionEvents, WithTheTreeOffInstancesMadeByAPairsEventWaitForTheNextPass) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    AddCollisionHandler(a, b);
    Collision_SetTreeEnabled(false);
    ObjectLists_SetOptions(ObjectListsOptions{true});
    ObjectLists_BuildCollisionPairs();
    CInstance* p1 = Spawn(a, 0, 0);
    CInstance* p2 = Spawn(a, 2, 2);
    CInstance* q = Spawn(b, 5, 5);
    static int32_t spawnInto;
    spawnInto = b->index;
    onCollision = [](CInstance* self, CInstance*) {
        if (CollisionTest::calls.size() == 1) Instance_CreateDepth(spawnInto, self->x + 1, self->y + 1, 0);
    };
    Collision_PerformEvents();
    EXPECT_EQ(calls, (std::vector<CollisionCall>{{p1->id, q->id}, {p2->id, q->id}}));
    calls.clear();
    onCollision = nullptr;
    Collision_PerformEvents();
    EXPECT_EQ(calls.size(), 4u) << "both a instances meet both b instances";
    ObjectLists_Free();
}

// With the tree off, a collision event that builds the pair list again (a
// parent change does) leaves the pass on the list as it now stands: the
// pair being worked goes on with its later instances, and a pair the new
// list adds waits for the next pass, as the pass read its pair count when
// it started.
TEST_F(CollisionEvents, WithTheTreeOffAPairListBuiltAgainByAnEventGoesOnFromTheNewList) {
    int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    std::vector<CObjectDef*> partners;
    for (int i = 0; i < 5; ++i) {
        partners.push_back(AddObject(sprite));
        AddCollisionHandler(a, partners.back());
    }
    CObjectDef* late = AddObject(sprite);
    Collision_SetTreeEnabled(false);
    ObjectLists_SetOptions(ObjectListsOptions{true});
    ObjectLists_BuildCollisionPairs();
    ASSERT_EQ(ObjectLists_CollisionPairs().count, 5);
    // A handler the list does not know of yet, for the event's rebuild.
    AddCollisionHandler(a, late);
    CInstance* p1 = Spawn(a, 0, 0);
    CInstance* p2 = Spawn(a, 2, 2);
    CInstance* q = Spawn(partners[0], 5, 5);
    CInstance* r = Spawn(late, 5, 5);
    onCollision = [](CInstance*, CInstance*) {
        if (CollisionTest::calls.size() == 1) ObjectLists_BuildCollisionPairs();
    };
    Collision_PerformEvents();
    EXPECT_EQ(ObjectLists_CollisionPairs().count, 6);
    EXPECT_EQ(calls, (std::vector<CollisionCall>{{p1->id, q->id}, {p2->id, q->id}}));
    calls.clear();
    onCollision = nullptr;
    Collision_PerformEvents();
    EXPECT_EQ(calls, (std::vector<CollisionCall>{{p1->id, q->id}, {p2->id, q->id}, {p1->id, r->id}, {p2->id, r->id}}));
    ObjectLists_Free();
}

} // namespace
