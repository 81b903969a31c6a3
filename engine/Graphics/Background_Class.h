// CBackground: one background image resource. In version-2 data files the
// same record also describes a tile set (tile size, columns, animation
// frames and frame time) that the room's tilemaps read.
//
// A background read from the data file points at a texture-page entry
// inside the file's TPAG (shared, never freed here); one made at run time
// owns its bitmap, one texture made from it and one page entry covering
// that whole texture.
//
// What must stay true: nothing here reads a byte of the file image that the
// loader did not check; a background without a page entry draws its
// texture index (nothing when that is -1); the tile-set fields are only
// filled from a version-2 entry that declares them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphics/Graphics_Bitmap32.h"

struct CChunk;
struct TPageEntry;

class CBackground {
public:
    CBackground();
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // --- building ------------------------------------------------------------------------
    void Clear();
    // Clears and gives up the texture and own page entry.
    void Delete();
    // Fills the background from its BGND entry at a file offset. False
    // (after GameData_Fail) when the entry or what it points at lies
    // outside the file.
    bool LoadFromChunk(const CChunk& chunk, uint32_t entry, bool version2);
    void Assign(const CBackground& source);
    void CreateFromColour(int32_t width, int32_t height, int32_t colour, bool preload);
    void CreateGradient(int32_t width, int32_t height, int32_t colour1, int32_t colour2, int32_t kind,
                        bool preload);
    void CreateFromBitmap(const CBitmap32& bitmap, bool transparent, bool smooth, bool preload, bool plainCopy);
    // An encoded image (JPEG, GIF or PNG); false when nothing decodes, in
    // which case the background keeps its bitmap and page entry but loses
    // its texture.
    bool LoadFromData(const uint8_t* data, size_t size, const char* pathForReports, bool transparent,
                      bool smooth, bool preload, bool plainCopy);
    // Reads a data-file background's image back from its texture page into
    // a bitmap of its own, with its own texture and page entry; false when
    // it already has a bitmap or the page cannot be read.
    bool MakeBitmapFromPage();
    // False (after the console line) when either background has no bitmap.
    bool SetAlphaFromBackground(const CBackground& source);
    void InitTexture();
    void FreeTexture();
    void BuildPageEntry();

    // --- queries -------------------------------------------------------------------------
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool GetTransparent() const { return m_transparent; }
    bool GetSmooth() const { return m_smooth; }
    bool GetPreload() const { return m_preload; }
    // The page entry's handle when there is one, else the texture index.
    int64_t GetTexture();
    // The page entry, resolved on first use (TPAG follows BGND in the file).
    TPageEntry* PageEntry();
    bool OwnsPageEntry() const { return m_ownsPageEntry; }
    int32_t TextureIndex() const { return m_texture; }
    const CBitmap32* Bitmap() const { return m_bitmap.get(); }
    // The eight texture coordinates of background_get_uvs.
    std::array<double, 8> GetUVs();

    // --- drawing (angles in degrees, the origin is the top-left corner) ---------------------
    void DrawSimple(float x, float y);
    void DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                     float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawStretched(float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left, float top,
                   float right, float bottom, uint32_t colour, float alpha);

    // --- tile set (version-2 entries; read by the tilemap code) ----------------------------
    // Tile width, tile height, horizontal and vertical border, columns,
    // frames per tile and tile count, in entry order.
    std::array<int32_t, 7> tileSet{};
    int64_t frameTimeUs = 0;
    // The tile animation table: frames-per-tile tile numbers for each tile,
    // empty without one.
    std::vector<int32_t> tileFrames;

    int32_t TileWidth() const { return tileSet[0]; }
    int32_t TileHeight() const { return tileSet[1]; }
    int32_t TileColumns() const { return tileSet[4]; }
    int32_t FramesPerTile() const { return tileSet[5]; }
    int32_t TileCount() const { return tileSet[6]; }

private:
    int32_t m_width = 0, m_height = 0;
    bool m_transparent = false, m_smooth = false, m_preload = false;
    int32_t m_texture = -1;
    std::unique_ptr<CBitmap32> m_bitmap;
    TPageEntry* m_pageEntry = nullptr;
    uint32_t m_entryOffset = 0; // file offset of a shared entry not yet resolved
    bool m_ownsPageEntry = false;
};
