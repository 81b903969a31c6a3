// Room start and end: the order of the creation events, persistent
// instances carried across rooms, stored persistent rooms, room changes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Code/Code_Access.h"
#include "engine/Collision/Collision.h"
#include "engine/Function/Function_Game.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Frame.h"
#include "engine/Variable/Variable_Table.h"
#include "base/MemoryManager.h"
#include "base/ProcessExit.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "support/GameHarness.h"

namespace {

using Log = std::vector<std::string>;

// The first line holds the event types and the next the sub-numbers used with kOther. Create,
// Destroy and Pre-Create go with sub-number 0, as the calls to game.On show.
constexpr int32_t kCreate = 0, kDestroy = 1, kOther = 7, kPreCreate = 14;
constexpr int32_t kGameStart = 2, kRoomStart = 4, kRoomEnd = 5;

// Logs "<what>:<id>" for each of the creation and room events of an object.
void LogLifeEvents(GameHarness& game, int32_t object) {
    // Each handler captures the harness by reference, so the harness must outlive every event it
    // can send. Passing self to game.Log adds the id, as in "create:100001"; without it only the
    // word is logged.
    game.On(object, kPreCreate, 0, [&game](CInstance* self, CInstance*) { game.Log("precreate", self); });
    game.On(object, kCreate, 0, [&game](CInstance* self, CInstance*) { game.Log("create", self); });
    game.On(object, kOther, kGameStart,
            [&game](CInstance* self, CInstance*) { game.Log("gamestart", self); });
    game.On(object, kOther, kRoomStart,
            [&game](CInstance* self, CInstance*) { game.Log("roomstart", self); });
    game.On(object, kOther, kRoomEnd, [&game](CInstance* self, CInstance*) { game.Log("roomend", self); });
}

// Fixes the order of a first start. Creation goes instance by instance, the first finishing its
// creation code before the second gets Pre-Create, while Game Start and Room Start each go to all
// instances in turn, with the room's code between them.
TEST(RoomStart, PlacedInstancesThenGameStartThenRoomCodeThenRoomStart) {
    GameHarness game;
    const int32_t o = game.Object("oThing");
    LogLifeEvents(game, o);
    const int32_t r = game.Room("rFirst");
    // The first function handed to Place is the creation code and the second the pre-creation
    // code. They run the other way round: the pre-creation code follows Pre-Create, and the
    // creation code follows Create.
    for (int i = 0; i < 2; ++i)
        game.Place(
            r, o, 10 * i, 0, [&game](CInstance* self, CInstance*) { game.Log("creationcode", self); },
            [&game](CInstance* self, CInstance*) { game.Log("precreatecode", self); });
    game.RoomCode(r, [&game](CInstance* self, CInstance*) {
        game.Log("roomcode");
        // The room's code runs on a stand-in of id 0, never a placed one.
        EXPECT_EQ(self->id, 0);
    });
    game.Start();
    EXPECT_EQ(game.TakeLog(), (Log{"precreate:100001", "precreatecode:100001", "create:100001",
                                   "creationcode:100001", "precreate:100002", "precreatecode:100002",
                                   "create:100002", "creationcode:100002", "gamestart:100001",
                                   "gamestart:100002", "roomcode", "roomstart:100001", "roomstart:100002"}));
    EXPECT_EQ(Room_Current(), r);
}

// With the header's global-object switch the room's code runs on the
// global object itself: what it sets there stays for the rest of the game.
TEST(RoomStart, RoomCodeRunsOnTheGlobalObjectWhenTheHeaderSaysSo) {
    GameHarness game;
    const int32_t r = game.Room("rFirst");
    KKObjectBase* seen = nullptr;
    // The outcome is checked in two places: inside the code while it runs, and after the start
    // through GC_GlobalObject. The seen pointer also proves that the code ran at all, since it
    // begins as null.
    game.RoomCode(r, [&](CInstance* self, CInstance* other) {
        seen = self;
        EXPECT_EQ(other, self);
        // Slot 3 is written here through self and read again after the start through the global
        // object. Finding 12 there shows that both are the same object and that the value outlives
        // the room's code.
        ScriptValue_SetReal(self->GetOrCreateVariable(3), 12);
        // An instance's own built-in has no field behind the global object:
        // it reads as unset and takes no value; a global built-in works.
        ScriptValue five;
        ScriptValue_SetReal(&five, 5);
        EXPECT_FALSE(Instance_SetVariable(self, BuiltinVar_Find("x"), ARRAY_INDEX_NONE, &five));
        ScriptValue read;
        EXPECT_FALSE(Instance_GetVariable(self, BuiltinVar_Find("x"), ARRAY_INDEX_NONE, &read));
        // The failed read must leave the fresh value unset, so a caller that ignores the false
        // result still does not see a number.
        EXPECT_EQ(read.Kind(), VALUE_UNSET);
        EXPECT_TRUE(Instance_GetVariable(self, BuiltinVar_Find("room"), ARRAY_INDEX_NONE, &read));
        EXPECT_EQ(read.Kind(), VALUE_REAL);
    });
    // The game data is global and outlives this harness, so the flags are put back right after the
    // start, before the checks. Otherwise later tests would also run their room code on the global
    // object.
    const uint32_t saved = g_GameData.infoFlags;
    g_GameData.infoFlags |= 0x8000;
    game.Start();
    g_GameData.infoFlags = saved;
    EXPECT_EQ(seen, GC_GlobalObject());
    const ScriptValue* cell = GC_GlobalObject()->GetOrCreateVariable(3);
    ASSERT_EQ(cell->Kind(), VALUE_REAL);
    EXPECT_EQ(cell->real, 12);
}

TEST(RoomStart, InstanceCreatedByCreateGetsItsEventsAtOnceAndDestroyedOnesGetNone) {
    GameHarness game;
    const int32_t o = game.Object("oThing");
    const int32_t spawned = game.Object("oSpawned");
    LogLifeEvents(game, o);
    LogLifeEvents(game, spawned);
    const int32_t r = game.Room("rFirst");
    // The creation code needs the id of an instance that is placed after it. The variable is
    // captured by reference and filled in by the second Place; the code runs only in Start, when
    // it already holds 100002.
    int32_t victim = 0;
    game.Place(r, o, 0, 0, [&](CInstance* self, CInstance*) {
        game.Log("creationcode", self);
        // This relies on the second instance being found by id while the first is still in its
        // creation code, before any event of the second has run.
        Instance_DestroyWithEvents(game.Find(victim));
        // The new instance gets id 100003, because placing has used up 100001 and 100002. Its
        // Pre-Create and Create run before this call returns, yet it still takes part in the later
        // Game Start and Room Start.
        Instance_Create(spawned, 0, 0);
    });
    victim = game.Place(r, o, 0, 0);
    game.Start();
    const Log log = game.TakeLog();
    // The spawned instance's events nest inside the first one's creation
    // code; the destroyed one never gets its creation events.
    EXPECT_EQ(log, (Log{"precreate:100001", "create:100001", "creationcode:100001", "precreate:100003",
                        "create:100003", "gamestart:100001", "gamestart:100003", "roomstart:100001",
                        "roomstart:100003"}));
}

// Only the keeper's object is made persistent, by the last argument of game.Object. The plain one
// beside it shows what happens to an ordinary instance in the same change.
TEST(RoomChange, PersistentInstanceIsCarriedWithItsIdAndState) {
    GameHarness game;
    const int32_t keeper = game.Object("oKeeper", -1, true);
    const int32_t plain = game.Object("oPlain");
    LogLifeEvents(game, keeper);
    LogLifeEvents(game, plain);
    const int32_t r1 = game.Room("rOne");
    const int32_t r2 = game.Room("rTwo");
    const int32_t kept = game.Place(r1, keeper, 5, 6);
    const int32_t left = game.Place(r1, plain, 0, 0);
    game.Start();
    // Taking the log also empties it, so the events of the first start do not mix with those of
    // the room change checked below.
    game.TakeLog();
    CInstance* before = game.Find(kept);
    ASSERT_NE(before, nullptr);
    // These values differ from what placing gave (x was 5), so an instance made anew from the
    // room's data could not pass for the carried one. The alarm must read exactly 42 afterwards,
    // so the frame that changes rooms may not count it down.
    before->x = 123.0f;
    before->alarms[3] = 42;

    // A room change is only a request at this point; the next frame carries it out.
    g_PendingRoom = r2;
    ASSERT_TRUE(game.Frame());
    EXPECT_EQ(Room_Current(), r2);
    // The instance is looked up again by id instead of through the earlier pointer: the test
    // promises that id and state are kept, not the address.
    CInstance* after = game.Find(kept);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->objectIndex, keeper);
    EXPECT_EQ(after->x, 123.0f);
    EXPECT_EQ(after->alarms[3], 42);
    EXPECT_EQ(game.Find(left), nullptr);
    EXPECT_EQ(game.Instances().size(), 1u);
    // Nothing may be left waiting to be carried once the new room has started, or it could turn up
    // in a later one.
    EXPECT_EQ(PersistentCarry_Count(), 0);
    // Room End to both in the old room; only Room Start in the new one: no
    // creation events for the carried instance.
    EXPECT_EQ(game.TakeLog(), (Log{"roomend:100001", "roomend:100002", "roomstart:100001"}));
}

