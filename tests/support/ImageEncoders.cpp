// Encoders for the codec tests (see ImageEncoders.h).
#include "support/ImageEncoders.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

#include <gif_lib.h>
#include <jpeglib.h>

namespace imagetest {

namespace {

// The write callback that EncodePNG hands to libpng. The io pointer is the output vector given to
// png_set_write_fn, and each piece goes at its end in the order libpng produces it.
void AppendPNG(png_structp png, png_bytep bytes, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + n);
}

// The same job for giflib, with the vector in UserData. The full count must be returned, because
// giflib takes any other number as a failed write.
int AppendGIF(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

// Builds a colour map from r, g, b triples, or null for an empty list, which giflib takes as no
// map. GifMakeMapObject copies the colours and gives null unless their number is a power of two.
// The caller frees the map.
ColorMapObject* MakeMap(const std::vector<uint8_t>& rgb) {
    if (rgb.empty()) return nullptr;
    const int count = static_cast<int>(rgb.size() / 3);
    std::vector<GifColorType> colours(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        colours[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
    return GifMakeMapObject(count, colours.data());
}

} // namespace

std::vector<uint8_t> EncodePNG(const PNGSpec& spec) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handler jumps back here, so a spec it refuses ends the program
    // instead of returning half an image.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::abort();
    }
    png_set_write_fn(png, &out, AppendPNG, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The i + 2 bound drops an incomplete last triple: 7 bytes give the entries at 0 and 3, and
    // stop at 6.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.trns.empty())
        png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
    // Writes the chunks that come before the pixels, so the palette and its alpha entries must be
    // set by now.
    png_write_info(png, info);
    // The stride comes from the data, not from the colour type: 32 bytes for 2 rows make 16 a row.
    // All rows must be equally long and the height above zero.
    const size_t rowBytes = spec.rows.size() / static_cast<size_t>(spec.height);
    std::vector<png_bytep> rows;
    for (int32_t y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.rows.data() + rowBytes * y));
    // Takes all the row pointers at once, because an interlaced image goes over the rows once per
    // pass.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeGIF(const GIFSpec& spec) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGIF, &error);
    ColorMapObject* global = MakeMap(spec.globalPalette);
    // Extension blocks belong to GIF89a. The version must be chosen before the screen descriptor,
    // which writes the file's header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, 0, global);
    for (int frame = 0; frame < spec.frames; ++frame) {
        if (spec.transparent >= 0) {
            // Flag byte with only the transparency bit set, a two-byte delay of zero, then the
            // transparent index. The block applies to the next image only, so it is repeated for
            // each frame.
            GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(spec.transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        ColorMapObject* local = MakeMap(spec.localPalette);
        EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, false, local);
        std::vector<GifPixelType> line(static_cast<size_t>(spec.width));
        for (int32_t y = 0; y < spec.height; ++y) {
            for (int32_t x = 0; x < spec.width; ++x)
                line[x] = frame == 0 ? spec.indices[static_cast<size_t>(y) * spec.width + x] : 0;
            EGifPutLine(gif, line.data(), spec.width);
        }
        GifFreeMapObject(local);
    }
    // Closing frees giflib's own copies of the maps, not those made by MakeMap, so the global one
    // is freed separately, as each local one is.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return out;
}

std::vector<uint8_t> EncodeJPEG(int32_t width, int32_t height, int components, const std::vector<uint8_t>& samples) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error manager must be in place before the compressor is created, since creating it can
    // already report an error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so this has to follow the assignment above;
    // the quality then adjusts the tables it sets.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library advances next_scanline itself. For a width of 4 with 3 components, scanline
        // 2 starts at sample 24.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() +
                                            static_cast<size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not release this memory, so it is copied and then freed by hand.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace imagetest
