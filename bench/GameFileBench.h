// What the benchmarks of the game data file's load share: the runner's
// consoles kept quiet, the load's state reset as a fresh process finds it,
// and the game's own generated file, written to disk once for the program.
#pragma once

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/GameData_Link.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Runner/RunnerProcess.h"
#include "game/system/code_table.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/gamedata/GameDataGenerator.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kkbench {

// The runner's consoles kept quiet for the scope.
class QuietConsoles {
public:
    QuietConsoles() : m_saved{g_DebugConsole, g_ReleaseConsole, g_StartupConsole} {
        static DummyConsole quiet;
        g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &quiet;
    }
    ~QuietConsoles() {
        g_DebugConsole = m_saved[0];
        g_ReleaseConsole = m_saved[1];
        g_StartupConsole = m_saved[2];
    }
    QuietConsoles(const QuietConsoles&) = delete;
    QuietConsoles& operator=(const QuietConsoles&) = delete;

private:
    tagIConsole* m_saved[3];
};

inline char g_inertGlobalStorage[16];
inline KKObjectBase* g_inertGlobal = nullptr;

// The load's global-variables object stands in as inert storage: these
// benchmarks load data, they run no code.
inline void UseInertGlobalObject() {
    g_inertGlobal = nullptr;
    GameData_Runtime().globalObject = [] { return g_inertGlobal; };
    GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
        g_inertGlobal = reinterpret_cast<KKObjectBase*>(g_inertGlobalStorage);
    };
    GameData_Runtime().initPrototypes = nullptr;
}

// As a fresh process: no names, no built-ins registered (a load registers
// them), the start-up's built-in variables, and nothing of an earlier load
// left to give back.
inline void ResetAsFreshProcess() {
    GameData_Free();
    GameData_EmptyManagers();
    VarName_Free();
    Builtin_Clear();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    GameData_ResetRuntime();
    UseInertGlobalObject();
}

// What the loads made given back at a benchmark's end.
inline void EndLoads() {
    GameData_Free();
    GameData_EmptyManagers();
    GameData_ResetRuntime();
    VarName_Free();
    Builtin_Clear();
    BuiltinVar_Clear();
}

// The game's own data file, made by the generator and written to a folder
// of its own; `path` is empty and `error` says why when that failed.
struct GameFileOnDisk {
    std::string folder;
    std::string path;
    size_t size = 0;
    std::string error;

    GameFileOnDisk() {
        game::InstallCodeTables();
        std::vector<uint8_t> bytes;
        if (!kkgame::BuildGameFile(kkgame::DefaultAssetFolder(), bytes, error)) return;
        folder = (std::filesystem::temp_directory_path() / ("kk_bench_load_" + std::to_string(getpid()))).string();
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        path = folder + "/data.win";
        if (made || !kkfixture::WriteFile(path, bytes)) {
            error = "cannot write " + path;
            path.clear();
            return;
        }
        size = bytes.size();
    }
    ~GameFileOnDisk() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    GameFileOnDisk(const GameFileOnDisk&) = delete;
    GameFileOnDisk& operator=(const GameFileOnDisk&) = delete;
};

inline const GameFileOnDisk& GameFile() {
    static GameFileOnDisk file;
    return file;
}

// The chunk of `tag` in the loaded image; false when there is none.
inline bool FindChunk(const char (&tag)[5], CChunk& out) {
    const CDataImage& image = GameData_Image();
    for (uint64_t pos = 8; pos + 8 <= image.size;) {
        const uint32_t length = ReadLE32(image.data + pos + 4);
        if (ReadLE32(image.data + pos) == ChunkTag(tag) && pos + 8 + length <= image.size) {
            out.image = image;
            out.tag = ChunkTag(tag);
            out.payload = static_cast<uint32_t>(pos + 8);
            out.length = length;
            return true;
        }
        pos += 8 + uint64_t{length};
    }
    return false;
}

// For the scope: the consoles quiet, the runner pointed at the game's file
// (when it could be made); at its end what the loads made is given back
// and the runner's own path restored.
class GameFileInUse {
public:
    GameFileInUse() : m_savedPath(g_Runner.gameFilePath) {
        if (!GameFile().path.empty()) g_Runner.gameFilePath = GameFile().path;
    }
    ~GameFileInUse() {
        EndLoads();
        g_Runner.gameFilePath = m_savedPath;
    }
    GameFileInUse(const GameFileInUse&) = delete;
    GameFileInUse& operator=(const GameFileInUse&) = delete;

    const GameFileOnDisk& File() const { return GameFile(); }

private:
    QuietConsoles m_quiet;
    std::string m_savedPath;
};

// The object runtime as a game's load makes it: a least data file of the
// script object model (whose load makes the prototype library) loaded through the runner's own entry points, so the names
// its objects use and its prototype library are the load's own. `error`
// says why when the load refused the file. The game's code table, if one
// was installed, comes back at the end.
class ObjectRuntimeFromLoad {
public:
    ObjectRuntimeFromLoad() : m_savedPath(g_Runner.gameFilePath), m_savedTables(CompiledCode_Installed()) {
        kkfixture::Description d;
        d.header.infoFlags |= 1u << 15; // the script object model
        m_image = kkfixture::Build(d);
        ResetAsFreshProcess();
        GameData_ResetRuntime(); // the collector's global object and the library
        // As in a fresh process the load finds no global object (whatever an
        // earlier benchmark left with the collector) and makes its own.
        g_loadMadeGlobal = false;
        GameData_Runtime().globalObject = [] { return g_loadMadeGlobal ? GC_GlobalObject() : nullptr; };
        GameData_Runtime().createGlobalObject = [](bool collectorOn, int32_t globals, int32_t instances) {
            GC_Load(collectorOn, globals, instances);
            g_loadMadeGlobal = true;
        };
        CompiledCode_Install(nullptr);
        g_Runner.gameFilePath = "bench_objects.win";
        GameData_HoldImage(&m_image);
        const bool loaded = RunnerLoadGame() && GameData_ReadHeaderChunks() && LoadGameData();
        GameData_HoldImage(nullptr);
        if (!loaded) error = "the load refused the file: " + GameData_Error();
        else if (JS_Protos().arrayPrototype == nullptr) error = "the load made no prototype library";
    }
    ~ObjectRuntimeFromLoad() {
        EndLoads();
        CompiledCode_Install(m_savedTables);
        g_Runner.gameFilePath = m_savedPath;
    }
    ObjectRuntimeFromLoad(const ObjectRuntimeFromLoad&) = delete;
    ObjectRuntimeFromLoad& operator=(const ObjectRuntimeFromLoad&) = delete;

    std::string error;

private:
    static inline bool g_loadMadeGlobal = false;
    QuietConsoles m_quiet;
    std::string m_savedPath;
    const CompiledCodeTables* m_savedTables;
    std::vector<uint8_t> m_image;
};

} // namespace kkbench