TEST(RoomChange, CarriedInstanceReplacesAPlacedInstanceOfTheSameId) {
    GameHarness game;
    const int32_t keeper = game.Object("oKeeper", -1, true);
    LogLifeEvents(game, keeper);
    const int32_t r1 = game.Room("rOne");
    const int32_t r2 = game.Room("rTwo");
    const int32_t id = game.Place(r1, keeper, 1, 1);
    // The last argument gives this placement the keeper's id. Its position and creation code are
    // there to be noticed: if the placed instance won, x would be 50 and the log would hold
    // "creationcode".
    game.Place(
        r2, keeper, 50, 50, [&game](CInstance* self, CInstance*) { game.Log("creationcode", self); }, nullptr,
        id);
    game.Start();
    game.Find(id)->x = 7.0f;
    game.TakeLog();
    g_PendingRoom = r2;
    game.Frame();
    ASSERT_EQ(game.Instances().size(), 1u);
    EXPECT_EQ(game.Find(id)->x, 7.0f);
    // The carried mark belongs to the change itself and must be gone after arrival.
    EXPECT_EQ((game.Find(id)->instanceFlags & INSTANCE_CARRIED), 0u);
    EXPECT_EQ(game.TakeLog(), (Log{"roomend:100001", "roomstart:100001"}));
}

