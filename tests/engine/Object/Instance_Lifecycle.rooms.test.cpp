// The instance lifecycle: creation with nested events, destruction once,
// change of object, deactivation that takes effect at once while the lists
// wait for the deferred step, and the target rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_With.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Runner/Runner_EventNames.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/RoomsTestSupport.h"

using namespace roomstest;

namespace {

// Shared helpers that reduce instance lists to ids, so that a check covers both membership and
// order.
class Lifecycle : public RoomsTest {
protected:
    // Follows the depthNext links, so the result is the room's own order: lower depth first, and
    // arrival order among equals. It serves the active and the deactivated list alike.
    std::vector<int32_t> RoomOrder(const RoomInstanceList& list) {
        std::vector<int32_t> ids;
        for (CInstance* at = list.first; at != nullptr; at = at->depthNext)
            ids.push_back(at->id);
        return ids;
    }
    // Keeps the order of the vector; the pointers must not be null.
    static std::vector<int32_t> Ids(std::vector<CInstance*> v) {
        std::vector<int32_t> ids;
        for (CInstance* i : v)
            ids.push_back(i->id);
        return ids;
    }
};

TEST_F(Lifecycle, CreateDepthRunsPrecreateAndCreateNestedAndReturnsTheId) {
    LoadObjects({
        {.name = "spawner", .events = {{3, 0, 1}}},
        {.name = "spawned", .depth = 50, .events = {{14, 0, 2}, {0, 0, 3}}},
    });
    // The lookup by name below depends on this registration.
    Instance_RegisterBuiltins();
    const int32_t createDepth = Builtin_FindByName("instance_create_depth");
    ASSERT_GE(createDepth, 0);
    double returned = 0;
    // This hook runs as code 1, inside the spawner's event, so the creation below is nested in a
    // running event. The arguments are x, y, depth and object index; an object's index is its
    // place in LoadObjects.
    OnCode(1, [&](CInstance* self, CInstance* other) {
        ScriptValue args[4];
        ScriptValue_SetReal(&args[0], 12.5);
        ScriptValue_SetReal(&args[1], 7);
        ScriptValue_SetReal(&args[2], -3);
        ScriptValue_SetReal(&args[3], 1);
        ScriptValue* argv[] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(self, other, result, 4, createDepth, argv);
        // The new id comes back as a real, and is kept outside the hook so the checks after the
        // event can find the instance.
        returned = result.real;
        // The new instance ran both events before the call came back.
        EXPECT_EQ(Calls().size(), 3u);
    });
    CInstance* spawner = room->CreateInstanceAtDepth(0, 0, 0, 0);
    // An event entry is type, subtype and code id, so 3, 0 finds {3, 0, 1} and runs code 1.
    Event_Perform(spawner, spawner, 3, 0);
    ASSERT_EQ(CodesRun(), (std::vector<int32_t>{1, 2, 3}));
    // This depth is the nesting of calls, not the drawing depth. Both events run at level 2,
    // directly under the spawner's code, so create is not nested inside precreate.
    EXPECT_EQ(Calls()[1].depth, 2);
    EXPECT_EQ(Calls()[2].depth, 2);
    EXPECT_EQ(Calls()[1].type, EVENT_PRECREATE);
    CInstance* made = Instance_FindById(static_cast<int32_t>(returned));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Calls()[2].self, made->id);
    EXPECT_EQ(made->x, 12.5f);
    // The depth passed in the call wins over the object's own depth of 50.
    EXPECT_EQ(made->depth, -3.0f);
    EXPECT_TRUE((made->instanceFlags & kInstanceCreated) != 0);
    // Depth -3 sorts it before the spawner.
    EXPECT_EQ(RoomOrder(room->instances), (std::vector<int32_t>{made->id, spawner->id}));
    EXPECT_EQ(Instance_CountActive(1), 1);
    // Made during a pass: its stamp is above the counter the pass took.
    EXPECT_EQ(made->creationPass, Event_PassCounter());
}

