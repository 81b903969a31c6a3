// CSprite's record: reading an SPRT entry, frames cut from pixels, textures
// and page entries of run-time sprites, bounding box and radius, masks.
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Table.h"
#include "engine/Sprite/Sprite_Vector.h"

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/IO/GameData_Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Entry fields up to the frame count, and the new form's extra words.
constexpr uint32_t kSpriteEntryHead = 60;

// One bit for each pixel, rounded up to whole bytes: 10 pixels take 17 / 8 = 2 bytes.
int32_t SpriteMaskRowBytes(int32_t w) {
    return w > 0 ? (w + 7) / 8 : 0;
}

// Multiplied in 64 bits, as width and height come from the file. A 10 by 4 mask takes 8 bytes; a
// size of zero or less takes none.
uint64_t SpriteMaskBytes(int32_t w, int32_t h) {
    return h > 0 ? static_cast<uint64_t>(SpriteMaskRowBytes(w)) * static_cast<uint64_t>(h) : 0;
}

// The distance of the farthest corner from the origin, rounded up. Its
// squared distance is the larger square across plus the larger square down
// (rounding keeps the order of the sums), and square root and rounding up
// keep the order of distances, so one of each serves.
int32_t SpriteBoundingRadius(int32_t width, int32_t height, int32_t xorigin, int32_t yorigin) {
    const auto square = [](int32_t d) { return static_cast<double>(d) * d; };
    // For 32 by 32 with the origin at 16, 16 this is 256 + 256 = 512, whose root 22.6 gives radius
    // 23; with the origin at 0, 0 it is 2048, giving 46.
    const double farthest = std::max(square(xorigin), square(width - xorigin)) +
                            std::max(square(yorigin), square(height - yorigin));
    return static_cast<int32_t>(std::ceil(std::sqrt(farthest)));
}

} // namespace

// The members' initialisers give an empty sprite, as Clear leaves it.
CSprite::CSprite() = default;

CSprite::~CSprite() {
    Clear();
}

void CSprite::FreePageEntries() {
    // Own entries live in the texture table's entry list until the next
    // load (their handles must stay valid for game code that kept one);
    // the sprite only forgets them.
    m_frames = nullptr;
    m_frameRefCount = 0;
    m_ownFrames.clear();
    m_ownsPageEntries = false;
    m_hasPageEntries = false;
}

// To be called after the last change to m_ownFrames: adding to the vector can move its storage and
// leave m_frames pointing at the old place.
void CSprite::UseOwnFrames() {
    m_frames = m_ownFrames.data();
    m_frameRefCount = m_ownFrames.size();
}

// Entries from the data file are looked up at first use and remembered. Own entries come with the
// pointer set and offset 0, so they skip the lookup. An index out of range, such as the -1 of
// WrapFrame, gives null.
TPageEntry* CSprite::ListEntry(int32_t i) {
    if (!m_hasPageEntries || i < 0 || static_cast<size_t>(i) >= m_frameRefCount) return nullptr;
    SpriteFrameRef& f = m_frames[static_cast<size_t>(i)];
    if (f.entry == nullptr && f.offset != 0) f.entry = TPE_FromFileOffset(f.offset);
    return f.entry;
}

void CSprite::FreeTextures() {
    for (int& t : m_textures) {
        // -1 marks a frame without a texture; 0 is a valid number and is freed.
        if (t >= 0) Texture_Free(t);
        t = -1;
    }
    m_textures.clear();
}

// Dropping the page entries also resets the two flags that make InitTextures and BuildPageEntries
// leave a data-file sprite alone, so a cleared sprite can be given new frames. The size becomes 1
// by 1, not 0.
void CSprite::Clear() {
    m_skeleton.reset();
    FreeVectorData();
    FreePageEntries();
    FreeTextures();
    m_bitmaps.clear();
    frameCount = 0;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    width = height = 1;
    transparent = true;
    smooth = false;
    preload = true;
    bboxMode = 0;
    precise = true;
    xorigin = yorigin = 0;
    FreeMasks();
    name.clear();
    index = 0;
    kind = SPRITE_BITMAP;
}

