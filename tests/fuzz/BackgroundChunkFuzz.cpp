// libFuzzer target for the background chunk: BGND entries (with and
// without page entries and tile-set fields) read from an arbitrary chunk
// container together with the TPAG and TXTR chunks they point into, then
// every background drawn through each of its draws, its texture
// coordinates taken, copied, and its tile set looked up as the layers do.
// Whatever the bytes, reading answers true or false and drawing draws or
// does nothing, without touching memory outside the image.
#include "GraphicsFuzzSupport.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Layer_Main.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void BackgroundFuzzReadChunks(const std::vector<uint8_t>& file) {
    FuzzChunks_Walk(file, [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("BGND")) BGND_Load(chunk);
        if (chunk.tag == ChunkTag("TPAG")) TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) TXTR_Load(chunk);
    });
}

void BackgroundFuzzUse(CBackground& b) {
    b.DrawSimple(4, 4);
    b.DrawExt(8, 8, 1, -1, 30, 0xFFFFFF, 1);
    b.DrawPart(1, 1, 3, 3, 2, 2, 1, 1, 0xFFFFFF, 1);
    b.DrawGeneral(0, 0, 4, 4, 9, 9, 1, 1, 45, 0xFFFFFF, 0xFF, 0xFF00, 0xFF0000, 1);
    b.DrawStretched(1, 1, 10, 10, 0xFFFFFF, 1);
    b.DrawTiled(0, 0, 1, 1, true, true, 0, 0, 64, 48, 0xFFFFFF, 1);
    VertexBuilder_Flush();
    (void)b.GetUVs();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (FuzzGraphics_Start(), Backgrounds_LendTilesetsToLayers(), true);
    (void)ready;
    if (size > 0xFFFFFF || size < 1) return 0;
    // The first byte picks the runtime version the entries are read for.
    g_GameData.version2Runtime = (data[0] & 1) != 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    GameData_ClearError();
    BackgroundFuzzReadChunks(file);
    GR_StartFrame();
    GR_SetViewBounds(0, 0, 64, 48, 0);
    for (int32_t i = 0; i < Background_Count(); ++i) {
        CBackground* b = Background_Get(i);
        if (b == nullptr) continue;
        BackgroundFuzzUse(*b);
        CBackground copy;
        copy.Assign(*b);
        BackgroundFuzzUse(copy);
        TilesetInfo info;
        Layer_ResourceHooks().tileset(i, &info);
    }
    GR_EndFrame(false);
    Background_FreeAll();
    Textures_FreeDataFile();
    GameData_ClearError();
    return 0;
}
