// The game harness's real-game side: loading a data file with the game's
// own code table, runtime errors as test failures, and instances and
// variables by name (see GameHarness.h).
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/GameData_Link.h"
#include "engine/IO/LoadGame.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Chunks.h"
#include "engine/Room/Room_Main.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/PrepareGame.h"
#include "engine/Graphics/Graphics_Runner.h"
#include "engine/Runner/StartUp.h"
#include "engine/Support/Support_Runner.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Table.h"
#include "base/ProcessExit.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"
#include "engine/Runner/RunnerProcess.h"
#include "game/system/code_table.h"

namespace {

// Keeps what the runner writes during the load, for tests that read it.
class LoadConsole final : public tagIConsole {
public:
    std::string* text = nullptr;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        if (text == nullptr) return;
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text->append(buffer);
    }
};

LoadConsole g_console;
bool g_globalMade = false;
tagIConsole* g_savedDebug = nullptr;
tagIConsole* g_savedRelease = nullptr;
tagIConsole* g_savedStartup = nullptr;

// The game's saves ("config.ini", the slots, screenshots) go to a folder of
// this process, made at start and removed at exit: test programs running at
// once (the shards of one run, two checkouts, shuffled runs side by side)
// never share a save area, and none touches the user's. A test that points
// the data home elsewhere (the file places) still does so while it runs.
class ProcessSaveArea {
public:
    ProcessSaveArea() : m_folder(::testing::TempDir() + "kk_saves_" + std::to_string(getpid())) {
        std::error_code ignored;
        std::filesystem::create_directories(m_folder, ignored);
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    }
    ~ProcessSaveArea() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ProcessSaveArea(const ProcessSaveArea&) = delete;
    ProcessSaveArea& operator=(const ProcessSaveArea&) = delete;

private:
    std::string m_folder;
};
const ProcessSaveArea g_saveArea;

int32_t VariableId(const char* name) {
    const int32_t id = VarName_IdOfName(name, 3);
    if (id < 0) ADD_FAILURE() << "the game has no variable \"" << name << "\"";
    return id;
}

// Joined by the compiler: g++ 12 misreads a run-time join of two literals
// as writing past the string (-Warray-bounds).
constexpr const char* kGameFilePath = KK_TEST_GAME_FOLDER "/data.win";

} // namespace

const std::vector<uint8_t>& GameHarness::GameFile() {
    static const std::vector<uint8_t> file = [] {
        // One read of the whole file (test code is built unoptimised, where
        // a byte-by-byte read of megabytes costs a good part of a second).
        std::vector<uint8_t> bytes;
        std::ifstream in(kGameFilePath, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
        }
        if (bytes.empty())
            ADD_FAILURE() << "the game file " << GameFolder() << "data.win cannot be read: the build makes it "
                          << "(target kk_game_file)";
        return bytes;
    }();
    return file;
}

std::string GameHarness::GameFolder() {
    return KK_TEST_GAME_FOLDER "/";
}

bool GameHarness::LoadGame(const std::vector<uint8_t>& file, std::string* refusal) {
    m_game = true;
    m_loadOutput.clear();
    g_console.text = &m_loadOutput;
    g_savedDebug = g_DebugConsole;
    g_savedRelease = g_ReleaseConsole;
    g_savedStartup = g_StartupConsole;
    g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &g_console;
    Error_Reset();
    Error_Switches() = ErrorSwitches{};
    Error_Switches().headless = true;
    Process_BeginCapture();
    Support_SetHeadless(true);

    // The load makes its own variable tables and global object (the one the
    // harness started with stays in the collector's table until the end).
    VarName_Free();
    // Script objects get their names from the load itself, as in the
    // program: nothing the harness set up before stays connected.
    KKObject_SetVariableNames(nullptr);
    Builtin_Clear();
    // Pre-initialisation's parts: the game state's start values (score,
    // lives, captions, cursor sprite), then the variables and cameras.
    Caption_Init();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    Cameras_Init(); // pre-initialisation's part: the camera built-ins
    Particles_Init();
    GameData_ResetRuntime();
    g_globalMade = false;
    GameData_Runtime().globalObject = [] { return g_globalMade ? GC_GlobalObject() : nullptr; };
    GameData_Runtime().createGlobalObject = [](bool collectorOn, int32_t globals, int32_t instances) {
        GC_Load(collectorOn, globals, instances);
        g_globalMade = true;
    };
    InstallCallHooks();
    // The runner program runs a data file without any code table: its code
    // entries are bytecode, its variables the file's own.
    if (m_ownCode) InstallOwnCode();
    else if (!m_runnerProgramFile.empty()) CompiledCode_Install(nullptr);
    else game::InstallCodeTables();

    // The bytes come from memory; the game folder is the built game file's,
    // with the files the game reads beside it. Game code writes only into
    // its save folder, so tests running at the same time share it.
    g_Runner.gameFilePath = m_runnerProgramFile.empty() ? kGameFilePath : m_runnerProgramFile;
    GameData_HoldImage(&file);
    Runner_ResetSavePrePend(); // the data home as it is now
    // Game code finds the files beside the data file in its own folder.
    Runner_ClearGameFolderCache();
    BuiltinVar_ResetProgramDirectory();
    BuiltinVar_ProgramDirectory(g_Runner.gameFilePath.c_str());
    try {
        const auto refused = [&] {
            if (refusal != nullptr) {
                *refusal = GameData_Error();
            } else {
                const bool built = &file == &GameFile();
                const bool name = GameData_Error().find("Unable to find variable") != std::string::npos;
                ADD_FAILURE() << "the runner refused the game file: " << GameData_Error()
                              << (built && name ? "(the built game file holds the game library's variables: a cell "
                                                  "declared in test code must name one of them)"
                                                : "");
            }
            return false;
        };
        const bool read = RunnerLoadGame();
        GameData_HoldImage(nullptr);
        if (!read || !GameData_ReadHeaderChunks()) return refused();
        StartGraphicsAndInput();
        Particles_CreateTextures();
        Runner_RegisterChunkReaders();
        if (!LoadGameData()) return refused();
        if (!PrepareGame()) {
            ADD_FAILURE() << "the game could not be prepared:\n" << m_loadOutput;
            return false;
        }
        ApplyInert();
        m_runningFrame = -1;
        StartGame();
        FinishFrameRecords();
    } catch (const ProcessExitRequest& exit) {
        ADD_FAILURE() << "the load ended the process with code " << exit.code << ":\n" << m_loadOutput;
        return false;
    }
    CheckRuntimeErrors();
    return true;
}

