// What the device and frame code call of the rest of the runner and of the
// back end's other areas: the console and message box, the clock, the frame
// pacing inputs, the window-active flag, and the hooks of the batch, state,
// texture, shader and surface areas that the device's life cycle drives.
// What must stay true: the device code reaches those areas only through
// these entry points, so each area can take its hook over without the
// device code changing. Until an area exists its hook does the least that
// keeps the device's life cycle whole (the back-buffer texture, the white
// texture index).
#pragma once

#include "engine/Runner/Timing.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "platform/Graphics/GfxDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

// The runner console (every line the graphics print), the debug console
// (the shader, input-layout and image-decoding diagnostics) and the message
// box. Tests and the runner may redirect them; a debug sink left null
// writes where the runner console does.
void Graphics_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Graphics_DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Graphics_MessageBox(const char* text);
using GraphicsTextSink = void (*)(const char* text);
void Graphics_SetOutput(GraphicsTextSink print, GraphicsTextSink messageBox,
                        GraphicsTextSink debugPrint = nullptr);

// Clock (microseconds since start-up) and sleep: Timing_Microseconds and
// Timing_Sleep of the runner's clock (engine/Runner/Timing.h).

// Frame pacing inputs set by the runner's main loop each frame.
void Graphics_SetFramePacing(int framesPerSecond, int vblanksPerFrame);
int Graphics_GetFrameRate();
int Graphics_GetVBlanksPerFrame();

// The window-active flag the window procedure keeps.
void Graphics_SetWindowActive(bool active);
bool Graphics_WindowActive();

// Vertex batch (VertexBuilderM).
void VertexBuilder_Init();
void VertexBuilder_Shutdown();
void VertexBuilder_Flush();
void VertexBuilder_EndFrame();
// Render states (StateManager) and the device-state cache (StateManagerM).
namespace StateManager {
void SetDefaults();
void ApplyAll();
} // namespace StateManager
void GR_ApplyDefaultStates();
void DeviceState_MarkAllForSending();
void DeviceState_ReleaseAll();
// Marks the sampler of a stage for sending: a texture was bound there.
void DeviceState_MarkSamplerStage(int stage);
// The texture object the batch draws with (TexturesM).
// Binds the batch texture on stage 0 (null unbinds it), and the reset of
// every stage's binding.
void Texture_BindBase(GRTexture* texture);
void Texture_ResetStageBindings();
// A vertex format by id (the layout key without its 0x1000000 bit): its
// stride, its element mask (position 2, colour 4, normal 8, texture
// coordinate 16) and its input elements. False for an unknown id.
struct GRVertexFormatDesc {
    uint32_t stride = 0;
    uint32_t elementMask = 0;
    std::vector<GfxInputElement> elements;
};
bool VertexFormat_Describe(uint32_t id, GRVertexFormatDesc* out);
// The semantic the device knows a vertex usage code by.
GfxSemantic VertexFormat_SemanticOfUsage(int32_t usage);
// Shaders.
void Shader_RecreatePrograms();
void Shader_ReleaseDeviceObjects();
// Surfaces.
void Surface_DropAll();
// Texture table.
void Texture_ResetTable();
void Texture_ReleaseDeviceObjects();
int Texture_CreateFromPixels(const uint32_t* pixels, int width, int height, int bytes);
void Texture_Free(int index);
// Maximum texture dimension from the device's feature level.
void Texture_SetMaxSizeForFeatureLevel(GfxFeatureLevel level);
int Texture_GetMaxSize();
// World, view and projection matrices (Graphics_TransformM).
void GR_SetWorldIdentity();
const float* GR_GetWorldMatrix();
// Vertex buffers' device objects (shutdown).
void VertexBuffer_ReleaseAllGPU();
void GR_SetViewProjection(const float view[16], const float projection[16]);
const float* GR_GetViewMatrix();
const float* GR_GetProjectionMatrix();

// The back-buffer texture: the render target each frame is drawn into, at
// the display size, R8G8B8A8, with the window's depth-stencil buffer.
void Texture_CreateBuiltins();
void Texture_RecreateBackBuffer();
void Texture_FreeBuiltins();
const std::shared_ptr<CGfxTexture2D>& Texture_BackBuffer();
const std::shared_ptr<CGfxRenderTargetView>& Texture_BackBufferView();
GRTexture* Texture_BackBufferObject();
// The window's depth-stencil view (null before the back buffer is made).
const std::shared_ptr<CGfxDepthStencilView>& Texture_BackBufferDepthView();
// Frame preparation: the back-buffer texture becomes colour target 0.
void Texture_PrepareFrame();
// Colour targets of the current render-target level (null = none bound) and
// its depth view; the base level holds only what the frame start set.
int Texture_CurrentTargets(std::shared_ptr<CGfxRenderTargetView> out[4],
                           std::shared_ptr<CGfxDepthStencilView>* depth);
// Reads a rectangle of the frame being drawn (the back-buffer texture)
// through a staging copy: 32-bit pixels, red in bits 0-7, alpha in 24-31.
// A rectangle partly outside the texture reads zero there; empty when
// nothing could be read (no device, rectangle wholly outside).
std::vector<uint32_t> Texture_ReadScreenPixels(int screenWidth, int screenHeight, int x, int y, int width,
                                               int height);
// The same of the target being drawn into: colour target 0 of the current
// render-target level (a surface, the application surface), the back-buffer
// texture when the level has none.
std::vector<uint32_t> Texture_ReadTargetPixels(int x, int y, int width, int height);
