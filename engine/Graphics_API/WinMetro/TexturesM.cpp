// Texture objects, their device records, the render-target stack and the
// sampler stages. A texture object is cheap to make: it records where its
// texels come from (the source image inside the game data, or its own CPU
// block) and makes its device texture on first use, so loading a data file
// only records pointers. A device re-creation bumps the device serial; every
// record stamped with an older serial is stale and re-made on next use.
#include "engine/Graphics_API/WinMetro/TexturesM.h"

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRawMagic = 0x20574152u; // "RAW "
constexpr uint32_t kPNGMagic = 0x474E5089u;
constexpr int kSetupMaxSide = 0x4000;
constexpr int kStages = 8;
constexpr int kLevels = 9;

struct TargetLevel {
    GRTexture* colour[4] = {};
    GRTexture* depth = nullptr;
};

struct TextureState {
    std::vector<GRTexture*> all; // every live object, newest first in spirit
    GRTexture* white = nullptr;
    GRTexture* backBuffer = nullptr;
    GRTexture* stages[kStages] = {};
    TargetLevel levels[kLevels];
    int level = 0;
    int debugLevel = 0;
    int binds = 0; // this frame's
    // Objects nobody destroyed (a process that ends without shutting
    // graphics down) go with the list.
    ~TextureState() {
        for (GRTexture* t : all)
            delete t;
    }
};
TextureState g_tex;

uint32_t LE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

GRTexture* NewObject() {
    static uint64_t s_made = 0;
    auto* t = new GRTexture();
    t->serial = ++s_made;
    g_tex.all.push_back(t);
    return t;
}

uint32_t DeviceSerial() {
    const auto& device = GR_D3D_Device();
    return device ? device->GetSerial() : 0;
}

bool NullDevice() {
    const auto& device = GR_D3D_Device();
    return device && device->IsNull();
}

bool Stale(const GRTexture* t) {
    return !t->resident || t->generation != DeviceSerial();
}

void DropRecord(GRTexture* t) {
    t->texture.reset();
    t->view.reset();
    t->targetView.reset();
    t->depth.reset();
    t->depthView.reset();
    t->resident = false;
    t->recordFlags = 0;
}

void DebugLine(const GRTexture* t, const char* what) {
    if (g_tex.debugLevel == 0 || t->index < 0) return;
    const char* group = TextureGroup_NameOf(t->index);
    if (group)
        Graphics_Print("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what, group, t->index,
                       t->width, t->height);
    else if (g_tex.debugLevel >= 2)
        Graphics_Print("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what, t->index, t->width,
                       t->height);
}

// Texels to upload: a view of the source image or the CPU block, or a
// decoded copy. Empty texels with ok true mean "render target".
struct Texels {
    const uint8_t* data = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> converted;
    bool decodedPNG = false;
    bool ok = true;
    // The texels' own format has 2 bytes a texel (a 16-bit raw image, held
    // widened): such a texture gets no mip levels.
    bool twoByte = false;
};

// 16-bit B5G6R5 texels of a raw image widened to the 8-bit format the
// device holds.
void Widen565(const uint8_t* src, int width, int height, std::vector<uint8_t>& out) {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(src[2 * i]) | static_cast<uint32_t>(src[2 * i + 1]) << 8;
        const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        out[4 * i] = static_cast<uint8_t>((r * 255 + 15) / 31);
        out[4 * i + 1] = static_cast<uint8_t>((g * 255 + 31) / 63);
        out[4 * i + 2] = static_cast<uint8_t>((b * 255 + 15) / 31);
        out[4 * i + 3] = 255;
    }
}

// The device format of a render target's format code: the two one-channel
// float formats, else R8G8B8A8.
GfxFormat TargetFormat(int code) {
    if (code == kFormatR16Float) return GfxFormat::R16_Float;
    if (code == kFormatR32Float) return GfxFormat::R32_Float;
    return GfxFormat::R8G8B8A8_UNorm;
}

