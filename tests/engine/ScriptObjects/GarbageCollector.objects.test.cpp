// The collector's scenarios: roots and remembered sets, threaded freeing and
// its hand-over, dispose, promotion and compaction, the schedule, full
// collection, shutdown, and the collector switched off.
#include <gtest/gtest.h>

#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Runner/Timing.h"
#include "support/CaptureConsole.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/ObjectsTestSupport.h"
#include "support/RunnerProgram.h"
#include "tools/fixture/Assembler.h"

namespace {

class Collector : public ObjectsTest {
protected:
    // A fresh runtime with the collector on, for a case of a test that runs
    // several (SetUp clears what the last one left).
    void LoadAfresh(bool threadedFreeing) {
        SetUp();
        GC_SetThreadedFreeing(threadedFreeing);
        Load(true);
    }
    void HoldInGlobal(const char* name, KKObjectBase* object) { SetObject(GC_GlobalObject(), name, object); }
    bool Remembered(int32_t gen, KKObjectBase* object) {
        return GC_Generation(gen).remembered->FindIndex(object) != -1;
    }
    bool OnPlainFreeList(KKObjectBase* object) {
        for (KKObjectBase* o = PlainObjectFreeList(); o != nullptr; o = o->nextFree) {
            if (o == object) return true;
        }
        return false;
    }
};

TEST_F(Collector, SwitchedOffEverythingIsANoOp) {
    Load(false);
    KKObjectBase* global = GC_GlobalObject();
    KKObjectBase* s = NewStruct();
    GC_PushContext(global);
    EXPECT_EQ(GC_ContextDepth(), 0);
    EXPECT_EQ(GC_TopContext(), nullptr);
    HoldInGlobal("held", s);
    for (int32_t g = 0; g < 4; ++g)
        EXPECT_EQ(GC_Generation(g).remembered->count, 0);
    const uint32_t number = GC_CollectionNumber();
    GC_FrameStep();
    EXPECT_EQ(GC_CollectionNumber(), number);
    EXPECT_EQ(GC_FrameNumber(), 0);
    KKObjectBase* loose = NewStruct();
    GC_Collect(0, 0, true);
    EXPECT_EQ(GC_CollectionNumber(), number);
    EXPECT_TRUE(InTable(loose)) << "nothing is collected";
    EXPECT_FALSE(GC_FullCollect(nullptr));
}

TEST_F(Collector, WriteBarrierRule) {
    Load(true);
    KKObjectBase* global = GC_GlobalObject();
    ASSERT_EQ(global->generation, 3);
    ASSERT_EQ(global->objectKind, OBJECT_KIND_PLAIN);
    EXPECT_TRUE(Remembered(3, global));

    KKObjectBase* young = NewStruct();
    GC_WriteBarrier(global, young);
    EXPECT_TRUE(Remembered(0, young));
    EXPECT_TRUE(Remembered(1, global));
    EXPECT_TRUE(Remembered(2, global));
    EXPECT_FALSE(Remembered(3, young));

    // Young into old-or-equal records nothing.
    KKObjectBase* other = NewStruct();
    GC_WriteBarrier(young, other);
    EXPECT_FALSE(Remembered(0, other));
    GC_WriteBarrier(nullptr, other);
    GC_WriteBarrier(global, nullptr);
    EXPECT_FALSE(Remembered(0, other));

    // Copying an object value into an object's variable passes the barrier
    // with that object as the container.
    ScriptValue v;
    v.obj = other;
    v.kind = VALUE_OBJECT;
    names.GlobalId("copied");
    global->AddValue("copied", &v, 0);
    EXPECT_TRUE(Remembered(0, other));
    EXPECT_EQ(GC_ContextDepth(), 0);
    v.kind = VALUE_UNDEFINED;
}

TEST_F(Collector, GlobalHeldStructSurvivesGenerationZeroAndUnreferencedDies) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "on the main thread");
        LoadAfresh(threaded);
        KKObjectBase* held = NewStruct();
        KKObjectBase* child = NewStruct();
        KKObjectBase* proto = NewStruct();
        KKObjectBase* dead = NewStruct();
        KKObjectBase* roomOnly = new CInstance(0, 0, 100002, 3, false);
        roots.roomInstances.push_back(roomOnly);
        KKObjectBase* fromRoom = NewStruct();
        SetObject(roomOnly, "target", fromRoom);
        KKObjectBase* inDs = NewStruct();
        roots.dataStructureObjects.push_back(inDs);
        HoldInGlobal("held", held);
        SetObject(held, "child", child);
        child->prototype = proto;

        GC_Collect(0, 0, true);
        for (KKObjectBase* o : {held, child, proto, roomOnly, fromRoom, inDs})
            EXPECT_TRUE(InTable(o));
        EXPECT_FALSE(InTable(dead));
        EXPECT_EQ(GC_Generation(0).freed, 1);
        EXPECT_EQ(GC_Generation(0).survivors, 6);
        GC_Collect(0, 1, true);
        EXPECT_TRUE(OnPlainFreeList(dead));
        EXPECT_TRUE(InTable(held));
        roots.roomInstances.clear();
    }
}