// The tree's entries pointing at one instance.
int32_t TreeEntriesOf(const CInstance* instance, const RTreeRect* within = nullptr) {
    // Counts by pointer, not by id, and without a tree the count is 0. With no rectangle given it
    // searches the tree's whole cover, which also finds an entry left under an outdated box.
    InstanceTree* tree = Collision_Tree();
    if (tree == nullptr) return 0;
    struct Count {
        const CInstance* of;
        int32_t n = 0;
    } count{instance};
    // The callback captures nothing, so the instance and the counter travel through the user
    // pointer. It returns true after a hit as well, so that a second entry of the same instance is
    // counted too.
    tree->Search(
        within != nullptr ? *within : tree->Cover(),
        [](CInstance* hit, void* user) {
            auto* c = static_cast<Count*>(user);
            if (hit == c->of) ++c->n;
            return true;
        },
        &count);
    return count.n;
}

// A carried instance stands in the next room's tree once, under its own
// box, whether it takes over a placed instance of its id or comes alone,
// and takes its entry with it when it goes.
TEST(RoomChange, CarriedInstanceHasOneTreeEntryUnderItsBoxAndLeavesNone) {
    GameHarness game;
    // Both calls come before the first room starts, so every room of this test starts with the
    // tree and its hooks in place.
    Collision_SetTreeEnabled(true);
    Collision_InstallRoomHooks();
    const int32_t keeper = game.Object("oKeeper", -1, true);
    Object_Find(keeper)->flags |= OBJECT_SOLID;
    const int32_t r1 = game.Room("rOne");
    const int32_t r2 = game.Room("rTwo");
    const int32_t r3 = game.Room("rThree");
    const int32_t id = game.Place(r1, keeper, 5, 6);
    game.Place(r2, keeper, 50, 50, nullptr, nullptr, id);
    game.Start();
    auto boxOf = [](const CInstance* in) {
        return RTreeRect{in->bboxLeft, in->bboxTop, in->bboxRight, in->bboxBottom};
    };
    // The two rounds cover both ways of arriving: the second room has a placed instance with the
    // keeper's id, the third has none.
    for (const int32_t next : {r2, r3}) {
        g_PendingRoom = next;
        game.Frame();
        CInstance* in = game.Find(id);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->x, 5.0f);
        EXPECT_NE(in->instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u) << "room " << next;
        const RTreeRect box = boxOf(in);
        // The two counts catch different mistakes. An entry filed under a wrong box gives 0 in the
        // first, while a second entry left elsewhere in the tree gives 2 in the next.
        EXPECT_EQ(TreeEntriesOf(in, &box), 1) << "room " << next;
        EXPECT_EQ(TreeEntriesOf(in), 1) << "room " << next;
    }
    CInstance* in = game.Find(id);
    // After the move from (5, 6) to (300, 300) and the query call, the count over the whole tree
    // must still be 1: the entry moves, and no old one stays behind at the former place.
    in->SetPosition(300, 300);
    Collision_QueryCandidates();
    EXPECT_EQ(TreeEntriesOf(in), 1);
    // Removal takes two steps, the destroy and then the room's clearing of destroyed instances.
    // The check after it counts all entries in the tree, so it need not use the instance's pointer
    // again.
    Instance_DestroyWithEvents(in);
    Run_Room()->RemoveDestroyedInstances();
    ASSERT_NE(Collision_Tree(), nullptr);
    EXPECT_EQ(Collision_Tree()->Search(Collision_Tree()->Cover(), nullptr, nullptr), 0);
    // The tree switch is global, so it is turned off again for the tests that follow.
    Collision_ResetTree();
    Collision_SetTreeEnabled(false);
}

