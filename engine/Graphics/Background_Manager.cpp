// The background table (see Background_Manager.h).
#include "engine/Graphics/Background_Manager.h"

#include "engine/Async/Http.h"
#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/IO/LoadGame.h"
#include "engine/IO/ResourceList.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Support/LoadSave.h"

#include <string>

namespace {

CResourceList<CBackground>& BackgroundTable() {
    static CResourceList<CBackground> table("__newbackground%d");
    return table;
}

// What a download fills in when it arrives.
struct BackgroundDownload {
    int32_t index = -1;
    bool removeBack = false, smooth = false, preload = false;
};

constexpr int32_t kBackgroundImageLoadedEvent = 60;

// The finished download, in the asynchronous step: the Image Loaded
// event's map, and the image decoded into the slot when it came whole.
int32_t BackgroundOnImageDownloaded(HttpReqContext* entry, void* user, int32_t* map) {
    const BackgroundDownload& d = *static_cast<BackgroundDownload*>(user);
    const int32_t received = entry->received.load();
    *map = DsMap_CreateEmpty();
    DsMap_AddString(*map, "filename", entry->url.c_str());
    DsMap_AddReal(*map, "id", d.index);
    DsMap_AddReal(*map, "http_status", entry->httpStatus);
    DsMap_AddReal(*map, "status", received > 0 ? 0 : -1);
    CBackground* b = Background_Get(d.index);
    if (entry->httpStatus == 200 && received > 0 && b != nullptr &&
        !b->LoadFromData(entry->body.data(), static_cast<size_t>(received), entry->url.c_str(), d.removeBack,
                         d.smooth, d.preload, !d.removeBack))
        g_ReleaseConsole->Output("Failed to decode data in Sprite_Add %s\n", entry->url.c_str());
    return kBackgroundImageLoadedEvent;
}

void BackgroundDownloadDone(HttpReqContext* entry) {
    delete static_cast<BackgroundDownload*>(entry->user);
    entry->user = nullptr;
}

bool BackgroundStartDownload(const char* url, const BackgroundDownload& d) {
    auto* record = new BackgroundDownload(d);
    if (Http_GetWithCallbacks(url, BackgroundOnImageDownloaded, BackgroundDownloadDone, record)) return true;
    delete record;
    return false;
}

bool BackgroundTilesetInfo(int32_t index, TilesetInfo* out) {
    CBackground* b = Background_Get(index);
    if (b == nullptr || out == nullptr) return false;
    out->tileWidth = b->TileWidth();
    out->tileHeight = b->TileHeight();
    out->tileCount = b->TileCount();
    out->framesPerTile = b->FramesPerTile();
    out->frameTimeUs = b->frameTimeUs;
    return true;
}

// What the room renderer draws a tile set's tiles from.
bool BackgroundTilesetDrawInfo(int32_t index, TilesetDrawInfo* out) {
    CBackground* b = Background_Get(index);
    if (b == nullptr || out == nullptr) return false;
    out->entry = b->PageEntry();
    out->texture = b->TextureIndex();
    out->tileWidth = b->TileWidth();
    out->tileHeight = b->TileHeight();
    out->border = b->tileSet[2];
    out->columns = b->TileColumns();
    out->framesPerTile = b->FramesPerTile();
    out->frames = b->tileFrames.empty() ? nullptr : b->tileFrames.data();
    out->frameCount = static_cast<int32_t>(b->tileFrames.size());
    return true;
}

} // namespace

bool Background_Exists(int32_t index) {
    return BackgroundTable().Exists(index);
}
CBackground* Background_Get(int32_t index) {
    return BackgroundTable().Get(index);
}
int32_t Background_Count() {
    return BackgroundTable().Count();
}
const char* Background_GetName(int32_t index) {
    return BackgroundTable().GetName(index);
}
int32_t Background_Find(const char* name) {
    return BackgroundTable().FindByName(name);
}
int32_t Backgrounds_CountExisting() {
    return BackgroundTable().CountExisting();
}

void Backgrounds_InitTextures() {
    for (int32_t i = 0; i < BackgroundTable().Count(); ++i)
        if (CBackground* b = BackgroundTable().Get(i)) {
            b->InitTexture();
            // Only an image of its own has an entry to build: a data-file
            // background without a page entry keeps none, and its texture
            // reads -1.
            if (b->Bitmap() != nullptr) b->BuildPageEntry();
        }
}
int32_t Background_AddEmpty() {
    return BackgroundTable().Add();
}
bool Background_Delete(int32_t index) {
    return BackgroundTable().Delete(index);
}
void Background_FreeAll() {
    BackgroundTable().Free();
}

