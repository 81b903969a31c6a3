// libFuzzer target for the game data file reader: both chunk passes and the
// name binding over an arbitrary image. Whatever the bytes, the reader must
// answer (true or false) without reading or writing outside the image.
// Built as fuzz_gamefile (GameFileFuzz.cpp) the game's own code table is
// installed (and objects and rooms are read), so mutated copies of the
// generated game file get past the code-name check.
#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/GameData_Link.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Chunks.h"
#include "engine/Runner/RunnerProcess.h"
#include "game/system/code_table.h"
#include "base/ProcessExit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

DummyConsole g_Quiet;
char g_GlobalStorage[16];
KKObjectBase* g_Global = nullptr;

void Noop(CInstance*, CInstance*) {}
void NoBuiltin(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

CompiledFunction g_Functions[4] = {{"vsl_Script_a", nullptr},
                                   {"vsl_Object_b_Create_0", reinterpret_cast<void*>(Noop)},
                                   {"vsl_Object_b_Step_0", reinterpret_cast<void*>(Noop)},
                                   {"vsl_Script_c", nullptr}};
VarCell g_Variables[3] = {{"alpha", 0}, {"beta", 0}, {"x", -1}};
VarCell* g_VariableList[4] = {&g_Variables[0], &g_Variables[1], &g_Variables[2], nullptr};
BuiltinCell g_Calls[2] = {{"abs", 0}, {"a", 0}};
BuiltinCell* g_CallList[3] = {&g_Calls[0], &g_Calls[1], nullptr};
CompiledCodeTables g_Tables{g_VariableList, g_CallList, g_Functions, 4, 2, nullptr};

void Setup() {
    g_DebugConsole = &g_Quiet;
    g_ReleaseConsole = &g_Quiet;
    g_StartupConsole = &g_Quiet;
    GameData_SetBuiltinRegistration([] {});
#ifdef KK_FUZZ_WITH_GAME_TABLE
    constexpr bool gameTable = true;
#else
    constexpr bool gameTable = false;
#endif
    if (gameTable) {
        game::InstallCodeTables();
        RoomsObjects_RegisterChunkReaders();
    } else {
        CompiledCode_Install(&g_Tables);
    }
    BuiltinVar_Init();
    Builtin_Register("abs", NoBuiltin, 1);
    Builtin_Register("sqrt", NoBuiltin, 1);
    // A bytecode name that binds to nothing ends the process: the run ends
    // there instead, without a dialog.
    Error_Switches().headless = true;
    Process_BeginCapture();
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
    GameData_Runtime().initPrototypes = nullptr;
    g_GameData = GameDataState();
    g_GameData.image.assign(data, data + size);
    g_Runner.gameFilePath = "fuzz.win";
    GameData_ClearError();
    static CompiledCodeInfo info;
    CompiledCodeInfo_Get(&info);
    CompiledCode_SetInfo(&info);
    VarName_Free();
    Error_Reset();
    try {
        if (GameData_ReadHeaderChunks()) GameData_ProcessChunks();
    } catch (const ProcessExitRequest&) {
    }
    GameData_Free();
    return 0;
}
