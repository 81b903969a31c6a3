// Cost of the hot value paths: copying and releasing a shared string, and
// filling an array from index 0 upward (exact growth reallocates the row on
// every write).
#include "engine/Code/ScriptValue.h"

#include <benchmark/benchmark.h>

// Each benchmark times one value operation in a loop, then checks reference counts or the row's
// length, so a run whose result is wrong is reported as an error and not as a time.
static void BM_StringCopyRelease(benchmark::State& state) {
    ScriptValue source;
    ScriptValue_SetString(&source, "a string shared by many values");
    for (auto _ : state) {
        ScriptValue copy(source);
        benchmark::DoNotOptimize(copy.str);
        ScriptValue_Free(&copy);
    }
    // Each copy raised the count and its free lowered it, so only the source's own reference may
    // remain.
    if (source.str->refCount != 1) state.SkipWithError("a copy kept its reference");
}
BENCHMARK(BM_StringCopyRelease);

static void BM_StringAssign(benchmark::State& state) {
    ScriptValue a;
    ScriptValue b;
    ScriptValue_SetString(&a, "first");
    ScriptValue_SetString(&b, "second");
    ScriptValue target;
    for (auto _ : state) {
        // Alternating two strings makes each assignment after the first release one string and
        // take the other.
        target = a;
        target = b;
        benchmark::DoNotOptimize(target.str);
    }
    // The last assignment leaves the target sharing b's string, so a's count must be back to 1.
    if (target.str != b.str || a.str->refCount != 1) state.SkipWithError("an assignment lost a reference");
}
BENCHMARK(BM_StringAssign);

static void BM_ArrayFill1001(benchmark::State& state) {
    for (auto _ : state) {
        ScriptValue array;
        // The bound is inclusive: indices 0 to 1000 make the 1001 elements checked below.
        for (int32_t i = 0; i <= 1000; ++i)
            ScriptValue_SetReal(ScriptArray_ElementForWrite(&array, i), i);
        benchmark::DoNotOptimize(array.arr);
        if (array.arr == nullptr || array.arr->rows[0].count != 1001) state.SkipWithError("the array was not filled");
        // Freed inside the timed loop, so its cost counts too.
        ScriptValue_Free(&array);
    }
    state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_ArrayFill1001);

// The same fill, but passing a reused element through ScriptValue_SetIndexed instead of writing
// into the slot directly.
static void BM_ArrayFill1001Indexed(benchmark::State& state) {
    ScriptValue element;
    for (auto _ : state) {
        ScriptValue array;
        for (int32_t i = 0; i <= 1000; ++i) {
            ScriptValue_SetReal(&element, i);
            ScriptValue_SetIndexed(&array, &element, i);
        }
        benchmark::DoNotOptimize(array.arr);
        if (array.arr == nullptr || array.arr->rows[0].count != 1001) state.SkipWithError("the array was not filled");
        ScriptValue_Free(&array);
    }
    // Counts element writes, so the rate compares directly with the fill above.
    state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_ArrayFill1001Indexed);
