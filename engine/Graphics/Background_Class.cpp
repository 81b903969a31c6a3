// CBackground's record: reading a BGND entry, backgrounds made at run time
// from colours, gradients, bitmaps and image files, their texture and page
// entry, and the drawing operations.
#include "engine/Graphics/Background_Class.h"

#include "engine/Base/Console.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/IO/GameData_Image.h"

#include <algorithm>
#include <cstring>

namespace {

// Name, three flags and the page entry: all a version-1 entry holds.
constexpr uint32_t kBackgroundEntryHead = 20;
// Up to the tile frame data of an entry with tile-set fields.
constexpr uint32_t kBackgroundTileSetHead = 64;
constexpr float kBackgroundPi = 3.1415927f;

// Joins two bytes with the low byte first, then sign-extends the result, whatever the host's byte
// order: 0x40 0x01 gives 320 and 0xFF 0xFF gives -1. It does no bounds check, so the caller must
// have checked both bytes first.
int16_t BackgroundReadI16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// The drawing methods take degrees while the angle handed on to the texture and page-entry
// functions is in radians: 90 becomes about 1.5708.
float BackgroundRadians(float degrees) {
    return degrees * kBackgroundPi / 180.0f;
}

} // namespace

CBackground::CBackground() {
    Clear();
}

// Delete can run before this without harm: the first run leaves m_texture at -1, so the second
// finds no texture to free.
CBackground::~CBackground() {
    Delete();
}

void CBackground::Clear() {
    m_width = m_height = 0;
    m_transparent = m_smooth = m_preload = false;
    m_bitmap.reset();
    // Own page entries live in the texture table's entry list until the
    // next load (a handle game code kept must stay valid); the background
    // only forgets its own.
    FreeTexture();
    // These fields may only be reset after FreeTexture, which needs m_pageEntry and
    // m_ownsPageEntry to find the own entry and detach it from the texture. Reset earlier, that
    // entry would go on naming a freed index.
    m_pageEntry = nullptr;
    m_entryOffset = 0;
    m_ownsPageEntry = false;
    for (size_t i = 0; i < 5; ++i)
        tileSet[i] = 0;
}

void CBackground::Delete() {
    Clear();
    tileSet = {};
    frameTimeUs = 0;
    tileFrames.clear();
}

// Reads the entry in stages and checks the range of each before relying on it: the 20-byte head,
// the page entry it points at, the tile-set head, then the frame table. Clear runs first, so a
// failed load does not bring back what the background held before.
bool CBackground::LoadFromChunk(const CChunk& chunk, uint32_t entry, bool version2) {
    const CDataImage& image = chunk.image;
    Clear();
    if (!image.Record(entry, kBackgroundEntryHead))
        return GameData_Fail(chunk, "background entry at %u lies outside the file", entry);
    // After the name word at offset 0, the flags sit at 4, 8 and 12 and the page offset at 16, all
    // inside the 20 bytes just checked. The ull constants make the sums 64-bit, so an entry offset
    // near the top of the 32-bit range cannot wrap round to the start of the file.
    uint32_t flags[3] = {}, pageAt = 0;
    for (uint32_t i = 0; i < 3; ++i)
        image.U32(entry + 4ull + 4ull * i, flags[i]);
    image.U32(entry + 16ull, pageAt);
    m_transparent = flags[0] != 0;
    m_smooth = flags[1] != 0;
    m_preload = flags[2] != 0;
    // A page offset of 0 means the entry has no image: the size stays 0 and m_entryOffset stays 0,
    // which PageEntry reads as nothing to look up.
    if (pageAt != 0) {
        if (!image.Record(pageAt, 22))
            return GameData_Fail(chunk, "the page entry of background entry %u lies outside the file", entry);
        // TPAG comes after BGND: the size is read here, the entry itself is
        // looked up on first use.
        m_width = BackgroundReadI16(image.data + pageAt + 16);
        m_height = BackgroundReadI16(image.data + pageAt + 18);
        m_entryOffset = pageAt;
    }
    uint32_t format = 0;
    // The format word lies just past the checked head, so its read may fail. That is not an error:
    // the entry then counts as a plain background and loads successfully, as it does for a format
    // below 2.
    if (!version2 || !image.U32(entry + 20ull, format) || format < 2) return true;
    if (!image.Record(entry, kBackgroundTileSetHead))
        return GameData_Fail(chunk, "the tile set of background entry %u runs past the end of the file", entry);
    // The seven words fill offsets 24 to 51 in the order of tileSet; the frame time follows at 56,
    // with the word at 52 not read.
    for (uint32_t i = 0; i < 7; ++i)
        image.I32(entry + 24ull + 4ull * i, tileSet[i]);
    uint32_t low = 0, high = 0;
    image.U32(entry + 56ull, low);
    image.U32(entry + 60ull, high);
    // The 64-bit time is stored as two words, low half first. With low 16667 and high 0 the result
    // is 16667; a high word of 1 would add 4294967296.
    frameTimeUs = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    // The animation table holds frames-per-tile words for every tile; the
    // tilemap code reads it, so it must lie wholly inside the file.
    const int64_t words = static_cast<int64_t>(std::max(TileCount(), 0)) * std::max(FramesPerTile(), 0);
    // Negative counts were raised to 0, so they give an empty table. 64 tiles of 3 frames make 192
    // words, or 768 bytes. Two 31-bit counts multiplied and then taken times 4 still fit in 64
    // unsigned bits, so the check cannot be passed by wrapping. It also comes before the resize,
    // so a false count cannot ask for more memory than the file could fill.
    if (!image.Contains(entry + uint64_t{kBackgroundTileSetHead}, static_cast<uint64_t>(words) * 4))
        return GameData_Fail(chunk, "the tile frames of background entry %u run past the end of the file", entry);
    tileFrames.resize(static_cast<size_t>(words));
    for (int64_t i = 0; i < words; ++i)
        image.I32(entry + uint64_t{kBackgroundTileSetHead} + 4ull * static_cast<uint64_t>(i),
                  tileFrames[static_cast<size_t>(i)]);
    return true;
}