// A query on all instances takes in the running room's instances; the
// next room starts with none of its own taken in that way.
TEST(RoomChange, ARoomStartsWithoutAQueryOnAllInstancesBehindIt) {
    GameHarness game;
    Collision_SetTreeEnabled(true);
    Collision_InstallRoomHooks();
    const int32_t o = game.Object("oThing");
    const int32_t r1 = game.Room("rOne");
    const int32_t r2 = game.Room("rTwo");
    game.Place(r1, o, 0, 0);
    game.Place(r2, o, 0, 0);
    game.Start();
    // The query finds nothing here; it is made for its side effect, which the next line confirms.
    // Without that the final check would pass even if the mark were never set.
    EXPECT_EQ(Collision_Rectangle(nullptr, 0, 0, 4, 4, kTargetAll, false, false, nullptr), nullptr);
    ASSERT_TRUE(Collision_AllInTree());
    g_PendingRoom = r2;
    game.Frame();
    EXPECT_FALSE(Collision_AllInTree());
    Collision_ResetTree();
    Collision_SetTreeEnabled(false);
}

// The first room is made persistent by the second argument of game.Room, while its instance is of
// an ordinary object. So the instance stays with its stored room and does not travel to the next
// one.
TEST(RoomChange, StoredPersistentRoomGetsNoCreationEventsOnReturn) {
    GameHarness game;
    const int32_t o = game.Object("oThing");
    LogLifeEvents(game, o);
    const int32_t r1 = game.Room("rKept", true);
    const int32_t r2 = game.Room("rOther");
    const int32_t id = game.Place(r1, o, 0, 0);
    int32_t roomCodeRuns = 0;
    game.RoomCode(r1, [&](CInstance*, CInstance*) { ++roomCodeRuns; });
    game.Start();
    game.Find(id)->x = 77.0f;
    game.Find(id)->alarms[0] = 5;
    g_PendingRoom = r2;
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr) << "a stored room's instances leave the id hash";
    // The room has left play but must still be kept under its index, since the return below
    // depends on it.
    ASSERT_NE(RunningRooms_Get(r1), nullptr);
    game.TakeLog();

    g_PendingRoom = r1;
    game.Frame();
    // The single run is the one from the first start; coming back adds none. Room Start is the
    // only event logged on the return.
    EXPECT_EQ(roomCodeRuns, 1);
    CInstance* back = game.Find(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 77.0f);
    EXPECT_EQ(back->alarms[0], 5);
    EXPECT_EQ(game.TakeLog(), (Log{"roomstart:100001"}));
    EXPECT_EQ(RunningRooms_Get(r2), nullptr) << "a room that is not persistent is deleted at its end";
}