TEST_F(Lifecycle, CreatingANonExistingObjectIsANonFatalError) {
    LoadObjects({{.name = "only"}});
    Instance_RegisterBuiltins();
    ScriptValue args[4];
    for (ScriptValue& a : args)
        ScriptValue_SetReal(&a, 0);
    // Only the object index is bad: one object is loaded, so index 0 is the only one that exists.
    ScriptValue_SetReal(&args[3], 99);
    ScriptValue* argv[] = {&args[0], &args[1], &args[2], &args[3]};
    ScriptValue result;
    // Both self and other are null, so the error path must not depend on a calling instance.
    Builtin_CallByIndex(nullptr, nullptr, result, 4, Builtin_FindByName("instance_create_depth"), argv);
    EXPECT_EQ(result.real, -1.0);
    EXPECT_NE(std::string(Error_Last()).find("Creating instance for non-existing object: 99"),
              std::string::npos);
    // The error is recorded and the call returns -1, but the game goes on and the room gains no
    // instance.
    EXPECT_FALSE(Error_FatalShown());
    EXPECT_EQ(room->instances.count, 0);
}

TEST_F(Lifecycle, DestroyRunsItsEventsOnceAndTheRecordStaysUntilTheRoomRemovesIt) {
    LoadObjects({{.name = "mortal", .events = {{1, 0, 1}, {12, 0, 2}}}});
    CInstance* doomed = Instance_CreateDepth(0, 0, 0, 0);
    // Saved now because the record is gone after RemoveDestroyedInstances, when the id is looked
    // up once more.
    const int32_t doomedId = doomed->id;
    CInstance* bystander = Instance_CreateDepth(0, 0, 0, 0);
    // The destroy event destroys its own instance again. The nested call must do nothing, or the
    // event would start itself without end.
    OnCode(1, [](CInstance* self, CInstance*) { Instance_DestroyWithEvents(self); });
    Instance_DestroyWithEvents(doomed);
    Instance_DestroyWithEvents(doomed);
    // Three destroy calls in all, one of them nested, still give one destroy event followed by one
    // clean-up.
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE((doomed->instanceFlags & INSTANCE_DESTROYED) != 0);
    EXPECT_EQ(Instance_DestroyedCount(), 1);
    // The room still lists both records, while the active count already leaves out the destroyed
    // one.
    EXPECT_EQ(room->instances.count, 2);
    EXPECT_EQ(Instance_CountActive(0), 1);

    // Without the destroy event only clean-up runs.
    Calls().clear();
    // The target is an instance id here, and the false flag leaves out the destroy event (code 1).
    Instance_DestroyMatching(nullptr, nullptr, bystander->id, false);
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{2}));
    room->RemoveDestroyedInstances();
    EXPECT_EQ(room->instances.count, 0);
    EXPECT_EQ(Instance_FindById(doomedId), nullptr);
    // Removal also takes the records out of their object's list and brings the count of destroyed
    // instances back to zero.
    EXPECT_EQ(Object_Find(0)->instances.count, 0);
    EXPECT_EQ(Instance_DestroyedCount(), 0);
}

// Destroying a target walks its instances as the events leave them: an
// instance that a destroy event adds to the target (made, or changed into
// its object) is reached and destroyed in the same call.
TEST_F(Lifecycle, DestroyingATargetReachesInstancesItsEventsAddToIt) {
    // The shard inherits the enemy's destroy event and matches target 0 through its parent. The
    // rock has neither until it is changed into an enemy.
    LoadObjects({{.name = "enemy", .events = {{1, 0, 1}}}, {.name = "shard", .parent = 0}, {.name = "rock"}});
    CInstance* enemy = Instance_CreateDepth(0, 0, 0, 0);
    CInstance* rock = Instance_CreateDepth(2, 0, 0, 0);
    CInstance* shard = nullptr;
    OnCode(1, [&](CInstance*, CInstance*) {
        // The hook runs for each destroyed instance. Without this guard every run would add
        // another shard and the walk would not end.
        if (shard != nullptr) return;
        shard = Instance_CreateDepth(1, 0, 0, 0);
        // The false flag changes the object without running events, so the calls recorded below
        // come from destruction alone.
        Instance_Change(rock, 0, false);
    });
    Instance_DestroyMatching(nullptr, nullptr, 0, true);
    ASSERT_NE(shard, nullptr);
    std::vector<int32_t> selves;
    for (const auto& call : Calls())
        selves.push_back(call.self);
    // The order follows the joining: the shard was made before the rock changed, so it is
    // destroyed before the rock.
    EXPECT_EQ(selves, (std::vector<int32_t>{enemy->id, shard->id, rock->id}));
    EXPECT_EQ(Instance_CountActive(0), 0);

    // All instances: one made behind the one being destroyed is reached.
    Calls().clear();
    CInstance* first = Instance_CreateDepth(0, 0, 0, 0);
    CInstance* made = nullptr;
    OnCode(1, [&](CInstance*, CInstance*) {
        // Depth 10 places the new rock behind the enemy at depth 0, ahead of where the walk has
        // got to. A rock has no destroy event, so the hook does not run for it.
        if (made == nullptr) made = Instance_CreateDepth(2, 0, 0, 10);
    });
    Instance_DestroyMatching(nullptr, nullptr, kTargetAll, true);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->instanceFlags & INSTANCE_DESTROYED, 0u);
    EXPECT_NE(first->instanceFlags & INSTANCE_DESTROYED, 0u);
    // Drops the flagged records that both halves of the test left in the room.
    room->RemoveDestroyedInstances();
}

