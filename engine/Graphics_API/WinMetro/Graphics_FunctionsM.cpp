// Frame cycle, viewport and view transform. The view code hands over a view
// rectangle in room units; it becomes a look-at view and a projection, the
// integer view bounds (the rectangle culling and screen grabs use) and, on
// demand, the culling rectangle carried back through the world matrix.
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Runner/Caption.h"
#include "platform/Graphics/GfxDisplay.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct FrameState {
    int screenW = 0, screenH = 0;
    int vpX = 0, vpY = 0, vpW = 0, vpH = 0;
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0, viewAngle = 0;
    int boundsL = 0, boundsT = 0, boundsR = 0, boundsB = 0;
    int cullL = 0, cullT = 0, cullR = 0, cullB = 0;
    bool cullDirty = true;
    bool orthographic = true;
    float znear = 1.0f, zfar = 32000.0f;
    bool mode3D = false, perspective = true;
    int whiteTexture = -1;
    int frameOpen = 0;
    int64_t presentTime = 0;
    bool version2 = false;
};
FrameState g_frame;

float SinF(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float CosF(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}

void SetDeviceViewport(int x, int y, int width, int height) {
    g_frame.vpX = x, g_frame.vpY = y, g_frame.vpW = width, g_frame.vpH = height;
    const auto& context = GR_D3D_Context();
    context->RSSetViewport(GfxViewport{static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f});
    context->RSSetScissorRect(GfxRect{x, y, x + width, y + height});
}

// Colours of a packed clear colour: red in byte 0 up to alpha in byte 3.
void Unpack(uint32_t colour, float out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>((colour >> (8 * i)) & 0xFFu) / 255.0f;
}

} // namespace

bool GR_D3D_Init(void* window, int width, int height, uint32_t flags) {
    // Before the device exists the display size is not known yet; the
    // desktop's size is the limit then, so the screen size never becomes 0.
    int dw = Display_GetWidth(), dh = Display_GetHeight();
    if (dw <= 0 || dh <= 0) {
        uint32_t sw = 0, sh = 0;
        GfxDisplay_GetScreenSize(&sw, &sh);
        dw = static_cast<int>(sw);
        dh = static_cast<int>(sh);
    }
    g_frame.screenW = std::min(width, dw);
    g_frame.screenH = std::min(height, dh);
    int depth = Display_GetColourDepth();
    if (depth != 16 && depth != 32) {
        Graphics_MessageBox(
            "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change "
            "this in your display properties and run again.");
        return false;
    }
    bool result = Display_InitDevice(window, g_frame.screenW, g_frame.screenH, flags);
    GR_SetWorldIdentity();
    Texture_ResetTable();
    StateManager::SetDefaults();
    GR_ApplyDefaultStates();
    g_frame.perspective = true;
    GR_D3D_Clear(0, 1.0f, 7);
    int ww = Display_GetWindowWidth(), wh = Display_GetWindowHeight();
    if (GR_D3D_Device()) {
        VertexBuilder_Flush();
        SetDeviceViewport(0, 0, ww, wh);
    }
    GR_SetViewArea(0.0f, 0.0f, static_cast<float>(ww), static_cast<float>(wh), 0.0f);
    DebugOverlay_BeginFrame();
    if (g_frame.whiteTexture == -1) {
        const uint32_t white = 0xFFFFFFFFu;
        g_frame.whiteTexture = Texture_CreateFromPixels(&white, 1, 1, 4);
    }
    return result;
}

bool GR_StartFrame() {
    if (!GR_D3D_Device()) return false;
    const bool profiling = Profiler::IsActive();
    if (profiling) Profiler::Push(Profiler::kRunner, Profiler::Start_Frame);
    GR_D3D_BeginScene();
    if (profiling) Profiler::Pop();
    return true;
}

bool GR_EndFrame(bool present) {
    if (!GR_D3D_Device()) return false;
    const bool profiling = Profiler::IsActive();
    if (profiling) Profiler::Push(Profiler::kRunner, Profiler::End_Frame);
    GR_D3D_EndScene();
    if (present) {
        int64_t start = Timing_Microseconds();
        Display_PresentAndUpdateRefresh();
        g_frame.presentTime =
            Timing_Microseconds() - start - static_cast<int64_t>(Display_GetPresentWaitTime());
    } else {
        Display_AlternateSyncWait();
        g_frame.presentTime = 0;
    }
    if (profiling) Profiler::Pop();
    return true;
}

