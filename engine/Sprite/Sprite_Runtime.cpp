// CSprite's run-time changes: frames from image files and bitmaps, copies,
// merges, and the box, precision and alpha settings the resource built-ins
// change.
#include "engine/Sprite/Sprite_Class.h"

#include <algorithm>
#include <cstring>

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

namespace {

// A bitmap as a frame: opaque first unless its alpha is kept, then the
// colour key and smoothing when the background goes.
CBitmap32 SpriteRuntimeFrame(const CBitmap32& bitmap, bool transparent, bool smooth, bool keepAlpha) {
    CBitmap32 frame = bitmap;
    if (!keepAlpha)
        for (uint32_t& p : frame.Pixels())
            p |= 0xFF000000u;
    if (transparent) {
        frame.RemoveBackground();
        if (smooth) frame.Smooth();
    }
    return frame;
}

} // namespace

void CSprite::RebuildFromBitmaps() {
    FreePageEntries();
    InitTextures();
    BuildPageEntries();
    ComputeBoundingBox();
    BuildMasks();
}

bool CSprite::LoadFromImageData(const uint8_t* data, size_t size, int32_t frames, bool precise_,
                                bool removeback, bool smooth_, bool preload_, int32_t xorigin_,
                                int32_t yorigin_, bool keepAlpha) {
    // Decoded before anything is cleared: an image that does not decode
    // leaves the sprite as it was.
    const DecodedImage image = Image_Decode(data, size);
    if (!image.Valid()) {
        // Whatever its first bytes, an image that decoded as nothing else is
        // put to the PNG decoder last, which tells on the console why not.
        const bool png = size >= 4 && data[0] == 0x89 && std::memcmp(data + 1, "PNG", 3) == 0;
        int32_t w = -1, h = -1;
        if (!png && ReadPNG_Decode(data, size, &w, &h, false) != nullptr) ReadPNG_Cleanup();
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    std::memcpy(pixels.data(), image.pixels.data(), pixels.size() * 4);
    if (!keepAlpha)
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
    LoadFromPixels(pixels.data(), image.width, image.height, frames, precise_, removeback, smooth_, xorigin_,
                   yorigin_, false);
    preload = preload_;
    return true;
}

void CSprite::CreateFromBitmap(const CBitmap32& bitmap, bool precise_, bool transparent_, bool smooth_,
                               bool preload_, int32_t xorigin_, int32_t yorigin_, bool keepAlpha) {
    const std::string keptName = name;
    const int32_t keptIndex = index;
    Clear();
    name = keptName;
    index = keptIndex;
    transparent = transparent_;
    smooth = smooth_;
    precise = precise_;
    preload = preload_;
    xorigin = xorigin_;
    yorigin = yorigin_;
    if (bitmap.IsValid()) {
        m_bitmaps.push_back(std::make_unique<CBitmap32>(SpriteRuntimeFrame(bitmap, transparent_, smooth_, keepAlpha)));
        frameCount = 1;
        width = bitmap.GetWidth();
        height = bitmap.GetHeight();
    }
    RebuildFromBitmaps();
}

void CSprite::AddFrameFromBitmap(const CBitmap32& bitmap, bool removeback, bool smooth_, bool keepAlpha) {
    if (!bitmap.IsValid()) return;
    // A data-file sprite's frames live on the texture pages only: they are
    // copied off first, so the new frame joins them rather than replacing
    // them. When they cannot be read back the sprite keeps its frames and
    // takes no new one.
    if (frameCount > 0 && !HasOwnBitmaps() && !MakeBitmapsFromPages()) return;
    CBitmap32 frame = SpriteRuntimeFrame(bitmap, removeback, smooth_, keepAlpha);
    if (frameCount <= 0) {
        width = frame.GetWidth();
        height = frame.GetHeight();
        m_bitmaps.clear();
    } else {
        frame.Stretch(width, height);
    }
    m_bitmaps.push_back(std::make_unique<CBitmap32>(std::move(frame)));
    frameCount = static_cast<int32_t>(m_bitmaps.size());
    RebuildFromBitmaps();
}

std::unique_ptr<CBitmap32> CSprite::GetFrameBitmap(int32_t frame) const {
    if (kind != SPRITE_BITMAP || frame < 0 || frame >= frameCount) return nullptr;
    if (static_cast<size_t>(frame) < m_bitmaps.size() && m_bitmaps[static_cast<size_t>(frame)])
        return std::make_unique<CBitmap32>(*m_bitmaps[static_cast<size_t>(frame)]);
    return nullptr;
}

std::unique_ptr<CBitmap32> CSprite::PageFrameBitmap(int32_t frame) const {
    if (kind != SPRITE_BITMAP || width <= 0 || height <= 0) return nullptr;
    const TPageEntry* e = const_cast<CSprite*>(this)->FrameEntry(frame);
    if (e == nullptr || e->targetWidth <= 0 || e->targetHeight <= 0) return nullptr;
    GRTexture* page = Texture_GetTexture(e->texture);
    std::vector<uint8_t> texels;
    int tw = 0, th = 0;
    if (page == nullptr || !Texture_CopyTexels(page, texels, tw, th)) return nullptr;
    // The frame is read back at the sprite's own size, the entry's target
    // rectangle sampled from its source rectangle, so a frame of a page
    // stored smaller still draws at its size once copied. A page decoded
    // at a smaller global scale keeps the entry's coordinates.
    const double sx = page->width > 0 ? static_cast<double>(tw) / page->width : 1.0;
    const double sy = page->height > 0 ? static_cast<double>(th) / page->height : 1.0;
    auto out = std::make_unique<CBitmap32>(CBitmap32::CreateFilled(width, height, 0));
    std::fill(out->Pixels().begin(), out->Pixels().end(), 0u);
    for (int32_t ty = 0; ty < e->targetHeight; ++ty) {
        const int32_t dy = e->yOffset + ty;
        if (dy < 0 || dy >= height) continue;
        const int32_t py = static_cast<int32_t>((e->y + static_cast<int64_t>(ty) * e->height / e->targetHeight) * sy);
        if (py < 0 || py >= th) continue;
        for (int32_t tx = 0; tx < e->targetWidth; ++tx) {
            const int32_t dx = e->xOffset + tx;
            const int32_t px =
                static_cast<int32_t>((e->x + static_cast<int64_t>(tx) * e->width / e->targetWidth) * sx);
            if (dx < 0 || dx >= width || px < 0 || px >= tw) continue;
            uint32_t p = 0;
            std::memcpy(&p, &texels[(static_cast<size_t>(py) * static_cast<size_t>(tw) + static_cast<size_t>(px)) * 4],
                        4);
            out->Pixels()[static_cast<size_t>(dy) * static_cast<size_t>(width) + static_cast<size_t>(dx)] = p;
        }
    }
    return out;
}

void CSprite::CopyFrom(const CSprite& other) {
    // Only a bitmap sprite is copied; any other source leaves this one as
    // it is.
    if (other.kind != SPRITE_BITMAP) return;
    Clear();
    frameCount = other.frameCount;
    width = other.width, height = other.height;
    xorigin = other.xorigin, yorigin = other.yorigin;
    bboxMode = other.bboxMode;
    bboxLeft = other.bboxLeft, bboxTop = other.bboxTop, bboxRight = other.bboxRight, bboxBottom = other.bboxBottom;
    boundingRadius = other.boundingRadius;
    transparent = other.transparent, smooth = other.smooth, preload = other.preload, precise = other.precise;
    // The collision kind goes with the copy: a copy that kept its own
    // would collide by its box where its source turns its rectangle.
    rotatedRectangle = other.rotatedRectangle;
    // The playback speed and the file's packed masks stay the source's; the
    // copy's masks are built from its own frames.
    if (!other.m_bitmaps.empty()) {
        for (const auto& b : other.m_bitmaps)
            m_bitmaps.push_back(b ? std::make_unique<CBitmap32>(*b) : nullptr);
        InitTextures();
        BuildPageEntries();
        BuildMasks();
        return;
    }
    // A data-file sprite: its frames are copied off the texture pages when
    // the pages can be read, and the copy gets textures, page entries and
    // masks of its own, as a duplicate does; otherwise the page entries
    // stay the file's. Sharing the file's entries would leave the copy
    // without masks (the packed ones stay the source's), so a precise
    // sprite's copy would collide as its whole frame; and the file's entries
    // scaled by the whole-number ratio of crop width to width would leave
    // every trimmed frame zero wide.
    if (kind == SPRITE_BITMAP && other.frameCount > 0) {
        std::vector<std::unique_ptr<CBitmap32>> frames;
        for (int32_t i = 0; i < other.frameCount; ++i) {
            std::unique_ptr<CBitmap32> b = other.PageFrameBitmap(i);
            if (!b) break;
            frames.push_back(std::move(b));
        }
        if (frames.size() == static_cast<size_t>(other.frameCount)) {
            m_bitmaps = std::move(frames);
            InitTextures();
            BuildPageEntries();
            BuildMasks();
            return;
        }
    }
    m_hasPageEntries = other.m_hasPageEntries;
    if (other.m_ownFrames.empty()) {
        // A data-file list is shared: it lives as long as the table's sprites.
        m_frames = other.m_frames;
        m_frameRefCount = other.m_frameRefCount;
    } else {
        m_ownFrames = other.m_ownFrames;
        UseOwnFrames();
    }
}

void CSprite::Merge(const CSprite& source) {
    if (frameCount <= 0) {
        width = source.width;
        height = source.height;
    }
    if (!HasOwnBitmaps()) {
        Error_Report("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (!source.HasOwnBitmaps()) {
        Error_Report("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    // Copied first: a sprite may be merged with itself.
    std::vector<std::unique_ptr<CBitmap32>> added;
    for (const auto& b : source.m_bitmaps) {
        auto copy = std::make_unique<CBitmap32>(*b);
        copy->Stretch(width, height);
        added.push_back(std::move(copy));
    }
    for (auto& b : added)
        m_bitmaps.push_back(std::move(b));
    frameCount = static_cast<int32_t>(m_bitmaps.size());
    RebuildFromBitmaps();
}

void CSprite::SetBBoxMode(int32_t mode) {
    if (mode < 0 || mode > 2 || mode == bboxMode) return;
    bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (bboxMode != 2) return;
    bboxLeft = left, bboxTop = top, bboxRight = right, bboxBottom = bottom;
}

void CSprite::SetPrecise(bool on) {
    if (on == precise) return;
    precise = on;
    if (kind == SPRITE_BITMAP) BuildMasks();
}

void CSprite::SetAlphaFromSprite(const CSprite& source) {
    if (source.frameCount <= 0) return;
    // Frames drawn from the file's texture pages cannot be changed.
    if (m_hasPageEntries && !m_ownsPageEntries) {
        Error_Report("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (source.m_hasPageEntries && !source.m_ownsPageEntries) {
        Error_Report("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    // A skeleton sprite's frame count is no count of pictures: it has no
    // frame pixels to change, and textures sized to it would not fit in
    // memory.
    if (kind == SPRITE_SKELETON) return;
    for (size_t i = 0; i < m_bitmaps.size(); ++i) {
        const size_t from = i % static_cast<size_t>(source.frameCount);
        // A frame without pixels has no alpha to take or to give.
        if (!m_bitmaps[i] || from >= source.m_bitmaps.size() || !source.m_bitmaps[from]) continue;
        m_bitmaps[i]->SetAlphaFromBitmap(*source.m_bitmaps[from]);
    }
    // New textures for the new alpha; the box and the masks stay.
    FreePageEntries();
    InitTextures();
    BuildPageEntries();
}
