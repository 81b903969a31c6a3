// The font object: a table of glyphs sorted by code point and the texture
// that holds their images. Fonts come from the data file's FONT entries (a
// glyph sheet on a texture page), from the frames of a sprite, from a
// TrueType/OpenType file rasterised through FreeType into a glyph cache
// texture on first use, and from the two built-in default fonts.
//
// What must stay true: a FONT entry is read only through the checked image
// (every glyph record and kerning list lies inside the file, or the load
// fails with a message); glyph codes are 16-bit, so a code point above
// U+FFFF never matches and falls back to U+25AF; widths are summed with
// truncation per glyph so measuring and drawing agree to the pixel; the
// glyph cache flushes the vertex batch before it overwrites a cell that a
// quad of the current frame still samples. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CDataImage;
struct TPageEntry;
struct FT_FaceRec_;

struct FontGlyph {
    uint16_t code = 0;
    int16_t x = 0, y = 0;       // in the sheet; -1, -1 for a FreeType glyph not cached
    int16_t width = 0;          // a sprite font's frame index
    int16_t height = 0;
    int16_t advance = 0;
    int16_t offset = 0;
    uint16_t kerningCount = 0;
    uint32_t charIndex = 0;     // FreeType glyph index (FreeType fonts only)
    std::vector<int16_t> kerning; // pairs {other code, amount}; carried, never applied
};

// What sprite fonts need of a sprite. The sprite store installs it; until
// then (and for an index it does not know) there is no such sprite.
struct FontSpriteInfo {
    int32_t frameCount = 0;
    int32_t width = 0, height = 0;
};
struct FontSpriteSource {
    bool (*describe)(int32_t sprite, FontSpriteInfo* out) = nullptr;
    // Horizontal extent of a frame: the page entry's target rectangle for a
    // bitmap sprite with page entries, else the frame's used rectangle.
    bool (*frameExtent)(int32_t sprite, int32_t frame, int32_t* left, int32_t* right) = nullptr;
    void (*drawExt)(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                    int32_t colour, float alpha) = nullptr;
    void (*drawGeneral)(int32_t sprite, int32_t frame, float left, float top, float width, float height, float x,
                        float y, float xScale, float yScale, float angle, int32_t c1, int32_t c2, int32_t c3,
                        int32_t c4, float alpha) = nullptr;
};
void Font_SetSpriteSource(const FontSpriteSource& source);
const FontSpriteSource& Font_GetSpriteSource();
bool Font_SpriteExists(int32_t sprite);

// Run-time settings for fonts added later (font_add_enable_aa,
// font_set_dynamic_texture_size).
void Font_SetAddAntialias(bool on);
bool Font_GetAddAntialias();
void Font_SetDynamicTextureSize(int32_t size);
int32_t Font_GetDynamicTextureSize();

// The glyph cache's texture size: halved from the dynamic size while the
// texture holds more than four times the cells wanted.
int32_t Font_CacheTextureSize(int32_t dynamicSize, int32_t cellArea, int32_t first, int32_t last,
                              int32_t glyphCount);

struct GlyphCacheSlot {
    int32_t next = -1, prev = -1; // towards the tail / the head
    int32_t glyph = -1;           // index into the font's glyphs, -1 when empty
    int32_t x = 0, y = 0;
    uint64_t lastUsedFrame = 0;
};

struct GlyphCache {
    std::vector<GlyphCacheSlot> slots;
    int32_t head = -1, tail = -1; // most and least recently used
    int32_t texture = -1;         // texture-table index (owned by the font)
    int32_t cellWidth = 0, cellHeight = 0;
    int32_t width = 0, height = 0;
    int32_t gapX = 2, gapY = 2;
    uint64_t evictionFlushes = 0; // batch flushes forced by evicting a cell used this frame
};

class CFontBX {
public:
    CFontBX();
    virtual ~CFontBX();
    CFontBX(const CFontBX&) = delete;
    CFontBX& operator=(const CFontBX&) = delete;

    void Clear();
    // A FONT entry at a file offset of the image; false (after
    // GameData_Fail) when the entry or a glyph lies outside the file.
    bool LoadFromChunk(const CDataImage& image, uint32_t entry, int32_t formatVersion);
    void ConstructFromSprite(int32_t sprite, const char* characters, bool proportional, int32_t separation);
    // Failures are logged on the runner console and leave a font that
    // draws nothing.
    void ConstructFreeType(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last);
    // The default fonts: a glyph sheet texture (owned from now on) with one
    // glyph per cell; the version-2 font is bold 11 point without a border,
    // the older "debug" font 10 point with a half-texel border.
    void ConstructDebugFont(const std::vector<FontGlyph>& glyphs, int32_t first, int32_t last, int32_t texture,
                            bool version2);

