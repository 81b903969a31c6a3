// The busiest list, map and grid paths, each beside the standard container
// that does the same work, in the same run: ds_list_add and
// ds_list_find_value against std::vector, ds_map_set and ds_map_find_value
// against std::unordered_map at 1,000 to 1,000,000 keys (the per-key time
// must stay flat) and beside a bare probe that shows what the memory alone
// costs at those sizes, ds_grid_get and ds_grid_set against a vector of cells.
// The built-ins are called through call cells, as compiled game code calls
// them. Each benchmark checks what it read, so a path that fails (a missing
// structure, a lost key) stops the benchmark instead of timing the error.
#include <benchmark/benchmark.h>

#include "bench/BenchSmoke.h"

#include <bit>
#include <unordered_map>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_Map.h"

namespace {

constexpr int kEntries = 100000;

void EnsureRegistered() {
    if (Builtin_FindByName("ds_list_create") < 0) DS_RegisterBuiltins();
}

// A built-in's call cell, resolved once.
class Cell {
public:
    explicit Cell(const char* name) : m_cell{name, (EnsureRegistered(), Builtin_FindByName(name))} {}
    template <typename... Args> ScriptValue operator()(const Args&... args) const {
        return vsl::Call(nullptr, nullptr, m_cell, args...);
    }

private:
    BuiltinCell m_cell;
};

ScriptValue R(double x) {
    return vsl::Real(x);
}

double Key(int i) {
    return i * 3.0 + 0.5;
}

// i-th position of a walk that visits 0..n-1 in a scattered order.
int Scattered(int i, int n) {
    return static_cast<int>((static_cast<int64_t>(i) * 7919) % n);
}

// Times reads of the entries 0..n-1 in the scattered order: read(k) answers
// the number entry k holds, which is k, so a wrong sum (a missed key, a
// wrong element) stops the benchmark with the error.
template <typename Read>
void TimeScatteredReads(benchmark::State& state, int n, Read read, const char* error) {
    double expected = 0;
    for (int i = 0; i < n; ++i)
        expected += Scattered(i, n);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += read(Scattered(i, n));
        if (sum != expected) state.SkipWithError(error);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

static void BM_DsListAdd(benchmark::State& state) {
    Cell create("ds_list_create"), add("ds_list_add"), size("ds_list_size"), destroy("ds_list_destroy");
    for (auto _ : state) {
        const ScriptValue list = create();
        for (int i = 0; i < kEntries; ++i)
            add(list, R(i));
        if (size(list).real != kEntries) state.SkipWithError("the list lost elements");
        destroy(list);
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
    Cell create("ds_list_create"), add("ds_list_add"), find("ds_list_find_value"), destroy("ds_list_destroy");
    const ScriptValue list = create();
    for (int i = 0; i < kEntries; ++i)
        add(list, R(i));
    TimeScatteredReads(
        state, kEntries, [&](int k) { return find(list, R(k)).real; },
        "ds_list_find_value read the wrong elements");
    destroy(list);
}
BENCHMARK(BM_DsListFindValue)->Unit(benchmark::kMillisecond);

static void BM_VectorIndex(benchmark::State& state) {
    std::vector<ScriptValue> vector(kEntries);
    for (int i = 0; i < kEntries; ++i)
        ScriptValue_SetReal(&vector[static_cast<size_t>(i)], i);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kEntries; ++i) {
            ScriptValue v = vector[static_cast<size_t>(Scattered(i, kEntries))];
            sum += v.real;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_VectorIndex)->Unit(benchmark::kMillisecond);

// Maps: the argument is the number of keys.
static void BM_DsMapSet(benchmark::State& state) {
    const int n = static_cast<int>(Bench_Size(state.range(0), 1000));
    Cell create("ds_map_create"), set("ds_map_set"), size("ds_map_size"), destroy("ds_map_destroy");
    for (auto _ : state) {
        const ScriptValue map = create();
        for (int i = 0; i < n; ++i)
            set(map, R(Key(i)), R(i));
        if (size(map).real != n) state.SkipWithError("the map lost keys");
        destroy(map);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DsMapSet)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapSet(benchmark::State& state) {
    const int n = static_cast<int>(Bench_Size(state.range(0), 1000));
    for (auto _ : state) {
        std::unordered_map<double, double> map;
        for (int i = 0; i < n; ++i)
            map[Key(i)] = i;
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnorderedMapSet)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_DsMapFindValue(benchmark::State& state) {
    const int n = static_cast<int>(Bench_Size(state.range(0), 1000));
    Cell create("ds_map_create"), set("ds_map_set"), find("ds_map_find_value"), destroy("ds_map_destroy");
    const ScriptValue map = create();
    for (int i = 0; i < n; ++i)
        set(map, R(Key(i)), R(i));
    TimeScatteredReads(
        state, n, [&](int k) { return find(map, R(Key(k))).real; }, "ds_map_find_value missed keys");
    destroy(map);
}
BENCHMARK(BM_DsMapFindValue)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapFind(benchmark::State& state) {
    const int n = static_cast<int>(Bench_Size(state.range(0), 1000));
    std::unordered_map<double, double> map;
    for (int i = 0; i < n; ++i)
        map[Key(i)] = i;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += map.find(Key(Scattered(i, n)))->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnorderedMapFind)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The floor under any hash map here: a bare open-addressing probe over the
// same keys in the same scattered order, one 64-byte line per key as the
// map keeps them, the map's own hash, inlined, with no call and no lock.
// What this loses per key from 1,000 to 1,000,000 keys is what the memory
// costs once the table leaves the caches, not what the map does.
static void BM_BareProbeFind(benchmark::State& state) {
    const int n = static_cast<int>(Bench_Size(state.range(0), 1000));
    struct alignas(64) Line {
        double key;
        double value;
        uint32_t hash;
        uint32_t used;
    };
    uint32_t capacity = 8;
    while (static_cast<uint64_t>(n) * 5 > uint64_t{capacity} * 4)
        capacity *= 2;
    const uint32_t mask = capacity - 1;
    const uint32_t shift = 32 - static_cast<uint32_t>(std::countr_zero(capacity));
    std::vector<Line> table(capacity);
    auto home = [shift](uint32_t hash) { return (hash * 0x9E3779B9u) >> shift; };
    for (int i = 0; i < n; ++i) {
        const uint32_t hash = DsMap_KeyHash(R(Key(i)));
        uint32_t at = home(hash);
        while (table[at].used != 0)
            at = (at + 1) & mask;
        table[at] = Line{Key(i), static_cast<double>(i), hash, 1};
    }
    auto find = [&](double key) {
        const uint32_t hash = DsMap_KeyHash(R(key));
        for (uint32_t at = home(hash);; at = (at + 1) & mask) {
            const Line& line = table[at];
            if (line.used == 0) return -1.0;
            if (line.hash == hash && line.key == key) return line.value;
        }
    };
    TimeScatteredReads(
        state, n, [&](int k) { return find(Key(k)); }, "the bare probe missed keys");
}
BENCHMARK(BM_BareProbeFind)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Grids of 400 x 250 cells, visited in a scattered order.
constexpr int kGridWidth = 400;
constexpr int kGridHeight = 250;
constexpr int kCells = kGridWidth * kGridHeight;

static void BM_DsGridSet(benchmark::State& state) {
    Cell create("ds_grid_create"), set("ds_grid_set"), get("ds_grid_get"), destroy("ds_grid_destroy");
    const ScriptValue grid = create(R(kGridWidth), R(kGridHeight));
    for (auto _ : state) {
        for (int i = 0; i < kCells; ++i) {
            const int cell = Scattered(i, kCells);
            set(grid, R(cell % kGridWidth), R(cell / kGridWidth), R(i));
        }
        const int last = Scattered(kCells - 1, kCells);
        if (get(grid, R(last % kGridWidth), R(last / kGridWidth)).real != kCells - 1)
            state.SkipWithError("ds_grid_set wrote the wrong cells");
    }
    destroy(grid);
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_DsGridSet)->Unit(benchmark::kMillisecond);

static void BM_DsGridGet(benchmark::State& state) {
    Cell create("ds_grid_create"), set("ds_grid_set"), get("ds_grid_get"), destroy("ds_grid_destroy");
    const ScriptValue grid = create(R(kGridWidth), R(kGridHeight));
    for (int y = 0; y < kGridHeight; ++y)
        for (int x = 0; x < kGridWidth; ++x)
            set(grid, R(x), R(y), R(x + y * kGridWidth));
    TimeScatteredReads(
        state, kCells, [&](int cell) { return get(grid, R(cell % kGridWidth), R(cell / kGridWidth)).real; },
        "ds_grid_get read the wrong cells");
    destroy(grid);
}
BENCHMARK(BM_DsGridGet)->Unit(benchmark::kMillisecond);

// The same walks over a vector of cells indexed x + y * width.
static void BM_VectorCellSet(benchmark::State& state) {
    std::vector<ScriptValue> cells(kCells);
    for (auto _ : state) {
        for (int i = 0; i < kCells; ++i) {
            const int cell = Scattered(i, kCells);
            const int x = cell % kGridWidth, y = cell / kGridWidth;
            cells[static_cast<size_t>(x + y * kGridWidth)] = R(i);
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_VectorCellSet)->Unit(benchmark::kMillisecond);

static void BM_VectorCellGet(benchmark::State& state) {
    std::vector<ScriptValue> cells(kCells);
    for (int i = 0; i < kCells; ++i)
        cells[static_cast<size_t>(i)] = R(i);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kCells; ++i) {
            const int cell = Scattered(i, kCells);
            const int x = cell % kGridWidth, y = cell / kGridWidth;
            ScriptValue v = cells[static_cast<size_t>(x + y * kGridWidth)];
            sum += v.real;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_VectorCellGet)->Unit(benchmark::kMillisecond);
