// A sprite's collision masks and its pixel tests against another sprite, a
// point, a rectangle, an ellipse and a line, each with the instance's
// position, scale and rotation.
//
// Masks are one byte per pixel (width x height, rows from the top, 1 =
// solid): the inner loops read one byte per pixel. A data-file sprite keeps
// its packed masks in the file image and unpacks them all on the first
// test; a sprite made at run time builds them from its frames.
//
// What must stay true: a sprite without frames never collides; one whose
// masks are not built counts every pixel of its frame rectangle as solid;
// no test reads a mask outside 0 <= x < width, 0 <= y < height.
#include "engine/Debug/Profiler.h"
#include "engine/Sprite/Sprite_Class.h"

#include "engine/Graphics/Graphics_Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Angles arrive in degrees; the two mapping structs below turn them into radians with this factor,
// negated.
constexpr float kSpriteMaskPi = 3.1415927f;
// In degrees: a turn smaller than this counts as no rotation in the point, rectangle and ellipse
// tests.
constexpr float kSpriteMaskNoAngle = 0.0001f;

// Packed rows are padded to whole bytes, so a width of 8 takes 1 byte and a width of 9 takes 2.
int32_t SpriteMaskPackedRow(int32_t w) {
    return (w + 7) / 8;
}

// The alpha stays in bits 24-31 instead of being shifted down, so a tolerance compared with it
// must sit in those bits too: 0x80000000 stands for an alpha of 0x80.
uint32_t SpriteMaskAlpha(uint32_t pixel) {
    return pixel & 0xFF000000u;
}

// The frame a placement names: its image index made whole (floor).
int32_t SpriteMaskFrameOf(float frame) {
    // Floor, not truncation: -0.5 becomes -1, which FrameMask wraps to the last mask, where
    // truncation would give frame 0.
    const float f = std::floor(frame);
    // Converting a float that does not fit an int32_t is undefined behaviour. The negated
    // comparison also catches NaN, and both cases fall back to frame 0.
    if (!(f > -2.0e9f && f < 2.0e9f)) return 0;
    return static_cast<int32_t>(f);
}

// Truncates toward zero (-0.4 becomes 0) and saturates what does not fit; NaN becomes INT32_MIN.
// Both extremes lie outside any frame, so SolidAt answers false for them once they are used as
// mask coordinates.
int32_t SpriteMaskTrunc(float v) {
    if (!(v > -2.0e9f && v < 2.0e9f)) return v > 0.0f ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(v);
}

// Takes the floor first, so -0.3 becomes -1 and stays outside the frame instead of landing on
// column 0.
int32_t SpriteMaskFloor(float v) {
    return SpriteMaskTrunc(std::floor(v));
}

// ((d / r) squared), with a zero radius meaning a line: only d = 0 is on it.
float SpriteMaskEllipseTerm(int32_t d, int32_t r) {
    // Without this case 0 / 0 would give NaN, and the caller's "> 1" comparison would be false for
    // it. Infinity makes every pixel off the line fail that comparison.
    if (r == 0) return d == 0 ? 0.0f : std::numeric_limits<float>::infinity();
    const float q = static_cast<float>(d) / static_cast<float>(r);
    return q * q;
}

} // namespace

// --- building ---------------------------------------------------------------------------------

void CSprite::FreeMasks() {
    // The pointer to the packed masks is left alone, so a sprite that still has them unpacks them
    // again on its next test.
    m_byteMasks.clear();
    m_masksBuilt = false;
}

