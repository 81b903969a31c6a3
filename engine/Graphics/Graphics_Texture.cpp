// The texture table and the data file's texture resources. The table is an
// array of entries whose free slots are reused before it grows by one; an
// index is valid while it is inside the array and its entry is in use.
// Page entries are copied out of the TPAG chunk, so a remap never writes
// into the loaded file and a bad page number simply leaves an entry that
// draws nothing.
#include "engine/Graphics/Graphics_Texture.h"

#include "engine/Base/ShownText.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Raw storage for the file's page entries, each written whole as it is read.
struct ReleaseEntryBlock {
    void operator()(TPageEntry* block) const { ::operator delete(static_cast<void*>(block)); }
};

struct TextureTables {
    std::vector<std::unique_ptr<TextureEntry>> table;
    // File entries (in the file's block) then those made at run time; an
    // entry keeps its place in memory until the next load.
    std::vector<TPageEntry*> entries;
    std::unique_ptr<TPageEntry, ReleaseEntryBlock> fileEntries;
    size_t fileEntryCount = 0; // the first entries, those in the file's block
    std::vector<std::unique_ptr<TPageEntry>> addedEntries;
    std::vector<int> remap;   // page number -> texture index
    std::vector<int> pageIds; // texture indices of the data file's pages
    bool pagesLoaded = false;
    std::vector<EmbeddedImage> embedded;
    std::vector<TextureGroup> groups;
};
TextureTables g_textureTables;

void SetEntrySize(TextureEntry& e, int width, int height) {
    e.width = static_cast<int16_t>(std::clamp(width, 0, 0x7FFF));
    e.height = static_cast<int16_t>(std::clamp(height, 0, 0x7FFF));
    const GRTexture* t = e.object;
    e.recipWidth = t && t->width > 0 ? 1.0f / static_cast<float>(t->width) : 1.0f;
    e.recipHeight = t && t->height > 0 ? 1.0f / static_cast<float>(t->height) : 1.0f;
}

int AddEntryFor(GRTexture* object, int width, int height) {
    if (!object) return -1;
    const int index = Texture_AllocEntry();
    TextureEntry& e = *g_textureTables.table[static_cast<size_t>(index)];
    e.object = object;
    e.inUse = true;
    object->index = index;
    SetEntrySize(e, width, height);
    return index;
}

// A texture-page entry in the file: the eleven 16-bit fields of TPageEntry
// from x to page, in that order, little-endian.
constexpr size_t kPageEntryFileBytes = 22;
static_assert(std::is_standard_layout_v<TPageEntry> && std::is_trivially_copyable_v<TPageEntry>);
static_assert(offsetof(TPageEntry, x) == 0 && offsetof(TPageEntry, page) == kPageEntryFileBytes - 2);
constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

// (Big-endian hosts only.)
[[maybe_unused]] int16_t I16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// Ties every file entry to its page's table index. An entry whose page the
// table does not know draws nothing.
void RemapEntries() {
    if (!g_textureTables.pagesLoaded) return;
    // Each page's table index and size looked up once, not once per page
    // entry (a page without a table entry has none).
    struct Page {
        int index;
        bool exists;
    };
    std::vector<Page> pages;
    pages.reserve(g_textureTables.remap.size());
    for (int index : g_textureTables.remap)
        pages.push_back({index, Texture_Exists(index)});
    // The file's entries are those of its block; entries made at run time
    // are on no page of the file.
    TPageEntry* const first = g_textureTables.fileEntries.get();
    for (TPageEntry* e = first; e != first + g_textureTables.fileEntryCount; ++e) {
        e->texture = -1;
        if (e->page < 0 || static_cast<size_t>(e->page) >= pages.size()) {
            Graphics_Print("what!!!!\n");
            continue;
        }
        const Page& page = pages[static_cast<size_t>(e->page)];
        if (page.exists) e->texture = page.index;
    }
}

void FreeDataFilePages() {
    for (int index : g_textureTables.pageIds)
        Texture_Free(index);
    g_textureTables.pageIds.clear();
    g_textureTables.remap.clear();
    g_textureTables.pagesLoaded = false;
}