// Reads the fixed head, then walks the variable part with a running offset, checking each stretch
// against the image before it is read. A stretch that runs out ends the load through
// GameData_Fail, with the fields read so far left in the sprite.
bool CSprite::LoadFromChunk(const CChunk& chunk, uint32_t entry, bool version2, std::string_view entryName) {
    const CDataImage& image = chunk.image;
    if (!image.Record(entry, kSpriteEntryHead))
        return GameData_Fail(chunk, "sprite entry at %u lies outside the file", entry);
    // The head's words, inside the record just checked.
    const uint8_t* head = image.data + entry;
    // Word i lies at byte 4 * i, so word 14, the last one used, ends exactly at the 60 bytes
    // checked above. Word 0 is not read, as the name comes in as an argument.
    const auto f = [head](uint32_t i) { return static_cast<int32_t>(ReadLE32(head + 4 * i)); };
    name.assign(entryName);
    width = f(1);
    height = f(2);
    // The file's order is left, right, bottom, top, unlike the order of the box elsewhere in this
    // class.
    bboxLeft = f(3);
    bboxRight = f(4);
    bboxBottom = f(5);
    bboxTop = f(6);
    transparent = f(7) != 0;
    smooth = f(8) != 0;
    preload = f(9) != 0;
    bboxMode = f(10);
    // One word holds three cases: 1 is precise, 2 is a rotated rectangle, and any other value is
    // neither.
    precise = f(11) == 1;
    rotatedRectangle = f(11) == 2;
    xorigin = f(12);
    yorigin = f(13);
    frameCount = f(14);
    // A bitmap sprite's radius, from the words in hand.
    const int32_t radius = SpriteBoundingRadius(f(1), f(2), f(12), f(13));

    uint64_t at = entry + uint64_t{kSpriteEntryHead};
    // Reads the next word and moves on, or leaves the offset where it was. The offset has 64 bits,
    // so adding to it cannot wrap round to a place inside the file.
    auto word = [&](uint32_t& out) {
        if (!image.U32(at, out)) return false;
        at += 4;
        return true;
    };
    auto broken = [&](const char* what) {
        return GameData_Fail(chunk, "sprite %s: %s runs past the end of the file", ShownName(name).c_str(), what);
    };
    // A negative count is no count but the mark of the new form.
    if (frameCount < 0) {
        // The new form's words: its version and kind, and in version 2 the
        // playback speed; read unchecked when the entry holds them all.
        uint32_t formatVersion = 0, kindWord = 0, speedBits = 0, speedType = 0;
        if (image.Contains(at, version2 ? 16 : 8)) {
            kindWord = ReadLE32(image.data + at + 4);
            if (version2) {
                speedBits = ReadLE32(image.data + at + 8);
                speedType = ReadLE32(image.data + at + 12);
            }
            at += version2 ? 16 : 8;
        } else {
            // Too short for the whole header, so it is read word by word to let the message tell
            // which part is cut off.
            if (!word(formatVersion) || !word(kindWord)) return broken("the entry header");
            if (version2 && (!word(speedBits) || !word(speedType))) return broken("the playback speed");
        }
        kind = static_cast<int32_t>(kindWord);
        if (version2) {
            // The word holds the bits of a float; they are copied, not converted as a number.
            std::memcpy(&playbackSpeed, &speedBits, 4);
            playbackSpeedType = static_cast<int32_t>(speedType);
        }
        // Zero makes the bitmap branch below read the real count, which in version 2 stands just
        // before the frame list.
        frameCount = 0;
    }

    if (kind == SPRITE_BITMAP) {
        if (version2 && frameCount == 0) {
            uint32_t n = 0;
            if (!word(n)) return broken("the frame count");
            // A larger count would turn negative in the signed frameCount.
            if (n > 0x7FFFFFFFu) return broken("the frame list");
            frameCount = static_cast<int32_t>(n);
        }
        // The frame list and the mask count after it, checked together.
        const uint64_t listBytes = 4ull * static_cast<uint64_t>(frameCount);
        if (!image.Contains(at, listBytes)) return broken("the frame list");
        if (!image.Contains(at + listBytes, 4)) return broken("the mask count");
        m_hasPageEntries = true;
        m_frameRefCount = static_cast<size_t>(frameCount);
        m_frames = Sprite_NewFrameList(m_frameRefCount);
        const uint8_t* list = image.data + at;
        // Just the offsets are noted here; ListEntry finds the page entry when a frame is first
        // asked for.
        for (size_t i = 0; i < m_frameRefCount; ++i)
            m_frames[i] = {ReadLE32(list + 4 * i), nullptr};
        at += listBytes;
        const uint32_t masks = ReadLE32(image.data + at);
        at += 4;
        const uint64_t maskBytes = SpriteMaskBytes(width, height);
        // Mask size times count may not fit 64 bits.
        uint64_t allMasks = 0;
        if (masks > 0x7FFFFFFFu || __builtin_mul_overflow(maskBytes, uint64_t{masks}, &allMasks) ||
            allMasks > image.size || !image.Contains(at, allMasks))
            return broken("the masks");
        m_packedMaskCount = static_cast<int32_t>(masks);
        // The masks are not copied: the pointer leads into the file image, which must outlive its
        // use by PackedMask.
        m_packedMasks = masks > 0 ? image.data + at : nullptr;
        // With 4 frames, 4 masks mean one for each frame; with any other number PackedMask gives
        // the first mask for every frame.
        m_masksPerFrame = m_packedMaskCount == frameCount;
        boundingRadius = radius;
    } else if (kind == SPRITE_VECTOR) {
        // The page entries of a vector sprite's bitmap fills; the shapes
        // themselves are read by the vector-sprite code.
        uint32_t version = 0;
        if (!word(version)) return broken("the vector header");
        // Blocks below version 8 have no list of pages, and the vector data follows the version
        // word directly.
        if (version >= 8) {
            uint32_t n = 0;
            if (!word(n) || n > 0x7FFFFFFFu || !image.Contains(at, 4ull * n)) return broken("the vector pages");
            m_hasPageEntries = true;
            m_frameRefCount = n;
            m_frames = Sprite_NewFrameList(m_frameRefCount);
            for (size_t i = 0; i < m_frameRefCount; ++i, at += 4)
                m_frames[i] = {ReadLE32(image.data + at), nullptr};
        }
        m_vectorFromDataFile = true;
        // The test of the offset keeps the unsigned subtraction from wrapping to a huge size. The
        // flag is up during this call alone and comes down before the result is tested, so a
        // failed read leaves it down too.
        const bool read = LoadVectorData(image.data + at, at < image.size ? static_cast<size_t>(image.size - at) : 0,
                                         xorigin, yorigin);
        m_vectorFromDataFile = false;
        if (!read) return broken("the vector block");
    } else if (kind == SPRITE_SKELETON) {
        // The largest int, so that WrapFrame gives back any frame from 0 to 2147483646 unchanged.
        frameCount = 2147483647;
        LoadSkeletonBody(image.data + at, at < image.size ? static_cast<size_t>(image.size - at) : 0);
    }
    return true;
}