void GameHarness::CheckRuntimeErrors() {
    if (!Error_Shown()) return;
    const std::string report = Error_Last() != nullptr ? Error_Last() : "(no text)";
    m_runtimeErrors.push_back(report);
    if (!m_acceptErrors) ADD_FAILURE() << "runtime error in frame " << m_frames << ":\n" << report;
    Error_Reset();
}

void GameHarness::EndGame() {
    CheckPixelReads(); // also those the test made after the last frame
    calls.clear(); // the logged values go before the runtime that made them
    if (!m_runnerProgramFile.empty()) {
        Runner_EndSession();
        EndInput();
        Runner_Shutdown();
        EndGraphics();
    } else {
        EndInput();
        Graphics_End(); // the runner's order: the cameras go before the data file
        GameData_Free();
        EndGraphics();
        // The buffers the game left go last, as the runner frees them.
        Buffer_FreeAll();
    }
    // A process runs one game: the next game's layer, element and surface
    // ids start afresh, as they would in a new process.
    Layer_ResetProcessState();
    Surface_ResetAll();
    RemoveCallHooks();
    GameData_ResetRuntime();
    CompiledCode_SetObjectNames(nullptr, 0);
    Process_EndCapture();
    Error_Reset();
    Error_Switches() = ErrorSwitches{};
    g_Runner.gameFilePath.clear();
    Runner_ClearGameFolderCache();
    BuiltinVar_ResetProgramDirectory();
    g_DebugConsole = g_savedDebug;
    g_ReleaseConsole = g_savedRelease;
    g_StartupConsole = g_savedStartup;
    g_console.text = nullptr;
}

std::vector<CInstance*> GameHarness::InstancesOf(const char* objectName) {
    const int32_t object = Object_FindByName(objectName);
    if (object < 0) ADD_FAILURE() << "the game has no object \"" << objectName << "\"";
    std::vector<CInstance*> out;
    for (CInstance* instance : Instances())
        if (instance->objectIndex == object && (instance->instanceFlags & INSTANCE_DESTROYED) == 0)
            out.push_back(instance);
    return out;
}

ScriptValue GameHarness::Get(CInstance* instance, const char* variable, int32_t index) {
    ScriptValue out;
    const int32_t id = VariableId(variable);
    if (id >= 0) Instance_GetVariable(instance, id, index < 0 ? ARRAY_INDEX_NONE : index, &out);
    return out;
}

void GameHarness::Set(CInstance* instance, const char* variable, const ScriptValue& value, int32_t index) {
    const int32_t id = VariableId(variable);
    if (id >= 0) Instance_SetVariable(instance, id, index < 0 ? ARRAY_INDEX_NONE : index, &value);
}

ScriptValue GameHarness::GetGlobal(const char* variable, int32_t index) {
    ScriptValue out;
    const int32_t id = VariableId(variable);
    if (id >= 0) Global_GetVariable(id, index < 0 ? ARRAY_INDEX_NONE : index, &out);
    return out;
}

void GameHarness::SetGlobal(const char* variable, const ScriptValue& value, int32_t index) {
    const int32_t id = VariableId(variable);
    if (id >= 0) Global_SetVariable(id, index < 0 ? ARRAY_INDEX_NONE : index, &value);
}
