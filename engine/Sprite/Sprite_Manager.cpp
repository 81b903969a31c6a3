// The sprite table (see Sprite_Manager.h).
#include "engine/Sprite/Sprite_Manager.h"

#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/IO/LoadGame.h"
#include "engine/IO/ResourceList.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Table.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Raw storage for the data file's sprites, blocks of slots each made into
// a sprite in place as its entry is read.
struct SpriteBlockRelease {
    void operator()(CSprite* slots) const { ::operator delete(static_cast<void*>(slots)); }
};
using SpriteBlock = std::unique_ptr<CSprite, SpriteBlockRelease>;
constexpr size_t kSpritesPerBlock = 128;

// The table and the blocks its data-file sprites lie in: the table is
// declared last so that it goes first, its sprites before their storage.
struct SpriteStore {
    std::vector<SpriteBlock> blocks;
    SpriteList table{"__newsprite%d"};
    // Names are told apart by their whole text. A map matched on the
    // name's 31-bit hash alone would take a name for another of the same
    // hash, and a look-up by name would give a sprite of another name.
    std::unordered_map<std::string, int32_t> names;
};

SpriteStore& Store() {
    static SpriteStore store;
    return store;
}

SpriteList& SpriteTable() {
    return Store().table;
}

std::vector<SpriteBlock>& SpriteBlocks() {
    return Store().blocks;
}

// The data-file sprites' page-entry lists, handed out from blocks that
// double up to a limit (a list longer than that gets a block of its own).
// A block is raw storage: each list is written whole by its sprite.
struct FrameListStore {
    struct Release {
        void operator()(SpriteFrameRef* refs) const { ::operator delete(static_cast<void*>(refs)); }
    };
    struct Block {
        std::unique_ptr<SpriteFrameRef, Release> refs;
        size_t capacity = 0;
        size_t used = 0;
    };
    static constexpr size_t kFirstBlock = 1024;
    static constexpr size_t kLargestBlock = 16384;
    std::vector<Block> blocks;

    SpriteFrameRef* Take(size_t count) {
        if (count == 0) return nullptr;
        if (blocks.empty() || blocks.back().capacity - blocks.back().used < count) {
            size_t capacity = blocks.empty() ? kFirstBlock : std::min(blocks.back().capacity * 2, kLargestBlock);
            capacity = std::max(capacity, count);
            auto* refs = static_cast<SpriteFrameRef*>(::operator new(capacity * sizeof(SpriteFrameRef)));
            blocks.push_back({std::unique_ptr<SpriteFrameRef, Release>(refs), capacity, 0});
        }
        Block& block = blocks.back();
        SpriteFrameRef* list = block.refs.get() + block.used;
        block.used += count;
        return list;
    }
};

FrameListStore& FrameLists() {
    static FrameListStore store;
    return store;
}

} // namespace

SpriteFrameRef* Sprite_NewFrameList(size_t count) {
    return FrameLists().Take(count);
}

SpriteList& Sprite_Table() {
    return SpriteTable();
}

void Sprite_EnterName(int32_t index) {
    if (SpriteTable().Exists(index)) Store().names[SpriteTable().GetName(index)] = index;
}

void Sprite_ForgetName(int32_t index) {
    if (SpriteTable().Exists(index)) Store().names.erase(SpriteTable().GetName(index));
}

bool Sprite_Exists(int32_t index) {
    return SpriteTable().Exists(index);
}
CSprite* Sprite_Get(int32_t index) {
    return SpriteTable().Get(index);
}
int32_t Sprite_Count() {
    return SpriteTable().Count();
}
const char* Sprite_GetName(int32_t index) {
    return SpriteTable().GetName(index);
}
int32_t Sprite_Find(const char* name) {
    if (name == nullptr) return -1;
    const auto found = Store().names.find(name);
    return found != Store().names.end() ? found->second : -1;
}
int32_t Sprites_CountExisting() {
    return SpriteTable().CountExisting();
}

void Sprites_InitTextures() {
    // The sprite's own page entries name its textures: they are built
    // again with them.
    for (int32_t i = 0; i < SpriteTable().Count(); ++i)
        if (CSprite* s = SpriteTable().Get(i)) {
            s->InitTextures();
            s->BuildPageEntries();
        }
}

int32_t Sprite_AddFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames,
                             int32_t xorigin, int32_t yorigin) {
    const int32_t index = SpriteTable().Add();
    CSprite* s = SpriteTable().Get(index);
    s->LoadFromPixels(pixels, width, height, frames, false, false, false, xorigin, yorigin, true);
    s->index = index;
    s->name = SpriteTable().GetName(index);
    Sprite_EnterName(index);
    return index;
}

void Sprite_FreeAll() {
    SpriteTable().Free();
    Store().names.clear();
    FrameLists().blocks.clear();
    SpriteBlocks().clear();
}

