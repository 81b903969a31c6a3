// PNG decoding and writing over libpng. libpng reports errors by a long
// jump back to the setjmp of the call that drives it, so those functions
// keep nothing with a destructor in their own frame: the state they fill
// lives in the held decode state or in the caller's frame. The library's
// own handlers are kept: its errors and warnings go to standard error.
#include "engine/Graphics_API/Image_Codecs.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Support/LoadSave.h"

namespace {

// The one decode the PNG decoder holds.
struct PNGReadState {
    bool error = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    int32_t width = -1, height = -1;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    uint8_t* pixels = nullptr;
    png_bytep* rows = nullptr;
};

PNGReadState g_pngState;
int32_t g_globalScale = 1;
// The image the decodes read (PNGSource), for the error line.
std::string g_source;

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PNGReadState*>(png_get_io_ptr(png));
    if (count > state->size - state->position) png_error(png, "read past the end of the data");
    std::memcpy(out, state->data + state->position, count);
    state->position += count;
}

void DestroyRead(PNGReadState& s) {
    if (s.png != nullptr) png_destroy_read_struct(&s.png, &s.info, &s.endInfo);
    s.png = nullptr;
    s.info = s.endInfo = nullptr;
    std::free(s.pixels);
    std::free(s.rows);
    s.pixels = nullptr;
    s.rows = nullptr;
}

bool SizeAllowed(png_uint_32 w, png_uint_32 h) {
    return w > 0 && h > 0 && w <= static_cast<png_uint_32>(kImageMaxSide) &&
           h <= static_cast<png_uint_32>(kImageMaxSide) && int64_t{w} * int64_t{h} <= kImageMaxPixels;
}

// Everything from the signature to the filled rows (or, for a size query,
// to the updated info). Fails by returning false; s is cleaned by the caller.
bool ReadPNG(PNGReadState& s, bool headerOnly) {
    if (s.size < 8 || png_sig_cmp(s.data, 0, 8) != 0) {
        g_ReleaseConsole->Output("Not a PNG\n");
        return false;
    }
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (s.png == nullptr) return false;
    s.info = png_create_info_struct(s.png);
    s.endInfo = png_create_info_struct(s.png);
    if (s.info == nullptr || s.endInfo == nullptr) return false;
    if (setjmp(png_jmpbuf(s.png)) != 0) return false;
    png_set_user_limits(s.png, kImageMaxSide, kImageMaxSide);
    s.position = 8;
    png_set_read_fn(s.png, &s, ReadFromMemory);
    png_set_sig_bytes(s.png, 8);
    png_read_info(s.png, s.info);

    const int colourType = png_get_color_type(s.png, s.info);
    png_bytep trans = nullptr;
    int transCount = 0;
    png_color_16p transColour = nullptr;
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_get_tRNS(s.png, s.info, &trans, &transCount, &transColour);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_GRAY ||
        (colourType == PNG_COLOR_TYPE_PALETTE && transCount == 0))
        png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (png_get_bit_depth(s.png, s.info) == 16) png_set_strip_16(s.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(s.png, s.info) < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    png_set_interlace_handling(s.png);

    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(s.png, s.info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    if (!SizeAllowed(w, h)) return false;
    s.width = static_cast<int32_t>(w);
    s.height = static_cast<int32_t>(h);
    png_read_update_info(s.png, s.info);
    if (headerOnly) return true;

    // Every accepted colour type comes out as 8-bit RGBA.
    const size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (rowBytes != static_cast<size_t>(w) * 4) return false;
    s.pixels = static_cast<uint8_t*>(std::malloc(rowBytes * h));
    s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (s.pixels == nullptr || s.rows == nullptr) return false;
    for (png_uint_32 y = 0; y < h; ++y)
        s.rows[y] = s.pixels + rowBytes * y;
    png_read_image(s.png, s.rows);
    return true;
}

// Halves the image in place: each output pixel averages a 2 x 2 block at
// the 16.16 step of the old size over the new; an odd last row or column
// is lost.
void HalveImage(PNGReadState& s) {
    const int32_t ow = s.width, oh = s.height;
    const int32_t nw = ow / 2, nh = oh / 2;
    const int64_t xs = (int64_t{ow} * 65536) / nw;
    const int64_t ys = (int64_t{oh} * 65536) / nh;
    uint8_t* p = s.pixels;
    for (int32_t y = 0; y < nh; ++y) {
        const int64_t sy = (y * ys) >> 16;
        for (int32_t x = 0; x < nw; ++x) {
            const int64_t sx = (x * xs) >> 16;
            const uint8_t* a = p + (sy * ow + sx) * 4;
            const uint8_t* b = a + 4;
            const uint8_t* c = a + static_cast<int64_t>(ow) * 4;
            const uint8_t* d = c + 4;
            uint8_t* out = p + (static_cast<int64_t>(y) * nw + x) * 4;
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k]) / 4);
        }
    }
    s.width = nw;
    s.height = nh;
}