TEST(RoomChange, GameEndSendsRoomEndThenGameEndAndDestroyRunsNowhere) {
    GameHarness game;
    const int32_t o = game.Object("oThing");
    game.On(o, kOther, kRoomEnd, [&game](CInstance* self, CInstance*) { game.Log("roomend", self); });
    game.On(o, kOther, 3, [&game](CInstance* self, CInstance*) { game.Log("gameend", self); });
    // This handler is there to stay silent: if ending the game destroyed instances with their
    // events, "destroy" would appear in the log.
    game.On(o, kDestroy, 0, [&game](CInstance* self, CInstance*) { game.Log("destroy", self); });
    const int32_t r = game.Room("rOnly");
    game.Place(r, o, 0, 0);
    game.Start();
    // The end request makes the frame return false, which tells the caller to stop. The log is
    // taken after both the frame and Room_End, so it fixes the order and that each event comes
    // just once.
    g_PendingRoom = ROOM_END_GAME;
    EXPECT_FALSE(game.Frame());
    Room_End(true);
    EXPECT_EQ(game.TakeLog(), (Log{"roomend:100001", "gameend:100001"}));
}

TEST(RoomChange, RestartRunsTheFirstRoomAgainWithGameStart) {
    GameHarness game;
    const int32_t o = game.Object("oThing");
    LogLifeEvents(game, o);
    const int32_t r1 = game.Room("rOne");
    const int32_t r2 = game.Room("rTwo");
    game.Place(r1, o, 0, 0);
    game.Start();
    g_PendingRoom = r2;
    game.Frame();
    game.TakeLog();
    // Unlike the end request, a restart lets the frame return true. The log has no "roomend"
    // because the room being left holds no instances, and the repeated "gamestart" sets this apart
    // from an ordinary change to the first room.
    g_PendingRoom = ROOM_RESTART_GAME;
    EXPECT_TRUE(game.Frame());
    EXPECT_EQ(Room_Current(), r1);
    EXPECT_EQ(game.TakeLog(),
              (Log{"precreate:100001", "create:100001", "gamestart:100001", "roomstart:100001"}));
}

TEST(RoomStart, HeadlessRunEndsAfterTheFirstRoomsCreationCode) {
    GameHarness game;
    const int32_t o = game.Object("oThing");
    LogLifeEvents(game, o);
    const int32_t r = game.Room("rFirst");
    game.Place(r, o, 0, 0);
    game.RoomCode(r, [&game](CInstance*, CInstance*) { game.Log("roomcode"); });
    const bool saved = g_CommandLine.headless;
    g_CommandLine.headless = true;
    // Exit code and capture are process-wide. While capturing, an exit arrives as an exception, so
    // the test can catch it and go on.
    Process_SetExitCode(0);
    Process_BeginCapture();
    // Starts at -1 so that a run which never asks to exit fails the check for 0.
    int code = -1;
    try {
        game.Start();
    } catch (const ProcessExitRequest& exit) {
        code = exit.code;
    }
    Process_EndCapture();
    g_CommandLine.headless = saved;
    EXPECT_EQ(code, 0);
    // The list stops at the room's code: the exit comes before Room Start is sent.
    EXPECT_EQ(game.TakeLog(), (Log{"precreate:100001", "create:100001", "gamestart:100001", "roomcode"}));
}

