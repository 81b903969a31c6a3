// The back end's texture object and what turns it into device resources:
// creation from encoded or "RAW " image data, from RGBA pixels or empty;
// upload deferred until first use; mip levels made on the CPU; re-creation
// after the device changed; render targets with their depth buffers; the
// render-target stack; the eight sampler stages; reading texels back and
// writing them in.
//
// What must stay true: a texture object never reads its source image past
// the size it was given, and its CPU block always holds width x height
// texels; its device record (texture, view and target views) belongs to one
// device generation and is re-made, never reused, on a newer one; the stack
// holds at most 8 levels above the base level.
#pragma once

#include "platform/Graphics/GfxDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Texture flags.
enum GRTextureFlags : uint32_t {
    GRTEX_DEPTH = 9,           // 1 | 8: the render target has a depth buffer
    GRTEX_NO_SCALE = 2,        // exempt from the texture global scale
    GRTEX_MIP_MARKED = 0x10,   // mip levels for sampling kind 2
    GRTEX_UNPACKED = 0x80,     // device resources made once (debug line printed)
    GRTEX_KEPT = 0x100,
};
// Format codes of texture objects: R8G8B8A8 (the default), the two
// one-channel float formats a render target can be made in, 16-bit B5G6R5.
enum GRTextureFormat : int {
    kFormatRGBA8 = 6,
    kFormatR16Float = 9,
    kFormatR32Float = 10,
    kFormatB5G6R5 = 11,
};
// Device-record flags.
enum GRTextureRecordFlags : uint32_t {
    GRREC_MIPPABLE = 4, // 4-byte texels and no render target
    GRREC_MIPPED = 8,
};

// The texture object. `texture` and `view` are the device record's
// resources (empty while the object is not resident); drawing code that
// makes its own device texture may fill just those two.
struct GRTexture {
    std::shared_ptr<CGfxTexture2D> texture;
    std::shared_ptr<CGfxShaderResourceView> view;

    int format = 6;
    int width = 0, height = 0;
    int mipCap = 0;
    int index = -1; // texture-table index, -1 for none
    // Counts texture objects made in the process: a texture made again at
    // the same address (or index) never shares it.
    uint64_t serial = 0;
    uint32_t flags = 0;
    uint32_t scale = 0; // the page's scale value (texture flag 0x10 when not 0)
    bool renderTarget = false;
    // Device record.
    bool resident = false;
    uint32_t generation = 0;
    uint32_t recordFlags = 0;
    std::shared_ptr<CGfxRenderTargetView> targetView;
    std::shared_ptr<CGfxTexture2D> depth;
    std::shared_ptr<CGfxDepthStencilView> depthView;
    // CPU pixels (R8G8B8A8, width x height) of textures made empty or from
    // pixels; the source image of textures made from image data.
    std::vector<uint8_t> pixels;
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    // Where the source image came from, for the decoder's error line: what
    // it is ("texture page 3") and the file holding it (empty: not known).
    std::string sourceName;
    std::string sourceFile;
    // Its source image failed to decode (the decoder's line told it, naming
    // the image): the bytes cannot change, so it is never tried again and
    // the texture stays without a device record.
    bool undecodable = false;
};

// Creation flags of Texture_CreateEmpty.
enum GRCreateFlags : uint32_t {
    GRCREATE_TARGET = 2,
    GRCREATE_DEPTH = 4,
    GRCREATE_MIP = 0x20,
    GRCREATE_KEEP = 0x40,
};

// The description Texture_CreateFromImage and Texture_CreateFromRGBA fill:
// width, height, bits per texel, 0, two further words, format code.
struct GRTextureDesc {
    int32_t words[7] = {};
};

// Objects are owned by whoever made them and ended with Texture_Destroy.
GRTexture* Texture_CreateEmpty(int width, int height, int mipCap, uint32_t createFlags, int format);
// "RAW " data or a PNG, kept by pointer (the caller keeps the bytes alive);
// nothing is decoded. Null for any other data.
GRTexture* Texture_CreateFromImage(const uint8_t* data, size_t size, GRTextureDesc* desc, bool scalable);
GRTexture* Texture_CreateFromRGBA(const uint8_t* pixels, int width, int height, GRTextureDesc* desc);
// False (nothing freed) while the texture is a colour target of a level of
// the stack other than the back buffer's.
bool Texture_Destroy(GRTexture* texture);
void Texture_Flush(GRTexture* texture);
// Drops the device records of every object (with all false, objects marked
// as kept are spared).
void Texture_FlushAllObjects(bool all);

int Texture_RoundSize(int n);
// Copies a source block into the texture's CPU pixels and repeats the last
// column and row once past their ends (the border bilinear sampling
// reaches); uploads level 0 when resident. False without CPU pixels.
bool Texture_CopyPixels(GRTexture* texture, int width, int height, const uint8_t* pixels);
bool Texture_UpdateRegion(GRTexture* texture, int x, int y, int width, int height);

// Residency. `kind`: 0 no mip levels, 1 mip levels, 2 mip levels for
// textures marked 0x10, -1 as it is.
void SetupD3DTexture(GRTexture* texture, int kind);
void Texture_EnsureResident(GRTexture* texture, bool resolve, int kind);
void Texture_Prefetch(GRTexture* texture);
// A copy of the texture's texels (R8G8B8A8) from its CPU pixels or its
// image, without the device; false when it has neither or they are broken.
bool Texture_CopyTexels(GRTexture* texture, std::vector<uint8_t>& out, int& width, int& height);

// Sampler stages and the render-target stack.
void GR_D3D_SetTextureStage(int stage, GRTexture* texture, bool force);
void GR_D3D_SetTexture(int stage, GRTexture* texture);
GRTexture* GR_D3D_GetTextureStage(int stage);
void GR_D3D_ResetTextureStages();
// Texture binds since the frame began (GR_D3D_ResetTextureStages, at the
// start of every frame, starts the count again).
int Texture_BindCount();
// Back to no texture changes (the debug overlay's frame start).
void Texture_ResetBindCount();
bool GR_D3D_SetRenderTarget(int slot, GRTexture* texture);
bool GR_D3D_PushRenderTargets();
void GR_D3D_PopRenderTargets();
void GR_D3D_UnbindRenderTarget(GRTexture* texture);
void GR_D3D_BindRenderTargets();
int GR_D3D_RenderTargetLevel();

// Texels of a rectangle (clipped to the texture; the part outside stays
// zero), R8G8B8A8, width x height x 4 bytes; empty when nothing of the
// rectangle lies on the texture.
std::vector<uint8_t> GR_D3D_ReadTexturePixels(GRTexture* texture, int x, int y, int width, int height);
void GR_D3D_WriteTexturePixels(const uint8_t* pixels, GRTexture* texture, int x, int y, int width, int height);

// The built-in white texture (bound to every empty stage).
GRTexture* Texture_White();
// The texture debug level (texture_debug_messages): 0 silent, 1 the lines
// of grouped textures, 2 those of every texture.
void Texture_SetDebugLevel(int level);
int Texture_GetDebugLevel();