TEST_F(Lifecycle, DirectDestroyTakesSelfAndTheDestroyEventUnlessTold) {
    LoadObjects({{.name = "mortal", .events = {{1, 0, 1}, {12, 0, 2}}}});
    CInstance* self = Instance_CreateDepth(0, 0, 0, 0);
    CInstance* other = Instance_CreateDepth(0, 0, 0, 0);
    CInstance* third = Instance_CreateDepth(0, 0, 0, 0);
    // With no arguments the target is self and the destroy event runs; the other instance is left
    // alone.
    instance_destroy_direct(self, other, 0, nullptr);
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Calls()[0].self, self->id);
    // A target and a false flag: clean-up only.
    Calls().clear();
    ScriptValue args[2];
    // The instance named by its id is destroyed although self is a different one, which is itself
    // already destroyed.
    ScriptValue_SetReal(&args[0], other->id);
    ScriptValue_SetBool(&args[1], false);
    instance_destroy_direct(self, self, 2, args);
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{2}));
    EXPECT_EQ(Calls()[0].self, other->id);
    // Neither call named this instance, so it shows that the object's remaining instances are
    // spared.
    EXPECT_EQ(third->instanceFlags & INSTANCE_DESTROYED, 0u);
    room->RemoveDestroyedInstances();
}

TEST_F(Lifecycle, ChangeRunsTheEventsInOrderAndMovesListsAtTheDeferredStep) {
    LoadObjects({
        {.name = "from", .events = {{1, 0, 1}, {12, 0, 2}}},
        {.name = "to", .events = {{14, 0, 3}, {0, 0, 4}}},
    });
    CInstance* a = room->CreateInstance(0, 0, 0);
    CInstance* b = room->CreateInstance(0, 0, 0);
    Instance_Change(a, 1, true);
    // The old object's destroy and clean-up run first, then the new object's precreate and create.
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{1, 2, 3, 4}));
    Calls().clear();
    Instance_Change(b, 1, false);
    // With the flag false the object changes and no event runs.
    EXPECT_TRUE(Calls().empty());
    // The object's count sees the change at once; its list after the step.
    EXPECT_EQ(Instance_CountActive(1), 2);
    // The list is still empty although the count is already 2, so code that reads this list
    // directly misses changed instances until the deferred step.
    EXPECT_EQ(Object_Find(1)->instances.count, 0);
    // The iterator must agree with the count and reach both instances before the lists have moved.
    CInstanceIterator it;
    it.Begin(1, nullptr, nullptr, false);
    int n = 0;
    for (; it.Current() != nullptr; it.Advance())
        ++n;
    EXPECT_EQ(n, 2);
    Runner_ApplyDeferred();
    EXPECT_EQ(Object_Find(0)->instances.count, 0);
    EXPECT_EQ(Object_Find(1)->instances.count, 2);
    // Still 2: an instance must not be counted once as changed and again as a member of the list.
    EXPECT_EQ(Instance_CountActive(1), 2);
    // A missing object changes nothing.
    Instance_Change(a, 42, true);
    // The failed change leaves the instance with the object it had, and only records an error.
    EXPECT_EQ(a->objectIndex, 1);
    EXPECT_NE(std::string(Error_Last()).find("Asking to change into non-existing object: 42"),
              std::string::npos);
}

