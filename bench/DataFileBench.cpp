// Loading data files, each iteration a whole load that must succeed (a load
// that fails stops the benchmark with the loader's message):
//  - the game's own generated data file, read from disk and through both
//    chunk passes with every chunk reader, beside the time of only reading
//    the same file into memory;
//  - a fixture of this game's size (1,815 code entries, 56 scripts, 2,507
//    variable names and 169 built-in calls), and the same with 2, 4 and 8
//    times the names, to show the binding of names costs time linear in
//    their number.
#include "bench/GameFileBench.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/GameData_Link.h"
#include "engine/IO/LoadGame.h"
#include "engine/Runner/StartUp.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/Runner/RunnerProcess.h"
#include "game/system/code_table.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/gamedata/GameDataGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kkbench::GameFile;
using kkbench::GameFileOnDisk;
using kkbench::QuietConsoles;
using kkbench::UseInertGlobalObject;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    const bool read = size > 0 && std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return read;
}

// The peer: the file read into memory, as the load's first step reads it.
void BM_ReadGameFile(benchmark::State& state) {
    const GameFileOnDisk& file = GameFile();
    if (file.path.empty()) {
        state.SkipWithError(file.error.c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<uint8_t> image;
        if (!ReadWholeFile(file.path, image) || image.size() != file.size) {
            state.SkipWithError("the game file could not be read");
            break;
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size));
}
BENCHMARK(BM_ReadGameFile)->Unit(benchmark::kMicrosecond);

// The load as start-up does it: the file found and read, the first pass
// (header, built-in families, code, strings, variables), the second pass
// (every chunk into its reader) and the binding of the game code's names.
void BM_LoadGameFile(benchmark::State& state) {
    kkbench::GameFileInUse game;
    if (game.File().path.empty()) {
        state.SkipWithError(game.File().error.c_str());
        return;
    }
    game::InstallCodeTables();
    // Each load starts as in a fresh process, with no resources of an
    // earlier load left to give back.
    kkbench::ResetAsFreshProcess();
    for (auto _ : state) {
        const bool loaded = RunnerLoadGame() && GameData_ReadHeaderChunks() &&
                            (Runner_RegisterChunkReaders(), GameData_ProcessChunks());
        if (!loaded) {
            state.SkipWithError(("the game file did not load: " + GameData_Error()).c_str());
            break;
        }
        state.PauseTiming();
        kkbench::ResetAsFreshProcess();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(game.File().size));
}
BENCHMARK(BM_LoadGameFile)->Unit(benchmark::kMicrosecond);

// The built-in families registered as a game start does, after the table
// was emptied: the second and later starts of a process find the kept set.
void BM_RegisterBuiltinFamilies(benchmark::State& state) {
    QuietConsoles quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Builtin_Clear();
        state.ResumeTiming();
        Runner_RegisterBuiltinFamilies();
        if (Builtin_Count() < 1000) {
            state.SkipWithError("the built-in families registered too little");
            break;
        }
    }
    state.counters["builtins"] = static_cast<double>(Builtin_Count());
    Builtin_Clear();
}
BENCHMARK(BM_RegisterBuiltinFamilies)->Unit(benchmark::kMicrosecond);

// The game's link table bound as a load binds it (the slot lists, then
// every cell's id), its cells unbound and the name tables empty before each
// iteration, as in a fresh process.
void BM_BindGameNames(benchmark::State& state) {
    QuietConsoles quiet;
    game::InstallCodeTables();
    Builtin_Clear();
    Runner_RegisterBuiltinFamilies();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    CompiledCodeInfo info{};
    CompiledCodeInfo_Get(&info);
    int32_t cells = 0;
    for (VarCell** cell = info.variables; *cell != nullptr; ++cell)
        ++cells;
    for (auto _ : state) {
        state.PauseTiming();
        VarName_Free();
        for (VarCell** cell = info.variables; *cell != nullptr; ++cell)
            (*cell)->id = -1;
        for (BuiltinCell** cell = info.builtins; *cell != nullptr; ++cell)
            (*cell)->index = -1;
        state.ResumeTiming();
        CompiledCode_BindVariables(&info);
        CompiledCode_ResolveNames(&info);
        if (info.globalVariableCount <= 0 || info.variables[info.globalVariableCount - 1]->id < kUserVarBase ||
            info.builtins[0] == nullptr || info.builtins[0]->index < 0) {
            state.SkipWithError("the game's names were not bound");
            break;
        }
    }
    state.counters["cells"] = static_cast<double>(cells);
    VarName_Free();
    Builtin_Clear();
    BuiltinVar_Clear();
}
BENCHMARK(BM_BindGameNames)->Unit(benchmark::kMicrosecond);

