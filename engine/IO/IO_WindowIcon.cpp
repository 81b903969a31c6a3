// The program's icon, drawn once as sixteen rows of sixteen pixels, one
// letter a pixel, and enlarged by whole steps.
#include "engine/IO/IO_WindowIcon.h"

#include <iterator>

namespace {

constexpr int32_t kPictureSize = 16;

// A sword from its pommel (lower left) to its point (upper right) over a
// rounded night-blue tile, and the spirit's spark in the upper left.
constexpr const char* kPicture[kPictureSize] = {
    "..kkkkkkkkkkkk..", //
    ".kbbbbbbbbbbbbk.", //
    "kbbbbcbbbbbbbwbk", //
    "kbbbcccbbbbbwsbk", //
    "kbbbbcbbbbbwsbbk", //
    "kbbbbbbbbbwsbbbk", //
    "kbbbbbbbbwsbbbbk", //
    "kbbbbbbbwsbbbbbk", //
    "kbbbgbbwsbbbbbbk", //
    "kbbbbgwsbbbbbbbk", //
    "kbbbbbgbbbbbbbbk", //
    "kbbbbhbgbbbbbbbk", //
    "kbbbhbbbgbbbbbbk", //
    "kbbgbbbbbbbbbbbk", //
    ".kbbbbbbbbbbbbk.", //
    "..kkkkkkkkkkkk..", //
};

uint32_t Colour(char letter) {
    switch (letter) {
    case 'k': return 0xFF0E1626; // the tile's rim
    case 'b': return 0xFF1B2A41; // the tile
    case 's': return 0xFFC9D2E0; // the blade
    case 'w': return 0xFFFFFFFF; // the blade's lit edge
    case 'g': return 0xFFE0B040; // guard and pommel
    case 'h': return 0xFF7A4A24; // the grip
    case 'c': return 0xFF7FE3F0; // the spirit's spark
    default: return 0x00000000;  // clear
    }
}

} // namespace

std::vector<uint32_t> Window_ProgramIcon(int32_t size) {
    bool offered = false;
    for (int32_t s : kWindowIconSizes)
        offered = offered || s == size;
    if (!offered) return {};
    const int32_t step = size / kPictureSize;
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            pixels.push_back(Colour(kPicture[y / step][x / step]));
    return pixels;
}