bool Sprite_GetFrameInfo(int32_t sprite, int32_t frame, SpriteFrameInfo* out) {
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr || out == nullptr || s->kind != SPRITE_BITMAP || s->frameCount <= 0) return false;
    const int32_t i = s->WrapFrame(frame);
    SpriteFrameInfo info;
    info.entry = s->FrameEntry(i);
    const int64_t texture = s->HasPageEntries() ? (info.entry ? info.entry->texture : -1) : s->GetFrameTexture(i);
    info.texture = static_cast<int32_t>(texture);
    const std::array<int32_t, 4> bounds = s->GetFrameBounds(i);
    info.left = bounds[0], info.top = bounds[1], info.right = bounds[2], info.bottom = bounds[3];
    info.width = s->width, info.height = s->height;
    info.xorigin = s->xorigin, info.yorigin = s->yorigin;
    info.frameCount = s->frameCount;
    *out = info;
    return true;
}

namespace {

bool FontSpriteDescribe(int32_t sprite, FontSpriteInfo* out) {
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) return false;
    out->frameCount = s->frameCount;
    out->width = s->width;
    out->height = s->height;
    return true;
}

bool FontSpriteFrameExtent(int32_t sprite, int32_t frame, int32_t* left, int32_t* right) {
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr || s->frameCount <= 0) return false;
    const int32_t i = s->WrapFrame(frame);
    if (s->kind == SPRITE_BITMAP && s->HasPageEntries()) {
        const TPageEntry* entry = s->FrameEntry(i);
        if (entry == nullptr) return false;
        *left = entry->xOffset;
        *right = entry->xOffset + entry->targetWidth;
        return true;
    }
    const std::array<int32_t, 4> bounds = s->GetFrameBounds(i);
    *left = bounds[0];
    *right = bounds[2];
    return true;
}

void FontSpriteDrawExt(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                       int32_t colour, float alpha) {
    if (CSprite* s = Sprite_Get(sprite))
        s->DrawExt(static_cast<float>(frame), x, y, xScale, yScale, angle, static_cast<uint32_t>(colour), alpha);
}

void FontSpriteDrawGeneral(int32_t sprite, int32_t frame, float left, float top, float width, float height, float x,
                           float y, float xScale, float yScale, float angle, int32_t c1, int32_t c2, int32_t c3,
                           int32_t c4, float alpha) {
    if (CSprite* s = Sprite_Get(sprite))
        s->DrawGeneral(frame, left, top, width, height, x, y, xScale, yScale, angle, static_cast<uint32_t>(c1),
                       static_cast<uint32_t>(c2), static_cast<uint32_t>(c3), static_cast<uint32_t>(c4), alpha);
}

} // namespace

void Sprites_LendFramesToFonts() {
    Font_SetSpriteSource(FontSpriteSource{FontSpriteDescribe, FontSpriteFrameExtent, FontSpriteDrawExt,
                                          FontSpriteDrawGeneral});
}

bool SPRT_Load(const CChunk& chunk) {
    const bool version2 = g_GameData.version2Runtime;
    SpriteList& table = SpriteTable();
    // The lists and slots of the sprites read before stay until those
    // sprites are gone.
    std::vector<FrameListStore::Block> previous;
    previous.swap(FrameLists().blocks);
    std::vector<SpriteBlock> previousSprites;
    previousSprites.swap(SpriteBlocks());
    // Slots in blocks of a bounded size, so that a list of many empty or
    // broken entries takes no more than it reads.
    uint32_t count = 0;
    chunk.ListCount(count);
    uint32_t left = count;
    CSprite* slots = nullptr;
    size_t used = 0, capacity = 0;
    const auto make = [&] {
        if (used == capacity) {
            capacity = std::min<size_t>(std::max<uint32_t>(left, 1), kSpritesPerBlock);
            slots = static_cast<CSprite*>(::operator new(sizeof(CSprite) * capacity));
            SpriteBlocks().emplace_back(slots);
            used = 0;
        }
        left -= left > 0;
        return SpriteList::Owned(new (slots + used++) CSprite(), SpriteRelease{true});
    };
    const bool ok = table.LoadChunk(chunk, 60, make,
                                    [&](CSprite& s, const CChunk& c, uint32_t entry, std::string_view name) {
                                        return s.LoadFromChunk(c, entry, version2, name);
                                    });
    if (!ok) {
        Sprite_FreeAll();
        return false;
    }
    // In index order: of two sprites of one name, the later is found.
    Store().names.clear();
    for (int32_t i = 0; i < table.Count(); ++i)
        if (CSprite* s = table.Get(i)) {
            s->index = i;
            Sprite_EnterName(i);
        }
    return true;
}

void Sprites_RegisterChunkReader() {
    GameData_SetChunkReader("SPRT", SPRT_Load, Sprite_FreeAll);
}