// Each test calls this before it looks at m_masksBuilt, and it returns at once when the masks are
// already built. A sprite without packed masks passes through unchanged and stays unbuilt.
void CSprite::UnpackMasks() {
    if (m_masksBuilt || m_packedMasks == nullptr || m_packedMaskCount <= 0) return;
    if (width <= 0 || height <= 0) return;
    // Any other count is still usable, because the mask lookup wraps the frame by the number of
    // masks: with a single mask every frame gets mask 0.
    m_masksPerFrame = m_packedMaskCount == frameCount;
    const int32_t rowBytes = SpriteMaskPackedRow(width);
    // The product is formed in size_t so that a large width and height cannot overflow 32 bits.
    const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    m_byteMasks.assign(static_cast<size_t>(m_packedMaskCount), {});
    for (size_t m = 0; m < m_byteMasks.size(); ++m) {
        // The packed masks follow one another without a gap, each exactly `bytes` long.
        const uint8_t* packed = m_packedMasks + bytes * m;
        std::vector<uint8_t>& mask = m_byteMasks[m];
        mask.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        // Bit 7 of a byte is the leftmost pixel. For x = 10 the pixel is in byte 1 of the row,
        // shifted right by 7 - 2 = 5.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                mask[static_cast<size_t>(y) * width + x] =
                    (packed[static_cast<size_t>(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
    }
    m_masksBuilt = true;
}

// Having bitmaps is not enough: a sprite whose page-entry list came from the data file answers
// false even when it holds bitmaps, because those entries are not its own to change.
bool CSprite::OwnsBitmaps() const {
    return !m_bitmaps.empty() && (!m_hasPageEntries || m_ownsPageEntries);
}

void CSprite::BuildMasks() {
    // The old masks go before the checks, so a sprite that fails them is left without built masks
    // rather than with masks of its former frames.
    FreeMasks();
    if (!precise || !transparent || frameCount <= 0 || kind != SPRITE_BITMAP || !OwnsBitmaps()) return;
    if (width <= 0 || height <= 0) return;
    m_byteMasks.assign(static_cast<size_t>(frameCount), {});
    for (size_t i = 0; i < m_byteMasks.size(); ++i) {
        std::vector<uint8_t>& mask = m_byteMasks[i];
        // Starting from all zeros keeps a missing or invalid bitmap, and the part of the frame a
        // smaller bitmap does not cover, empty.
        mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        const CBitmap32* b = i < m_bitmaps.size() ? m_bitmaps[i].get() : nullptr;
        if (b == nullptr || !b->IsValid()) continue;
        const int32_t w = std::min(width, b->GetWidth()), h = std::min(height, b->GetHeight());
        // Any alpha above zero is solid here; this path has no tolerance.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                mask[static_cast<size_t>(y) * width + x] = SpriteMaskAlpha(b->Pixel(x, y)) != 0 ? 1 : 0;
    }
    m_masksBuilt = true;
}

// Fills `target` with one frame's mask. Kind 0 reads the frame's pixels; the other kinds ignore
// them and draw a shape into the bounding box, so the box must be final before this is called.
void CSprite::BuildFrameMask(const std::vector<uint8_t>* combineWith, std::vector<uint8_t>& target,
                             const CBitmap32& frame, int32_t maskKind, uint32_t tolerance) const {
    target.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // An invalid bitmap gets a zero size, which leaves a precise mask empty.
    const int32_t fw = frame.IsValid() ? std::min(width, frame.GetWidth()) : 0;
    const int32_t fh = frame.IsValid() ? std::min(height, frame.GetHeight()) : 0;
    if (maskKind == 0) {
        for (int32_t y = 0; y < fh; ++y)
            for (int32_t x = 0; x < fw; ++x)
                target[static_cast<size_t>(y) * width + x] = SpriteMaskAlpha(frame.Pixel(x, y)) > tolerance;
    } else {
        // The loops index `target` directly, so the box is cut to the frame first. The centre and
        // half sizes below still come from the uncut box, which keeps the shape in place.
        const int32_t l = std::max(bboxLeft, 0), t = std::max(bboxTop, 0);
        const int32_t r = std::min(bboxRight, width - 1), b = std::min(bboxBottom, height - 1);
        const int32_t cx = (bboxLeft + bboxRight) / 2, cy = (bboxTop + bboxBottom) / 2;
        // The extra half pixel keeps the edge pixels under the strict "< 1" tests and the divisor
        // above zero for a box one pixel wide. For a box from 0 to 14, cx is 7 and hx is 7.5, so
        // on the centre row x = 0 gives 7 / 7.5 = 0.93 and is set.
        const float hx = static_cast<float>(cx - bboxLeft) + 0.5f;
        const float hy = static_cast<float>(cy - bboxTop) + 0.5f;
        for (int32_t y = t; y <= b; ++y)
            for (int32_t x = l; x <= r; ++x) {
                bool set = maskKind == 1;
                if (maskKind == 2 && hx > 0.0f && hy > 0.0f) {
                    const float dx = static_cast<float>(x - cx) / hx, dy = static_cast<float>(y - cy) / hy;
                    set = dx * dx + dy * dy < 1.0f;
                } else if (maskKind == 3 && hx > 0.0f && hy > 0.0f) {
                    // The diamond adds the distances without squaring them. In a box of 0 to 14
                    // both ways, pixel (3, 3) gives 4 / 7.5 twice, 1.07, and stays empty; the
                    // ellipse gives 0.57 there and sets it.
                    set = std::fabs(static_cast<float>(x - cx)) / hx + std::fabs(static_cast<float>(y - cy)) / hy <
                          1.0f;
                }
                target[static_cast<size_t>(y) * width + x] = set ? 1 : 0;
            }
    }
    // Pixels are merged by OR, so combining can add solid pixels but not remove one.
    if (combineWith != nullptr && combineWith->size() == target.size())
        for (size_t i = 0; i < target.size(); ++i)
            target[i] |= (*combineWith)[i];
}

void CSprite::SetCollisionMask(bool separateMasks, int32_t mode, const std::array<int32_t, 4>& rect,
                               int32_t maskKind, uint32_t tolerance) {
    // A refused call returns before FreeMasks, so the present masks and box stay as they were.
    if (kind != SPRITE_BITMAP || !OwnsBitmaps() || frameCount <= 0 || width <= 0 || height <= 0) return;
    FreeMasks();
    m_byteMasks.assign(static_cast<size_t>(frameCount), {});
    // Hands out a reference, so a missing frame needs an object that outlives the call; the static
    // bitmap serves as that.
    const auto frameAt = [&](size_t i) -> const CBitmap32& {
        static const CBitmap32 kNoFrame;
        return i < m_bitmaps.size() && m_bitmaps[i] ? *m_bitmaps[i] : kNoFrame;
    };

    if (mode == 1) {
        // The edges of the box are inclusive, hence width - 1 and height - 1.
        bboxLeft = 0, bboxTop = 0, bboxRight = width - 1, bboxBottom = height - 1;
    } else if (mode == 2) {
        bboxLeft = std::clamp(rect[0], 0, width - 1);
        bboxTop = std::clamp(rect[1], 0, height - 1);
        bboxRight = std::clamp(rect[2], 0, width - 1);
        bboxBottom = std::clamp(rect[3], 0, height - 1);
    } else {
        // The limits start inverted, so the first solid pixel found sets all four. The search runs
        // over every frame, and the result is one box that encloses the solid pixels of them all.
        int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
        for (size_t i = 0; i < m_byteMasks.size(); ++i) {
            const CBitmap32& f = frameAt(i);
            const int32_t fw = f.IsValid() ? std::min(width, f.GetWidth()) : 0;
            const int32_t fh = f.IsValid() ? std::min(height, f.GetHeight()) : 0;
            for (int32_t y = 0; y < fh; ++y)
                for (int32_t x = 0; x < fw; ++x)
                    if (SpriteMaskAlpha(f.Pixel(x, y)) > tolerance) {
                        l = std::min(l, x), r = std::max(r, x);
                        t = std::min(t, y), b = std::max(b, y);
                    }
        }
        // Still inverted means that no pixel passed the tolerance; the box then becomes the single
        // pixel (0, 0).
        if (r < l) l = t = r = b = 0;
        bboxLeft = l, bboxTop = t, bboxRight = r, bboxBottom = b;
        // Entries from the data file are shared with other users and must not be altered, so the
        // trimming is limited to entries the sprite built.
        if (m_ownsPageEntries) {
            // Each frame's own entry is cut to that frame's drawn pixels,
            // placed from the whole frame: moving the entry by the box would
            // move an entry a call before had trimmed once more, and a second
            // call would draw pixels beside the frame.
            for (size_t i = 0; i < m_frameRefCount; ++i) {
                TPageEntry* e = m_frames[i].entry;
                if (e == nullptr) continue;
                const CBitmap32& f = frameAt(i);
                // Trimming looks for any alpha above zero and ignores the tolerance: faint pixels
                // that do not collide are still drawn.
                bool any = false;
                if (f.IsValid())
                    for (uint32_t p : f.GetData())
                        if (SpriteMaskAlpha(p) != 0) {
                            any = true;
                            break;
                        }
                // A fully transparent frame has no opaque bounds to cut to, so its target shrinks
                // to one pixel at the frame's corner.
                if (!any) {
                    e->xOffset = e->yOffset = 0;
                    e->targetWidth = e->targetHeight = 1;
                    continue;
                }
                // Each frame has a texture of its own, so a position in the frame is also the
                // position in the texture, and x and xOffset get the same value. The bounds are
                // inclusive: opaque columns 4 to 11 give x = 4, xOffset = 4 and a width of 11 - 4
                // + 1 = 8.
                const std::array<int32_t, 4> box = f.GetOpaqueBounds();
                e->x = static_cast<int16_t>(box[0]);
                e->y = static_cast<int16_t>(box[1]);
                e->xOffset = static_cast<int16_t>(box[0]);
                e->yOffset = static_cast<int16_t>(box[1]);
                e->width = e->targetWidth = static_cast<int16_t>(box[2] - box[0] + 1);
                e->height = e->targetHeight = static_cast<int16_t>(box[3] - box[1] + 1);
            }
        }
    }

    // This runs after the box is settled, since the rectangle, ellipse and diamond are drawn from
    // it. Mask 0 has to be finished first because the later frames merge it in when the masks are
    // not separate.
    for (size_t i = 0; i < m_byteMasks.size(); ++i) {
        const std::vector<uint8_t>* combine = separateMasks || i == 0 ? nullptr : &m_byteMasks[0];
        BuildFrameMask(combine, m_byteMasks[i], frameAt(i), maskKind, tolerance);
    }
    m_masksBuilt = true;
}

void CSprite::LoadRLEMasks(const uint8_t* const* runs, const int32_t* runCounts, int32_t count) {
    FreeMasks();
    if (!precise || count <= 0 || runs == nullptr || runCounts == nullptr || width <= 0 || height <= 0) return;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Zero-filled, so a mask whose runs end early or are null stays empty from there on.
    m_byteMasks.assign(static_cast<size_t>(count), std::vector<uint8_t>(size, 0));
    for (int32_t m = 0; m < count; ++m) {
        std::vector<uint8_t>& mask = m_byteMasks[static_cast<size_t>(m)];
        size_t at = 0;
        // The runs count through the whole mask in row order and may cross from one row to the
        // next. Reading stops when the run bytes end or the mask is full, whichever comes first.
        for (int32_t k = 0; k < runCounts[m] && runs[m] != nullptr && at < size; ++k) {
            // For example 0x85 means 6 solid pixels and 0x03 means 4 empty ones.
            const uint8_t b = runs[m][k];
            // The last run is cut to the space left, so a run that is too long cannot write past
            // the mask.
            const size_t n = std::min<size_t>((b & 0x7Fu) + 1u, size - at);
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(at), n, static_cast<uint8_t>(b >> 7));
            at += n;
        }
    }
    m_masksBuilt = true;
}

// The pointer returned leads into m_byteMasks and is no longer valid once the masks are freed or
// rebuilt.
const std::vector<uint8_t>* CSprite::ByteMask(int32_t frame) {
    UnpackMasks();
    if (!m_masksBuilt || m_byteMasks.empty()) return nullptr;
    const int32_t n = static_cast<int32_t>(m_byteMasks.size());
    // The remainder keeps the sign of the frame, so a negative one needs the correction: with 4
    // masks, -1 % 4 is -1, which becomes 3.
    int32_t i = frame % n;
    if (i < 0) i += n;
    return &m_byteMasks[static_cast<size_t>(i)];
}

// Being const, this cannot unpack anything: callers run UnpackMasks first.
const uint8_t* CSprite::FrameMask(int32_t frame) const {
    if (!m_masksBuilt || m_byteMasks.empty()) return nullptr;
    const int32_t n = static_cast<int32_t>(m_byteMasks.size());
    int32_t i = frame % n;
    if (i < 0) i += n;
    const std::vector<uint8_t>& mask = m_byteMasks[static_cast<size_t>(i)];
    // Width and height are public and can change after the masks were built. A mask of another
    // size is refused here, and SolidAt then treats the null mask as empty.
    return mask.size() == static_cast<size_t>(width) * static_cast<size_t>(height) ? mask.data() : nullptr;
}

// Every pixel test ends here, and the range check comes before the mask is indexed. A null mask
// means empty when masks are built, but solid when they are not.
bool CSprite::SolidAt(const uint8_t* mask, int32_t px, int32_t py) const {
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    return !m_masksBuilt || (mask != nullptr && mask[static_cast<size_t>(py) * width + px] != 0);
}

// --- tests ------------------------------------------------------------------------------------

namespace {

// Where a room point falls in a placed frame, as the point, rectangle,
// ellipse and line tests map it: pixel centres, floor.
struct SpriteMaskMapper {
    float x, y, xscale, yscale, xorigin, yorigin;
    bool rotated;
    float c, s;

    // With alwaysRotate the rotation formula is used at any angle, however small; the line test
    // asks for that.
    SpriteMaskMapper(const ImagePlacement& at, int32_t xo, int32_t yo, bool alwaysRotate)
        : x(at.x), y(at.y), xscale(at.xScale), yscale(at.yScale), xorigin(static_cast<float>(xo)),
          yorigin(static_cast<float>(yo)), rotated(alwaysRotate || std::fabs(at.angle) >= kSpriteMaskNoAngle) {
        // The angle is negated because Map undoes the sprite's rotation. At 90 degrees c is 0 and
        // s is -1, so a point 10 above the position (dy = -10) lands 10 to the right of the origin
        // in the frame.
        const float r = at.angle * -kSpriteMaskPi / 180.0f;
        c = std::cos(r);
        s = std::sin(r);
    }

    void Map(float px, float py, int32_t* fx, int32_t* fy) const {
        // Taking half a pixel off the position samples the pixel's centre. At x = 100, scale 2 and
        // origin 0, room column 101 gives 1.5 / 2 = 0.75, frame column 0, and column 102 gives
        // 1.25, column 1. A zero scale yields infinity or NaN, which ends up outside the frame.
        const float dx = px - (x - 0.5f), dy = py - (y - 0.5f);
        if (!rotated) {
            *fx = SpriteMaskFloor(dx / xscale + xorigin);
            *fy = SpriteMaskFloor(dy / yscale + yorigin);
        } else {
            *fx = SpriteMaskFloor((dy * s + dx * c) / xscale + xorigin);
            *fy = SpriteMaskFloor((dy * c - dx * s) / yscale + yorigin);
        }
    }
};

// The scales must be exactly 1; the angle may differ from 0 by less than the threshold.
bool SpriteMaskUnscaled(const ImagePlacement& at) {
    return at.xScale == 1.0f && at.yScale == 1.0f && std::fabs(at.angle) < kSpriteMaskNoAngle;
}

} // namespace

bool CSprite::PrecisePoint(const ImagePlacement& at, int32_t px, int32_t py) {
    // Unpacking has to come before the m_masksBuilt check, or a sprite with packed masks not yet
    // unpacked would count as solid everywhere.
    UnpackMasks();
    if (frameCount <= 0) return false;
    // Without masks the answer is true whatever the point is; the placement's box is not consulted
    // here.
    if (!m_masksBuilt) return true;
    const uint8_t* mask = FrameMask(SpriteMaskFrameOf(at.frame));
    int32_t fx = 0, fy = 0;
    SpriteMaskMapper(at, xorigin, yorigin, false).Map(static_cast<float>(px), static_cast<float>(py), &fx, &fy);
    return SolidAt(mask, fx, fy);
}

bool CSprite::PreciseRectangle(const ImagePlacement& at, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!m_masksBuilt) return true;
    const uint8_t* mask = FrameMask(SpriteMaskFrameOf(at.frame));
    // All edges are inclusive. Only pixels inside both the rectangle and the placement's box are
    // visited, and with no overlap the loops do not run.
    const int32_t l = std::max(left, at.box.left), r = std::min(right, at.box.right);
    const int32_t t = std::max(top, at.box.top), b = std::min(bottom, at.box.bottom);
    const bool unscaled = SpriteMaskUnscaled(at);
    const SpriteMaskMapper mapper(at, xorigin, yorigin, false);
    const float x0 = at.x - 0.5f, y0 = at.y - 0.5f;
    // The 64-bit counters can step past an edge of INT32_MAX, where a 32-bit counter would
    // overflow.
    for (int64_t i = l; i <= r; ++i)
        for (int64_t j = t; j <= b; ++j) {
            int32_t fx = 0, fy = 0;
            if (unscaled) {
                // The shortcut for an unscaled sprite, again with the half-pixel shift: at x = 100
                // and origin 8, room column 100 gives 8.5 and so frame column 8.
                fx = SpriteMaskTrunc(static_cast<float>(i) - x0 + static_cast<float>(xorigin));
                fy = SpriteMaskTrunc(static_cast<float>(j) - y0 + static_cast<float>(yorigin));
            } else {
                mapper.Map(static_cast<float>(i), static_cast<float>(j), &fx, &fy);
            }
            if (SolidAt(mask, fx, fy)) return true;
        }
    return false;
}

bool CSprite::PreciseEllipse(const ImagePlacement& at, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!m_masksBuilt) return true;
    const uint8_t* mask = FrameMask(SpriteMaskFrameOf(at.frame));
    // The sums and differences are formed in 64 bits, since two large int32_t edges can overflow.
    // Edges 10 and 20 give centre 15 and radius 5.
    const int32_t cx = static_cast<int32_t>((static_cast<int64_t>(left) + right) / 2);
    const int32_t cy = static_cast<int32_t>((static_cast<int64_t>(top) + bottom) / 2);
    const int32_t rx = static_cast<int32_t>((static_cast<int64_t>(right) - left) / 2);
    const int32_t ry = static_cast<int32_t>((static_cast<int64_t>(bottom) - top) / 2);
    const int32_t l = std::max(left, at.box.left), r = std::min(right, at.box.right);
    const int32_t t = std::max(top, at.box.top), b = std::min(bottom, at.box.bottom);
    const bool unscaled = SpriteMaskUnscaled(at);
    const SpriteMaskMapper mapper(at, xorigin, yorigin, false);
    for (int32_t i = l; i <= r && i >= l; ++i)
        for (int32_t j = t; j <= b && j >= t; ++j) {
            // The rim belongs to the ellipse: with centre 15 and radius 5, column 20 on the centre
            // row gives exactly 1 and is tested.
            if (SpriteMaskEllipseTerm(i - cx, rx) + SpriteMaskEllipseTerm(j - cy, ry) > 1.0f) continue;
            int32_t fx = 0, fy = 0;
            if (unscaled) {
                // No half pixel is added on this path: at x = 100 and origin 8, room column 95
                // gives frame column 3.
                fx = SpriteMaskTrunc(static_cast<float>(i) - at.x + static_cast<float>(xorigin));
                fy = SpriteMaskTrunc(static_cast<float>(j) - at.y + static_cast<float>(yorigin));
            } else {
                mapper.Map(static_cast<float>(i), static_cast<float>(j), &fx, &fy);
            }
            if (SolidAt(mask, fx, fy)) return true;
        }
    return false;
}