TEST(RoomChange, IndexWithoutResourceStartsAnEmptyRoom) {
    GameHarness game;
    game.Room("rOne");
    game.Start();
    // Only one room resource exists, so index 5 names none. The change still goes through: 5
    // becomes the current room, without instances, and the request is cleared.
    g_PendingRoom = 5;
    game.Frame();
    EXPECT_EQ(Room_Current(), 5);
    EXPECT_TRUE(game.Instances().empty());
    EXPECT_EQ(g_PendingRoom, ROOM_NONE);
}

// A room that asks for itself while it starts (room_restart or room_goto of
// itself, from a Create event, an instance's creation code or Room Start)
// keeps the request: the next frame ends it and starts it again.
TEST(RoomChange, ARoomAskingForItselfWhileStartingStartsAgainOnTheNextFrame) {
    enum Where { kInCreate, kInCreationCode, kInRoomStart };
    struct Case {
        const char* name;
        Where where;
        bool byGoto;
    };
    const Case cases[] = {{"create, room_restart", kInCreate, false},
                          {"creation code, room_goto", kInCreationCode, true},
                          {"room start, room_restart", kInRoomStart, false},
                          {"room start, room_goto", kInRoomStart, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        const int32_t o = game.Object("oThing");
        // An empty first room takes the ordinary start, so that the room under test is started by
        // a frame, through a room change.
        game.Room("rOne");
        const int32_t r2 = game.Room("rTwo");
        int32_t asks = 0;
        auto askOnce = [&](Where at) {
            // The place is compared first, so only calls from the case's own place are counted.
            // The first such call makes asks 1 and sends the request; during the second start the
            // count is already above 0 and nothing is asked, which keeps the room from restarting
            // forever.
            if (at != c.where || asks++ > 0) return;
            if (c.byGoto) {
                Room_Goto(r2);
            } else {
                Room_Restart();
            }
        };
        game.On(o, kCreate, 0, [&](CInstance*, CInstance*) {
            game.Log("create");
            askOnce(kInCreate);
        });
        game.On(o, kOther, kRoomStart, [&](CInstance*, CInstance*) {
            game.Log("roomstart");
            askOnce(kInRoomStart);
        });
        game.On(o, kOther, kRoomEnd, [&](CInstance*, CInstance*) { game.Log("roomend"); });
        game.Place(r2, o, 0, 0, [&](CInstance*, CInstance*) {
            game.Log("creationcode");
            askOnce(kInCreationCode);
        });
        game.Start();
        g_PendingRoom = r2;
        ASSERT_TRUE(game.Frame());
        EXPECT_EQ(Room_Current(), r2);
        // The pending room equals the current one here. Clearing the request at the end of the
        // start, or dropping it because the room is already running, would lose it.
        EXPECT_EQ(g_PendingRoom, r2) << "the request made while the room started is kept";
        // Once a change is pending, events sent to all (Room Start) reach no one.
        const Log first = c.where == kInRoomStart ? Log{"create", "creationcode", "roomstart"}
                                                  : Log{"create", "creationcode"};
        EXPECT_EQ(game.TakeLog(), first);
        ASSERT_TRUE(game.Frame());
        // The second frame ends the room, so Room End does reach the instance, and then runs a
        // full start. This time "roomstart" appears in each case, as no new request stands in its
        // way.
        EXPECT_EQ(game.TakeLog(), (Log{"roomend", "create", "creationcode", "roomstart"}));
        EXPECT_EQ(g_PendingRoom, ROOM_NONE);
        ASSERT_TRUE(game.Frame());
        EXPECT_EQ(game.TakeLog(), Log{}) << "one request, one restart";
    }
}

// Game code writes the room's built-in variables; the running room takes
// the write at once and the next read answers it.
TEST(RoomVariables, AWriteReachesTheRunningRoomAndIsReadBack) {
    GameHarness game;
    const int32_t r = game.Room("rOne");
    // The resource gets a width unlike the 2048 written later, so an answer taken from the
    // resource would show.
    game.RoomResource(r)->width = 640;
    game.Start();
    Function_Game_Init(); // as the runner's start-up does: the room built-ins read the running room
    struct Case {
        const char* name;
        int32_t index;
        double value;
    };
    // An index of -1 marks a variable that is not an array; it is passed on as 0. The caption's
    // number is not used, since that case writes a string.
    const Case cases[] = {{"room_width", -1, 2048}, {"room_height", -1, 1500}, {"view_xview", 0, 96},
                          {"view_hview", 2, 200}, {"background_x", 1, -12}, {"room_caption", -1, 0}};
    for (const Case& c : cases) {
        const int32_t id = BuiltinVar_Find(c.name);
        // The id is used as an index into the table of built-ins below, so a name that is not
        // found must stop the test here.
        ASSERT_GE(id, 0) << c.name;
        ScriptValue value;
        if (std::string(c.name) == "room_caption") {
            ScriptValue_SetString(&value, "Tower");
        } else {
            ScriptValue_SetReal(&value, c.value);
        }
        // Room variables belong to no instance, so setter and getter are both called with a null
        // one.
        ASSERT_TRUE(g_BuiltinVars[id].setter(nullptr, c.index < 0 ? 0 : c.index, &value)) << c.name;
        ScriptValue back;
        g_BuiltinVars[id].getter(nullptr, c.index < 0 ? 0 : c.index, &back);
        if (value.Kind() == VALUE_STRING) {
            ASSERT_EQ(back.Kind(), VALUE_STRING);
            EXPECT_STREQ(back.str->text, "Tower");
        } else {
            EXPECT_EQ(back.real, c.value) << c.name;
        }
    }
    // The fields are also read straight from the running room, so a getter that merely repeats the
    // last write would not be enough. For instance view_hview with index 2 must land in the height
    // of views[2]. The numbers used are exact as floats, so plain equality works.
    const CRoomData* room = Run_Room();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->width, 2048);
    EXPECT_EQ(room->height, 1500);
    EXPECT_EQ(room->views[0].x, 96.0f);
    EXPECT_EQ(room->views[2].height, 200.0f);
    EXPECT_EQ(room->backgrounds[1].x, -12.0f);
    EXPECT_EQ(room->caption, "Tower");
}

