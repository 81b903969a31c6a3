// Image decoding (PNG, JPEG, GIF from memory) into 32-bit pixels, and PNG
// writing. A decoded image is width x height pixels of 4 bytes in the
// memory order red, green, blue, alpha, rows from the top, no padding.
//
// What must stay true: a broken, truncated or hostile file is an error
// result of its decoder, never a process exit, a read outside the data or a
// wait for bytes that never come; images larger than kImageMaxSide on a
// side or kImageMaxPixels in all are refused before their pixels are
// allocated. The PNG decoder holds one image at a time (main thread only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A header may claim any size before a single pixel is read: the side is
// held to the largest texture the device makes, and the pixel count bounds
// the block one image can ask for (256 MB), so a few bytes of a hostile
// file never reserve gigabytes. An image with a longer side is refused
// though it would decode: no texture can hold it (a background clamps, a
// sprite frame does not), and the page entries that draw a sprite's frames
// hold their sizes in 16 bits, which a side past 32767 would wrap.
constexpr int32_t kImageMaxSide = 16384;
constexpr int64_t kImageMaxPixels = int64_t{1} << 26;

// --- PNG ------------------------------------------------------------------------------
// The pixels of the held decode (valid until ReadPNG_Cleanup), or null with
// width and height -1. With applyGlobalScale the image is first halved
// while the texture global scale allows (ReadPNG_SetGlobalScale).
const uint8_t* ReadPNG_Decode(const void* data, size_t size, int32_t* width, int32_t* height,
                              bool applyGlobalScale);
void ReadPNG_Cleanup();
// The header's size without decoding pixels; false with -1, -1.
bool ReadPNG_GetSize(const void* data, size_t size, int32_t* width, int32_t* height);
// The texture global scale: a power of two, 1 until the game sets it.
void ReadPNG_SetGlobalScale(int32_t scale);
int32_t ReadPNG_GetGlobalScale();
// What the PNG decodes read while it lives, named after the decoder's
// error line: "ReadPNG :: a PNG error occured (texture page 3, file
// /x/game.win)". Scopes nest; the innermost names the image.
class PNGSource {
public:
    PNGSource(const std::string& texture, const std::string& file);
    ~PNGSource();
    PNGSource(const PNGSource&) = delete;
    PNGSource& operator=(const PNGSource&) = delete;

private:
    std::string m_outer;
};

// --- JPEG and GIF -------------------------------------------------------------------------
// The pixels, or an empty block with width and height -1.
std::vector<uint8_t> JPEG_Decode(const void* data, size_t size, int32_t* width, int32_t* height);
// The first image over the logical screen (the image placed at its own
// offset, pixels outside it 0); an empty block with -1, -1 on failure.
std::vector<uint8_t> GIF_Decode(const void* data, size_t size, int32_t* width, int32_t* height);

// --- any of them -----------------------------------------------------------------------------
struct DecodedImage {
    int32_t width = -1;
    int32_t height = -1;
    std::vector<uint8_t> pixels;
    bool Valid() const { return width > 0 && height > 0; }
};
// Picks the decoder by the first bytes (JPEG, then GIF, then PNG); a
// decoder that fails lets the next test run.
DecodedImage Image_Decode(const void* data, size_t size);

// --- PNG writing ------------------------------------------------------------------------------
// An 8-bit RGBA PNG of the pixels; false (out untouched) when it could not
// be made.
bool PNG_Encode(const uint8_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* out);
// Writes the PNG to the path through a temporary file in the same folder
// (made with its parents), renamed into place only when complete.
bool PNG_WriteFile(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height);
// The save built-ins' writer: the name is mapped into the save area by the
// file layer (a name that climbs or links out of it is refused) and written
// through its one writer.
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);
