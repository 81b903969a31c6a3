// The readers of the game data file's image chunks, each by itself on the
// game's own generated file: sprites (SPRT), texture-page entries (TPAG),
// texture pages (TXTR, whose remap ties the entries to the pages) and fonts
// (FONT). The file is made and loaded whole once; each iteration reads one
// chunk again after what the previous read made was given back (outside
// the timing), as a load's second pass finds it. A read that fails stops
// the benchmark with the loader's message.
#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Graphics/Font_Manager.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/IO/GameData_Image.h"
#include "Files/IO/GameData_Link.h"
#include "Files/IO/LoadGame.h"
#include "Files/Runner/StartUp.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Manager.h"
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

DummyConsole g_ChunkQuiet;
char g_ChunkGlobalStorage[16];
KKObjectBase* g_ChunkGlobal = nullptr;

void ResetLoadState() {
    GameData_Free();
    GameData_EmptyManagers();
    VarName_Free();
    Builtin_Clear();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    GameData_ResetRuntime();
    g_ChunkGlobal = nullptr;
    GameData_Runtime().globalObject = [] { return g_ChunkGlobal; };
    GameData_Runtime().createGlobalObject = [](bool, int32_t, int32_t) {
        g_ChunkGlobal = reinterpret_cast<KKObjectBase*>(g_ChunkGlobalStorage);
    };
    GameData_Runtime().initPrototypes = nullptr;
}

// The game's file made and loaded whole for the scope, the consoles quiet.
class LoadedGame {
public:
    LoadedGame() : m_saved{g_DebugConsole, g_ReleaseConsole, g_StartupConsole} {
        g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &g_ChunkQuiet;
        m_savedPath = g_Runner.gameFilePath;
        game::InstallCodeTables();
        std::vector<uint8_t> bytes;
        m_folder = (std::filesystem::temp_directory_path() / ("kk_bench_chunks_" + std::to_string(getpid()))).string();
        std::error_code ignored;
        std::filesystem::create_directories(m_folder, ignored);
        const std::string path = m_folder + "/data.win";
        if (!kkgame::BuildGameFile(kkgame::DefaultAssetFolder(), bytes, m_error) || !kkfixture::WriteFile(path, bytes)) {
            m_error = "the game file could not be made: " + m_error;
            return;
        }
        g_Runner.gameFilePath = path;
        ResetLoadState();
        if (!RunnerLoadGame() || !GameData_ReadHeaderChunks() ||
            (Runner_RegisterChunkReaders(), !GameData_ProcessChunks()))
            m_error = "the game file did not load: " + GameData_Error();
    }
    ~LoadedGame() {
        GameData_Free();
        GameData_EmptyManagers();
        GameData_ResetRuntime();
        VarName_Free();
        Builtin_Clear();
        BuiltinVar_Clear();
        g_Runner.gameFilePath = m_savedPath;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        g_DebugConsole = m_saved[0];
        g_ReleaseConsole = m_saved[1];
        g_StartupConsole = m_saved[2];
    }
    LoadedGame(const LoadedGame&) = delete;
    LoadedGame& operator=(const LoadedGame&) = delete;

    const std::string& Error() const { return m_error; }
    // The chunk of the tag in the loaded image; false when there is none.
    bool Find(const char (&tag)[5], CChunk& out) {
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
        m_error = std::string("the game file has no ") + tag + " chunk";
        return false;
    }

private:
    tagIConsole* m_saved[3];
    std::string m_savedPath;
    std::string m_folder;
    std::string m_error;
};

// Reads the chunk of `tag` each iteration, `release` (untimed) first;
// `count` names what the last read made.
template <typename Read, typename Release, typename Count>
void ReadChunkRepeatedly(benchmark::State& state, const char (&tag)[5], Read read, Release release,
                         const char* counted, Count count) {
    LoadedGame game;
    CChunk chunk;
    if (!game.Error().empty() || !game.Find(tag, chunk)) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        release();
        GameData_ClearError();
        state.ResumeTiming();
        if (!read(chunk)) {
            state.SkipWithError((std::string(tag) + " did not read: " + GameData_Error()).c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(chunk.length);
    state.counters[counted] = static_cast<double>(count());
}

void BM_ReadSpriteChunk(benchmark::State& state) {
    ReadChunkRepeatedly(state, "SPRT", SPRT_Load, Sprite_FreeAll, "sprites", Sprite_Count);
}
BENCHMARK(BM_ReadSpriteChunk)->Unit(benchmark::kMicrosecond);

// The sprites are given back first: they may hold the entries read before.
void BM_ReadTexturePageChunk(benchmark::State& state) {
    ReadChunkRepeatedly(state, "TPAG", TexturePages_LoadEntries, Sprite_FreeAll, "entries", TPE_Count);
}
BENCHMARK(BM_ReadTexturePageChunk)->Unit(benchmark::kMicrosecond);

void BM_ReadTextureChunk(benchmark::State& state) {
    ReadChunkRepeatedly(state, "TXTR", TXTR_Load, [] {}, "pages", [] { return Texture_RemapTable().size(); });
}
BENCHMARK(BM_ReadTextureChunk)->Unit(benchmark::kMicrosecond);

void BM_ReadFontChunk(benchmark::State& state) {
    ReadChunkRepeatedly(state, "FONT", Fonts_LoadChunk, Fonts_DeleteAll, "fonts", Font_Count);
}
BENCHMARK(BM_ReadFontChunk)->Unit(benchmark::kMicrosecond);

} // namespace
