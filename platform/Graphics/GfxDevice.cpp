// The software graphics device: resource creation with the checks a real
// device makes (bind flags, usage and CPU access, sizes), clears, maps,
// updates and copies. All texel storage is packed rows from the top; a
// removed device answers every creation and map with its removal reason.
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxDrawnBox.h"
#include "platform/Graphics/GfxKernels.h"

#include "platform/Graphics/GfxSwapChain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <sys/mman.h>


namespace {

// Gfx_CreateDevice reads the profile while it makes a device and passes on what it needs then: the
// level, whether texels are drawn and the pass memo setting. A profile set later therefore leaves
// devices already made as they were.
GfxDeviceProfile g_profile;
// The next device's serial, counted up from 1 in order of creation.
uint32_t g_nextSerial = 1;

// Large enough for any texture the back end makes (16384 x 16384 is its
// limit); refusing above it keeps a bad size from asking for terabytes.
constexpr uint32_t kMaxDimension = 16384;
// The largest buffer a device must accept (128 MiB); a larger size is
// refused before anything is allocated.
constexpr uint32_t kMaxBufferBytes = 128u << 20;

// A texture page or a back buffer is read and written all over in a frame,
// and at the game's pace a frame starts with the address translations of
// the one before gone (other work had the processor in between): in pages
// of 4 KiB its rows miss the translation cache one after another. Storage
// of a huge page or more asks the system to back it with huge pages
// (2 MiB) where it can; the advice changes no byte, and storage without it
// works the same.
constexpr size_t kHugePage = size_t{2} << 20;

// Leaves texels as n zero bytes. The order matters: reserve fixes the address, the advice covers
// it, and only then does assign write to the pages.
void AllocateTexels(std::vector<uint8_t>& texels, size_t n) {
    texels.reserve(n);
#ifdef MADV_HUGEPAGE
    // A capacity other than n means the vector brought storage of another size with it, so the
    // advice is given only where the reservation came out exact.
    if (n >= kHugePage && texels.capacity() == n) {
        // The huge pages wholly inside the storage, asked for before the
        // zeros below first touch them.
        const auto at = reinterpret_cast<uintptr_t>(texels.data());
        // The start is rounded up and the end down to whole huge pages, so that the advice never
        // reaches memory outside the vector. Storage of 5 MiB starting at address 3 MiB gives 4
        // MiB to 8 MiB; storage of 2 MiB that isn't aligned holds no whole huge page, and nothing
        // is asked.
        const uintptr_t first = (at + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
        const uintptr_t end = (at + n) & ~(uintptr_t{kHugePage} - 1);
        if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#endif
    texels.assign(n, 0);
}

// The formats that may be rendered to or blitted. Depth and unknown formats are left out, so
// CreateRenderTargetView and BlitTexture refuse them.
bool IsColourFormat(GfxFormat f) {
    return f == GfxFormat::R8G8B8A8_UNorm || f == GfxFormat::B8G8R8A8_UNorm || Gfx_IsRedOnly(f);
}

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5, which is cut to 128. The ends
// are decided before the cast because converting a float that is out of range for the byte is
// undefined.
uint8_t UnitToByte(float v) {
    if (!(v > 0.0f)) return 0; // NaN and negatives
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Each level halves the size, rounding down, and stops at one texel: a width of 5 gives 5, 2, 1,
// 1. The floor of 1 keeps the short side of an oblong texture from vanishing while the long side
// still shrinks.
uint32_t LevelSize(uint32_t size, uint32_t level) {
    return std::max<uint32_t>(1u, size >> level);
}

// Counts the levels down to 1 x 1, which is the bit length of the larger side. For 256 x 64 the
// two sides or together to 320, which has nine bits, so there are nine levels. Sides within
// kMaxDimension give at most 15, which keeps the shifts here and in LevelSize in range.
uint32_t FullChain(uint32_t w, uint32_t h) {
    uint32_t n = 1;
    while ((w | h) >> n)
        ++n;
    return n;
}

// Sets n 4-byte texels to one value, in the widest stores the processor has.
void FillTexels(uint8_t* p, size_t n, uint32_t value) {
    Gfx_FillTexels(GfxKernelIsa::Auto, p, n, value);
}

// Writes nothing for a texel size other than 4; Gfx_BytesPerTexel gives 4 for every format it
// knows.
void FillLevel(GfxMipLevel& level, uint32_t bpp, uint32_t value) {
    // Rows are packed (the pitch is the width), so the level is one run.
    if (bpp == 4) FillTexels(level.texels.data(), level.texels.size() / 4, value);
}

// The rectangle is half open and may reach past the level on any side; it is clipped, not refused.
// Right and bottom are exclusive, so {-4, 0, 3, 2} fills columns 0 to 2 of rows 0 and 1.
void FillRect(GfxMipLevel& level, uint32_t bpp, uint32_t value, const GfxRect& rect) {
    int32_t l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    int32_t r = std::min<int32_t>(rect.right, static_cast<int32_t>(level.width));
    int32_t b = std::min<int32_t>(rect.bottom, static_cast<int32_t>(level.height));
    // The test on l and r has to come before the loop: a negative r - l would turn into a huge
    // size_t count. An empty height needs no test, as the loop then doesn't run.
    if (bpp != 4 || l >= r) return;
    for (int32_t y = t; y < b; ++y)
        FillTexels(&level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(l) * 4],
                   static_cast<size_t>(r - l), value);
}

// Depth lies in the low 24 bits and stencil in the top 8. A part whose flag isn't set is kept from
// old, which is what lets one part be cleared alone.
uint32_t PackDepthStencil(uint32_t old, uint32_t flags, float depth, uint8_t stencil) {
    uint32_t d = old & 0x00FFFFFFu, s = old >> 24;
    if (flags & GFX_CLEAR_DEPTH) {
        float c = std::clamp(depth, 0.0f, 1.0f);
        // Computed in double because a float has only 24 bits of precision and couldn't hold the
        // added half near the top of the range. Depth 0.5 gives 8388607.5 + 0.5, that is 0x800000,
        // and depth 1 gives 0xFFFFFF.
        d = static_cast<uint32_t>(static_cast<double>(c) * 16777215.0 + 0.5);
    }
    if (flags & GFX_CLEAR_STENCIL) s = stencil;
    return d | (s << 24);
}

// Each texel is read, repacked and written back, since a clear of one part must keep that texel's
// other part. The rectangle is clipped as in FillRect.
void ClearDepthLevel(GfxMipLevel& level, uint32_t flags, float depth, uint8_t stencil, const GfxRect& rect) {
    int32_t l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    int32_t r = std::min<int32_t>(rect.right, static_cast<int32_t>(level.width));
    int32_t b = std::min<int32_t>(rect.bottom, static_cast<int32_t>(level.height));
    for (int32_t y = t; y < b; ++y)
        for (int32_t x = l; x < r; ++x) {
            uint8_t* p = &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4];
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = PackDepthStencil(v, flags, depth, stencil);
            std::memcpy(p, &v, 4);
        }
}

GfxRect WholeLevel(const GfxMipLevel& level) {
    return GfxRect{0, 0, static_cast<int32_t>(level.width), static_cast<int32_t>(level.height)};
}

// Tells the listed levels from any other number a caller may have cast to the enum.
// Gfx_CreateDevice refuses a whole list that holds an unknown one.
bool KnownLevel(GfxFeatureLevel level) {
    switch (level) {
    case GfxFeatureLevel::Level_9_1:
    case GfxFeatureLevel::Level_9_2:
    case GfxFeatureLevel::Level_9_3:
    case GfxFeatureLevel::Level_10_0:
    case GfxFeatureLevel::Level_10_1:
    case GfxFeatureLevel::Level_11_0:
    case GfxFeatureLevel::Level_11_1:
        return true;
    }
    return false;
}

} // namespace

// Zero means the format can't be stored, and CreateTexture2D and CheckMultisampleQualityLevels use
// it as that test. The fills, clears and blits count on 4 for all the rest, so a format of another
// size would need changes in them too.
uint32_t Gfx_BytesPerTexel(GfxFormat format) {
    switch (format) {
    case GfxFormat::R8G8B8A8_UNorm:
    case GfxFormat::B8G8R8A8_UNorm:
    case GfxFormat::D24_UNorm_S8_UInt:
    case GfxFormat::R32_Float:
    case GfxFormat::R16_Float: // kept at four bytes (GfxTypes.h)
        return 4;
    case GfxFormat::Unknown:
        break;
    }
    return 0;
}

// Packs in the byte order the texel has in memory on a little-endian machine, so that a clear can
// store the result directly. Red 1, green 0.5, blue 0, alpha 1 becomes 0xFFFF8000 for B8G8R8A8 and
// 0xFF0080FF for R8G8B8A8.
uint32_t Gfx_PackColour(GfxFormat format, const float colour[4]) {
    uint32_t r = UnitToByte(colour[0]), g = UnitToByte(colour[1]), b = UnitToByte(colour[2]),
             a = UnitToByte(colour[3]);
    if (format == GfxFormat::B8G8R8A8_UNorm) return b | (g << 8) | (r << 16) | (a << 24);
    if (Gfx_IsRedOnly(format)) return Gfx_RedOnlyTexel(r);
    return r | (g << 8) | (b << 16) | (a << 24);
}

void Gfx_SetDeviceProfile(const GfxDeviceProfile& profile) {
    g_profile = profile;
}
GfxDeviceProfile Gfx_GetDeviceProfile() {
    return g_profile;
}

// The bytes start at zero, so a buffer created without initial data has defined contents.
CGfxBuffer::CGfxBuffer(const CGfxDevice* device, const GfxBufferDesc& desc)
    : CGfxResource(Kind::Buffer, device), m_desc(desc), m_bytes(desc.byteWidth, 0) {}

// Builds the level table, with zeroed texels unless the device is a null one. It makes no checks
// itself: CreateTexture2D has vetted the description, and KeepForReader passes one from an
// existing texture.
CGfxTexture2D::CGfxTexture2D(const CGfxDevice* device, const GfxTexture2DDesc& desc)
    : CGfxResource(Kind::Texture2D, device), m_desc(desc), m_stamp(Gfx_NewTextureStamp()) {
    uint32_t bpp = Gfx_BytesPerTexel(desc.format);
    uint32_t count = desc.mipLevels == 0 ? FullChain(desc.width, desc.height) : desc.mipLevels;
    // A request for 0 levels is replaced by the real count, so later comparisons of descriptions,
    // as in CopyResource, see the number of levels the texture has.
    m_desc.mipLevels = count;
    m_levels.resize(count);
    // A null device's textures keep no texels (storage comes when mapped).
    const bool texels = device == nullptr || !device->IsNull();
    for (uint32_t i = 0; i < count; ++i) {
        GfxMipLevel& l = m_levels[i];
        l.width = LevelSize(desc.width, i);
        l.height = LevelSize(desc.height, i);
        // A 5 x 3 texture of 4-byte texels has a pitch of 20 at level 0, and at level 1, which is
        // 2 x 1, a pitch of 8.
        l.rowPitch = l.width * bpp;
        if (texels) AllocateTexels(l.texels, static_cast<size_t>(l.rowPitch) * l.height);
    }
}

// Other objects hold plain pointers to this texture, so each link is cut here. A reader's noted
// draw still needs these texels and takes its copy first; only then is this texture's own noted
// draw dropped, since it may be part of what the reader has to see. Dropping it also clears the
// back pointer in its source.
CGfxTexture2D::~CGfxTexture2D() {
    if (m_passBy) m_passBy->ForgetPass();
    if (m_readBy) KeepForReader();
    DropNotedDraw();
}

// Writes the clear that ClearWhole or ClearDepthStencilView only noted. Only level 0 is filled,
// because only level 0 clears are put off.
void CGfxTexture2D::WriteFill() const {
    m_fillPending = false;
    FillLevel(m_levels[0], 4, m_fillValue);
}

// Puts a draw off instead of carrying it out. The link runs both ways: m_notedSource names the
// texture the draw reads, and that texture's m_readBy names this one, so a source about to change
// can first save its texels for the draw. A new noted draw replaces the old without drawing it, so
// whoever calls must no longer need the old one.
void CGfxTexture2D::NoteDraw(const GfxDeferredRect& draw) {
    DropNotedDraw();
    m_noted = std::make_unique<GfxDeferredRect>(draw);
    const CGfxTexture2D* source = draw.pipe.sampler.texture;
    if (!source) return;
    // One noted draw reads a texture's texels at a time: another that
    // reads them takes its copy now.
    if (source->m_readBy) source->KeepForReader();
    m_notedSource = source;
    source->m_readBy = this;
}

// Forgets the noted draw without making its pixels. The source's m_readBy is cleared along with
// it; left set, the source would later keep a copy for a draw that is gone, through a null
// m_noted.
void CGfxTexture2D::DropNotedDraw() const {
    if (m_notedSource) m_notedSource->m_readBy = nullptr;
    m_notedSource = nullptr;
    m_noted.reset();
    // The written box belongs to the draw just dropped. Carried over, it would make the next noted
    // draw leave out pixels that it has not made.
    m_notedWritten = GfxRect{};
}

// Draws the part of outer that lies outside inner, the part already written. Inner must lie within
// outer, or the bands would reach beyond it. No pixel may be drawn twice: a blended draw would be
// applied twice, and anything drawn over the inner part since would be lost.
void CGfxTexture2D::DrawNotedOutside(uint8_t* to, uint32_t pitch, bool bgra, const GfxRect& outer,
                                     const GfxRect& inner, bool streamed) const {
    // A copy, because each band sets its own clip while m_noted has to keep the clip of the whole
    // draw.
    GfxDeferredRect piece = *m_noted;
    auto draw = [&](const GfxRect& band) {
        if (Gfx_EmptyBox(band)) return;
        piece.clip = band;
        Gfx_DrawDeferredRect(piece, to, pitch, bgra, streamed);
    };
    if (Gfx_EmptyBox(inner)) {
        draw(outer);
        return;
    }
    // The bands above and below the inner box, then those beside it: each
    // pixel of the rectangle is made as the whole rectangle makes it.
    draw(GfxRect{outer.left, outer.top, outer.right, inner.top});
    // With outer 0,0 to 100,100 and inner 20,30 to 60,50, the bands are rows 0 to 30 and 50 to 100
    // at full width, then columns 0 to 20 and 60 to 100 of rows 30 to 50. They don't overlap and
    // leave no gap.
    draw(GfxRect{outer.left, inner.bottom, outer.right, outer.bottom});
    draw(GfxRect{outer.left, inner.top, inner.left, inner.bottom});
    draw(GfxRect{inner.right, inner.top, outer.right, inner.bottom});
}

// Makes whatever pixels are still owed in level 0 and then forgets the draw, which also frees its
// source to change without keeping a copy. There must be a noted draw.
void CGfxTexture2D::WriteNotedDraw() const {
    GfxMipLevel& l = m_levels[0];
    DrawNotedOutside(l.texels.data(), l.rowPitch, m_noted->pipe.targetBgra, m_noted->clip, m_notedWritten);
    DropNotedDraw();
}

// Makes only enough of the noted draw for box to be right in level 0, leaving the rest put off.
// One rectangle records what is written, so it grows to cover the old part and the new: with
// columns 0 to 10 written and columns 20 to 30 wanted in the same rows, columns 10 to 30 are
// drawn.
void CGfxTexture2D::WriteNotedDrawWithin(const GfxRect& box) const {
    const GfxRect clip = m_noted->clip;
    GfxRect grown = m_notedWritten;
    Gfx_UniteBox(grown, Gfx_IntersectBox(box, clip));
    if (Gfx_EmptyBox(grown) || Gfx_InsideBox(grown, m_notedWritten)) return;
    // Once the grown box covers the whole clip nothing is left to put off, so the draw is finished
    // and its source released.
    if (Gfx_InsideBox(clip, grown)) {
        WriteNotedDraw();
        return;
    }
    GfxMipLevel& l = m_levels[0];
    DrawNotedOutside(l.texels.data(), l.rowPitch, m_noted->pipe.targetBgra, grown, m_notedWritten);
    m_notedWritten = grown;
}

// Answers only while no part of the noted draw is in level 0. Once some is, later drawing may have
// changed those pixels, and a scaled copy of the source would no longer match the texture.
bool CGfxTexture2D::NotedScaledCopy(GfxScaledCopy& out) const {
    if (m_passBy) SettleLook();
    return m_noted && Gfx_EmptyBox(m_notedWritten) && Gfx_DeferredRectScaledCopy(*m_noted, out);
}

// Makes the pixels of the noted draw straight in another buffer and leaves the draw noted, with
// level 0 unchanged. The buffer is addressed with this texture's own coordinates and must reach as
// far as the draw's clip does. False means nothing was noted and nothing written.
bool CGfxTexture2D::DrawNotedInto(uint8_t* to, uint32_t pitch, bool bgra) const {
    if (m_passBy) SettleLook();
    if (!m_noted) return false;
    const GfxRect& w = m_notedWritten;
    // The window's buffer is not read here again.
    DrawNotedOutside(to, pitch, bgra, m_noted->clip, w, true);
    // Where it is written already, level 0 holds it with what was drawn
    // over it since.
    const GfxMipLevel& l = m_levels[0];
    // The copied part is in this texture's channel order while the target's is given by bgra;
    // where they differ, red and blue change places on the way.
    const bool swap = bgra != (m_desc.format == GfxFormat::B8G8R8A8_UNorm);
    const size_t n = Gfx_EmptyBox(w) ? 0 : static_cast<size_t>(w.right - w.left);
    for (int32_t y = w.top; n && y < w.bottom; ++y) {
        const uint8_t* from = &l.texels[static_cast<size_t>(y) * l.rowPitch + static_cast<size_t>(w.left) * 4];
        uint8_t* row = to + static_cast<size_t>(y) * pitch + static_cast<size_t>(w.left) * 4;
        if (swap)
            Gfx_SwapRedBlueRow(GfxKernelIsa::Auto, from, row, n);
        else
            std::memcpy(row, from, n * 4);
    }
    return true;
}

// Gives the texture whose noted draw reads this one its own copy of the texels, so that this one
// may be changed, handed over or destroyed. The reader must still hold its noted draw, as it does
// for as long as m_readBy is set.
void CGfxTexture2D::KeepForReader(bool clearing) const {
    CGfxTexture2D* reader = m_readBy;
    m_readBy = nullptr;
    // The reader's link goes too. Otherwise a later DropNotedDraw on it would clear this texture's
    // m_readBy, which might by then belong to another reader.
    reader->m_notedSource = nullptr;
    // The copy is kept for the next frame's: its storage is made once.
    std::unique_ptr<CGfxTexture2D>& copy = reader->m_sourceCopy;
    const GfxTexture2DDesc& d = m_desc;
    if (!copy || copy->m_desc.width != d.width || copy->m_desc.height != d.height ||
        copy->m_desc.format != d.format || copy->m_desc.mipLevels != d.mipLevels)
        copy = std::make_unique<CGfxTexture2D>(GetDevice(), d);
    for (uint32_t i = 0; i < LevelCount(); ++i) {
        // Level 0 of a texture about to be cleared whole gives its texels
        // away and takes the copy's old storage, which the clear sets.
        if (i == 0 && clearing && !m_held && !m_fillPending && !m_noted)
            copy->m_levels[0].texels.swap(m_levels[0].texels);
        else
            copy->m_levels[i].texels = Level(i).texels;
    }
    // The noted draw now samples the copy, which the reader owns, so the draw no longer depends on
    // how long this texture lives.
    reader->m_noted->pipe.sampler.texture = copy.get();
}

// Passes level 0 to a presented frame by swapping storage, without copying a byte. The texture
// goes on with spare, which may be empty and holds no valid texels until TakeBack. While the frame
// is still held, a second call returns the same frame and spare isn't used.
std::shared_ptr<GfxHeldFrame> CGfxTexture2D::HandOver(std::vector<uint8_t> spare) const {
    if (m_passBy) SettleLook();
    if (m_held) return m_held;
    // Everything put off is settled while level 0 is still here, because the swap below takes it
    // away. The fill comes before the noted draw, since the draw lies on top of the clear.
    if (m_readBy) KeepForReader();
    if (m_fillPending) WriteFill();
    if (m_noted) WriteNotedDraw();
    auto frame = std::make_shared<GfxHeldFrame>();
    GfxMipLevel& l = m_levels[0];
    frame->width = l.width;
    frame->height = l.height;
    frame->rowPitch = l.rowPitch;
    frame->format = m_desc.format;
    frame->texels.swap(l.texels);
    l.texels = std::move(spare);
    m_held = frame;
    return frame;
}

// Gives level 0 usable storage again after HandOver. With copy the frame's texels are duplicated,
// as others may still share the frame; without it only the size is restored and the contents are
// whatever the storage held, so the caller must then set every texel, as ClearWhole does.
void CGfxTexture2D::TakeBack(bool copy) const {
    GfxMipLevel& l = m_levels[0];
    // Storage handed over with the frame (none came back in its place) is
    // made again as the texture made it.
    const size_t n = m_held->texels.size();
    // Spare storage that is too small is released first, so that AllocateTexels gets a fresh
    // reservation and has no old bytes to move.
    if (l.texels.capacity() < n) {
        l.texels.clear();
        l.texels.shrink_to_fit();
        AllocateTexels(l.texels, n);
    }
    if (copy) {
        l.texels = m_held->texels;
        ++m_takeBackCopies;
    } else {
        l.texels.resize(n);
    }
    m_held.reset();
}

// Returns the texel as 0xAARRGGBB. Positions outside level 0, and a texture without storage, give
// 0.
uint32_t CGfxTexture2D::ReadArgb(uint32_t x, uint32_t y) const {
    const GfxMipLevel& l = Level(0);
    if (x >= l.width || y >= l.height || l.texels.empty()) return 0;
    uint32_t v;
    std::memcpy(&v, &l.texels[static_cast<size_t>(y) * l.rowPitch + static_cast<size_t>(x) * 4], 4);
    // B8G8R8A8 already reads that way. In the other orders alpha and green stay put while the low
    // byte and the third change places: 0xFF302010 becomes 0xFF102030.
    if (m_desc.format != GfxFormat::B8G8R8A8_UNorm)
        return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    return v;
}

CGfxDevice::CGfxDevice(GfxFeatureLevel level, bool null)
    : m_level(level), m_serial(g_nextSerial++), m_null(null) {}
CGfxDevice::~CGfxDevice() = default;

// Takes the first level in the caller's order that the profile supports, not the highest one: with
// a limit of 10_1, the list 11_0, 10_1, 10_0 gives 10_1, but 10_0, 10_1 gives 10_0. The three
// outputs are optional and are written only on success.
GfxResult Gfx_CreateDevice(GfxDriverType type, const GfxFeatureLevel* levels, uint32_t levelCount,
                           std::shared_ptr<CGfxDevice>* device, GfxFeatureLevel* obtained,
                           std::shared_ptr<CGfxContext>* context) {
    if (type == GfxDriverType::Hardware && !g_profile.hardwareAvailable) return GFX_ERROR_UNSUPPORTED;
    if (!levels || levelCount == 0) return GFX_E_INVALIDARG;
    const GfxFeatureLevel* chosen = nullptr;
    for (uint32_t i = 0; i < levelCount; ++i) {
        if (levels[i] > g_profile.highestLevel) {
            // A runtime that does not know a requested level refuses the
            // whole list rather than skipping it.
            if (levels[i] == GfxFeatureLevel::Level_11_1 || !KnownLevel(levels[i])) return GFX_E_INVALIDARG;
            continue;
        }
        if (!KnownLevel(levels[i])) return GFX_E_INVALIDARG;
        // The loop goes on after a level is chosen, so an unknown level later in the list still
        // refuses the whole request.
        if (!chosen) chosen = &levels[i];
    }
    if (!chosen) return GFX_ERROR_UNSUPPORTED;
    auto made = std::make_shared<CGfxDevice>(*chosen, !g_profile.drawsTexels);
    if (obtained) *obtained = *chosen;
    if (context) {
        *context = std::make_shared<CGfxContext>(made);
        (*context)->SetPassMemo(g_profile.passMemo);
    }
    // This has to stay last, because the move empties made, which the context is built from.
    if (device) *device = std::move(made);
    return GFX_OK;
}

// Checks the description, then copies exactly byteWidth bytes from the initial data, so the
// caller's block must be at least that long. On refusal out is left as it was.
GfxResult CGfxDevice::CreateBuffer(const GfxBufferDesc& desc, const GfxSubresourceData* initial,
                                   std::shared_ptr<CGfxBuffer>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out || desc.byteWidth == 0 || desc.byteWidth > kMaxBufferBytes) return GFX_E_INVALIDARG;
    bool constant = (desc.bindFlags & GFX_BIND_CONSTANT_BUFFER) != 0;
    // A constant buffer must be a multiple of 16 bytes, at most 65536, and bound as nothing else:
    // 20 bytes are refused, 32 accepted.
    if (constant &&
        (desc.byteWidth % 16 != 0 || desc.byteWidth > 65536 || desc.bindFlags != GFX_BIND_CONSTANT_BUFFER))
        return GFX_E_INVALIDARG;
    switch (desc.usage) {
    case GfxUsage::Dynamic:
        // Dynamic buffers are written by the processor and must be bound to something; staging
        // buffers are the reverse, with processor access but no binding. Default takes no
        // processor access, and immutable also needs its data now, as nothing may write it later.
        if (desc.cpuAccess != GFX_CPU_ACCESS_WRITE || desc.bindFlags == 0) return GFX_E_INVALIDARG;
        break;
    case GfxUsage::Staging:
        if (desc.bindFlags != 0 || desc.cpuAccess == 0) return GFX_E_INVALIDARG;
        break;
    case GfxUsage::Immutable:
        if (!initial || !initial->data || desc.cpuAccess != 0) return GFX_E_INVALIDARG;
        break;
    case GfxUsage::Default:
        if (desc.cpuAccess != 0) return GFX_E_INVALIDARG;
        break;
    }
    auto buffer = std::make_shared<CGfxBuffer>(this, desc);
    if (initial && initial->data) std::memcpy(buffer->Bytes(), initial->data, desc.byteWidth);
    *out = std::move(buffer);
    return GFX_OK;
}

