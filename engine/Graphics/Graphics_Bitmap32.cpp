// CBitmap32 (see Graphics_Bitmap32.h). Gradient arithmetic is in double
// precision; the pixel passes visit rows from the top, left to right, in
// place, so a pass sees its own earlier changes.
#include "engine/Graphics/Graphics_Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Graphics/TBitmap.h"

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000u;

uint32_t Alpha(uint32_t p) {
    return p >> 24;
}

// Blends each colour channel on its own and leaves the result opaque; the top byte of c1 and c2 is
// ignored. Halves round away from zero, so 0 and 255 at t 0.5 give 127.5 and then 128. The clamp
// keeps an out-of-range t from spilling into the next channel.
uint32_t Mix(int32_t c1, int32_t c2, double t) {
    uint32_t out = kAlphaMask;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (c1 >> shift) & 255, b = (c2 >> shift) & 255;
        const long v = std::lround(a * (1.0 - t) + b * t);
        out |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << shift;
    }
    return out;
}

} // namespace

// Leaves every pixel 0, which is transparent black. Callers must rule out negative sizes first:
// the cast to size_t would turn them into huge counts.
void CBitmap32::Make(int32_t width, int32_t height) {
    m_valid = true;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

CBitmap32 CBitmap32::CreateFilled(int32_t width, int32_t height, int32_t colour) {
    CBitmap32 b;
    b.Make(std::max(width, 1), std::max(height, 1));
    std::fill(b.m_pixels.begin(), b.m_pixels.end(), (static_cast<uint32_t>(colour) & 0xFFFFFFu) | kAlphaMask);
    return b;
}

// Storage is raised to at least 1 x 1 but the loops run over the sizes as given, so a zero or
// negative size yields opaque black pixels and no gradient. An unknown kind gives the same plain
// black.
CBitmap32 CBitmap32::CreateGradient(int32_t width, int32_t height, int32_t c1, int32_t c2, int32_t kind) {
    CBitmap32 b;
    b.Make(std::max(width, 1), std::max(height, 1));
    std::fill(b.m_pixels.begin(), b.m_pixels.end(), kAlphaMask);
    const int32_t w = width, h = height;
    const double half = std::min(w, h) * 0.5;
    auto at = [&](int32_t x, int32_t y) -> uint32_t& { return b.m_pixels[static_cast<size_t>(y) * b.m_width + x]; };
    if (kind == GRADIENT_ELLIPSE) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                at(x, y) = Mix(c1, c2, 0.0);
        // Ellipses are painted from the outside in, each overwriting the middle of the one before.
        // For 10 x 10, half is 5 and k runs 0 to 4 with t 0, 0.2, 0.4, 0.6 and 0.8, so c2 itself
        // is not reached. Because k stays below half, rx and ry stay above 0 and the divisions
        // below are defined.
        for (int32_t k = 0; k < half; ++k) {
            const double rx = (w - 2.0 * k) / 2.0, ry = (h - 2.0 * k) / 2.0;
            const uint32_t colour = Mix(c1, c2, k / half);
            for (int32_t y = k; y < h - k; ++y)
                for (int32_t x = k; x < w - k; ++x) {
                    // Distances run from the pixel's left and top edges to the middle of the
                    // bitmap. In a 10 x 10 bitmap pixel (0, 5) has dx -5 and dy 0, which gives
                    // exactly 1 and still belongs to the outermost ellipse.
                    const double dx = x - w / 2.0, dy = y - h / 2.0;
                    if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0) at(x, y) = colour;
                }
        }
        return b;
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            double t;
            switch (kind) {
            // Four columns get t 0, 0.25, 0.5 and 0.75: the first is exactly c1, the last stops
            // one step short of c2.
            case GRADIENT_HORIZONTAL: t = static_cast<double>(x) / w; break;
            case GRADIENT_VERTICAL: t = static_cast<double>(y) / h; break;
            // The distance to the nearest edge decides, which draws nested rectangles. In 5 x 5
            // the middle pixel has distance 2 and half is 2.5, so t is 0.8 there and 0 along the
            // border.
            case GRADIENT_RECTANGLE: t = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y)) / half; break;
            // Mirrored about the middle: a width of 4 gives t 0, 0.5, 0.5, 0.
            case GRADIENT_DOUBLE_HORIZONTAL: t = std::min(x, w - 1 - x) / (w * 0.5); break;
            case GRADIENT_DOUBLE_VERTICAL: t = std::min(y, h - 1 - y) / (h * 0.5); break;
            default: return b;
            }
            at(x, y) = Mix(c1, c2, t);
        }
    }
    return b;
}

