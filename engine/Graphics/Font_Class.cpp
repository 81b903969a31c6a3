// Font objects: reading FONT entries, sprite fonts, FreeType fonts with
// their glyph cache, glyph lookup, measuring and the four line drawers.
#include "engine/Graphics/Font_Class.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/Support/LoadSave.h"

namespace {

// Copied in by Font_SetSpriteSource. A callback in it may be null, so the code below tests each
// one before calling it, and a sprite font draws nothing while the drawing callback it needs is
// unset.
FontSpriteSource g_fontSpriteSource;
// Fonts added at run time start anti-aliased, with glyph pages sized from
// 1024, until a script changes either: the font code's own defaults, and the
// page size is the one font_texture_page_size reads, 1024 before any change.
bool g_fontAddAntialias = true;
int32_t g_fontDynamicTextureSize = 1024;
constexpr uint32_t kFontMissingGlyph = 9647; // U+25AF
constexpr float kFontDegToRad = 0.017453292f;

FT_Library FontFreeTypeLibrary() {
    // Started on the first call and shared by the fonts from then on. A failed start is remembered
    // as null and not tried again; LoadFreeTypeFace turns that null into an invalid-library error.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

// 26.6 fixed point rounded up to whole pixels.
int32_t FontCeil26(FT_Pos v) {
    // Adding 63 before the shift rounds up: 64 gives 1 pixel, 65 gives 2, and -10 gives 0.
    return static_cast<int32_t>((v + 63) >> 6);
}

// GlyphQuad copies these as raw bytes into the vertex buffer, so the field order is the vertex
// layout itself and must not be changed on its own.
struct FontVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(FontVertex) == 24, "the textured vertex is 24 bytes");

// Truncation toward zero, held inside int32 (scales and alphas come from
// data files and scripts).
int32_t FontTrunc(float v) {
    // Not a number fails its own comparison and becomes 0. The limits are the largest float below
    // 2^31 and its negative; converting a float of 2^31 or more straight to int32 would be
    // undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483520.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Alpha goes into the top byte and replaces whatever the colour held there. An alpha of 0.5 gives
// 127.5, cut to 127 (0x7F); values outside 0 to 1 are held at 0 or 255.
uint32_t FontPackedColour(int32_t colour, float alpha) {
    int32_t a = FontTrunc(alpha * 255.0f);
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    return (static_cast<uint32_t>(colour) & 0xFFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

} // namespace

void Font_SetSpriteSource(const FontSpriteSource& source) {
    g_fontSpriteSource = source;
}
const FontSpriteSource& Font_GetSpriteSource() {
    return g_fontSpriteSource;
}
bool Font_SpriteExists(int32_t sprite) {
    FontSpriteInfo info;
    return g_fontSpriteSource.describe != nullptr && g_fontSpriteSource.describe(sprite, &info);
}

// Read once per font, by ConstructFreeType, which stores 3 or 0 in the font. Fonts made earlier
// keep the setting they were built with.
void Font_SetAddAntialias(bool on) {
    g_fontAddAntialias = on;
}
bool Font_GetAddAntialias() {
    return g_fontAddAntialias;
}
// Stored as given, even when out of range: Font_CacheTextureSize replaces a bad value when a font
// is built, while the getter still answers what was set.
void Font_SetDynamicTextureSize(int32_t size) {
    g_fontDynamicTextureSize = size;
}
int32_t Font_GetDynamicTextureSize() {
    return g_fontDynamicTextureSize;
}

// Halves the page side until it holds no more than four times the wanted cells by area. With size
// 1024, cell area 672, range 32 to 127 and 200 glyphs, 96 cells are wanted, so the limit is 384:
// 1024 holds 1560, 512 holds 390, 256 holds 97, and 256 is answered.
int32_t Font_CacheTextureSize(int32_t dynamicSize, int32_t cellArea, int32_t first, int32_t last,
                              int32_t glyphCount) {
    int64_t m = dynamicSize;
    // Below 1 the cache would be empty, past 16384 its CPU copy a block of
    // a gigabyte or more that no device takes: the default size stands in.
    if (m < 1 || m > 16384) m = 1024;
    if (cellArea < 1) cellArea = 1;
    // An empty or reversed range asks for the whole glyph list. The difference is taken in 64 bits
    // so that extreme ends cannot overflow, and the minimum below keeps the wanted count within
    // the glyphs there are.
    int64_t wanted = last - first > 0 ? int64_t{last} - first : glyphCount;
    wanted = std::min<int64_t>(wanted + 1, glyphCount);
    while (m > 1 && m * m / cellArea > 4 * wanted)
        m /= 2;
    return static_cast<int32_t>(m);
}

// Counts the values before the terminating zero; null counts as empty. The array must have that
// zero, as nothing else ends the loop.
int32_t Array32_CountToZero(const uint32_t* values) {
    int32_t n = 0;
    if (values == nullptr) return 0;
    while (values[n] != 0)
        ++n;
    return n;
}

// --- life cycle ------------------------------------------------------------------

CFontBX::CFontBX() {
    // Clear tests m_face and m_texture before it sets them, so the constructor relies on the
    // initial values given where those members are declared.
    Clear();
}

CFontBX::~CFontBX() {
    Clear();
    m_cache.slots.clear();
    m_cache.head = m_cache.tail = -1;
    m_cache.texture = -1;
}

// Gives back what the font owns (the face, the file bytes, its own texture) and restores the
// defaults. The Construct methods and LoadFromChunk start with it, so an object can be rebuilt in
// place, and one whose building fails early is left as an empty font.
void CFontBX::Clear() {
    m_faceName.clear();
    m_xScale = m_yScale = 1.0f;
    m_size = 12.0f;
    m_ascenderOffset = 0;
    m_bold = m_italic = false;
    m_first = 32;
    m_last = 128;
    m_border = 0.0f;
    m_sprite = -1;
    // The face reads from the file's bytes until it is done.
    if (m_face != nullptr) {
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
    m_fontFile.clear();
    m_glyphs.clear();
    m_glyphSlots.clear();
    m_cache.slots.clear();
    m_cache.head = m_cache.tail = -1;
    // For a FreeType font this is the same texture index as m_texture. It is only forgotten here
    // and freed once, through m_texture, on the next line.
    m_cache.texture = -1;
    if (m_texture >= 0) Texture_Free(m_texture);
    m_texture = -1;
    m_page = nullptr;
    m_pageOffset = 0;
    m_maxGlyphHeight = 0;
    m_charset = 0;
    m_antialias = 0;
    m_texWidth = m_texHeight = 0;
}

// Drops the texture but keeps the glyphs, the cache slots and the face, unlike Clear.
void CFontBX::FreeTexture() {
    if (m_texture >= 0) Texture_Free(m_texture);
    m_texture = -1;
    m_cache.texture = -1;
}

// Answers one of two kinds of value: a handle made from the page entry when the font lies on a
// texture page, otherwise the index of its own texture, which is -1 when it has none.
int64_t CFontBX::GetTexture() {
    TPageEntry* page = PageEntry();
    return page != nullptr ? TPE_Handle(page) : m_texture;
}

// Looks the page up on first use, from the offset LoadFromChunk stored, and keeps the result.
// Offset 0 means the font has no page. A lookup that finds nothing is tried again at the next
// call, since the offset stays.
TPageEntry* CFontBX::PageEntry() {
    if (m_page == nullptr && m_pageOffset != 0) {
        m_page = TPE_FromFileOffset(m_pageOffset);
        if (m_page != nullptr) {
            m_texWidth = m_page->width;
            m_texHeight = m_page->height;
        }
    }
    return m_page;
}

// FindGlyph searches by halves and needs this order. The sort is stable, so of two glyphs with one
// code the first listed stays in front and is the one found. m_glyphSlots is indexed like
// m_glyphs, so sorting has to come before the slots are assigned.
void CFontBX::SortGlyphs() {
    // Files list the glyphs in order already; only other lists are sorted.
    const auto byCode = [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; };
    if (!std::is_sorted(m_glyphs.begin(), m_glyphs.end(), byCode))
        std::stable_sort(m_glyphs.begin(), m_glyphs.end(), byCode);
}

// --- FONT entries --------------------------------------------------------------------

bool CFontBX::LoadFromChunk(const CDataImage& image, uint32_t entry, int32_t formatVersion) {
    // Fields are filled as they are read, so a failure part way leaves the ones already set; the
    // next Clear resets them.
    Clear();
    const bool v17 = formatVersion >= 17;
    // From version 17 on, an extra word, the ascender offset, stands before the glyph count. The
    // count and the glyph list therefore begin four bytes later than in older entries.
    const uint32_t fixedWords = v17 ? 12 : 11;
    if (!image.Record(entry, fixedWords * 4))
        return GameData_FailFile("FONT entry at %u lies outside the file", entry);
    uint32_t w[12] = {};
    for (uint32_t i = 0; i < fixedWords; ++i)
        image.U32(entry + 4 * i, w[i]);
    const char* face = nullptr;
    if (!image.Text(w[1], face)) return GameData_FailFile("FONT entry at %u: face name outside the file", entry);
    if (face != nullptr) m_faceName = face;
    // The sign bit tells two encodings apart: a fractional size is stored as a negated float, a
    // whole one as an integer. 0xC1480000 is -12.5 as a float and gives size 12.5; 0x0000000C
    // gives 12.
    if (v17 && (w[2] & 0x80000000u) != 0) {
        float f;
        std::memcpy(&f, &w[2], 4);
        m_size = -f;
    } else {
        m_size = static_cast<float>(static_cast<int32_t>(w[2]));
    }
    m_bold = w[3] != 0;
    m_italic = w[4] != 0;
    // One word packs three values: the first code in the low 16 bits, the charset in the next
    // byte, and the anti-aliasing level plus one in the top byte. 0x04010020 gives first 32,
    // charset 1 and level 3. A zero byte leaves the default that Clear set.
    const uint32_t range = w[5];
    m_first = range;
    if (((range >> 16) & 0xFF) != 0) m_charset = (range >> 16) & 0xFF;
    if ((range >> 24) != 0) m_antialias = static_cast<int32_t>(range >> 24) - 1;
    m_first &= 0xFFFFu;
    m_last = static_cast<int32_t>(w[6]);
    // The 22 bytes of the page entry are checked now because PageEntry only turns the offset into
    // an entry later, when the font is first used.
    if (w[7] != 0) {
        if (!image.Record(w[7], 22)) return GameData_FailFile("FONT entry at %u: its page entry lies outside the file", entry);
        m_pageOffset = w[7];
    }
    std::memcpy(&m_xScale, &w[8], 4);
    std::memcpy(&m_yScale, &w[9], 4);
    m_ascenderOffset = v17 ? static_cast<int32_t>(w[10]) : 0;
    const uint32_t count = v17 ? w[11] : w[10];
    // Computed in 64 bits so that a large offset or count cannot wrap round and pass the check.
    // The check also has to precede the reserve, or a damaged count could ask for a huge block of
    // memory.
    const uint64_t listAt = uint64_t{entry} + fixedWords * 4;
    if (!image.Contains(listAt, uint64_t{count} * 4))
        return GameData_FailFile("FONT entry at %u: %u glyphs run past the file", entry, count);
    m_glyphs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        image.U32(listAt + 4 * i, at);
        if (!image.Record(at, 16)) return GameData_FailFile("FONT entry at %u: glyph %u outside the file", entry, i);
        const uint8_t* p = image.data + at;
        // Puts each value together from two bytes, low byte first, so the record needs no
        // alignment in the file.
        auto i16 = [p](int o) { return static_cast<int16_t>(p[o] | (p[o + 1] << 8)); };
        // Taken as unsigned: 0xFFFF means 65535 entries, not -1. Each entry is two 16-bit values,
        // hence the four bytes per entry in the check and the doubled size of the table below.
        const auto kerningCount = static_cast<uint16_t>(i16(14));
        if (!image.Contains(uint64_t{at} + 16, uint64_t{kerningCount} * 4))
            return GameData_FailFile("FONT entry at %u: kerning of glyph %u outside the file", entry, i);
        // Made in its place in the reserved table.
        FontGlyph& g = m_glyphs.emplace_back();
        g.code = static_cast<uint16_t>(i16(0));
        g.x = i16(2), g.y = i16(4), g.width = i16(6), g.height = i16(8), g.advance = i16(10), g.offset = i16(12);
        g.kerningCount = kerningCount;
        if (kerningCount != 0) {
            g.kerning.resize(2u * kerningCount);
            for (uint32_t k = 0; k < 2u * kerningCount; ++k)
                g.kerning[k] = static_cast<int16_t>(p[16 + 2 * k] | (p[17 + 2 * k] << 8));
        }
        m_maxGlyphHeight = std::max<int32_t>(m_maxGlyphHeight, g.height);
    }
    // The file's table is sorted already; sorting again keeps the binary
    // search sound for a file that is not.
    SortGlyphs();
    return true;
}

// --- sprite fonts ---------------------------------------------------------------------

void CFontBX::ConstructFromSprite(int32_t sprite, const char* characters, bool proportional, int32_t separation) {
    // When the sprite is missing or has no frames, the method returns with the font just cleared
    // and m_sprite at -1, so it does not count as a sprite font.
    Clear();
    FontSpriteInfo info;
    if (g_fontSpriteSource.describe == nullptr || !g_fontSpriteSource.describe(sprite, &info) ||
        info.frameCount <= 0)
        return;
    std::vector<uint32_t> codes;
    bool hasSpace = false;
    for (const char* p = characters != nullptr ? characters : ""; *p != 0;) {
        const uint32_t c = UTF8_Decode(&p);
        if (c == 0) break;
        hasSpace = hasSpace || c == 32;
        codes.push_back(c);
    }
    // The shorter list decides: 12 characters over 10 frames make 10 glyphs, and frames past the
    // last character get none.
    int32_t n = std::min<int32_t>(info.frameCount, static_cast<int32_t>(codes.size()));
    const bool appendSpace = !hasSpace;
    int32_t widest = 0;
    for (int32_t i = 0; i < n; ++i) {
        FontGlyph g;
        g.code = static_cast<uint16_t>(codes[static_cast<size_t>(i)]);
        // In a sprite font the width field holds the frame number, not a width. The line drawers
        // pass it on as the frame to draw.
        g.width = static_cast<int16_t>(i);
        g.height = static_cast<int16_t>(info.height);
        int32_t left = 0, right = info.width;
        // Proportional fonts use the frame's reported extent instead of the full sprite width. An
        // extent of 3 to 11 with separation 2 gives advance 10 and offset -3, which pulls the
        // image back to the pen; a full 16-pixel frame gives advance 18 and offset 0.
        if (proportional && g_fontSpriteSource.frameExtent != nullptr) {
            int32_t l = 0, r = 0;
            if (g_fontSpriteSource.frameExtent(sprite, i, &l, &r)) left = l, right = r;
        }
        g.advance = static_cast<int16_t>(std::clamp<int64_t>(int64_t{separation} + right - left, -0x8000, 0x7FFF));
        g.offset = static_cast<int16_t>(std::clamp<int64_t>(-int64_t{left}, -0x8000, 0x7FFF));
        if (g.code != 32) widest = std::max<int32_t>(widest, g.advance);
        m_glyphs.push_back(std::move(g));
    }
    // A string without a space gets one as wide as the largest advance of the other glyphs. Its
    // frame number is one past the last frame used, which does no harm because the line drawers
    // skip code 32 and only move the pen.
    if (appendSpace) {
        FontGlyph space;
        space.code = 32;
        space.width = static_cast<int16_t>(n);
        space.height = static_cast<int16_t>(info.height);
        space.advance = static_cast<int16_t>(widest);
        m_glyphs.push_back(std::move(space));
        ++n;
    }
    SortGlyphs();
    m_first = m_glyphs.empty() ? 0 : m_glyphs.front().code;
    // This is the first code plus the number of glyphs, not the highest code: "ABC" with its added
    // space gives first 32 and last 36. Lookups go by the glyph list, not by this range.
    m_last = static_cast<int32_t>(m_first) + n;
    m_maxGlyphHeight = info.height;
    m_sprite = sprite;
}

// --- built-in debug font -------------------------------------------------------------

void CFontBX::ConstructDebugFont(const std::vector<FontGlyph>& glyphs, int32_t first, int32_t last,
                                 int32_t texture, bool version2) {
    // The font takes over the texture handed in: it ends up in m_texture, which Clear frees.
    Clear();
    if (version2) {
        m_size = 11.0f;
        m_bold = true;
        m_charset = 1;
        m_antialias = 2;
    } else {
        m_faceName = "debug";
        m_size = 10.0f;
        m_antialias = 3;
        // GlyphQuad widens every quad and its texture area by this much on each side; Clear has
        // set it to 0 for the other variant.
        m_border = 0.5f;
    }
    m_first = static_cast<uint32_t>(first);
    m_last = last;
    m_glyphs = glyphs;
    SortGlyphs();
    for (const FontGlyph& g : m_glyphs)
        m_maxGlyphHeight = std::max<int32_t>(m_maxGlyphHeight, g.height);
    m_texture = texture;
    if (const TextureEntry* e = Texture_GetEntry(texture)) {
        m_texWidth = e->width;
        m_texHeight = e->height;
    }
}

// --- FreeType fonts ----------------------------------------------------------------

void CFontBX::ConstructFreeType(const char* fileName, float size, bool bold, bool italic, int32_t first,
                                int32_t last) {
    Clear();
    m_faceName = fileName != nullptr ? fileName : "";
    m_bold = bold;
    m_italic = italic;
    m_size = size;
    m_charset = 0;
    // For a FreeType font the range only helps to size the glyph cache. LoadFreeTypeFace lists all
    // the characters of the face that load, whatever the range says.
    m_first = static_cast<uint32_t>(std::max(0, first));
    m_last = std::min(last, 255);
    m_antialias = g_fontAddAntialias ? 3 : 0;
    LoadFreeTypeFace();
    // The glyph cache normally supplies the texture. This is the other way to one, taken when
    // loading the face left m_texture at -1.
    if (m_texture < 0) CreateAlphaTexture();
}

void CFontBX::CreateAlphaTexture() {
    FreeTexture();
    if (m_sprite >= 0 || m_faceName.empty()) return;
    // The mask needs one byte per pixel; a shorter one would be read past its end, so no texture
    // is made from it.
    if (m_alphaMap.size() < static_cast<size_t>(std::max(0, m_texWidth)) * static_cast<size_t>(std::max(0, m_texHeight)))
        return;
    m_texture = Texture_CreateFromAlphaMask(m_texWidth, m_texHeight, m_alphaMap.empty() ? nullptr : m_alphaMap.data());
}

bool CFontBX::LoadFreeTypeFace() {
    std::string bytes;
    // The save area is tried first, so a font file there takes precedence over one of the same
    // name in the bundle.
    if (!LoadSave_ReadSaveFile(m_faceName.c_str(), bytes) && !LoadSave_ReadBundleFile(m_faceName.c_str(), bytes)) {
        g_ReleaseConsole->Output("FreeType :: unable to find font file %s\n", m_faceName.c_str());
        return false;
    }
    // FT_New_Memory_Face does not copy the data. The face keeps reading from m_fontFile, which
    // must stay unchanged until FT_Done_Face has run.
    m_fontFile.assign(bytes.begin(), bytes.end());
    FT_Library library = FontFreeTypeLibrary();
    FT_Face face = nullptr;
    FT_Error err = library == nullptr ? FT_Err_Invalid_Library_Handle
                                      : FT_New_Memory_Face(library, m_fontFile.data(),
                                                           static_cast<FT_Long>(m_fontFile.size()), 0, &face);
    if (err != 0) {
        g_ReleaseConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n",
                                 static_cast<unsigned>(err), err, m_faceName.c_str());
        m_fontFile.clear();
        return false;
    }
    // Stored before the steps that may still fail, so that after an early return below Clear can
    // still release the face, and then its bytes.
    m_face = face;
    // FreeType takes a size below one point as one point and refuses those
    // from 65,536 points on; only a size that has no 26.6 value at all (not
    // a number, or past the range of its integer) is refused here, with the
    // error FreeType gives the largest.
    const float height26 = m_size * 64.0f;
    // A width of 0 means the same as the height. The size is in points at 96 dots per inch: 12
    // points become 768 in 26.6 units and render at 16 pixels.
    err = std::fabs(height26) < 0x1p62f ? FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(height26), 96, 96)
                                        : FT_Err_Invalid_Pixel_Size;
    if (err != 0) {
        g_ReleaseConsole->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n",
                                 static_cast<unsigned>(err), err);
        return false;
    }
    err = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (err != 0) {
        g_ReleaseConsole->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                                 static_cast<unsigned>(err), err);
        return false;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    // Added before the character loop, which may meet code 32 again. The stable sort keeps this
    // entry ahead of that one, so lookups find it.
    FontGlyph space;
    space.code = 32;
    space.charIndex = FT_Get_Char_Index(face, 32);
    if (space.charIndex != 0 && FT_Load_Glyph(face, space.charIndex, FT_LOAD_DEFAULT) == 0)
        space.advance = static_cast<int16_t>(FontCeil26(face->glyph->metrics.horiAdvance));
    space.charIndex = 0; // made by hand: nothing to render
    m_glyphs.push_back(space);
    const int32_t cellHeight = std::max(1, FontCeil26(metrics.height));
    FT_UInt index = 0;
    // Walks the whole character map; a glyph index of 0 marks its end. Glyphs are loaded here for
    // their metrics alone and rendered later, when GetGlyph first needs them.
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
        const FT_Glyph_Metrics& gm = face->glyph->metrics;
        FontGlyph g;
        g.code = static_cast<uint16_t>(code);
        // A position of -1, -1 means not in the cache. GetGlyph tests for it, and CacheInsert
        // restores it on eviction.
        g.x = g.y = -1;
        // The height below runs from the top of the cell to the glyph's lower edge, not just over
        // its ink. With an ascender of 19 pixels, a glyph 10 high that rises 10 above the baseline
        // gets height 19.
        g.width = static_cast<int16_t>(std::clamp(FontCeil26(gm.width), 0, 0x7FFF));
        // Glyph quads start at the cell's top; a glyph taller than the cell
        // would sample the next cell, so it is cut at the cell's height.
        g.height = static_cast<int16_t>(std::clamp(FontCeil26(metrics.ascender + gm.height - gm.horiBearingY), 0,
                                                   cellHeight));
        g.advance = static_cast<int16_t>(std::clamp(FontCeil26(gm.horiAdvance), -0x8000, 0x7FFF));
        g.offset = static_cast<int16_t>(std::clamp(FontCeil26(gm.horiBearingX), -0x8000, 0x7FFF));
        g.charIndex = index;
        m_glyphs.push_back(std::move(g));
    }
    SortGlyphs();
    m_maxGlyphHeight = cellHeight;
    const int32_t cellWidth = std::max(1, FontCeil26(metrics.max_advance));
    const int32_t glyphCount = static_cast<int32_t>(m_glyphs.size());
    const int32_t size = Font_CacheTextureSize(g_fontDynamicTextureSize, (cellWidth + 4) * (cellHeight + 4),
                                               static_cast<int32_t>(m_first), m_last, glyphCount);
    // The same count that Font_CacheTextureSize works out for itself. The two must stay alike, or
    // the page would be sized for a different number of cells than are laid out on it.
    int32_t wanted = m_last - static_cast<int32_t>(m_first) > 0 ? m_last - static_cast<int32_t>(m_first) : glyphCount;
    wanted = std::min(wanted + 1, glyphCount);
    InitCache(size, wanted);
    // One entry per glyph in the sorted order, -1 for no cell. Reordering m_glyphs after this
    // point would break the link between glyphs and slots.
    m_glyphSlots.assign(m_glyphs.size(), -1);
    // From here on m_texture owns the cache's page.
    m_texture = m_cache.texture;
    m_border = 0.0f;
    return true;
}

