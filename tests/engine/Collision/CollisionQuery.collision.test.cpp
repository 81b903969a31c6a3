// The collision queries and their built-ins on a running room: tree and
// list paths, not-me, corner order, free-space tests that see only solid
// instances, and placement tests that put self back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Game.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/BuiltinCallSupport.h"
#include "support/CollisionTestSupport.h"

namespace {

// The bool parameter is the tree switch. Each TEST_P runs once with the tree and once on the
// object lists, so an expectation written here has to hold for both paths.
class CollisionQueries : public CollisionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // The switch is set before a test spawns anything, so no instance is made under one
        // setting and then queried under the other.
        Collision_SetTreeEnabled(GetParam());
        Function_Game_CollisionInit(true);
        sprite = AddSprite(10, 10);
    }
    void TearDown() override {
        // The table of built-ins is shared by all tests, so the names registered in SetUp are
        // taken out again before the next test registers its own.
        Builtin_Clear();
        CollisionTest::TearDown();
    }
    // Calls a registered built-in with real arguments.
    double Call(const char* name, CInstance* self, std::initializer_list<double> values,
                ScriptValue* out = nullptr) {
        int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        std::vector<ScriptValue> args(values.size());
        size_t i = 0;
        for (double v : values)
            ScriptValue_SetReal(&args[i++], v);
        ScriptValue result;
        Builtin_Entry(index)->callback(result, self, nullptr, static_cast<int>(args.size()), args.data());
        // The real part is read whatever kind the result has, so an id, the -4 for no instance and
        // a truth value all compare as numbers. A test that cares about the kind takes the whole
        // value through out.
        double real = result.real;
        if (out != nullptr) *out = result;
        return real;
    }
    int32_t sprite = -1;
};

TEST_P(CollisionQueries, PlaceFreeSeesOnlySolidInstances) {
    CObjectDef* ghost = AddObject(sprite);
    CObjectDef* wall = AddObject(sprite, OBJECT_SOLID);
    CObjectDef* player = AddObject(sprite);
    CInstance* self = Spawn(player, 0, 0);
    Spawn(ghost, 30, 0);
    Spawn(wall, 60, 0);
    // A sprite 10 wide placed at x covers x to x + 9. At 30 self lies right on the ghost (30 to
    // 39); at 55 it covers 55 to 64 and meets the wall at 60 to 69.
    EXPECT_TRUE(Place_Free(self, 30, 0));  // overlaps the non-solid ghost only
    EXPECT_FALSE(Place_Free(self, 55, 0)); // overlaps the wall
    EXPECT_EQ(Call("place_free", self, {30, 0}), 1.0);
    EXPECT_EQ(Call("place_free", self, {65, 5}), 0.0);
    // The same spot that counts as free is not empty, because Place_Empty takes the non-solid
    // ghost into account as well.
    EXPECT_FALSE(Place_Empty(self, 30, 0, kTargetAll));
    EXPECT_EQ(Call("place_empty", self, {100, 100}), 1.0);
    EXPECT_EQ(self->x, 0.0f);
}

// A copy takes its source's state but is an instance of its own, found
// where it stands once the source has moved away.
TEST_P(CollisionQueries, ACopyOfAWallIsAWallWhereItStands) {
    CObjectDef* wall = AddObject(sprite, OBJECT_SOLID);
    CObjectDef* player = AddObject(sprite);
    CInstance* self = Spawn(player, 0, 0);
    CInstance* source = Spawn(wall, 60, 0);
    CInstance* copy = Instance_FindById(Instance_Copy(source, false));
    ASSERT_NE(copy, nullptr);
    // With the source out at 300, only the copy can still stand at 60 to 69. A copy without an
    // entry of its own in the tree or the lists would leave the spot looking free.
    source->SetPosition(300, 0);
    EXPECT_FALSE(Place_Free(self, 55, 0));
    EXPECT_EQ(Instance_Place(self, 55, 0, wall->index, nullptr), copy);
    EXPECT_EQ(Collision_Rectangle(nullptr, 60, 0, 69, 9, wall->index, false, false, nullptr), copy);
}