// The room's numbers are read and written every frame (the views follow
// the player): they take no memory, however long the room's caption is.
// Only room_caption itself copies the caption.
TEST(RoomVariables, ReadsAndWritesOfTheNumbersTakeNoMemoryBesideALongCaption) {
    GameHarness game;
    const int32_t r = game.Room("rOne");
    game.Start();
    Function_Game_Init();
    CRoomData* room = Run_Room();
    ASSERT_NE(room, nullptr);
    room->has_caption = true;
    // The caption is 65536 characters long, so that a copy of it would be a large block of memory.
    room->caption = std::string(1 << 16, 'c');
    ASSERT_EQ(Room_Current(), r);
    // The names are looked up and the value is made before the first reading of the memory total,
    // leaving only the getters and setters between the two readings.
    const int32_t xview = BuiltinVar_Find("view_xview"), width = BuiltinVar_Find("room_width");
    ScriptValue value;
    ScriptValue_SetReal(&value, 96.0);
    const int64_t before = MemoryManager::TotalHeadedBytes();
    for (int i = 0; i < 10; ++i) {
        ScriptValue back;
        g_BuiltinVars[xview].getter(nullptr, 0, &back);
        g_BuiltinVars[width].getter(nullptr, 0, &back);
        ASSERT_TRUE(g_BuiltinVars[xview].setter(nullptr, 0, &value));
    }
    EXPECT_EQ(MemoryManager::TotalHeadedBytes(), before);
    EXPECT_EQ(room->views[0].x, 96.0f);
    EXPECT_EQ(room->caption.size(), size_t{1} << 16) << "the caption is kept as it was";
    ScriptValue caption;
    g_BuiltinVars[BuiltinVar_Find("room_caption")].getter(nullptr, 0, &caption);
    ASSERT_EQ(caption.Kind(), VALUE_STRING);
    // The full length shows that asking for the caption itself gives all of its text, not a
    // shortened form.
    EXPECT_EQ(std::strlen(caption.str->text), size_t{1} << 16);
}

} // namespace
