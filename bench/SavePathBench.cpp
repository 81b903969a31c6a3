// Mapping a file name into the save folder, as every start does twice (the
// high-score table and the achievement cache) and every file built-in does
// once: against a save folder not made yet (arg 0, a first start) and an
// existing one (arg 1).
#include "engine/Support/LoadSave.h"
#include "engine/Runner/RunnerProcess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_MapSaveName(benchmark::State& state) {
    const std::string savedProject = g_Runner.projectName;
    const std::string savedGame = g_Runner.gameFilePath;
    const char* home = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = home != nullptr ? home : "";
    const std::string area = std::filesystem::temp_directory_path().string() + "/kk_bench_map_" +
                             std::to_string(getpid());
    std::error_code ignored;
    std::filesystem::create_directories(area + "/game", ignored);
    setenv("XDG_DATA_HOME", area.c_str(), 1);
    g_Runner.projectName = "MapBench";
    g_Runner.gameFilePath = area + "/game/data.win";
    Runner_ResetSavePrePend();
    if (state.range(0) != 0) std::filesystem::create_directories(area + "/MapBench", ignored);
    const std::string expected = area + "/MapBench/hiscore.dat";
    for (auto _ : state) {
        std::string path;
        LoadSave_SavePath(path, "hiscore.dat");
        if (path != expected) {
            state.SkipWithError(("the name was mapped to \"" + path + "\"").c_str());
            break;
        }
        benchmark::DoNotOptimize(path.data());
    }
    g_Runner.projectName = savedProject;
    g_Runner.gameFilePath = savedGame;
    if (home != nullptr)
        setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    Runner_ResetSavePrePend();
    std::filesystem::remove_all(area, ignored);
}
BENCHMARK(BM_MapSaveName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
