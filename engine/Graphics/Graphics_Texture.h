// The texture table, texture-page entries, embedded images and texture
// groups, and the texture_ built-ins.
//
// Every texture 2-D drawing can use is known by its index in the texture
// table; sprite frames, backgrounds, glyph pages and tiles point at
// texture-page entries (rectangles on a page with their trimming), which
// this file copies out of the data file's TPAG chunk and ties to the table
// through the remap the TXTR reader makes.
//
// What must stay true: numbers that game code hands in (texture indices,
// page-entry handles) are looked up here and checked, never taken as
// addresses; a number that names nothing gives null, and the drawing
// functions draw nothing for it. Page entries read from the data file stay
// until the next load or shutdown, so pointers to them held by sprites stay
// valid as long as the file's resources do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Graphics/Function_Graphics.h"

struct CChunk;
struct GRTexture;

// --- texture table -----------------------------------------------------------
struct TextureEntry {
    GRTexture* object = nullptr; // owned
    int16_t width = 0, height = 0;
    float recipWidth = 1.0f, recipHeight = 1.0f;
    bool inUse = false;
};

int Texture_AllocEntry();
// A page from encoded ("RAW " or PNG) image data of at most `size` bytes;
// -1 when the data is neither.
int Texture_LoadPage(const uint8_t* data, size_t size, uint32_t flags);
// RGBA pixels when bytes = width x height x 4, else encoded image data.
int Texture_CreateFromPixels(const uint32_t* pixels, int width, int height, int bytes);
int Texture_CreateFromAlphaMask(int width, int height, const uint8_t* mask);
// A render target carries a depth-stencil buffer while surface depth
// buffers are enabled (surface_depth_disable).
int Texture_CreateRenderTarget(int width, int height, bool target, bool extra, int kind);
int Texture_CreateFromEncoded(const uint8_t* data, size_t size);
int Texture_AddObject(GRTexture* object, int width, int height);
bool Texture_Exists(int64_t index);
TextureEntry* Texture_GetEntry(int64_t index);
GRTexture* Texture_GetTexture(int64_t index);
float Texture_GetWidthUV(int64_t index);
float Texture_GetHeightUV(int64_t index);
void Texture_Free(int index);
void Texture_FreeAll();
void Texture_ResetTable();
void Texture_FlushAll(bool all);
int Texture_TableLength();
TextureEntry* Texture_Acquire(int64_t index);
TextureEntry* Texture_SetPriority(int64_t index, int priority);

// --- texture-page entries ----------------------------------------------------------
struct TPageEntry {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t xOffset = 0, yOffset = 0;
    int16_t targetWidth = 0, targetHeight = 0;
    int16_t untrimmedWidth = 0, untrimmedHeight = 0;
    int16_t page = 0;  // texture page number in the file
    int texture = -1;  // texture-table index (after the remap)
    uint32_t fileOffset = 0; // where the entry was read (0 for entries made at run time)
};

// Script-level handles of page entries lie above every texture index, so a
// texture argument tells the two apart by size.
constexpr int64_t kTPageHandleBase = 0x40000000;
int64_t TPE_Handle(const TPageEntry* entry);
TPageEntry* TPE_FromHandle(int64_t handle);
// The entry read from the given file offset (what sprites and backgrounds
// store), or null.
TPageEntry* TPE_FromFileOffset(uint32_t offset);
// An entry made at run time (sprites added by the game); kept until the
// next load.
TPageEntry* TPE_Add(const TPageEntry& entry);
size_t TPE_Count();

// --- data-file chunks -------------------------------------------------------------
// TPAG: copies the entries out, in place of those read before; a list that
// runs past its chunk or an entry outside the file leaves them as they were.
// TXTR: makes a texture for every page. Both answer false after
// GameData_Fail.
bool TexturePages_LoadEntries(const CChunk& chunk);
bool TXTR_Load(const CChunk& chunk);
const std::vector<int>& Texture_RemapTable();

// EMBI: an embedded image is either an encoded image file or a texture-page
// entry, told apart by what its data offset points at.
struct EmbeddedImage {
    const char* name = nullptr;
    const uint8_t* data = nullptr; // encoded image (PNG, JPEG, GIF, "RAW ")
    size_t size = 0;               // bytes from data to the end of the file
    TPageEntry* entry = nullptr;   // or a page entry
    // An image file's texture and its whole-image page entry, made when it
    // is first drawn (see Texture_EmbeddedImageEntry).
    mutable int decodedTexture = -1;
    mutable TPageEntry* decoded = nullptr;
};
bool EMBI_Load(const CChunk& chunk);
const EmbeddedImage* Texture_FindEmbeddedImage(const char* name, bool substring);
// The page entry an embedded image is drawn with: its own, or for an image
// file one over the whole decoded image, made on first use and kept until
// the embedded images are read again; null when the file cannot be decoded.
TPageEntry* Texture_EmbeddedImageEntry(const EmbeddedImage& image);

struct TextureGroup {
    std::string name;
    int textureCount = 0, spriteCount = 0, skeletonCount = 0, fontCount = 0, tilesetCount = 0;
    // The group's page numbers (remapped to table indices once the pages
    // are loaded) followed by the table indices of its skeleton sprites'
    // atlas textures; pageCount of them are pages.
    std::vector<int> textures;
    int pageCount = 0;
    std::vector<int32_t> sprites, skeletons, fonts, tilesets;
    bool remapped = false;
};
bool TGIN_Load(const CChunk& chunk);
void TGIN_RemapTextures();
const TextureGroup* TextureGroup_Find(const char* name);
const TextureGroup* TextureGroup_FindByTexture(int index);
// The name of the group a texture belongs to, or null (debug lines).
const char* TextureGroup_NameOf(int index);

// Frees the data file's pages, entries, embedded images and groups.
void Textures_FreeDataFile();
// Registers the TXTR, EMBI and TGIN readers with the data-file loader.
void Textures_RegisterChunkReaders();

// The texture_ built-ins (registration group "texture_exists .. texture_get_uvs").
GraphicsBuiltinList Graphics_TextureBuiltins();
