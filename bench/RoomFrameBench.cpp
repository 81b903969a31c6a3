// One whole frame (game step and room draw, into the application surface
// and onto the back buffer) of a 640 x 360 room: 500 instances drawn with
// their 32 x 32 sprites, a 20 x 12 tilemap of 32 x 32 tiles from a tile set
// of the background table (read from a BGND chunk, as a data file's are), a
// tiled background layer and a stretched one, on the software device.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Runner/Caption.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "platform/Graphics/GfxDisplay.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ChunkWalk.h"
#include "support/GameHarness.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

// Times whole frames of a room assembled by hand. The helpers make chequered sprites, a small data
// file with one tile set and the two background layers; the benchmark joins these to the placed
// instances and a tilemap, then runs the frame loop. Order matters throughout: the device comes
// first, then the harness and layers, then the tile set, the sprites, the game's start and the
// room's contents. Hooks, runtime flags and resource tables outlive a single benchmark, so the
// tail puts back or frees what the set-up changed. A failed tile load still reaches that tail,
// while a refused device returns before the harness exists.
constexpr int kRoomBenchW = 640, kRoomBenchH = 360, kRoomBenchTile = 32, kRoomBenchTileColumns = 4;

// Squares of 8 x 8 pixels alternate by the parity of their column plus row: pixel (8, 0) has sum 1
// and takes a, pixel (8, 8) has sum 2 and takes b. The OR forces full alpha, so callers pass plain
// 24-bit colours. The result is what the room later uses as a sprite index.
int32_t RoomBenchSprite(int w, int h, uint32_t a, uint32_t b) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = (((x / 8) + (y / 8)) % 2 != 0 ? a : b) | 0xFF000000u;
    return Sprite_AddFromPixels(pixels.data(), w, h, 1, 0, 0);
}

// A data file holding one tile set (background 0): four 32 x 32 tiles in a
// row on a page of their own. The file must outlive the background table.
std::vector<uint8_t> RoomBenchTileSetFile() {
    // 4 columns of 32 pixels make a page 128 wide and 32 high.
    const int w = kRoomBenchTileColumns * kRoomBenchTile, h = kRoomBenchTile;
    std::vector<uint32_t> texels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[static_cast<size_t>(y * w + x)] = (((x / 8) + (y / 8)) % 2 != 0 ? 0x206020u : 0x40A040u) +
                                                     0x400000u * static_cast<uint32_t>(x / kRoomBenchTile) +
                                                     0xFF000000u;
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.texturePages = {{kkfixture::RawPageImage(w, h, texels), 0, 0}};
    kkfixture::TexturePageEntry entry;
    // Source, target and untrimmed sizes are equal, so the entry spans the whole page with nothing
    // trimmed or scaled.
    entry.width = entry.targetWidth = entry.untrimmedWidth = static_cast<int16_t>(w);
    entry.height = entry.targetHeight = entry.untrimmedHeight = static_cast<int16_t>(h);
    d.texturePageEntries = {entry};
    kkfixture::Background tiles;
    tiles.name = "tsBench";
    // Position in texturePageEntries, which holds just the one entry made above.
    tiles.pageEntry = 0;
    tiles.tileWidth = tiles.tileHeight = kRoomBenchTile;
    // Columns equal the tile count because the tiles lie in a single row.
    tiles.columns = tiles.tileCount = kRoomBenchTileColumns;
    d.backgrounds = {tiles};
    return kkfixture::Build(d);
}

// One flag picks between two exclusive modes: tiled both ways at full alpha, or stretched at half
// alpha, which adds blending to the frame. The element is filled in completely before
// Layer_AddElement attaches it to its new, unnamed layer.
CLayerBackgroundElement* RoomBenchBackground(CRoomData* room, int32_t depth, int32_t sprite, bool stretch) {
    CRoomLayer* layer = Layer_Create(room, depth, nullptr);
    auto* e = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    e->background = new LayerBackground();
    e->background->visible = true;
    e->background->sprite_index = sprite;
    e->background->htiled = e->background->vtiled = !stretch;
    e->background->stretch = stretch;
    e->background->alpha = stretch ? 0.5f : 1.0f;
    Layer_AddElement(room, layer, e, true);
    return e;
}

