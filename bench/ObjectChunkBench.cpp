// The object chunk (OBJT) of the game's own generated data file read by
// itself, as the load's second pass reads it: every object definition, its
// event lists and handler records, then the table prepared (parents
// linked, handlers inherited, collision handlers linked). The file is made
// once and read through the load's first pass (so the code entries the
// handlers bind to are there); the objects of the previous iteration are
// given back outside the timing, as a fresh load finds none. Each read must
// succeed.
#include "Files/Base/Console.h"
#include "Files/Base/DataImage.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/IO/GameData_Header.h"
#include "Files/IO/GameData_Link.h"
#include "Files/IO/LoadGame.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_Manager.h"
#include "Files/Variable/Variable_Table.h"
#include "Win32/WinMain.h"
#include "game/system/code_table.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/gamedata/GameDataGenerator.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

DummyConsole g_ObjectChunkQuiet;
char g_ObjectChunkGlobal[16];
KKObjectBase* g_ObjectChunkGlobalObject = nullptr;

// The payload offset and length of the image's OBJT chunk; false when the
// container holds none.
bool FindObjectChunk(const uint8_t* bytes, size_t size, uint32_t* payload, uint32_t* length) {
    uint32_t at = 8;
    while (static_cast<uint64_t>(at) + 8 <= size) {
        uint32_t chunkLength = 0;
        std::memcpy(&chunkLength, bytes + at + 4, 4);
        if (static_cast<uint64_t>(at) + 8 + chunkLength > size) return false;
        if (std::memcmp(bytes + at, "OBJT", 4) == 0) {
            *payload = at + 8;
            *length = chunkLength;
            return true;
        }
        at += 8 + chunkLength;
    }
    return false;
}

void BM_ReadObjectChunk(benchmark::State& state) {
    tagIConsole* const saved[3] = {g_DebugConsole, g_ReleaseConsole, g_StartupConsole};
    g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &g_ObjectChunkQuiet;
    game::InstallCodeTables();
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kk_bench_objt_" + std::to_string(getpid()))).string();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/data.win";
    const std::string savedPath = g_Runner.gameFilePath;
    const auto freshProcess = [] {
        GameData_Free();
        GameData_EmptyManagers();
        VarName_Free();
        Builtin_Clear();
        BuiltinVar_Clear();
        BuiltinVar_Init();
        GameData_ResetRuntime();
        g_ObjectChunkGlobalObject = nullptr;
        GameData_Runtime().globalObject = [] { return g_ObjectChunkGlobalObject; };
        GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
            g_ObjectChunkGlobalObject = reinterpret_cast<KKObjectBase*>(g_ObjectChunkGlobal);
        };
        GameData_Runtime().initPrototypes = nullptr;
    };
    uint32_t payload = 0, length = 0;
    if (!kkgame::BuildGameFile(kkgame::DefaultAssetFolder(), bytes, error) || !kkfixture::WriteFile(path, bytes)) {
        state.SkipWithError(("the game file could not be made: " + error).c_str());
    } else if (g_Runner.gameFilePath = path, freshProcess(), !RunnerLoadGame() || !GameData_ReadHeaderChunks()) {
        state.SkipWithError(("the first pass failed: " + GameData_Error()).c_str());
    } else if (!FindObjectChunk(g_GameData.image.data(), g_GameData.image.size(), &payload, &length)) {
        state.SkipWithError("the game file has no object chunk");
    } else {
        const DataImage image{g_GameData.image.data(), g_GameData.image.size()};
        const int32_t version = g_GameHeader.formatVersion;
        for (auto _ : state) {
            state.PauseTiming();
            ObjectLists_Free();
            Objects_Free();
            Objects_Init();
            state.ResumeTiming();
            if (!Objects_LoadChunk(payload, length, image, version, &error)) {
                state.SkipWithError(("the object chunk did not read: " + error).c_str());
                break;
            }
        }
        state.counters["objects"] = static_cast<double>(Objects_Count());
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
    }
    ObjectLists_Free();
    freshProcess();
    VarName_Free();
    Builtin_Clear();
    BuiltinVar_Clear();
    g_Runner.gameFilePath = savedPath;
    std::filesystem::remove_all(folder, ignored);
    g_DebugConsole = saved[0];
    g_ReleaseConsole = saved[1];
    g_StartupConsole = saved[2];
}
BENCHMARK(BM_ReadObjectChunk)->Unit(benchmark::kMicrosecond);

} // namespace
