// Event dispatch and the instance lifecycle: one dispatch of a handler a
// grandchild inherited (a hash probe for the object, one for the handler),
// and creating then destroying and removing 1,000 instances with events.
#include <benchmark/benchmark.h>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_World.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// Measures event dispatch and the instance lifecycle on a three-object table built by SetUp. Both
// benchmarks create instances of object 2, which has no events of its own, so each handler run is
// reached through inheritance from object 0. The handler does nothing but bump this shared
// counter, which a benchmark zeroes before its loop and checks after it. TearDown must follow each
// SetUp, and runs even when the check fails.
int g_runs = 0;
void Handler(CInstance*, CInstance*) {
    ++g_runs;
}

CompiledFunction g_functions[] = {{"vsl_Object_bench_Step_0", reinterpret_cast<void*>(&Handler)}};
// C++ has no zero-length arrays, so the empty variable and call tables hold one null each while
// g_info gives their counts as 0.
VarCell* g_vars[] = {nullptr};
BuiltinCell* g_calls[] = {nullptr};
CompiledCodeInfo g_info{0, 0, 1, g_vars, g_calls, g_functions, nullptr};

// Objects 0 <- 1 <- 2 (parent chain); 0 has Step, Create and Destroy.
CRoomData* SetUp() {
    g_CompiledCodeMode = true;
    CompiledCode_SetInfo(&g_info);
    GC_Load(false, 32, 32);
    RoomWorld_Install();
    Objects_Init();
    for (int i = 0; i < 3; ++i)
        Object_Add();
    Object_Find(1)->parent_index = 0;
    Object_Find(2)->parent_index = 1;
    // Types 0, 1 and 3 are Create, Destroy and Step. Each gets its own event object, but all are
    // bound to function 0, so they share one counter.
    for (int32_t type : {0, 1, 3}) {
        auto* handler = new CObjectEvent(0);
        handler->Bind(0);
        Objects_AdoptEvent(handler);
        Object_Find(0)->events->Insert(Event_Key(type, 0), handler);
    }
    // Comes after the parent links and events are in place, since it prepares the table from them.
    Objects_Prepare();
    auto* room = new CRoomData;
    Run_SetRoom(room);
    return room;
}

void TearDown(CRoomData* room) {
    delete room;
    Run_SetRoom(nullptr);
    Objects_Free();
    RoomWorld_Uninstall();
    CompiledCode_SetInfo(nullptr);
    GC_Shutdown();
    GC_Reset();
}

void BM_PerformInheritedStep(benchmark::State& state) {
    CRoomData* room = SetUp();
    CInstance* instance = room->CreateInstance(0, 0, 2);
    g_runs = 0;
    bool performed = true;
    for (auto _ : state) {
        // Type 3, subtype 0 is the Step key that SetUp inserted on object 0, two parents above the
        // instance's object.
        const bool ran = Event_Perform(instance, instance, 3, 0);
        benchmark::DoNotOptimize(ran);
        // Accumulates with AND, so a single failed dispatch in any iteration is still seen after
        // the loop.
        performed &= ran;
    }
    if (!performed || g_runs != state.iterations()) state.SkipWithError("the inherited handler did not run");
    TearDown(room);
}
BENCHMARK(BM_PerformInheritedStep);

void BM_CreateDestroyRemove1000(benchmark::State& state) {
    CRoomData* room = SetUp();
    g_runs = 0;
    for (auto _ : state) {
        // Depths cycle through 0 to 16, so new instances do not all belong at the same place in
        // the depth order.
        for (int i = 0; i < 1000; ++i)
            Instance_CreateDepth(2, static_cast<float>(i), 0, static_cast<float>(i % 17));
        // Destroyed instances stay linked until RemoveDestroyedInstances, which is why depthNext
        // can still be read after the call.
        for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
            Instance_DestroyWithEvents(at);
        room->RemoveDestroyedInstances();
    }
    // Create and Destroy ran for every instance, and none is left.
    if (g_runs != 2000 * state.iterations() || room->instances.first != nullptr)
        state.SkipWithError("instances were not created and destroyed with their events");
    // Counts instances, so the rate covers one creation, destruction and removal each.
    state.SetItemsProcessed(state.iterations() * 1000);
    TearDown(room);
}
BENCHMARK(BM_CreateDestroyRemove1000)->Unit(benchmark::kMicrosecond);

} // namespace
