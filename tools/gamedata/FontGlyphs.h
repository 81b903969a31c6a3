// The fonts' glyphs: rendered with FreeType from the font files the
// description names (Debian's font packages), at the font's size in pixels,
// for every character the game's texts use. A character the first file
// lacks comes from the next one (the Latin and Cyrillic face first, the CJK
// face after it); one missing from all files gets no glyph, and the runner
// draws its missing-glyph mark (U+25AF, which every font carries) instead.
//
// What must stay true: the same files and characters give the same pixels
// and records on every run; glyphs share one baseline and one line height
// (that of the first file), so texts of mixed scripts line up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kkgame {

struct RenderedGlyph {
    uint32_t code = 0;
    int32_t x = 0, y = 0;          // in the sheet
    int32_t width = 0, height = 0; // height: the line height
    int32_t advance = 0;
    int32_t offset = 0; // the pen's move before the glyph
};

// A font's glyph sheet: coverage (0-255) row by row, and its glyphs sorted
// by code.
struct RenderedFont {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> coverage;
    std::vector<RenderedGlyph> glyphs;
};

// Renders the characters (sorted, no duplicates) at `size` pixels into a
// sheet at most `maxWidth` x `maxHeight`; false with a message when no file
// can be read or the sheet would not fit.
bool RenderFont(const std::vector<std::string>& files, int32_t size, const std::vector<uint32_t>& codes,
                int32_t maxWidth, int32_t maxHeight, RenderedFont& out, std::string& error);

// Each character centred in a w x h cell (a sprite font's frames), its
// baseline a fifth of the cell above the bottom: coverage row by row.
bool RenderCells(const std::vector<std::string>& files, const std::vector<uint32_t>& codes, int32_t w, int32_t h,
                 std::vector<std::vector<uint8_t>>& cells, std::string& error);

// The characters of UTF-8 texts, added to a sorted set without duplicates.
void AddCharacters(const std::string& utf8, std::vector<uint32_t>& codes);

} // namespace kkgame