// Lays out the page as a grid of equal cells and links them in a list from head to tail. Cells are
// as large as the face's largest advance and line height, so any glyph can take any cell.
void CFontBX::InitCache(int32_t size, int32_t wanted) {
    const FT_Size_Metrics& metrics = m_face->size->metrics;
    GlyphCache& c = m_cache;
    c.gapX = c.gapY = 2;
    c.cellWidth = std::max(1, FontCeil26(metrics.max_advance));
    c.cellHeight = std::max(1, FontCeil26(metrics.height));
    c.width = c.height = size;
    // Rows times columns that fit, with a 2-pixel gap. A 256 page with cells 20 by 24 has 9 rows
    // of 11, so 99 cells, and a wanted 96 all fit. At least one slot is made even when a cell is
    // larger than the page; CacheInsert then clips to the texture.
    const int64_t fit = int64_t{std::max(0, (size - 4) / (c.cellHeight + 2))} * std::max(0, (size - 4) / (c.cellWidth + 2));
    const int32_t count = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(wanted, fit)));
    // White with zero alpha. Filtering at a glyph's edge then blends alpha alone and brings in no
    // dark fringe.
    std::vector<uint32_t> clear(static_cast<size_t>(size) * static_cast<size_t>(size), 0x00FFFFFFu);
    c.texture = Texture_CreateFromPixels(clear.data(), size, size, size * size * 4);
    c.slots.assign(static_cast<size_t>(count), GlyphCacheSlot{});
    int32_t x = 2, y = 2;
    for (int32_t i = 0; i < count; ++i) {
        GlyphCacheSlot& s = c.slots[static_cast<size_t>(i)];
        s.x = x, s.y = y;
        s.prev = i - 1;
        s.next = i + 1 < count ? i + 1 : -1;
        x += c.cellWidth + c.gapX;
        // Starts a new row when the next cell would cross the right edge. With page 256 and cell
        // width 20 the last allowed x is 236, so the eleventh cell at 222 still fits and the next
        // one wraps.
        if (c.width - c.cellWidth < x) {
            x = 2;
            y += c.cellHeight + c.gapY;
        }
    }
    c.head = 0;
    c.tail = count - 1;
}