namespace {

// Adding from a file or URL; the alpha variant takes local files only and
// keeps the image's alpha, the others only when they remove no background.
int32_t BackgroundAddFrom(const char* name, bool removeBack, bool smooth, bool preload, bool alphaVariant) {
    if (name == nullptr) return -1;
    if (!alphaVariant && Http_IsUrl(name)) {
        // The index is answered at once; the slot stays empty until the
        // download arrives.
        const int32_t index = BackgroundTable().Add();
        if (BackgroundStartDownload(name, {index, removeBack, smooth, preload})) return index;
        BackgroundTable().TakeBackLast();
        return -1;
    }
    std::string bytes;
    if (!LoadSave_ReadResourceFile(name, bytes)) return -1;
    const int32_t index = BackgroundTable().Add();
    // A file that no decoder takes gives its slot back, as a missing one
    // takes none: an index answered for an image that never loaded would
    // tell the failure as a success.
    if (!BackgroundTable().Get(index)->LoadFromData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                    name, removeBack, smooth, preload,
                                                    alphaVariant || !removeBack)) {
        BackgroundTable().TakeBackLast();
        return -1;
    }
    return index;
}

bool BackgroundReplaceFrom(int32_t index, const char* name, bool removeBack, bool smooth, bool preload,
                           bool alphaVariant) {
    CBackground* b = BackgroundTable().Revive(index);
    if (b != nullptr && !alphaVariant && Http_IsUrl(name)) {
        // The download fills the slot later; the answer now is 0.
        BackgroundStartDownload(name, {index, removeBack, smooth, preload});
        return false;
    }
    std::string bytes;
    if (b == nullptr || !LoadSave_ReadResourceFile(name, bytes)) return false;
    // 0 for a file no decoder takes, not the success its decoding failure
    // would otherwise be told as.
    return b->LoadFromData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name, removeBack, smooth,
                           preload, alphaVariant || !removeBack);
}

} // namespace

int32_t Background_Add(const char* name, bool removeBack, bool smooth, bool preload) {
    return BackgroundAddFrom(name, removeBack, smooth, preload, false);
}

int32_t Background_AddAlpha(const char* name, bool removeBack, bool smooth, bool preload) {
    return BackgroundAddFrom(name, removeBack, smooth, preload, true);
}

bool Background_Replace(int32_t index, const char* name, bool removeBack, bool smooth, bool preload) {
    return BackgroundReplaceFrom(index, name, removeBack, smooth, preload, false);
}

bool Background_ReplaceAlpha(int32_t index, const char* name, bool removeBack, bool smooth, bool preload) {
    return BackgroundReplaceFrom(index, name, removeBack, smooth, preload, true);
}

int32_t Background_Duplicate(int32_t index) {
    const CBackground* source = Background_Get(index);
    if (source == nullptr) return -1;
    const int32_t copy = BackgroundTable().Add();
    CBackground* made = BackgroundTable().Get(copy);
    made->Assign(*source);
    // A copy of a data-file background owns its image, so that it can be
    // changed and saved.
    made->MakeBitmapFromPage();
    return copy;
}

bool Background_Assign(int32_t target, int32_t source) {
    const CBackground* from = Background_Get(source);
    if (from == nullptr || target < 0 || target >= Background_Count()) return false;
    CBackground* to = BackgroundTable().Revive(target);
    if (to != from) {
        to->Assign(*from);
        to->MakeBitmapFromPage();
    }
    return true;
}

bool BGND_Load(const CChunk& chunk) {
    const bool version2 = g_GameData.version2Runtime;
    CResourceList<CBackground>& table = BackgroundTable();
    const bool ok = table.LoadChunk(chunk, 20, [&](CBackground& b, const CChunk& c, uint32_t entry) {
        return b.LoadFromChunk(c, entry, version2);
    });
    if (!ok) table.Free();
    return ok;
}

void Backgrounds_RegisterChunkReader() {
    GameData_SetChunkReader("BGND", BGND_Load, Background_FreeAll);
}

void Backgrounds_LendTilesetsToLayers() {
    Layer_ResourceHooks().tileset = BackgroundTilesetInfo;
    RoomDraw_Hooks().tileset = BackgroundTilesetDrawInfo;
}
