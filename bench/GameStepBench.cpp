// One game step of a room with 1,000 instances that each have a Step
// handler: the cost of walking the passes and dispatching per instance.
#include <benchmark/benchmark.h>

#include "engine/Run/GameStep.h"
#include "support/GameHarness.h"

namespace {

void BM_GameStep_ThousandStepHandlers(benchmark::State& state) {
    GameHarness game;
    const int32_t object = game.Object("oBusy");
    int64_t calls = 0;
    game.On(object, 3, 0, [&calls](CInstance*, CInstance*) { ++calls; });
    const int32_t room = game.Room("rBusy");
    for (int32_t i = 0; i < 1000; ++i)
        game.Place(room, object, i % 640, i / 640);
    game.Start();
    for (auto _ : state)
        game.Frame();
    if (calls != 1000 * state.iterations()) state.SkipWithError("not every step handler ran");
    state.counters["instances/s"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_GameStep_ThousandStepHandlers);

} // namespace
