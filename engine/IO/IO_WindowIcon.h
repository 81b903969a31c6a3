// The program's own icon, the picture a desktop shows for its window in the
// task bar, the window list and the title: one small picture of pixels (a
// sword over a night-blue tile, the spirit's spark beside it), given at the
// sizes a desktop asks for by repeating each pixel, so every size stays
// sharp.
//
// What must stay true: every size is a whole multiple of the picture, and
// its corners are clear (the tile's corners are rounded).
#pragma once

#include <cstdint>
#include <vector>

// The sizes, in pixels across (and down), smallest first.
constexpr int32_t kWindowIconSizes[] = {16, 32, 48, 64};

// The icon at one of those sizes: size x size pixels as 0xAARRGGBB, rows
// from the top. Empty for any other size.
std::vector<uint32_t> Window_ProgramIcon(int32_t size);