// Takes the cell at the list's tail, evicts its glyph, then renders the new one and uploads it.
// Only insertion moves a slot to the head; GetGlyph just stamps the frame, so once all cells are
// full they are reused in the order they were filled.
void CFontBX::CacheInsert(int32_t glyphIndex) {
    GlyphCache& c = m_cache;
    if (c.slots.empty()) return;
    const int32_t si = c.tail;
    GlyphCacheSlot& s = c.slots[static_cast<size_t>(si)];
    // Move to the head.
    if (si != c.head) {
        c.tail = s.prev;
        c.slots[static_cast<size_t>(s.prev)].next = -1;
        s.prev = -1;
        s.next = c.head;
        c.slots[static_cast<size_t>(c.head)].prev = si;
        c.head = si;
    }
    const uint64_t frame = VertexBuilder_FrameNumber();
    // A negative glyph marks a cell not yet used. A glyph last used in another frame is evicted
    // without a flush.
    if (s.glyph >= 0) {
        if (s.lastUsedFrame == frame) {
            // Quads already queued still sample this cell.
            VertexBuilder_Flush();
            ++c.evictionFlushes;
        }
        FontGlyph& old = m_glyphs[static_cast<size_t>(s.glyph)];
        // Sends the evicted glyph back through CacheInsert at its next lookup. Without this it
        // would go on sampling a cell that now shows another character.
        old.x = old.y = -1;
        m_glyphSlots[static_cast<size_t>(s.glyph)] = -1;
    }
    s.glyph = glyphIndex;
    FontGlyph& g = m_glyphs[static_cast<size_t>(glyphIndex)];
    g.x = static_cast<int16_t>(s.x);
    g.y = static_cast<int16_t>(s.y);
    m_glyphSlots[static_cast<size_t>(glyphIndex)] = si;

    GRTexture* t = Texture_GetTexture(c.texture);
    // The glyph already has its cell at this point; without a CPU copy of the right size it keeps
    // the cell, but nothing is rendered or uploaded.
    if (t == nullptr || t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) return;
    const int32_t pitch = t->width * 4;
    auto at = [&](int32_t px, int32_t py) { return &t->pixels[static_cast<size_t>(py) * pitch + static_cast<size_t>(px) * 4]; };
    const int32_t cw = std::min(c.cellWidth, t->width - s.x), ch = std::min(c.cellHeight, t->height - s.y);
    // The whole cell is blanked first, since a smaller glyph would otherwise leave parts of the
    // previous one showing around it.
    for (int32_t row = 0; row < ch; ++row)
        for (int32_t col = 0; col < cw; ++col) {
            uint8_t* p = at(s.x + col, s.y + row);
            p[0] = p[1] = p[2] = 255;
            p[3] = 0;
        }
    // Character index 0, as the handmade space has, leaves the cell blank, and so does a glyph
    // that fails to load or render.
    if (g.charIndex != 0 && FT_Load_Glyph(m_face, g.charIndex, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(m_face->glyph, m_antialias != 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& bm = m_face->glyph->bitmap;
        // Rows between the cell's top and the bitmap's first row, so that glyphs share a baseline.
        // An ascender of 19 pixels and a bearing of 10 put the bitmap 9 rows down.
        const int32_t top =
            std::max(0, FontCeil26(m_face->size->metrics.ascender - m_face->glyph->metrics.horiBearingY));
        // The copy stops at the cell's edges: a bitmap reaching past them
        // would overwrite the neighbouring cells' glyphs, or run off the texture.
        const int32_t rows = std::min<int32_t>(static_cast<int32_t>(bm.rows), ch - top);
        const int32_t cols = std::min<int32_t>(static_cast<int32_t>(bm.width), cw);
        const int32_t bmPitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bmPitch;
            for (int32_t col = 0; col < cols; ++col) {
                int32_t coverage;
                // Brings each bitmap format to a coverage of 0 to 255: two-bit values times 85,
                // four-bit values times 17. One-bit rows start at the high bit, so column 10 is
                // mask 0x20 of byte 1. An unknown format gives -1 and leaves the row blank.
                switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_MONO: coverage = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0; break;
                case FT_PIXEL_MODE_GRAY2: coverage = ((src[col >> 2] >> (6 - 2 * (col & 3))) & 3) * 85; break;
                case FT_PIXEL_MODE_GRAY4: coverage = ((src[col >> 1] >> (4 - 4 * (col & 1))) & 15) * 17; break;
                case FT_PIXEL_MODE_GRAY:
                case FT_PIXEL_MODE_LCD:
                case FT_PIXEL_MODE_LCD_V: coverage = src[col]; break;
                default: coverage = -1; break;
                }
                if (coverage < 0) break;
                // Only alpha is written. The colour stays white, so the vertex colour alone
                // decides how the text is tinted.
                at(s.x + col, s.y + top + r)[3] = static_cast<uint8_t>(coverage);
            }
        }
    }
    // The upload covers the cell rather than just the bitmap, so the blanked pixels reach the
    // device as well.
    Texture_UpdateRegion(t, s.x, s.y, c.cellWidth, c.cellHeight);
}

