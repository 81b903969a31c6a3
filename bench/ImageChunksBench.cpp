// The readers of the game data file's image chunks, each by itself on the
// game's own generated file: sprites (SPRT), texture-page entries (TPAG),
// texture pages (TXTR, whose remap ties the entries to the pages) and fonts
// (FONT). The file is made and loaded whole once; each iteration reads one
// chunk again after what the previous read made was given back (outside
// the timing), as a load's second pass finds it. A read that fails stops
// the benchmark with the loader's message.
#include "bench/GameFileBench.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Runner/StartUp.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The game's file made and loaded whole for the scope.
class LoadedGame {
public:
    LoadedGame() {
        if (m_game.File().path.empty()) {
            m_error = "the game file could not be made: " + m_game.File().error;
            return;
        }
        game::InstallCodeTables();
        kkbench::ResetAsFreshProcess();
        if (!RunnerLoadGame() || !GameData_ReadHeaderChunks() ||
            (Runner_RegisterChunkReaders(), !GameData_ProcessChunks()))
            m_error = "the game file did not load: " + GameData_Error();
    }

    const std::string& Error() const { return m_error; }
    bool Find(const char (&tag)[5], CChunk& out) {
        if (kkbench::FindChunk(tag, out)) return true;
        m_error = std::string("the game file has no ") + tag + " chunk";
        return false;
    }

private:
    kkbench::GameFileInUse m_game;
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