// The pixels are a strip of imgnumb frames side by side, w by h in all with no padding between
// rows. Missing pixels or an empty size still return true and leave a sprite without frames, so
// the result does not tell whether there was an image.
bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t imgnumb, bool precise_,
                             bool removeback, bool smooth_, int32_t xorigin_, int32_t yorigin_, bool plainCopy) {
    Clear();
    transparent = removeback;
    smooth = smooth_;
    if (pixels != nullptr && w > 0 && h > 0) {
        CBitmap32 whole = CBitmap32::CreateFilled(w, h, 0);
        std::copy(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h), whole.Pixels().begin());
        if (!plainCopy) {
            // Done on the whole strip before it is cut, so all frames are treated in one go;
            // smoothing applies just where a background was removed.
            if (transparent) whole.RemoveBackground();
            if (transparent && smooth) whole.Smooth();
        }
        frameCount = std::max(imgnumb, 1);
        // The division drops the rest: a strip 100 wide with 3 frames gives frames of 33, and its
        // last column is left out.
        width = w / frameCount;
        height = h;
        for (int32_t i = 0; i < frameCount; ++i)
            m_bitmaps.push_back(std::make_unique<CBitmap32>(CBitmap32::CreatePart(whole, i * width, 0, width, h)));
    } else {
        g_ReleaseConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
    }
    precise = precise_;
    xorigin = xorigin_;
    yorigin = yorigin_;
    bboxMode = 0;
    preload = true;
    // The order matters: the page entries take the texture numbers made here, and the box needs
    // the origin, mode and bitmaps set above.
    InitTextures();
    BuildPageEntries();
    ComputeBoundingBox();
    BuildMasks();
    return true;
}

void CSprite::InitTextures() {
    FreeTextures();
    // The frames of a data-file sprite lie on the texture pages, so it needs no textures of its
    // own.
    if (m_hasPageEntries && !m_ownsPageEntries) return;
    m_textures.assign(static_cast<size_t>(std::max(frameCount, 0)), -1);
    // Frames without a valid bitmap keep the -1 from above, and so keep their place in the list.
    for (size_t i = 0; i < m_textures.size() && i < m_bitmaps.size(); ++i) {
        const CBitmap32* b = m_bitmaps[i].get();
        if (b == nullptr || !b->IsValid()) continue;
        m_textures[i] = Texture_CreateFromPixels(b->GetData().data(), b->GetWidth(), b->GetHeight(),
                                                 b->GetWidth() * b->GetHeight() * 4);
        if (preload) Texture_Acquire(m_textures[i]);
    }
}