// --- lookup and measuring ---------------------------------------------------------------

int32_t CFontBX::FindGlyph(uint32_t codePoint) const {
    if (codePoint > 0xFFFF) return -1;
    auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), codePoint,
                               [](const FontGlyph& g, uint32_t code) { return g.code < code; });
    if (it == m_glyphs.end() || it->code != codePoint) return -1;
    return static_cast<int32_t>(it - m_glyphs.begin());
}

// An unknown code falls back to the missing-glyph box, and to null when the font lacks that too.
// The answer points into m_glyphs, and a later call may evict the glyph and reset its position, so
// it should be used before the next lookup.
const FontGlyph* CFontBX::GetGlyph(uint32_t codePoint) {
    int32_t i = FindGlyph(codePoint);
    if (i < 0) i = FindGlyph(kFontMissingGlyph);
    if (i < 0) return nullptr;
    if (m_face != nullptr && !m_cache.slots.empty()) {
        FontGlyph& g = m_glyphs[static_cast<size_t>(i)];
        if (g.x == -1 && g.y == -1) CacheInsert(i);
        // Measuring comes through here as well and counts as use in this frame. The stamp is what
        // tells CacheInsert whether a flush is needed before the cell is overwritten.
        const int32_t slot = m_glyphSlots[static_cast<size_t>(i)];
        if (slot >= 0) m_cache.slots[static_cast<size_t>(slot)].lastUsedFrame = VertexBuilder_FrameNumber();
    }
    return &m_glyphs[static_cast<size_t>(i)];
}

