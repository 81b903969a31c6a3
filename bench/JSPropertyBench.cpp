// Reading and writing an own property of an object-runtime object by name
// (name to slot id, hook look-up, cell) against a std::unordered_map keyed by
// the same slot ids, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Platform/ScriptObjects/GarbageCollector.h"

namespace {

constexpr int kProperties = 16;

struct Fixture {
    KKObjectBase* object = nullptr;
    std::vector<std::string> names;
    std::vector<int32_t> ids;
    std::unordered_map<int32_t, ScriptValue> map;

    Fixture() {
        VarName_Free();
        VarName_SetFormatVersion(17);
        VarName_InstallForObjects();
        GC_Load(false, 32, 32);
        JS_InitPrototypes();
        ScriptValue value;
        object = JS_NewPlainObject(&value);
        for (int i = 0; i < kProperties; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "field%d", i);
            names.push_back(name);
            ScriptValue v;
            ScriptValue_SetReal(&v, i);
            v.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
            JS_DefaultDefineOwnProperty(object, name, &v, false);
            ids.push_back(VarName_SlotId(object, name));
            map[ids.back()] = v;
        }
    }
    ~Fixture() {
        map.clear();
        JS_Protos() = JS_Prototypes{};
        GC_Shutdown();
        GC_Reset();
        GC_ReleaseFreeObjects();
    }
};

void BM_JSOwnPropertyRead(benchmark::State& state) {
    Fixture f;
    ScriptValue out;
    size_t i = 0;
    for (auto _ : state) {
        JS_GetProperty(f.object, &out, f.names[i].c_str());
        benchmark::DoNotOptimize(out.real);
        i = (i + 1) % kProperties;
    }
}
BENCHMARK(BM_JSOwnPropertyRead);

void BM_UnorderedMapRead(benchmark::State& state) {
    Fixture f;
    ScriptValue out;
    size_t i = 0;
    for (auto _ : state) {
        out = f.map.find(f.ids[i])->second;
        benchmark::DoNotOptimize(out.real);
        i = (i + 1) % kProperties;
    }
}
BENCHMARK(BM_UnorderedMapRead);

void BM_JSOwnPropertyWrite(benchmark::State& state) {
    Fixture f;
    ScriptValue v;
    ScriptValue_SetReal(&v, 1.5);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JS_PutProperty(f.object, &v, f.names[i].c_str(), false));
        i = (i + 1) % kProperties;
    }
}
BENCHMARK(BM_JSOwnPropertyWrite);

void BM_UnorderedMapWrite(benchmark::State& state) {
    Fixture f;
    ScriptValue v;
    ScriptValue_SetReal(&v, 1.5);
    size_t i = 0;
    for (auto _ : state) {
        f.map[f.ids[i]] = v;
        benchmark::ClobberMemory();
        i = (i + 1) % kProperties;
    }
}
BENCHMARK(BM_UnorderedMapWrite);

} // namespace
