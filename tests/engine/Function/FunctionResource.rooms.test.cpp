// The object, script, time line and room members of the resource family.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "support/BuiltinCallSupport.h"
#include "support/CollisionTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/OneScriptChunk.h"

namespace {

// Fixture for the object, time line and room tests. The tables it works on are global, so SetUp
// registers the built-ins afresh for each test and TearDown empties whatever the test filled.
// Tests reach the members by name through call and then look at the engine's own records directly.
class Resources : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // The flag is set before the registration because the registration reads it: some members
        // are left out when it is true, so changing it afterwards has no effect on the names
        // already registered.
        g_GameHeader.version2Runtime = false;
        ResourceFunctions_Register();
    }
    void TearDown() override {
        Builtin_Clear();
        Scripts_Free();
        TimeLines_Free();
        Rooms_Free();
        // Drops the pointer to the compiled function table that ScriptResources sets, so that no
        // later test links against it.
        CompiledCode_SetInfo(nullptr);
        g_GameHeader = GameHeader{};
        Room_Hooks() = RoomHooks{};
        CollisionTest::TearDown();
    }
    // Objects 0 .. n-1.
    void Objects(int n) {
        // The value -1 means no parent. The ids come out as 0 .. n-1 only while the object table
        // is still empty, so a test calls this before it adds objects by other means.
        for (int i = 0; i < n; ++i)
            AddObject(-1);
    }
    // A handler of (type, subtype) owned by the object.
    CObjectEvent* Handler(int32_t object, int32_t type, int32_t subtype) {
        // The new event is handed to Objects_AdoptEvent, so a test keeps the returned pointer only
        // to compare identities and must not delete it. The object takes the handler only if it
        // has none under that key yet.
        auto* handler = new CObjectEvent(object);
        Objects_AdoptEvent(handler);
        Object_Find(object)->AddEventIfMissing(Event_Key(type, subtype), handler);
        return handler;
    }

    BuiltinCaller call;
};

// --- objects -------------------------------------------------------------------------

TEST_F(Resources, ParentCycleIsRefusedAndHandlersAreInheritedAgain) {
    Objects(6);
    // The chain becomes 5 -> 3 -> 1, so object 5 has to find this handler two levels up, and find
    // the very same event rather than a copy.
    CObjectEvent* step1 = Handler(1, 3, 0);
    call.Run("object_set_parent", {3, 1});
    call.Run("object_set_parent", {5, 3});
    EXPECT_EQ(Object_Find(5)->FindEvent(3, 0), step1);
    EXPECT_EQ(call.Real("object_is_ancestor", {5, 1}), 1.0);

    // Making 5 the parent of 3 would close the loop 3 -> 5 -> 3. The call is refused whole: 3
    // keeps parent 1 and still finds the handler inherited from it.
    call.Run("object_set_parent", {3, 5});
    EXPECT_TRUE(call.Reported("Creating a cycle in the parent relation.")) << call.Report();
    EXPECT_EQ(call.Real("object_get_parent", {3}), 1.0);
    EXPECT_EQ(Object_Find(3)->FindEvent(3, 0), step1);

    // Only objects 0 to 5 were added, so 42 names nothing. The former parent stays in place here
    // too, instead of being cleared first.
    call.Run("object_set_parent", {3, 42});
    EXPECT_TRUE(call.Reported("Setting a non-existing parent."));
    EXPECT_EQ(call.Real("object_get_parent", {3}), 1.0);

    // An object named as its own parent is passed over without an error, unlike the longer cycle
    // above. It is also no ancestor of itself.
    call.Run("object_set_parent", {5, 5});
    EXPECT_EQ(call.Report(), "");
    EXPECT_EQ(call.Real("object_get_parent", {5}), 3.0);
    EXPECT_EQ(call.Real("object_is_ancestor", {5, 5}), 0.0);

    // Object 5 now has one handler of its own, (3, 1), beside the inherited (3, 0). Taking the
    // parent away must drop the inherited one and leave its own.
    Handler(5, 3, 1);
    call.Run("object_set_parent", {5, -1});
    EXPECT_EQ(call.Real("object_get_parent", {5}), -1.0);
    EXPECT_EQ(Object_Find(5)->FindEvent(3, 0), nullptr);
    EXPECT_NE(Object_Find(5)->FindEvent(3, 1), nullptr);
    EXPECT_EQ(Object_Find(5)->parent, nullptr);
}