// `sizeOnly`: the caller keeps no texel (a texture on a null device), so a
// PNG image is not decoded and only its size is taken.
Texels TakeTexels(GRTexture* t, bool sizeOnly = false) {
    Texels x;
    if (t->undecodable) {
        x.ok = false;
        return x;
    }
    if (t->image) {
        if (t->imageSize >= 16 && LE32(t->image) == kRawMagic) {
            const uint32_t w = LE32(t->image + 4), h = LE32(t->image + 8), depth = LE32(t->image + 12);
            const uint64_t bytes = uint64_t{w} * h * (depth == 1 ? 2 : 4);
            // A raw image whose texels run past its data has nothing to show;
            // one larger than the device takes is told so below.
            if (w == 0 || h == 0 || bytes > t->imageSize - 16) {
                x.ok = false;
                return x;
            }
            x.width = static_cast<int>(w);
            x.height = static_cast<int>(h);
            if (depth == 1) {
                Widen565(t->image + 16, x.width, x.height, x.converted);
                x.data = x.converted.data();
                x.twoByte = true;
            } else {
                x.data = t->image + 16;
            }
        } else if (t->imageSize >= 4 && LE32(t->image) == kPNGMagic && sizeOnly) {
            // Its size (after the global scale's halvings) is all the
            // texture takes; the data handed on is the image itself and is
            // never read as texels.
            int32_t w = 0, h = 0;
            const PNGSource source(t->sourceName.empty() ? "texture " + std::to_string(t->index) : t->sourceName,
                                   t->sourceFile);
            if (!ReadPNG_GetSize(t->image, t->imageSize, &w, &h)) {
                t->undecodable = true;
                x.ok = false;
                return x;
            }
            if ((t->flags & GRTEX_NO_SCALE) == 0)
                for (int32_t s = ReadPNG_GetGlobalScale(); s >= 2 && w >= 2 && h >= 2; s >>= 1) {
                    w /= 2;
                    h /= 2;
                }
            x.data = t->image;
            x.width = w;
            x.height = h;
        } else if (t->imageSize >= 4 && LE32(t->image) == kPNGMagic) {
            int32_t w = 0, h = 0;
            const PNGSource source(t->sourceName.empty() ? "texture " + std::to_string(t->index) : t->sourceName,
                                   t->sourceFile);
            x.data = ReadPNG_Decode(t->image, t->imageSize, &w, &h, (t->flags & GRTEX_NO_SCALE) == 0);
            x.decodedPNG = true;
            if (!x.data) {
                t->undecodable = true;
                x.ok = false;
                return x;
            }
            x.width = w;
            x.height = h;
        } else {
            x.ok = false;
        }
        return x;
    }
    if (!t->pixels.empty()) {
        x.data = t->pixels.data();
        x.width = t->width;
        x.height = t->height;
    }
    return x;
}

int MipLevelsFor(const GRTexture* t, int width, int height, int kind) {
    if ((t->recordFlags & GRREC_MIPPABLE) == 0) return 1;
    if (!(kind == 1 || (kind == 2 && (t->flags & GRTEX_MIP_MARKED)))) return 1;
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    if (t->mipCap > 0) levels = std::min(levels, t->mipCap + 1);
    return levels;
}

// Box-filters each level from the one before it into the texture.
void MakeMipLevels(CGfxContext& context, CGfxTexture2D& texture, const uint8_t* base, int width, int height,
                   int levels) {
    std::vector<uint8_t> previous(base, base + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<uint8_t> next;
    int w = width, h = height;
    for (int level = 1; level < levels && !(w == 1 && h == 1); ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
        if (w != 1 && h != 1) {
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        auto at = [&](int sx, int sy) {
                            return static_cast<unsigned>(
                                previous[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) *
                                             4 +
                                         static_cast<size_t>(c)]);
                        };
                        const unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                             at(2 * x + 1, 2 * y + 1);
                        next[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 +
                             static_cast<size_t>(c)] = static_cast<uint8_t>(sum >> 2);
                    }
        } else {
            // A row or a column: pairs along it.
            const size_t n = static_cast<size_t>(nw) * static_cast<size_t>(nh);
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < 4; ++c)
                    next[i * 4 + c] =
                        static_cast<uint8_t>((unsigned{previous[2 * i * 4 + c]} + previous[(2 * i + 1) * 4 + c]) >> 1);
        }
        context.UpdateSubresource(&texture, static_cast<uint32_t>(level), nullptr, next.data(),
                                  static_cast<uint32_t>(nw) * 4);
        previous.swap(next);
        w = nw;
        h = nh;
    }
}

// A failed device call goes to the HRESULT report with its call and line.
void MakeTargetViews(GRTexture* t, CGfxDevice& device) {
    GR_REPORT(device.CreateRenderTargetView(t->texture, &t->targetView), "GR_D3D_Device->CreateRenderTargetView",
              682);
    if ((t->flags & GRTEX_DEPTH) == 0) return;
    GfxTexture2DDesc d = t->texture->GetDesc();
    d.format = GfxFormat::D24_UNorm_S8_UInt;
    d.bindFlags = GFX_BIND_DEPTH_STENCIL;
    d.mipLevels = 1;
    const GfxResult r = device.CreateTexture2D(d, nullptr, &t->depth);
    GR_REPORT(r, "GR_D3D_Device->CreateTexture2D", 710);
    if (Gfx_Failed(r)) return;
    GR_REPORT(device.CreateDepthStencilView(t->depth, &t->depthView), "GR_D3D_Device->CreateDepthStencilView", 732);
}

