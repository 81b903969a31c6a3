// Sprites made at run time: from image files and URLs, empty, copies and
// assignments, deletion, and the refresh of the instances that show one.
#include "engine/Sprite/Sprite_Manager.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "engine/Async/Async_Queue.h"
#include "engine/Async/Http.h"
#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Sprite/Sprite_Table.h"
#include "engine/Support/LoadSave.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

constexpr int32_t kSpriteImageLoadedEvent = 60;

// What a download fills in when it arrives.
struct SpriteDownload {
    int32_t index = -1;
    int32_t frames = 1;
    int32_t xorigin = 0, yorigin = 0;
    bool precise = false, transparent = false, smooth = false, preload = false;
    // The image's own alpha is kept: always for the alpha variants, and for
    // the others when no background is removed.
    bool keepAlpha = true;
};

SpriteDownload SpriteAddRequest(int32_t index, int32_t frames, bool precise, bool transparent, bool smooth,
                                bool preload, int32_t xorigin, int32_t yorigin, bool alphaVariant) {
    return SpriteDownload{
        index, frames, xorigin, yorigin, precise, transparent, smooth, preload, alphaVariant || !transparent};
}

bool SpriteAddEndsWith(const char* name, const char* ending) {
    const size_t n = std::strlen(name), m = std::strlen(ending);
    return n >= m && strcasecmp(name + n - m, ending) == 0;
}

// The sprite records its own index and its table name, and enters the
// name in the name map.
void SpriteAddRecordName(int32_t index) {
    if (CSprite* s = Sprite_Table().Get(index)) {
        s->index = index;
        s->name = Sprite_Table().GetName(index);
        Sprite_EnterName(index);
    }
}

// An addition that failed gives its slot and its name back.
void SpriteAddTakeBack(int32_t index) {
    Sprite_ForgetName(index);
    Sprite_Table().TakeBackLast();
}

// `read`: the file's bytes when the caller has read them already, so an
// image is not read a second time.
bool SpriteAddLoadFile(CSprite& sprite, const char* name, const SpriteDownload& d,
                       const std::string* read = nullptr) {
    if (SpriteAddEndsWith(name, ".kks")) return sprite.LoadVectorFile(name, d.xorigin, d.yorigin);
    // A ".json" name that holds no skeleton (or lacks its atlas) is tried as
    // an image like any other file.
    if (std::strlen(name) > 4 && SpriteAddEndsWith(name, ".json") && sprite.LoadSkeletonFile(name))
        return true;
    std::string own;
    if (read == nullptr) {
        if (!LoadSave_ReadResourceFile(name, own)) return false;
        read = &own;
    }
    const std::string& bytes = *read;
    const PNGSource source("", name);
    return sprite.LoadFromImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d.frames,
                                    d.precise, d.transparent, d.smooth, d.preload, d.xorigin, d.yorigin,
                                    d.keepAlpha);
}

int32_t SpriteAddOnImageDownloaded(HttpReqContext* entry, void* user, int32_t* map) {
    const SpriteDownload& d = *static_cast<SpriteDownload*>(user);
    const int32_t received = entry->received.load();
    *map = DsMap_CreateEmpty();
    DsMap_AddString(*map, "filename", entry->url.c_str());
    DsMap_AddReal(*map, "id", d.index);
    DsMap_AddReal(*map, "http_status", entry->httpStatus);
    DsMap_AddReal(*map, "status", received > 0 ? 0 : -1);
    CSprite* sprite = Sprite_Get(d.index);
    if (entry->httpStatus == 200 && received > 0 && sprite != nullptr) {
        const PNGSource source("", entry->url);
        if (!sprite->LoadFromImageData(entry->body.data(), static_cast<size_t>(received), d.frames, d.precise,
                                       d.transparent, d.smooth, d.preload, d.xorigin, d.yorigin, d.keepAlpha))
            g_ReleaseConsole->Output("Failed to decode data in Sprite_Add %s\n", entry->url.c_str());
        SpriteAddRecordName(d.index);
        Sprite_RefreshInstances(d.index);
    }
    return kSpriteImageLoadedEvent;
}

void SpriteAddDownloadDone(HttpReqContext* entry) {
    delete static_cast<SpriteDownload*>(entry->user);
    entry->user = nullptr;
}

void SpriteAddStartDownload(const char* url, const SpriteDownload& d) {
    auto* record = new SpriteDownload(d);
    if (!Http_GetWithCallbacks(url, SpriteAddOnImageDownloaded, SpriteAddDownloadDone, record)) delete record;
}