TEST_F(Resources, ObjectGettersAndSettersOfMissingAndPresentObjects) {
    Objects(2);
    // For an id that names no object each getter answers a fixed value instead of raising an
    // error: depth -1, solid 0, name "<undefined>". Only the delete reports.
    EXPECT_EQ(call.Real("object_get_depth", {77}), -1.0);
    EXPECT_EQ(call.Real("object_get_solid", {77}), 0.0);
    EXPECT_EQ(BuiltinCaller::Text(call.Call("object_get_name", BuiltinCaller::Reals({77}))), "<undefined>");
    EXPECT_EQ(call.Real("object_delete", {77}), 0.0);
    EXPECT_TRUE(call.Reported("Trying to delete non-existing object."));

    call.Run("object_set_solid", {1, 1});
    call.Run("object_set_depth", {1, -20});
    call.Run("object_set_sprite", {1, 9});
    EXPECT_EQ(call.Real("object_get_solid", {1}), 1.0);
    EXPECT_EQ(call.Real("object_get_depth", {1}), -20.0);
    EXPECT_EQ(call.Real("object_get_sprite", {1}), 9.0);
    call.Run("object_set_visible", {1, 0});
    EXPECT_EQ(call.Real("object_get_visible", {1}), 0.0);

    // The default name is built from the id that object_add answers, so an object added as 2 is
    // called "__newobject2".
    const double added = call.Real("object_add", {});
    EXPECT_EQ(BuiltinCaller::Text(call.Call("object_name", BuiltinCaller::Reals({added}))),
              "__newobject" + std::to_string(static_cast<int>(added)));
    EXPECT_EQ(call.Real("object_delete", {added}), 1.0);
    EXPECT_EQ(call.Real("object_exists", {added}), 0.0);
}

TEST_F(Resources, DepthMembersAreAbsentInTheVersion2Runtime) {
    // SetUp has already registered the family with the flag off. Without this clear the older
    // names would still be found and the checks for absence would fail.
    Builtin_Clear();
    g_GameHeader.version2Runtime = true;
    ResourceFunctions_Register();
    EXPECT_LT(Builtin_FindByName("object_get_depth"), 0);
    EXPECT_LT(Builtin_FindByName("room_set_view"), 0);
    EXPECT_GE(Builtin_FindByName("room_get_viewport"), 0);
    // The test adds no room, so this asks for a viewport of a room that is not there. The answer
    // is still an array, with 0 in each of the five cells read below.
    const ScriptValue v = call.Call("room_get_viewport", BuiltinCaller::Reals({3, 0}));
    ASSERT_EQ(v.Kind(), VALUE_ARRAY);
    for (int32_t i = 0; i < 5; ++i) {
        ScriptValue* cell = const_cast<ScriptValue&>(v)[i];
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->real, 0.0);
    }
}

// --- scripts -------------------------------------------------------------------------

int g_scriptArgc = -1;
// Written by CountArguments from its own parameters: the last argument, or 0 when there is none.
// The two variables below hold what the same run reads through the built-in variables instead.
double g_scriptLast = 0;
// What the argument built-in variables read inside the script.
double g_frameCount = -1;
// The second argument, not the last one in general. It is -1 when that argument does not read as a
// number.
double g_frameLast = 0;

// Stands for a compiled script. It records its arguments twice, once from argc and args and once
// through the argument built-in variables, so a test can tell whether script_execute set up the
// argument frame as well as the parameters.
ScriptValue& CountArguments(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    g_scriptArgc = argc;
    g_scriptLast = argc > 0 ? args[argc - 1]->real : 0;
    ScriptValue read;
    GV_ArgumentCount(nullptr, ARRAY_INDEX_NONE, &read);
    g_frameCount = read.real;
    GV_Argument1(nullptr, ARRAY_INDEX_NONE, &read);
    g_frameLast = read.Kind() == VALUE_REAL ? read.real : -1;
    // A fixed mark, by which a test sees that the script's own result comes back out of
    // script_execute.
    ScriptValue_SetReal(&result, 42);
    return result;
}