// Every rule is checked before any storage is made, so a bad description costs nothing. Out is set
// at the very end, so a refusal, even one found while copying the initial data, leaves it as it
// was.
GfxResult CGfxDevice::CreateTexture2D(const GfxTexture2DDesc& desc, const GfxSubresourceData* initial,
                                      std::shared_ptr<CGfxTexture2D>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out || desc.width == 0 || desc.height == 0 || desc.width > kMaxDimension ||
        desc.height > kMaxDimension)
        return GFX_E_INVALIDARG;
    if (Gfx_BytesPerTexel(desc.format) == 0 || desc.arraySize != 1) return GFX_E_INVALIDARG;
    if (desc.sampleCount != 1 || desc.sampleQuality != 0) return GFX_E_INVALIDARG; // see CheckMultisample...
    bool depth = desc.format == GfxFormat::D24_UNorm_S8_UInt;
    if ((desc.bindFlags & GFX_BIND_DEPTH_STENCIL) && !depth) return GFX_E_INVALIDARG;
    // A depth texture can be neither rendered to as colour nor sampled, so its 24 and 8 bit layout
    // never reaches a path that expects colour bytes.
    if (depth && (desc.bindFlags & (GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE)))
        return GFX_E_INVALIDARG;
    if (desc.bindFlags & ~(GFX_BIND_SHADER_RESOURCE | GFX_BIND_RENDER_TARGET | GFX_BIND_DEPTH_STENCIL))
        return GFX_E_INVALIDARG;
    switch (desc.usage) {
    case GfxUsage::Staging:
        if (desc.bindFlags != 0 || desc.cpuAccess == 0) return GFX_E_INVALIDARG;
        break;
    case GfxUsage::Dynamic:
        if (desc.cpuAccess != GFX_CPU_ACCESS_WRITE || desc.mipLevels != 1 ||
            desc.bindFlags != GFX_BIND_SHADER_RESOURCE)
            return GFX_E_INVALIDARG;
        break;
    case GfxUsage::Immutable:
        if (!initial || desc.cpuAccess != 0) return GFX_E_INVALIDARG;
        break;
    case GfxUsage::Default:
        if (desc.cpuAccess != 0) return GFX_E_INVALIDARG;
        break;
    }
    // Zero levels pass and stand for the full chain. An explicit count may not go beyond it: 256 x
    // 64 may have up to nine.
    if (desc.mipLevels > FullChain(desc.width, desc.height)) return GFX_E_INVALIDARG;
    auto texture = std::make_shared<CGfxTexture2D>(this, desc);
    if (initial) {
        // Initial is an array with one entry for each level the texture really has, so zero levels
        // at 256 x 256 calls for nine entries. A source pitch may be wider than the level's; the
        // extra bytes at each row's end are skipped.
        for (uint32_t i = 0; i < texture->LevelCount(); ++i) {
            GfxMipLevel& l = texture->Level(i);
            const GfxSubresourceData& src = initial[i];
            if (!src.data || src.rowPitch < l.rowPitch) return GFX_E_INVALIDARG;
            for (uint32_t y = 0; y < l.height; ++y)
                std::memcpy(&l.texels[static_cast<size_t>(y) * l.rowPitch],
                            static_cast<const uint8_t*>(src.data) + static_cast<size_t>(y) * src.rowPitch,
                            l.rowPitch);
        }
    }
    *out = std::move(texture);
    return GFX_OK;
}

