// Event dispatch: the current object while inherited handlers run, the
// nesting limit, the room-change gate, the event built-ins and the kinds
// table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Code/Code_Error.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Runner_EventNames.h"
#include "base/ProcessExit.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ConversionTestSupport.h"
#include "support/RoomsTestSupport.h"

using namespace roomstest;

namespace {

class Events : public RoomsTest {
protected:
    // Puts an instance in the room without running its Create event. The room-change test relies
    // on this: its objects have a Create handler, yet the log must still be empty after two calls.
    // Tests that need the Create event use Instance_CreateDepth.
    CInstance* Make(int32_t object, float depth = 0) {
        return room->CreateInstanceAtDepth(0, 0, depth, object);
    }
};

// Objects are numbered by position: parent 0, childOwn 1, childBare 2. For the bare child the
// lookup climbs from 2 to 0 and runs code 1 with object 0 as the current one, while self stays the
// child's instance. The child with its own handler runs code 2 as object 1, and the parent's code
// does not run as well.
TEST_F(Events, ChildWithoutHandlerRunsParentsWithParentAsCurrentObject) {
    LoadObjects({
        {.name = "parent", .events = {{3, 0, 1}}},
        {.name = "childOwn", .parent = 0, .events = {{3, 0, 2}}},
        {.name = "childBare", .parent = 0},
    });
    CInstance* own = Make(1);
    CInstance* bare = Make(2);
    EXPECT_TRUE(Event_Perform(bare, bare, 3, 0));
    EXPECT_TRUE(Event_Perform(own, own, 3, 0));
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].code, 1);
    EXPECT_EQ(Calls()[0].object, 0);
    EXPECT_EQ(Calls()[0].self, bare->id);
    EXPECT_EQ(Calls()[1].code, 2);
    EXPECT_EQ(Calls()[1].object, 1);
    // A missing handler is silently nothing.
    EXPECT_FALSE(Event_Perform(bare, bare, 3, 1));
    EXPECT_EQ(Calls().size(), 2u);
}

// The inherited call must start from the parent of the current object, not of self's object. Here
// self is a grandchild (2) running the handler of child (1), so the next one up is grand (0).
// Starting from self's object would find child again and repeat code 2.
TEST_F(Events, InheritedFromAGrandchildRunsTheGrandparent) {
    LoadObjects({
        {.name = "grand", .events = {{3, 0, 1}}},
        {.name = "child", .parent = 0, .events = {{3, 0, 2}}},
        {.name = "grandchild", .parent = 1},
        {.name = "orphan", .events = {{3, 0, 3}}},
    });
    OnCode(2, [](CInstance* self, CInstance* other) {
        ScriptValue r;
        F_EventInherited(r, self, other, 0, nullptr);
    });
    // This object has no parent, so both ways of asking for the inherited event must run nothing
    // and return normally.
    OnCode(3, [](CInstance* self, CInstance* other) {
        ScriptValue r;
        F_EventInherited(r, self, other, 0, nullptr);
        event_inherited_direct(self, other);
    });
    CInstance* g = Make(2);
    Event_Perform(g, g, 3, 0);
    ASSERT_EQ(CodesRun(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Calls()[0].object, 1);
    EXPECT_EQ(Calls()[1].object, 0);
    // Depth counts running handlers: code 2 ran at 1, and code 1, started from inside it, at 2.
    EXPECT_EQ(Calls()[1].depth, 2);
    // The context is restored after the nest.
    EXPECT_EQ(Event_NestingDepth(), 0);

    Calls().clear();
    CInstance* o = Make(3);
    Event_Perform(o, o, 3, 0);
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{3}));
}