// In the font's own units, without m_xScale, which TextWidth does apply.
int32_t CFontBX::GetAdvance(uint32_t codePoint) {
    const FontGlyph* g = GetGlyph(codePoint);
    return g != nullptr ? g->advance : 0;
}

int32_t CFontBX::TextWidth(const uint32_t* text) {
    int32_t w = 0;
    if (text == nullptr) return 0;
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        const float advance = g != nullptr ? static_cast<float>(g->advance) : 0.0f;
        // Cut to whole pixels after every glyph, not once at the end. Three advances of 7 at scale
        // 1.5 give 10, 20 and 30, where a single multiplication would give 31.
        w = FontTrunc(advance * m_xScale + static_cast<float>(w));
    }
    return w;
}

int32_t CFontBX::GetHeight() const {
    return FontTrunc(static_cast<float>(m_maxGlyphHeight) * m_yScale);
}

// --- drawing ----------------------------------------------------------------------------

struct CFontBX::Sheet {
    GRTexture* texture = nullptr;
    // Reciprocals of the texture's size, which turn texel positions into the 0 to 1 range of
    // texture coordinates.
    float texelW = 1.0f, texelH = 1.0f;
    // Where the font's image begins on a shared texture page. It stays 0 for a font with its own
    // texture, whose glyph positions already count from the corner.
    float originX = 0.0f, originY = 0.0f;
};