void SpriteAddRefreshList(const InstanceDepthList& list, int32_t index) {
    for (CInstance* in = list.first; in != nullptr; in = in->depthNext)
        if (in->spriteIndex == index) in->MarkBoxDirty();
}

} // namespace

int32_t Sprite_CreateEmpty() {
    const int32_t index = Sprite_Table().Add();
    SpriteAddRecordName(index);
    return index;
}

namespace {

// Adding from a file or URL; the alpha variant takes local files only.
int32_t SpriteAddFrom(const char* name, const SpriteDownload& request, bool urls) {
    if (name == nullptr) return -1;
    SpriteDownload d = request;
    d.index = Sprite_Table().Count();
    const int32_t index = Sprite_CreateEmpty();
    // A download gives the new index at once; its image fills the empty
    // sprite when it arrives.
    if (urls && Http_IsUrl(name)) {
        SpriteAddStartDownload(name, d);
        return index;
    }
    CSprite* sprite = Sprite_Table().Get(index);
    if (!SpriteAddLoadFile(*sprite, name, d)) {
        SpriteAddTakeBack(index);
        return -1;
    }
    SpriteAddRecordName(index);
    return index;
}

// Replacing from a file or URL; the alpha variant takes local files only.
bool SpriteReplaceFrom(int32_t index, const char* name, const SpriteDownload& request, bool urls) {
    if (name == nullptr) return false;
    CSprite* sprite = Sprite_Table().Revive(index);
    if (sprite == nullptr) return false;
    SpriteDownload d = request;
    d.index = index;
    if (urls && Http_IsUrl(name)) {
        SpriteAddStartDownload(name, d);
        return false;
    }
    // Neither folder having the file answers 0 and loads nothing.
    std::string bytes;
    if (!LoadSave_ReadResourceFile(name, bytes)) return false;
    const bool ok = SpriteAddLoadFile(*sprite, name, d, &bytes);
    SpriteAddRecordName(index);
    Sprite_RefreshInstances(index);
    return ok;
}

} // namespace

int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                   bool preload, int32_t xorigin, int32_t yorigin) {
    return SpriteAddFrom(
        name, SpriteAddRequest(-1, frames, precise, transparent, smooth, preload, xorigin, yorigin, false),
        true);
}

int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                        bool preload, int32_t xorigin, int32_t yorigin) {
    return SpriteAddFrom(
        name, SpriteAddRequest(-1, frames, precise, transparent, smooth, preload, xorigin, yorigin, true),
        false);
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent,
                    bool smooth, bool preload, int32_t xorigin, int32_t yorigin) {
    return SpriteReplaceFrom(
        index, name,
        SpriteAddRequest(index, frames, precise, transparent, smooth, preload, xorigin, yorigin, false),
        true);
}

bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool transparent,
                         bool smooth, bool preload, int32_t xorigin, int32_t yorigin) {
    return SpriteReplaceFrom(
        index, name,
        SpriteAddRequest(index, frames, precise, transparent, smooth, preload, xorigin, yorigin, true),
        false);
}

bool Sprite_Delete(int32_t index) {
    Sprite_ForgetName(index);
    return Sprite_Table().Delete(index);
}

int32_t Sprite_Duplicate(int32_t index) {
    const CSprite* source = Sprite_Get(index);
    if (source == nullptr) return -1;
    const int32_t copy = Sprite_CreateEmpty();
    // The table may have moved its records: look the source up again.
    Sprite_Table().Get(copy)->CopyFrom(*Sprite_Get(index));
    SpriteAddRecordName(copy);
    return copy;
}

bool Sprite_Assign(int32_t destination, int32_t source) {
    // The source is checked before an empty target slot gets its record,
    // so a refused assignment leaves the slot as it was.
    const CSprite* from = Sprite_Get(source);
    if (from == nullptr) return false;
    CSprite* to = Sprite_Table().Revive(destination);
    if (to == nullptr) return false;
    if (from == to) return true;
    to->CopyFrom(*from);
    SpriteAddRecordName(destination);
    Sprite_RefreshInstances(destination);
    return true;
}

void Sprite_RefreshInstances(int32_t index) {
    const CRoomData* room = RunningRooms_Get(Room_Current());
    if (room == nullptr) return;
    SpriteAddRefreshList(room->instances, index);
    SpriteAddRefreshList(room->deactivated, index);
}
