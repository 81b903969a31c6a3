// Coarse golden frames of the enemies: a captured frame in cells of 16 x 12
// pixels, `mark` where some pixel of the cell passes `special` (the flash's
// pure white, the red shader's colour), '+' where anything else is drawn
// over the cleared frame (the colour of its corner pixel), '.' for nothing.
#pragma once

#include <cstdint>
#include <string>

#include "support/GameHarness.h"

inline std::string EnemyCellPicture(const GameHarness::Capture& c, bool (*special)(const uint8_t* rgba), char mark) {
    const uint8_t* corner = c.rgba.data();
    std::string out;
    for (int32_t cy = 0; cy + 12 <= c.height; cy += 12) {
        for (int32_t cx = 0; cx + 16 <= c.width; cx += 16) {
            char cell = '.';
            for (int32_t y = cy; y < cy + 12; ++y)
                for (int32_t x = cx; x < cx + 16; ++x) {
                    const uint8_t* p =
                        &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
                    const bool drawn = p[0] != corner[0] || p[1] != corner[1] || p[2] != corner[2];
                    if (special(p)) cell = mark;
                    else if (drawn && cell == '.') cell = '+';
                }
            out += cell;
        }
        out += '\n';
    }
    return out;
}