// Returns an invalid bitmap for a format other than 6 or 7. The smooth flag counts only together
// with removeBackground, since smoothing works outwards from the transparent pixels which that
// step makes.
CBitmap32 CBitmap32::FromTBitmap(TBitmap& bitmap, bool removeBackground, bool smooth) {
    CBitmap32 b;
    // A bitmap without rows yet reads as the zeros its first LockRow gives
    // it; a negative size is refused, as it holds no rows to read.
    const int32_t format = bitmap.GetFormat();
    if ((format != 6 && format != 7) || bitmap.GetWidth() < 0 || bitmap.GetHeight() < 0) return b;
    const int32_t step = format == 6 ? 3 : 4;
    b.Make(bitmap.GetWidth(), bitmap.GetHeight());
    for (int32_t y = 0; y < b.m_height; ++y) {
        uint8_t* row = nullptr;
        // A row that can't be locked drops the rows already read: the caller gets an invalid
        // bitmap, not a half-filled one.
        if (bitmap.LockRow(y, &row, nullptr) == nullptr) return CBitmap32();
        for (int32_t x = 0; x < b.m_width; ++x) {
            const uint8_t* p = row + x * step;
            // The first byte lands in bits 0-7. In format 7 the fourth byte is skipped and alpha
            // is forced to 255.
            b.m_pixels[static_cast<size_t>(y) * b.m_width + x] =
                uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | kAlphaMask;
        }
        bitmap.UnlockRow(row);
    }
    if (removeBackground) {
        b.RemoveBackground();
        if (smooth) b.Smooth();
    }
    return b;
}

CBitmap32 CBitmap32::FromTBitmapAlpha(TBitmap& bitmap, bool removeBackground, bool smooth) {
    CBitmap32 b;
    if (bitmap.GetFormat() != 7 || bitmap.GetWidth() < 0 || bitmap.GetHeight() < 0) return b;
    b.Make(bitmap.GetWidth(), bitmap.GetHeight());
    // With a width of 0 there is nothing to copy, so no row is locked and the result is a valid
    // bitmap without pixels.
    for (int32_t y = 0; y < b.m_height && b.m_width > 0; ++y) {
        uint8_t* row = nullptr;
        if (bitmap.LockRow(y, &row, nullptr) == nullptr) return CBitmap32();
        std::memcpy(b.m_pixels.data() + static_cast<size_t>(y) * b.m_width, row, static_cast<size_t>(b.m_width) * 4);
        bitmap.UnlockRow(row);
    }
    if (removeBackground) {
        b.RemoveBackground();
        if (smooth) b.Smooth();
    }
    return b;
}

// With keepAlpha a format 6 bitmap comes back invalid, because the alpha reader takes format 7
// only.
CBitmap32 CBitmap32::FromTBitmapExt(TBitmap& bitmap, bool removeBackground, bool smooth, bool keepAlpha) {
    return keepAlpha ? FromTBitmapAlpha(bitmap, removeBackground, smooth)
                     : FromTBitmap(bitmap, removeBackground, smooth);
}

CBitmap32 CBitmap32::CreatePart(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height) {
    // An empty rectangle (a strip cut narrower than a pixel) is a valid
    // bitmap without pixels; a negative one would copy rows backwards out of
    // the source and is refused.
    CBitmap32 b;
    // The sums are made in 64 bits: an x of 2147483647 with a width of 1 would overflow 32 bits
    // and could slip past the test.
    if (!source.m_valid || x < 0 || y < 0 || width < 0 || height < 0 ||
        int64_t{source.m_width} < int64_t{x} + width || int64_t{source.m_height} < int64_t{y} + height)
        return b;
    b.Make(width, height);
    for (int32_t row = 0; row < height && width > 0; ++row)
        std::memcpy(b.m_pixels.data() + static_cast<size_t>(row) * width,
                    source.m_pixels.data() + static_cast<size_t>(y + row) * source.m_width + x,
                    static_cast<size_t>(width) * 4);
    return b;
}

