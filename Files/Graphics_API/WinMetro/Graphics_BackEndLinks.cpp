// The least each neighbouring area must do for the device's life cycle to
// hold, until that area takes its entry points over: the console and message
// box go to standard output and standard error; the back-buffer texture is a
// real render target (the frame is drawn into it); the white texture gets a
// table index; batch, states, shaders and surfaces have nothing to make yet.
#include "Files/Graphics_API/WinMetro/Graphics_BackEndLinks.h"

#include "Files/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "Files/Graphics_API/WinMetro/Graphics_MatrixM.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Holds the small state that the device code shares with its neighbours: text output, frame
// pacing, matrices, the texture size limit and the back-buffer texture. Text passes through two
// replaceable sinks. The back buffer is made by Texture_RecreateBackBuffer, bound as the colour
// target by Texture_PrepareFrame, reported by Texture_CurrentTargets and copied out by
// Texture_ReadScreenPixels. These steps share one record and do nothing, or answer empty, while
// there is no device or no view.
void PrintToStdout(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}
void MessageToStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

// Neither sink is ever null: Graphics_SetOutput puts the default back when handed null, so the
// callers need no check.
GraphicsTextSink g_print = PrintToStdout;
GraphicsTextSink g_messageBox = MessageToStderr;
int g_frameRate = 60;
int g_vblanks = 1;
bool g_windowActive = true;
int g_maxTextureSize = 2048;
int g_nextTexture = 0;
Matrix g_world, g_view, g_projection;

// The texture and its view are made and dropped as a pair. The bound flag outlives a recreate, so
// a new view takes the place of the old one as the target without waiting for the next frame.
struct BackBuffer {
    std::shared_ptr<CGfxTexture2D> texture;
    std::shared_ptr<CGfxRenderTargetView> view;
    bool bound = false; // colour target 0 of the base level
};
BackBuffer g_back;


} // namespace

// Formats in two passes: the first only measures, the second writes into a string of exactly that
// length. For "%d" with 125 the first pass answers 3. A format error or an empty result still
// calls the sink, with an empty string.
void Graphics_Print(const char* format, ...) {
    va_list args, copy;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and leaves args fresh for the
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0u, '\0');
    // The size counts the terminator as well. Without the + 1 the last character would be cut off,
    // since vsnprintf keeps one place for the null.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    g_print(text.c_str());
}

void Graphics_MessageBox(const char* text) { g_messageBox(text); }

void Graphics_SetOutput(GraphicsTextSink print, GraphicsTextSink messageBox) {
    g_print = print ? print : PrintToStdout;
    g_messageBox = messageBox ? messageBox : MessageToStderr;
}

void Graphics_SetFramePacing(int framesPerSecond, int vblanksPerFrame) {
    g_frameRate = framesPerSecond;
    g_vblanks = vblanksPerFrame;
}
int Graphics_GetFrameRate() { return g_frameRate; }
int Graphics_GetVBlanksPerFrame() { return g_vblanks; }
void Graphics_SetWindowActive(bool active) { g_windowActive = active; }
bool Graphics_WindowActive() { return g_windowActive; }

void VertexBuilder_Init() {}
void VertexBuilder_Shutdown() {}
void VertexBuilder_Flush() {}
void VertexBuilder_EndFrame() {}
void StateManager::SetDefaults() {}
void StateManager::ApplyAll() {}
void GR_ApplyDefaultStates() {}
void DeviceState_MarkAllForSending() {}
void DeviceState_ReleaseAll() {}
void Shader_RecreatePrograms() {}
void Shader_ReleaseDeviceObjects() {}
void Surface_DropAll() {}
void Texture_ResetTable() {}
void Texture_ReleaseDeviceObjects() {}
void VertexBuffer_ReleaseAllGPU() {}

// Checks the arguments and hands out the next index; the pixels are neither read nor kept. At four
// bytes a pixel, a 16 by 16 image needs at least 1024 bytes. Indices only count up, because
// freeing a texture does not give its index back.
int Texture_CreateFromPixels(const uint32_t* pixels, int width, int height, int bytes) {
    if (!pixels || width < 1 || height < 1 || bytes < width * height * 4) return -1;
    return g_nextTexture++;
}
void Texture_Free(int) {}

void Texture_SetMaxSizeForFeatureLevel(GfxFeatureLevel level) {
    switch (level) {
    case GfxFeatureLevel::Level_9_3:
        g_maxTextureSize = 4096;
        break;
    case GfxFeatureLevel::Level_10_0:
    case GfxFeatureLevel::Level_10_1:
        g_maxTextureSize = 8192;
        break;
    case GfxFeatureLevel::Level_11_0:
    case GfxFeatureLevel::Level_11_1:
        g_maxTextureSize = 16384;
        break;
    // A feature level not listed above gets the smallest limit, including after a higher one was
    // set earlier.
    default:
        g_maxTextureSize = 2048;
    }
}
int Texture_GetMaxSize() { return g_maxTextureSize; }