// Each Create handler creates another instance of its own object, so every level opens the next.
// Levels 1 to 32 run their code; the event after that is refused with the fatal error and logs no
// call. The error does not unwind here: the outermost creation still returns its instance and the
// depth counts back down to 0.
TEST_F(Events, NestingDeeperThan32IsFatal) {
    LoadObjects({{.name = "breeder", .events = {{0, 0, 1}}}});
    OnCode(1, [](CInstance*, CInstance*) { Instance_CreateDepth(0, 0, 0, 0); });
    CInstance* first = Instance_CreateDepth(0, 0, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Calls().size(), 32u);
    EXPECT_EQ(Calls().back().depth, 32);
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_NE(std::string(Error_Last()).find(kEventRecursionText), std::string::npos);
    EXPECT_NE(std::string(Error_Last()).find("FATAL"), std::string::npos);
    EXPECT_EQ(Event_NestingDepth(), 0);
}

// A fatal error inside a handler that a test catches (the process exit
// thrown under capture) leaves the depth and the event context as they
// were: 40 such errors in a row never reach the nesting limit.
TEST_F(Events, AFatalErrorThrownOutOfAHandlerLeavesNoDepthBehind) {
    LoadObjects({{.name = "failing", .events = {{0, 0, 1}, {3, 0, 2}}}});
    OnCode(1, [](CInstance*, CInstance*) {});
    // Under capture the exit arrives as a C++ exception, so it leaves Event_Perform by unwinding,
    // not by a normal return. Depth and context have to be restored on that path too.
    OnCode(2, [](CInstance*, CInstance*) { Process_Exit(1); });
    CInstance* it = Make(0);
    const int32_t typeBefore = Event_CurrentType(), objectBefore = Event_CurrentObject();
    Process_BeginCapture();
    // The count has to exceed the limit of 32: if each throw left one level behind, a later pass
    // would hit the nesting error instead of running the handler.
    for (int i = 0; i < 40; ++i) {
        EXPECT_THROW(Event_Perform(it, it, 3, 0), ProcessExitRequest);
        ASSERT_EQ(Event_NestingDepth(), 0) << i;
    }
    Process_EndCapture();
    EXPECT_EQ(Event_CurrentType(), typeBefore);
    EXPECT_EQ(Event_CurrentObject(), objectBefore);
    // Error_Last may be null when nothing was reported, and a std::string must not be built from a
    // null pointer, so an empty text stands in.
    EXPECT_FALSE(std::string(Error_Last() != nullptr ? Error_Last() : "").find(kEventRecursionText) !=
                 std::string::npos);
}

// While a room change is pending, a plain instance in a room that is not persistent gets none of
// the listed kinds. A persistent instance gets codes 1, 2, 3, 5 and 8; codes 4 and 6, for types 3
// and 8, stay blocked even for it.
TEST_F(Events, PendingRoomChangeGatesEvents) {
    LoadObjects(
        {{.name = "thing",
          .events = {
              {0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {7, 4, 5}, {8, 0, 6}, {12, 0, 7}, {14, 0, 8}}}});
    CInstance* plain = Make(0);
    CInstance* keeper = Make(0);
    keeper->instanceFlags |= INSTANCE_PERSISTENT;
    g_PendingRoom = 3;
    // Type 12 is left out because it follows another rule, checked further down.
    const std::pair<int32_t, int32_t> kinds[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 4}, {8, 0}, {14, 0}};
    for (auto [type, subtype] : kinds)
        Event_Perform(plain, plain, type, subtype);
    EXPECT_TRUE(Calls().empty());
    for (auto [type, subtype] : kinds)
        Event_Perform(keeper, keeper, type, subtype);
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{1, 2, 3, 5, 8}));

    // A persistent room lets every instance through the same kinds.
    Calls().clear();
    room->persistent = true;
    Event_Perform(plain, plain, 3, 0);
    // Type 2 now reaches the plain instance as code 3, while type 3 just before it stays blocked,
    // so the room's flag opens no more than the instance's flag does.
    Event_Perform(plain, plain, 2, 0);
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{3}));
    room->persistent = false;

    // Clean-up runs during a room change, but not while an error is pending.
    Calls().clear();
    Event_Perform(plain, plain, 12, 0);
    Error_SetOccurred();
    // Same call as before with only the error flag changed, so the single 7 in the log must come
    // from the first one.
    Event_Perform(plain, plain, 12, 0);
    Error_ClearOccurred();
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{7}));

    // PerformAll does nothing at all while a change is pending.
    Calls().clear();
    // The persistent instance would accept this event through Event_Perform, as code 5 showed, so
    // the empty log proves that the walk has a check of its own.
    Event_PerformAll(7, 4);
    EXPECT_TRUE(Calls().empty());
}