bool CFontBX::GetSheet(Sheet& sheet) {
    // Called for its effect: m_page is null until the first lookup, and the next line would
    // otherwise pick m_texture for a font that lies on a page.
    PageEntry();
    const int index = m_page != nullptr ? m_page->texture : m_texture;
    TextureEntry* e = Texture_GetEntry(index);
    if (e == nullptr || e->object == nullptr) return false;
    sheet.texture = e->object;
    sheet.texelW = e->recipWidth;
    sheet.texelH = e->recipHeight;
    if (m_page != nullptr) sheet.originX = m_page->x, sheet.originY = m_page->y;
    return true;
}

// One glyph quad whose pen origin is (penX, penY); (c, s) turn the glyph's
// axes (c = 1, s = 0 unrotated).
void CFontBX::GlyphQuad(const Sheet& sheet, const FontGlyph& g, float penX, float penY, float xScale, float yScale,
                        float s, float c, const uint32_t colours[4]) {
    // Six vertices of 24 bytes, the size of FontVertex. When no room is given, the glyph is left
    // out.
    auto* v = static_cast<FontVertex*>(VertexBuilder_AllocVerts(pr_trianglelist, sheet.texture, 24, 6));
    if (v == nullptr) return;
    const float b = m_border;
    const float w = g.width * xScale, h = g.height * yScale;
    // Corner offsets along the glyph's own axes, pushed out by the border.
    auto corner = [&](float ax, float ay) {
        return std::array<float, 2>{penX + ax * c + ay * s, penY - ax * s + ay * c};
    };
    // Screen y grows downwards, so positive angles turn anticlockwise: at 90 degrees (c = 0, s =
    // 1) the point (w, 0) lands at (penX, penY - w) and the line runs upwards.
    const auto tl = corner(-b, -b), tr = corner(w + b, -b), br = corner(w + b, h + b), bl = corner(-b, h + b);
    const float u0 = (sheet.originX + g.x - b) * sheet.texelW, u1 = (sheet.originX + g.x + g.width + b) * sheet.texelW;
    const float v0 = (sheet.originY + g.y - b) * sheet.texelH, v1 = (sheet.originY + g.y + g.height + b) * sheet.texelH;
    const float z = GR_GetDrawDepth();
    // Two triangles sharing the diagonal from top left to bottom right. The colours are in the
    // order top left, top right, bottom right, bottom left.
    const FontVertex out[6] = {{u0, v0, colours[0], tl[0], tl[1], z}, {u1, v0, colours[1], tr[0], tr[1], z},
                               {u1, v1, colours[2], br[0], br[1], z}, {u1, v1, colours[2], br[0], br[1], z},
                               {u0, v1, colours[3], bl[0], bl[1], z}, {u0, v0, colours[0], tl[0], tl[1], z}};
    std::memcpy(static_cast<void*>(v), out, sizeof out);
}