TEST_F(Collector, ThreadedFreeingHandsCellsOverAtTheNextCollection) {
    GC_SetThreadedFreeing(true);
    Load(true);
    KKObjectBase* dead = NewStruct();
    for (int32_t i = 0; i < 3; ++i)
        dead->GetOrCreateVariable(i);
    ASSERT_EQ(VariableCellFreeList_Count(), 0);

    GC_Collect(0, 0, true);
    EXPECT_FALSE(InTable(dead));
    EXPECT_EQ(dead->tableIndex, -1);
    EXPECT_EQ(GC_PublishedCount() - GC_ProcessedCount() >= 0, true);
    EXPECT_EQ(VariableCellFreeList_Count(), 0);
    EXPECT_FALSE(OnPlainFreeList(dead));

    GC_Collect(0, 1, true);
    EXPECT_EQ(VariableCellFreeList_Count(), 3);
    EXPECT_TRUE(OnPlainFreeList(dead));
    EXPECT_EQ(dead->variableMap, nullptr);
}

// The debugger's commands choose the collector's thread for its next
// collection: with it, a dead struct's cells wait for the hand-over; without
// it, they are free once the collection ends.
TEST_F(Collector, DebugCommandsChooseTheThreadOfTheNextCollection) {
    for (const char* command : {"MultithreadGCOff", "MultithreadGCOn", "MultithreadGCOf"}) {
        SCOPED_TRACE(command);
        const bool threaded = std::string(command) == "MultithreadGCOn";
        ObjectsTest_ResetRuntime();
        SetUp();
        if (Builtin_FindByName("debug_event") < 0) MiscFunctions_RegisterOwn();
        GC_SetThreadedFreeing(!threaded);
        Load(true);
        builtintest::Call("debug_event", {valuetest::Str(command)});
        KKObjectBase* dead = NewStruct();
        for (int32_t i = 0; i < 3; ++i)
            dead->GetOrCreateVariable(i);
        const int32_t handedOver = GC_HandOverCount();
        GC_Collect(0, 0, true);
        EXPECT_EQ(VariableCellFreeList_Count(), threaded ? 0 : 3);
        EXPECT_EQ(GC_HandOverCount() > handedOver, threaded);
        GC_Collect(0, 1, true);
        EXPECT_EQ(VariableCellFreeList_Count(), 3);
    }
}

// A dead struct with a callable dispose has it called once, with what it
// reaches still whole. Threaded, the struct and what it reaches stay until
// a later collection finds them dead again; on the main thread they end in
// the same collection, after the call. A dispose that is not callable
// leaves the struct to end at once.
TEST_F(Collector, DisposeIsCalledOnceWithWhatTheStructReachesStillWhole) {
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "on the main thread");
        LoadAfresh(threaded);
        KKObjectBase* child = NewStruct(); // a lower slot than its holder
        KKObjectBase* withDispose = NewStruct();
        MakeDisposeCallable(withDispose);
        SetObject(withDispose, "child", child);
        KKObjectBase* notCallable = NewStruct();
        MakeDisposeNotCallable(notCallable);
        bool childWhole = false;
        runtime.onDispose = [&](KKObjectBase*) { childWhole = InTable(child); };

        GC_Collect(0, 0, true);
        ASSERT_EQ(runtime.disposed, std::vector<KKObjectBase*>{withDispose});
        EXPECT_TRUE(childWhole);
        EXPECT_EQ(InTable(withDispose), threaded);
        EXPECT_EQ(InTable(child), threaded);
        EXPECT_FALSE(InTable(notCallable));
        if (threaded) EXPECT_NE(withDispose->flags & OBJECT_FLAG_DISPOSED, 0u);
        else EXPECT_TRUE(OnPlainFreeList(withDispose) && OnPlainFreeList(child));

        GC_Collect(0, 1, true);
        EXPECT_FALSE(InTable(withDispose));
        EXPECT_FALSE(InTable(child));
        EXPECT_EQ(runtime.disposed.size(), 1u);
    }
}