// The result is kept after the first successful lookup. While the lookup gives null, each later
// call tries again, so asking too early does not fix the background in a state without an entry.
TPageEntry* CBackground::PageEntry() {
    if (m_pageEntry == nullptr && m_entryOffset != 0) m_pageEntry = TPE_FromFileOffset(m_entryOffset);
    return m_pageEntry;
}

void CBackground::FreeTexture() {
    if (m_texture < 0) return;
    // An own entry outlives the background until the next load (a script
    // may keep its handle), but the index it names is handed to the next
    // texture made: it draws nothing rather than that texture's image. An
    // entry a load has dropped since is left alone.
    if (m_ownsPageEntry && m_pageEntry != nullptr && TPE_Handle(m_pageEntry) >= 0 &&
        m_pageEntry->texture == m_texture)
        m_pageEntry->texture = -1;
    Texture_Free(m_texture);
    m_texture = -1;
}

// Replaces the texture with one made from the current bitmap. The old one goes first, so without a
// valid bitmap the background ends with m_texture at -1. The page entry is not renewed here:
// callers follow with BuildPageEntry, which copies the new index.
void CBackground::InitTexture() {
    FreeTexture();
    if (m_bitmap == nullptr || !m_bitmap->IsValid()) return;
    const int32_t w = m_bitmap->GetWidth(), h = m_bitmap->GetHeight();
    m_texture = Texture_CreateFromPixels(m_bitmap->GetData().data(), w, h, w * h * 4);
    // m_preload must already be set when InitTexture runs, which is why the creating methods store
    // it before building the texture.
    if (m_preload && m_texture >= 0) Texture_Acquire(m_texture);
}

// Adds an entry that covers the whole bitmap and names the current texture, so it must run after
// InitTexture. It adds a new entry on each call instead of changing the earlier own one; a handle
// kept to that one stays with the old entry, whose texture FreeTexture has set to -1.
void CBackground::BuildPageEntry() {
    // A shared entry belongs to the data file and must not be replaced. The second test covers one
    // that is still only a file offset and has not been looked up yet.
    if (m_pageEntry != nullptr && !m_ownsPageEntry) return;
    if (m_entryOffset != 0 && !m_ownsPageEntry) return;
    const int32_t w = m_bitmap != nullptr ? m_bitmap->GetWidth() : 0;
    const int32_t h = m_bitmap != nullptr ? m_bitmap->GetHeight() : 0;
    TPageEntry e;
    e.x = e.y = 0;
    e.width = e.targetWidth = e.untrimmedWidth = static_cast<int16_t>(w);
    e.height = e.targetHeight = e.untrimmedHeight = static_cast<int16_t>(h);
    e.texture = m_texture;
    e.page = static_cast<int16_t>(m_texture);
    m_pageEntry = TPE_Add(e);
    m_ownsPageEntry = true;
}