TEST_P(CollisionQueries, RectangleCornersInEitherOrderAndNotMe) {
    CObjectDef* a = AddObject(sprite);
    CInstance* i = Spawn(a, 0, 0);
    CInstance* j = Spawn(a, 40, 40);
    EXPECT_EQ(Collision_Rectangle(nullptr, 5, 5, 8, 8, a->index, false, false, nullptr), i);
    // The same rectangle with its corners swapped. Unless the corners are put in order first, left
    // would be 8 and right 5, and nothing could overlap it.
    EXPECT_EQ(Collision_Rectangle(nullptr, 8, 8, 5, 5, a->index, false, false, nullptr), i);
    EXPECT_EQ(Collision_Rectangle(nullptr, 45, 45, 44, 44, kTargetAll, true, false, nullptr), j);
    // Not me with its own id as the target finds nothing; with the object it
    // finds the others.
    EXPECT_EQ(Collision_Rectangle(i, 0, 0, 50, 50, i->id, false, true, nullptr), nullptr);
    CollisionHits hits;
    Collision_Rectangle(i, 0, 0, 50, 50, a->index, false, true, &hits);
    // Both i (0 to 9) and j (40 to 49) lie in the rectangle, so the single hit shows that not-me
    // dropped i and nothing else.
    EXPECT_EQ(hits, CollisionHits{j});
    // The built-in answers the id where the function answers a pointer, and -4 where the function
    // answers null.
    EXPECT_EQ(Call("collision_rectangle", i, {0, 0, 50, 50, static_cast<double>(a->index), 0, 1}), j->id);
    EXPECT_EQ(Call("collision_rectangle", i, {100, 100, 150, 150, static_cast<double>(a->index), 0, 0}),
              -4.0);
}

TEST_P(CollisionQueries, PointCircleEllipseAndLine) {
    CObjectDef* a = AddObject(sprite);
    CInstance* i = Spawn(a, 20, 20);
    EXPECT_EQ(Collision_Point(nullptr, 25, 25, a->index, false, false, nullptr), i);
    // The instance covers 20 to 29 on both axes, so pixel 30 is the first one outside it.
    EXPECT_EQ(Collision_Point(nullptr, 30, 30, a->index, false, false, nullptr), nullptr);
    // A radius of 0 is still a valid query and works as a point test at the centre.
    EXPECT_EQ(Call("collision_circle", nullptr, {25, 25, 0, static_cast<double>(a->index), 0, 0}), i->id);
    // The circle reaches from 10 to 15 at most, short of the instance's edge at 20.
    EXPECT_EQ(Call("collision_circle", nullptr, {10, 10, 5, static_cast<double>(a->index), 0, 0}), -4.0);
    // The ellipse has its centre at 18.5 and a radius of 3.5. The instance's corner (20, 20) is
    // about 2.1 away from the centre, so it lies inside the curve and not just inside the
    // ellipse's box.
    EXPECT_EQ(Collision_Ellipse(nullptr, 15, 15, 22, 22, kTargetAll, false, false, nullptr), i);
    EXPECT_EQ(Collision_Line(nullptr, 0, 0, 50, 50, a->index, false, false, nullptr), i);
    // The same line from its other end: the direction must not change the answer.
    EXPECT_EQ(Collision_Line(nullptr, 50, 50, 0, 0, a->index, false, false, nullptr), i);
    // Between x = 20 and x = 30 this line runs at y 48 to 47, well below the instance's last row
    // at 29.
    EXPECT_EQ(Collision_Line(nullptr, 0, 50, 50, 45, a->index, false, false, nullptr), nullptr);
    EXPECT_EQ(Collision_Line(i, 0, 0, 50, 50, a->index, false, true, nullptr), nullptr);
}