// The line of every failed decode or size query, naming the image read;
// ended, as the signature's line is, so the console's next line (often
// the window's resize) starts on a line of its own.
void ReportFailure() {
    if (g_source.empty())
        g_ReleaseConsole->Output("ReadPNG :: a PNG error occured\n");
    else
        g_ReleaseConsole->Output("ReadPNG :: a PNG error occured (%s)\n", g_source.c_str());
}

void Fail(int32_t* width, int32_t* height) {
    ReportFailure();
    DestroyRead(g_pngState);
    g_pngState = PNGReadState();
    g_pngState.error = true;
    *width = -1;
    *height = -1;
}

// libpng's writer appends into a growing block.
void WriteToMemory(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}
void FlushNothing(png_structp) {}

// The staged write; stage names the step a long jump came from.
bool EncodeStages(png_structp png, png_infop info, const uint8_t* pixels, int32_t width, int32_t height,
                  png_bytep* rows, std::vector<uint8_t>* out, volatile int* stage) {
    static const char* const kStageMessages[] = {
        "[write_png_file] Error during init_io\n", "[write_png_file] Error during writing header\n",
        "[write_png_file] Error during writing bytes", "[write_png_file] Error during end of write"};
    if (setjmp(png_jmpbuf(png)) != 0) {
        g_ReleaseConsole->Output("%s", kStageMessages[*stage]);
        return false;
    }
    *stage = 0;
    png_set_write_fn(png, out, WriteToMemory, FlushNothing);
    *stage = 1;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    *stage = 2;
    for (int32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    png_write_image(png, rows);
    *stage = 3;
    png_write_end(png, nullptr);
    return true;
}


} // namespace

const uint8_t* ReadPNG_Decode(const void* data, size_t size, int32_t* width, int32_t* height,
                              bool applyGlobalScale) {
    DestroyRead(g_pngState);
    g_pngState = PNGReadState();
    g_pngState.data = static_cast<const uint8_t*>(data);
    g_pngState.size = data != nullptr ? size : 0;
    if (!ReadPNG(g_pngState, false)) {
        Fail(width, height);
        return nullptr;
    }
    if (applyGlobalScale) {
        for (int32_t s = g_globalScale; s >= 2 && g_pngState.width >= 2 && g_pngState.height >= 2; s >>= 1)
            HalveImage(g_pngState);
    }
    *width = g_pngState.width;
    *height = g_pngState.height;
    return g_pngState.pixels;
}

PNGSource::PNGSource(const std::string& texture, const std::string& file) : m_outer(g_source) {
    g_source = texture;
    if (!file.empty()) g_source += (texture.empty() ? "file " : ", file ") + ShownText(file);
}

PNGSource::~PNGSource() {
    g_source = m_outer;
}

void ReadPNG_Cleanup() {
    DestroyRead(g_pngState);
    g_pngState = PNGReadState();
}

namespace {

uint32_t ReadBE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// The chunk at p (its length word first) when it has that type, its data
// and CRC lie inside [p, end) and the CRC matches; its data length, or -1.
int64_t SoundChunk(const uint8_t* p, const uint8_t* end, const char (&type)[5]) {
    if (end - p < 12 || std::memcmp(p + 4, type, 4) != 0) return -1;
    const uint32_t length = ReadBE32(p);
    if (length > static_cast<uint64_t>(end - p) - 12) return -1;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), p + 4, static_cast<uInt>(length) + 4);
    return crc == ReadBE32(p + 8 + length) ? int64_t{length} : -1;
}