void CBackground::Assign(const CBackground& source) {
    Clear();
    m_width = source.m_width;
    m_height = source.m_height;
    m_transparent = source.m_transparent;
    m_smooth = source.m_smooth;
    m_preload = source.m_preload;
    // A source counts as shared even before its entry is looked up, since the offset alone is
    // enough; the copy then does its own lookup through PageEntry. An entry the source owns is not
    // shared, because freeing the source's texture would blank it for both.
    const bool shared = !source.m_ownsPageEntry && (source.m_pageEntry != nullptr || source.m_entryOffset != 0);
    if (shared) {
        m_pageEntry = source.m_pageEntry;
        m_entryOffset = source.m_entryOffset;
    }
    // The bitmap is copied, so later changes to either background's pixels do not show in the
    // other. A shared source without a bitmap leaves the copy with no texture of its own, and it
    // draws through the page entry.
    if (source.m_bitmap != nullptr) m_bitmap = std::make_unique<CBitmap32>(*source.m_bitmap);
    InitTexture();
    if (shared) return;
    BuildPageEntry();
}

void CBackground::CreateFromColour(int32_t width, int32_t height, int32_t colour, bool preload) {
    Clear();
    m_preload = preload;
    m_bitmap = std::make_unique<CBitmap32>(CBitmap32::CreateFilled(width, height, colour));
    // The size is taken from the finished bitmap and not from the arguments, so it agrees with the
    // pixels that the texture and page entry are made from.
    m_width = m_bitmap->GetWidth();
    m_height = m_bitmap->GetHeight();
    InitTexture();
    BuildPageEntry();
}

void CBackground::CreateGradient(int32_t width, int32_t height, int32_t colour1, int32_t colour2, int32_t kind,
                                 bool preload) {
    Clear();
    m_preload = preload;
    m_bitmap = std::make_unique<CBitmap32>(CBitmap32::CreateGradient(width, height, colour1, colour2, kind));
    m_width = m_bitmap->GetWidth();
    m_height = m_bitmap->GetHeight();
    InitTexture();
    BuildPageEntry();
}

void CBackground::CreateFromBitmap(const CBitmap32& bitmap, bool transparent, bool smooth, bool preload,
                                   bool plainCopy) {
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    m_width = bitmap.GetWidth();
    m_height = bitmap.GetHeight();
    const int32_t most = Texture_GetMaxSize();
    if (m_width > most || m_height > most) {
        g_ReleaseConsole->Output(
            "Error creating background: image width or height exceeds maximum texture size of %d\n", most);
        // Each side is limited on its own, so proportions may change: with a limit of 8192, an
        // image of 10000 by 100 becomes 8192 by 100.
        m_width = std::min(m_width, most);
        m_height = std::min(m_height, most);
        // Opaque red stands in for the image, so the fault shows on screen.
        m_bitmap = std::make_unique<CBitmap32>(CBitmap32::CreateFilled(m_width, m_height, 0x0000FF));
    } else {
        m_bitmap = std::make_unique<CBitmap32>(bitmap);
        // This must come before RemoveBackground: setting the top byte afterwards would overwrite
        // any alpha that step had cleared. With plainCopy the alpha of the given bitmap is kept.
        if (!plainCopy) {
            // The conversion path takes the colour channels only.
            for (uint32_t& p : m_bitmap->Pixels())
                p |= 0xFF000000u;
        }
        if (transparent) m_bitmap->RemoveBackground();
        // Smoothing the bitmap is tied to transparency; for an opaque background the smooth flag
        // is stored but the pixels stay as they are.
        if (transparent && smooth) m_bitmap->Smooth();
    }
    InitTexture();
    BuildPageEntry();
}

bool CBackground::LoadFromData(const uint8_t* data, size_t size, const char* pathForReports, bool transparent,
                               bool smooth, bool preload, bool plainCopy) {
    FreeTexture();
    const PNGSource source("", pathForReports != nullptr ? pathForReports : "");
    // Null or empty data skips the decoder and yields an empty image, so it takes the same failure
    // path as data that cannot be decoded.
    DecodedImage image = data != nullptr && size > 0 ? Image_Decode(data, size) : DecodedImage{};
    if (!image.Valid()) {
        g_ReleaseConsole->Output("Failed to decode background data in %s\n", pathForReports ? pathForReports : "");
        return false;
    }
    CBitmap32 bitmap = CBitmap32::CreateFilled(image.width, image.height, 0);
    // The smaller of the two sizes limits the copy, so it cannot write past the bitmap; if the
    // decoded data is shorter, the remaining pixels keep the fill value.
    std::memcpy(bitmap.Pixels().data(), image.pixels.data(),
                std::min(image.pixels.size(), bitmap.Pixels().size() * sizeof(uint32_t)));
    CreateFromBitmap(bitmap, transparent, smooth, preload, plainCopy);
    return true;
}