TEST_P(CollisionQueries, PlacementPutsSelfBackExactly) {
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    // A fractional start shows up a test that puts self back rounded. Both fractions are exact in
    // a float, so they can be compared with plain equality.
    CInstance* self = Spawn(a, 0.25f, 0.5f);
    CInstance* other = Spawn(b, 50, 0);
    const InstanceBox before{self->bboxLeft, self->bboxTop, self->bboxRight, self->bboxBottom};
    // Settles what spawning left pending, so that a dirty mark found on self further down could
    // only come from the placement tests.
    Collision_QueryCandidates();
    // At 45 self covers 45 to 54 and meets other at 50 to 59; at 30 it ends at 39 and misses it.
    EXPECT_EQ(Instance_Place(self, 45, 0, b->index, nullptr), other);
    EXPECT_TRUE(Place_Meeting(self, b->index, 45, 0));
    EXPECT_FALSE(Place_Meeting(self, b->index, 30, 0));
    EXPECT_EQ(self->x, 0.25f);
    EXPECT_EQ(self->y, 0.5f);
    EXPECT_EQ(self->bboxLeft, before.left);
    EXPECT_EQ(self->bboxRight, before.right);
    EXPECT_EQ(self->bboxBottom, before.bottom);
    EXPECT_FALSE(Collision_IsDirty(self)); // no tree update from a test
    // A target of -4 names no instance, so the answer is no even at a spot where other is met.
    EXPECT_EQ(Call("place_meeting", self, {45, 0, -4}), 0.0);
    EXPECT_EQ(Call("place_meeting", self, {45, 0, static_cast<double>(b->index)}), 1.0);
    EXPECT_EQ(Call("instance_place", self, {45, 0, static_cast<double>(b->index)}), other->id);
    EXPECT_EQ(Call("instance_place", self, {0, 0, static_cast<double>(b->index)}), -4.0);
}

TEST_P(CollisionQueries, PositionAndCountingBuiltins) {
    CObjectDef* a = AddObject(sprite);
    CInstance* first = Spawn(a, 0, 0);
    CInstance* second = Spawn(a, 20, 0);
    CInstance* third = Spawn(a, 40, 0);
    // From here on first must be passed over by every query and count, which leaves second as
    // number 0 and a total of 2.
    Instance_SetDeactivated(first, true);
    ScriptValue meeting;
    Call("position_meeting", nullptr, {25, 5, static_cast<double>(a->index)}, &meeting);
    EXPECT_EQ(meeting.Kind(), VALUE_BOOL);
    EXPECT_EQ(meeting.real, 1.0);
    EXPECT_EQ(Call("position_empty", nullptr, {5, 5}), 1.0); // only a deactivated one there
    EXPECT_EQ(Call("position_empty", nullptr, {45, 5}), 0.0);
    EXPECT_EQ(Call("instance_position", nullptr, {45, 5, static_cast<double>(a->index)}), third->id);
    // instance_find counts live instances only.
    EXPECT_EQ(Call("instance_find", nullptr, {static_cast<double>(a->index), 0}), second->id);
    EXPECT_EQ(Call("instance_number", nullptr, {static_cast<double>(a->index)}), 2.0);
    EXPECT_EQ(Call("instance_exists", nullptr, {static_cast<double>(first->id)}), 0.0);
    EXPECT_EQ(Call("distance_to_point", second, {25, 5}), 0.0);
    // The box of second ends at 29 across and 9 down, so the point is 3 and 4 away: the square
    // root of 9 + 16 is 5. The point before it lies inside the box and gives 0.
    EXPECT_EQ(Call("distance_to_point", second, {32, 13}), 5.0);
    // From the right edge of second at 29 to the left edge of third at 40 is 11. Second is an
    // instance of the target too, and would give 0 if it were not left out.
    EXPECT_EQ(Call("distance_to_object", second, {static_cast<double>(a->index)}), 11.0);
    // A position a tiny fraction off the grid still counts as snapped, while a whole pixel off, as
    // at 21, does not.
    second->x = 20.0004f;
    EXPECT_EQ(Call("place_snapped", second, {10, 0}), 1.0);
    second->x = 21;
    EXPECT_EQ(Call("place_snapped", second, {10, 0}), 0.0);
}