void CFontBX::DrawLine(float x, float y, const uint32_t* text, int32_t colour, float alpha) {
    DrawLineTransformed(x, y, text, m_xScale, m_yScale, 0.0f, colour, alpha);
}

void CFontBX::DrawLineTransformed(float x, float y, const uint32_t* text, float xScale, float yScale, float angle,
                                  int32_t colour, float alpha) {
    if (text == nullptr) return;
    float s = 0.0f, c = 1.0f;
    // Angles this close to zero keep s = 0 and c = 1 exactly, so upright text has no rounding from
    // sine and cosine.
    const bool rotated = std::fabs(angle) >= 0.001f;
    if (rotated) {
        const float a = angle * kFontDegToRad;
        s = std::sin(a);
        c = std::cos(a);
        // Moves the line along its own upward axis: at 90 degrees the ascender offset shifts x, at
        // 0 degrees it shifts y.
        x -= s * yScale * static_cast<float>(m_ascenderOffset);
        y -= c * yScale * static_cast<float>(m_ascenderOffset);
    } else {
        y -= static_cast<float>(m_ascenderOffset) * yScale;
    }
    if (m_sprite >= 0) {
        if (g_fontSpriteSource.drawExt == nullptr || !Font_SpriteExists(m_sprite)) return;
        for (; *text != 0; ++text) {
            const FontGlyph* g = GetGlyph(*text);
            if (g == nullptr) continue;
            const float off = g->offset * xScale;
            // A space draws nothing but still moves the pen below. A character with no glyph at
            // all does neither.
            if (g->code != 32)
                g_fontSpriteSource.drawExt(m_sprite, g->width, x + off * c, y - off * s, xScale, yScale,
                                           rotated ? angle : 0.0f, colour, alpha);
            x += g->advance * xScale * c;
            y -= g->advance * xScale * s;
        }
        return;
    }
    Sheet sheet;
    if (!GetSheet(sheet)) return;
    const uint32_t packed = FontPackedColour(colour, alpha);
    uint32_t colours[4] = {packed, packed, packed, packed};
    // Writes the corner's number into bits 0 and 16 of its colour: none for corner 0, bit 0 for 1,
    // bit 16 for 2, both for 3. This costs those two colour channels their lowest bit.
    if (Draw_Flags().cornerId) {
        colours[0] &= ~0x10001u;
        colours[1] = (colours[1] & ~0x10000u) | 1u;
        colours[2] = (colours[2] & ~1u) | 0x10000u;
        colours[3] |= 0x10001u;
    }
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (g == nullptr) continue;
        const float off = g->offset * xScale;
        GlyphQuad(sheet, *g, x + off * c, y - off * s, xScale, yScale, s, c, colours);
        // The pen keeps its fractions here, while TextWidth cuts them per glyph, so a drawn line
        // can end slightly past its measured width.
        x += g->advance * xScale * c;
        y -= g->advance * xScale * s;
    }
}

