// Shared fixture of the data-file tests: builds a data file with the
// fixture builder, writes it to a scratch file and loads it through the
// runner's own entry points, with the consoles captured, the built-in
// registration counted and a compiled-code table made from the same
// description.
#pragma once

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Link.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Chunks.h"
#include "engine/Runner/StartUp.h"
#include "engine/Runner/Timing.h"
#include "engine/Support/Support_Runner.h"
#include "base/ProcessExit.h"
#include "engine/Runner/RunnerProcess.h"
#include "tools/fixture/FixtureBuilder.h"
#include "support/CaptureConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

using kktest::CaptureConsole;

// The compiled side of a fixture: a function table with one entry per code
// id (each records its calls), the variable list and the built-in calls.
struct TestCompiledCode {
    std::vector<std::string> names;
    std::vector<std::string> builtinRecords;
    std::vector<CompiledFunction> functions;
    std::vector<VarCell> variables;
    std::vector<VarCell*> variableList;
    std::vector<BuiltinCell> calls;
    std::vector<BuiltinCell*> callList;
    CompiledCodeTables tables{};
};

class DataFileTest : public ::testing::Test {
protected:
    CaptureConsole debug, release, startup;
    tagIConsole* savedDebug = nullptr;
    tagIConsole* savedRelease = nullptr;
    tagIConsole* savedStartup = nullptr;
    std::string path;
    // The load tells the drawing layer and the console the game's runtime
    // version, keeps the header and gives the game clock its game speed;
    // later tests of the process get theirs back.
    bool savedGraphicsVersion2 = false, savedConsoleVersion2 = false;
    GameHeader savedHeader;
    GameClock savedClock;

    static int& RegistrationCount() {
        static int count = 0;
        return count;
    }
    static TestCompiledCode*& Compiled() {
        static TestCompiledCode* current = nullptr;
        return current;
    }
    // Code ids the compiled functions were called with, and their self.
    static std::vector<std::pair<int, CInstance*>>& Calls() {
        static std::vector<std::pair<int, CInstance*>> calls;
        return calls;
    }
    static KKObjectBase*& Global() {
        static KKObjectBase* global = nullptr;
        return global;
    }