TEST_F(Lifecycle, DeactivationActsAtOnceWhileListChangesWaitForTheDeferredStep) {
    LoadObjects({{.name = "thing", .events = {{3, 0, 1}}}, {.name = "other"}});
    CInstance* a = room->CreateInstance(0, 0, 0);
    CInstance* b = room->CreateInstance(0, 0, 0);
    CInstance* c = room->CreateInstance(0, 0, 1);
    // The caller is of object 1, so it is not among the instances of target 0 and stays active.
    Instance_DeactivateObject(c, c, 0);
    // Skipped and uncounted at once, still in the active list.
    EXPECT_EQ(Instance_CountActive(0), 0);
    EXPECT_EQ(instance_number_direct(nullptr, nullptr, 0), 0);
    EXPECT_EQ(room->instances.count, 3);
    // Both things have an event for 3, 0 and are still in the room's active list, so only their
    // flag keeps the event from running.
    Event_PerformAll(3, 0);
    EXPECT_TRUE(Calls().empty());

    Runner_ApplyDeferred();
    EXPECT_EQ(RoomOrder(room->instances), (std::vector<int32_t>{c->id}));
    // The move keeps the order in which the instances stood in the active list.
    EXPECT_EQ(RoomOrder(room->deactivated), (std::vector<int32_t>{a->id, b->id}));
    EXPECT_EQ(Object_Find(0)->instances.count, 0);

    // Activated in the same step: counted at once, moved at the step.
    Instance_Activate(c, c, b->id);
    EXPECT_EQ(Instance_CountActive(0), 1);
    EXPECT_EQ(room->deactivated.count, 2);
    // The active cache already holds the returning instance, placed after the one that stayed
    // active, while the room still lists it as deactivated.
    EXPECT_EQ(Ids(Instance_ActiveCache()), (std::vector<int32_t>{c->id, b->id}));
    Runner_ApplyDeferred();
    EXPECT_EQ(room->deactivated.count, 1);
    // The object's own list gets the instance back in the same step as the room's list.
    EXPECT_EQ(Object_Find(0)->instances.count, 1);

    // Deactivate everything but the caller; then bring all back.
    Instance_DeactivateAll(c, true);
    EXPECT_EQ((c->instanceFlags & INSTANCE_DEACTIVATED), 0u);
    // Target -3 counts the instances of every object, so c is the only active one left.
    EXPECT_EQ(Instance_CountActive(-3), 1);
    Runner_ApplyDeferred();
    EXPECT_EQ(RoomOrder(room->instances), (std::vector<int32_t>{c->id}));
    Instance_ActivateAll();
    Runner_ApplyDeferred();
    EXPECT_EQ(room->instances.count, 3);
    EXPECT_EQ(room->deactivated.count, 0);
    // Equal depths keep arrival order: the returning ones come after c.
    EXPECT_EQ(RoomOrder(room->instances)[0], c->id);
}