// The debug overlay's frame is the scene's: its "Total" bar (fps_real)
// runs from here to the end of the scene, the pacing wait before it left
// out.
void GR_D3D_BeginScene() {
    if (g_frame.frameOpen || !GR_D3D_Device()) return;
    Texture_PrepareFrame();
    // Every frame starts with no texture left on any stage from the last.
    GR_D3D_ResetTextureStages();
    g_frame.frameOpen = 1;
    DebugOverlay_BeginFrame();
}

void GR_D3D_EndScene() {
    if (!g_frame.frameOpen) return;
    DebugOverlay_Draw();
    if (GR_D3D_Device()) {
        VertexBuilder_Flush();
        VertexBuilder_EndFrame();
    }
    g_frame.frameOpen = 0;
}

bool GR_ApplyDisplayChange() {
    Surface_DropAll();
    Display_Reset();
    GR_D3D_Clear(0, 1.0f, 7);
    if (g_frame.version2)
        StateManager::ApplyAll();
    else
        GR_ApplyDefaultStates();
    return true;
}

void GR_D3D_Clear(uint32_t colour, float depth, uint32_t flags) {
    const auto& context = GR_D3D_Context();
    if (!GR_D3D_Device() || !context || (flags & 3u) == 0) return;
    std::shared_ptr<CGfxRenderTargetView> targets[4];
    std::shared_ptr<CGfxDepthStencilView> depthView;
    int count = Texture_CurrentTargets(targets, &depthView);
    int width, height;
    if (count == 0) {
        targets[0] = GR_D3D_BackBufferView();
        depthView = Texture_BackBufferDepthView();
        count = targets[0] ? 1 : 0;
        width = Display_GetWindowWidth();
        height = Display_GetWindowHeight();
    } else {
        width = static_cast<int>(targets[0]->GetTexture()->GetDesc().width);
        height = static_cast<int>(targets[0]->GetTexture()->GetDesc().height);
    }
    float rgba[4];
    Unpack(colour, rgba);
    bool whole = g_frame.vpX == 0 && g_frame.vpY == 0 && g_frame.vpW == width && g_frame.vpH == height;
    if (whole) {
        for (int i = 0; (flags & 1u) && i < count; ++i)
            context->ClearRenderTargetView(targets[i].get(), rgba);
        if ((flags & 2u) && depthView)
            context->ClearDepthStencilView(depthView.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1.0f, 0);
        return;
    }
    // A viewport smaller than the target: only the viewport is filled, and
    // depth takes the depth argument, as a quad over the viewport at that
    // depth writes with blending, alpha test and culling off. The rectangle
    // is cleared rather than drawn, so the colour is the one asked for also
    // while fog is on (a drawn quad would be fogged).
    GfxRect rect{g_frame.vpX, g_frame.vpY, g_frame.vpX + g_frame.vpW, g_frame.vpY + g_frame.vpH};
    for (int i = 0; (flags & 1u) && i < count; ++i)
        context->ClearView(targets[i].get(), rgba, rect);
    if ((flags & 2u) && depthView)
        context->ClearDepthStencilRect(depthView.get(), GFX_CLEAR_DEPTH, depth, 0, rect);
}

void GR_D3D_SetViewportStored(int x, int y, int width, int height) {
    if (!GR_D3D_Device()) return;
    VertexBuilder_Flush();
    SetDeviceViewport(x, y, width, height);
    GR_MarkCullBoundsDirty();
}

void GR_GetViewportStored(int* x, int* y, int* width, int* height) {
    *x = g_frame.vpX, *y = g_frame.vpY, *width = g_frame.vpW, *height = g_frame.vpH;
}

