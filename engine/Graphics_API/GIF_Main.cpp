// GIF decoding over giflib from memory: the first image, with the
// transparent index of the graphics control blocks before it. The records
// are walked one by one (not slurped), so an image's size is checked before
// its raster is allocated; the file is still read to its end, each later
// image's raster row by row into one row, and a file damaged or cut short
// anywhere fails as a whole.
#include "engine/Graphics_API/Image_Codecs.h"

#include <gif_lib.h>

#include <cstring>

namespace {

struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// A read past the end delivers what is left; giflib then fails the record.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* src = static_cast<MemorySource*>(gif->UserData);
    if (count <= 0) return 0;
    size_t n = static_cast<size_t>(count);
    if (n > src->size - src->position) n = src->size - src->position;
    std::memcpy(out, src->data + src->position, n);
    src->position += n;
    return static_cast<int>(n);
}

bool Allowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kImageMaxSide && h <= kImageMaxSide && w * h <= kImageMaxPixels;
}

// Reads the first image's raster (w x h indices, de-interlaced).
bool ReadRaster(GifFileType* gif, int32_t w, int32_t h, std::vector<uint8_t>& raster) {
    raster.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (gif->Image.Interlace) {
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int32_t y = kStart[pass]; y < h; y += kStep[pass])
                if (DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * w, w) != GIF_OK) return false;
        return true;
    }
    for (int32_t y = 0; y < h; ++y)
        if (DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * w, w) != GIF_OK) return false;
    return true;
}

// Remembers the transparent index of a graphics control block.
void NoteControlBlock(int code, const GifByteType* block, int* transparent) {
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4 && (block[1] & 1) != 0)
        *transparent = block[4];
}

// Reads the records after the first image up to the trailer, keeping
// nothing; false when any of them does not read.
bool ReadToTheEnd(GifFileType* gif) {
    std::vector<uint8_t> row;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) return true;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) return false;
        const int32_t w = gif->Image.Width, h = gif->Image.Height;
        if (w <= 0 || h <= 0) return false;
        row.resize(static_cast<size_t>(w));
        for (int32_t y = 0; y < h; ++y)
            if (DGifGetLine(gif, row.data(), w) != GIF_OK) return false;
    }
}

struct Decoded {
    int32_t width = -1, height = -1;
    std::vector<uint8_t> pixels;
};

bool DecodeFirstImage(GifFileType* gif, Decoded& out) {
    if (!Allowed(gif->SWidth, gif->SHeight)) return false;
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
            NoteControlBlock(code, block, &transparent);
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return false;
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        const GifImageDesc& d = gif->Image;
        if (!Allowed(d.Width, d.Height)) return false;
        std::vector<uint8_t> raster;
        if (!ReadRaster(gif, d.Width, d.Height, raster)) return false;
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        if (map == nullptr || map->Colors == nullptr) return ReadToTheEnd(gif);
        // The image sits at its own offset, clipped to the screen.
        for (int32_t y = 0; y < d.Height; ++y) {
            const int64_t sy = int64_t{d.Top} + y;
            if (sy < 0 || sy >= out.height) continue;
            for (int32_t x = 0; x < d.Width; ++x) {
                const int64_t sx = int64_t{d.Left} + x;
                if (sx < 0 || sx >= out.width) continue;
                // An index past the colour table names no colour: the pixel stays 0.
                const int index = raster[static_cast<size_t>(y) * d.Width + x];
                if (index >= map->ColorCount) continue;
                uint8_t* p = out.pixels.data() + (sy * out.width + sx) * 4;
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
                p[3] = index == transparent ? 0 : 255;
            }
        }
        return ReadToTheEnd(gif);
    }
}

} // namespace

std::vector<uint8_t> GIF_Decode(const void* data, size_t size, int32_t* width, int32_t* height) {
    *width = -1;
    *height = -1;
    if (data == nullptr || size == 0) return {};
    MemorySource src{static_cast<const uint8_t*>(data), size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, ReadFromMemory, &error);
    if (gif == nullptr) return {};
    Decoded decoded;
    const bool ok = DecodeFirstImage(gif, decoded);
    DGifCloseFile(gif, &error);
    if (!ok) return {};
    *width = decoded.width;
    *height = decoded.height;
    return std::move(decoded.pixels);
}