// The page entries go with the pages: TPAG is read by the loader itself,
// so the TXTR reset empties both.
void ClearPageEntries() {
    g_textureTables.entries.clear();
    g_textureTables.addedEntries.clear();
    g_textureTables.fileEntries.reset();
    g_textureTables.fileEntryCount = 0;
}

void ResetPages() {
    FreeDataFilePages();
    ClearPageEntries();
}
void ResetEmbedded() {
    for (const EmbeddedImage& e : g_textureTables.embedded)
        if (e.decodedTexture >= 0 && Texture_Exists(e.decodedTexture)) Texture_Free(e.decodedTexture);
    g_textureTables.embedded.clear();
}
void ResetGroups() {
    g_textureTables.groups.clear();
}

// The bytes from an offset to the end of the image (what an embedded or
// page image may at most use).
size_t BytesToEnd(const CDataImage& image, uint32_t offset) {
    return offset < image.size ? image.size - offset : 0;
}

// A page whose image cannot be drawn still loads (a PNG header that cannot
// be read keeps its texture at 1 x 1, raw texels that run past the file
// are never read) and draws nothing, with its line on the console. Only a
// header that is cut short fails the load: its size would be read from
// bytes past the file.
bool PageImageReadable(const CChunk& chunk, uint32_t i, const uint8_t* bytes, size_t size) {
    if (size >= 4 && std::memcmp(bytes, "RAW ", 4) == 0) {
        if (size < 16) return GameData_Fail(chunk, "texture page %u: its RAW header is cut short", i);
        const uint32_t w = ReadLE32(bytes + 4), h = ReadLE32(bytes + 8), depth = ReadLE32(bytes + 12);
        const uint64_t texels = uint64_t{w} * h * (depth == 1 ? 2 : 4);
        if (texels > size - 16)
            Graphics_Print("texture page %u: its RAW image of %u x %u runs past the file\n", i, w, h);
    }
    return true;
}

} // namespace

// --- texture table ------------------------------------------------------------------------

int Texture_AllocEntry() {
    auto& table = g_textureTables.table;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i]->inUse) {
            *table[i] = TextureEntry();
            return static_cast<int>(i);
        }
    }
    table.push_back(std::make_unique<TextureEntry>());
    return static_cast<int>(table.size() - 1);
}

int Texture_LoadPage(const uint8_t* data, size_t size, uint32_t flags) {
    GRTexture* t = Texture_CreateFromImage(data, size, nullptr, (flags & 1) != 0);
    return t ? AddEntryFor(t, t->width, t->height) : -1;
}

int Texture_CreateFromPixels(const uint32_t* pixels, int width, int height, int bytes) {
    if (!pixels || width < 1 || height < 1) return -1;
    GRTexture* t = nullptr;
    if (int64_t{width} * height * 4 == bytes)
        t = Texture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(pixels), width, height, nullptr);
    else if (bytes > 0)
        t = Texture_CreateFromImage(reinterpret_cast<const uint8_t*>(pixels), static_cast<size_t>(bytes), nullptr,
                                    true);
    return AddEntryFor(t, width, height);
}

int Texture_CreateFromAlphaMask(int width, int height, const uint8_t* mask) {
    if (!mask || width < 1 || height < 1) return -1;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size() / 4; ++i) {
        pixels[4 * i] = pixels[4 * i + 1] = pixels[4 * i + 2] = 255;
        pixels[4 * i + 3] = mask[i];
    }
    GRTexture* t = Texture_CreateEmpty(width, height, 0, 0, 6);
    const int index = AddEntryFor(t, width, height);
    if (!Texture_CopyPixels(t, width, height, pixels.data())) {
        Texture_Free(index);
        return -1;
    }
    return index;
}

int Texture_CreateRenderTarget(int width, int height, bool target, bool extra, int kind) {
    uint32_t flags = 0;
    if (target) flags = GRCREATE_TARGET | (Surface_GetDepthDisabled() ? 0u : GRCREATE_DEPTH) | (extra ? 8u : 0u);
    // Kinds 1 and 2: one float channel of 16 or of 32 bits.
    const int format = kind == 1 ? kFormatR16Float : kind == 2 ? kFormatR32Float : kFormatRGBA8;
    GRTexture* t = Texture_CreateEmpty(width, height, 0, flags, format);
    return AddEntryFor(t, t->width, t->height);
}