// A stage without a texture samples the white texture (or nothing before
// the white texture exists), so untextured vertices keep their colour.
void BindWhite(CGfxContext& context, uint32_t stage) {
    GRTexture* white = g_tex.white;
    if (white && Stale(white)) SetupD3DTexture(white, -1);
    context.PSSetShaderResource(stage, white ? white->view : nullptr);
}

bool IsColourTargetOfLevel(const GRTexture* t, int level) {
    for (GRTexture* c : g_tex.levels[level].colour)
        if (c == t) return true;
    return false;
}

// Textures filled in directly by drawing code (only `texture` and `view`)
// have nothing to make; they are bound as they are.
bool Managed(const GRTexture* t) {
    return t->image != nullptr || !t->pixels.empty() || t->renderTarget;
}

} // namespace

int Texture_RoundSize(int n) {
    const int max = Texture_GetMaxSize();
    for (int p = 1; p <= max; p *= 2)
        if (p >= n) return p;
    return max;
}

GRTexture* Texture_CreateEmpty(int width, int height, int mipCap, uint32_t createFlags, int format) {
    GRTexture* t = NewObject();
    t->format = format;
    if (createFlags & GRCREATE_MIP) t->flags |= GRTEX_MIP_MARKED;
    if (createFlags & GRCREATE_KEEP) t->flags |= GRTEX_KEPT;
    if (width <= 0 || height <= 0) return t;
    if (createFlags & GRCREATE_TARGET) {
        t->renderTarget = true;
        t->width = width;
        t->height = height;
        if (createFlags & GRCREATE_DEPTH) t->flags |= GRTEX_DEPTH;
        return t;
    }
    t->mipCap = mipCap;
    t->width = Texture_RoundSize(width);
    t->height = Texture_RoundSize(height);
    t->pixels.assign(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4, 0);
    return t;
}

GRTexture* Texture_CreateFromImage(const uint8_t* data, size_t size, GRTextureDesc* desc, bool scalable) {
    if (!data || size < 4) return nullptr;
    const uint32_t magic = LE32(data);
    GRTextureDesc scratch;
    GRTextureDesc& d = desc ? *desc : scratch;
    if (magic == kRawMagic) {
        if (size < 16) return nullptr;
        GRTexture* t = NewObject();
        const uint32_t w = LE32(data + 4), h = LE32(data + 8), depth = LE32(data + 12);
        t->width = static_cast<int>(std::min<uint32_t>(w, 0x7FFFFFFF));
        t->height = static_cast<int>(std::min<uint32_t>(h, 0x7FFFFFFF));
        t->format = depth == 1 ? kFormatB5G6R5 : kFormatRGBA8;
        t->image = data;
        t->imageSize = size;
        d.words[0] = t->width;
        d.words[1] = t->height;
        d.words[2] = depth == 1 ? 16 : 32;
        d.words[3] = 0;
        d.words[6] = t->format;
        return t;
    }
    if (magic != kPNGMagic) return nullptr;
    GRTexture* t = NewObject();
    t->width = 1;
    t->height = 1;
    t->format = kFormatRGBA8;
    t->image = data;
    t->imageSize = size;
    if (!scalable) t->flags |= GRTEX_NO_SCALE;
    int32_t w = 0, h = 0;
    if (ReadPNG_GetSize(data, size, &w, &h)) {
        t->width = w;
        t->height = h;
    } else {
        Graphics_DebugPrint("an error occured");
    }
    d.words[0] = t->width;
    d.words[1] = t->height;
    d.words[2] = 32;
    d.words[3] = 0;
    d.words[6] = 6;
    return t;
}

GRTexture* Texture_CreateFromRGBA(const uint8_t* pixels, int width, int height, GRTextureDesc* desc) {
    GRTexture* t = Texture_CreateEmpty(width, height, 0, 0, 6);
    if (pixels && width > 0 && height > 0) Texture_CopyPixels(t, width, height, pixels);
    if (desc) {
        desc->words[0] = t->width;
        desc->words[1] = t->height;
        desc->words[2] = 32;
        desc->words[3] = 0;
        desc->words[4] = 6;
        desc->words[5] = -1;
        desc->words[6] = 6;
    }
    return t;
}

bool Texture_Destroy(GRTexture* t) {
    if (!t) return true;
    for (int level = 0; level <= g_tex.level; ++level) {
        if (IsColourTargetOfLevel(t, level) && t != g_tex.backBuffer) {
            Error_Report("Cannot free this surface - call surface_reset_target before calling surface_free\n",
                         false);
            return false;
        }
    }
    // Vertices batched before the free still name the texture: they are
    // drawn now, before it goes. Taking the texture from the batch instead
    // would draw what the game drew with it as plain white.
    VertexBuilder_Flush();
    GR_D3D_UnbindRenderTarget(t);
    for (int s = 0; s < kStages; ++s)
        if (g_tex.stages[s] == t) {
            GR_D3D_SetTextureStage(s, nullptr, true);
            g_tex.stages[s] = nullptr; // also without a device
        }
    if (t->resident) DebugLine(t, "flushed");
    g_tex.all.erase(std::remove(g_tex.all.begin(), g_tex.all.end(), t), g_tex.all.end());
    if (g_tex.white == t) g_tex.white = nullptr;
    if (g_tex.backBuffer == t) g_tex.backBuffer = nullptr;
    delete t;
    return true;
}

