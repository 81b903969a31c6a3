// The built-in default font used while no valid font is selected.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CFontBX;

std::unique_ptr<CFontBX> Text_MakeDefaultFont(bool version2);

// The face's sheet: 256 x 128 texels, 32-bit, white where a glyph is set and
// transparent elsewhere (image 15 of the built-in image table).
std::vector<uint32_t> Text_DefaultFontSheet();
// A code's glyph on the sheet as 4 bytes: left and top in texels, width and
// height in pixels; all 0 for a code the face does not have.
void Text_DefaultFontGlyph(int code, uint8_t out[4]);