// Like the other two view makers, it refuses a texture made by another device, and one whose bind
// flags don't name the use.
GfxResult CGfxDevice::CreateRenderTargetView(const std::shared_ptr<CGfxTexture2D>& texture,
                                             std::shared_ptr<CGfxRenderTargetView>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out || !texture || texture->GetDevice() != this) return GFX_E_INVALIDARG;
    if (!(texture->GetDesc().bindFlags & GFX_BIND_RENDER_TARGET) ||
        !IsColourFormat(texture->GetDesc().format))
        return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxRenderTargetView>(texture, 0);
    return GFX_OK;
}

GfxResult CGfxDevice::CreateDepthStencilView(const std::shared_ptr<CGfxTexture2D>& texture,
                                             std::shared_ptr<CGfxDepthStencilView>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out || !texture || texture->GetDevice() != this) return GFX_E_INVALIDARG;
    if (!(texture->GetDesc().bindFlags & GFX_BIND_DEPTH_STENCIL)) return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxDepthStencilView>(texture);
    return GFX_OK;
}

GfxResult CGfxDevice::CreateShaderResourceView(const std::shared_ptr<CGfxTexture2D>& texture,
                                               std::shared_ptr<CGfxShaderResourceView>* out) {
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out || !texture || texture->GetDevice() != this) return GFX_E_INVALIDARG;
    if (!(texture->GetDesc().bindFlags & GFX_BIND_SHADER_RESOURCE)) return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxShaderResourceView>(texture);
    return GFX_OK;
}

