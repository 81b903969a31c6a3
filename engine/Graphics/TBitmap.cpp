// TBitmap and BitmapLoader (see TBitmap.h). Header fields are little-endian
// and read and written byte by byte, so the block's alignment never matters.
#include "engine/Graphics/TBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A BMP file header and its 40-byte info header take 54 bytes; without the 2-byte tag 52 remain.
// Every field therefore sits 2 lower than in the file: the width is at 16 here, at 18 there.
constexpr size_t kHeaderSize = 52;

// Does not check the length; callers make sure that the block holds at least a whole header.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The runner's own header: pixel offset 52, 40-byte info header, 32 bits.
void WriteOwnHeader(std::vector<uint8_t>& b, int32_t width, int32_t height) {
    // Fields not written here keep what the block held, which is zeros in the block BitmapLoader
    // builds.
    Put32(b, 8, 52);
    Put32(b, 12, 40);
    Put32(b, 16, static_cast<uint32_t>(width));
    Put32(b, 20, static_cast<uint32_t>(height));
    Put16(b, 24, 1);
    Put16(b, 26, 32);
    Put32(b, 28, 0);
}

} // namespace

int32_t Bitmap_FormatFromBits(int32_t bits) {
    switch (bits) {
    case 1: return 1;
    case 4: return 2;
    case 8: return 3;
    case 15: return 4;
    case 16: return 5;
    case 24: return 6;
    default: return 7;
    }
}

int32_t Bitmap_Pitch(int32_t format, int32_t width) {
    switch (format) {
    case 1: return width / 8;
    case 2: return width / 2;
    case 3: return width;
    case 4:
    case 5: return width * 2;
    case 6: return width * 3;
    default: return width * 4;
    }
}

TBitmap::~TBitmap() = default;

// Recomputes the row pitch but leaves an existing block and its header as they are. LockRow later
// checks rows against the block's real size.
int32_t TBitmap::SetWidth(int32_t width) {
    ++m_changes;
    m_width = width;
    m_pitch = Bitmap_Pitch(m_format, m_width);
    return m_pitch;
}

int32_t TBitmap::SetHeight(int32_t height) {
    ++m_changes;
    m_height = height;
    m_pitch = Bitmap_Pitch(m_format, m_width);
    return m_pitch;
}

int32_t TBitmap::SetFormat(int32_t format) {
    ++m_changes;
    m_format = format;
    m_pitch = Bitmap_Pitch(m_format, m_width);
    return m_pitch;
}

// Returns the start of the pixels, not of the row; the row's address goes out through rowAddress.
// At width 10, height 4 and format 7 the pitch is 40, the block 4 * 40 + 52 = 212 bytes, and row 3
// starts at 52 + 120 = 172.
uint8_t* TBitmap::LockRow(int32_t row, uint8_t** rowAddress, int32_t* pitch) {
    // The block is made at the first lock, zero-filled, from the size and format set by then.
    if (m_block.empty()) {
        if (m_width < 0 || m_height < 0 || m_pitch < 0) return nullptr;
        m_block.assign(static_cast<size_t>(m_pitch) * static_cast<size_t>(m_height) + kHeaderSize, 0);
        Put32(m_block, 8, kHeaderSize);
        m_pixelStart = kHeaderSize;
    }
    // Both limits are needed: the height can have been changed after the block was made, so a row
    // may be within the height and still past the end of the data.
    if (row < 0 || row >= m_height ||
        m_pixelStart + static_cast<size_t>(row + 1) * static_cast<size_t>(m_pitch) > m_block.size())
        return nullptr;
    if (pitch != nullptr) *pitch = m_pitch;
    if (rowAddress != nullptr) *rowAddress = m_block.data() + m_pixelStart + static_cast<size_t>(row) * m_pitch;
    return m_block.data() + m_pixelStart;
}

// Drops only the pixels. Width, height, pitch and format stay, so a later LockRow builds a blank
// block of the same size.
void TBitmap::FreeData() {
    m_block.clear();
    m_block.shrink_to_fit();
    m_pixelStart = 0;
    ++m_changes;
}

// The copy keeps the source's own reading of its block, whether the block
// came from a stream or was built here.
void TBitmap::Assign(const IBitmap& other) {
    FreeData();
    const auto* source = dynamic_cast<const TBitmap*>(&other);
    m_width = other.GetWidth();
    m_height = other.GetHeight();
    ++m_changes;
    // A source without a block, or of another class, passes on only its width and height.
    if (source == nullptr || source->m_block.empty()) return;
    m_block = source->m_block;
    m_pixelStart = source->m_pixelStart;
    m_format = source->m_format;
    m_pitch = source->m_pitch;
}

// Takes a block without the tag and reads it as 32-bit pixels whatever its bit count field says. A
// block shorter than the header is ignored and the bitmap keeps what it had.
void TBitmap::AttachBlock(std::vector<uint8_t> block) {
    if (block.size() < kHeaderSize) return;
    m_block = std::move(block);
    m_width = static_cast<int32_t>(Get32(m_block, 16));
    m_height = static_cast<int32_t>(Get32(m_block, 20));
    m_format = 7;
    m_pitch = m_width * 4;
    m_pixelStart = Get32(m_block, 8);
    const size_t need = static_cast<size_t>(std::max(m_pitch, 0)) * static_cast<size_t>(std::max(m_height, 0));
    // The pixel start is compared with the size before the subtraction, which would otherwise wrap
    // round to a huge unsigned number.
    if (m_width < 0 || m_height < 0 || m_pixelStart > m_block.size() || need > m_block.size() - m_pixelStart) {
        m_block.clear();
        m_width = m_height = m_pitch = 0;
        m_pixelStart = 0;
    }
}

