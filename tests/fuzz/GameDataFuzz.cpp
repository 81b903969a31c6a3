// libFuzzer target for the game data file reader: both chunk passes and the
// name binding over an arbitrary image. Whatever the bytes, the reader must
// answer (true or false) without reading or writing outside the image.
#include "Files/Base/Console.h"
#include "Files/IO/GameData_Link.h"
#include "Files/IO/LoadGame.h"
#include "Win32/WinMain.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

DummyConsole g_Quiet;
char g_GlobalStorage[16];
KKObjectBase* g_Global = nullptr;

void Noop(CInstance*, CInstance*) {}

CompiledFunction g_Functions[4] = {{"vsl_Script_a", Noop, nullptr},
                                   {"vsl_Object_b_Create_0", Noop, nullptr},
                                   {"vsl_Object_b_Step_0", Noop, nullptr},
                                   {"vsl_Script_c", Noop, nullptr}};
CompiledVariable g_Variables[3] = {{"alpha", 0}, {"beta", 0}, {"x", -1}};
CompiledVariable* g_VariableList[4] = {&g_Variables[0], &g_Variables[1], &g_Variables[2], nullptr};
CompiledBuiltinCall g_Calls[2] = {{"abs", 0}, {"a", 0}};
CompiledBuiltinCall* g_CallList[3] = {&g_Calls[0], &g_Calls[1], nullptr};

bool Provide(CompiledCodeInfo* info) {
    info->globalVariableCount = 2;
    info->instanceVariableCount = 2;
    info->functionCount = 4;
    info->functions = g_Functions;
    info->variables = g_VariableList;
    info->builtinCalls = g_CallList;
    return true;
}

void Setup() {
    g_DebugConsole = &g_Quiet;
    g_ReleaseConsole = &g_Quiet;
    g_StartupConsole = &g_Quiet;
    GameData_SetBuiltinRegistration([] {});
    CompiledCodeInfo_SetProvider(Provide);
    VarNames_SetBuiltinFunctions({"abs", "sqrt"});
    VarNames_SetBuiltinVariables({"x", "y"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (Setup(), true);
    (void)ready;
    GameData_ResetRuntime();
    g_Global = nullptr;
    GameData_Runtime().globalObject = [] { return g_Global; };
    GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
        g_Global = reinterpret_cast<KKObjectBase*>(g_GlobalStorage);
    };
    g_GameData = GameDataState();
    g_GameData.image.assign(data, data + size);
    g_Runner.gameFilePath = "fuzz.win";
    GameData_ClearError();
    if (GameData_ReadHeaderChunks()) GameData_ProcessChunks();
    GameData_Free();
    return 0;
}