    void SetUp() override {
        savedGraphicsVersion2 = Graphics_Version2Runtime();
        savedConsoleVersion2 = Console_Version2Runtime();
        savedHeader = g_GameHeader;
        savedClock = g_GameClock;
        savedDebug = g_DebugConsole;
        savedRelease = g_ReleaseConsole;
        savedStartup = g_StartupConsole;
        g_DebugConsole = &debug;
        g_ReleaseConsole = &release;
        g_StartupConsole = &startup;
        GameData_ResetRuntime();
        // A stand-in global object: the loader only hands its address on.
        static char globalStorage[16];
        Global() = nullptr;
        GameData_Runtime().globalObject = [] { return Global(); };
        GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
            Global() = reinterpret_cast<KKObjectBase*>(globalStorage);
        };
        // The stand-in cannot carry the object runtime's library.
        GameData_Runtime().initPrototypes = nullptr;
        RegistrationCount() = 0;
        GameData_SetBuiltinRegistration([] { ++RegistrationCount(); });
        // The room order is checked against the rooms the file holds.
        RoomsObjects_RegisterChunkReaders();
        Compiled() = nullptr;
        CompiledCode_Install(nullptr);
        VarName_Free();
        BuiltinVar_Init();
        Calls().clear();
        Error_Reset();
        Error_Switches() = ErrorSwitches{};
        Error_Switches().headless = true;
        Process_BeginCapture();
        Support_SetHeadless(true);
        path = ::testing::TempDir() + "datafile_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".win";
        g_Runner.gameFilePath = path;
        Runner_ClearGameFolderCache();
    }

    void TearDown() override {
        GameData_Free();
        g_GameData = GameDataState(); // what the load set (the runtime's version) goes too
        Graphics_SetVersion2Runtime(savedGraphicsVersion2);
        Console_SetVersion2Runtime(savedConsoleVersion2);
        GameData_SetBuiltinRegistration(Runner_RegisterBuiltinFamilies);
        CompiledCode_Install(nullptr);
        Builtin_Clear();
        BuiltinVar_Clear();
        VarName_Free();
        GameData_ResetRuntime();
        Process_EndCapture();
        Error_Reset();
        Error_Switches() = ErrorSwitches{};
        // The game's file, its folder and the working folder the load set,
        // as the program forgets them before its next game.
        Runner_ResetGlobals();
        g_GameHeader = savedHeader;
        g_GameClock = savedClock;
        std::remove(path.c_str());
        g_DebugConsole = savedDebug;
        g_ReleaseConsole = savedRelease;
        g_StartupConsole = savedStartup;
    }

    template <int Id> static void Event(CInstance* self, CInstance*) { Calls().emplace_back(Id, self); }
    template <int Id>
    static ScriptValue& Script(CInstance* self, CInstance*, ScriptValue& result, int, ScriptValue**) {
        Calls().emplace_back(Id, self);
        return result;
    }

    // A compiled table matching the description: entry i is code id i;
    // "vsl_Script_" entries have the script shape, the others the event one.
    void LinkCompiled(TestCompiledCode& c, const kkfixture::Description& d,
                      const std::vector<std::string>& builtinVariableRecords = {}) {
        static const CompiledEventFunction kEvents[] = {Event<0>, Event<1>, Event<2>, Event<3>,
                                                        Event<4>, Event<5>, Event<6>, Event<7>};
        static const CompiledScriptFunction kScripts[] = {Script<0>, Script<1>, Script<2>, Script<3>,
                                                          Script<4>, Script<5>, Script<6>, Script<7>};
        c.names = d.code;
        for (size_t i = 0; i < c.names.size() && i < 8; ++i) {
            const bool script = c.names[i].rfind("vsl_Script_", 0) == 0;
            void* function =
                script ? reinterpret_cast<void*>(kScripts[i]) : reinterpret_cast<void*>(kEvents[i]);
            c.functions.push_back({c.names[i].c_str(), function});
        }
        for (const std::string& v : d.compiledVariables)
            c.variables.push_back({v.c_str(), 0});
        c.builtinRecords = builtinVariableRecords;
        for (const std::string& v : c.builtinRecords)
            c.variables.push_back({v.c_str(), -1});
        for (VarCell& v : c.variables)
            c.variableList.push_back(&v);
        c.variableList.push_back(nullptr);
        for (const std::string& b : d.builtinCalls)
            c.calls.push_back({b.c_str(), 0});
        for (BuiltinCell& b : c.calls)
            c.callList.push_back(&b);
        c.callList.push_back(nullptr);
        c.tables.variables = c.variableList.data();
        c.tables.builtins = c.callList.data();
        c.tables.functions = c.functions.data();
        c.tables.functionCount = static_cast<int32_t>(c.functions.size());
        c.tables.userVariableCount = static_cast<int32_t>(d.compiledVariables.size());
        Compiled() = &c;
        CompiledCode_Install(&c.tables);
    }

    static void NoBuiltin(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}
    static void RegisterBuiltins(const std::vector<std::string>& names) {
        for (const std::string& n : names)
            Builtin_Register(n.c_str(), NoBuiltin, -1);
    }

    bool Write(const std::vector<uint8_t>& bytes) { return kkfixture::WriteFile(path, bytes); }

    // RunnerLoadGame and the first pass; false when either refuses the file.
    bool ReadFile(const std::vector<uint8_t>& bytes) {
        if (!Write(bytes)) return false;
        if (!RunnerLoadGame()) return false;
        return GameData_ReadHeaderChunks();
    }
    // Both passes.
    bool LoadBytes(const std::vector<uint8_t>& bytes) { return ReadFile(bytes) && LoadGameData(); }
    bool Load(const kkfixture::Description& d, kkfixture::Break variant = kkfixture::Break::None) {
        return LoadBytes(kkfixture::Build(d, variant));
    }
};

// A header chunk payload with no texts (every text offset 0) for a format
// version, with the room order given.
inline std::vector<uint8_t> RawHeaderPayload(int version, int runtimeMajor, const std::vector<int32_t>& rooms,
                                             float speed = 60.0f) {
    kkfixture::Description d;
    d.header.formatVersion = version;
    d.header.runtimeMajor = runtimeMajor;
    d.header.roomOrder = rooms;
    d.header.gameSpeed = speed;
    d.header.fileName = d.header.configName = d.header.projectName = d.header.displayName = "x";
    d.options.present = false;
    std::vector<uint8_t> file = kkfixture::Build(d);
    // The GEN8 chunk comes first; its texts are cleared.
    uint32_t length = 0;
    std::memcpy(&length, file.data() + 12, 4);
    std::vector<uint8_t> payload(file.begin() + 16, file.begin() + 16 + length);
    const uint32_t roomsAt = Header_RoomOrderOffset(version);
    for (uint32_t at : {4u, 8u, 40u, 100u})
        if (at + 4 <= roomsAt) std::memset(payload.data() + at, 0, 4);
    return payload;
}

// A GEN8 chunk (tag, length, payload) around a header payload.
inline std::vector<uint8_t> Gen8Of(const std::vector<uint8_t>& header) {
    std::vector<uint8_t> gen8 = {'G', 'E', 'N', '8'};
    const uint32_t length = static_cast<uint32_t>(header.size());
    for (int i = 0; i < 4; ++i)
        gen8.push_back(static_cast<uint8_t>(length >> (8 * i)));
    gen8.insert(gen8.end(), header.begin(), header.end());
    return gen8;
}