int Texture_CreateFromEncoded(const uint8_t* data, size_t size) {
    GRTexture* t = Texture_CreateFromImage(data, size, nullptr, true);
    return t ? AddEntryFor(t, t->width, t->height) : -1;
}

int Texture_AddObject(GRTexture* object, int width, int height) {
    return AddEntryFor(object, width, height);
}

TextureEntry* Texture_GetEntry(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(g_textureTables.table.size())) return nullptr;
    TextureEntry* e = g_textureTables.table[static_cast<size_t>(index)].get();
    return e->inUse ? e : nullptr;
}

bool Texture_Exists(int64_t index) {
    return Texture_GetEntry(index) != nullptr;
}

GRTexture* Texture_GetTexture(int64_t index) {
    TextureEntry* e = Texture_GetEntry(index);
    return e ? e->object : nullptr;
}

float Texture_GetWidthUV(int64_t index) {
    const TextureEntry* e = Texture_GetEntry(index);
    return e ? static_cast<float>(e->width) * e->recipWidth : 1.0f;
}

float Texture_GetHeightUV(int64_t index) {
    const TextureEntry* e = Texture_GetEntry(index);
    return e ? static_cast<float>(e->height) * e->recipHeight : 1.0f;
}

void Texture_Free(int index) {
    TextureEntry* e = Texture_GetEntry(index);
    if (!e) return;
    // A texture that is still drawn into is not destroyed; its entry stays,
    // the only handle to it, where a freed entry would lose it for good.
    if (e->object && !Texture_Destroy(e->object)) return;
    e->object = nullptr;
    e->inUse = false;
}

void Texture_FreeAll() {
    for (auto& e : g_textureTables.table)
        if (e->inUse && e->object) Texture_Destroy(e->object);
    g_textureTables.table.clear();
    g_textureTables.pageIds.clear();
    g_textureTables.remap.clear();
    g_textureTables.pagesLoaded = false;
    Surface_DropAll();
}

// Start-up runs it before anything was made; entries left from an earlier
// device (tests start graphics many times) still give back their objects.
void Texture_ResetTable() {
    for (auto& e : g_textureTables.table)
        if (e->inUse && e->object) Texture_Destroy(e->object);
    g_textureTables.table.clear();
    g_textureTables.pageIds.clear();
    g_textureTables.remap.clear();
    g_textureTables.pagesLoaded = false;
}

void Texture_ReleaseDeviceObjects() {
    Texture_FlushAllObjects(true);
}

void Texture_FlushAll(bool all) {
    Texture_FlushAllObjects(all);
}

int Texture_TableLength() {
    return static_cast<int>(g_textureTables.table.size());
}

TextureEntry* Texture_Acquire(int64_t index) {
    return Texture_GetEntry(index);
}

TextureEntry* Texture_SetPriority(int64_t index, int) {
    return Texture_GetEntry(index);
}

// --- page entries -------------------------------------------------------------------------------

int64_t TPE_Handle(const TPageEntry* entry) {
    for (size_t i = 0; i < g_textureTables.entries.size(); ++i)
        if (g_textureTables.entries[i] == entry) return kTPageHandleBase + static_cast<int64_t>(i);
    return -1;
}

TPageEntry* TPE_FromHandle(int64_t handle) {
    const int64_t i = handle - kTPageHandleBase;
    if (handle < kTPageHandleBase || i >= static_cast<int64_t>(g_textureTables.entries.size()))
        return nullptr;
    return g_textureTables.entries[static_cast<size_t>(i)];
}

TPageEntry* TPE_FromFileOffset(uint32_t offset) {
    if (offset == 0) return nullptr;
    // File entries are kept in list order, which the builder and real files
    // write in ascending offsets; a plain search also serves any other order.
    auto& v = g_textureTables.entries;
    auto it = std::lower_bound(v.begin(), v.end(), offset, [](const TPageEntry* e, uint32_t o) {
        return e->fileOffset != 0 && e->fileOffset < o;
    });
    if (it != v.end() && (*it)->fileOffset == offset) return *it;
    for (TPageEntry* e : v)
        if (e->fileOffset == offset) return e;
    return nullptr;
}