// All four bounds are inclusive. They start inverted and close in on the pixels found, so a bitmap
// with no visible pixel returns the inverted start: {7, 7, 0, 0} for 8 x 8.
std::array<int32_t, 4> CBitmap32::GetOpaqueBounds() const {
    if (!m_valid || m_pixels.empty()) return {0, 0, 0, 0};
    int32_t left = m_width - 1, top = m_height - 1, right = 0, bottom = 0;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
            if (Alpha(Pixel(x, y)) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return {left, top, right, bottom};
}

// The caller owns the result. It is null when this bitmap is invalid or a row can't be locked; a
// valid bitmap without pixels still gives an object of its size.
std::unique_ptr<TBitmap> CBitmap32::ToTBitmap() const {
    if (!m_valid) return nullptr;
    auto t = std::make_unique<TBitmap>();
    t->SetFormat(7);
    t->SetWidth(m_width);
    t->SetHeight(m_height);
    for (int32_t y = 0; y < m_height && m_width > 0; ++y) {
        uint8_t* row = nullptr;
        if (t->LockRow(y, &row, nullptr) == nullptr) return nullptr;
        std::memcpy(row, m_pixels.data() + static_cast<size_t>(y) * m_width, static_cast<size_t>(m_width) * 4);
        t->UnlockRow(row);
    }
    return t;
}

// The key colour is the bottom-left pixel; keyed pixels become transparent
// and then take the colour of an opaque neighbour (left, right, above,
// below), so filtering at their edges does not bleed the key colour in.
void CBitmap32::RemoveBackground() {
    // Without pixels there is no bottom-left pixel to read the key from.
    if (!m_valid || m_pixels.empty()) return;
    const uint32_t key = Pixel(0, m_height - 1) & 0xFFFFFFu;
    // Only the colour is compared, so a pixel of the key colour goes whatever its alpha, anywhere
    // in the image and not just where it touches the border.
    for (uint32_t& p : m_pixels)
        if ((p & 0xFFFFFFu) == key) p &= 0xFFFFFFu;
    const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
    // This pass writes only pixels with alpha 0 and reads colours only from pixels with another
    // alpha, so the visiting order can't change its result. Pixels that were transparent before
    // the keying are recoloured too.
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x) {
            uint32_t& p = m_pixels[static_cast<size_t>(y) * m_width + x];
            if (Alpha(p) != 0) continue;
            for (int k = 0; k < 4; ++k) {
                const int32_t nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height) continue;
                const uint32_t n = Pixel(nx, ny);
                if (Alpha(n) != 0) {
                    p = n & 0xFFFFFFu;
                    break;
                }
            }
        }
}

// Each transparent pixel takes 32 off the alpha of every pixel in the 3 x 3 square around it, and
// the losses add up: an opaque pixel touching three transparent ones ends at 255 - 96 = 159.
void CBitmap32::Smooth() {
    if (!m_valid) return;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x) {
            if (Alpha(Pixel(x, y)) != 0) continue;
            for (int32_t ny = std::max(0, y - 1); ny <= std::min(m_height - 1, y + 1); ++ny)
                for (int32_t nx = std::max(0, x - 1); nx <= std::min(m_width - 1, x + 1); ++nx) {
                    uint32_t& n = m_pixels[static_cast<size_t>(ny) * m_width + nx];
                    // The test stops the subtraction from borrowing below 0: an opaque pixel ends
                    // at 31 at the lowest. An alpha that is a multiple of 32 can reach 0, and if
                    // the scan has yet to visit that pixel, it then counts as transparent itself.
                    if (Alpha(n) >= 32) n -= 32u << 24;
                }
        }
}

// Uses the mask's brightness, not its alpha, and can only lower alpha. A mask pixel of 255, 128, 0
// averages 383 / 3 = 127: an alpha of 200 drops to 127 and one of 100 stays. Pixels outside the
// shared top-left area keep theirs.
void CBitmap32::SetAlphaFromBitmap(const CBitmap32& mask) {
    if (!m_valid || !mask.m_valid) return;
    const int32_t w = std::min(m_width, mask.m_width), h = std::min(m_height, mask.m_height);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t m = mask.Pixel(x, y);
            const uint32_t level = ((m & 255) + ((m >> 8) & 255) + ((m >> 16) & 255)) / 3;
            uint32_t& p = m_pixels[static_cast<size_t>(y) * m_width + x];
            p = (p & 0xFFFFFFu) | (std::min(Alpha(p), level) << 24);
        }
}

// Repeats or skips pixels without blending, rounding source positions down: from width 2 to 4 the
// columns are 0, 0, 1, 1, from 4 to 2 they are 0 and 2. A size of 0 or less changes nothing.
void CBitmap32::Stretch(int32_t width, int32_t height) {
    if (!m_valid || width <= 0 || height <= 0 || (width == m_width && height == m_height)) return;
    // A separate buffer is needed because source pixels are still read while the result is
    // written.
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // An empty bitmap has no pixel to repeat: its stretch stays zero-filled.
    for (int32_t y = 0; y < height && !m_pixels.empty(); ++y) {
        const int32_t sy = static_cast<int32_t>(int64_t{y} * m_height / height);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = static_cast<int32_t>(int64_t{x} * m_width / width);
            out[static_cast<size_t>(y) * width + x] = Pixel(sx, sy);
        }
    }
    m_pixels = std::move(out);
    m_width = width;
    m_height = height;
}
