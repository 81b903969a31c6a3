// What the fuzz targets of the data file's graphics chunks share: quiet
// consoles and a headless device to draw on, and a walk over an arbitrary
// chunk container that hands each chunk lying wholly inside the input to a
// reader and stops at the first that does not.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Image.h"
#include "platform/Graphics/GfxDisplay.h"
#include "support/ChunkWalk.h"

inline void FuzzGraphics_Start() {
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_ReleaseConsole = &quiet;
    g_StartupConsole = &quiet;
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    GR_D3D_Init(nullptr, 64, 48, 0);
}

// The container: an 8-byte header, then chunks of {tag, length, payload}.
template <typename Reader>
void FuzzChunks_Walk(const std::vector<uint8_t>& file, Reader&& read) {
    ChunkWalk(file, static_cast<uint32_t>(file.size()), [&](const CChunk& chunk) {
        read(chunk);
        return true;
    });
}