bool CSprite::PreciseLine(const ImagePlacement& at, double x1, double y1, double x2, double y2) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    if (!m_masksBuilt) return true;
    // Past this branch the ends differ in both coordinates, so neither slope below divides by
    // zero.
    if (x1 == x2 || y1 == y2) {
        const auto whole = [](double v) { return SpriteMaskTrunc(static_cast<float>(v)); };
        return PreciseRectangle(at, whole(x1), whole(std::min(y1, y2)), whole(x2), whole(std::max(y1, y2)));
    }
    const uint8_t* mask = FrameMask(SpriteMaskFrameOf(at.frame));
    const SpriteMaskMapper mapper(at, xorigin, yorigin, true);
    const auto solid = [&](double px, double py) {
        int32_t fx = 0, fy = 0;
        mapper.Map(static_cast<float>(px), static_cast<float>(py), &fx, &fy);
        return SolidAt(mask, fx, fy);
    };
    // The walk follows the longer axis, so neighbouring samples are at most one pixel apart on the
    // other axis and the line has no gaps.
    if (std::fabs(x2 - x1) < std::fabs(y2 - y1)) {
        // Steep: one point per row, from the lower end.
        const double lowY = std::min(y1, y2), highY = std::max(y1, y2);
        const double lowX = y1 < y2 ? x1 : x2, highX = y1 < y2 ? x2 : x1;
        const double slope = (highX - lowX) / (highY - lowY);
        // Clipping to the box moves the start, but x is still worked out from the line's real end,
        // so the line does not bend. From (10, 0) to (20, 40) the slope is 0.25; with a box top of
        // 8 the first sample is (12, 8).
        for (double y = std::max(lowY, static_cast<double>(at.box.top));
             y <= std::min(highY, static_cast<double>(at.box.bottom)); y += 1.0)
            if (solid(lowX + (y - lowY) * slope, y)) return true;
        return false;
    }
    // Both coordinates are swapped together, so the line stays the same and x rises from x1 to x2.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    for (double x = std::max(x1, static_cast<double>(at.box.left)); x <= std::min(x2, static_cast<double>(at.box.right));
         x += 1.0)
        if (solid(x, y1 + (x - x1) * (y2 - y1) / (x2 - x1))) return true;
    return false;
}