// The creation order differs from the depth order, so a walk in creation order would fail. Lowest
// depth comes first: -5, 0, 10. The deactivated instance at depth 1 would fall between the last
// two and is skipped.
TEST_F(Events, PerformAllWalksTheRoomInDepthOrderAndHonoursARoomChange) {
    LoadObjects({{.name = "thing", .events = {{7, 4, 1}}}});
    CInstance* back = Make(0, 10);
    CInstance* front = Make(0, -5);
    CInstance* middle = Make(0, 0);
    CInstance* asleep = Make(0, 1);
    asleep->instanceFlags |= INSTANCE_DEACTIVATED;
    Event_PerformAll(7, 4);
    std::vector<int32_t> selves;
    for (const Call& c : Calls())
        selves.push_back(c.self);
    EXPECT_EQ(selves, (std::vector<int32_t>{front->id, middle->id, back->id}));

    // A handler asking for a room change stops the rest of the walk.
    Calls().clear();
    OnCode(1, [](CInstance*, CInstance*) { g_PendingRoom = 2; });
    Event_PerformAll(7, 4);
    EXPECT_EQ(Calls().size(), 1u);
}

// Under the version-2 runtime a view's camera gives the shape that the
// outside-view events test against; a view without one has none.
TEST_F(Events, OutsideViewTestsAgainstTheViewsCameraUnderTheVersion2Runtime) {
    LoadObjects({{.name = "watcher", .events = {{7, 40, 1}}}});
    CInstance* inside = Make(0);
    inside->SetPosition(150, 120);
    CInstance* outside = Make(0);
    outside->SetPosition(10, 10);
    CCamera* camera = CameraManager::CreateCamera();
    // The shape holds edges, not sizes: right is 100 + 200 = 300 and bottom is 100 + 100 = 200.
    // The point 150,120 lies within them and 10,10 does not.
    camera->viewX = 100, camera->viewY = 100, camera->viewWidth = 200, camera->viewHeight = 100;
    camera->needsUpdate = true;
    room->views_enabled = true;
    room->views[0].visible = true;
    room->views[0].camera = camera->GetID();
    const bool savedV2 = g_GameData.version2Runtime;
    g_GameData.version2Runtime = true;
    const ViewShape shape = Event_ViewShape(0);
    Event_PerformOutsideEvents();
    // The view loses its camera only after the events have run, as the second shape is read for
    // the case without one.
    room->views[0].camera = -1;
    const ViewShape none = Event_ViewShape(0);
    // The global is put back before the checks, because a failing ASSERT returns from the test at
    // once and would leave it changed.
    g_GameData.version2Runtime = savedV2;
    CameraManager::Clear();

    EXPECT_EQ((std::vector<int32_t>{shape.left, shape.top, shape.right, shape.bottom}),
              (std::vector<int32_t>{100, 100, 300, 200}));
    EXPECT_EQ(shape.marker, -1.0f);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].self, outside->id);
    EXPECT_EQ((std::vector<int32_t>{none.left, none.top, none.right, none.bottom}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(none.marker, 0.0f);
}

TEST_F(Events, EventBuiltins) {
    LoadObjects({
        {.name = "a", .events = {{7, 13, 1}, {2, 5, 2}}},
        {.name = "b", .events = {{2, 5, 3}}},
    });
    CInstance* self = Make(0);
    CInstance* other = Make(1);
    ScriptValue r;
    ScriptValue three;
    ScriptValue_SetReal(&three, 3);
    // User events are type 7 with subtypes from 10 up, so number 3 becomes 10 + 3 = 13 and runs
    // code 1.
    F_EventUser(r, self, other, 1, &three);
    // A user event past the range of event numbers is none.
    ScriptValue last;
    // The largest int32 value: adding 10 to it would overflow, so the number has to be rejected
    // before the sum can pick a handler.
    ScriptValue_SetReal(&last, 2147483647.0);
    F_EventUser(r, self, other, 1, &last);
    ScriptValue args[3];
    ScriptValue_SetReal(&args[0], 2);
    ScriptValue_SetReal(&args[1], 5);
    F_EventPerform(r, self, other, 2, args);
    ScriptValue_SetReal(&args[0], 1);
    ScriptValue_SetReal(&args[1], 2);
    ScriptValue_SetReal(&args[2], 5);
    // The arguments are object, type and subtype. Object 1 only supplies the handler: its code 3
    // runs on self, which is an instance of object 0.
    F_EventPerformObject(r, self, other, 3, args);
    ASSERT_EQ(CodesRun(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Calls()[0].subtype, 13);
    EXPECT_EQ(Calls()[1].other, other->id);
    // Another object's handler on self.
    EXPECT_EQ(Calls()[2].self, self->id);
    EXPECT_EQ(Calls()[2].object, 1);
}

// Every argument is bad: the first one's error is the one reported, as
// the built-ins read their arguments first to last.
TEST_F(Events, EventBuiltinsReportTheirFirstBadArgument) {
    LoadObjects({{.name = "a"}});
    CInstance* self = Make(0);
    ScriptValue args[3];
    for (ScriptValue& a : args)
        ScriptValue_SetString(&a, "x");
    using Builtin = void (*)(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*);
    const std::pair<Builtin, int> builtins[] = {{F_EventPerform, 2}, {F_EventPerformObject, 3}};
    for (const auto& call : builtins) {
        ScriptValue r;
        const std::string message =
            valuetest::ErrorMessageOf([&] { call.first(r, self, self, call.second, args); });
        EXPECT_NE(message.find(" argument 1 incorrect type (string)"), std::string::npos) << message;
    }
    for (ScriptValue& a : args)
        ScriptValue_Free(&a);
}

TEST_F(Events, KindTableIsCompleteAndAgreesWithTheLists) {
    EventKindTable kinds = Event_KindTable();
    ASSERT_EQ(kinds.count, kEventTypeCount);
    std::set<std::string> names;
    for (int32_t i = 0; i < kinds.count; ++i) {
        // The position in the table equals the type number, which is what lets the checks below
        // index the entries by event constant.
        EXPECT_EQ(kinds.entries[i].type, i);
        // insert reports false in second for a name already in the set, so two kinds sharing a
        // name fail here.
        EXPECT_TRUE(names.insert(kinds.entries[i].name).second) << kinds.entries[i].name;
    }
    EXPECT_EQ(kinds.entries[EVENT_CREATE].highestListedSubtype, 0);
    EXPECT_EQ(kinds.entries[EVENT_ALARM].highestListedSubtype, 12);
    EXPECT_EQ(kinds.entries[EVENT_DRAW].highestListedSubtype, 77);
    EXPECT_EQ(kinds.entries[EVENT_COLLISION].highestListedSubtype, -1);
    // Error reports name collision events by the loaded objects' names.
    LoadObjects({{.name = "wall"}});
    EXPECT_STREQ(Event_GetName(EVENT_COLLISION, 0), " Step Eventwall");
    EXPECT_STREQ(Event_GetName(EVENT_PRECREATE, 0), "PreCreate Event");
}

} // namespace