// A struct whose dispose ran and that is still dead, held by another dying
// struct with a dispose, is kept whole for that call but not disposed again:
// each dispose runs once and both structs end.
TEST_F(Collector, AStructAlreadyDisposedIsNotDisposedAgainWhenAnotherDyingOneHoldsIt) {
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "on the main thread");
        LoadAfresh(true);
        KKObjectBase* first = NewStruct();
        MakeDisposeCallable(first);
        GC_Collect(0, 0, true);
        ASSERT_EQ(runtime.disposed, std::vector<KKObjectBase*>{first});
        ASSERT_TRUE(InTable(first)) << "kept after its dispose";
        KKObjectBase* holder = NewStruct();
        MakeDisposeCallable(holder);
        SetObject(holder, "held", first);
        GC_SetThreadedFreeing(threaded);
        for (int32_t frame = 1; frame <= 3; ++frame)
            GC_Collect(0, frame, true);
        EXPECT_EQ(runtime.disposed, (std::vector<KKObjectBase*>{first, holder}));
        EXPECT_FALSE(InTable(first));
        EXPECT_FALSE(InTable(holder));
    }
}

// A dispose that makes its struct reachable again keeps it, and what it
// reaches, alive: on the main thread the struct is not freed under the
// reference its dispose stored.
TEST_F(Collector, ADisposeThatStoresItsStructKeepsItAlive) {
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "on the main thread");
        LoadAfresh(threaded);
        KKObjectBase* revived = NewStruct();
        MakeDisposeCallable(revived);
        KKObjectBase* child = NewStruct();
        SetObject(revived, "child", child);
        KKObjectBase* dead = NewStruct();
        runtime.onDispose = [&](KKObjectBase* self) { HoldInGlobal("revived", self); };
        GC_Collect(0, 0, true);
        GC_Collect(0, 1, true);
        EXPECT_EQ(runtime.disposed, std::vector<KKObjectBase*>{revived});
        EXPECT_TRUE(InTable(revived));
        EXPECT_TRUE(InTable(child));
        EXPECT_FALSE(InTable(dead));
    }
}

// A collection that calls a dispose is one collection: the collection
// number goes up by one (on the main thread the dispose's collection marks
// twice, before the call and after it), so the ages of the structs it keeps
// count it once.
TEST_F(Collector, ACollectionThatDisposesCountsOnce) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "on the main thread");
        LoadAfresh(threaded);
        const uint32_t born = GC_CollectionNumber();
        KKObjectBase* held = NewStruct();
        HoldInGlobal("held", held);
        ASSERT_TRUE(Remembered(0, held));
        KKObjectBase* dying = NewStruct();
        MakeDisposeCallable(dying);

        GC_Collect(0, 0, true);
        ASSERT_EQ(runtime.disposed, std::vector<KKObjectBase*>{dying});
        EXPECT_EQ(InTable(dying), threaded);
        EXPECT_EQ(GC_CollectionNumber(), born + 1);
        EXPECT_EQ(GC_Generation(0).oldestAge, 1);
        GC_Collect(0, 1, true);
        EXPECT_EQ(GC_CollectionNumber(), born + 2);
        EXPECT_EQ(GC_Generation(0).oldestAge, 2) << "the held struct has lived through two collections";
        EXPECT_TRUE(InTable(held));
        EXPECT_FALSE(InTable(dying));
    }
}

