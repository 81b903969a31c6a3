// CBitmap32: the runner's working 32-bit bitmap, the image of every bitmap
// sprite frame and background. Pixels are words with red in bits 0-7 and
// alpha in bits 24-31 (bytes red, green, blue, alpha in memory), rows from
// the top without padding; a pixel is transparent when its alpha is 0.
//
// What must stay true: a valid bitmap holds exactly width x height pixels;
// an invalid one holds none. Operations on an invalid bitmap do nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

enum GradientKind : int32_t {
    GRADIENT_HORIZONTAL = 0,
    GRADIENT_VERTICAL = 1,
    GRADIENT_RECTANGLE = 2,
    GRADIENT_ELLIPSE = 3,
    GRADIENT_DOUBLE_HORIZONTAL = 4,
    GRADIENT_DOUBLE_VERTICAL = 5,
};

class CBitmap32 {
public:
    CBitmap32() = default;
    CBitmap32(const CBitmap32& other) = default;
    CBitmap32& operator=(const CBitmap32& other) = default;
    virtual ~CBitmap32() = default;

    // Opaque, every pixel the game colour (red in the low byte); sizes
    // below 1 become 1.
    static CBitmap32 CreateFilled(int32_t width, int32_t height, int32_t colour);
    static CBitmap32 CreateGradient(int32_t width, int32_t height, int32_t colour1, int32_t colour2, int32_t kind);
    // Formats 6 and 7: the first three bytes of each pixel, opaque.
    static CBitmap32 FromTBitmap(TBitmap& bitmap, bool removeBackground, bool smooth);
    // Format 7 only: the pixels as they are, alpha included.
    static CBitmap32 FromTBitmapAlpha(TBitmap& bitmap, bool removeBackground, bool smooth);
    static CBitmap32 FromTBitmapExt(TBitmap& bitmap, bool removeBackground, bool smooth, bool keepAlpha);
    // Valid only when the rectangle lies inside the valid source.
    static CBitmap32 CreatePart(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height);

    void Assign(const CBitmap32& other) { *this = other; }
    // Left, top, right, bottom of the pixels whose alpha is not 0; zeros for
    // an invalid or empty bitmap.
    std::array<int32_t, 4> GetOpaqueBounds() const;
    std::unique_ptr<TBitmap> ToTBitmap() const;

    void RemoveBackground();
    void Smooth();
    void SetAlphaFromBitmap(const CBitmap32& mask);
    void Stretch(int32_t width, int32_t height);

    bool IsValid() const { return m_valid; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    const std::vector<uint32_t>& GetData() const { return m_pixels; }
    std::vector<uint32_t>& Pixels() { return m_pixels; }
    uint32_t Pixel(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

private:
    void Make(int32_t width, int32_t height);

    bool m_valid = false;
    int32_t m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
};