namespace {

// How a room pixel maps into one of the two frames of a sprite-sprite
// test; the unscaled, unrotated pair stays in integers.
struct SpriteMaskPairSide {
    const CSprite* sprite;
    const uint8_t* mask;
    float x, y, xscale, yscale;
    float c, s;
    // Set for both sides as soon as either sprite is rotated; the one at angle 0 then has c = 1
    // and s = 0.
    bool rotated;
    // The position as whole numbers, used when neither sprite is scaled or rotated.
    int32_t ix, iy;

    SpriteMaskPairSide(const CSprite* sp, const uint8_t* m, const ImagePlacement& at, bool anyRotated)
        : sprite(sp), mask(m), x(at.x), y(at.y), xscale(at.xScale), yscale(at.yScale), rotated(anyRotated) {
        // The sign of the reciprocal is the sign of the scale. A mirrored frame extends left from
        // its position, so its first column is one pixel lower: at x = 100, scale -1 and origin 0,
        // room column 99 maps to frame column 0 and column 98 to column 1.
        if (1.0f / xscale < 0.0f) x -= 1.0f;
        if (1.0f / yscale < 0.0f) y -= 1.0f;
        const float r = at.angle * -kSpriteMaskPi / 180.0f;
        c = std::cos(r);
        s = std::sin(r);
        ix = SpriteMaskTrunc(at.x);
        iy = SpriteMaskTrunc(at.y);
    }
};

} // namespace

