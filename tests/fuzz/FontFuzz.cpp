// libFuzzer target for FONT reading: an arbitrary chunk container whose
// GEN8 chunk gives the format version (its second byte), TPAG and TXTR
// give the glyph sheets and FONT the fonts. Every font read is then
// measured and drawn on the headless device, plain, coloured and turned.
// Whatever the bytes, reading answers true or false with a message, and
// drawing draws or does nothing, without touching memory outside the image.
#include "GraphicsFuzzSupport.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void ReadFontChunks(const std::vector<uint8_t>& file) {
    int32_t formatVersion = 17;
    FuzzChunks_Walk(file, [&](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("GEN8") && chunk.length >= 2) formatVersion = file[chunk.payload + 1];
        if (chunk.tag == ChunkTag("TPAG")) TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) TXTR_Load(chunk);
        if (chunk.tag == ChunkTag("FONT")) {
            g_GameHeader.formatVersion = formatVersion;
            Fonts_LoadChunk(chunk);
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (FuzzGraphics_Start(), true);
    (void)ready;
    if (size > 0xFFFFFF) return 0;
    const std::vector<uint8_t> file(data, data + size);
    GameData_ClearError();
    ReadFontChunks(file);
    GR_StartFrame();
    Draw_SetColour(0xFFFFFF);
    for (int32_t i = 0; i < Font_Count(); ++i) {
        if (!Font_Exists(i)) continue;
        Text_SetFont(i);
        Text_Draw(2, 2, "AB ab\n09?#\xE2\x96\xAF", -1, 40);
        Text_DrawColour(2, 20, "Hello there", -1, -1, 0xFF, 0xFF00, 0xFF0000, 0xFFFFFF, 0.5f);
        Text_DrawTransformed(30, 30, "Turned", 12, -1, 1.5f, 0.5f, 30.0f);
        Text_Width("measure\nthis", -1, -1);
        VertexBuilder_Flush();
    }
    GR_EndFrame(false);
    Draw_ResetState();
    Fonts_DeleteAll();
    Textures_FreeDataFile();
    GameData_ClearError();
    return 0;
}