namespace {
// The state type is deduced from out, so the callers pass only their description. The description
// isn't checked here.
template <typename State, typename Desc>
GfxResult MakeState(GfxResult removed, const Desc& desc, std::shared_ptr<State>* out) {
    if (removed != GFX_OK) return removed;
    if (!out) return GFX_E_INVALIDARG;
    *out = std::make_shared<State>(desc);
    return GFX_OK;
}
} // namespace

GfxResult CGfxDevice::CreateBlendState(const GfxBlendDesc& desc, std::shared_ptr<CGfxBlendState>* out) {
    return MakeState(m_removedReason, desc, out);
}
GfxResult CGfxDevice::CreateRasterizerState(const GfxRasterizerDesc& desc,
                                            std::shared_ptr<CGfxRasterizerState>* out) {
    return MakeState(m_removedReason, desc, out);
}
GfxResult CGfxDevice::CreateDepthStencilState(const GfxDepthStencilDesc& desc,
                                              std::shared_ptr<CGfxDepthStencilState>* out) {
    return MakeState(m_removedReason, desc, out);
}
GfxResult CGfxDevice::CreateSamplerState(const GfxSamplerDesc& desc, std::shared_ptr<CGfxSamplerState>* out) {
    if (desc.maxAnisotropy > 16) return GFX_E_INVALIDARG;
    return MakeState(m_removedReason, desc, out);
}