// Only plain objects may be recycled as structs: an unreachable instance ends
// through its destructor on the main thread, a method object is deleted.
TEST_F(Collector, UnreachableInstancesAndMethodsEndThroughTheirDestructors) {
    GC_SetThreadedFreeing(true);
    Load(true);
    CInstance* inst = new CInstance(1, 2, 100003, 0, true);
    CScriptRef* method = new CScriptRef(0, VALUE_UNDEFINED);
    KKObjectBase* scope = NewStruct();
    CScriptRef* heldMethod = new CScriptRef(0, VALUE_UNDEFINED);
    heldMethod->capturedScope.obj = scope;
    heldMethod->capturedScope.kind = VALUE_OBJECT;
    HoldInGlobal("callback", heldMethod);
    (void)method;

    GC_Collect(0, 0, true);
    EXPECT_EQ(world.cleanedUp, std::vector<int32_t>{100003});
    EXPECT_TRUE(world.objects[0].instances.empty());
    EXPECT_FALSE(OnPlainFreeList(inst));
    EXPECT_EQ(GC_HandOverCount(), 0);
    EXPECT_TRUE(InTable(heldMethod));
    EXPECT_TRUE(InTable(scope)) << "a method's captured scope is reached through it";
    heldMethod->capturedScope.kind = VALUE_UNDEFINED;
}

// A dispose that makes a struct while its collection sweeps does not cut the
// sweep short: the walk, which stops once it has seen every object, counts
// the new one as well, so a dead struct in the last slot still ends.
TEST_F(Collector, AStructMadeByADisposeDoesNotCutTheSweepShort) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "on the main thread");
        LoadAfresh(threaded);
        KKObjectBase* hole = NewStruct();
        KKObjectBase* dying = NewStruct();
        MakeDisposeCallable(dying);
        int32_t kept = 0;
        while (GC_Table().cursor < 31)
            HoldInGlobal(("k" + std::to_string(kept++)).c_str(), NewStruct());
        KKObjectBase* last = NewStruct();
        ASSERT_EQ(last->tableIndex, 32) << "the first slot of the bitmap's second word";
        KKObjectBase::Free(hole, false); // the next struct takes its low slot
        KKObjectBase* made = nullptr;
        runtime.onDispose = [&](KKObjectBase*) {
            made = NewStruct();
            HoldInGlobal("made", made);
        };

        GC_Collect(0, 0, true);
        ASSERT_EQ(runtime.disposed, std::vector<KKObjectBase*>{dying});
        ASSERT_NE(made, nullptr);
        EXPECT_LT(made->tableIndex, 32);
        EXPECT_FALSE(InTable(last));
        EXPECT_TRUE(InTable(made));
    }
}

// A collection's duration is taken on the runner's microsecond clock, so on
// the virtual clock the durations the schedule compares are the same on
// every run.
TEST_F(Collector, DurationsAreTakenOnTheRunnersClock) {
    struct VirtualClock {
        VirtualClock() { Timing_SetVirtualClock(true, 1000000); }
        ~VirtualClock() { Timing_SetVirtualClock(false, 0); }
    } clock;
    GC_SetThreadedFreeing(false);
    Load(true);
    KKObjectBase* dying = NewStruct();
    MakeDisposeCallable(dying);
    runtime.onDispose = [](KKObjectBase*) { Timing_AdvanceVirtualClock(2500); };
    GC_Collect(0, 0, true);
    EXPECT_EQ(GC_Generation(0).duration, 2500);
    GC_Collect(1, 1, true);
    EXPECT_EQ(GC_Generation(1).duration, 0) << "the virtual clock stood still";
}

// An object whose table index is not its slot is reported on the runner's
// console and swept all the same.
TEST_F(Collector, AnEntryInTheWrongSlotIsReportedOnTheRunnersConsole) {
    GC_SetThreadedFreeing(false);
    Load(true);
    KKObjectBase* dead = NewStruct();
    const int32_t slot = dead->tableIndex;
    dead->tableIndex = slot + 1000;
    kktest::ReleaseConsoleCapture console;
    GC_Collect(0, 0, true);
    EXPECT_EQ(console.text, "Entry in wrong slot - entry = " + std::to_string(slot + 1000) +
                                ", actual = " + std::to_string(slot) + "\n");
    EXPECT_FALSE(InTable(dead));
}