// The four colours belong to the corners of the whole line: c1 top left, c2 top right, c3 bottom
// right, c4 bottom left. Each glyph gets the blend for its share of the width, so neighbouring
// glyphs meet in the same colour.
void CFontBX::DrawLineColour(float x, float y, const uint32_t* text, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                             float alpha) {
    if (text == nullptr) return;
    const float width = static_cast<float>(TextWidth(text));
    // A line of no width spreads no gradient: its glyphs take the start
    // colours, where dividing by the width would merge by no number.
    const float W = width != 0.0f ? width : 1.0f;
    y -= static_cast<float>(m_ascenderOffset) * m_yScale;
    Sheet sheet;
    const bool haveSheet = m_sprite < 0 && GetSheet(sheet);
    float pen = 0.0f;
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (g == nullptr) continue;
        const float e = pen + g->advance * m_xScale;
        // With a width of 40, a glyph whose pen runs from 10 to 20 takes the blends at 0.25 and
        // 0.5.
        const int32_t tl = Colour_Merge(c1, c2, pen / W), tr = Colour_Merge(c1, c2, e / W);
        const int32_t br = Colour_Merge(c4, c3, e / W), bl = Colour_Merge(c4, c3, pen / W);
        const float gx = x + pen + g->offset * m_xScale;
        if (m_sprite >= 0) {
            FontSpriteInfo info;
            if (g->code != 32 && g_fontSpriteSource.drawGeneral != nullptr &&
                g_fontSpriteSource.describe != nullptr && g_fontSpriteSource.describe(m_sprite, &info))
                g_fontSpriteSource.drawGeneral(m_sprite, g->width, 0, 0, static_cast<float>(info.width),
                                               static_cast<float>(info.height), gx, y, m_xScale, m_yScale, 0.0f, tl,
                                               tr, br, bl, alpha);
        } else if (haveSheet) {
            // On a page, the glyph position counts from the page entry's own corner and
            // TPE_DrawGeneral is given the entry; otherwise it counts from the corner of the
            // font's texture.
            if (m_page != nullptr)
                TPE_DrawGeneral(m_page, g->x, g->y, g->width, g->height, gx, y, m_xScale, m_yScale, 0.0f,
                                static_cast<uint32_t>(tl), static_cast<uint32_t>(tr), static_cast<uint32_t>(br),
                                static_cast<uint32_t>(bl), alpha);
            else
                Texture_DrawGeneral(m_texture, g->x, g->y, g->width, g->height, gx, y, m_xScale, m_yScale, 0.0f,
                                    static_cast<uint32_t>(tl), static_cast<uint32_t>(tr), static_cast<uint32_t>(br),
                                    static_cast<uint32_t>(bl), alpha);
        }
        pen = e;
    }
}

void CFontBX::DrawLineTransformedColour(float x, float y, const uint32_t* text, float xScale, float yScale,
                                        float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha) {
    if (text == nullptr) return;
    const float width = static_cast<float>(TextWidth(text));
    const float W = width != 0.0f ? width : 1.0f;
    // The page and texture drawers below are given this angle in radians, while the sprite
    // callback receives the original degrees.
    const float a = angle * kFontDegToRad;
    const float s = std::sin(a), c = std::cos(a);
    x -= s * yScale * static_cast<float>(m_ascenderOffset);
    y -= c * yScale * static_cast<float>(m_ascenderOffset);
    Sheet sheet;
    const bool haveSheet = m_sprite < 0 && GetSheet(sheet);
    int32_t pen = 0;
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (g == nullptr) continue;
        // Follows TextWidth exactly, with m_xScale and the same cut per glyph, so the last glyph
        // ends at a blend of 1. The xScale argument moves and sizes the glyphs but leaves the
        // gradient's proportions alone.
        const int32_t next = FontTrunc(g->advance * m_xScale + static_cast<float>(pen));
        const float sf = static_cast<float>(pen), ef = static_cast<float>(next);
        const int32_t tl = Colour_Merge(c1, c2, sf / W), tr = Colour_Merge(c1, c2, ef / W);
        const int32_t br = Colour_Merge(c4, c3, ef / W), bl = Colour_Merge(c4, c3, sf / W);
        const float off = g->offset * xScale;
        const float gx = x + off * c, gy = y - off * s;
        if (m_sprite >= 0) {
            FontSpriteInfo info;
            if (g->code != 32 && g_fontSpriteSource.drawGeneral != nullptr &&
                g_fontSpriteSource.describe != nullptr && g_fontSpriteSource.describe(m_sprite, &info))
                g_fontSpriteSource.drawGeneral(m_sprite, g->width, 0, 0, static_cast<float>(info.width),
                                               static_cast<float>(info.height), gx, gy, xScale, yScale, angle, tl, tr,
                                               br, bl, alpha);
        } else if (haveSheet) {
            if (m_page != nullptr)
                TPE_DrawGeneral(m_page, g->x, g->y, g->width, g->height, gx, gy, xScale, yScale, a,
                                static_cast<uint32_t>(tl), static_cast<uint32_t>(tr), static_cast<uint32_t>(br),
                                static_cast<uint32_t>(bl), alpha);
            else
                Texture_DrawGeneral(m_texture, g->x, g->y, g->width, g->height, gx, gy, xScale, yScale, a,
                                    static_cast<uint32_t>(tl), static_cast<uint32_t>(tr), static_cast<uint32_t>(br),
                                    static_cast<uint32_t>(bl), alpha);
        }
        x += g->advance * xScale * c;
        y -= g->advance * xScale * s;
        pen = next;
    }
}
