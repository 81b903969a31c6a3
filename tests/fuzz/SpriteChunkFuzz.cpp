// libFuzzer target for the sprite chunk: SPRT entries (old and new forms,
// every kind word, masks) read from an arbitrary chunk container together
// with the TPAG and TXTR chunks they point into, then every frame of every
// sprite drawn through the sprite draws and every mask unpacked. Whatever
// the bytes, reading answers true or false and drawing draws or does
// nothing, without touching memory outside the image.
#include "GraphicsFuzzSupport.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/LoadGame.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void SpriteFuzzReadChunks(const std::vector<uint8_t>& file) {
    FuzzChunks_Walk(file, [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("SPRT")) SPRT_Load(chunk);
        if (chunk.tag == ChunkTag("TPAG")) TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) TXTR_Load(chunk);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (FuzzGraphics_Start(), true);
    (void)ready;
    if (size > 0xFFFFFF || size < 1) return 0;
    // The first byte picks the runtime version the entries are read for.
    g_GameData.version2Runtime = (data[0] & 1) != 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    GameData_ClearError();
    SpriteFuzzReadChunks(file);
    GR_StartFrame();
    GR_SetViewBounds(0, 0, 64, 48, 0);
    for (int32_t i = 0; i < Sprite_Count(); ++i) {
        CSprite* s = Sprite_Get(i);
        if (s == nullptr) continue;
        const int32_t frames = std::min(s->frameCount, 4);
        for (int32_t f = -1; f < frames; ++f) {
            s->DrawExt(static_cast<float>(f) + 0.5f, 8, 8, 1, -1, 30, 0xFFFFFF, 1);
            s->DrawSimple(f, 4, 4);
            s->DrawPart(f, 1, 1, 3, 3, 2, 2, 1, 1, 0xFFFFFF, 1);
            s->DrawGeneral(f, 0, 0, 4, 4, 9, 9, 1, 1, 45, 0xFFFFFF, 0xFF, 0xFF00, 0xFF0000, 1);
            s->DrawPos(f, 0, 0, 8, 0, 8, 8, 0, 8, 0xFFFFFFFF, 1);
            s->DrawStretched(f, 1, 1, 10, 10, 0xFFFFFF, 1);
            s->ByteMask(f);
            s->GetFrameBounds(f);
            SpriteFrameInfo info;
            Sprite_GetFrameInfo(i, f, &info);
            VertexBuilder_Flush();
        }
    }
    GR_EndFrame(false);
    Sprite_FreeAll();
    Textures_FreeDataFile();
    GameData_ClearError();
    return 0;
}
