// Small-block allocation through the pools against the system heap, and a
// pooled pointer's owner lookup (a binary search over the page registry).
#include "Platform/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void BM_PoolAllocateRelease(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = MemoryManager::Allocate(size, __FILE__, __LINE__, false);
        benchmark::DoNotOptimize(p);
        MemoryManager::Release(p);
    }
}
BENCHMARK(BM_PoolAllocateRelease)->Arg(16)->Arg(128)->Arg(512)->Arg(4096);

void BM_SystemMallocFree(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_SystemMallocFree)->Arg(16)->Arg(128)->Arg(512)->Arg(4096);

// Many live blocks spread over many pages, released in allocation order.
void BM_PoolChurn(benchmark::State& state) {
    std::vector<void*> blocks(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = MemoryManager::Allocate(8 + (i * 40) % 500, __FILE__, __LINE__, false);
        for (void* p : blocks)
            MemoryManager::Release(p);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolChurn)->Arg(100000);

} // namespace
