// The object chunk (OBJT) of the game's own generated data file read by
// itself, as the load's second pass reads it: every object definition, its
// event lists and handler records, then the table prepared (parents
// linked, handlers inherited, collision handlers linked). The file is made
// once and read through the load's first pass (so the code entries the
// handlers bind to are there); the objects of the previous iteration are
// given back outside the timing, as a fresh load finds none. Each read must
// succeed.
#include "bench/GameFileBench.h"
#include "engine/Base/DataImage.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ReadObjectChunk(benchmark::State& state) {
    kkbench::GameFileInUse game;
    game::InstallCodeTables();
    std::string error;
    CChunk chunk;
    if (game.File().path.empty()) {
        state.SkipWithError(("the game file could not be made: " + game.File().error).c_str());
    } else if (kkbench::ResetAsFreshProcess(), !RunnerLoadGame() || !GameData_ReadHeaderChunks()) {
        state.SkipWithError(("the first pass failed: " + GameData_Error()).c_str());
    } else if (!kkbench::FindChunk("OBJT", chunk)) {
        state.SkipWithError("the game file has no object chunk");
    } else {
        const DataImage image{chunk.image.data, chunk.image.size};
        const int32_t version = g_GameHeader.formatVersion;
        for (auto _ : state) {
            state.PauseTiming();
            ObjectLists_Free();
            Objects_Free();
            Objects_Init();
            state.ResumeTiming();
            if (!Objects_LoadChunk(chunk.payload, chunk.length, image, version, &error)) {
                state.SkipWithError(("the object chunk did not read: " + error).c_str());
                break;
            }
        }
        state.counters["objects"] = static_cast<double>(Objects_Count());
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * chunk.length);
    }
    ObjectLists_Free();
}
BENCHMARK(BM_ReadObjectChunk)->Unit(benchmark::kMicrosecond);

} // namespace