void CSprite::BuildPageEntries() {
    if (m_hasPageEntries && !m_ownsPageEntries) return;
    m_ownFrames.clear();
    for (size_t i = 0; i < m_bitmaps.size(); ++i) {
        const CBitmap32* b = m_bitmaps[i].get();
        TPageEntry e;
        e.x = e.y = 0;
        e.width = e.targetWidth = e.untrimmedWidth = static_cast<int16_t>(b ? b->GetWidth() : 0);
        e.height = e.targetHeight = e.untrimmedHeight = static_cast<int16_t>(b ? b->GetHeight() : 0);
        e.texture = i < m_textures.size() ? m_textures[i] : -1;
        e.page = static_cast<int16_t>(e.texture);
        // Offset 0 and a ready entry: ListEntry has nothing to look up.
        m_ownFrames.push_back({0, TPE_Add(e)});
    }
    UseOwnFrames();
    m_hasPageEntries = true;
    m_ownsPageEntries = true;
}

void CSprite::ComputeBoundingRadius() {
    boundingRadius = SpriteBoundingRadius(width, height, xorigin, yorigin);
}

// Mode 2 keeps the box as it was set, mode 1 takes the full frame, and mode 0 fits the box to the
// visible pixels of all frames together. The radius is worked out in every mode, as it depends on
// size and origin alone.
void CSprite::ComputeBoundingBox() {
    ComputeBoundingRadius();
    if (bboxMode == 2) return;
    // No return here: in mode 0 the pixel scan below still replaces this box, which stands when
    // there are no bitmaps to scan.
    if (!transparent || bboxMode == 1) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
    }
    if (frameCount <= 0) {
        bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
        return;
    }
    if (kind == SPRITE_VECTOR) {
        if (m_vector != nullptr) {
            bboxLeft = static_cast<int32_t>(m_vector->left);
            bboxRight = static_cast<int32_t>(m_vector->right);
            bboxTop = static_cast<int32_t>(m_vector->top);
            bboxBottom = static_cast<int32_t>(m_vector->bottom);
        }
        return;
    }
    if (bboxMode != 0) return;
    // A sprite of the data file has its frames on the texture pages only.
    if (m_bitmaps.empty()) MakeBitmapsFromPages();
    if (m_bitmaps.empty()) return;
    // The box starts inside out, for 32 by 32 at left 31 and right 0, so the first frame with
    // visible pixels sets every side and later ones can just widen it.
    int32_t l = width - 1, t = height - 1, r = 0, b = 0;
    for (const auto& bitmap : m_bitmaps) {
        if (!bitmap || !bitmap->IsValid()) continue;
        bool any = false;
        for (uint32_t p : bitmap->GetData())
            if ((p >> 24) != 0) {
                any = true;
                break;
            }
        // A frame with every alpha at 0 has no bounds worth adding and must not stretch the box of
        // the others.
        if (!any) continue;
        const std::array<int32_t, 4> box = bitmap->GetOpaqueBounds();
        l = std::min(l, box[0]);
        t = std::min(t, box[1]);
        r = std::max(r, box[2]);
        b = std::max(b, box[3]);
    }
    bboxLeft = l, bboxTop = t, bboxRight = r, bboxBottom = b;
}

bool CSprite::MakeBitmapsFromPages() {
    if (kind != SPRITE_BITMAP || !m_hasPageEntries || frameCount <= 0) return false;
    // The frames read before one that cannot be read stay: the automatic
    // box is widened by them.
    m_bitmaps.clear();
    m_bitmaps.reserve(static_cast<size_t>(frameCount));
    for (int32_t i = 0; i < frameCount; ++i) {
        std::unique_ptr<CBitmap32> frame = PageFrameBitmap(i);
        if (frame == nullptr) return false;
        m_bitmaps.push_back(std::move(frame));
    }
    return true;
}

// The remainder takes the sign of the frame, so negatives need the second step: with 4 frames, 9
// gives 1 and -1 gives -1 + 4 = 3. Without frames the answer is -1, which callers must treat as no
// frame.
int32_t CSprite::WrapFrame(int32_t frame) const {
    if (frameCount <= 0) return -1;
    int32_t i = frame % frameCount;
    return i < 0 ? i + frameCount : i;
}

