// A whole map walk (ds_map_find_first, then ds_map_find_next until the end)
// through the built-in call path as game code takes it, at 50,000 to 400,000 keys, half
// reals and half texts of the same numbers, beside the walk of a
// std::unordered_map of as many keys. The walk must cost the same per key
// at every size: twice the keys, about twice the time. A walk that does not
// visit every key exactly once fails the benchmark.
#include <benchmark/benchmark.h>

#include "bench/BenchSmoke.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures.h"

namespace {

// A built-in called as compiled game code calls it: by its index, with
// pointers to the caller's own values and a result kept from call to call,
// nothing allocated per call.
class Call {
public:
    explicit Call(const char* name) {
        if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
        m_index = Builtin_FindByName(name);
    }
    template <typename... Values> const ScriptValue& operator()(const Values&... values) {
        ScriptValue* pointers[] = {const_cast<ScriptValue*>(&values)..., nullptr};
        Builtin_CallByIndex(nullptr, nullptr, m_result, static_cast<int>(sizeof...(values)), m_index, pointers);
        return m_result;
    }

private:
    int32_t m_index = -1;
    ScriptValue m_result;
};

ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

ScriptValue Text(const std::string& text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text.c_str());
    return v;
}

} // namespace

static void BM_DsMapWalk(benchmark::State& state) {
    const int64_t keys = Bench_Size(state.range(0), 2000);
    Call create("ds_map_create"), add("ds_map_add"), first("ds_map_find_first"), next("ds_map_find_next"),
        destroy("ds_map_destroy");
    const ScriptValue map = Real(create().real), zero = Real(0);
    for (int64_t i = 0; i < keys / 2; ++i) {
        add(map, Real(static_cast<double>(i)), zero);
        add(map, Text(std::to_string(i)), zero);
    }
    for (auto _ : state) {
        int64_t visited = 0;
        ScriptValue key = first(map);
        while (key.Kind() != VALUE_UNDEFINED && visited <= keys) {
            ++visited;
            key = next(map, key);
        }
        if (visited != keys) {
            state.SkipWithError("the walk did not visit every key exactly once");
            break;
        }
    }
    destroy(map);
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_DsMapWalk)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapWalk(benchmark::State& state) {
    const int64_t keys = Bench_Size(state.range(0), 2000);
    std::unordered_map<std::string, double> map;
    for (int64_t i = 0; i < keys; ++i)
        map.emplace(std::to_string(i), 0.0);
    for (auto _ : state) {
        int64_t visited = 0;
        for (const auto& entry : map) {
            benchmark::DoNotOptimize(entry.second);
            ++visited;
        }
        if (visited != keys) {
            state.SkipWithError("the walk did not visit every key");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_UnorderedMapWalk)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