    const FontGlyph* GetGlyph(uint32_t codePoint);
    int32_t GetAdvance(uint32_t codePoint);
    int32_t TextWidth(const uint32_t* codePoints);
    int32_t GetHeight() const;

    void DrawLine(float x, float y, const uint32_t* text, int32_t colour, float alpha);
    void DrawLineColour(float x, float y, const uint32_t* text, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                        float alpha);
    void DrawLineTransformed(float x, float y, const uint32_t* text, float xScale, float yScale, float angle,
                             int32_t colour, float alpha);
    void DrawLineTransformedColour(float x, float y, const uint32_t* text, float xScale, float yScale, float angle,
                                   int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha);

    // The page entry's script handle when there is one, else the texture index.
    int64_t GetTexture();
    void FreeTexture();

    const std::string& GetFontName() const { return m_faceName; }
    float GetSize() const { return m_size; }
    bool GetBold() const { return m_bold; }
    bool GetItalic() const { return m_italic; }
    uint32_t GetFirst() const { return m_first; }
    int32_t GetLast() const { return m_last; }
    int32_t GetAscenderOffset() const { return m_ascenderOffset; }
    uint32_t GetCharset() const { return m_charset; }
    int32_t GetAntialias() const { return m_antialias; }
    int32_t GetSprite() const { return m_sprite; }
    float GetXScale() const { return m_xScale; }
    float GetYScale() const { return m_yScale; }
    int32_t GetMaxGlyphHeight() const { return m_maxGlyphHeight; }
    int32_t GlyphCount() const { return static_cast<int32_t>(m_glyphs.size()); }
    const FontGlyph& GlyphAt(int32_t i) const { return m_glyphs[static_cast<size_t>(i)]; }
    // The glyph sheet's page entry. A FONT entry names it by file offset;
    // the texture-page chunk comes later in the file, so it is looked up on
    // first use.
    TPageEntry* PageEntry();
    const GlyphCache& Cache() const { return m_cache; }
    bool IsFreeType() const { return m_face != nullptr; }

private:
    int32_t FindGlyph(uint32_t codePoint) const;
    void SortGlyphs();
    bool LoadFreeTypeFace();
    // A texture made from the alpha map (each byte a white texel of that
    // alpha) for a font without a sprite that names a face; the font's own
    // texture goes first. No font of this system fills the alpha map, so
    // this leaves the font without a texture (-1).
    void CreateAlphaTexture();
    void InitCache(int32_t size, int32_t wanted);
    void CacheInsert(int32_t glyph);
    // Texture, texel sizes and page origin of the glyph images; false when
    // the font has no texture to draw with.
    struct Sheet;
    bool GetSheet(Sheet& sheet);
    void GlyphQuad(const Sheet& sheet, const FontGlyph& g, float penX, float penY, float xScale, float yScale,
                   float s, float c, const uint32_t colours[4]);

    std::string m_faceName;
    float m_size = 12.0f;
    int32_t m_ascenderOffset = 0;
    bool m_bold = false, m_italic = false;
    uint32_t m_charset = 0;
    int32_t m_antialias = 0;
    uint32_t m_first = 32;
    int32_t m_last = 128;
    int32_t m_sprite = -1;
    int32_t m_texWidth = 0, m_texHeight = 0;
    int32_t m_maxGlyphHeight = 0;
    int32_t m_texture = -1;
    TPageEntry* m_page = nullptr;
    uint32_t m_pageOffset = 0;
    std::vector<FontGlyph> m_glyphs;
    float m_xScale = 1.0f, m_yScale = 1.0f;
    float m_border = 0.0f;
    std::vector<uint8_t> m_fontFile;
    std::vector<uint8_t> m_alphaMap; // texWidth x texHeight alpha bytes, when a font has them
    FT_FaceRec_* m_face = nullptr;
    GlyphCache m_cache;
    std::vector<int32_t> m_glyphSlots; // cache slot of glyph i, -1 when none
};

// The number of 32-bit values before the first 0.
int32_t Array32_CountToZero(const uint32_t* values);