// A flushed texture stays on the batch and in the target stack: it is made
// again when next used, where taking it off the batch would draw what was
// batched with it as plain white, and taking it out of the stack would send
// the drawing of its level to the window once that level is bound again.
void Texture_Flush(GRTexture* t) {
    if (!t || !t->resident) return;
    DebugLine(t, "flushed");
    DropRecord(t);
    t->flags &= ~GRTEX_UNPACKED;
}

void Texture_FlushAllObjects(bool all) {
    for (GRTexture* t : g_tex.all)
        if (all || (t->flags & GRTEX_KEPT) == 0) Texture_Flush(t);
}

bool Texture_CopyPixels(GRTexture* t, int width, int height, const uint8_t* pixels) {
    if (!t || t->pixels.empty() || !pixels || width <= 0 || height <= 0) return false;
    const int W = t->width, H = t->height;
    const int w = std::min(width, W), h = std::min(height, H);
    auto texel = [&](int x, int y) { return &t->pixels[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4]; };
    auto source = [&](int x, int y) {
        return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    };
    for (int y = 0; y < h; ++y)
        std::memcpy(texel(0, y), source(0, y), static_cast<size_t>(w) * 4);
    // One texel of border past the right and bottom edges, so bilinear
    // sampling of the last texels never reaches texels nobody wrote.
    if (w < W)
        for (int y = 0; y < h; ++y)
            std::memcpy(texel(w, y), source(w - 1, y), 4);
    if (h < H) std::memcpy(texel(0, h), source(0, h - 1), static_cast<size_t>(w) * 4);
    if (w < W && h < H) std::memcpy(texel(w, h), source(w - 1, h - 1), 4);
    if (t->resident && t->texture && GR_D3D_Context())
        GR_D3D_Context()->UpdateSubresource(t->texture.get(), 0, nullptr, t->pixels.data(),
                                            static_cast<uint32_t>(W) * 4);
    return true;
}

bool Texture_UpdateRegion(GRTexture* t, int x, int y, int width, int height) {
    if (!t || t->pixels.empty()) return false;
    if (!t->resident || !t->texture || !GR_D3D_Context()) return true;
    const int W = t->width, H = t->height;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min<int64_t>(W, int64_t{x} + width), bottom = std::min<int64_t>(H, int64_t{y} + height);
    if (left >= W || top >= H || right - left <= 0 || bottom - top <= 0) return true;
    std::vector<uint8_t> block(static_cast<size_t>(right - left) * static_cast<size_t>(bottom - top) * 4);
    for (int row = top; row < bottom; ++row)
        std::memcpy(&block[static_cast<size_t>(row - top) * static_cast<size_t>(right - left) * 4],
                    &t->pixels[(static_cast<size_t>(row) * W + static_cast<size_t>(left)) * 4],
                    static_cast<size_t>(right - left) * 4);
    GfxBox box{static_cast<uint32_t>(left),  static_cast<uint32_t>(top),    0,
               static_cast<uint32_t>(right), static_cast<uint32_t>(bottom), 1};
    GR_D3D_Context()->UpdateSubresource(t->texture.get(), 0, &box, block.data(),
                                        static_cast<uint32_t>(right - left) * 4);
    return true;
}