bool CBackground::MakeBitmapFromPage() {
    if (m_bitmap != nullptr) return false;
    TPageEntry* e = PageEntry();
    const TextureEntry* page = e != nullptr ? Texture_GetEntry(e->texture) : nullptr;
    if (page == nullptr || page->object == nullptr || e->width <= 0 || e->height <= 0) return false;
    const std::vector<uint8_t> texels = GR_D3D_ReadTexturePixels(page->object, e->x, e->y, e->width, e->height);
    // A failed or partial read shows up as a wrong byte count. Nothing has been changed up to
    // here, so the background keeps drawing from its page.
    if (texels.size() != static_cast<size_t>(e->width) * static_cast<size_t>(e->height) * 4) return false;
    // A page scaled down holds fewer texels than the image it stands for:
    // the bitmap is the image at the page's scale, which may be a fraction
    // (its entry is grown back by the whole part below). A scale below 1
    // is taken as 1: its whole part would leave the entry no size.
    const float ratio = static_cast<float>(e->targetWidth) / static_cast<float>(e->width);
    const float scale = ratio >= 1.0f ? ratio : 1.0f;
    const auto unscaled = [scale](int32_t v) { return static_cast<int32_t>(static_cast<float>(v) / scale); };
    // The scale comes from the widths but applies to both directions. With target width 400, width
    // 200, untrimmed width 512 and x offset 56, the scale is 2, the bitmap is 256 wide and the
    // texels start at column 28. The minimum of 1 keeps a very small image from rounding down to
    // nothing.
    const int32_t w = std::max(1, unscaled(e->untrimmedWidth)), h = std::max(1, unscaled(e->untrimmedHeight));
    CBitmap32 bitmap = CBitmap32::CreateFilled(w, h, 0);
    // Every word is set to 0, alpha included, so the margin that was trimmed off the page image
    // comes back fully transparent.
    std::fill(bitmap.Pixels().begin(), bitmap.Pixels().end(), 0u);
    const int32_t left = unscaled(e->xOffset), top = unscaled(e->yOffset);
    for (int32_t y = 0; y < e->height && top + y < h; ++y)
        for (int32_t x = 0; x < e->width && left + x < w; ++x) {
            // The loop conditions stop at the right and bottom edges; this skips texels that a
            // negative offset would place before the left or top edge.
            if (left + x < 0 || top + y < 0) continue;
            uint32_t p = 0;
            std::memcpy(&p, texels.data() + (static_cast<size_t>(y) * e->width + x) * 4, 4);
            bitmap.Pixels()[static_cast<size_t>(top + y) * w + left + x] = p;
        }
    m_bitmap = std::make_unique<CBitmap32>(std::move(bitmap));
    // The link to the file's entry must be cut before the rebuild. With it in place BuildPageEntry
    // would return early, and the scaling below would alter the shared entry instead of an own
    // one.
    m_pageEntry = nullptr;
    m_entryOffset = 0;
    m_ownsPageEntry = false;
    InitTexture();
    BuildPageEntry();
    const int32_t whole = static_cast<int32_t>(scale);
    // Continuing the example with scale 2, the new entry is 256 wide and its target width becomes
    // 512, the original untrimmed width, while its width stays at the 256 texels really present.
    m_pageEntry->targetWidth = static_cast<int16_t>(m_pageEntry->targetWidth * whole);
    m_pageEntry->targetHeight = static_cast<int16_t>(m_pageEntry->targetHeight * whole);
    m_pageEntry->untrimmedWidth = m_pageEntry->targetWidth;
    m_pageEntry->untrimmedHeight = m_pageEntry->targetHeight;
    return true;
}

bool CBackground::SetAlphaFromBackground(const CBackground& source) {
    if (m_bitmap == nullptr || source.m_bitmap == nullptr) {
        g_ReleaseConsole->Output("Both bitmaps need to be duplicated first\n");
        return false;
    }
    m_bitmap->SetAlphaFromBitmap(*source.m_bitmap);
    // The texture was made from the pixels before the alpha changed, so it is made again, and the
    // new index then needs a new page entry.
    InitTexture();
    BuildPageEntry();
    return true;
}

// The result can be either kind of number, so a caller has to tell handles from indices by value,
// as GetUVs does. It is -1 when there is neither an entry nor a texture.
int64_t CBackground::GetTexture() {
    if (TPageEntry* e = PageEntry()) return TPE_Handle(e);
    return m_texture;
}

