// The random generator and CRC-32 per call / per byte.
#include "engine/Base/Common.h"
#include "engine/Base/Crc32.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_RandomNext(benchmark::State& state) {
    // A fixed seed makes each run draw the same sequence.
    Random_SetSeed(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Random_Next());
}
BENCHMARK(BM_RandomNext);

void BM_Crc32Buffer(benchmark::State& state) {
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
    // DoNotOptimize keeps the compiler from dropping a checksum nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32_Buffer(data.data(), static_cast<int>(data.size())));
    // Rounds times the buffer size, 4,096 here, turns the time into bytes per second.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32Buffer)->Arg(4096);

} // namespace