void SetupD3DTexture(GRTexture* t, int kind) {
    const auto& device = GR_D3D_Device();
    const auto& context = GR_D3D_Context();
    if (!t || !device || !context) return;
    DropRecord(t);
    Texels x = TakeTexels(t, NullDevice());
    if (!x.ok) {
        if (x.decodedPNG) ReadPNG_Cleanup();
        return;
    }
    const bool target = x.data == nullptr;
    if (target && !t->renderTarget) return; // an empty object: nothing to make
    const int width = target ? t->width : x.width, height = target ? t->height : x.height;
    if (width > kSetupMaxSide || height > kSetupMaxSide || width <= 0 || height <= 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the "
                      "maximum allowable dimension (%d)\n",
                      t->width, t->height, kSetupMaxSide);
        if (width > 0 && height > 0) Graphics_MessageBox(text);
        if (x.decodedPNG) ReadPNG_Cleanup();
        return;
    }
    if (!target && !x.twoByte) t->recordFlags |= GRREC_MIPPABLE;
    GfxTexture2DDesc desc;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    // Images are held as R8G8B8A8 whatever their own format (a 16-bit raw
    // page is widened); a render target takes the format it was made for.
    desc.format = target ? TargetFormat(t->format) : GfxFormat::R8G8B8A8_UNorm;
    desc.bindFlags = GFX_BIND_SHADER_RESOURCE | (target ? GFX_BIND_RENDER_TARGET : 0u);
    const int levels = MipLevelsFor(t, width, height, kind);
    desc.mipLevels = static_cast<uint32_t>(levels);
    const GfxResult made = device->CreateTexture2D(desc, nullptr, &t->texture);
    GR_REPORT(made, "GR_D3D_Device->CreateTexture2D", target ? 611 : 453);
    if (Gfx_Failed(made)) {
        if (x.decodedPNG) ReadPNG_Cleanup();
        return;
    }
    if (!target) {
        context->UpdateSubresource(t->texture.get(), 0, nullptr, x.data, static_cast<uint32_t>(width) * 4);
        if (levels > 1) {
            // A null device's levels keep nothing either.
            if (!NullDevice()) MakeMipLevels(*context, *t->texture, x.data, width, height, levels);
            t->recordFlags |= GRREC_MIPPED;
        }
    }
    GR_REPORT(device->CreateShaderResourceView(t->texture, &t->view), "GR_D3D_Device->CreateShaderResourceView", 651);
    if (target) MakeTargetViews(t, *device);
    t->generation = DeviceSerial();
    t->resident = true;
    if (x.decodedPNG) ReadPNG_Cleanup();
    if ((t->flags & GRTEX_UNPACKED) == 0) {
        t->flags |= GRTEX_UNPACKED;
        DebugLine(t, "unpacked");
    }
}

void Texture_EnsureResident(GRTexture* t, bool, int kind) {
    if (!t || !Managed(t)) return;
    if (Stale(t)) {
        Texture_Flush(t);
        SetupD3DTexture(t, kind < 0 ? 0 : kind);
        return;
    }
    // Bound later with another sampling kind: re-made with the levels it
    // now needs (a texture without levels sampled with mipmapping, or the
    // other way round). A kind other than the three asks for nothing.
    if (kind < 0 || kind > 2 || (t->recordFlags & GRREC_MIPPABLE) == 0) return;
    const bool wantMips = MipLevelsFor(t, t->texture->GetDesc().width, t->texture->GetDesc().height, kind) > 1;
    if (wantMips == ((t->recordFlags & GRREC_MIPPED) != 0)) return;
    // The old record goes as a flush does (its debug line included) and the
    // new one comes as a first upload does.
    Texture_Flush(t);
    SetupD3DTexture(t, kind);
}

void Texture_Prefetch(GRTexture* t) {
    Texture_EnsureResident(t, true, static_cast<int>(StateManager::GetSamplerState(0, SS_MIP_ENABLE)));
}

// --- sampler stages ---------------------------------------------------------------------

void GR_D3D_SetTextureStage(int stage, GRTexture* t, bool force) {
    if (stage < 0 || stage >= kStages) return;
    if (!force) {
        if (g_tex.stages[stage] == t) return;
        if (t && g_tex.level >= 1) {
            if (g_tex.levels[g_tex.level].depth == t) {
                Graphics_DebugPrint(
                    "Trying to set texture that is also bound as depth buffer - bailing...\n");
                return;
            }
            if (IsColourTargetOfLevel(t, g_tex.level)) {
                Graphics_DebugPrint("Trying to set texture that is also bound as surface - bailing...\n");
                return;
            }
        }
    }
    const auto& context = GR_D3D_Context();
    if (!context) return;
    if (!g_tex.stages[stage] && t) DeviceState_MarkSamplerStage(stage);
    ++g_tex.binds;
    g_tex.stages[stage] = t;
    if (t) {
        Texture_EnsureResident(t, true, static_cast<int>(StateManager::GetSamplerState(stage, SS_MIP_ENABLE)));
        if (t->view) {
            context->PSSetShaderResource(static_cast<uint32_t>(stage), t->view);
            return;
        }
        // A texture that could not be made (too large) is drawn as white.
        g_tex.stages[stage] = nullptr;
    }
    BindWhite(*context, static_cast<uint32_t>(stage));
}

void GR_D3D_SetTexture(int stage, GRTexture* t) {
    GR_D3D_SetTextureStage(stage, t, false);
}

GRTexture* GR_D3D_GetTextureStage(int stage) {
    return stage >= 0 && stage < kStages ? g_tex.stages[stage] : nullptr;
}

void GR_D3D_ResetTextureStages() {
    g_tex.binds = 0;
    for (int s = 0; s < kStages; ++s)
        GR_D3D_SetTextureStage(s, nullptr, true);
}

