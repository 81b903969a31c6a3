// TBitmap: a device-independent bitmap held as a BMP file image without its
// 2-byte "BM" tag (a 52-byte header, a colour table for palette images,
// then the rows). BitmapLoader wraps one decoded 32-bit image and hands out
// TBitmap copies of it.
//
// What must stay true: the pixel start and every row a caller can reach lie
// inside the block; a BMP stream whose header does not fit its data leaves
// the bitmap without data. Rows run from the top (a loaded BMP is flipped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Formats by bits per pixel: 1 -> 1, 4 -> 2, 8 -> 3, 15 -> 4, 16 -> 5,
// 24 -> 6, 32 (and anything else) -> 7.
int32_t Bitmap_FormatFromBits(int32_t bits);
// Bytes per row of a format, without padding.
int32_t Bitmap_Pitch(int32_t format, int32_t width);

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual void LoadFromStream(const uint8_t* data, size_t size) = 0;
    virtual int32_t SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t SetFormat(int32_t format) = 0;
    virtual int32_t GetFormat() const = 0;
    virtual uint8_t* LockRow(int32_t row, uint8_t** rowAddress, int32_t* pitch) = 0;
    virtual void UnlockRow(uint8_t* pointer) = 0;
    virtual void Assign(const IBitmap& other) = 0;
    virtual void FreeData() = 0;
    virtual int32_t GetReserved() const = 0;
    virtual void AttachBlock(std::vector<uint8_t> block) = 0;
};

class TBitmap final : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    void LoadFromStream(const uint8_t* data, size_t size) override;
    int32_t SetWidth(int32_t width) override;
    int32_t GetWidth() const override { return m_width; }
    int32_t SetHeight(int32_t height) override;
    int32_t GetHeight() const override { return m_height; }
    int32_t SetFormat(int32_t format) override;
    int32_t GetFormat() const override { return m_format; }
    // Null (and no row) when the row lies outside the bitmap.
    uint8_t* LockRow(int32_t row, uint8_t** rowAddress, int32_t* pitch) override;
    void UnlockRow(uint8_t*) override {}
    void Assign(const IBitmap& other) override;
    void FreeData() override;
    int32_t GetReserved() const override { return 0; }
    void AttachBlock(std::vector<uint8_t> block) override;

    bool HasData() const { return !m_block.empty(); }
    int32_t GetPitch() const { return m_pitch; }
    int32_t ChangeCount() const { return m_changes; }
    const std::vector<uint8_t>& Block() const { return m_block; }

private:
    bool ReadHeader(size_t pixelOffsetBias);
    bool LoadBMP(const uint8_t* data, size_t size);
    void FlipRows();
    bool ExpandPalette();

    std::vector<uint8_t> m_block;
    size_t m_pixelStart = 0;
    int32_t m_format = 7;
    int32_t m_width = 0, m_height = 0;
    int32_t m_pitch = 0;
    int32_t m_changes = -1;
};

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool IsAnimated() const = 0;
    virtual int32_t GetImageCount() const = 0;
    virtual std::unique_ptr<TBitmap> CreateBitmap(int32_t n) const = 0;
};

class BitmapLoader final : public IBitmapLoader {
public:
    // Wraps width x height 32-bit pixels (copied).
    BitmapLoader(const uint8_t* pixels, int32_t width, int32_t height);
    bool IsAnimated() const override { return false; }
    int32_t GetImageCount() const override { return m_count; }
    std::unique_ptr<TBitmap> CreateBitmap(int32_t n) const override;

private:
    std::vector<uint8_t> m_block;
    int32_t m_count = 1;
};