// Pixel start = block + offset - bias; the rows must fit the block.
bool TBitmap::ReadHeader(size_t bias) {
    if (m_block.size() < kHeaderSize) return false;
    const size_t offset = Get32(m_block, 8);
    // The tests run in this order so that offset - bias cannot wrap below zero. A file offset of
    // 54 with a bias of 2 gives 52, the smallest start accepted.
    if (offset < bias || offset - bias < kHeaderSize || offset - bias > m_block.size()) return false;
    const int32_t width = static_cast<int32_t>(Get32(m_block, 16));
    const int32_t height = static_cast<int32_t>(Get32(m_block, 20));
    // A negative size (a top-down BMP) has no rows this layout can read, and
    // a width whose row pitch passes 32 bits cannot be addressed; any other
    // size is read, as long as its rows lie in the stream.
    if (width < 0 || height < 0 || width > INT32_MAX / 4) return false;
    m_pixelStart = offset - bias;
    m_width = width;
    m_height = height;
    m_format = Bitmap_FormatFromBits(Get16(m_block, 26));
    m_pitch = Bitmap_Pitch(m_format, width);
    const size_t need = static_cast<size_t>(m_pitch) * static_cast<size_t>(height);
    return need <= m_block.size() - m_pixelStart;
}

void TBitmap::FlipRows() {
    const size_t pitch = static_cast<size_t>(m_pitch);
    uint8_t* p = m_block.data() + m_pixelStart;
    // Swaps from both ends and stops at the middle: with 5 rows it swaps 0 with 4 and 1 with 3,
    // and row 2 stays.
    for (int32_t i = 0; i < m_height - 1 - i; ++i)
        std::swap_ranges(p + pitch * i, p + pitch * (i + 1), p + pitch * (m_height - 1 - i));
}

// 8-bit palette rows become 32-bit pixels; the colour table behind the
// header holds {blue, green, red, reserved} entries, and an index past the
// table gives opaque black.
bool TBitmap::ExpandPalette() {
    // The table fills the gap between header and pixels: a pixel start of 1076 gives (1076 - 52) /
    // 4 = 256 entries.
    const size_t tableEntries = (m_pixelStart - kHeaderSize) / 4;
    // Starts zero-filled, which is what makes an index past the table come out black.
    std::vector<uint8_t> block(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4 + kHeaderSize);
    std::memcpy(block.data(), m_block.data(), kHeaderSize);
    Put16(block, 26, 32);
    Put32(block, 8, kHeaderSize);
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* row = m_block.data() + m_pixelStart + static_cast<size_t>(y) * m_pitch;
        uint8_t* out = block.data() + kHeaderSize + static_cast<size_t>(y) * m_width * 4;
        for (int32_t x = 0; x < m_width; ++x, out += 4) {
            const size_t index = row[x];
            if (index < tableEntries) {
                const uint8_t* entry = m_block.data() + kHeaderSize + index * 4;
                // Blue and red change places, so the pixels are stored as red, green, blue, alpha.
                out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
            }
            out[3] = 255;
        }
    }
    // The old block is replaced only now, because the loop reads both its rows and its colour
    // table.
    m_block = std::move(block);
    m_pixelStart = kHeaderSize;
    m_format = 7;
    m_pitch = m_width * 4;
    return true;
}

bool TBitmap::LoadBMP(const uint8_t* data, size_t size) {
    // Skips the tag, while the pixel offset in the header still counts it; hence the bias of 2 on
    // the next line.
    m_block.assign(data + 2, data + size);
    if (!ReadHeader(2)) return false;
    // Must follow ReadHeader, which sets the pitch and pixel start, and precede ExpandPalette,
    // which copies the rows in the order it finds them.
    FlipRows();
    if (m_format == 3) return ExpandPalette();
    return true;
}

void TBitmap::LoadFromStream(const uint8_t* data, size_t size) {
    FreeData();
    if (data == nullptr || size < 2 || data[0] != 'B' || data[1] != 'M') return;
    if (!LoadBMP(data, size)) {
        // ReadHeader may already have stored a size before it failed, so the size is cleared along
        // with the data.
        m_block.clear();
        m_pixelStart = 0;
        m_width = m_height = m_pitch = 0;
    }
}

BitmapLoader::BitmapLoader(const uint8_t* pixels, int32_t width, int32_t height) {
    // A negative side counts as 0, which leaves a block of just the header.
    const size_t bytes = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    m_block.assign(bytes + kHeaderSize, 0);
    WriteOwnHeader(m_block, width, height);
    if (pixels != nullptr && bytes > 0) std::memcpy(m_block.data() + kHeaderSize, pixels, bytes);
}

std::unique_ptr<TBitmap> BitmapLoader::CreateBitmap(int32_t n) const {
    // m_count is 1, so only n = 0 yields a bitmap.
    if (n < 0 || n >= m_count) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    // The block is passed by value, so each bitmap owns its own copy and can change it without
    // touching the loader or the others. AttachBlock takes the size back out of the header that
    // WriteOwnHeader wrote.
    bitmap->AttachBlock(m_block);
    return bitmap;
}