// The table holds the function as a plain void*, so the compiler does not check its type.
// CountArguments must keep exactly the signature with which scripts are called.
const CompiledFunction kScriptFunctions[] = {{"vsl_Script_count", reinterpret_cast<void*>(&CountArguments)}};
CompiledCodeInfo g_scriptInfo{0, 0, 1, nullptr, nullptr, kScriptFunctions, nullptr};

// A SCPT chunk of one script, "scr_count", bound to code 0.
class ScriptResources : public Resources {
protected:
    void SetUp() override {
        Resources::SetUp();
        ASSERT_TRUE(LoadOneScriptChunk(image, "scr_count"));
        CompiledCode_SetInfo(&g_scriptInfo);
        // Linking comes last, because it needs both the script loaded from the chunk and the
        // function table that was just set.
        ASSERT_TRUE(Script_Get(0)->Link());
        // No run can leave -1 here, so a test that still finds it knows that the script was not
        // called.
        g_scriptArgc = -1;
    }
    // A member rather than a local of SetUp, so the chunk's bytes live as long as the test.
    std::vector<uint8_t> image;
};

TEST_F(ScriptResources, ExecutePassesAtMostFifteenArguments) {
    // One script index and twenty arguments. Only the first fifteen are passed on, so the script
    // sees argc 15 and, as argument k holds the value k, a last value of 15.
    std::vector<ScriptValue> args(21);
    for (int i = 0; i < 21; ++i)
        ScriptValue_SetReal(&args[static_cast<size_t>(i)], i); // index 0, then 1 .. 20
    const ScriptValue r = call.Call("script_execute", args);
    EXPECT_EQ(g_scriptArgc, 15);
    EXPECT_EQ(g_scriptLast, 15.0);
    EXPECT_EQ(r.real, 42.0);

    // The script index does not count as an argument: two values in the call make argc 1.
    call.Run("script_execute", {0, 7});
    EXPECT_EQ(g_scriptArgc, 1);
    EXPECT_EQ(g_scriptLast, 7.0);
}

TEST_F(ScriptResources, ExecuteGivesTheScriptItsArgumentFrameAndPutsTheCallersBack) {
    // Plays the frame of a calling script with one argument. After the call both the count and the
    // pointer must be the caller's again, not those of the two-argument frame.
    ScriptValue outer[1];
    ScriptValue_SetReal(&outer[0], 5);
    Script_ArgumentFrame() = ScriptArgumentFrame{1, outer};
    call.Run("script_execute", {0, 7, 8});
    EXPECT_EQ(g_frameCount, 2.0);
    EXPECT_EQ(g_frameLast, 8.0);
    EXPECT_EQ(Script_ArgumentFrame().count, 1);
    EXPECT_EQ(Script_ArgumentFrame().values, outer);
    // The frame points at the local array outer, so it must be emptied before the array goes out
    // of scope.
    Script_ArgumentFrame() = ScriptArgumentFrame{};
}