GfxResult CGfxDevice::CheckMultisampleQualityLevels(GfxFormat format, uint32_t samples,
                                                    uint32_t* levels) const {
    // The count is set to 0 before the other checks, so a caller who ignores the result reads "not
    // supported". Only one sample is offered: 4 samples succeed with 0 levels, while 0 or 33
    // samples are an error.
    if (!levels) return GFX_E_INVALIDARG;
    *levels = 0;
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (samples == 0 || samples > 32) return GFX_E_INVALIDARG;
    if (Gfx_BytesPerTexel(format) != 0 && samples == 1) *levels = 1;
    return GFX_OK;
}

GfxResult CGfxDevice::GetAdapter(std::shared_ptr<CGfxAdapter>* out) const {
    if (!out) return GFX_E_INVALIDARG;
    *out = std::make_shared<CGfxAdapter>();
    return GFX_OK;
}

// ---- context ----

void CGfxContext::OMSetRenderTargets(uint32_t count, const std::shared_ptr<CGfxRenderTargetView>* views,
                                     const std::shared_ptr<CGfxDepthStencilView>& depth) {
    // Every slot is set on each call: those at or past count are unbound, and a null views array
    // unbinds them all. Nothing stays bound from the call before.
    for (int i = 0; i < GfxPipelineBindings::kTargets; ++i)
        m_bind.renderTargets[i] = (views && static_cast<uint32_t>(i) < count) ? views[i] : nullptr;
    m_bind.depthStencil = depth;
}

void CGfxContext::OMGetRenderTargets(uint32_t count, std::shared_ptr<CGfxRenderTargetView>* views,
                                     std::shared_ptr<CGfxDepthStencilView>* depth) const {
    // Entries past the last slot are set to null, so the caller's whole array is defined whatever
    // its count.
    for (uint32_t i = 0; views && i < count; ++i)
        views[i] = i < GfxPipelineBindings::kTargets ? m_bind.renderTargets[i] : nullptr;
    if (depth) *depth = m_bind.depthStencil;
}

void CGfxContext::OMSetDepthStencilState(const std::shared_ptr<CGfxDepthStencilState>& state, uint32_t ref) {
    m_bind.depthState = state;
    m_bind.stencilRef = ref;
}

void CGfxContext::IASetVertexBuffer(const std::shared_ptr<CGfxBuffer>& buffer, uint32_t stride,
                                    uint32_t offset) {
    m_bind.vertexBuffer = buffer;
    m_bind.vertexStride = stride;
    m_bind.vertexOffset = offset;
}

void CGfxContext::VSSetConstantBuffer(uint32_t slot, const std::shared_ptr<CGfxBuffer>& buffer) {
    // A slot out of range is ignored, here and in the three setters below, and the bindings stay
    // as they were.
    if (slot < GfxPipelineBindings::kSlots) m_bind.vsConstants[slot] = buffer;
}
void CGfxContext::PSSetConstantBuffer(uint32_t slot, const std::shared_ptr<CGfxBuffer>& buffer) {
    if (slot < GfxPipelineBindings::kSlots) m_bind.psConstants[slot] = buffer;
}
void CGfxContext::PSSetShaderResource(uint32_t slot, const std::shared_ptr<CGfxShaderResourceView>& view) {
    if (slot < GfxPipelineBindings::kSlots) m_bind.psResources[slot] = view;
}
void CGfxContext::PSSetSampler(uint32_t slot, const std::shared_ptr<CGfxSamplerState>& sampler) {
    if (slot < GfxPipelineBindings::kSlots) m_bind.psSamplers[slot] = sampler;
}