// The destination pixel for pixel: an unturned orthographic view over it for
// the one quad, then the game's own matrices and viewport again.
void Surface_CopyRegion(int destWidth, int destHeight, float x, float y, GRTexture* texture, int sx, int sy,
                        int width, int height) {
    if (texture == nullptr || !GR_D3D_Device()) return;
    VertexBuilder_Flush();
    Matrix saved[5];
    for (int k = 0; k < 5; ++k)
        Matrix_Get(k, saved[k]);
    int vx = 0, vy = 0, vw = 0, vh = 0;
    GR_GetViewportStored(&vx, &vy, &vw, &vh);
    Matrix view, projection;
    GR_BuildOrthoView(0.0f, 0.0f, static_cast<float>(destWidth), static_cast<float>(destHeight), 0.0f, view,
                      projection);
    Matrix_SetViewProjWorld(nullptr, &view, &projection);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float tl[2] = {x, y}, tr[2] = {x + w, y}, br[2] = {x + w, y + h}, bl[2] = {x, y + h};
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    Texture_WriteQuad(texture, tl, tr, br, bl, static_cast<float>(sx) / tw, static_cast<float>(sy) / th,
                      static_cast<float>(sx + width) / tw, static_cast<float>(sy + height) / th, 0xFFFFFFFFu,
                      0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    VertexBuilder_Flush();
    Matrix_SetViewProjWorld(&saved[MATRIX_WORLD], &saved[MATRIX_VIEW], &saved[MATRIX_PROJECTION]);
    GR_MarkCullBoundsDirty();
    GR_D3D_SetViewportStored(vx, vy, vw, vh);
}

void GR_SetScreenSize(int width, int height) {
    width = std::min(width, Display_GetWidth());
    height = std::min(height, Display_GetHeight());
    if (width == g_frame.screenW && height == g_frame.screenH) return;
    g_frame.screenW = width;
    g_frame.screenH = height;
    if (GR_D3D_Device()) {
        VertexBuilder_Flush();
        SetDeviceViewport(0, 0, width, height);
    }
    GR_SetViewArea(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void GR_GetScreenSize(int* width, int* height) {
    *width = g_frame.screenW;
    *height = g_frame.screenH;
}

void GR_SetViewArea(float x, float y, float width, float height, float angle) {
    g_frame.viewX = x, g_frame.viewY = y, g_frame.viewW = width, g_frame.viewH = height,
    g_frame.viewAngle = angle;
    GR_SetViewBounds(x, y, width, height, angle);
    float theta = -angle * kPi / 180.0f;
    float cx = x + width / 2.0f, cy = y + height / 2.0f;
    float up[3] = {SinF(theta), CosF(theta), 0.0f};
    float target[3] = {cx, cy, 0.0f};
    Matrix view, projection;
    if (g_frame.mode3D && g_frame.perspective) {
        // The perspective view of 3-D mode is the one
        // d3d_set_projection_perspective builds: its height stays positive,
        // so room y grows upwards on the screen.
        float eye[3] = {cx, cy, -width};
        Matrix_BuildLookAt(view, eye, target, up);
        Matrix_BuildPerspective(projection, 1.0f, height / width, 1.0f, 32000.0f);
        g_frame.orthographic = false;
    } else {
        float eye[3] = {cx, cy, -16000.0f};
        Matrix_BuildLookAt(view, eye, target, up);
        // Room y = 0 is the top of the view in 2-D as in 3-D mode: with up
        // (0, 1, 0) a positive height would put it at the bottom under the
        // device's clip convention (clip y = +1 at the top) and show every
        // 2-D frame upside down, so the height is negated in both.
        Matrix_BuildOrtho(projection, width, -height, 1.0f, 32000.0f);
        g_frame.orthographic = true;
    }
    g_frame.znear = 1.0f;
    g_frame.zfar = 32000.0f;
    GR_SetViewProjection(view.m, projection.m);
    GR_MarkCullBoundsDirty();
}

void GR_GetViewArea(float* x, float* y, float* width, float* height, float* angle) {
    *x = g_frame.viewX, *y = g_frame.viewY, *width = g_frame.viewW, *height = g_frame.viewH;
    *angle = g_frame.viewAngle;
}

// The edges are held inside their range: a script may size a view or the
// GUI past any pixel, or to nothing (a scale of 0 gives NaN).
void GR_SetViewBounds(float x, float y, float width, float height, float angle) {
    if (std::fabs(angle) < 0.001f) {
        g_frame.boundsL = Real_TruncToInt32Clamped(x - 0.999f);
        g_frame.boundsT = Real_TruncToInt32Clamped(y - 0.999f);
        g_frame.boundsR = Real_TruncToInt32Clamped(x + width + 0.999f);
        g_frame.boundsB = Real_TruncToInt32Clamped(y + height + 0.999f);
    } else {
        float a = angle * kPi / 180.0f;
        float c = std::fabs(CosF(a)), s = std::fabs(SinF(a));
        float ew = c * width + s * height, eh = s * width + c * height;
        g_frame.boundsL = Real_TruncToInt32Clamped(x + (width - ew) / 2.0f);
        g_frame.boundsR = Real_TruncToInt32Clamped(x + (width + ew) / 2.0f);
        g_frame.boundsT = Real_TruncToInt32Clamped(y + (height - eh) / 2.0f);
        g_frame.boundsB = Real_TruncToInt32Clamped(y + (height + eh) / 2.0f);
    }
    g_frame.cullDirty = true;
}

void GR_GetViewBounds(int* left, int* top, int* right, int* bottom) {
    *left = g_frame.boundsL, *top = g_frame.boundsT, *right = g_frame.boundsR, *bottom = g_frame.boundsB;
}

void GR_MarkCullBoundsDirty() {
    g_frame.cullDirty = true;
}

void GR_UpdateCullBounds() {
    if (!g_frame.cullDirty) return;
    Matrix world, inverse;
    std::copy(GR_GetWorldMatrix(), GR_GetWorldMatrix() + 16, world.m);
    // A singular world matrix squashes everything onto a line or a point;
    // nothing to carry back, so the view bounds stand as they are.
    if (!Matrix_Invert(inverse, world)) Matrix_SetIdentity(inverse);
    const float corners[4][2] = {{static_cast<float>(g_frame.boundsL), static_cast<float>(g_frame.boundsT)},
                                 {static_cast<float>(g_frame.boundsR), static_cast<float>(g_frame.boundsT)},
                                 {static_cast<float>(g_frame.boundsR), static_cast<float>(g_frame.boundsB)},
                                 {static_cast<float>(g_frame.boundsL), static_cast<float>(g_frame.boundsB)}};
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    const float* m = inverse.m;
    for (const auto& p : corners) {
        int x = static_cast<int>(p[0] * m[0] + p[1] * m[4] + m[12]);
        int y = static_cast<int>(p[0] * m[1] + p[1] * m[5] + m[13]);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    g_frame.cullL = minX, g_frame.cullT = minY, g_frame.cullR = maxX, g_frame.cullB = maxY;
    g_frame.cullDirty = false;
}

void GR_GetCullBounds(int* left, int* top, int* right, int* bottom) {
    *left = g_frame.cullL, *top = g_frame.cullT, *right = g_frame.cullR, *bottom = g_frame.cullB;
}

void GR_SetPerspective(bool on) {
    g_frame.perspective = on;
}
bool GR_Set3DMode(bool on) {
    if (on == g_frame.mode3D) return true;
    VertexBuilder_Flush();
    g_frame.mode3D = on;
    GR_SetPerspective(on);
    GPU_SetHidden(on);
    return true;
}
bool GR_Get3DMode() {
    return g_frame.mode3D;
}

// The target being drawn, not the back buffer: with the application surface
// on, the back buffer still holds the last frame's picture.
uint32_t GR_GetPixel(int x, int y) {
    std::vector<uint32_t> pixel = Texture_ReadTargetPixels(x, y, 1, 1);
    return pixel.empty() ? 0u : pixel[0];
}

std::unique_ptr<GRScreenGrab> GR_GrabScreenBitmap(int x, int y, int width, int height) {
    int w = g_frame.boundsR - g_frame.boundsL, h = g_frame.boundsB - g_frame.boundsT;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    width = std::min(width, w - x);
    height = std::min(height, h - y);
    if (width < 1 || height < 1) return nullptr;
    std::vector<uint32_t> pixels =
        Texture_ReadScreenPixels(g_frame.screenW, g_frame.screenH, x, y, width, height);
    if (pixels.empty()) return nullptr;
    auto grab = std::make_unique<GRScreenGrab>();
    grab->width = width;
    grab->height = height;
    grab->pixels = std::move(pixels);
    return grab;
}

void GR_Shutdown() {
    if (g_frame.whiteTexture != -1) Texture_Free(g_frame.whiteTexture);
    g_frame.whiteTexture = -1;
    Surface_DropAll();
    VertexBuffer_ReleaseAllGPU();
    Texture_FreeBuiltins();
    VertexBuilder_Shutdown();
    DeviceState_ReleaseAll();
    Display_ReleaseSwapChain();
    if (GR_D3D_Context() && GR_D3D_Device()) {
        Display_ReleaseDevice();
        Surface_DropAll();
    }
    Shader_ReleaseDeviceObjects();
    Texture_ReleaseDeviceObjects();
    Display_ClearDeviceReady();
    Display_RestoreDesktopMode();
    bool version2 = g_frame.version2;
    g_frame = FrameState();
    g_frame.version2 = version2;
}

bool GR_FrameOpen() {
    return g_frame.frameOpen != 0;
}
int64_t GR_GetPresentTime() {
    return g_frame.presentTime;
}
int GR_GetWhiteTexture() {
    return g_frame.whiteTexture;
}
void Graphics_SetVersion2Runtime(bool on) {
    g_frame.version2 = on;
}
bool Graphics_Version2Runtime() {
    return g_frame.version2;
}