TEST_F(Collector, GenerationTwoPromotesAndCompacts) {
    GC_SetThreadedFreeing(false);
    Load(true);
    std::vector<KKObjectBase*> kept;
    for (int32_t i = 0; i < 40; ++i) {
        KKObjectBase* s = NewStruct();
        if (i % 3 == 0) {
            HoldInGlobal(("k" + std::to_string(i)).c_str(), s);
            kept.push_back(s);
        }
    }
    GC_Collect(2, 0, true);
    GC_ObjectTable& table = GC_Table();
    int32_t last = -1;
    for (int32_t i = 0; i < table.capacity; ++i) {
        if (table.items[i] != nullptr) {
            EXPECT_EQ(table.items[i]->tableIndex, i);
            last = i;
        }
    }
    EXPECT_EQ(last + 1, table.liveCount) << "no empty slot below the last object";
    for (KKObjectBase* s : kept) {
        EXPECT_TRUE(InTable(s));
        EXPECT_EQ(s->generation, 1);
        EXPECT_TRUE(Remembered(1, s)) << "its root entry moved up with it";
    }
    EXPECT_EQ(GC_Generation(0).remembered->count, 0);
    EXPECT_EQ(GC_GlobalObject()->generation, 3);
    EXPECT_EQ(GC_Generation(1).lowestIndex, 0 + (GC_GlobalObject()->tableIndex == 0 ? 1 : 0));

    // Generation 1 objects are opaque to a generation-0 collection.
    KKObjectBase* young = NewStruct();
    SetObject(kept[0], "young", young);
    GC_Collect(0, 1, true);
    EXPECT_TRUE(InTable(kept[0]));
    EXPECT_TRUE(InTable(young)) << "the barrier remembered it for generation 0";
}

TEST_F(Collector, EachPromotionMovesAnObjectUpOneGenerationBelowTheCollectedOne) {
    GC_SetThreadedFreeing(false);
    Load(true);
    KKObjectBase* first = NewStruct();
    HoldInGlobal("first", first);
    GC_Collect(2, 0, true);
    ASSERT_EQ(first->generation, 1);
    KKObjectBase* second = NewStruct();
    HoldInGlobal("second", second);
    // Generation 1 moves up to 2 only in a collection of generation 3; a
    // collection of generation 2 leaves it where it is.
    GC_Collect(2, 1, true);
    EXPECT_EQ(first->generation, 1);
    EXPECT_EQ(second->generation, 1);
    KKObjectBase* third = NewStruct();
    HoldInGlobal("third", third);
    GC_Collect(3, 2, true);
    EXPECT_EQ(first->generation, 2);
    EXPECT_EQ(second->generation, 2);
    EXPECT_EQ(third->generation, 1);
    GC_Collect(3, 3, true);
    EXPECT_EQ(first->generation, 2) << "nothing is promoted into the collected generation";
    EXPECT_EQ(third->generation, 2);
    EXPECT_TRUE(InTable(first) && InTable(second) && InTable(third));
}

TEST_F(Collector, LongChainsDoNotExhaustTheStack) {
    GC_SetThreadedFreeing(false);
    Load(true);
    KKObjectBase* head = NewStruct();
    HoldInGlobal("head", head);
    KKObjectBase* prev = head;
    const int32_t next = Slot("next");
    for (int32_t i = 0; i < 100000; ++i) {
        KKObjectBase* s = NewStruct();
        ScriptValue* cell = prev->GetSlot(next);
        cell->obj = s;
        cell->kind = VALUE_OBJECT;
        prev = s;
    }
    GC_Collect(0, 0, true);
    EXPECT_EQ(GC_Generation(0).survivors, 100001);
    EXPECT_EQ(GC_Generation(0).freed, 0);
}

TEST_F(Collector, SurvivorCountDrivesTheSchedule) {
    struct Case {
        int32_t held;
        int32_t next;
    };
    for (Case c : {Case{150, 0}, Case{200, 0}, Case{300, 1}}) {
        SCOPED_TRACE(c.held);
        LoadAfresh(true);
        for (int32_t i = 0; i < c.held; ++i)
            HoldInGlobal(("v" + std::to_string(i)).c_str(), NewStruct());
        GC_FrameStep();
        EXPECT_EQ(GC_FrameNumber(), 1);
        EXPECT_EQ(GC_Generation(0).survivors, c.held);
        EXPECT_EQ(GC_NextScheduledGeneration(), c.next);
    }
}