// Whether libpng accepts the IHDR fields (bit depth by colour type; only
// compression, filter method 0; interlace none or Adam7) within our limits.
bool HeaderFieldsValid(uint32_t w, uint32_t h, int depth, int type, int compression, int filter, int interlace) {
    bool depthValid = false;
    switch (type) {
    case 0: depthValid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthValid = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2:
    case 4:
    case 6: depthValid = depth == 8 || depth == 16; break;
    default: break;
    }
    return depthValid && compression == 0 && filter == 0 && (interlace == 0 || interlace == 1) && SizeAllowed(w, h);
}

// The size read straight off the header, for the plain layout every page
// of a data file has: signature, IHDR, PLTE for a palette image, then the
// first IDAT, each critical chunk whole with its CRC right. It answers only
// when the decoder is sure to accept the same header (false otherwise, and
// the decoder decides), so a size query is no less strict for skipping it.
bool PlainHeaderSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr || size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    const uint8_t* end = data + size;
    const uint8_t* at = data + 8;
    if (SoundChunk(at, end, "IHDR") != 13) return false;
    const uint8_t* f = at + 8;
    const uint32_t w = ReadBE32(f), h = ReadBE32(f + 4);
    const int type = f[9];
    if (!HeaderFieldsValid(w, h, f[8], type, f[10], f[11], f[12])) return false;
    at += 25;
    if (type == 3) {
        // The decoder wants 1 to 256 palette entries before the pixels.
        const int64_t length = SoundChunk(at, end, "PLTE");
        if (length < 3 || length > 768 || length % 3 != 0) return false;
        at += 12 + length;
    }
    // Only the first IDAT's header is read; any length up to the decoder's
    // smallest limit on a chunk is taken.
    if (end - at < 8 || std::memcmp(at + 4, "IDAT", 4) != 0 || ReadBE32(at) > 8000000u) return false;
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return true;
}

} // namespace

bool ReadPNG_GetSize(const void* data, size_t size, int32_t* width, int32_t* height) {
    if (PlainHeaderSize(static_cast<const uint8_t*>(data), size, width, height)) return true;
    PNGReadState s;
    s.data = static_cast<const uint8_t*>(data);
    s.size = data != nullptr ? size : 0;
    const bool ok = ReadPNG(s, true);
    if (!ok) ReportFailure();
    *width = ok ? s.width : -1;
    *height = ok ? s.height : -1;
    DestroyRead(s);
    return ok;
}

void ReadPNG_SetGlobalScale(int32_t scale) {
    g_globalScale = scale < 1 ? 1 : scale;
}

int32_t ReadPNG_GetGlobalScale() {
    return g_globalScale;
}

bool PNG_Encode(const uint8_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* out) {
    // A size libpng cannot write (0, say) is its header's error, told as the
    // writer tells every stage's failure.
    if (pixels == nullptr && width > 0 && height > 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        g_ReleaseConsole->Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        g_ReleaseConsole->Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(std::max(height, 0)));
    std::vector<uint8_t> bytes;
    volatile int stage = 0;
    const bool ok = EncodeStages(png, info, pixels, width, height, rows.data(), &bytes, &stage);
    png_destroy_write_struct(&png, &info);
    if (ok) *out = std::move(bytes);
    return ok;
}

bool PNG_WriteFile(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> bytes;
    if (!PNG_Encode(pixels, width, height, &bytes)) return false;
    File_CreateDirectoryForPath(path.c_str());
    return LoadSave_WriteFileUTF8(path.c_str(), bytes.data(), bytes.size());
}

// The name is mapped into the save area like every file the game writes
// (links out of it refused), and the file is written whole through the
// layer's one writer. The picture is encoded before the file is written, so
// a libpng error tells its stage's line and leaves no partly written file
// at the name.
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height) {
    if (name == nullptr) return false;
    std::vector<uint8_t> bytes;
    if (!PNG_Encode(pixels, width, height, &bytes)) return false;
    return LoadSave_WriteSaveFile(name, bytes.data(), bytes.size());
}
