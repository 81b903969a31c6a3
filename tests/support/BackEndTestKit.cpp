// The started back end for drawing tests: headless device, default states,
// an orthographic view over the room's first frameWidth x frameHeight pixels.
#include "support/BackEndTestKit.h"

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "platform/Graphics/GfxDisplay.h"

#include <cstring>

namespace {
// The output callbacks capture nothing and receive only the text, so it gathers in one file-wide
// string, whichever fixture opened the frame.
std::string g_printed;
}

namespace backendtest {

bool StartFrame(int width, int height, bool drawsTexels) {
    g_printed.clear();
    Graphics_SetOutput([](const char* t) { g_printed += t; }, [](const char* t) { g_printed += t; });
    GfxDeviceProfile profile;
    profile.drawsTexels = drawsTexels;
    Gfx_SetDeviceProfile(profile);
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    Display_ResetSyncState();
    Display_SetChangeCountdown(0);
    // Short-circuits: no frame is started on a device that failed to initialise.
    if (!GR_D3D_Init(nullptr, width, height, 0) || !GR_StartFrame()) return false;
    GR_SetProjectionOrtho(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
    // The staging memory learns batch sizes by overflowing (a request that
    // does not fit flushes early); teach it a size first so that every test
    // sees the steady state whatever ran before.
    VertexBuilder_AllocVerts(pr_trianglelist, nullptr, 24, 1024);
    // Gives back all 1024 vertices (24 bytes each, 24576 in all) unwritten, so priming leaves
    // nothing of its own to draw.
    VertexBuilder_UnallocVerts(1024);
    VertexBuilder_Flush();
    VertexBuilder_ResetStats();
    // Drops what start-up and the priming printed, so Printed() begins with the test's own output.
    g_printed.clear();
    return true;
}

// Resets the fog and texture repeat a test may have changed. The output hooks go only after
// shutdown, so its messages are still captured.
void EndFrame() {
    GPU_SetFog(false, 0, 0, 1);
    GPU_SetTexRepeat(false);
    GR_EndFrame(false);
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    Gfx_SetDeviceProfile(GfxDeviceProfile());
}

// The flush draws queued geometry before the clear; left in the batch, it would land on top of the
// cleared frame.
void ClearFrame(uint32_t colour) {
    VertexBuilder_Flush();
    GR_D3D_Clear(colour, 1.0f, 1);
}

uint32_t FramePixel(int x, int y) {
    VertexBuilder_Flush();
    int w, h;
    GR_GetScreenSize(&w, &h);
    std::vector<uint32_t> p = Texture_ReadScreenPixels(w, h, x, y, 1, 1);
    // An empty read gives this marker instead of indexing an empty vector; a pixel of that very
    // colour would look the same.
    return p.empty() ? 0xDEADBEEFu : p[0];
}

} // namespace backendtest

void BackEndFrame::SetUp() {
    // A failed start skips the test body, but googletest still calls TearDown, so EndFrame must
    // cope with a half-started back end.
    ASSERT_TRUE(backendtest::StartFrame(frameWidth, frameHeight, drawsTexels));
}

void BackEndFrame::TearDown() {
    backendtest::EndFrame();
}

const std::string& BackEndFrame::Printed() {
    return g_printed;
}
void BackEndFrame::ClearPrinted() {
    g_printed.clear();
}

// Only fills the batch: six 16-byte vertices, position at byte 0 and colour at byte 12. Pixel and
// Clear flush it. The two triangles share the diagonal from (x0, y0) to (x1, y1).
void BackEndFrame::Rect16(float x0, float y0, float x1, float y1, uint32_t colour) {
    auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, nullptr, 16, 6));
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (const auto& c : corners) {
        const float pos[3] = {c[0], c[1], 0.0f};
        std::memcpy(v, pos, 12);
        std::memcpy(v + 12, &colour, 4);
        v += 16;
    }
}

void BackEndFrame::Clear(uint32_t colour) {
    backendtest::ClearFrame(colour);
}

uint32_t BackEndFrame::Pixel(int x, int y) {
    return backendtest::FramePixel(x, y);
}
