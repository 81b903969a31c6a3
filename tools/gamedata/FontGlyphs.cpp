// The fonts' glyphs (see FontGlyphs.h).
#include "tools/gamedata/FontGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace kkgame {

namespace {

// FreeType states these metrics in 26.6 fixed point, 64 units to the pixel. Adding 63 before the
// shift rounds up, so 64 units stay 1 pixel and 65 become 2: a started row counts as a whole one.
int32_t Ceil26(FT_Pos v) {
    return static_cast<int32_t>((v + 63) >> 6);
}

// Rounds to the nearest pixel, a half going up: 95 units give 1 and 96 units give 2.
int32_t Round26(FT_Pos v) {
    return static_cast<int32_t>((v + 32) >> 6);
}

// The font files opened at one pixel size, in fallback order.
class Faces {
public:
    // The faces are closed before the library that made them. The font bytes in m_data outlive
    // both, because members are destroyed after this body has run.
    ~Faces() {
        for (FT_Face face : m_faces)
            FT_Done_Face(face);
        if (m_library != nullptr) FT_Done_FreeType(m_library);
    }

    // Meant for one call per object, since a second would overwrite m_library. After a failure the
    // destructor still releases whatever was opened.
    bool Open(const std::vector<std::string>& files, int32_t size, std::string& error) {
        if (files.empty()) {
            error = "a font names no font file";
            return false;
        }
        if (FT_Init_FreeType(&m_library) != 0) {
            error = "FreeType cannot start";
            return false;
        }
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            // FreeType reads a memory face from this buffer for as long as the face is open. With
            // the bytes in a string of their own on the heap, growing m_data moves pointers and
            // not the strings.
            m_data.push_back(std::make_unique<std::string>(bytes.str()));
            const std::string& data = *m_data.back();
            FT_Face face = nullptr;
            if (!in || data.empty() ||
                FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(data.data()),
                                   static_cast<FT_Long>(data.size()), 0, &face) != 0) {
                error = "cannot read the font file \"" + file + "\" (tools/deps.sh installs the font packages)";
                return false;
            }
            // Stored before the size is set, so that a face refusing the size is still closed by
            // the destructor.
            m_faces.push_back(face);
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
                error = "\"" + file + "\" cannot be set to " + std::to_string(size) + " pixels";
                return false;
            }
        }
        // The descender is negative below the baseline, hence the sign change. An ascender of
        // 15.25 pixels and a descender of -4.5 give 16 + 5 = 21 rows.
        const FT_Size_Metrics& m = m_faces.front()->size->metrics;
        m_ascender = Ceil26(m.ascender);
        m_lineHeight = std::max(1, m_ascender + Ceil26(-m.descender));
        return true;
    }

    // The first face with the character, its glyph rendered; null when none
    // has it.
    FT_GlyphSlot Render(uint32_t code) {
        // The slot returned belongs to its face and is overwritten by the next glyph loaded from
        // that face, so a caller must use or copy it before calling again.
        for (FT_Face face : m_faces) {
            const FT_UInt index = FT_Get_Char_Index(face, code);
            if (index == 0) continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) continue;
            // Blit reads one byte per pixel, so other bitmap formats are passed over. A glyph
            // without rows, such as a space, is accepted in whatever format because its advance
            // still counts.
            if (face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && face->glyph->bitmap.rows != 0) continue;
            return face->glyph;
        }
        return nullptr;
    }

    int32_t Ascender() const { return m_ascender; }
    int32_t LineHeight() const { return m_lineHeight; }

private:
    FT_Library m_library = nullptr;
    std::vector<std::unique_ptr<std::string>> m_data; // the faces read from these
    std::vector<FT_Face> m_faces;
    int32_t m_ascender = 0, m_lineHeight = 1;
};

// Copies a rendered bitmap into a coverage image with its top-left corner
// at (x0, y0), clipped to the box (bx0, by0)-(bx1, by1).
void Blit(const FT_Bitmap& bm, std::vector<uint8_t>& image, int32_t imageWidth, int32_t x0, int32_t y0, int32_t bx0,
          int32_t by0, int32_t bx1, int32_t by1) {
    const int32_t pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    for (int32_t r = 0; r < static_cast<int32_t>(bm.rows); ++r)
        for (int32_t c = 0; c < static_cast<int32_t>(bm.width); ++c) {
            const int32_t x = x0 + c, y = y0 + r;
            // Dropping what lies outside the box keeps a glyph taller than the line out of the
            // next shelf, and keeps the index inside the image when the box is.
            if (x < bx0 || y < by0 || x >= bx1 || y >= by1) continue;
            image[static_cast<size_t>(y) * static_cast<size_t>(imageWidth) + static_cast<size_t>(x)] =
                bm.buffer[static_cast<size_t>(r) * static_cast<size_t>(pitch) + static_cast<size_t>(c)];
        }
}

} // namespace

