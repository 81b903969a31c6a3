// Array.prototype.sort() of 100,000 numbers in text order (the library's
// quicksort over the element store, the default comparison converting both
// numbers to text), against std::sort over the same cells with the same
// text comparison, in the same run. Both check the order they made.
#include <benchmark/benchmark.h>

#include "bench/BenchSmoke.h"
#include "bench/GameFileBench.h"

#include <algorithm>
#include <vector>

#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// The smoke run sorts min(100000, 2000) = 2,000 numbers, other runs the full 100,000.
const int kCount = static_cast<int>(Bench_Size(100000, 2000));

struct SortFixture {
    std::vector<ScriptValue> numbers;

    kkbench::ObjectRuntimeFromLoad runtime;

    // The fixed seed and the wrapping 32-bit step give both benchmarks the same numbers, eighths
    // from 0 to 124,999.875. The first x is 87628868, so the first cell is 628868 / 8 = 78608.5.
    SortFixture() {
        uint32_t x = 12345;
        numbers.resize(kCount);
        for (ScriptValue& v : numbers) {
            x = x * 1664525u + 1013904223u;
            ScriptValue_SetReal(&v, static_cast<double>(x % 1000000u) / 8.0);
        }
    }
    // This body runs before the members are destroyed, so the cells and the prototypes let go of
    // their values before the collector is shut down, and runtime goes last.
    ~SortFixture() {
        numbers.clear();
        JS_Protos() = JS_Prototypes{};
        GC_Shutdown();
        GC_Reset();
        GC_ReleaseFreeObjects();
    }
    // Strictly less, as std::sort requires. As text, 10 comes before 9.
    static bool Before(const ScriptValue& a, const ScriptValue& b) {
        return JS_SortCompareDefault(nullptr, &a, &b) < 0;
    }
    static bool InTextOrder(const ScriptValue* cells, int32_t n) {
        // Only a neighbour that belongs before its predecessor fails, so equal numbers may stand
        // side by side.
        for (int32_t i = 1; i < n; ++i)
            if (Before(cells[i], cells[i - 1])) return false;
        return true;
    }
};

void BM_ArraySortTextOrder(benchmark::State& state) {
    SortFixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue sort;
    JS_GetProperty(JS_Protos().arrayPrototype, &sort, "sort");
    // Starting from the callable check makes a missing sort end in the error below.
    bool sorted = JS_IsCallable(&sort);
    for (auto _ : state) {
        // Sorting works in place, so each round fills a new array, untimed; a reused one would
        // arrive already sorted.
        state.PauseTiming();
        ScriptValue array;
        KKObjectBase* a = JS_NewArrayObject(&array, kCount);
        KKObjectBase* store = JS_ElementStoreOf(a);
        for (int32_t i = 0; i < kCount; ++i)
            JS_ElementStorePut(store, static_cast<uint32_t>(i), &f.numbers[static_cast<size_t>(i)]);
        state.ResumeTiming();
        ScriptValue result;
        JS_Call(a, &result, sort.obj, 0, nullptr);
        state.PauseTiming();
        // sort() must return the array it was called on, with no element lost. The &= keeps a
        // failure from any round.
        sorted &= result.obj == a && store->slotCount == kCount && SortFixture::InTextOrder(store->slotArray, kCount);
        state.ResumeTiming();
    }
    if (!sorted) state.SkipWithError("sort() did not leave the numbers in text order");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ArraySortTextOrder)->Unit(benchmark::kMillisecond);

void BM_StdSortTextOrder(benchmark::State& state) {
    SortFixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    bool sorted = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh unsorted copy for each round, made off the clock.
        std::vector<ScriptValue> cells = f.numbers;
        state.ResumeTiming();
        std::sort(cells.begin(), cells.end(), SortFixture::Before);
        state.PauseTiming();
        sorted &= SortFixture::InTextOrder(cells.data(), kCount);
        state.ResumeTiming();
    }
    if (!sorted) state.SkipWithError("std::sort did not leave the numbers in text order");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StdSortTextOrder)->Unit(benchmark::kMillisecond);

} // namespace