bool CSprite::CollisionSprite(const ImagePlacement& at, ISprite* otherSprite, const ImagePlacement& otherAt) {
    // Read once and kept, so Push and Pop stay paired even if profiling is switched during the
    // test. The local struct's destructor does the Pop on every return below.
    const bool profiling = Profiler::IsActive();
    if (profiling) Profiler::Push(Profiler::kRunner, Profiler::PreciseCollision);
    struct PopAtEnd {
        bool active;
        ~PopAtEnd() {
            if (active) Profiler::Pop();
        }
    } popAtEnd{profiling};

    // The cast gives null both for a null pointer and for an ISprite of another class; either way
    // there is no collision.
    auto* other = dynamic_cast<CSprite*>(otherSprite);
    if (other == nullptr || frameCount <= 0 || other->frameCount <= 0) return false;
    // The mapping divides by these scales.
    if (at.xScale == 0.0f || at.yScale == 0.0f || otherAt.xScale == 0.0f || otherAt.yScale == 0.0f) return false;
    // Both sprites are unpacked before either mask pointer is taken, because unpacking fills the
    // vectors those pointers lead into.
    UnpackMasks();
    other->UnpackMasks();
    const uint8_t* maskA = FrameMask(SpriteMaskFrameOf(at.frame));
    const uint8_t* maskB = other->FrameMask(SpriteMaskFrameOf(otherAt.frame));

    // Boxes that share just an edge still overlap: 0 to 10 and 10 to 20 have column 10 in common.
    const int32_t l = std::max(at.box.left, otherAt.box.left), r = std::min(at.box.right, otherAt.box.right);
    const int32_t t = std::max(at.box.top, otherAt.box.top), b = std::min(at.box.bottom, otherAt.box.bottom);
    if (l > r || t > b) return false;

    const bool plain = at.xScale == 1.0f && at.yScale == 1.0f && otherAt.xScale == 1.0f && otherAt.yScale == 1.0f &&
                       at.angle == 0.0f && otherAt.angle == 0.0f;
    const bool anyRotated = at.angle != 0.0f || otherAt.angle != 0.0f;
    const SpriteMaskPairSide sides[2] = {SpriteMaskPairSide(this, maskA, at, anyRotated),
                                         SpriteMaskPairSide(other, maskB, otherAt, anyRotated)};
    const auto solid = [&](const SpriteMaskPairSide& side, int64_t i, int64_t j) {
        const CSprite* sp = side.sprite;
        if (plain) {
            // Computed in 64 bits because a saturated position can be as extreme as INT32_MIN. The
            // range check follows before the values are narrowed, as narrowing could otherwise
            // bring a far-off pixel back into the frame.
            const int64_t px = i - side.ix + sp->xorigin, py = j - side.iy + sp->yorigin;
            if (px < 0 || py < 0 || px >= sp->width || py >= sp->height) return false;
            return sp->SolidAt(side.mask, static_cast<int32_t>(px), static_cast<int32_t>(py));
        }
        const float dx = static_cast<float>(i) - side.x, dy = static_cast<float>(j) - side.y;
        if (!side.rotated) {
            return sp->SolidAt(side.mask, SpriteMaskTrunc(dx / side.xscale + static_cast<float>(sp->xorigin)),
                               SpriteMaskTrunc(dy / side.yscale + static_cast<float>(sp->yorigin)));
        }
        const float px = (dx * side.c + dy * side.s) / side.xscale + static_cast<float>(sp->xorigin);
        const float py = (dy * side.c - dx * side.s) / side.yscale + static_cast<float>(sp->yorigin);
        // Checked while still floats, because truncation would turn -0.5 into column 0. The
        // negated form also rejects NaN.
        if (!(px >= 0.0f && py >= 0.0f && px < static_cast<float>(sp->width) && py < static_cast<float>(sp->height)))
            return false;
        return sp->SolidAt(side.mask, SpriteMaskTrunc(px), SpriteMaskTrunc(py));
    };
    // Walks the shared area column by column and stops at the first pixel solid in both; the
    // second sprite is looked up only where the first is solid.
    for (int64_t i = l; i <= r; ++i)
        for (int64_t j = t; j <= b; ++j)
            if (solid(sides[0], i, j) && solid(sides[1], i, j)) return true;
    return false;
}