// On a null device it counts the clear and tells the caller to stop. The callers test it last,
// after the view and its texture, so that only clears with a real target are counted.
bool CGfxContext::NullClear() {
    if (!m_device->IsNull()) return false;
    ++m_device->NullRecord().clears;
    return true;
}

void CGfxContext::ClearRenderTargetView(const CGfxRenderTargetView* view, const float colour[4]) {
    if (!view || !view->GetTexture() || NullClear()) return;
    CGfxTexture2D& t = *view->GetTexture();
    const uint32_t value = Gfx_PackColour(t.GetDesc().format, colour);
    if (view->GetMip() != 0) {
        FillLevel(t.LevelToOverwrite(view->GetMip()), 4, value);
        return;
    }
    // When BeginPass takes the clear on itself, nothing more is done here.
    if (BeginPass(t, value)) return;
    ClearWhole(t, value);
    // The stamp is read after ClearWhole because that call touches the texture; one read earlier
    // would be from before the clear.
    if (m_passMode == PassMode::Noting && m_passTarget == &t) m_passExpect = t.m_stamp;
}

// Clears level 0 by noting the value rather than writing it. The order counts: the reader first
// gets the old texels, which may include a draw not yet made, and only then is that draw dropped,
// since the clear would cover it anyway.
void CGfxContext::ClearWhole(CGfxTexture2D& t, uint32_t value) {
    t.Touch();
    if (t.m_readBy) t.KeepForReader(true);
    t.DropNotedDraw();
    // Noted, and written when the texels are next touched, unless a draw
    // replaces every one of them first. Texels handed over to a presented
    // frame are not brought back: the clear sets every one.
    if (t.m_held) t.TakeBack(false);
    t.m_fillValue = value;
    t.m_fillPending = true;
    // From here the texture is known to be one value everywhere, with an empty box for what has
    // been drawn over it.
    t.m_drawn = CGfxTexture2D::DrawnBox{true, value, GfxRect{}};
}

// Clears part of a level, so unlike ClearWhole it writes the texels at once.
void CGfxContext::ClearView(const CGfxRenderTargetView* view, const float colour[4], const GfxRect& rect) {
    if (!view || !view->GetTexture() || NullClear()) return;
    CGfxTexture2D& t = *view->GetTexture();
    // Saved before the level is fetched for writing and put back afterwards with the box grown by
    // the cleared part. What is known of the texels outside the box thus survives a partial clear
    // of level 0.
    const CGfxTexture2D::DrawnBox drawn = t.m_drawn;
    GfxMipLevel& level = t.Level(view->GetMip());
    FillRect(level, 4, Gfx_PackColour(t.GetDesc().format, colour), rect);
    if (drawn.known && view->GetMip() == 0) {
        t.m_drawn = drawn;
        Gfx_UniteBox(t.m_drawn.box, Gfx_IntersectBox(rect, WholeLevel(level)));
    }
}

void CGfxContext::ClearDepthStencilView(const CGfxDepthStencilView* view, uint32_t flags, float depth,
                                        uint8_t stencil) {
    if (!view || !view->GetTexture() || NullClear()) return;
    CGfxTexture2D& t = *view->GetTexture();
    // The reader's copy is needed before the early return below, which changes what the texture
    // holds without fetching a level.
    if (t.m_readBy) t.KeepForReader();
    // A clear of both parts sets every texel to one value whatever was
    // there, as does one part over a clear not yet written: it is noted
    // and written when the texels are next touched.
    const uint32_t both = GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL;
    if (t.m_fillPending || (flags & both) == both) {
        // A clear of one part is merged into the one still waiting: depth 1 with stencil 0 waits
        // as 0x00FFFFFF, and a stencil clear to 5 turns it into 0x05FFFFFF. With nothing waiting,
        // both parts are being set, so the old value of 0 doesn't show.
        t.m_fillValue = PackDepthStencil(t.m_fillPending ? t.m_fillValue : 0, flags, depth, stencil);
        t.m_fillPending = true;
        return;
    }
    GfxMipLevel& l = t.Level(0);
    ClearDepthLevel(l, flags, depth, stencil, WholeLevel(l));
}

void CGfxContext::ClearDepthStencilRect(const CGfxDepthStencilView* view, uint32_t flags, float depth,
                                        uint8_t stencil, const GfxRect& rect) {
    if (!view || !view->GetTexture() || NullClear()) return;
    ClearDepthLevel(view->GetTexture()->Level(0), flags, depth, stencil, rect);
}

// Hands out the resource's own storage, so writes take effect directly and no mode empties it: a
// discard still finds the old bytes. Out is reset before the device and access checks, so a
// refusal there leaves null data.
GfxResult CGfxContext::Map(CGfxResource* resource, uint32_t subresource, GfxMap type,
                           GfxMappedSubresource* out) {
    if (!resource || !out) return GFX_E_INVALIDARG;
    *out = GfxMappedSubresource();
    if (m_device->GetDeviceRemovedReason() != GFX_OK) return m_device->GetDeviceRemovedReason();
    bool wantsRead = type == GfxMap::Read || type == GfxMap::ReadWrite;
    bool wantsWrite = type != GfxMap::Read;
    bool discardKind = type == GfxMap::WriteDiscard || type == GfxMap::WriteNoOverwrite;
    // The two discard kinds need a dynamic resource, and the others need a staging one whose
    // access flags cover each direction asked for. A plain Write to a dynamic resource is
    // therefore refused.
    auto allowed = [&](GfxUsage usage, uint32_t cpu, uint32_t bind) {
        if (discardKind) {
            // No-overwrite promises not to touch data in flight; constant
            // buffers only accept discard.
            if (type == GfxMap::WriteNoOverwrite && (bind & GFX_BIND_CONSTANT_BUFFER)) return false;
            return usage == GfxUsage::Dynamic;
        }
        if (usage != GfxUsage::Staging) return false;
        if (wantsRead && !(cpu & GFX_CPU_ACCESS_READ)) return false;
        if (wantsWrite && !(cpu & GFX_CPU_ACCESS_WRITE)) return false;
        return true;
    };
    if (resource->GetKind() == CGfxResource::Kind::Buffer) {
        auto* b = static_cast<CGfxBuffer*>(resource);
        if (subresource != 0 || b->m_mapped ||
            !allowed(b->m_desc.usage, b->m_desc.cpuAccess, b->m_desc.bindFlags))
            return GFX_E_INVALIDARG;
        b->m_mapped = true;
        out->data = b->Bytes();
        out->rowPitch = out->depthPitch = b->m_desc.byteWidth;
        return GFX_OK;
    }
    auto* t = static_cast<CGfxTexture2D*>(resource);
    // One flag serves the whole texture, so a second level can't be mapped until the first is
    // unmapped.
    if (subresource >= t->LevelCount() || t->m_mapped ||
        !allowed(t->m_desc.usage, t->m_desc.cpuAccess, t->m_desc.bindFlags))
        return GFX_E_INVALIDARG;
    t->m_mapped = true;
    GfxMipLevel& l = t->Level(subresource);
    if (l.texels.empty()) AllocateTexels(l.texels, static_cast<size_t>(l.rowPitch) * l.height); // a null device's
    if (wantsRead && m_device->IsNull()) ++m_device->NullRecord().texelReads;
    out->data = l.texels.data();
    out->rowPitch = l.rowPitch;
    out->depthPitch = l.rowPitch * l.height;
    return GFX_OK;
}

