// The first pass of the game file's load by itself: the header chunks, the
// registration of the built-in families (with the high-score table and the
// achievement cache read from the save folder), the code, string and
// variable chunks. The file is read, and everything reset as in a fresh
// process, outside the timing; each iteration's pass must succeed.
#include "bench/GameFileBench.h"
#include "engine/IO/GameData_Link.h"
#include "engine/IO/LoadGame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_LoadFirstPass(benchmark::State& state) {
    kkbench::GameFileInUse game;
    if (game.File().path.empty()) {
        state.SkipWithError(("the game file could not be made: " + game.File().error).c_str());
        return;
    }
    game::InstallCodeTables();
    for (auto _ : state) {
        state.PauseTiming();
        kkbench::ResetAsFreshProcess();
        const bool read = RunnerLoadGame();
        state.ResumeTiming();
        if (!read || !GameData_ReadHeaderChunks()) {
            state.SkipWithError(("the first pass failed: " + GameData_Error()).c_str());
            break;
        }
    }
}
BENCHMARK(BM_LoadFirstPass)->Unit(benchmark::kMicrosecond);

} // namespace