void GR_SetWorldIdentity() { Matrix_SetIdentity(g_world); }
const float* GR_GetWorldMatrix() { return g_world.m; }
// Both matrices are copied, so the caller's arrays may change or go away after the call.
void GR_SetViewProjection(const float view[16], const float projection[16]) {
    std::copy(view, view + 16, g_view.m);
    std::copy(projection, projection + 16, g_projection.m);
}
const float* GR_GetViewMatrix() { return g_view.m; }
const float* GR_GetProjectionMatrix() { return g_projection.m; }

// Drops the old pair before anything can fail, so a missing device or a failed creation leaves no
// back buffer rather than a stale one. Texture_PrepareFrame tries again on the next frame.
void Texture_RecreateBackBuffer() {
    g_back.texture.reset();
    g_back.view.reset();
    const auto& device = GR_D3D_Device();
    if (!device) return;
    GfxTexture2DDesc desc;
    // A display size of 0 becomes 1, because a texture cannot have an empty side.
    desc.width = static_cast<uint32_t>(std::max(Display_GetWidth(), 1));
    desc.height = static_cast<uint32_t>(std::max(Display_GetHeight(), 1));
    desc.format = GfxFormat::R8G8B8A8_UNorm;
    desc.bindFlags = GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE;
    if (Gfx_Failed(device->CreateTexture2D(desc, nullptr, &g_back.texture))) return;
    // A texture without a view could not be drawn into, so it is given up too.
    if (Gfx_Failed(device->CreateRenderTargetView(g_back.texture, &g_back.view))) g_back.texture.reset();
    // The context would otherwise go on drawing into the view of the old texture.
    if (g_back.bound && g_back.view) GR_D3D_Context()->OMSetRenderTargets(1, &g_back.view, nullptr);
}

void Texture_CreateBuiltins() { Texture_RecreateBackBuffer(); }

// Clears the bound flag along with the pair, so a later recreate binds nothing until
// Texture_PrepareFrame asks for it.
void Texture_FreeBuiltins() {
    g_back = BackBuffer();
}

const std::shared_ptr<CGfxTexture2D>& Texture_BackBuffer() { return g_back.texture; }
const std::shared_ptr<CGfxRenderTargetView>& Texture_BackBufferView() { return g_back.view; }

void Texture_PrepareFrame() {
    if (!g_back.view) Texture_RecreateBackBuffer();
    if (!g_back.view) return;
    g_back.bound = true;
    GR_D3D_Context()->OMSetRenderTargets(1, &g_back.view, nullptr);
}

// Answers the number of colour targets, 0 or 1. out[0] is written only when the answer is 1; the
// depth view is set to null either way.
int Texture_CurrentTargets(std::shared_ptr<CGfxRenderTargetView> out[4],
                           std::shared_ptr<CGfxDepthStencilView>* depth) {
    // The back-buffer texture has no depth buffer.
    *depth = nullptr;
    if (!g_back.bound || !g_back.view) return 0;
    out[0] = g_back.view;
    return 1;
}

// Copies a rectangle of the back buffer into tightly packed 32-bit pixels, top row first. Any
// failure, or a rectangle not wholly inside the texture, gives an empty vector; nothing is
// clipped.
std::vector<uint32_t> Texture_ReadScreenPixels(int, int, int x, int y, int width, int height) {
    const auto& device = GR_D3D_Device();
    const auto& context = GR_D3D_Context();
    if (!device || !context || !g_back.texture || width < 1 || height < 1 || x < 0 || y < 0) return {};
    const GfxTexture2DDesc& src = g_back.texture->GetDesc();
    // Adding in 64 bits keeps a large x plus width from wrapping round. On a 640 wide texture, x
    // 600 with width 40 is accepted and width 41 refused.
    if (static_cast<int64_t>(x) + width > src.width || static_cast<int64_t>(y) + height > src.height) return {};
    GfxTexture2DDesc desc;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.format = src.format;
    // The back buffer was created without CPU access, so the pixels go through a staging texture
    // that can be mapped for reading.
    desc.usage = GfxUsage::Staging;
    desc.cpuAccess = GFX_CPU_ACCESS_READ;
    std::shared_ptr<CGfxTexture2D> staging;
    if (Gfx_Failed(device->CreateTexture2D(desc, nullptr, &staging))) return {};
    // Right and bottom are exclusive: x 10 with width 5 copies columns 10 to 14.
    GfxBox box{static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, static_cast<uint32_t>(x + width),
               static_cast<uint32_t>(y + height), 1};
    context->CopySubresourceRegion(staging.get(), 0, 0, 0, g_back.texture.get(), 0, &box);
    GfxMappedSubresource mapped;
    if (Gfx_Failed(context->Map(staging.get(), 0, GfxMap::Read, &mapped))) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows are copied one by one because the mapped pitch may be wider than the pixels: 100 pixels
    // take 400 bytes, while the next row may start at byte 512.
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * static_cast<size_t>(width)],
                    static_cast<const uint8_t*>(mapped.data) + static_cast<size_t>(row) * mapped.rowPitch,
                    static_cast<size_t>(width) * 4);
    context->Unmap(staging.get(), 0);
    return pixels;
}
