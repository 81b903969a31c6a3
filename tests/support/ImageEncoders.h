// Small encoders over libpng, libjpeg and giflib that make the images the
// codec tests and the decoders' fuzz seeds need, in memory (never files in
// the repository).
#pragma once

#include <cstdint>
#include <vector>

namespace imagetest {

struct PNGSpec {
    int32_t width = 1, height = 1;
    int colourType = 6; // libpng colour type
    int bitDepth = 8;
    std::vector<uint8_t> rows; // packed rows as libpng takes them (16-bit samples big-endian)
    std::vector<uint8_t> palette; // r, g, b triples
    std::vector<uint8_t> trns;    // palette alpha entries
    bool interlaced = false;
};
std::vector<uint8_t> EncodePNG(const PNGSpec& spec);

struct GIFSpec {
    int32_t screenWidth = 1, screenHeight = 1;
    int32_t left = 0, top = 0, width = 1, height = 1;
    std::vector<uint8_t> globalPalette; // r, g, b triples, 2^n entries
    std::vector<uint8_t> localPalette;  // empty: none
    std::vector<uint8_t> indices;       // width x height
    int transparent = -1;
    int frames = 1; // later frames repeat the first with index 0 everywhere
};
std::vector<uint8_t> EncodeGIF(const GIFSpec& spec);

// components 1 (grey) or 3 (RGB); quality 100 keeps flat areas exact.
std::vector<uint8_t> EncodeJPEG(int32_t width, int32_t height, int components, const std::vector<uint8_t>& samples);

} // namespace imagetest