// Only lifts the mark that refuses a second Map; there is nothing to write back, as the caller
// wrote into the storage itself.
void CGfxContext::Unmap(CGfxResource* resource, uint32_t) {
    if (!resource) return;
    if (resource->GetKind() == CGfxResource::Kind::Buffer)
        static_cast<CGfxBuffer*>(resource)->m_mapped = false;
    else
        static_cast<CGfxTexture2D*>(resource)->m_mapped = false;
}

// Data points at the first byte of the box, not of the resource. A box that is empty or passes the
// edge drops the whole update; it isn't clipped. Calls that don't fit are ignored without a
// result.
void CGfxContext::UpdateSubresource(CGfxResource* resource, uint32_t subresource, const GfxBox* box,
                                    const void* data, uint32_t rowPitch) {
    if (!resource || !data) return;
    const auto* src = static_cast<const uint8_t*>(data);
    if (resource->GetKind() == CGfxResource::Kind::Buffer) {
        auto* b = static_cast<CGfxBuffer*>(resource);
        if (b->m_desc.usage != GfxUsage::Default || subresource != 0) return;
        // For a buffer only the box's left and right count, as byte offsets.
        uint32_t left = box ? box->left : 0, right = box ? box->right : b->m_desc.byteWidth;
        // Constant buffers are replaced whole; a box there is ignored as a
        // device would reject it.
        if ((b->m_desc.bindFlags & GFX_BIND_CONSTANT_BUFFER) && box) return;
        if (left >= right || right > b->m_desc.byteWidth) return;
        std::memcpy(b->Bytes() + left, src, right - left);
        return;
    }
    auto* t = static_cast<CGfxTexture2D*>(resource);
    if (t->m_desc.usage != GfxUsage::Default || subresource >= t->LevelCount()) return;
    GfxMipLevel& l = t->Level(subresource);
    if (l.texels.empty()) return; // a null device's texture keeps nothing
    GfxBox whole{0, 0, 0, l.width, l.height, 1};
    const GfxBox& b = box ? *box : whole;
    if (b.left >= b.right || b.top >= b.bottom || b.right > l.width || b.bottom > l.height) return;
    uint32_t bpp = Gfx_BytesPerTexel(t->m_desc.format);
    size_t rowBytes = static_cast<size_t>(b.right - b.left) * bpp;
    const bool redOnly = Gfx_IsRedOnly(t->m_desc.format);
    for (uint32_t y = b.top; y < b.bottom; ++y) {
        uint8_t* row = &l.texels[static_cast<size_t>(y) * l.rowPitch + static_cast<size_t>(b.left) * bpp];
        // Source rows count from the top of the box: a box from 8,4 to 12,6 reads 16 bytes from
        // each of source rows 0 and 1 and writes them to rows 4 and 5, from byte 32 on.
        std::memcpy(row, src + static_cast<size_t>(y - b.top) * rowPitch, rowBytes);
        // Given as R8G8B8A8 texels, of which such a texture keeps red.
        for (size_t i = 0; redOnly && i < rowBytes; i += 4)
            row[i + 1] = row[i + 2] = 0, row[i + 3] = 255;
    }
}

// Copies only between resources of the same shape; any mismatch leaves the target as it was. Equal
// sizes and formats mean equal pitches, so whole levels are assigned without going row by row.
void CGfxContext::CopyResource(CGfxResource* dest, const CGfxResource* source) {
    if (!dest || !source || dest == source || dest->GetKind() != source->GetKind()) return;
    if (dest->GetKind() == CGfxResource::Kind::Buffer) {
        auto* d = static_cast<CGfxBuffer*>(dest);
        auto* s = static_cast<const CGfxBuffer*>(source);
        if (d->m_desc.byteWidth != s->m_desc.byteWidth || d->m_desc.usage == GfxUsage::Immutable) return;
        std::memcpy(d->Bytes(), s->Bytes(), d->m_desc.byteWidth);
        return;
    }
    auto* d = static_cast<CGfxTexture2D*>(dest);
    auto* s = static_cast<const CGfxTexture2D*>(source);
    const GfxTexture2DDesc &dd = d->m_desc, &sd = s->m_desc;
    if (dd.width != sd.width || dd.height != sd.height || dd.mipLevels != sd.mipLevels ||
        dd.format != sd.format || dd.usage == GfxUsage::Immutable)
        return;
    for (uint32_t i = 0; i < d->LevelCount(); ++i)
        d->Level(i).texels = s->Level(i).texels;
}

void CGfxContext::CopySubresourceRegion(CGfxResource* dest, uint32_t destSub, uint32_t x, uint32_t y,
                                        const CGfxResource* source, uint32_t sourceSub, const GfxBox* box) {
    if (!dest || !source || dest->GetKind() != source->GetKind()) return;
    if (dest->GetKind() == CGfxResource::Kind::Buffer) {
        auto* d = static_cast<CGfxBuffer*>(dest);
        auto* s = static_cast<const CGfxBuffer*>(source);
        uint32_t left = box ? box->left : 0, right = box ? box->right : s->m_desc.byteWidth;
        if (d->m_desc.usage == GfxUsage::Immutable) return;
        // The sum is taken in 64 bits: with x at 0xFFFFFFF0, a copy of 32 bytes would wrap to 16
        // in 32 bits and pass the test.
        if (destSub || sourceSub || left >= right || right > s->m_desc.byteWidth ||
            static_cast<uint64_t>(x) + (right - left) > d->m_desc.byteWidth)
            return;
        // Source and target may be the same buffer with ranges that overlap, which memcpy doesn't
        // allow.
        std::memmove(d->Bytes() + x, s->Bytes() + left, right - left);
        return;
    }
    auto* d = static_cast<CGfxTexture2D*>(dest);
    auto* s = static_cast<const CGfxTexture2D*>(source);
    if (d->m_desc.format != s->m_desc.format || destSub >= d->LevelCount() || sourceSub >= s->LevelCount() ||
        d->m_desc.usage == GfxUsage::Immutable)
        return;
    GfxMipLevel& dl = d->Level(destSub);
    const GfxMipLevel& sl = s->Level(sourceSub);
    if (dl.texels.empty() || sl.texels.empty()) return; // a null device's textures
    GfxBox whole{0, 0, 0, sl.width, sl.height, 1};
    const GfxBox& b = box ? *box : whole;
    if (b.left >= b.right || b.top >= b.bottom || b.right > sl.width || b.bottom > sl.height) return;
    uint32_t w = b.right - b.left, h = b.bottom - b.top;
    if (static_cast<uint64_t>(x) + w > dl.width || static_cast<uint64_t>(y) + h > dl.height) return;
    uint32_t bpp = Gfx_BytesPerTexel(d->m_desc.format);
    for (uint32_t row = 0; row < h; ++row)
        std::memmove(
            &dl.texels[static_cast<size_t>(y + row) * dl.rowPitch + static_cast<size_t>(x) * bpp],
            &sl.texels[static_cast<size_t>(b.top + row) * sl.rowPitch + static_cast<size_t>(b.left) * bpp],
            static_cast<size_t>(w) * bpp);
}

