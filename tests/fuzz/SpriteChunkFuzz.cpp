// libFuzzer target for the sprite chunk: SPRT entries (old and new forms,
// every kind word, masks) read from an arbitrary chunk container together
// with the TPAG and TXTR chunks they point into, then every frame of every
// sprite drawn through the sprite draws and every mask unpacked. Whatever
// the bytes, reading answers true or false and drawing draws or does
// nothing, without touching memory outside the image.
#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "Files/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "Files/Graphics_API/WinMetro/VertexBuilderM.h"
#include "Files/IO/GameData_Image.h"
#include "Files/IO/LoadGame.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Manager.h"
#include "Host/Graphics/GfxDisplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

DummyConsole g_SpriteFuzzQuiet;

void SpriteFuzzSetup() {
    g_DebugConsole = &g_SpriteFuzzQuiet;
    g_ReleaseConsole = &g_SpriteFuzzQuiet;
    g_StartupConsole = &g_SpriteFuzzQuiet;
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    GR_D3D_Init(nullptr, 64, 48, 0);
}

void SpriteFuzzReadChunks(const std::vector<uint8_t>& file) {
    const CDataImage image{file.data(), static_cast<uint32_t>(file.size())};
    for (uint64_t at = 8; at + 8 <= file.size();) {
        CChunk chunk;
        chunk.image = image;
        chunk.tag = ReadLE32(&file[at]);
        chunk.length = ReadLE32(&file[at + 4]);
        chunk.payload = static_cast<uint32_t>(at + 8);
        if (!image.Contains(chunk.payload, chunk.length)) return;
        at += 8 + uint64_t{chunk.length};
        if (chunk.tag == ChunkTag("SPRT")) SPRT_Load(chunk);
        if (chunk.tag == ChunkTag("TPAG")) TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) TXTR_Load(chunk);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (SpriteFuzzSetup(), true);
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