TEST_F(ScriptResources, ExecutingAMissingScriptReportsAndLeavesTheResultUndefined) {
    const ScriptValue r = call.Call("script_execute", BuiltinCaller::Reals({3, 1}));
    EXPECT_TRUE(call.Reported("Trying to execute non-existing script."));
    EXPECT_EQ(r.Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(g_scriptArgc, -1);
}

TEST_F(ScriptResources, NamesTextsAndAssetLookUps) {
    EXPECT_EQ(call.Real("script_exists", {0}), 1.0);
    EXPECT_EQ(BuiltinCaller::Text(call.Call("script_get_name", BuiltinCaller::Reals({0}))), "scr_count");
    EXPECT_EQ(BuiltinCaller::Text(call.Call("script_get_name", BuiltinCaller::Reals({5}))), "<undefined>");
    const ScriptValue text = call.Call("script_get_text", BuiltinCaller::Reals({0}));
    EXPECT_EQ(text.Kind(), VALUE_STRING);
    EXPECT_EQ(BuiltinCaller::Text(text), "");

    std::vector<ScriptValue> name(1);
    ScriptValue_SetString(&name[0], "scr_count");
    // The type numbers seen in this test are 6 for a script, 0 for an object and -1 for a name
    // that nothing has.
    EXPECT_EQ(call.Call("asset_get_type", name).real, 6.0);
    ScriptValue_SetString(&name[0], "no_such_thing");
    EXPECT_EQ(call.Call("asset_get_type", name).real, -1.0);
    Objects(1);
    Object_Find(0)->SetName("scr_count"); // an object of the same name wins
    ScriptValue_SetString(&name[0], "scr_count");
    EXPECT_EQ(call.Call("asset_get_type", name).real, 0.0);
}

// --- time lines ----------------------------------------------------------------------

TEST_F(Resources, MomentOnATakenStepReplacesItsHandler) {
    const double t = call.Real("timeline_add", {});
    // A time line without moments answers 0 and one that does not exist answers -1, so a caller
    // can tell the two apart.
    EXPECT_EQ(call.Real("timeline_max_moment", {t}), 0.0);
    EXPECT_EQ(call.Real("timeline_max_moment", {t + 1}), -1.0);
    EXPECT_EQ(call.Real("timeline_size", {t + 1}), -1.0);
    call.Run("timeline_moment_add_script", {t, 5, 1});
    // Step 5 is already taken, so script 2 replaces script 1. With step 2 added next the size is
    // 2, not 3.
    call.Run("timeline_moment_add_script", {t, 5, 2});
    call.Run("timeline_moment_add_script", {t, 2, 3});
    EXPECT_EQ(call.Real("timeline_size", {t}), 2.0);
    EXPECT_EQ(call.Real("timeline_max_moment", {t}), 5.0);
    // Moments are kept in the order of their steps: index 0 is step 2 and index 1 is step 5,
    // although step 5 was added first. A script is stored as twice its index plus one, so script 2
    // gives 5, where the replaced script 1 would give 3.
    EXPECT_EQ(TimeLine_Record(static_cast<int32_t>(t))->GetEvent(1), 2u * 2u + 1u);
    call.Run("timeline_moment_clear", {t, 2});
    EXPECT_EQ(call.Real("timeline_size", {t}), 1.0);

    EXPECT_EQ(call.Real("timeline_delete", {t}), 1.0);
    EXPECT_EQ(call.Real("timeline_exists", {t}), 0.0);
    EXPECT_EQ(call.Real("timeline_delete", {t}), 0.0);
    EXPECT_TRUE(call.Reported("Trying to delete non-existing timeline."));
}

// --- rooms ---------------------------------------------------------------------------

TEST_F(Resources, RoomSettersIgnoreViewsAndSlotsOutsideTheEight) {
    const double r = call.Real("room_add", {});
    EXPECT_EQ(BuiltinCaller::Text(call.Call("room_get_name", BuiltinCaller::Reals({r}))),
              "__newroom" + std::to_string(static_cast<int>(r)));
    CRoomData* room = Room_Resource(static_cast<int32_t>(r));
    // A copy, not a reference, so that it still holds the old values after the calls.
    const RoomView before = room->views[7];
    // The two numbers just outside 0 .. 7. Views 7 and 0 are their nearest neighbours, and a
    // number clamped to the range would change one of them.
    for (double view : {8.0, -1.0})
        call.Run("room_set_view", {r, view, 1, 5, 5, 10, 10, 0, 0, 10, 10, 1, 1, 1, 1, 0});
    EXPECT_EQ(room->views[7].x, before.x);
    EXPECT_FALSE(room->views[0].visible);
    call.Run("room_set_view", {r, 7, 1, 5, 6, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_TRUE(room->views[7].visible);
    EXPECT_EQ(room->views[7].y, 6.0f);
    EXPECT_EQ(room->views[7].object, 9);

    call.Run("room_set_background", {r, 8, 1, 1, 3, 0, 0, 1, 1, 0, 0, 0.5});
    // The 0 for htiled is followed by a 1, so a reading shifted by one argument would show up in
    // the check below.
    call.Run("room_set_background", {r, 2, 1, 0, 3, 4, 5, 0, 1, 0, 0, 0.5});
    EXPECT_TRUE(room->backgrounds[2].visible);
    EXPECT_EQ(room->backgrounds[2].index, 3);
    EXPECT_FALSE(room->backgrounds[2].htiled);
    EXPECT_FLOAT_EQ(room->backgrounds[2].alpha, 0.5f);
    call.Run("room_set_width", {r, 1000});
    EXPECT_EQ(room->width, 1000);
    // There is no such room. The call only has to return, and no answer or report is checked.
    call.Run("room_set_width", {r + 5, 1000});
}

TEST_F(Resources, TilesTakeTheirAlphaIntoTheColour) {
    // Stands in for the background table: only background 4 exists, and it is 16 by 16.
    Room_Hooks().backgroundSize = [](int32_t background, int32_t* w, int32_t* h) {
        *w = *h = 16;
        return background == 4;
    };
    const double r = call.Real("room_add", {});
    CRoomData* room = Room_Resource(static_cast<int32_t>(r));
    EXPECT_EQ(call.Real("room_tile_add", {r, 9, 0, 0, 16, 16, 0, 0, 10}), -1.0);
    EXPECT_TRUE(call.Reported("Background does not exist."));
    // The alpha is limited to 0 .. 1 and goes into the top byte, above a white colour. 0.5 gives
    // 127.5, cut to 127 or 0x7F; 2 counts as 1 and gives 0xFF; -1 counts as 0.
    const struct {
        double alpha;
        uint32_t colour;
    } cases[] = {{0.5, 0x7FFFFFFFu}, {2, 0xFFFFFFFFu}, {-1, 0x00FFFFFFu}};
    for (const auto& c : cases) {
        EXPECT_GE(call.Real("room_tile_add_ext", {r, 4, 0, 0, 16, 16, 0, 0, 10, 1, 1, c.alpha}), 0.0);
        EXPECT_EQ(room->tile_table->back().colour, c.colour) << c.alpha;
    }
    call.Run("room_tile_clear", {r});
    EXPECT_TRUE(room->tile_table->empty());
}

TEST_F(Resources, PlacedInstancesStayAfterInstanceClear) {
    const double r = call.Real("room_add", {});
    const double id = call.Real("room_instance_add", {r, 10, 20, 0});
    EXPECT_GT(id, 0.0);
    // The placed record survives this call, with the id that room_instance_add answered.
    call.Run("room_instance_clear", {r});
    const CRoomData* room = Room_Resource(static_cast<int32_t>(r));
    ASSERT_EQ(room->instance_table->size(), 1u);
    EXPECT_EQ(room->instance_table->front().id, static_cast<int32_t>(id));
    EXPECT_EQ(call.Real("room_instance_add", {r + 3, 0, 0, 0}), -1.0);
}

TEST_F(Resources, DuplicatesOwnTheirTablesAndAssignKeepsTheTargetsName) {
    const double a = call.Real("room_add", {});
    call.Real("room_instance_add", {a, 1, 2, 0});
    const double b = call.Real("room_duplicate", {a});
    // The copy starts with the one instance of its source, so this makes two in b. A table shared
    // by both rooms would show two in a as well.
    call.Real("room_instance_add", {b, 3, 4, 0});
    EXPECT_EQ(Room_Resource(static_cast<int32_t>(a))->instance_table->size(), 1u);
    EXPECT_EQ(Room_Resource(static_cast<int32_t>(b))->instance_table->size(), 2u);
    EXPECT_EQ(call.Real("room_duplicate", {a + 10}), -1.0);

    call.Run("room_set_width", {b, 320});
    // The second room is copied onto the first. Width 320 shows that the contents came over, while
    // the name stays the one a had.
    call.Run("room_assign", {a, b});
    const CRoomData* assigned = Room_Resource(static_cast<int32_t>(a));
    EXPECT_EQ(assigned->width, 320);
    EXPECT_EQ(assigned->name, "__newroom" + std::to_string(static_cast<int>(a)));
    // Placed instances, not live ones.
    EXPECT_EQ(assigned->instances.count, 0);
    call.Run("room_assign", {a, 99});
    EXPECT_TRUE(call.Reported("Error assigning a room."));
}

// A duplicated room's cameras (cloned from the source's views) belong to
// the copy: the end of a room, which destroys the cameras rooms made, leaves
// them.
TEST_F(Resources, ADuplicatedRoomKeepsItsCamerasPastARoomEnd) {
    g_GameHeader.version2Runtime = true;
    // Duplicating a room clones cameras through this hook. The answer -1 stands for a clone that
    // could not be made.
    Room_Hooks().cameraClone = [](int32_t id) {
        CCamera* c = CameraManager::CloneCamera(id);
        return c != nullptr ? c->GetID() : -1;
    };
    const double a = call.Real("room_add", {});
    CCamera* shown = CameraManager::CreateCamera();
    Room_Resource(static_cast<int32_t>(a))->views[0].camera = shown->GetID();
    const double b = call.Real("room_duplicate", {a});
    const int32_t copied = Room_Resource(static_cast<int32_t>(b))->views[0].camera;
    // The first check shows that a clone was made, the second that the copy does not share the
    // source's camera.
    ASSERT_NE(copied, -1);
    ASSERT_NE(copied, shown->GetID());
    CameraManager::ReleaseRoomCameras();
    EXPECT_NE(CameraManager::GetCamera(copied), nullptr);
    CameraManager::Clear();
}

// --- argument order ------------------------------------------------------------------

// Every member reads its arguments first to last, so of two that hold no
// number the error names the earlier one.
TEST_F(Resources, ArgumentsAreReadFirstToLast) {
    // Object 0 must exist, and so must background 4 below, so that the calls get as far as the
    // arguments under test.
    Objects(1);
    Room_Hooks().backgroundSize = [](int32_t background, int32_t* w, int32_t* h) {
        *w = *h = 16;
        return background == 4;
    };
    const auto R = [](double x) {
        ScriptValue v;
        ScriptValue_SetReal(&v, x);
        return v;
    };
    const ScriptValue p = R(call.Real("path_add", {}));
    const ScriptValue r = R(call.Real("room_add", {}));
    const ScriptValue u; // undefined: no number
    // The field first is the number of the argument the error must name, counted from 1. In
    // path_add_point the path is valid and two undefined values follow, so the error names
    // argument 2.
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        int first;
    };
    const Case cases[] = {
        {"object_set_parent", {u, u}, 1},
        {"object_event_clear", {R(0), u, u}, 2},
        {"path_assign", {u, u}, 1},
        {"path_add_point", {p, u, u, R(1)}, 2},
        {"path_insert_point", {p, u, u, R(0), R(1)}, 2},
        {"path_change_point", {p, R(0), u, u, R(1)}, 3},
        {"path_rescale", {p, u, u}, 2},
        {"path_shift", {p, u, u}, 2},
        {"room_assign", {u, u}, 1},
        {"room_instance_add", {r, u, u, R(0)}, 2},
        {"room_tile_add", {r, R(4), u, u, R(16), R(16), R(0), R(0), R(0)}, 3},
        {"room_tile_add_ext", {r, R(4), R(0), R(0), R(16), R(16), R(0), R(0), R(0), u, u, u}, 10},
    };
    for (const Case& c : cases) {
        const std::string error = valuetest::ErrorMessageOf([&] { call.Call(c.name, c.args); });
        // The space after the number belongs to the match: without it "argument 1" would also be
        // found in "argument 10".
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << error;
    }
    // The background is looked for before the tile's own values are read.
    const std::string missing = valuetest::ErrorMessageOf([&] {
        call.Call("room_tile_add_ext", {r, R(9), R(0), R(0), R(16), R(16), R(0), R(0), R(0), u, u, u});
    });
    // The whole message is compared, so no argument error may be part of it. The same call with
    // background 4 above names argument 10.
    EXPECT_EQ(missing, "Background does not exist.");
}

} // namespace