void BM_RoomFrame_500SpritesTilemapTwoBackgrounds(benchmark::State& state) {
    // Empty sinks swallow the engine's output, so printing costs nothing in the timed frames. The
    // last line of the function takes them out again.
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    if (!GR_D3D_Init(nullptr, kRoomBenchW, kRoomBenchH, 0)) {
        state.SkipWithError("no device");
        return;
    }
    {
        // The harness lives in this inner block so that its destructor runs before the layer state
        // is reset and the device shut down below.
        GameHarness game;
        Layer_Install();
        // The flag is held in two places, the game data and the graphics code, and both are set
        // together here and put back together at the end.
        const bool savedV2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = true;
        Graphics_SetVersion2Runtime(true);
        Camera_CreateDefault();
        // Declared in the block that also calls Background_FreeAll, so the bytes are still there
        // when the table that refers to them is emptied.
        const std::vector<uint8_t> tileFile = RoomBenchTileSetFile();
        const bool tilesRead =
            ChunkWalk(tileFile, static_cast<uint32_t>(tileFile.size()), [](const CChunk& chunk) {
                // Three chunk types matter to the tile set: its record, its page entry and its
                // texture. Other chunks return true, so their presence does not count as a failed
                // load.
                if (chunk.tag == ChunkTag("BGND")) return BGND_Load(chunk);
                if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
                if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
                return true;
            });
        // Skipped, the loop below runs no iteration and the clean-up still runs.
        if (!tilesRead || Background_Count() != 1) state.SkipWithError("the tile set did not load");
        // Sprites after the tile set: reading a file's page entries replaces the table.
        const int32_t actor = RoomBenchSprite(32, 32, 0x2080F0, 0xF08020);
        const int32_t back = RoomBenchSprite(64, 64, 0x402020, 0x603030);
        const int32_t haze = RoomBenchSprite(16, 16, 0x808080, 0xA0A0A0);
        // Both hook sets are copied before the tile sets are lent to the layers and
        // RoomDraw_Install runs, so the tail can restore them as they were.
        const RoomDrawHooks savedDrawHooks = RoomDraw_Hooks();
        const LayerResourceHooks savedLayerHooks = Layer_ResourceHooks();
        Backgrounds_LendTilesetsToLayers();
        const int32_t object = game.Object("oActor");
        const int32_t room = game.Room("rBench");
        // The steps 37 and 53 share no factor with 640 and 360, so the instances scatter instead
        // of lining up. Instance 18 lands at 666 % 640 = 26 and 954 % 360 = 234.
        for (int32_t i = 0; i < 500; ++i)
            game.Place(room, object, (i * 37) % kRoomBenchW, (i * 53) % kRoomBenchH);
        game.Start();
        // Fetched after Start, when the game has a current room to return.
        CRoomData* r = Run_Room();
        r->width = kRoomBenchW, r->height = kRoomBenchH;
        // The sprite and the visible flag are set on the live instances by walking the room's
        // depth list, as the object itself was given no sprite here.
        for (CInstance* in = r->instances.first; in != nullptr; in = in->depthNext) {
            in->spriteIndex = actor;
            in->instanceFlags |= INSTANCE_VISIBLE;
        }
        RoomBenchBackground(r, 1000, back, false);
        RoomBenchBackground(r, 900, haze, true);
        CRoomLayer* tileLayer = Layer_Create(r, 500, "Tiles");
        auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        map->tileset = 0;
        // 640 / 32 is 20 columns. 360 / 32 truncates to 11 rows, which cover 352 pixels, so one
        // more row is added for the last 8.
        Tilemap_Resize(map, kRoomBenchW / kRoomBenchTile, kRoomBenchH / kRoomBenchTile + 1);
        // Cells run 1, 2, 3, 1 and so on. Index 0 is left out because it stands for an empty cell.
        for (int64_t i = 0; i < static_cast<int64_t>(map->width) * map->height; ++i)
            map->SetCell(i, static_cast<uint32_t>(1 + i % 3));
        Layer_AddElement(r, tileLayer, map, true);
        RoomDraw_Install();
        g_GameState.appSurfaceEnabled = true;
        Draw_ResetState();
        // Starting and ending the frame are timed along with the game's step and draw.
        for (auto _ : state) {
            GR_StartFrame();
            game.Frame();
            GR_EndFrame(false);
        }
        // One item is one frame, so the reported item rate is frames per second.
        state.SetItemsProcessed(state.iterations());
        // Every cell of the map holds a tile: a frame that draws fewer lost its tile set.
        state.counters["tiles"] = RoomDraw_Stats().tilesDrawn;
        if (RoomDraw_Stats().tilesDrawn == 0) state.SkipWithError("the frame drew no tiles");
        // The hooks go back first, before the sprites, backgrounds and textures used by the
        // drawing are freed.
        RoomDraw_Hooks() = savedDrawHooks;
        Layer_ResourceHooks() = savedLayerHooks;
        RoomDraw_Reset();
        Draw_ResetState();
        Surface_ResetAll();
        CameraManager::Clear();
        Camera_SetDefault(-1);
        Layer_DestroyScriptInstance();
        g_GameData.version2Runtime = savedV2;
        Graphics_SetVersion2Runtime(savedV2);
        Sprite_FreeAll();
        Background_FreeAll();
        Textures_FreeDataFile();
        Layer_Uninstall();
    }
    // By now the harness is gone, so no instance or room is left to use the layer state or the
    // device.
    Layer_ResetProcessState();
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}
BENCHMARK(BM_RoomFrame_500SpritesTilemapTwoBackgrounds)->Unit(benchmark::kMillisecond);

} // namespace