// --- fixtures of the game's size, and larger ------------------------------------------

// A data file and a link table with scale times the game's names.
struct GameSized {
    std::vector<uint8_t> image;
    std::vector<std::string> variableNames;
    std::vector<VarCell> variables;
    std::vector<VarCell*> variableList;
    std::vector<std::string> callNames;
    std::vector<BuiltinCell> calls;
    std::vector<BuiltinCell*> callList;
    std::vector<std::string> codeNames;
    std::vector<CompiledFunction> functions;
    CompiledCodeTables tables{};
    int32_t builtinCount = 0;

    explicit GameSized(int scale) {
        kkfixture::Description d;
        for (int i = 0; i < 1815; ++i)
            d.code.push_back("vsl_Object_o" + std::to_string(i) + "_Step_0");
        for (int i = 0; i < 56; ++i)
            d.scripts.push_back({"scr_" + std::to_string(i), i});
        kkfixture::Room room;
        room.name = "room_0";
        d.rooms.push_back(room);
        d.header.roomOrder.assign(213, 0);
        const int variableCount = 2507 * scale;
        for (int i = 0; i < variableCount; ++i)
            variableNames.push_back("var_" + std::to_string(i));
        image = kkfixture::Build(d);
        for (const std::string& n : variableNames)
            variables.push_back({n.c_str(), 0});
        for (VarCell& v : variables)
            variableList.push_back(&v);
        variableList.push_back(nullptr);
        for (int i = 0; i < 169 * scale; ++i)
            callNames.push_back("builtin_" + std::to_string(i * 7));
        for (const std::string& n : callNames)
            calls.push_back({n.c_str(), 0});
        for (BuiltinCell& c : calls)
            callList.push_back(&c);
        callList.push_back(nullptr);
        codeNames = d.code;
        for (const std::string& n : codeNames)
            functions.push_back({n.c_str(), nullptr});
        builtinCount = 3000 * scale;
        tables = CompiledCodeTables{variableList.data(),
                                    callList.data(),
                                    functions.data(),
                                    static_cast<int32_t>(functions.size()),
                                    variableCount,
                                    nullptr};
    }
};

void NoBuiltin(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

// Both chunk passes over the fixture, with the link table's names bound.
// The argument scales the names: variables, built-in calls and the
// built-in table they are found in.
void BM_LoadGameSizedDataFile(benchmark::State& state) {
    GameSized game(static_cast<int>(state.range(0)));
    QuietConsoles quiet;
    GameData_SetBuiltinRegistration([] {});
    Runner_RegisterChunkReaders();
    CompiledCode_Install(&game.tables);
    Builtin_Clear();
    for (int i = 0; i < game.builtinCount; ++i)
        Builtin_Register(("builtin_" + std::to_string(i)).c_str(), NoBuiltin, -1);
    BuiltinVar_Init();
    static CompiledCodeInfo info;
    CompiledCodeInfo_Get(&info);
    for (auto _ : state) {
        state.PauseTiming();
        GameData_ResetRuntime();
        VarName_Free();
        UseInertGlobalObject();
        g_GameData.image.assign(game.image.data(), game.image.data() + game.image.size());
        GameData_ClearError();
        CompiledCode_SetInfo(&info);
        state.ResumeTiming();
        const bool loaded = GameData_ReadHeaderChunks() && GameData_ProcessChunks();
        if (!loaded) {
            state.SkipWithError(("the fixture did not load: " + GameData_Error()).c_str());
            break;
        }
        if (game.variables.back().id != kUserVarBase + static_cast<int32_t>(game.variables.size()) - 1 ||
            game.calls.back().index != (static_cast<int32_t>(game.calls.size()) - 1) * 7) {
            state.SkipWithError("the fixture's names were not bound");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(game.image.size()));
    state.counters["names"] = static_cast<double>(game.variables.size() + game.calls.size());
    GameData_Free();
    GameData_SetBuiltinRegistration(nullptr);
    CompiledCode_Install(nullptr);
    CompiledCode_SetInfo(nullptr);
    Builtin_Clear();
    BuiltinVar_Clear();
    VarName_Free();
}
BENCHMARK(BM_LoadGameSizedDataFile)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