// The batch binds its texture every time it is drawn (the context may have
// been cleared since): on stage 0 for the built-in shaders, on the stage of
// a game shader's base-texture sampler, and nowhere for a game shader that
// has none.
void Texture_BindBase(GRTexture* t) {
    if (t && t->renderTarget && IsColourTargetOfLevel(t, g_tex.level) && g_tex.level >= 1) {
        Graphics_DebugPrint("Trying to set texture that is also bound as surface - bailing...\n");
        return;
    }
    const auto& context = GR_D3D_Context();
    const int stage = Shader_Current() != nullptr ? Shader_BaseTextureStage() : 0;
    if (!context || stage < 0 || stage >= kStages) return;
    ++g_tex.binds;
    g_tex.stages[stage] = t;
    if (t)
        Texture_EnsureResident(t, true,
                               static_cast<int>(StateManager::GetSamplerState(stage, SS_MIP_ENABLE)));
    if (t && t->view)
        context->PSSetShaderResource(static_cast<uint32_t>(stage), t->view);
    else
        BindWhite(*context, static_cast<uint32_t>(stage));
    if (t) DeviceState_MarkSamplerStage(stage);
}

void Texture_ResetStageBindings() {
    const auto& context = GR_D3D_Context();
    for (GRTexture*& s : g_tex.stages)
        s = nullptr;
    if (!context) return;
    for (uint32_t stage = 0; stage < kStages; ++stage)
        BindWhite(*context, stage);
}

// --- render-target stack ------------------------------------------------------------------

bool GR_D3D_PushRenderTargets() {
    if (g_tex.level >= kLevels - 1) return false;
    g_tex.levels[g_tex.level + 1] = g_tex.levels[g_tex.level];
    ++g_tex.level;
    return true;
}

void GR_D3D_PopRenderTargets() {
    VertexBuilder_Flush();
    if (g_tex.level > 0) --g_tex.level;
    GR_D3D_BindRenderTargets();
}

bool GR_D3D_SetRenderTarget(int slot, GRTexture* t) {
    VertexBuilder_Flush();
    if (slot < 0 || slot > 3) return false;
    TargetLevel& l = g_tex.levels[g_tex.level];
    l.colour[slot] = t;
    // Only a target with a depth buffer goes into the depth slot: one
    // without has no depth view to bind there, and a stage bind of it is
    // refused as the surface it is, not as a depth buffer it lacks.
    if (slot == 0) l.depth = t && (t->flags & GRTEX_DEPTH) ? t : nullptr;
    GR_D3D_BindRenderTargets();
    return true;
}

void GR_D3D_UnbindRenderTarget(GRTexture* t) {
    if (!t) return;
    for (int level = 0; level <= g_tex.level; ++level) {
        TargetLevel& l = g_tex.levels[level];
        for (GRTexture*& c : l.colour)
            if (c == t) c = nullptr;
        if (l.depth == t) l.depth = nullptr;
    }
}

void GR_D3D_BindRenderTargets() {
    const auto& context = GR_D3D_Context();
    if (!context) return;
    std::shared_ptr<CGfxRenderTargetView> views[4];
    std::shared_ptr<CGfxDepthStencilView> depth;
    TargetLevel& l = g_tex.levels[g_tex.level];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        GRTexture* t = l.colour[i];
        if (!t) continue;
        if (Stale(t)) SetupD3DTexture(t, -1);
        views[i] = t->targetView;
        any = any || views[i];
        for (int s = 0; s < kStages; ++s)
            if (g_tex.stages[s] == t) GR_D3D_SetTextureStage(s, nullptr, true);
    }
    if (l.depth) {
        if (Stale(l.depth)) SetupD3DTexture(l.depth, -1);
        depth = l.depth->depthView;
    }
    if (!any && !depth) {
        views[0] = GR_D3D_BackBufferView();
        depth = Texture_BackBufferDepthView();
    }
    context->OMSetRenderTargets(4, views, depth);
}

int GR_D3D_RenderTargetLevel() {
    return g_tex.level;
}

// --- reading and writing texels ---------------------------------------------------------------

namespace {

struct Clip {
    int dx = 0, dy = 0, width = 0, height = 0;
};

// Measured in 64 bits: a corner a script puts at the lowest int has no
// negation in int, and a block that starts more than its size before the
// texture has nothing inside it (an empty clip).
Clip ClipRect(const GRTexture* t, int& x, int& y, int w, int h) {
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + w, t->width);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, t->height);
    if (right <= left || bottom <= top) return Clip{};
    Clip c;
    c.dx = static_cast<int>(left - x);
    c.dy = static_cast<int>(top - y);
    c.width = static_cast<int>(right - left);
    c.height = static_cast<int>(bottom - top);
    x = static_cast<int>(left);
    y = static_cast<int>(top);
    return c;
}

} // namespace