TPageEntry* TPE_Add(const TPageEntry& entry) {
    g_textureTables.addedEntries.push_back(std::make_unique<TPageEntry>(entry));
    TPageEntry* added = g_textureTables.addedEntries.back().get();
    added->fileOffset = 0;
    g_textureTables.entries.push_back(added);
    return added;
}

size_t TPE_Count() {
    return g_textureTables.entries.size();
}

// --- chunks -------------------------------------------------------------------------------------

bool TexturePages_LoadEntries(const CChunk& chunk) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the texture-page list runs past the chunk");
    // All of the file's entries live in one block, in ascending file offsets,
    // read straight into it.
    std::unique_ptr<TPageEntry, ReleaseEntryBlock> block(
        static_cast<TPageEntry*>(::operator new(sizeof(TPageEntry) * std::max<uint32_t>(count, 1))));
    TPageEntry* first = block.get();
    size_t read = 0;
    bool sorted = true;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = chunk.ListOffset(i);
        if (offset == 0) continue;
        if (!chunk.image.Record(offset, 22))
            return GameData_Fail(chunk, "texture-page entry %u lies outside the file", i);
        TPageEntry& e = *new (first + read) TPageEntry;
        const uint8_t* p = chunk.image.data + offset;
        if constexpr (kLittleEndianHost) {
            // The entry's eleven fields lie in the file as they do here.
            std::memcpy(static_cast<void*>(&e), p, kPageEntryFileBytes);
        } else {
            e.x = I16(p);
            e.y = I16(p + 2);
            e.width = I16(p + 4);
            e.height = I16(p + 6);
            e.xOffset = I16(p + 8);
            e.yOffset = I16(p + 10);
            e.targetWidth = I16(p + 12);
            e.targetHeight = I16(p + 14);
            e.untrimmedWidth = I16(p + 16);
            e.untrimmedHeight = I16(p + 18);
            e.page = I16(p + 20);
        }
        e.texture = -1;
        e.fileOffset = offset;
        if (read > 0 && offset < first[read - 1].fileOffset) sorted = false;
        ++read;
    }
    const auto byOffset = [](const TPageEntry& a, const TPageEntry& b) { return a.fileOffset < b.fileOffset; };
    if (!sorted) std::stable_sort(first, first + read, byOffset);
    // Every entry read: the new ones replace those of before.
    ClearPageEntries();
    g_textureTables.fileEntries = std::move(block);
    g_textureTables.fileEntryCount = read;
    g_textureTables.entries.reserve(read);
    for (size_t i = 0; i < read; ++i)
        g_textureTables.entries.push_back(first + i);
    RemapEntries();
    return true;
}

bool TXTR_Load(const CChunk& chunk) {
    FreeDataFilePages();
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the texture page list runs past the chunk");
    const bool version2 = g_GameData.version2Runtime;
    const uint32_t entryBytes = version2 ? 12 : 8;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = chunk.ListOffset(i);
        // An entry offset of 0 is a missing entry, and a data offset of 0
        // names no image: either way the page has no texture, and what is
        // drawn from it draws nothing.
        if (at == 0) {
            g_textureTables.remap.push_back(-1);
            continue;
        }
        uint32_t flags = 0, scale = 0, data = 0;
        if (!chunk.image.Record(at, entryBytes) || !chunk.image.U32(at, flags))
            return GameData_Fail(chunk, "texture page %u lies outside the file", i);
        if (version2) chunk.image.U32(at + 4, scale);
        chunk.image.U32(at + entryBytes - 4, data);
        if (data == 0) {
            g_textureTables.remap.push_back(-1);
            continue;
        }
        // A page image is read from its offset up to the end of the file.
        if (data >= chunk.image.size)
            return GameData_Fail(chunk, "texture page %u: its image lies outside the file", i);
        const uint8_t* bytes = chunk.image.data + data;
        const size_t size = BytesToEnd(chunk.image, data);
        if (!PageImageReadable(chunk, i, bytes, size)) return false;
        int index = -1;
        {
            // A header the size read refuses is told with the page's name.
            const PNGSource source("texture page " + std::to_string(i), g_Runner.gameFilePath);
            index = Texture_LoadPage(bytes, size, flags);
        }
        // Data of neither format makes no texture: the page is one without
        // a texture, as one with no image is, and the rest of the file loads.
        if (index < 0) {
            Graphics_Print("texture page %u is neither a PNG nor a RAW image: it draws nothing\n", i);
            g_textureTables.remap.push_back(-1);
            continue;
        }
        g_textureTables.pageIds.push_back(index);
        g_textureTables.remap.push_back(index);
        GRTexture* t = Texture_GetTexture(index);
        t->sourceName = "texture page " + std::to_string(i);
        t->sourceFile = g_Runner.gameFilePath;
        if (scale != 0) {
            t->flags |= GRTEX_MIP_MARKED;
            t->scale = scale;
        }
    }
    g_textureTables.pagesLoaded = true;
    RemapEntries();
    TGIN_RemapTextures();
    return true;
}

