// tilemap_get_at_pixel, the game's level-collision primitive: one call by
// built-in index on a 256 x 64 map of 16 x 16 tiles in a running room, the
// element found through the room's one-entry cache as a run of collision
// probes finds it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/Code/Code_Function.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"

namespace {

void BM_TilemapGetAtPixel(benchmark::State& state) {
    Layer_ResetProcessState();
    Layer_RegisterBuiltins();
    Layer_ResourceHooks().tileset = [](int32_t, TilesetInfo* out) {
        *out = TilesetInfo{16, 16, 256, 1, 0};
        return true;
    };
    auto* room = new CRoomData;
    Run_SetRoom(room);
    CRoomLayer* layer = Layer_Create(room, 0, "Collision");
    auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->tileset = 0;
    map->width = 256;
    map->height = 64;
    map->tiles = static_cast<uint8_t*>(std::calloc(256 * 64, 4));
    for (int64_t i = 0; i < 256 * 64; ++i)
        map->SetCell(i, static_cast<uint32_t>(i % 7));
    const int32_t id = Layer_AddElement(room, layer, map, true);
    const int32_t index = Builtin_FindByName("tilemap_get_at_pixel");
    if (id < 0 || index < 0) state.SkipWithError("the tile map or the built-in is missing");

    ScriptValue args[3];
    ScriptValue_SetReal(&args[0], id);
    ScriptValue* pointers[3] = {&args[0], &args[1], &args[2]};
    ScriptValue result;
    double x = 0;
    bool found = true;
    for (auto _ : state) {
        ScriptValue_SetReal(&args[1], x);
        ScriptValue_SetReal(&args[2], 517.25);
        Builtin_CallByIndex(nullptr, nullptr, result, 3, index, pointers);
        benchmark::DoNotOptimize(result);
        // Every cell holds 0 to 6; -1 would be a missed element.
        found &= result.Kind() == VALUE_REAL && result.real >= 0;
        x += 3.5;
        if (x >= 4096.0) x -= 4096.0;
    }
    if (!found) state.SkipWithError("tilemap_get_at_pixel found no cell");
    Run_SetRoom(nullptr);
    delete room;
    Layer_ResourceHooks() = LayerResourceHooks();
    Layer_ResetProcessState();
    Builtin_Clear();
}
BENCHMARK(BM_TilemapGetAtPixel);

} // namespace