TEST_F(Lifecycle, TargetsNameSelfOtherAllIdsAndObjectsWithDescendants) {
    LoadObjects({{.name = "base"}, {.name = "derived", .parent = 0}, {.name = "stranger"}});
    CInstance* b = room->CreateInstance(0, 0, 0);
    CInstance* d = room->CreateInstance(10, 0, 1);
    CInstance* s = room->CreateInstance(3, 0, 2);
    // A target object includes its descendants: base counts b and d, while derived counts only d.
    EXPECT_EQ(Instance_CountActive(0), 2);
    EXPECT_EQ(Instance_CountActive(1), 1);
    EXPECT_EQ(Instance_CountActive(-3), 3);
    EXPECT_EQ(Instance_CountActive(d->id), 1);
    EXPECT_EQ(Instance_CountActive(77), 0);
    // Measured from (9, 0), d at x = 10 is 1 away and b at x = 0 is 9 away.
    EXPECT_EQ(Instance_Nearest(9, 0, 0), d);
    // Among all instances the distances are 9 for b, 6 for s and 1 for d.
    EXPECT_EQ(Instance_Furthest(9, 0, -3), b);
    // The distance searches find nothing for an instance id or for -1, although counting accepts
    // an id.
    EXPECT_EQ(Instance_Nearest(9, 0, d->id), nullptr);
    EXPECT_EQ(Instance_Nearest(9, 0, -1), nullptr);

    CInstanceIterator it;
    // Target -2 selects the instance passed as other, here s, and the walk ends after that one.
    it.Begin(-2, b, s, false);
    EXPECT_EQ(it.Current(), s);
    it.Advance();
    EXPECT_EQ(it.Current(), nullptr);

    // With include-inactive, deactivated descendants in the room's inactive
    // list are candidates too.
    Instance_DeactivateObject(nullptr, nullptr, 1);
    // Moves d into the room's inactive list, so the walk below has to look beyond the active
    // instances to find it.
    Runner_ApplyDeferred();
    std::vector<CInstance*> seen;
    it.Begin(0, nullptr, nullptr, true);
    for (; it.Current() != nullptr; it.Advance())
        seen.push_back(it.Current());
    EXPECT_EQ(seen, (std::vector<CInstance*>{b, d}));

    // The script runtime's with-blocks reach the same instances.
    CInstance* self = s;
    CInstance* other = nullptr;
    std::vector<int32_t> visited;
    WithIterator with{};
    // Begin already puts the first match into self, which is why the loop is do-while; a result of
    // zero or less means there is nothing to visit.
    if (VM_WithBegin(&with, &self, &other, 0) > 0) {
        do
            visited.push_back(self->id);
        while (VM_WithNext(&with, &self));
    }
    VM_WithEnd(&with, &self, &other);
    // The deactivated d is left out here, unlike in the walk above that asked for inactive
    // instances.
    EXPECT_EQ(visited, (std::vector<int32_t>{b->id}));
}

TEST_F(Lifecycle, CopyTakesTheStateAndANewId) {
    LoadObjects({{.name = "original", .events = {{0, 0, 1}}}});
    CInstance* source = Instance_CreateDepth(0, 4, 5, 9);
    // Changed after creation, so the copy can only have this value from the source and not from
    // its object.
    source->imageSpeed = 0.25f;
    // Creating the source already ran code 1. Clearing the record makes the run below the copy's
    // own.
    Calls().clear();
    const int32_t id = Instance_Copy(source, true);
    CInstance* copy = Instance_FindById(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(id, source->id);
    EXPECT_EQ(copy->imageSpeed, 0.25f);
    EXPECT_EQ(copy->x, 4.0f);
    // With the true flag the copy runs the create event, while its position and other state still
    // come from the source.
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{1}));
    EXPECT_EQ(room->instances.count, 2);
}

// Puts a box on an instance and marks it current, so the region tests see
// exactly this box whatever the sprite services would compute.
void SetBox(CInstance* instance, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    instance->bboxLeft = left;
    instance->bboxTop = top;
    instance->bboxRight = right;
    instance->bboxBottom = bottom;
    // A box still marked stale could be computed again by the region test, which would overwrite
    // these values.
    instance->instanceFlags &= ~INSTANCE_BBOX_STALE;
}