const std::vector<int>& Texture_RemapTable() {
    return g_textureTables.remap;
}

bool EMBI_Load(const CChunk& chunk) {
    ResetEmbedded();
    uint32_t version = 0, count = 0;
    if (!chunk.U32(0, version) || version != 1)
        return GameData_Fail(chunk, "embedded images of version %u cannot be read", version);
    if (!chunk.U32(4, count) || !chunk.Has(8, uint64_t{count} * 8))
        return GameData_Fail(chunk, "the embedded-image list runs past the chunk");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameAt = 0, dataAt = 0;
        chunk.U32(8 + uint64_t{i} * 8, nameAt);
        chunk.U32(12 + uint64_t{i} * 8, dataAt);
        EmbeddedImage e;
        if (!chunk.image.Text(nameAt, e.name) || !e.name)
            return GameData_Fail(chunk, "embedded image %u has no readable name", i);
        if (!chunk.image.Record(dataAt, 4))
            return GameData_Fail(chunk, "embedded image %u lies outside the file", i);
        // What the offset points at decides the kind: a page entry the TPAG
        // chunk listed, else an image file.
        e.entry = TPE_FromFileOffset(dataAt);
        if (!e.entry) {
            e.data = chunk.image.data + dataAt;
            e.size = BytesToEnd(chunk.image, dataAt);
        }
        g_textureTables.embedded.push_back(e);
    }
    return true;
}