TPageEntry* CSprite::FrameEntry(int32_t frame) {
    return ListEntry(WrapFrame(frame));
}

int64_t CSprite::GetFrameTexture(int32_t frame) {
    const int32_t i = WrapFrame(frame);
    if (kind == SPRITE_VECTOR || i < 0) return -1;
    // Two kinds of value come back: a page entry's handle for sprites with page entries, a plain
    // texture number for the rest.
    if (m_hasPageEntries) return TPE_Handle(FrameEntry(i));
    return static_cast<size_t>(i) < m_textures.size() ? m_textures[static_cast<size_t>(i)] : -1;
}

// The result is left, top, right, bottom. Unlike FrameEntry it does not wrap the frame: one out of
// range gives four zeros, as does a frame without data.
std::array<int32_t, 4> CSprite::GetFrameBounds(int32_t frame) {
    if (frame < 0 || frame >= frameCount) return {0, 0, 0, 0};
    if (kind == SPRITE_VECTOR) {
        if (m_vector == nullptr || static_cast<size_t>(frame) >= m_vector->frames.size()) return {0, 0, 0, 0};
        const std::array<float, 4>& b = m_vector->frames[static_cast<size_t>(frame)].bounds;
        const auto whole = [](float v) {
            // A NaN is unequal to itself and becomes 0; the clamp keeps the rest within the int32
            // range, where the conversion is defined.
            return v == v ? static_cast<int32_t>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
        };
        // The two middle values change places, since vector bounds are stored in another order
        // than this method returns.
        return {whole(b[0]), whole(b[2]), whole(b[1]), whole(b[3])};
    }
    if (!m_hasPageEntries) {
        if (static_cast<size_t>(frame) < m_bitmaps.size() && m_bitmaps[static_cast<size_t>(frame)])
            return m_bitmaps[static_cast<size_t>(frame)]->GetOpaqueBounds();
        return {0, 0, 0, 0};
    }
    const TPageEntry* e = FrameEntry(frame);
    if (e == nullptr) return {0, 0, 0, 0};
    return {e->xOffset, e->yOffset, e->xOffset + e->width, e->yOffset + e->height};
}

const uint8_t* CSprite::PackedMask(int32_t frame) const {
    if (m_packedMasks == nullptr || m_packedMaskCount <= 0) return nullptr;
    const int32_t i = m_masksPerFrame ? WrapFrame(frame) : 0;
    if (i < 0) return nullptr;
    // The masks lie back to back: at 10 by 4 each takes 8 bytes, so the one for frame 2 starts at
    // byte 16.
    return m_packedMasks + SpriteMaskBytes(width, height) * static_cast<uint64_t>(i);
}

// Copies the current fields into one member at each call and returns a reference to it. A caller
// that keeps the reference sees later changes of the sprite only after another call.
const SpriteGeometry& CSprite::Geometry() const {
    SpriteGeometry& g = m_geometry;
    g.bboxLeft = bboxLeft, g.bboxTop = bboxTop, g.bboxRight = bboxRight, g.bboxBottom = bboxBottom;
    g.originX = xorigin, g.originY = yorigin;
    g.width = width, g.height = height;
    g.frameCount = frameCount;
    g.kind = kind;
    g.precise = precise;
    g.rotatedBox = rotatedRectangle;
    return g;
}

// Rounds down before wrapping, so with 4 frames 5.7 gives 1 and -0.5 gives -1 and then 3. NaN
// counts as frame 0, and a sprite without frames gives -1.
int32_t Sprite_FrameFromReal(float subimg, int32_t frameCount) {
    if (frameCount <= 0) return -1;
    float f = std::floor(subimg);
    if (std::isnan(f)) f = 0.0f;
    // Far outside the int range the frame is only a wrap of a huge number;
    // clamp first so that the conversion is defined.
    const int64_t whole = static_cast<int64_t>(std::clamp(f, -9.0e15f, 9.0e15f));
    int64_t i = whole % frameCount;
    if (i < 0) i += frameCount;
    return static_cast<int32_t>(i);
}

// Keeps the fraction of t / length: for length 3, time 7 gives 1 and time -1 gives 2, both up to
// rounding. A length of zero or less returns the time unchanged, which also avoids the division by
// zero.
float Sprite_WrapTime(float t, float length) {
    if (length <= 0.0f) return t;
    const float q = t / length;
    return (q - std::floor(q)) * length;
}
