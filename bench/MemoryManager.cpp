// Small-block allocation through the pools against the system heap, in the
// same run: one allocate and release at a time (16 to 512 bytes from the
// pools, 4,096 from the heap behind both), the same from four threads at
// once (each thread's own cache, so the rate should grow with the threads),
// and many live blocks over many pages, released in allocation order.
#include "base/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void BM_PoolAllocateRelease(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    void* first = MemoryManager::Allocate(size, __FILE__, __LINE__, false);
    if (first == nullptr || MemoryManager::IsPoolBlock(first) != (size <= 512)) {
        state.SkipWithError("the block did not come from where it should");
        MemoryManager::Release(first);
        return;
    }
    MemoryManager::Release(first);
    for (auto _ : state) {
        void* p = MemoryManager::Allocate(size, __FILE__, __LINE__, false);
        benchmark::DoNotOptimize(p);
        MemoryManager::Release(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolAllocateRelease)->Arg(16)->Arg(128)->Arg(512)->Arg(4096)->ThreadRange(1, 4)->UseRealTime();

void BM_SystemMallocFree(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SystemMallocFree)->Arg(16)->Arg(128)->Arg(512)->Arg(4096)->ThreadRange(1, 4)->UseRealTime();

// Many live blocks spread over many pages, released in allocation order.
void BM_PoolChurn(benchmark::State& state) {
    std::vector<void*> blocks(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = MemoryManager::Allocate(8 + (i * 40) % 500, __FILE__, __LINE__, false);
        bool all = true;
        for (void* p : blocks) {
            all &= p != nullptr;
            MemoryManager::Release(p);
        }
        if (!all) state.SkipWithError("an allocation failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolChurn)->Arg(100000);

} // namespace