std::vector<uint8_t> GR_D3D_ReadTexturePixels(GRTexture* t, int x, int y, int w, int h) {
    VertexBuilder_Flush();
    const auto& device = GR_D3D_Device();
    const auto& context = GR_D3D_Context();
    if (!t || !device || !context || w <= 0 || h <= 0) return {};
    Clip c = ClipRect(t, x, y, w, h);
    if (c.width <= 0 || c.height <= 0) return {};
    Texture_EnsureResident(t, true, -1);
    if (!t->texture) return {};
    GfxTexture2DDesc desc;
    desc.width = static_cast<uint32_t>(w);
    desc.height = static_cast<uint32_t>(h);
    // The texture's own format, whose texels read as R8G8B8A8 ones.
    desc.format = t->texture->GetDesc().format;
    desc.usage = GfxUsage::Staging;
    desc.cpuAccess = GFX_CPU_ACCESS_READ;
    // The read-back is the frame code's: its failures name that file.
    std::shared_ptr<CGfxTexture2D> staging;
    const GfxResult made = device->CreateTexture2D(desc, nullptr, &staging);
    GR_D3D_ReportHResult(made, "GR_D3D_Device->CreateTexture2D", "Graphics_FunctionsM.cpp", 260);
    if (Gfx_Failed(made)) return {};
    GfxBox box{static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, static_cast<uint32_t>(x + c.width),
               static_cast<uint32_t>(y + c.height), 1};
    context->CopySubresourceRegion(staging.get(), 0, 0, 0, t->texture.get(), 0, &box);
    GfxMappedSubresource mapped;
    const GfxResult mappedResult = context->Map(staging.get(), 0, GfxMap::Read, &mapped);
    GR_D3D_ReportHResult(mappedResult, "GR_D3D_Context->Map", "Graphics_FunctionsM.cpp", 281);
    if (Gfx_Failed(mappedResult)) return {};
    std::vector<uint8_t> block(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (int i = 0; i < c.height; ++i)
        std::memcpy(&block[(static_cast<size_t>(c.dy + i) * static_cast<size_t>(w) + static_cast<size_t>(c.dx)) * 4],
                    static_cast<const uint8_t*>(mapped.data) + static_cast<size_t>(i) * mapped.rowPitch,
                    static_cast<size_t>(c.width) * 4);
    context->Unmap(staging.get(), 0);
    return block;
}

void GR_D3D_WriteTexturePixels(const uint8_t* pixels, GRTexture* t, int x, int y, int w, int h) {
    VertexBuilder_Flush();
    const auto& context = GR_D3D_Context();
    if (!pixels || !t || !context || w <= 0 || h <= 0) return;
    Clip c = ClipRect(t, x, y, w, h);
    if (c.width <= 0 || c.height <= 0) return;
    Texture_EnsureResident(t, true, -1);
    if (!t->texture) return;
    for (int i = 0; i < c.height; ++i) {
        GfxBox box{static_cast<uint32_t>(x), static_cast<uint32_t>(y + i), 0, static_cast<uint32_t>(x + c.width),
                   static_cast<uint32_t>(y + i + 1), 1};
        context->UpdateSubresource(
            t->texture.get(), 0, &box,
            pixels + (static_cast<size_t>(c.dy + i) * static_cast<size_t>(w) + static_cast<size_t>(c.dx)) * 4,
            static_cast<uint32_t>(w) * 4);
    }
}

// --- built-in textures ----------------------------------------------------------------------

GRTexture* Texture_White() {
    return g_tex.white;
}

void Texture_SetDebugLevel(int level) {
    g_tex.debugLevel = level;
}

int Texture_BindCount() {
    return g_tex.binds;
}

void Texture_ResetBindCount() {
    g_tex.binds = 0;
}

int Texture_GetDebugLevel() {
    return g_tex.debugLevel;
}

void Texture_RecreateBackBuffer() {
    GRTexture* old = g_tex.backBuffer;
    // The window's depth-stencil buffer is the back buffer's own, of its
    // size: 3-D drawing and vector clip layers drawn straight into the
    // window test and write it as they do in a surface (without one they
    // would pass every test and draw unmasked).
    GRTexture* t = Texture_CreateEmpty(std::max(Display_GetWidth(), 1), std::max(Display_GetHeight(), 1), 1,
                                       GRCREATE_TARGET | GRCREATE_DEPTH | GRCREATE_KEEP, 6);
    // The new texture takes the old one's place wherever it was a target.
    for (TargetLevel& l : g_tex.levels) {
        for (GRTexture*& c : l.colour)
            if (c == old && old) c = t;
        if (l.depth == old && old) l.depth = t;
    }
    if (old) {
        g_tex.all.erase(std::remove(g_tex.all.begin(), g_tex.all.end(), old), g_tex.all.end());
        delete old;
    }
    g_tex.backBuffer = t;
    if (!GR_D3D_Device()) return;
    SetupD3DTexture(t, -1);
    if (g_tex.levels[g_tex.level].colour[0] == t) GR_D3D_BindRenderTargets();
}

void Texture_CreateBuiltins() {
    if (g_tex.white) Texture_Destroy(g_tex.white);
    const int side = std::min(16, Texture_GetMaxSize());
    g_tex.white = Texture_CreateEmpty(side, side, 1, 0, 6);
    std::fill(g_tex.white->pixels.begin(), g_tex.white->pixels.end(), uint8_t{255});
    Texture_RecreateBackBuffer();
    SetupD3DTexture(g_tex.white, 0);
}

void Texture_FreeBuiltins() {
    if (g_tex.white) Texture_Destroy(g_tex.white);
    GRTexture* back = g_tex.backBuffer;
    if (back) {
        GR_D3D_UnbindRenderTarget(back);
        g_tex.all.erase(std::remove(g_tex.all.begin(), g_tex.all.end(), back), g_tex.all.end());
        delete back;
    }
    g_tex.backBuffer = nullptr;
    g_tex.white = nullptr;
    for (TargetLevel& l : g_tex.levels)
        l = TargetLevel();
    g_tex.level = 0;
    for (GRTexture*& s : g_tex.stages)
        s = nullptr;
}

const std::shared_ptr<CGfxTexture2D>& Texture_BackBuffer() {
    static const std::shared_ptr<CGfxTexture2D> none;
    return g_tex.backBuffer ? g_tex.backBuffer->texture : none;
}

const std::shared_ptr<CGfxRenderTargetView>& Texture_BackBufferView() {
    static const std::shared_ptr<CGfxRenderTargetView> none;
    return g_tex.backBuffer ? g_tex.backBuffer->targetView : none;
}

GRTexture* Texture_BackBufferObject() {
    return g_tex.backBuffer;
}

const std::shared_ptr<CGfxDepthStencilView>& Texture_BackBufferDepthView() {
    static const std::shared_ptr<CGfxDepthStencilView> none;
    return g_tex.backBuffer && !Stale(g_tex.backBuffer) ? g_tex.backBuffer->depthView : none;
}

void Texture_PrepareFrame() {
    if (!g_tex.backBuffer || Stale(g_tex.backBuffer)) Texture_RecreateBackBuffer();
    if (!g_tex.backBuffer || !g_tex.backBuffer->targetView) return;
    g_tex.level = 0;
    g_tex.levels[0] = TargetLevel();
    g_tex.levels[0].colour[0] = g_tex.backBuffer;
    g_tex.levels[0].depth = g_tex.backBuffer;
    GR_D3D_BindRenderTargets();
}

int Texture_CurrentTargets(std::shared_ptr<CGfxRenderTargetView> out[4], std::shared_ptr<CGfxDepthStencilView>* depth) {
    *depth = nullptr;
    const TargetLevel& l = g_tex.levels[g_tex.level];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = l.colour[i] && !Stale(l.colour[i]) ? l.colour[i]->targetView : nullptr;
        if (out[i]) count = i + 1;
    }
    if (l.depth && !Stale(l.depth)) *depth = l.depth->depthView;
    return out[0] ? count : 0;
}

