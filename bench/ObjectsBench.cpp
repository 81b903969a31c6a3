// Variable access on script objects and the collector's per-frame step with
// a live heap of 10,000 or 50,000 structs and 1,000 new garbage structs a
// frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

constexpr int32_t kSlotHp = 3;
constexpr int32_t kSlotSpeed = 7;
constexpr int32_t kSlotItem = 11;

KKObjectBase* MakeStruct() {
    KKObjectBase* s = KKObjectBase::Allocate(0, VALUE_UNDEFINED, false);
    ScriptValue* hp = s->GetSlot(kSlotHp);
    hp->real = 10.0;
    hp->kind = VALUE_REAL;
    ScriptValue* speed = s->GetSlot(kSlotSpeed);
    speed->real = 2.0;
    speed->kind = VALUE_REAL;
    return s;
}

void StoreObject(KKObjectBase* container, int32_t slot, KKObjectBase* value) {
    ScriptValue* cell = container->GetSlot(slot);
    cell->obj = value;
    cell->kind = VALUE_OBJECT;
    GC_WriteBarrier(container, value);
}

void TearDown() {
    GC_Shutdown();
    GC_Reset();
    GC_ReleaseFreeObjects();
}

void BM_VariableReadExisting(benchmark::State& state) {
    GC_Load(true, 8, 4);
    KKObjectBase* s = MakeStruct();
    for (int32_t i = 20; i < 30; ++i)
        s->GetSlot(i)->kind = VALUE_REAL;
    double sum = 0;
    for (auto _ : state) {
        ScriptValue* cell = s->GetSlot(kSlotSpeed);
        benchmark::DoNotOptimize(cell);
        sum += cell->real;
    }
    if (sum != 2.0 * static_cast<double>(state.iterations())) state.SkipWithError("the read went wrong");
    TearDown();
}
BENCHMARK(BM_VariableReadExisting);

void BM_VariableWriteReal(benchmark::State& state) {
    GC_Load(true, 8, 4);
    KKObjectBase* s = MakeStruct();
    double x = 0.0;
    for (auto _ : state) {
        ScriptValue* cell = s->GetSlot(kSlotHp);
        cell->real = x;
        cell->kind = VALUE_REAL;
        x += 1.0;
        benchmark::ClobberMemory();
    }
    if (s->GetSlot(kSlotHp)->real != x - 1.0) state.SkipWithError("the write went wrong");
    TearDown();
}
BENCHMARK(BM_VariableWriteReal);

// An object store into an older container: the write barrier's set insert.
void BM_VariableWriteObjectIntoGlobal(benchmark::State& state) {
    GC_Load(true, 8, 4);
    KKObjectBase* s = MakeStruct();
    for (auto _ : state) {
        StoreObject(GC_GlobalObject(), kSlotItem, s);
        benchmark::ClobberMemory();
    }
    if (GC_GlobalObject()->GetSlot(kSlotItem)->obj != s) state.SkipWithError("the store went wrong");
    TearDown();
}
BENCHMARK(BM_VariableWriteObjectIntoGlobal);

// The live structs hang off 100 holders kept by the global object; each frame
// makes 1,000 structs that nothing keeps, then runs the frame's collection
// step (the scheduled generation, threaded freeing on).
void FrameCollection(benchmark::State& state, bool scheduled) {
    const int32_t live = static_cast<int32_t>(state.range(0));
    GC_SetThreadedFreeing(true);
    GC_Load(true, 8, 4);
    std::vector<KKObjectBase*> holders;
    for (int32_t h = 0; h < 100; ++h) {
        KKObjectBase* holder = MakeStruct();
        StoreObject(GC_GlobalObject(), 100 + h, holder);
        holders.push_back(holder);
    }
    for (int32_t i = 0; i < live; ++i)
        StoreObject(holders[i % 100], 1000 + i / 100, MakeStruct());
    // Let the live heap settle into the older generations first.
    for (int32_t f = 0; f < 8; ++f)
        GC_Collect(f % 4, f, true);
    int32_t frame = 8;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < 1000; ++i)
            MakeStruct();
        state.ResumeTiming();
        if (scheduled) {
            GC_FrameStep();
        } else {
            GC_Collect(0, frame++, true);
        }
    }
    state.counters["live"] = static_cast<double>(GC_Table().liveCount);
    // The live heap must survive every collection.
    if (GC_Table().liveCount < live) state.SkipWithError("the collection freed live structs");
    TearDown();
}

void BM_FrameStep(benchmark::State& state) {
    FrameCollection(state, true);
}
BENCHMARK(BM_FrameStep)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_Generation0Collect(benchmark::State& state) {
    FrameCollection(state, false);
}
BENCHMARK(BM_Generation0Collect)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