std::array<double, 8> CBackground::GetUVs() {
    const std::array<double, 8> whole = {0, 0, 1, 1, 0, 0, 1, 1};
    const int64_t v = GetTexture();
    // A plain index stands for a whole texture, so its coordinates run from 0 to 1 with no
    // trimming. Only larger values are looked up as page-entry handles.
    if (v == -1 || (v >= 0 && v <= Texture_TableLength())) return whole;
    const TPageEntry* e = TPE_FromHandle(v);
    const TextureEntry* t = e != nullptr ? Texture_GetEntry(e->texture) : nullptr;
    // A page whose texture is gone has no size to divide by.
    if (t == nullptr || t->width <= 0 || t->height <= 0) return whole;
    // The untrimmed size is divided by as the entry gives it, 0 included.
    const double tw = t->width, th = t->height;
    const double uw = e->untrimmedWidth, uh = e->untrimmedHeight;
    // The first four values are fractions of the page, the next two are trim offsets in pixels,
    // and the last two are the share of the untrimmed size that is kept. For x 256, width and
    // target width 96 and untrimmed width 128 on a page 1024 wide, left is 0.25, right is 0.34375
    // and the kept share is 0.75.
    return {e->x / tw,
            e->y / th,
            (e->x + e->targetWidth) / tw,
            (e->y + e->targetHeight) / th,
            static_cast<double>(e->xOffset),
            static_cast<double>(e->yOffset),
            e->width / uw,
            e->height / uh};
}

// --- drawing --------------------------------------------------------------------------------

void CBackground::DrawSimple(float x, float y) {
    // The page entry takes precedence, as in the other drawing methods, even when the background
    // also has a texture of its own; the bare index is used only when no entry is found.
    if (TPageEntry* e = PageEntry()) {
        TPE_DrawSimple(e, x, y);
    } else {
        Texture_DrawSimple(m_texture, x, y);
    }
}

void CBackground::DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                          float alpha) {
    const float r = BackgroundRadians(angle);
    if (TPageEntry* e = PageEntry()) {
        TPE_DrawExt(e, 0.0f, 0.0f, x, y, xscale, yscale, r, colour, alpha);
    } else {
        Texture_DrawExt(m_texture, 0.0f, 0.0f, x, y, xscale, yscale, r, colour, alpha);
    }
}

void CBackground::DrawPart(float left, float top, float width, float height, float x, float y, float xscale,
                           float yscale, uint32_t colour, float alpha) {
    if (TPageEntry* e = PageEntry()) {
        TPE_DrawPart(e, left, top, width, height, x, y, xscale, yscale, 0.0f, colour, alpha);
    } else {
        Texture_DrawPart(m_texture, left, top, width, height, x, y, xscale, yscale, 0.0f, colour, alpha);
    }
}

void CBackground::DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                              float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                              float alpha) {
    const float r = BackgroundRadians(angle);
    if (TPageEntry* e = PageEntry()) {
        TPE_DrawGeneral(e, left, top, width, height, x, y, xscale, yscale, r, c1, c2, c3, c4, alpha);
    } else {
        Texture_DrawGeneral(m_texture, left, top, width, height, x, y, xscale, yscale, r, c1, c2, c3, c4, alpha);
    }
}

void CBackground::DrawStretched(float x, float y, float width, float height, uint32_t colour, float alpha) {
    // The scales below divide by the background's size, so an empty background must stop here. A
    // zero or negative target size draws nothing; it does not mirror the image.
    if (width <= 0.0f || height <= 0.0f || m_width <= 0 || m_height <= 0) return;
    // A background 320 wide stretched to 640 gets a horizontal scale of 2, whatever the vertical
    // scale is.
    const float xscale = width / static_cast<float>(m_width);
    const float yscale = height / static_cast<float>(m_height);
    if (TPageEntry* e = PageEntry()) {
        TPE_DrawExt(e, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
    } else {
        Texture_DrawExt(m_texture, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
    }
}

void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left,
                            float top, float right, float bottom, uint32_t colour, float alpha) {
    if (TPageEntry* e = PageEntry()) {
        TPE_DrawTiled(e, 0.0f, 0.0f, x, y, xscale, yscale, htiled, vtiled, colour, alpha);
    } else {
        // The region arrives as edges but is passed on as a corner and a size: left 100 and right
        // 740 become 100 and 640.
        Texture_DrawTiled(m_texture, 0.0f, 0.0f, x, y, xscale, yscale, htiled, vtiled, left, top, right - left,
                          bottom - top, colour, alpha);
    }
}
