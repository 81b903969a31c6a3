// Loading a data file of this game's size: both chunk passes over an image
// with 1,815 code entries, 56 scripts, and the binding of 2,507 variable
// names and 169 built-in calls.
#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/IO/GameData_Link.h"
#include "Files/Variable/Variable_Table.h"
#include "Files/IO/LoadGame.h"
#include "Win32/WinMain.h"
#include "tools/fixture/FixtureBuilder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

DummyConsole g_Quiet;
char g_GlobalStorage[16];
KKObjectBase* g_Global = nullptr;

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

    GameSized() {
        kkfixture::Description d;
        for (int i = 0; i < 1815; ++i)
            d.code.push_back("vsl_Object_o" + std::to_string(i) + "_Step_0");
        for (int i = 0; i < 56; ++i)
            d.scripts.push_back({"scr_" + std::to_string(i), i});
        d.header.roomOrder.assign(213, 0);
        image = kkfixture::Build(d);
        for (int i = 0; i < 2507; ++i)
            variableNames.push_back("var_" + std::to_string(i));
        for (const std::string& n : variableNames)
            variables.push_back({n.c_str(), 0});
        for (VarCell& v : variables)
            variableList.push_back(&v);
        variableList.push_back(nullptr);
        for (int i = 0; i < 169; ++i)
            callNames.push_back("builtin_" + std::to_string(i));
        for (const std::string& n : callNames)
            calls.push_back({n.c_str(), 0});
        for (BuiltinCell& c : calls)
            callList.push_back(&c);
        callList.push_back(nullptr);
        codeNames = d.code;
        for (const std::string& n : codeNames)
            functions.push_back({n.c_str(), nullptr});
        tables = CompiledCodeTables{variableList.data(),
                                    callList.data(),
                                    functions.data(),
                                    static_cast<int32_t>(functions.size()),
                                    2507,
                                    nullptr};
    }
    CompiledCodeTables tables{};
};

GameSized& Game() {
    static GameSized game;
    return game;
}

void NoBuiltin(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

void BM_LoadGameSizedDataFile(benchmark::State& state) {
    tagIConsole* saved[3] = {g_DebugConsole, g_ReleaseConsole, g_StartupConsole};
    g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &g_Quiet;
    GameData_SetBuiltinRegistration([] {});
    CompiledCode_Install(&Game().tables);
    Builtin_Clear();
    for (int i = 0; i < 3000; ++i)
        Builtin_Register(("builtin_" + std::to_string(i)).c_str(), NoBuiltin, -1);
    BuiltinVar_Init();
    static CompiledCodeInfo info;
    CompiledCodeInfo_Get(&info);
    for (auto _ : state) {
        GameData_ResetRuntime();
        VarName_Free();
        g_Global = nullptr;
        GameData_Runtime().globalObject = [] { return g_Global; };
        GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
            g_Global = reinterpret_cast<KKObjectBase*>(g_GlobalStorage);
        };
        GameData_Runtime().initPrototypes = nullptr;
        g_GameData.image = Game().image;
        CompiledCode_SetInfo(&info);
        bool ok = GameData_ReadHeaderChunks() && GameData_ProcessChunks();
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Game().image.size()));
    GameData_Free();
    GameData_SetBuiltinRegistration(nullptr);
    CompiledCode_Install(nullptr);
    Builtin_Clear();
    BuiltinVar_Clear();
    g_DebugConsole = saved[0];
    g_ReleaseConsole = saved[1];
    g_StartupConsole = saved[2];
}
BENCHMARK(BM_LoadGameSizedDataFile)->Unit(benchmark::kMicrosecond);

} // namespace