// Calls through the table of builtins, so the registered name and argument count are tested
// together with the behaviour. The given instance serves as both self and other.
void CallRegion(const char* name, CInstance* self, std::initializer_list<double> values) {
    const int32_t index = Builtin_FindByName(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(Builtin_Entry(index)->argumentCount, static_cast<int32_t>(values.size())) << name;
    // Sized once at the start, because argv keeps pointers to these elements and growing the
    // vector would leave them dangling.
    std::vector<ScriptValue> args(values.size());
    std::vector<ScriptValue*> argv;
    size_t i = 0;
    for (double v : values) {
        ScriptValue_SetReal(&args[i], v);
        argv.push_back(&args[i++]);
    }
    ScriptValue result;
    Builtin_CallByIndex(self, self, result, static_cast<int>(args.size()), index, argv.data());
}

TEST_F(Lifecycle, RegionDeactivationTestsBoxesWithEdgesIncludedAndSparesTheCaller) {
    LoadObjects({{.name = "thing"}});
    Instance_RegisterBuiltins();
    CInstance* touching = room->CreateInstance(0, 0, 0);
    CInstance* inside = room->CreateInstance(0, 0, 0);
    CInstance* beyond = room->CreateInstance(0, 0, 0);
    CInstance* caller = room->CreateInstance(0, 0, 0);
    SetBox(touching, 110, 20, 130, 40); // its left edge lies on the region's right edge
    SetBox(inside, 50, 50, 60, 60);
    SetBox(beyond, 111, 0, 140, 10);
    SetBox(caller, 10, 10, 20, 20);

    // The region is x, y, width and height, so its right edge is 10 + 100 = 110: a box starting at
    // 110 still touches it and one starting at 111 does not. The last two values select inside and
    // spare the caller, whose box also lies inside.
    CallRegion("instance_deactivate_region", caller, {10, 10, 100, 100, 1, 1});
    EXPECT_NE(touching->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(inside->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(beyond->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(caller->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    Runner_ApplyDeferred();
    EXPECT_EQ(RoomOrder(room->instances), (std::vector<int32_t>{beyond->id, caller->id}));

    // Outside instead of inside, without sparing the caller.
    CallRegion("instance_deactivate_region", caller, {10, 10, 100, 100, 0, 0});
    EXPECT_NE(beyond->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    // The caller is not spared this time. It stays active because its box is inside, and the call
    // takes only what lies outside.
    EXPECT_EQ(caller->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    Runner_ApplyDeferred();
    EXPECT_EQ(RoomOrder(room->instances), (std::vector<int32_t>{caller->id}));
}

TEST_F(Lifecycle, RegionActivationUsesThePositionOfAnInstanceWithoutSpriteOrMask) {
    LoadObjects({{.name = "thing"}});
    Instance_RegisterBuiltins();
    // Against the region from 0 to 20, (5, 5) is inside, (20, 20) lies on the corner and counts as
    // inside, and x = 21 is just outside.
    CInstance* near = room->CreateInstance(5, 5, 0);
    CInstance* edge = room->CreateInstance(20, 20, 0);
    CInstance* far = room->CreateInstance(21, 5, 0);
    CInstance* doomed = room->CreateInstance(5, 5, 0);
    // Boxes far from the positions: activation must not look at them.
    for (CInstance* i : {near, edge, far, doomed})
        SetBox(i, 500, 500, 600, 600);
    Instance_DeactivateAll(nullptr, false);
    Runner_ApplyDeferred();
    // Set by hand after the lists have moved, so a destroyed record waits among the deactivated
    // ones without any event having run.
    doomed->instanceFlags |= INSTANCE_DESTROYED;

    CallRegion("instance_activate_region", nullptr, {0, 0, 20, 20, 1});
    EXPECT_EQ(Instance_CountActive(0), 2);
    EXPECT_EQ(near->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(edge->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(far->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    // Its position (5, 5) is inside the region, so the destroyed flag alone keeps it from being
    // activated.
    EXPECT_NE(doomed->instanceFlags & INSTANCE_DEACTIVATED, 0u);

    // The same region with the inside flag off now picks what lies outside, which is only the far
    // instance.
    CallRegion("instance_activate_region", nullptr, {0, 0, 20, 20, 0});
    EXPECT_EQ(far->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(doomed->instanceFlags & INSTANCE_DEACTIVATED, 0u);
}

// A sprite that exists gives the instance a box to test even when its
// mask_index names no sprite; only with both missing does the position
// stand in.
TEST_F(Lifecycle, RegionActivationTestsTheBoxWhenTheSpriteExistsThoughTheMaskDoesNot) {
    LoadObjects({{.name = "thing"}});
    Instance_RegisterBuiltins();
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Four pixels make a sprite of 2 by 2. The instance needs one that really exists, as the
    // assertion below confirms.
    const int32_t sprite = Sprite_AddFromPixels(pixels, 2, 2, 1, 0, 0);
    ASSERT_NE(Sprite_Get(sprite), nullptr);
    // Placed inside the region, with a box far outside it.
    CInstance* boxed = room->CreateInstance(5, 5, 0);
    boxed->spriteIndex = sprite;
    // An index that names no sprite, checked below, so that the sprite exists and the mask does
    // not.
    boxed->maskIndex = sprite + 7;
    ASSERT_EQ(Sprite_Get(boxed->maskIndex), nullptr);
    SetBox(boxed, 500, 500, 600, 600);
    Instance_DeactivateAll(nullptr, false);
    Runner_ApplyDeferred();

    // The position (5, 5) would match this region, so the instance staying inactive proves that
    // its box was tested.
    CallRegion("instance_activate_region", nullptr, {0, 0, 20, 20, 1});
    EXPECT_NE(boxed->instanceFlags & INSTANCE_DEACTIVATED, 0u) << "its box lies outside the region";
    // The box is outside, so the opposite selection must bring the instance back, which rules out
    // that it was merely skipped above.
    CallRegion("instance_activate_region", nullptr, {0, 0, 20, 20, 0});
    EXPECT_EQ(boxed->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    Runner_ApplyDeferred();
    // Sprites are not part of the room, so the test frees its own, after the pending list changes
    // are done.
    Sprite_FreeAll();
}

TEST_F(Lifecycle, SpecialRegionDeactivationPutsTheDeactivateListBeforeTheKeepListBeforeTheRegion) {
    LoadObjects({{.name = "base"}, {.name = "derived", .parent = 0}, {.name = "loose"}});
    Instance_RegisterBuiltins();
    CInstance* kept = room->CreateInstance(0, 0, 1);      // inside, kept by its ancestor
    CInstance* listed = room->CreateInstance(0, 0, 2);    // outside, named by id
    CInstance* both = room->CreateInstance(0, 0, 2);      // inside, in both lists
    CInstance* plain = room->CreateInstance(0, 0, 2);     // inside, in no list
    CInstance* bystander = room->CreateInstance(0, 0, 2); // outside, in no list
    SetBox(kept, 0, 0, 5, 5);
    SetBox(listed, 300, 300, 310, 310);
    SetBox(both, 0, 0, 5, 5);
    SetBox(plain, 0, 0, 5, 5);
    SetBox(bystander, 300, 300, 310, 310);

    ScriptValue keepCells[2], dropCells[2];
    // A cell can hold an object index or an instance id. Index 0 is base, which covers the kept
    // instance through its parent.
    ScriptValue_SetReal(&keepCells[0], 0);
    ScriptValue_SetReal(&keepCells[1], both->id);
    ScriptValue_SetReal(&dropCells[0], listed->id);
    ScriptValue_SetReal(&dropCells[1], both->id);
    ScriptArrayRow keepRow{2, 0, keepCells}, dropRow{2, 0, dropCells};
    // The arrays, rows and cells all live on the stack and point to one another, so they have to
    // outlive the call below.
    ScriptArray keep{1, &keepRow, nullptr, 0, 1}, drop{1, &dropRow, nullptr, 0, 1};

    // Decided in turn: listed and both are named for deactivation, kept is then saved by the keep
    // list, and the region takes plain. The bystander is in no list and outside, so nothing
    // touches it.
    Instance_DeactivateRegionSpecial(nullptr, 0, 0, 100, 100, true, false, &keep, &drop);
    EXPECT_EQ(kept->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(listed->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(both->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(plain->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(bystander->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    // The flags are cleared at once, so the second call starts with every instance active even
    // though no deferred step has run.
    Instance_ActivateAll();

    // Arguments that are not arrays match nothing: only the region applies.
    const int32_t index = Builtin_FindByName("instance_deactivate_region_special");
    ASSERT_GE(index, 0);
    EXPECT_EQ(Builtin_Entry(index)->argumentCount, 8);
    ScriptValue args[8];
    // The last two values stand where the arrays belong. Read as objects, 0 would keep the kept
    // instance and 2 would deactivate listed and bystander; the checks below show that neither
    // happens.
    const double values[8] = {0, 0, 100, 100, 1, 0, 0, 2};
    ScriptValue* argv[8];
    for (int i = 0; i < 8; ++i) {
        ScriptValue_SetReal(&args[i], values[i]);
        argv[i] = &args[i];
    }
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, 8, index, argv);
    EXPECT_NE(kept->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(listed->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(bystander->instanceFlags & INSTANCE_DEACTIVATED, 0u);
}

} // namespace
