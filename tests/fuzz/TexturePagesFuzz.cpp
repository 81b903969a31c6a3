// libFuzzer target for the texture chunks: TPAG entries, TXTR pages, TGIN
// groups and EMBI images read from an arbitrary chunk container, then every
// page entry drawn through the ext, part and tiled quads on the headless
// device (which decodes the pages). Whatever the bytes, reading answers
// true or false and drawing draws or does nothing, without touching memory
// outside the image or the pages.
#include "GraphicsFuzzSupport.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void ReadChunks(const std::vector<uint8_t>& file) {
    FuzzChunks_Walk(file, [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("TPAG")) TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) TXTR_Load(chunk);
        if (chunk.tag == ChunkTag("TGIN")) TGIN_Load(chunk);
        if (chunk.tag == ChunkTag("EMBI")) EMBI_Load(chunk);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (FuzzGraphics_Start(), true);
    (void)ready;
    if (size > 0xFFFFFF) return 0;
    const std::vector<uint8_t> file(data, data + size);
    GameData_ClearError();
    ReadChunks(file);
    GR_StartFrame();
    GR_SetViewBounds(0, 0, 64, 48, 0);
    for (size_t i = 0; i < TPE_Count(); ++i) {
        TPageEntry* e = TPE_FromHandle(kTPageHandleBase + static_cast<int64_t>(i));
        TPE_DrawExt(e, 0, 0, 4, 4, 1, 1, 0.5f, 0xFFFFFF, 1);
        TPE_DrawPart(e, 1, 1, 6, 6, 8, 8, 2, 2, 0, 0xFFFFFF, 1);
        TPE_DrawTiled(e, 0, 0, 3, 3, 4, 4, true, true, 0xFFFFFF, 1);
        VertexBuilder_Flush();
    }
    GR_EndFrame(false);
    Textures_FreeDataFile();
    GameData_ClearError();
    return 0;
}