namespace {

// A rectangle that reaches past the texture is read clipped, the rest of it
// zero (GR_D3D_ReadTexturePixels); one wholly outside reads nothing.
std::vector<uint32_t> ReadRectangle(GRTexture* t, int x, int y, int width, int height) {
    if (!t) return {};
    std::vector<uint8_t> block = GR_D3D_ReadTexturePixels(t, x, y, width, height);
    std::vector<uint32_t> pixels(block.size() / 4);
    if (!block.empty()) std::memcpy(pixels.data(), block.data(), block.size());
    return pixels;
}

} // namespace

std::vector<uint32_t> Texture_ReadScreenPixels(int, int, int x, int y, int width, int height) {
    return ReadRectangle(g_tex.backBuffer, x, y, width, height);
}

std::vector<uint32_t> Texture_ReadTargetPixels(int x, int y, int width, int height) {
    GRTexture* target = g_tex.levels[g_tex.level].colour[0];
    return ReadRectangle(target ? target : g_tex.backBuffer, x, y, width, height);
}

bool Texture_CopyTexels(GRTexture* texture, std::vector<uint8_t>& out, int& width, int& height) {
    if (texture == nullptr) return false;
    Texels x = TakeTexels(texture);
    const bool ok = x.ok && x.data != nullptr && x.width > 0 && x.height > 0;
    if (ok) {
        out.assign(x.data, x.data + static_cast<size_t>(x.width) * static_cast<size_t>(x.height) * 4);
        width = x.width;
        height = x.height;
    }
    if (x.decodedPNG) ReadPNG_Cleanup();
    return ok;
}