namespace {

// Source texel of each target position along one axis, nearest: floor(i *
// source / target), by steps.
void NearestTable(uint32_t target, uint32_t source, uint32_t* out) {
    // The remainder r is carried instead of dividing for each entry, and never reaches target. For
    // 3 texels onto 5, dq is 0 and dr is 3, and the entries come out as 0, 0, 1, 1, 2.
    uint32_t q = 0, r = 0;
    const uint32_t dq = source / target, dr = source % target;
    for (uint32_t i = 0; i < target; ++i) {
        out[i] = q;
        q += dq;
        r += dr;
        if (r >= target) {
            r -= target;
            ++q;
        }
    }
}

// The two source texels around each target pixel centre along one axis and
// the 8-bit weight of the second, edges clamped.
void LinearTable(uint32_t target, uint32_t source, uint32_t* first, uint32_t* second, uint32_t* weight) {
    // For 2 texels onto 4, position 0 lies at -0.25: its weight is 192, but both neighbours clamp
    // to texel 0, so the weight has no effect. Position 1 lies at 0.25 and mixes texels 0 and 1
    // with a weight of 64 out of 256 for the second.
    for (uint32_t i = 0; i < target; ++i) {
        // (i + 0.5) * source / target - 0.5 texels, in 16.16.
        const int64_t pos =
            static_cast<int64_t>((static_cast<uint64_t>(2 * i + 1) * source << 16) / (2ull * target)) - 32768;
        // Shifting right rounds towards minus infinity, where a division would round -0.25 to 0
        // and give the left edge the wrong pair and weight.
        const int64_t i0 = pos >> 16;
        weight[i] = static_cast<uint32_t>((pos >> 8) & 0xFF);
        first[i] = static_cast<uint32_t>(std::clamp<int64_t>(i0, 0, source - 1));
        second[i] = static_cast<uint32_t>(std::clamp<int64_t>(i0 + 1, 0, source - 1));
    }
}

} // namespace

// Replaces the whole of level 0 of dest with level 0 of source, stretched to fit. Equal sizes are
// copied row by row; otherwise linear chooses the filter.
void CGfxContext::BlitTexture(CGfxTexture2D* dest, const CGfxTexture2D* source, bool linear) {
    if (!dest || !source || dest == source) return;
    GfxFormat df = dest->m_desc.format, sf = source->m_desc.format;
    if (!IsColourFormat(df) || !IsColourFormat(sf)) return;
    if (m_device->IsNull()) {
        ++m_device->NullRecord().blits;
        return;
    }
    GfxMipLevel& dl = dest->Level(0);
    const GfxMipLevel& sl = source->Level(0);
    // True when just one side is B8G8R8A8. The red-only formats count as the R8G8B8A8 order.
    const bool swap = (df == GfxFormat::B8G8R8A8_UNorm) != (sf == GfxFormat::B8G8R8A8_UNorm);
    const size_t dw = dl.width, sw = sl.width;
    if (dl.width == sl.width && dl.height == sl.height) {
        for (uint32_t y = 0; y < dl.height; ++y) {
            const uint8_t* from = &sl.texels[static_cast<size_t>(y) * sl.rowPitch];
            uint8_t* to = &dl.texels[static_cast<size_t>(y) * dl.rowPitch];
            if (swap)
                Gfx_SwapRedBlueRow(GfxKernelIsa::Auto, from, to, dw);
            else
                std::memcpy(to, from, dw * 4);
        }
        return;
    }
    if (!linear) {
        std::vector<uint32_t> cols(dl.width), rows(dl.height);
        NearestTable(dl.width, sl.width, cols.data());
        NearestTable(dl.height, sl.height, rows.data());
        // Twice the width: each texel twice, straight from the texel row.
        bool doubled = true;
        // Tested on the table itself, not on the sizes, so 3 texels onto 5 qualify as well: 0, 0,
        // 1, 1, 2 is x / 2 throughout.
        for (size_t x = 0; x < dw && doubled; ++x)
            doubled = cols[x] == x / 2;
        for (uint32_t y = 0; y < dl.height; ++y) {
            uint8_t* to = &dl.texels[static_cast<size_t>(y) * dl.rowPitch];
            // The row above already has red and blue in the target's order, so the repeat must
            // skip the exchange at the end of the loop; a second one would undo the first.
            if (y > 0 && rows[y] == rows[y - 1]) {
                // The same texel row as the row above: the same pixels.
                std::memcpy(to, to - dl.rowPitch, dw * 4);
                continue;
            }
            const uint8_t* from = &sl.texels[static_cast<size_t>(rows[y]) * sl.rowPitch];
            if (doubled)
                Gfx_DoubleTexels(GfxKernelIsa::Auto, from, to, dw);
            else
                Gfx_GatherTexels(GfxKernelIsa::Auto, from, cols.data(), to, dw);
            if (swap) Gfx_SwapRedBlueRow(GfxKernelIsa::Auto, to, to, dw);
        }
        return;
    }
    // Linear: each row mixes its two source rows first (16-bit sums kept
    // whole), then each pixel its two columns, rounding once at the end, so
    // the result is the sampler's linear filter exactly (the rectangle
    // path's two passes, GfxKernels.h).
    std::vector<uint32_t> c0(dw), c1(dw), cw(dw), r0(dl.height), r1(dl.height), rw(dl.height);
    LinearTable(dl.width, sl.width, c0.data(), c1.data(), cw.data());
    LinearTable(dl.height, sl.height, r0.data(), r1.data(), rw.data());
    // Both weights go into one word, the first texel's in the low half and the second's in the
    // high half, adding up to 256. A weight of 64 becomes 192 and 64.
    for (size_t x = 0; x < dw; ++x)
        cw[x] = (256u - cw[x]) | cw[x] << 16;
    // Depends only on the column tables, so it is found once and used for every row.
    const GfxDoubledRun doubled = Gfx_FindDoubledRun(c0.data(), c1.data(), cw.data(), dw);
    // Holds one source row mixed from two, with four 16-bit channels to a texel. It is sized by
    // the source width, as the stretch to the target width comes after.
    std::vector<int16_t> mixed(sw * 4 + 8);
    for (uint32_t y = 0; y < dl.height; ++y) {
        uint8_t* to = &dl.texels[static_cast<size_t>(y) * dl.rowPitch];
        // Both source rows and the weight must match for the row to be repeated; neighbouring
        // target rows often share the pair but not the weight.
        if (y > 0 && r0[y] == r0[y - 1] && r1[y] == r1[y - 1] && rw[y] == rw[y - 1]) {
            std::memcpy(to, to - dl.rowPitch, dw * 4);
            continue;
        }
        Gfx_MixTexelRows(GfxKernelIsa::Auto, &sl.texels[static_cast<size_t>(r0[y]) * sl.rowPitch],
                         &sl.texels[static_cast<size_t>(r1[y]) * sl.rowPitch], rw[y], mixed.data(), sw);
        Gfx_StretchMixedRowPlanned(GfxKernelIsa::Auto, mixed.data(), c0.data(), c1.data(), cw.data(), doubled, to,
                                   dw);
        if (swap) Gfx_SwapRedBlueRow(GfxKernelIsa::Auto, to, to, dw);
    }
}