// A full collection, like any other, calls every dispose before it frees
// anything, and frees nothing that a dispose made reachable again.
TEST_F(Collector, AFullCollectionDisposesFirstAndKeepsWhatADisposeRevives) {
    Load(true);
    KKObjectBase* child = NewStruct(); // a lower slot than its holder
    KKObjectBase* revived = NewStruct();
    MakeDisposeCallable(revived);
    SetObject(revived, "child", child);
    KKObjectBase* dying = NewStruct();
    MakeDisposeCallable(dying);
    KKObjectBase* dead = NewStruct();
    bool childWhole = false;
    runtime.onDispose = [&](KKObjectBase* self) {
        if (self == revived) {
            childWhole = InTable(child);
            HoldInGlobal("revived", self);
        }
    };
    EXPECT_FALSE(GC_FullCollect(nullptr));
    EXPECT_EQ(runtime.disposed, (std::vector<KKObjectBase*>{revived, dying}));
    EXPECT_TRUE(childWhole) << "what a dispose reads is not freed before it";
    EXPECT_TRUE(InTable(revived)) << "not freed under the reference its dispose stored";
    EXPECT_TRUE(InTable(child));
    EXPECT_FALSE(InTable(dying));
    EXPECT_FALSE(InTable(dead));
    EXPECT_TRUE(OnPlainFreeList(dying));
}

TEST_F(Collector, FullCollectAndShutdown) {
    Load(true);
    KKObjectBase* held = NewStruct();
    KKObjectBase* loose = NewStruct();
    HoldInGlobal("held", held);
    EXPECT_FALSE(GC_FullCollect(held));
    EXPECT_TRUE(GC_FullCollect(loose));
    EXPECT_TRUE(InTable(loose));

    // A freed object also leaves the remembered sets, so a recycled record
    // is never kept alive as a root.
    KKObjectBase* once = NewStruct();
    HoldInGlobal("once", once);
    ASSERT_TRUE(Remembered(0, once));
    GC_GlobalObject()->GetSlot(Slot("once"))->kind = VALUE_UNDEFINED;
    EXPECT_FALSE(GC_FullCollect(nullptr));
    EXPECT_FALSE(InTable(loose));
    EXPECT_FALSE(InTable(once));
    EXPECT_FALSE(Remembered(0, once));
    EXPECT_TRUE(InTable(held));

    GC_Shutdown();
    EXPECT_EQ(GC_Table().liveCount, 0);
    EXPECT_EQ(GC_GlobalObject(), nullptr);
}

} // namespace

namespace {

// The global object the load makes is the head of the interpreter's scope
// chain: a variable read and written through the scope chain in a running
// program is the global variable of that name, collector on or off.
TEST(GlobalScope, TheLoadsGlobalObjectHeadsTheScopeChain) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const char* const create =
        "push.d 7\npop.v.d global.score\n"
        "push.v scope.score\npush.d 2\nconv.d.v\nmul.v.v\npop.v.v scope.score\n"
        "push.v global.score\ncall.i string 1\npush.s \"> score \"\nconv.s.v\ncall.i $PRINT 1\npopz.v\n"
        "call.i $PRINT 1\npopz.v\npush.s \"\\n\"\nconv.s.v\ncall.i $PRINT 1\npopz.v\n"
        "call.i game_end 0\npopz.v\n";
    kkfixture::Bytecode b;
    std::string error;
    ASSERT_TRUE(kkfixture::Assemble(create, b, error)) << error;
    b.localsCount = 1;
    for (const bool collector : {false, true}) {
        SCOPED_TRACE(collector ? "collector on" : "collector off");
        kkfixture::Description d;
        d.header.formatVersion = 17;
        d.header.runtimeMajor = 2;
        if (collector) d.header.infoFlags |= 1u << 15;
        d.header.windowWidth = 320;
        d.header.windowHeight = 240;
        d.options.present = true;
        d.options.newLayout = true;
        d.code = {"vsl_Object_oScope_Create_0"};
        d.bytecode = {b};
        d.writeVariables = true;
        d.variables = {{"score", -5, 0}};
        d.functions = {"string", "$PRINT", "game_end"};
        runnerprogram::OneObjectRoom(d, "oScope", {{0, 0, 0}}, "rScope", 320, 240, 0, 0);
        const runnerprogram::Outcome run = runnerprogram::Run(d, collector ? "scopeon" : "scopeoff");
        EXPECT_EQ(run.code, 0) << run.err << run.log;
        EXPECT_NE(run.log.find("> score 14\n"), std::string::npos) << run.log;
    }
}

} // namespace
