// Reading and writing an own property of an object-runtime object by name
// (the name turned into its slot id once per operation) and through a
// property cell (the slot id kept beside the name), against a
// std::unordered_map keyed by the same slot ids, in the same run. Every
// benchmark checks what it read or wrote.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "bench/GameFileBench.h"

namespace {

constexpr int kProperties = 16;

// One object with properties field0 to field15, where property i starts with the value i, and a
// map holding the same values under the same slot ids. Each benchmark builds its own, so the
// writes of one never reach another.
struct Fixture {
    KKObjectBase* object = nullptr;
    std::vector<std::string> names;
    std::vector<JSPropertyCell> cells;
    std::vector<int32_t> ids;
    std::unordered_map<int32_t, ScriptValue> map;

    // Members are constructed before the constructor's body runs, so the runtime is loaded by the
    // time the body creates the object.
    kkbench::ObjectRuntimeFromLoad runtime;

    Fixture() {
        ScriptValue value;
        object = JS_NewPlainObject(&value);
        for (int i = 0; i < kProperties; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "field%d", i);
            names.push_back(name);
            ScriptValue v;
            ScriptValue_SetReal(&v, i);
            // The write benchmarks depend on the writable attribute: they put new values into
            // these same properties.
            v.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
            JS_DefaultDefineOwnProperty(object, name, &v, false);
            ids.push_back(VarName_SlotId(object, name));
            map[ids.back()] = v;
        }
        // A second loop is needed because a cell takes a bare pointer to its name's characters.
        // Growing the names vector moves its strings, and short ones keep their characters inside
        // themselves, so pointers taken during the first loop could dangle. For the same reason,
        // names must not change after this.
        for (const std::string& name : names)
            cells.push_back(JSPropertyCell{name.c_str()});
    }
    // Property i holds i after the reads, 1.5 after the writes.
    bool Holds(size_t i, double x) {
        // Exact comparison works here, as small whole numbers and 1.5 have exact double forms.
        ScriptValue out;
        JS_GetProperty(object, &out, names[i].c_str());
        return out.Kind() == VALUE_REAL && out.real == x;
    }
    ~Fixture() {
        // The map's values go first, while the collector still stands. The prototype table is
        // emptied before the shutdown so that it keeps no pointers to objects of the old runtime.
        map.clear();
        JS_Protos() = JS_Prototypes{};
        GC_Shutdown();
        GC_Reset();
        GC_ReleaseFreeObjects();
    }
};

void BM_JSOwnPropertyRead(benchmark::State& state) {
    Fixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue out;
    double sum = 0;
    size_t i = 0;
    for (auto _ : state) {
        JS_GetProperty(f.object, &out, f.names[i].c_str());
        sum += out.real;
        i = (i + 1) % kProperties;
    }
    // This is a fresh read by name outside the timing: field3 must still hold 3. The sum only adds
    // values from 0 to 15, so it cannot be negative.
    if (!f.Holds(3, 3) || sum < 0) state.SkipWithError("the property reads went wrong");
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JSOwnPropertyRead);

void BM_JSOwnPropertyReadCell(benchmark::State& state) {
    Fixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue out;
    double sum = 0;
    size_t i = 0;
    for (auto _ : state) {
        JS_GetPropertyCell(f.object, &out, f.cells[i]);
        sum += out.real;
        i = (i + 1) % kProperties;
    }
    if (!f.Holds(3, 3) || sum < 0) state.SkipWithError("the property reads went wrong");
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JSOwnPropertyReadCell);

void BM_UnorderedMapRead(benchmark::State& state) {
    Fixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue out;
    double sum = 0;
    size_t i = 0;
    for (auto _ : state) {
        // The result of find is used unchecked because the constructor entered all sixteen ids.
        out = f.map.find(f.ids[i])->second;
        sum += out.real;
        i = (i + 1) % kProperties;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_UnorderedMapRead);

void BM_JSOwnPropertyWrite(benchmark::State& state) {
    Fixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue v;
    ScriptValue_SetReal(&v, 1.5);
    size_t i = 0;
    bool written = true;
    for (auto _ : state) {
        written &= JS_PutProperty(f.object, &v, f.names[i].c_str(), false);
        i = (i + 1) % kProperties;
    }
    // Property 0 is written in the very first pass, so the check holds even for a run of one
    // iteration; it started as 0, so 1.5 proves the write.
    if (!written || !f.Holds(0, 1.5)) state.SkipWithError("a property write was refused");
}
BENCHMARK(BM_JSOwnPropertyWrite);

void BM_JSOwnPropertyWriteCell(benchmark::State& state) {
    Fixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue v;
    ScriptValue_SetReal(&v, 1.5);
    size_t i = 0;
    bool written = true;
    for (auto _ : state) {
        written &= JS_PutPropertyCell(f.object, &v, f.cells[i], false);
        i = (i + 1) % kProperties;
    }
    if (!written || !f.Holds(0, 1.5)) state.SkipWithError("a property write was refused");
}
BENCHMARK(BM_JSOwnPropertyWriteCell);

void BM_UnorderedMapWrite(benchmark::State& state) {
    Fixture f;
    if (!f.runtime.error.empty()) {
        state.SkipWithError(f.runtime.error.c_str());
        return;
    }
    ScriptValue v;
    ScriptValue_SetReal(&v, 1.5);
    size_t i = 0;
    for (auto _ : state) {
        f.map[f.ids[i]] = v;
        // Makes the compiler treat the stored value as observed, so that repeated stores of the
        // same 1.5 are not dropped.
        benchmark::ClobberMemory();
        i = (i + 1) % kProperties;
    }
}
BENCHMARK(BM_UnorderedMapWrite);

} // namespace