const EmbeddedImage* Texture_FindEmbeddedImage(const char* name, bool substring) {
    if (!name) return nullptr;
    for (const EmbeddedImage& e : g_textureTables.embedded)
        if (substring ? std::strstr(e.name, name) != nullptr : std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

TPageEntry* Texture_EmbeddedImageEntry(const EmbeddedImage& image) {
    if (image.entry != nullptr) return image.entry;
    if (image.decoded != nullptr && Texture_Exists(image.decodedTexture)) return image.decoded;
    if (image.data == nullptr || image.decodedTexture >= 0) return nullptr; // decoded before, or failed
    image.decodedTexture = Texture_CreateFromEncoded(image.data, image.size);
    const TextureEntry* texture = Texture_GetEntry(image.decodedTexture);
    if (texture == nullptr) {
        image.decodedTexture = -2;
        return nullptr;
    }
    TPageEntry whole;
    whole.width = whole.targetWidth = whole.untrimmedWidth = texture->width;
    whole.height = whole.targetHeight = whole.untrimmedHeight = texture->height;
    whole.texture = image.decodedTexture;
    image.decoded = TPE_Add(whole);
    return image.decoded;
}

namespace {

bool ReadIdList(const CChunk& chunk, uint32_t listAt, std::vector<int32_t>& out) {
    uint32_t count = 0;
    if (!chunk.image.Record(listAt, 4) || !chunk.image.U32(listAt, count)) return false;
    if (!chunk.image.Contains(uint64_t{listAt} + 4, uint64_t{count} * 4)) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t v = 0;
        chunk.image.I32(uint64_t{listAt} + 4 + uint64_t{i} * 4, v);
        out[i] = v;
    }
    return true;
}

} // namespace

bool TGIN_Load(const CChunk& chunk) {
    g_textureTables.groups.clear();
    uint32_t version = 0, count = 0;
    if (!chunk.U32(0, version) || version > 1)
        return GameData_Fail(chunk, "texture groups of version %u cannot be read", version);
    if (!chunk.U32(4, count) || !chunk.Has(8, uint64_t{count} * 4))
        return GameData_Fail(chunk, "the texture-group list runs past the chunk");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        chunk.U32(8 + uint64_t{i} * 4, at);
        uint32_t words[6] = {};
        if (!chunk.image.Record(at, 24))
            return GameData_Fail(chunk, "texture group %u lies outside the file", i);
        for (uint32_t w = 0; w < 6; ++w)
            chunk.image.U32(uint64_t{at} + 4 * w, words[w]);
        TextureGroup g;
        const char* name = nullptr;
        if (!chunk.image.Text(words[0], name) || !name)
            return GameData_Fail(chunk, "texture group %u has no readable name", i);
        g.name = name;
        std::vector<int32_t> pages;
        if (!ReadIdList(chunk, words[1], pages) || !ReadIdList(chunk, words[2], g.sprites) ||
            !ReadIdList(chunk, words[3], g.skeletons) || !ReadIdList(chunk, words[4], g.fonts) ||
            !ReadIdList(chunk, words[5], g.tilesets))
            return GameData_Fail(chunk, "texture group \"%s\": a list lies outside the file", ShownName(name).c_str());
        g.textures.assign(pages.begin(), pages.end());
        g.pageCount = static_cast<int>(pages.size());
        // Each skeleton sprite with skeleton data adds its atlas textures
        // (the sprites are read before the groups).
        for (int32_t id : g.skeletons) {
            const CSprite* sprite = Sprite_Get(id);
            const CSkeletonSprite* skeleton = sprite != nullptr ? sprite->Skeleton() : nullptr;
            if (skeleton == nullptr || skeleton->Data() == nullptr) continue;
            for (int32_t n = 0; n < skeleton->GetAtlasPageCount(); ++n)
                g.textures.push_back(skeleton->GetAtlasPageTexture(n));
        }
        g.textureCount = static_cast<int>(g.textures.size());
        g.spriteCount = static_cast<int>(g.sprites.size());
        g.skeletonCount = static_cast<int>(g.skeletons.size());
        g.fontCount = static_cast<int>(g.fonts.size());
        g.tilesetCount = static_cast<int>(g.tilesets.size());
        g_textureTables.groups.push_back(std::move(g));
    }
    TGIN_RemapTextures();
    return true;
}

void TGIN_RemapTextures() {
    if (!g_textureTables.pagesLoaded) return;
    const auto& remap = g_textureTables.remap;
    for (TextureGroup& g : g_textureTables.groups) {
        if (g.remapped) continue;
        // Only the page numbers: the atlas textures after them are table
        // indices already. (Counting the pages as the textures less one per
        // skeleton sprite would remap an atlas index as a page number, or
        // leave a page unmapped, wherever a skeleton sprite has other than
        // one atlas texture.)
        for (int i = 0; i < g.pageCount && static_cast<size_t>(i) < g.textures.size(); ++i) {
            int& t = g.textures[static_cast<size_t>(i)];
            if (t >= 0 && static_cast<size_t>(t) < remap.size()) t = remap[static_cast<size_t>(t)];
        }
        g.remapped = true;
    }
}

const TextureGroup* TextureGroup_Find(const char* name) {
    if (!name) return nullptr;
    for (const TextureGroup& g : g_textureTables.groups)
        if (g.name == name) return &g;
    return nullptr;
}

const TextureGroup* TextureGroup_FindByTexture(int index) {
    for (const TextureGroup& g : g_textureTables.groups)
        if (std::find(g.textures.begin(), g.textures.end(), index) != g.textures.end()) return &g;
    return nullptr;
}

const char* TextureGroup_NameOf(int index) {
    const TextureGroup* g = TextureGroup_FindByTexture(index);
    return g ? g->name.c_str() : nullptr;
}

void Textures_FreeDataFile() {
    ResetPages();
    ResetEmbedded();
    ResetGroups();
}

void Textures_RegisterChunkReaders() {
    GameData_SetChunkReader("TXTR", TXTR_Load, ResetPages);
    GameData_SetChunkReader("EMBI", EMBI_Load, ResetEmbedded);
    GameData_SetChunkReader("TGIN", TGIN_Load, ResetGroups);
}
