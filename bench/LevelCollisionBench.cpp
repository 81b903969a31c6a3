// The level collision test on a stage-sized collision layer (160 x 23
// cells of 32 pixels, floor, slopes and blocks) with 200 instances each
// asking about four points around itself, as a walking object does every
// step: calls per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Room/Layer_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"

namespace {

// Takes the arguments by value so that the pointer array handed to the call refers to storage that
// lives until it returns. The pointers are gathered only once the vector is complete, since
// growing it would move the values. The call runs with no self or other instance.
ScriptValue BenchBuiltin(const char* name, std::vector<ScriptValue> args) {
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                        pointers.data());
    return result;
}

void BM_TestCollision_StageLayer200Instances(benchmark::State& state) {
    using vsl::Real;
    GameHarness game;
    if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the game file did not load");
        return;
    }
    auto savedTileset = Layer_ResourceHooks().tileset;
    if (savedTileset == nullptr)
        Layer_ResourceHooks().tileset = [](int32_t, TilesetInfo* out) {
            out->tileWidth = out->tileHeight = 32;
            out->tileCount = 1024;
            return true;
        };
    constexpr int32_t kColumns = 160, kRows = 23;
    const ScriptValue layer = BenchBuiltin("layer_create", {Real(100), vsl::Text("collision_map")});
    const ScriptValue tiles = BenchBuiltin(
        "layer_tilemap_create", {layer, Real(0), Real(0), Real(0), Real(kColumns), Real(kRows)});
    // Rows 21 and 22 are solid with tile 1. Row 20 cycles through tiles 2 to 30, so column 28 gets
    // tile 30 and column 29 starts again at 2.
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = kRows - 2; r < kRows; ++r)
            BenchBuiltin("tilemap_set", {tiles, Real(1), Real(c), Real(r)});
        BenchBuiltin("tilemap_set", {tiles, Real(2 + c % 29), Real(c), Real(kRows - 3)});
    }
    // Entries 0 to 12 hold the values 12 to 24.
    for (int32_t i = 0; i < 13; ++i)
        vsl::SetGlobal(game::scripts::collision_array, Real(12 + i), i);
    std::vector<CInstance*> movers;
    // The x positions run from 16 to about 5,050, so even the points 8 pixels to either side stay
    // within the layer's 5,120 pixels.
    for (int32_t i = 0; i < 200; ++i) {
        const ScriptValue id = BenchBuiltin("instance_create_depth",
                                            {Real(16 + i * 25.3), Real(600 + (i % 7)), Real(0),
                                             Real(obj_collision_one_ob)});
        CInstance* mover = game.Find(game::scripts::IdOf(id));
        if (mover == nullptr) {
            state.SkipWithError("instance_create_depth made no instance");
            Layer_ResourceHooks().tileset = savedTileset;
            return;
        }
        vsl::Set(mover, game::scripts::collision_Tiles, tiles);
        movers.push_back(mover);
    }
    int64_t calls = 0;
    double solid = 0;
    for (auto _ : state) {
        for (CInstance* m : movers) {
            // The position is read back through the variable accessors in every pass, so these two
            // reads are part of the measured time.
            const double x = game::scripts::Num(vsl::Get(m, game::scripts::bv_x));
            const double y = game::scripts::Num(vsl::Get(m, game::scripts::bv_y));
            const double points[4][2] = {{x, y + 1}, {x - 8, y - 16}, {x + 8, y - 16}, {x, y - 40}};
            for (const auto& p : points)
                solid += game::scripts::Num(vsl::CallScript(vsl_Script_TestCollision, m, m, Real(p[0]), Real(p[1])));
            calls += 4;
        }
    }
    // Using the sum keeps the script results from being optimised away.
    benchmark::DoNotOptimize(solid);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(calls);
    Layer_ResourceHooks().tileset = savedTileset;
}
BENCHMARK(BM_TestCollision_StageLayer200Instances)->Unit(benchmark::kMicrosecond);

} // namespace