// position_change and position_destroy act on every instance whose mask
// holds the point; a change into a missing object is told once, whether
// or not anything stands there.
TEST_P(CollisionQueries, PositionChangeAndDestroyActOnThePointsInstances) {
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    CInstance* near = Spawn(a, 0, 0);
    CInstance* far = Spawn(a, 40, 0);
    BuiltinCaller call;
    // The point lies in near (0 to 9) and not in far (40 to 49), so only near may change its
    // object.
    Call("position_change", nullptr, {5, 5, static_cast<double>(b->index), 0});
    EXPECT_EQ(near->objectIndex, b->index);
    EXPECT_EQ(far->objectIndex, a->index);
    // Wipes earlier reports, so the message looked for below can only come from the next call.
    Error_Reset();
    // Nothing stands at (200, 200), so the report has to come from a check of the object itself
    // and not from the work on each instance found.
    Call("position_change", nullptr, {200, 200, 999, 0});
    EXPECT_TRUE(BuiltinCaller::Reported("Asking to change into non-existing object: 999"));
    Call("position_destroy", nullptr, {45, 5});
    // Destroying sets a flag and leaves the instance in memory for now, which is why far can still
    // be read here.
    EXPECT_NE(far->instanceFlags & INSTANCE_DESTROYED, 0u);
    EXPECT_EQ(near->instanceFlags & INSTANCE_DESTROYED, 0u);
}

// An object index names its descendants' instances too: place_meeting
// against a solid parent is how game code asks "is there a wall".
TEST_P(CollisionQueries, AParentObjectMatchesItsDescendantsInstances) {
    CObjectDef* wall = AddObject(sprite, OBJECT_SOLID);
    CObjectDef* brick = AddObject(sprite, OBJECT_SOLID);
    // The chain is wall, then brick, then crackedBrick. The index alone is not enough for the
    // queries: the links between the objects are made by Objects_Prepare, which therefore runs
    // after both parents are set and before anything is asked.
    brick->parent_index = wall->index;
    CObjectDef* crackedBrick = AddObject(sprite, OBJECT_SOLID);
    crackedBrick->parent_index = brick->index;
    CObjectDef* player = AddObject(sprite);
    Objects_Prepare(); // links the parents, as the load does
    CInstance* self = Spawn(player, 0, 0);
    CInstance* b = Spawn(brick, 50, 0);
    CInstance* c = Spawn(crackedBrick, 100, 0);
    EXPECT_TRUE(Place_Meeting(self, wall->index, 45, 0));
    EXPECT_TRUE(Place_Meeting(self, wall->index, 95, 0)) << "a grandchild is a wall too";
    EXPECT_FALSE(Place_Meeting(self, wall->index, 25, 0));
    // Matching goes down the chain only: b is a wall, but it is no crackedBrick.
    EXPECT_FALSE(Place_Meeting(self, crackedBrick->index, 45, 0)) << "a parent is not its child";
    EXPECT_EQ(Call("place_meeting", self, {45, 0, static_cast<double>(wall->index)}), 1.0);
    EXPECT_EQ(Call("instance_place", self, {95, 0, static_cast<double>(wall->index)}), c->id);
    EXPECT_EQ(Call("collision_point", nullptr, {55, 5, static_cast<double>(wall->index), 0, 0}), b->id);
    // The rectangle covers both b and c, and both count as bricks; asked for a single hit, it
    // answers b.
    EXPECT_EQ(Call("collision_rectangle", nullptr, {0, 0, 200, 9, static_cast<double>(brick->index), 0, 0}),
              b->id);
    EXPECT_EQ(Call("instance_position", nullptr, {105, 5, static_cast<double>(wall->index)}), c->id);
    // No instance of wall itself was spawned, so the 2 is made up of its descendants alone.
    EXPECT_EQ(Call("instance_number", nullptr, {static_cast<double>(wall->index)}), 2.0);
    EXPECT_FALSE(Place_Free(self, 95, 0));
}