void AddCharacters(const std::string& utf8, std::vector<uint32_t>& codes) {
    std::set<uint32_t> all(codes.begin(), codes.end());
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        const int32_t extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) {
            ++i; // a stray continuation byte or a cut sequence: skipped
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For E3 81 82, extra is 2: 0xE3 & 0x0F
        // is 3, then 3 << 6 | 1 is 0xC1, and 0xC1 << 6 | 2 is 0x3042.
        uint32_t code = extra == 0 ? b : b & (0x3Fu >> extra);
        for (int32_t k = 1; k <= extra; ++k)
            code = code << 6 | (static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]) & 0x3Fu);
        i += static_cast<size_t>(extra) + 1;
        // Controls are layout, not glyphs; glyph codes are 16-bit.
        if (code >= 32 && code <= 0xFFFF && code != 0x7F) all.insert(code);
    }
    codes.assign(all.begin(), all.end());
}

bool RenderFont(const std::vector<std::string>& files, int32_t size, const std::vector<uint32_t>& codes,
                int32_t maxWidth, int32_t maxHeight, RenderedFont& out, std::string& error) {
    out = RenderedFont();
    Faces faces;
    if (!faces.Open(files, size, error)) return false;
    const int32_t line = faces.LineHeight();
    // Shelves of glyph boxes one line high, a pixel apart.
    int32_t penX = 0, penY = 0, widest = 0;
    // A glyph waits here with its place already fixed, because the sheet cannot be allocated until
    // the last shelf is known.
    struct Pending {
        RenderedGlyph glyph;
        FT_Bitmap bitmap;
        std::vector<uint8_t> pixels;
        int32_t top;
    };
    std::vector<Pending> pending;
    for (uint32_t code : codes) {
        FT_GlyphSlot slot = faces.Render(code);
        if (slot == nullptr) continue;
        Pending p{};
        p.glyph.code = code;
        p.glyph.width = static_cast<int32_t>(slot->bitmap.width);
        p.glyph.height = line;
        p.glyph.advance = Round26(slot->advance.x);
        p.glyph.offset = slot->bitmap_left;
        p.top = faces.Ascender() - slot->bitmap_top;
        p.bitmap = slot->bitmap;
        const int32_t pitch = slot->bitmap.pitch < 0 ? -slot->bitmap.pitch : slot->bitmap.pitch;
        // The pixels are copied because the next Render may reuse the slot. The bitmap's own
        // pointer is cleared and set to this copy just before Blit.
        p.pixels.assign(slot->bitmap.buffer,
                        slot->bitmap.buffer + static_cast<size_t>(pitch) * slot->bitmap.rows);
        p.bitmap.buffer = nullptr;
        if (penX + p.glyph.width > maxWidth) {
            penX = 0;
            penY += line + 1;
        }
        p.glyph.x = penX;
        p.glyph.y = penY;
        penX += p.glyph.width + 1;
        widest = std::max(widest, penX);
        pending.push_back(std::move(p));
    }
    // The pen stands one gap past the last glyph, so a shelf filled exactly to a maxWidth of 256
    // leaves widest at 257; the minimum brings it back to 256.
    out.width = std::max(1, std::min(widest, maxWidth));
    out.height = penY + line;
    if (out.height > maxHeight) {
        error = std::to_string(codes.size()) + " glyphs at " + std::to_string(size) +
                " pixels do not fit on one texture page";
        return false;
    }
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (Pending& p : pending) {
        p.bitmap.buffer = p.pixels.data();
        Blit(p.bitmap, out.coverage, out.width, p.glyph.x, p.glyph.y + p.top, p.glyph.x, p.glyph.y,
             p.glyph.x + p.glyph.width, p.glyph.y + line);
        out.glyphs.push_back(p.glyph);
    }
    return true;
}

bool RenderCells(const std::vector<std::string>& files, const std::vector<uint32_t>& codes, int32_t w, int32_t h,
                 std::vector<std::vector<uint8_t>>& cells, std::string& error) {
    cells.clear();
    Faces faces;
    // Capitals and digits fill about four fifths of the cell's height.
    if (!faces.Open(files, std::max(4, h), error)) return false;
    // A cell 20 high has its baseline at row 16, leaving 4 rows for descenders. Below a height of
    // 5 the division gives 0, and the maximum still leaves one row.
    const int32_t baseline = h - std::max(1, h / 5);
    for (uint32_t code : codes) {
        // The cell is added before the look-up, so a character without a glyph leaves a blank cell
        // and cells[i] still belongs to codes[i].
        cells.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        FT_GlyphSlot slot = faces.Render(code);
        if (slot == nullptr) continue;
        const int32_t x0 = (w - static_cast<int32_t>(slot->bitmap.width)) / 2;
        Blit(slot->bitmap, cells.back(), w, x0, baseline - slot->bitmap_top, 0, 0, w, h);
    }
    return true;
}

} // namespace kkgame
