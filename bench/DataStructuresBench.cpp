// The busiest list and map paths with 100,000 entries, each beside the
// standard container that does the same work: ds_list_add and
// ds_list_find_value against std::vector, ds_map_set and ds_map_find_value
// against std::unordered_map. The built-ins go through the built-in call
// path, as compiled game code calls them. Maps keep their default 256
// buckets, which never grow: the map figures show the cost of that design.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Data_Structures.h"

namespace {

constexpr int kEntries = 100000;

int32_t IndexOf(const char* name) {
    if (Builtin_FindByName("ds_list_create") < 0) DS_RegisterBuiltins();
    return Builtin_FindByName(name);
}

// Calls one built-in with reals and answers the result's real.
class Caller {
public:
    explicit Caller(const char* name) : m_index(IndexOf(name)) {}
    double operator()(std::initializer_list<double> values) {
        ScriptValue args[3];
        ScriptValue* pointers[3];
        int argc = 0;
        for (double v : values) {
            ScriptValue_SetReal(&args[argc], v);
            pointers[argc] = &args[argc];
            ++argc;
        }
        Builtin_CallByIndex(nullptr, nullptr, m_result, argc, m_index, pointers);
        return m_result.real;
    }

private:
    int32_t m_index;
    ScriptValue m_result;
};

double Key(int i) {
    return i * 3.0 + 0.5;
}

} // namespace

static void BM_DsListAdd(benchmark::State& state) {
    Caller create("ds_list_create"), add("ds_list_add"), destroy("ds_list_destroy");
    for (auto _ : state) {
        const double list = create({});
        for (int i = 0; i < kEntries; ++i)
            add({list, static_cast<double>(i)});
        destroy({list});
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DsListAdd)->Unit(benchmark::kMillisecond);

static void BM_VectorPushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<ScriptValue> vector;
        for (int i = 0; i < kEntries; ++i) {
            ScriptValue v;
            ScriptValue_SetReal(&v, i);
            vector.push_back(v);
        }
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_VectorPushBack)->Unit(benchmark::kMillisecond);

static void BM_DsListFindValue(benchmark::State& state) {
    Caller create("ds_list_create"), add("ds_list_add"), find("ds_list_find_value"), destroy("ds_list_destroy");
    const double list = create({});
    for (int i = 0; i < kEntries; ++i)
        add({list, static_cast<double>(i)});
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kEntries; ++i)
            sum += find({list, static_cast<double>((i * 7919) % kEntries)});
        benchmark::DoNotOptimize(sum);
    }
    destroy({list});
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DsListFindValue)->Unit(benchmark::kMillisecond);

static void BM_VectorIndex(benchmark::State& state) {
    std::vector<ScriptValue> vector(kEntries);
    for (int i = 0; i < kEntries; ++i)
        ScriptValue_SetReal(&vector[static_cast<size_t>(i)], i);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kEntries; ++i) {
            ScriptValue v = vector[static_cast<size_t>((i * 7919) % kEntries)];
            sum += v.real;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_VectorIndex)->Unit(benchmark::kMillisecond);

static void BM_DsMapSet(benchmark::State& state) {
    Caller create("ds_map_create"), set("ds_map_set"), destroy("ds_map_destroy");
    for (auto _ : state) {
        const double map = create({});
        for (int i = 0; i < kEntries; ++i)
            set({map, Key(i), static_cast<double>(i)});
        destroy({map});
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DsMapSet)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapSet(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<double, double> map;
        for (int i = 0; i < kEntries; ++i)
            map[Key(i)] = i;
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_UnorderedMapSet)->Unit(benchmark::kMillisecond);

static void BM_DsMapFindValue(benchmark::State& state) {
    Caller create("ds_map_create"), set("ds_map_set"), find("ds_map_find_value"), destroy("ds_map_destroy");
    const double map = create({});
    for (int i = 0; i < kEntries; ++i)
        set({map, Key(i), static_cast<double>(i)});
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kEntries; ++i)
            sum += find({map, Key((i * 7919) % kEntries)});
        benchmark::DoNotOptimize(sum);
    }
    destroy({map});
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DsMapFindValue)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapFind(benchmark::State& state) {
    std::unordered_map<double, double> map;
    for (int i = 0; i < kEntries; ++i)
        map[Key(i)] = i;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kEntries; ++i)
            sum += map.find(Key((i * 7919) % kEntries))->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);