// A query that lists its hits finds every instance of the target over the
// place, each once, and none that is gone; asked for one, it gives one of
// them. Three overlap at (5, 5), one of them deactivated, one lies apart.
TEST_P(CollisionQueries, EveryQueryListsEachLiveHitOnce) {
    CObjectDef* a = AddObject(sprite);
    CObjectDef* mover = AddObject(sprite);
    CInstance* first = Spawn(a, 0, 0);
    CInstance* asleep = Spawn(a, 1, 1);
    CInstance* second = Spawn(a, 2, 2);
    CInstance* third = Spawn(a, 4, 4);
    Spawn(a, 60, 60);
    CInstance* self = Spawn(mover, 100, 100);
    Instance_SetDeactivated(asleep, true);
    // The order of the hits is not part of what is tested, as the tree and the lists may find them
    // in different orders, so both sides are sorted by id before they are compared.
    const auto sorted = [](CollisionHits hits) {
        std::sort(hits.begin(), hits.end(), [](CInstance* l, CInstance* r) { return l->id < r->id; });
        return hits;
    };
    // Neither list holds asleep, which is deactivated, nor the instance at (60, 60). The second
    // one leaves out first too, for the case where first asks with not-me.
    const CollisionHits all{first, second, third}, others{second, third};
    struct Case {
        const char* name;
        CollisionHits expected;
        std::function<CInstance*(CollisionHits*)> query;
    };
    const int32_t target = a->index;
    // The shapes lie within 4 to 6, which first (0 to 9), second (2 to 11) and third (4 to 13) all
    // cover. In the place case self stands at (1, 1), covers 1 to 10 and so meets the same three.
    const Case cases[] = {
        {"point", all,
         [&](CollisionHits* h) { return Collision_Point(nullptr, 5, 5, target, false, false, h); }},
        {"point, not me", others,
         [&](CollisionHits* h) { return Collision_Point(first, 5, 5, target, false, true, h); }},
        {"point, all", all,
         [&](CollisionHits* h) { return Collision_Point(self, 5, 5, kTargetAll, false, true, h); }},
        {"ellipse", all,
         [&](CollisionHits* h) { return Collision_Ellipse(nullptr, 4, 4, 6, 6, target, false, false, h); }},
        {"rectangle", all,
         [&](CollisionHits* h) { return Collision_Rectangle(nullptr, 4, 4, 6, 6, target, false, false, h); }},
        {"line", all,
         [&](CollisionHits* h) { return Collision_Line(nullptr, 4, 4, 6, 6, target, false, false, h); }},
        {"position", all, [&](CollisionHits* h) { return Instance_Position(5, 5, target, h); }},
        {"place", all, [&](CollisionHits* h) { return Instance_Place(self, 1, 1, target, h); }},
    };
    for (const Case& c : cases) {
        CollisionHits hits;
        c.query(&hits);
        EXPECT_EQ(sorted(hits), sorted(c.expected)) << c.name;
        // Without a list the query may answer any one of the expected hits. Null or the
        // deactivated instance is not among them and fails the check.
        CInstance* one = c.query(nullptr);
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), one), c.expected.end()) << c.name;
    }
    // The place case moved self for its test, so it has to be back where it was spawned.
    EXPECT_EQ(self->x, 100.0f);
}

// instance_id_get is the built-in variable instance_id: the room's list as
// it stands, so an instance destroyed this step still holds its place.
TEST_P(CollisionQueries, InstanceIdGetReadsTheRoomListAsItStands) {
    CObjectDef* a = AddObject(sprite);
    CInstance* first = Spawn(a, 0, 0);
    CInstance* second = Spawn(a, 20, 0);
    // This marks first as destroyed but does not take it off the room's list, so second stays at
    // index 1 and does not move up to 0.
    Instance_DestroyMatching(nullptr, nullptr, first->id, false);
    EXPECT_EQ(Call("instance_id_get", nullptr, {0}), first->id);
    EXPECT_EQ(Call("instance_id_get", nullptr, {1}), second->id);
    // An index past the end and one below 0 both answer -4 and do not read outside the list.
    EXPECT_EQ(Call("instance_id_get", nullptr, {2}), -4.0);
    EXPECT_EQ(Call("instance_id_get", nullptr, {-1}), -4.0);
}

