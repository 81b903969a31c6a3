// The first pass of the game file's load by itself: the header chunks, the
// registration of the built-in families (with the high-score table and the
// achievement cache read from the save folder), the code, string and
// variable chunks. The file is read, and everything reset as in a fresh
// process, outside the timing; each iteration's pass must succeed.
#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/IO/GameData_Link.h"
#include "Files/IO/LoadGame.h"
#include "Files/Variable/Variable_Table.h"
#include "Win32/WinMain.h"
#include "game/system/code_table.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/gamedata/GameDataGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

DummyConsole g_FirstPassQuiet;
char g_FirstPassGlobal[16];
KKObjectBase* g_FirstPassGlobalObject = nullptr;

void BM_LoadFirstPass(benchmark::State& state) {
    tagIConsole* const saved[3] = {g_DebugConsole, g_ReleaseConsole, g_StartupConsole};
    g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &g_FirstPassQuiet;
    game::InstallCodeTables();
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kk_bench_first_" + std::to_string(getpid()))).string();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/data.win";
    const std::string savedPath = g_Runner.gameFilePath;
    if (!kkgame::BuildGameFile(kkgame::DefaultAssetFolder(), bytes, error) || !kkfixture::WriteFile(path, bytes)) {
        state.SkipWithError(("the game file could not be made: " + error).c_str());
    } else {
        g_Runner.gameFilePath = path;
        const auto freshProcess = [] {
            GameData_Free();
            GameData_EmptyManagers();
            VarName_Free();
            Builtin_Clear();
            BuiltinVar_Clear();
            BuiltinVar_Init();
            GameData_ResetRuntime();
            g_FirstPassGlobalObject = nullptr;
            GameData_Runtime().globalObject = [] { return g_FirstPassGlobalObject; };
            GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
                g_FirstPassGlobalObject = reinterpret_cast<KKObjectBase*>(g_FirstPassGlobal);
            };
            GameData_Runtime().initPrototypes = nullptr;
        };
        for (auto _ : state) {
            state.PauseTiming();
            freshProcess();
            const bool read = RunnerLoadGame();
            state.ResumeTiming();
            if (!read || !GameData_ReadHeaderChunks()) {
                state.SkipWithError(("the first pass failed: " + GameData_Error()).c_str());
                break;
            }
        }
    }
    GameData_Free();
    GameData_EmptyManagers();
    GameData_ResetRuntime();
    VarName_Free();
    Builtin_Clear();
    BuiltinVar_Clear();
    g_Runner.gameFilePath = savedPath;
    std::filesystem::remove_all(folder, ignored);
    g_DebugConsole = saved[0];
    g_ReleaseConsole = saved[1];
    g_StartupConsole = saved[2];
}
BENCHMARK(BM_LoadFirstPass)->Unit(benchmark::kMicrosecond);

} // namespace