// With the object model on, the finders and makers answer an object value,
// one that holds no instance when none is found or made.
TEST_P(CollisionQueries, ObjectModeAnswersAnObjectValueEvenWithoutAnInstance) {
    Instance_RegisterBuiltins();
    CObjectDef* a = AddObject(sprite);
    CInstance* one = Spawn(a, 0, 0);
    BuiltinCaller call;
    // The switch is global and would carry over into later tests, so it is kept here and put back
    // as soon as the calls are made, ahead of the checks.
    const bool was = g_GCOn;
    g_GCOn = true;
    const double object = a->index;
    const ScriptValue found = call.Call("instance_find", BuiltinCaller::Reals({object, 0}));
    // There is a single instance, at index 0, so index 1 finds none. The next call fails to make
    // one because object 999 does not exist.
    const ScriptValue none = call.Call("instance_find", BuiltinCaller::Reals({object, 1}));
    const ScriptValue made = call.Call("instance_create_depth", BuiltinCaller::Reals({0, 0, 0, 999}));
    const ScriptValue onLayer = call.Call("instance_create_layer", BuiltinCaller::Reals({0, 0, 77, object}));
    g_GCOn = was;
    EXPECT_EQ(found.Kind(), VALUE_OBJECT);
    EXPECT_EQ(found.obj, one);
    for (const ScriptValue* v : {&none, &made, &onLayer}) {
        // The kind is checked as well as the pointer, because a plain -4 would also say "none" but
        // is not an object value.
        EXPECT_EQ(v->Kind(), VALUE_OBJECT);
        EXPECT_EQ(v->obj, nullptr);
    }
}

// Each built-in reads its arguments first to last (a list built-in its list
// first), so the first bad argument is the one reported.
TEST_P(CollisionQueries, BuiltinsReadTheirArgumentsFirstToLast) {
    Function_Game_CollisionInit(false);
    Instance_RegisterBuiltins();
    // This is a reference to the hooks in use, so the two assignments below act on all list
    // built-ins at once, and the saved copy has to be put back at the end.
    GameListHooks& lists = Game_ListHooks();
    const GameListHooks saved = lists;
    // Any list id passes as an existing list, so the list built-ins can run with the id 0 and no
    // real list behind it. Values added to it are dropped.
    lists.exists = [](int32_t) { return true; };
    lists.addReal = [](int32_t, double) {};
    CObjectDef* a = AddObject(sprite);
    Spawn(a, 0, 0);
    CInstance* self = Spawn(AddObject(sprite), 100, 100);
    const double o = a->index;
    // The arguments in args are all usable. The zero-based places in keep are exempt from the
    // order check, for instance place 5 of collision_point_list, which is the list and is read
    // ahead of the arguments before it.
    const struct {
        const char* name;
        std::vector<double> args;
        std::vector<int> keep;
    } cases[] = {
        {"collision_point", {5, 5, o, 0, 0}, {}},
        {"collision_rectangle", {0, 0, 10, 10, o, 0, 0}, {}},
        {"collision_circle", {5, 5, 3, o, 0, 0}, {}},
        {"collision_ellipse", {0, 0, 10, 10, o, 0, 0}, {}},
        {"collision_line", {0, 0, 10, 10, o, 0, 0}, {}},
        {"collision_point_list", {5, 5, o, 0, 0, 0, 0}, {5}},
        {"collision_rectangle_list", {0, 0, 10, 10, o, 0, 0, 0, 0}, {7}},
        {"collision_circle_list", {5, 5, 3, o, 0, 0, 0, 0}, {6}},
        {"collision_ellipse_list", {0, 0, 10, 10, o, 0, 0, 0, 0}, {7}},
        {"collision_line_list", {0, 0, 10, 10, o, 0, 0, 0, 0}, {7}},
        {"instance_find", {o, 0}, {}},
        {"instance_position", {5, 5, o}, {}},
        {"instance_position_list", {5, 5, o, 0, 0}, {3}},
        {"instance_nearest", {5, 5, o}, {}},
        {"instance_furthest", {5, 5, o}, {}},
        {"instance_place", {5, 5, o}, {}},
        {"instance_place_list", {5, 5, o, 0, 0}, {3}},
        {"distance_to_point", {5, 5}, {}},
        {"place_free", {5, 5}, {}},
        {"place_empty", {5, 5, o}, {}},
        {"place_meeting", {5, 5, o}, {}},
        {"place_snapped", {16, 16}, {}},
        {"position_empty", {5, 5}, {}},
        {"position_meeting", {5, 5, o}, {2}}, // the target decides how the point is read
        {"instance_create", {5, 5, o}, {}},
        {"instance_create_depth", {5, 5, 0, o}, {}},
        {"instance_create_layer", {5, 5, 0, o}, {2}}, // a text names the layer
        {"position_change", {5, 5, o, 0}, {}},
        {"instance_change", {o, 0}, {}},
        {"position_destroy", {5, 5}, {}},
        {"instance_deactivate_region", {0, 0, 50, 50, 1, 1}, {}},
        {"instance_deactivate_region_special", {0, 0, 50, 50, 1, 1, 0, 0}, {6, 7}}, // arrays, not read
        {"instance_activate_region", {0, 0, 50, 50, 1}, {}},
    };
    for (const auto& c : cases)
        ExpectArgumentsReadInOrder(c.name, BuiltinCaller::Reals(c.args), self, c.keep);
    // A layer that is no text is read as an id before the object.
    std::vector<ScriptValue> layerArgs = BuiltinCaller::Reals({5, 5, 0, 0});
    layerArgs[2] = ScriptValue();
    ScriptValue_SetString(&layerArgs[3], "x");
    EXPECT_EQ(FirstReportedArgument("instance_create_layer", layerArgs, self), 3);
    lists = saved;
}

INSTANTIATE_TEST_SUITE_P(TreeOnAndOff, CollisionQueries, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The name ends up in the test's own name, so a failure shows which
                             // of the two paths it came from.
                             return info.param ? "Tree" : "Lists";
                         });

// Without the tree a query on an object walks that object's instances as
// its lists hold them: an instance changed into another object in this step
// is still one of them, for every kind of query alike.
class CollisionListWalk : public CollisionTest {};

TEST_F(CollisionListWalk, AnInstanceChangedThisStepIsStillInItsOldObjectsWalk) {
    Collision_SetTreeEnabled(false);
    const int32_t sprite = AddSprite(10, 10);
    CObjectDef* a = AddObject(sprite);
    CObjectDef* b = AddObject(sprite);
    CObjectDef* player = AddObject(sprite);
    CInstance* self = Spawn(player, 40, 0);
    CInstance* changed = Spawn(a, 0, 0);
    // The change gives the instance its new object at once, but the old object's list still holds
    // it. The queries below go by that list and not by the instance's present object.
    Instance_Change(changed, b->index, false);
    EXPECT_EQ(Collision_Point(nullptr, 5, 5, a->index, false, false, nullptr), changed);
    EXPECT_EQ(Collision_Rectangle(nullptr, 0, 0, 9, 9, a->index, false, false, nullptr), changed);
    EXPECT_EQ(Collision_Line(nullptr, 0, 5, 9, 5, a->index, false, false, nullptr), changed);
    // Placed at 5, self covers 5 to 14 and overlaps the changed instance at 0 to 9. Place_Empty
    // must agree with this, so it is asked about the same spot.
    EXPECT_EQ(Instance_Place(self, 5, 0, a->index, nullptr), changed);
    EXPECT_FALSE(Place_Empty(self, 5, 0, a->index));
}

TEST(CollisionResults, OrderedListsGoByDistance) {
    CInstance a(30, 0, 100001, -100, false), b(10, 0, 100002, -100, false), c(20, 0, 100003, -100, false);
    std::vector<double> out;
    // Measured from (0, 0) the distances are 30, 10 and 20, so the ordered list is b, c, a.
    Results_ToList({&a, &b, &c}, out, 0, 0, true);
    EXPECT_EQ(out, (std::vector<double>{100002, 100003, 100001}));
    out.clear();
    // With ordering off the ids come out in the order the hits were given, whatever their
    // distances.
    Results_ToList({&a, &b, &c}, out, 0, 0, false);
    EXPECT_EQ(out, (std::vector<double>{100001, 100002, 100003}));
}

} // namespace
