// Skeleton sprites: loading, instances, posing, animation tracks, skins,
// attachments and the queries over a pose (see SkeletonAnimation_Class.h).
// Drawing is in SkeletonAnimation_Draw.cpp.
#include "engine/Graphics/SkeletonAnimation_Class.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/SkeletonAnimation_Scramble.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Support/LoadSave.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Events.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Timing.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

namespace {

// Written only by OnAnimationEvent, which puts the former value back after the handler has run;
// other code reads it through Skeleton_EventDataMap.
int32_t g_skeletonEventMap = -1;
constexpr float kSkeletonDegRad = 3.1415927f / 180.0f;

// Builds the number from single bytes, lowest first, so neither the alignment of body nor the byte
// order of the machine matters. On false, out is left as it was.
bool SkeletonReadU32(const uint8_t* body, size_t available, size_t at, uint32_t* out) {
    // The room left is found by subtraction once at is known to be inside, since at + 4 could
    // wrap. With 10 bytes available and at = 8, 10 - 8 = 2 is less than 4 and the read is refused.
    if (at > available || available - at < 4) return false;
    *out = static_cast<uint32_t>(body[at]) | static_cast<uint32_t>(body[at + 1]) << 8 |
           static_cast<uint32_t>(body[at + 2]) << 16 | static_cast<uint32_t>(body[at + 3]) << 24;
    return true;
}

// A coordinate as a whole number, kept inside int32 (a pose may scale far).
int32_t SkeletonWhole(float v) {
    // NaN is the one value unequal to itself. It would pass through the clamp, and casting it to
    // an integer is undefined.
    if (!(v == v)) return 0;
    // The limit is a value float holds exactly below INT32_MAX; INT32_MAX itself would round up to
    // 2147483648 as a float and overflow the cast. The cast drops the fraction towards zero, so
    // 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int32_t>(std::clamp(v, -2.0e9f, 2.0e9f));
}

// The rate that turns an animation's seconds into frames. With version2Runtime set, a sprite gives
// its own playbackSpeed unless its playbackSpeedType is 1; that type, or a null sprite, falls back
// to the game clock. Otherwise the room's speed counts, or 30 while there is no room.
float SkeletonFps(CSprite* sprite) {
    if (g_GameData.version2Runtime) {
        if (sprite != nullptr && sprite->playbackSpeedType != 1) return sprite->playbackSpeed;
        return static_cast<float>(g_GameClock.GetSpeed());
    }
    const CRoomData* room = Run_Room();
    return room != nullptr ? static_cast<float>(room->speed) : 30.0f;
}

// The rate used by GetFrame, SetFrame and GetAnimationFramesByName. It takes no sprite, so those
// work in game or room frames whatever playbackSpeed a sprite has, while TrackFrames goes through
// SkeletonFps.
int32_t SkeletonWholeFps() {
    if (g_GameData.version2Runtime) return SkeletonWhole(static_cast<float>(g_GameClock.GetSpeed()));
    const CRoomData* room = Run_Room();
    return room != nullptr ? room->speed : 30;
}

// Appends one name to a script list. A handle that names no list is ignored, so the List methods
// need no check of their own.
void SkeletonListAdd(int32_t list, const std::string& text) {
    CDS_List* l = DS_Lists().Get(list);
    if (l == nullptr) return;
    ScriptValue v;
    ScriptValue_SetString(&v, text.c_str());
    l->Add(v);
    ScriptValue_Free(&v);
}

// Describes one slot as a map and appends the map's handle to the list as a plain number. Both
// ListSlotData methods use it: the sprite's passes the setup attachment, the instance's the one
// shown now. A slot without an attachment reads "(none)".
void SkeletonSlotMap(int32_t list, const std::string& name, const std::string& bone, const std::string& attachment) {
    const DsMapSeed seeds[3] = {{"name", 0.0, name.c_str()},
                                {"bone", 0.0, bone.c_str()},
                                {"attachment", 0.0, attachment.empty() ? "(none)" : attachment.c_str()}};
    const int32_t map = DsMap_Create(3, seeds);
    CDS_List* l = DS_Lists().Get(list);
    if (l == nullptr) return;
    ScriptValue v;
    ScriptValue_SetReal(&v, map);
    l->Add(v);
}

// A map key read as a number; false when absent.
bool SkeletonMapFloat(CDS_Map* map, const char* key, float* out) {
    ScriptValue k;
    ScriptValue_SetString(&k, key);
    const DsMapEntry* e = map->Find(k);
    ScriptValue_Free(&k);
    // A missing key leaves out untouched, which lets SetBoneData and SetBoneState change just the
    // fields whose keys the map holds.
    if (e == nullptr) return false;
    const double d = ScriptValue_ToReal(&e->value);
    *out = static_cast<float>(d);
    return true;
}

} // namespace

// The owner is the instance that OnAnimationEvent sends its events to and that GetBoundingBox
// poses for. It is kept by the instance code; these two functions only pass it on.
CInstance* Skeleton_GetOwner() {
    return Instance_SkeletonOwner();
}
void Skeleton_SetOwner(CInstance* owner) {
    Instance_SetSkeletonOwner(owner);
}
// The map exists only while the handler runs, because OnAnimationEvent destroys it right
// afterwards. A handler has to copy out whatever it wants to keep.
int32_t Skeleton_EventDataMap() {
    return g_skeletonEventMap;
}

// --- CSkeletonSprite ----------------------------------------------------------------------

CSkeletonSprite::~CSkeletonSprite() {
    Free();
}

// The data was read against the atlas, so it goes first. Clearing the texture list makes a second
// call harmless, as when the destructor follows a failed load. m_error is left alone on purpose of
// its callers: they set it and then call Free.
void CSkeletonSprite::Free() {
    m_data.reset();
    m_atlas.reset();
    for (int32_t t : m_ownTextures)
        Texture_Free(t);
    m_ownTextures.clear();
}

// The payload starts with 32-bit words: format, JSON length, atlas length. Formats 0 and 1 go on
// with the length, width and height of a single page, then the two texts, then the page image.
// Format 2 goes on with a page count, then the texts, then for each page its width, height, length
// and image. Every length is checked against the bytes left before it is used.
bool CSkeletonSprite::LoadFromPayload(const uint8_t* body, size_t available) {
    // Whatever was loaded before is dropped first, so a load that fails leaves an empty sprite and
    // a message in m_error, not the old skeleton.
    Free();
    m_error.clear();
    uint32_t format = 0, jsonLength = 0, atlasLength = 0;
    if (!SkeletonReadU32(body, available, 0, &format) || !SkeletonReadU32(body, available, 4, &jsonLength) ||
        !SkeletonReadU32(body, available, 8, &atlasLength)) {
        m_error = "the skeleton header runs past the end of the file";
        return false;
    }
    if (format > 2) {
        m_error = "skeleton format " + std::to_string(format) + " carries no skeleton";
        return false;
    }
    std::vector<SkeletonPageRecord> pages;
    size_t at = 0;
    uint32_t pageCount = 1, pageLength = 0, pageWidth = 0, pageHeight = 0;
    if (format < 2) {
        if (!SkeletonReadU32(body, available, 12, &pageLength) || !SkeletonReadU32(body, available, 16, &pageWidth) ||
            !SkeletonReadU32(body, available, 20, &pageHeight)) {
            m_error = "the skeleton header runs past the end of the file";
            return false;
        }
        // Six header words of 4 bytes have been read, so the texts begin at 24; format 2 has four
        // words and begins at 16.
        at = 24;
    } else {
        // Any count is read: each record must lie in the file before the next
        // is read, so a count larger than the records fails where they end.
        if (!SkeletonReadU32(body, available, 12, &pageCount)) {
            m_error = "the skeleton header runs past the end of the file";
            return false;
        }
        at = 16;
    }
    // Added in 64 bits because two 32-bit lengths can wrap: 4294967295 + 2 would come out as 1 and
    // pass the test. The subtraction below cannot go under zero, since reading the last header
    // word proved that at bytes are there.
    const uint64_t texts = uint64_t{jsonLength} + atlasLength;
    if (texts > available - at) {
        m_error = "the skeleton texts run past the end of the file";
        return false;
    }
    const uint8_t* json = body + at;
    const uint8_t* atlas = json + jsonLength;
    at += static_cast<size_t>(texts);
    if (format < 2) {
        // The texts were found to fit, so at is still within available and the difference is the
        // true number of bytes left.
        if (pageLength > available - at) {
            m_error = "the skeleton page runs past the end of the file";
            return false;
        }
        pages.push_back({body + at, pageLength, pageWidth, pageHeight});
    } else {
        for (uint32_t i = 0; i < pageCount; ++i) {
            uint32_t w = 0, h = 0, length = 0;
            // The order of these tests matters: the read at at + 8 proves that 12 more bytes
            // exist, so available - at - 12 cannot wrap. With 130 bytes available, at = 100 and a
            // length of 20, only 18 bytes are left after the record's header and the page is
            // refused.
            if (!SkeletonReadU32(body, available, at, &w) || !SkeletonReadU32(body, available, at + 4, &h) ||
                !SkeletonReadU32(body, available, at + 8, &length) || length > available - at - 12) {
                m_error = "a skeleton page runs past the end of the file";
                return false;
            }
            // The record points into body and copies nothing, so body must stay in place until
            // LoadTexts is done with it.
            pages.push_back({body + at + 12, length, w, h});
            at += 12 + static_cast<size_t>(length);
        }
    }
    // A format 2 payload with a page count of 0 arrives here with an empty page list, the case in
    // which LoadTexts turns to image files.
    return LoadTexts(json, jsonLength, atlas, atlasLength, pages);
}

namespace {

// A whole file from the save area, else the game folder.
bool SkeletonReadFile(const std::string& file, std::string& out) {
    return LoadSave_ReadSaveFile(file.c_str(), out) || LoadSave_ReadBundleFile(file.c_str(), out);
}

// An atlas page whose image is a file of the atlas's folder: its PNG's
// pixels become the page's texture and size. A page whose file is missing
// or does not decode has no texture.
void SkeletonPageFromFile(const std::string& folder, skel::AtlasPage& page, std::vector<int32_t>& made) {
    page.texture = -1;
    std::string bytes;
    if (!SkeletonReadFile(folder + page.name, bytes)) return;
    int32_t w = -1, h = -1;
    const uint8_t* pixels = ReadPNG_Decode(bytes.data(), bytes.size(), &w, &h, false);
    if (pixels != nullptr && w > 0 && h > 0) {
        const int t = Texture_CreateFromPixels(reinterpret_cast<const uint32_t*>(pixels), w, h, w * h * 4);
        if (t >= 0) {
            // The index goes into both places: the page draws with it, and the made list, which
            // ends up in m_ownTextures, is what lets Free release it.
            made.push_back(t);
            page.texture = t;
            // The decoded image decides the page size, replacing any size the page had before.
            page.width = w, page.height = h;
        }
    }
    // Called after each decode, whether or not it gave pixels, and only once the texture has been
    // made from them.
    ReadPNG_Cleanup();
}

} // namespace

bool CSkeletonSprite::LoadTexts(const uint8_t* json, size_t jsonLength, const uint8_t* atlas, size_t atlasLength,
                                const std::vector<SkeletonPageRecord>& pages) {
    // The file image stays as read: the texts are unscrambled in copies.
    std::string jsonText(reinterpret_cast<const char*>(json), jsonLength);
    std::string atlasText(reinterpret_cast<const char*>(atlas), atlasLength);
    SkeletonText_Unscramble(jsonText.data(), jsonText.size());
    SkeletonText_Unscramble(atlasText.data(), atlasText.size());
    // Index of the record for the next atlas page. It moves on by one per page and stops at the
    // last record: with two records and three pages, the pages take records 0, 1 and 1.
    size_t cursor = 0;
    std::vector<int32_t> made;
    auto loadPage = [&](skel::AtlasPage& page) {
        // A payload without page records leaves its pages to the files
        // the atlas names, as a skeleton loaded from files has them.
        if (pages.empty()) {
            SkeletonPageFromFile("", page, made);
            return;
        }
        page.texture = -1;
        const SkeletonPageRecord& record = pages[cursor];
        // A page past the last record takes the last record's image.
        if (cursor + 1 < pages.size()) ++cursor;
        // The record gives the page its size (the regions' texture
        // coordinates are measured on it); the image is always decoded as
        // the encoded image it is, never taken for raw pixels because its
        // length happens to be width x height x 4, and its entry has no size
        // of its own.
        page.width = static_cast<int32_t>(std::min<uint32_t>(record.width, INT32_MAX));
        // The record's size is unsigned, and a value above INT32_MAX would turn negative in the
        // cast; 4294967295 becomes 2147483647 instead.
        page.height = static_cast<int32_t>(std::min<uint32_t>(record.height, INT32_MAX));
        // A record of length 0 gives no image. Its page keeps the recorded size, so texture
        // coordinates still work out, but its texture stays -1.
        GRTexture* object = record.length > 0 ? Texture_CreateFromImage(record.data, record.length, nullptr, true)
                                              : nullptr;
        const int t = object != nullptr ? Texture_AddObject(object, 0, 0) : -1;
        if (t >= 0) {
            made.push_back(t);
            page.texture = t;
        }
    };
    std::string error;
    m_atlas = skel::Atlas_Read(atlasText.data(), atlasText.size(), loadPage, &error);
    // Stored before the result is tested: loadPage may have made textures before the atlas turned
    // out to be unreadable, and the Free below can release only those listed in m_ownTextures.
    m_ownTextures = made;
    if (m_atlas == nullptr) {
        m_error = error;
        Free();
        return false;
    }
    // The atlas has to be complete by now, because the skeleton is read against it.
    m_data = skel::SkeletonJson_Read(jsonText.data(), jsonText.size(), m_atlas.get(), &error);
    if (m_data == nullptr) {
        m_error = error;
        Free();
        return false;
    }
    return true;
}

// Splits a path into folder and base name and drops the extension, since LoadFiles opens both the
// .atlas and the .json of that name. "data/hero.json" has its slash at 4 and its dot at 9, which
// gives the folder "data/" and the name "hero".
bool CSkeletonSprite::LoadFromFile(const char* path) {
    if (path == nullptr) return false;
    const std::string full(path);
    const size_t dot = full.rfind('.');
    const size_t slash = full.find_last_of("/\\", dot == std::string::npos ? std::string::npos : dot);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    const std::string name = full.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
    return LoadFiles(name, folder);
}

// Builds the sprite from separate files. Unlike LoadTexts it takes the texts as they are, without
// unscrambling, and each page image comes from the atlas's folder with its size set by the image.
bool CSkeletonSprite::LoadFiles(const std::string& name, const std::string& folder) {
    Free();
    m_error.clear();
    std::string atlasText, jsonText;
    // Both texts are read before anything is built, so one missing file leaves the sprite empty
    // without a texture having been made.
    if (!SkeletonReadFile(folder + name + ".atlas", atlasText) ||
        !SkeletonReadFile(folder + name + ".json", jsonText)) {
        m_error = "the skeleton files are missing";
        return false;
    }
    std::vector<int32_t> made;
    auto loadPage = [&](skel::AtlasPage& page) { SkeletonPageFromFile(folder, page, made); };
    std::string error;
    m_atlas = skel::Atlas_Read(atlasText.data(), atlasText.size(), loadPage, &error);
    // Taken over ahead of the null test, so that pages loaded before a failed atlas read are
    // released by Free.
    m_ownTextures = made;
    if (m_atlas == nullptr) {
        g_ReleaseConsole->Output("Error: %s\n", error.c_str());
        m_error = error;
        Free();
        return false;
    }
    if (!m_atlas->regions.empty()) {
        const skel::AtlasRegion& r = m_atlas->regions.front();
        g_ReleaseConsole->Output("First region name: %s, x: %d, y: %d\n", r.name.c_str(), r.x, r.y);
    }
    if (!m_atlas->pages.empty()) {
        const skel::AtlasPage& p = m_atlas->pages.front();
        g_ReleaseConsole->Output("First page name: %s, size: %d, %d\n", p.name.c_str(), p.width, p.height);
    }
    m_data = skel::SkeletonJson_Read(jsonText.data(), jsonText.size(), m_atlas.get(), &error);
    if (m_data == nullptr) {
        g_ReleaseConsole->Output("Error: %s\n", error.c_str());
        m_error = error;
        Free();
        return false;
    }
    g_ReleaseConsole->Output("Default skin name: %s\n",
                             m_data->defaultSkin != nullptr ? m_data->defaultSkin->name.c_str() : "");
    return true;
}

// Appends to the list without clearing it, in the order of the skeleton data. A sprite with
// nothing loaded adds nothing; the other name lists behave alike.
void CSkeletonSprite::ListAnimations(int32_t list) const {
    if (m_data != nullptr)
        for (const auto& a : m_data->animations)
            SkeletonListAdd(list, a->name);
}
void CSkeletonSprite::ListBones(int32_t list) const {
    if (m_data != nullptr)
        for (const auto& b : m_data->bones)
            SkeletonListAdd(list, b.name);
}
void CSkeletonSprite::ListSkins(int32_t list) const {
    if (m_data != nullptr)
        for (const auto& s : m_data->skins)
            SkeletonListAdd(list, s->name);
}
void CSkeletonSprite::ListSlots(int32_t list) const {
    if (m_data != nullptr)
        for (const auto& s : m_data->slots)
            SkeletonListAdd(list, s.name);
}
// Gives the attachment each slot has in the setup pose. For what an instance shows at the moment,
// CSkeletonInstance::ListSlotData is the one to use.
void CSkeletonSprite::ListSlotData(int32_t list) const {
    if (m_data == nullptr) return;
    for (const auto& s : m_data->slots)
        SkeletonSlotMap(list, s.name, m_data->bones[static_cast<size_t>(s.bone)].name, s.attachmentName);
}

int32_t CSkeletonSprite::GetAtlasPageCount() const {
    return m_atlas != nullptr ? static_cast<int32_t>(m_atlas->pages.size()) : 0;
}

// An index out of range falls back to page 0, so asking for page 5 of three gives the first page's
// texture. The result is -1 when there are no pages, and also when the chosen page has no texture.
int32_t CSkeletonSprite::GetAtlasPageTexture(int32_t n) const {
    if (m_atlas == nullptr || m_atlas->pages.empty()) return -1;
    if (n < 0 || static_cast<size_t>(n) >= m_atlas->pages.size()) n = 0;
    return m_atlas->pages[static_cast<size_t>(n)].texture;
}

// --- CSkeletonInstance ----------------------------------------------------------------------

CSkeletonInstance::CSkeletonInstance(const CSkeletonSprite* sprite)
    : m_sprite(sprite), m_keep(sprite != nullptr ? sprite->weak_from_this().lock() : nullptr) {
    // m_keep shares ownership of the sprite, because the skeleton built here points into the
    // sprite's data; it stays null for a sprite that no shared_ptr owns. Without data Init is
    // skipped and m_skeleton stays null, the state that the other methods test for before they
    // work.
    if (sprite != nullptr && sprite->Data() != nullptr) Init();
}

CSkeletonInstance::~CSkeletonInstance() {
    Free();
}

// Needs loaded data with at least one bone, since bones[0] is read without a test. A new instance
// starts with the first animation looping on track 0 and the default skin, where the data has
// them.
void CSkeletonInstance::Init() {
    const skel::SkeletonData* data = m_sprite->Data();
    m_skeleton = std::make_unique<skel::Skeleton>(data);
    // The root's own setup scale is remembered because Update overwrites the root bone's scale
    // with each new pose and needs the original factor every time.
    m_rootScaleX = m_skeleton->bones[0].scaleX;
    m_rootScaleY = m_skeleton->bones[0].scaleY;
    m_stateData = std::make_unique<skel::AnimationStateData>();
    m_state = std::make_unique<skel::AnimationState>(m_stateData.get());
    // The listener captures this, so an instance must stay at its address. CopyFrom therefore
    // builds a new instance with its own listener and does not copy the state object.
    m_state->listener = [this](int32_t track, const skel::Event& e) { OnAnimationEvent(track, e); };
    if (!data->animations.empty()) {
        m_state->SetAnimation(0, data->animations[0].get(), true);
        // m_current mirrors the animation of track 0. Update takes the duration from it to turn
        // frames into seconds.
        m_current = data->animations[0].get();
        m_lastFrame = 0.0f;
    }
    if (data->defaultSkin != nullptr) m_skeleton->SetSkin(data->defaultSkin);
    // Follows the choice of skin, so that the slots' setup attachments are looked up with the skin
    // already in place.
    m_skeleton->SetSlotsToSetupPose();
}

// Taken down in the reverse order of use: the state refers to the mix data, and the slots of the
// skeleton point at attachments owned by m_runtime, so m_runtime goes after both.
void CSkeletonInstance::Free() {
    m_state.reset();
    m_stateData.reset();
    m_skeleton.reset();
    m_runtime.clear();
    m_current = nullptr;
}

// Returns a new instance that the caller owns; the object it is called on is not touched. If
// either side has no skeleton, the copy comes back without any state carried over.
CSkeletonInstance* CSkeletonInstance::CopyFrom(const CSkeletonInstance& other) {
    auto* copy = new CSkeletonInstance(other.m_sprite);
    if (copy->m_skeleton == nullptr || other.m_skeleton == nullptr) return copy;
    // Just track 0 is carried over. Animations on higher tracks have to be set on the copy again.
    if (const skel::TrackEntry* e = other.m_state->GetCurrent(0)) {
        copy->m_state->SetAnimation(0, e->animation, true);
        copy->m_current = e->animation;
    }
    // The other's skin, by name; a skin without a name gives the data's
    // default skin instead.
    if (auto* skin = other.m_skeleton->skin)
        copy->m_skeleton->SetSkin(skin->name.empty() ? copy->m_skeleton->data->defaultSkin : skin);
    copy->m_skeleton->SetSlotsToSetupPose();
    // Each runtime attachment is duplicated, because the copy's slots must not point into storage
    // that dies with the other instance. This comes before the slot loop, whose SetAttachment
    // finds them by name in the copy's own m_runtime.
    for (const RuntimeAttachment& r : other.m_runtime) {
        RuntimeAttachment again;
        again.attachment = std::make_unique<skel::Attachment>(*r.attachment);
        again.region = r.region;
        again.pageName = r.pageName;
        again.sprite = r.sprite;
        again.frame = r.frame;
        copy->m_runtime.push_back(std::move(again));
    }
    for (size_t i = 0; i < other.m_skeleton->slots.size(); ++i) {
        const skel::Attachment* a = other.m_skeleton->slots[i].attachment;
        if (a != nullptr) copy->SetAttachment(other.m_skeleton->slots[i].data->name.c_str(), a->name.c_str(), false);
    }
    copy->m_stateData->mixes = other.m_stateData->mixes;
    copy->drawCollision = other.drawCollision;
    // Posed with the other's own scales (its root scale and scale signs
    // taken back out of its root bone): handed the root bone's scale as it
    // stands, a mirrored copy would come out unmirrored and a root scale
    // would be applied twice.
    const skel::Skeleton& o = *other.m_skeleton;
    // Gives x a value different from the one passed below whenever o.x is not 0, so Update does
    // not take the pose as unchanged and skip it.
    copy->m_skeleton->x = -o.x;
    // Undoes what Update did to the scale. With a root setup scale of 2 and an xscale of -3,
    // Update stored 6 in the root bone and -1 in the skeleton; 6 * -1 / 2 gives -3 again. The
    // rotation is negated back in the same way, and the null instance keeps the pose event from
    // being raised.
    copy->Update(other.m_lastFrame, o.x, o.y, o.bones[0].scaleX * o.scaleX / copy->m_rootScaleX,
                 o.bones[0].scaleY * o.scaleY / copy->m_rootScaleY, -o.bones[0].rotation, nullptr, nullptr);
    // Posing the copy may have set a playing direction, which would say nothing about how the copy
    // will be played, so it starts neutral.
    copy->m_direction = 0;
    copy->m_dirty = false;
    return copy;
}

// Length of a track's animation in frames: 1.5 seconds at 30 frames a second give 45. An empty
// track gives 0, which Update takes as nothing to advance.
float CSkeletonInstance::TrackFrames(int32_t track, CSprite* sprite) const {
    const skel::TrackEntry* e = m_state != nullptr ? m_state->GetCurrent(track) : nullptr;
    if (e == nullptr) return 0.0f;
    return e->animation->duration * SkeletonFps(sprite);
}

float CSkeletonInstance::GetAnimationFrames(ISprite* sprite) {
    return TrackFrames(0, static_cast<CSprite*>(sprite));
}

float CSkeletonInstance::GetAnimationFramesOf(CSprite* sprite, int32_t track) const {
    return TrackFrames(track, sprite);
}

// Every pose goes through here. It moves the animation state on by the distance between the last
// frame and f, applies it to the bones, puts the placement on the root, lets the instance's event
// adjust bones, and then computes world transforms and collision bounds.
void CSkeletonInstance::Update(float f, float x, float y, float xscale, float yscale, float angle,
                               CInstance* instance, CSprite* sprite) {
    const CSkeletonHold hold; // the owner's events may free this record
    if (m_skeleton == nullptr) return;
    // Comes before the early return, so that a texture that has gone is noticed even when the pose
    // itself has not changed.
    ForgetGoneSpriteFrames();
    skel::Skeleton& s = *m_skeleton;
    skel::Bone& root = s.bones[0];
    // The sign and the size of the scale are kept apart: mirroring goes to the skeleton, the size
    // to the root bone. With a root setup scale of 0.5 and an xscale of -2, sx is -1, the
    // skeleton's scaleX becomes -1 and the root's becomes 1.
    const float sx = m_rootScaleX * xscale, sy = m_rootScaleY * yscale;
    const float signX = sx < 0.0f ? -1.0f : 1.0f, signY = sy < 0.0f ? -1.0f : 1.0f;
    // Bone rotation runs opposite to the angle given, so the sign is turned here and again
    // wherever the angle is read back.
    const float rot = -angle;
    // Exact comparison works because the same input gives the same floats as those stored by the
    // last pose. A root bone whose scale or rotation was changed in between also fails the test
    // and is set afresh. m_dirty covers changes that these values do not show, such as SetFrame.
    const bool unchanged = !m_dirty && f == m_lastFrame && x == s.x && y == s.y && std::fabs(sx) == root.scaleX &&
                           std::fabs(sy) == root.scaleY && signX == s.scaleX && signY == s.scaleY &&
                           rot == root.rotation;
    // With an instance the work goes on even for an unchanged pose: its event still has to be
    // raised, and the handler may move bones that the world transforms must then follow.
    if (unchanged && instance == nullptr) return;
    if (!unchanged) {
        if (sprite == nullptr && instance != nullptr) sprite = Sprite_Get(instance->spriteIndex);
        const float m = TrackFrames(0, sprite);
        // Without frames, as with an empty track 0, an animation of no length or a rate of 0, time
        // stands still; this also prevents the division by m below. The pose is still applied.
        if (m > 0.0f && m_current != nullptr) {
            float u = Sprite_WrapTime(f, m), v = Sprite_WrapTime(m_lastFrame, m);
            // A step counts as forward or backward only when it is shorter than half the loop,
            // since a longer one is more likely a wrap. The result is for the next call; the test
            // below still uses the direction of the last one.
            const int32_t direction = std::fabs(u - v) < m * 0.5f ? (u > v ? 1 : (u < v ? -1 : 0)) : 0;
            // Playing forward past the end: with m = 30, a last frame of 29 and f = 31, u is 1 and
            // v is 29. Adding the loop makes u 31, so time moves 2 frames on instead of 28 back.
            if (m_direction > 0 && u < v) u += m;
            // A drop of nearly the whole loop is a wrap even when no direction is known. From 29
            // to 0 in a loop of 30, 29 >= 29 holds, u becomes 30, and the step is one frame
            // forward.
            if (v - u >= m - 1.0f) u += m;
            // Turns the frame step into seconds by its share of the loop: 2 frames of 30 in a 1
            // second animation advance it by about 0.067.
            m_state->Update((u - v) / m * m_current->duration);
            m_direction = direction;
        }
        m_state->Apply(s);
        m_lastFrame = f;
        s.x = x, s.y = y;
        s.scaleX = signX, s.scaleY = signY;
        // Set after Apply, so that the placement's scale and rotation win over any the animation
        // gives to the root bone.
        root.scaleX = std::fabs(sx), root.scaleY = std::fabs(sy);
        root.rotation = rot;
        m_dirty = false;
    }
    // Raised between the local pose and the world transforms, so bones that the handler sets
    // through SetBoneState are part of this same pose and of its bounds.
    if (instance != nullptr) Event_Perform(instance, instance, 7, 58);
    s.UpdateWorldTransform();
    m_bounds.Update(s);
}

// Poses by time instead of by frame, rounded to the nearest whole frame. For a 2 second animation
// of 60 frames, 0.51 seconds is 15.3 frames, so frame 15 is shown. No instance is passed, so the
// pose event is not raised.
void CSkeletonInstance::UpdateTime(float seconds, float x, float y, float xscale, float yscale, float angle) {
    const float m = TrackFrames(0, nullptr);
    float frame = 0.0f;
    if (m_current != nullptr && m_current->duration > 0.0f) frame = std::floor(seconds / m_current->duration * m + 0.5f);
    Update(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
}

void CSkeletonInstance::ResetTrack0ToFirst() {
    if (m_skeleton == nullptr || m_skeleton->data->animations.empty()) return;
    m_current = m_skeleton->data->animations[0].get();
    m_state->SetAnimation(0, m_current, true);
    // The new track entry starts at its beginning, so the frame count restarts with it; the next
    // Update then advances by its own f and not by the distance from the old animation's frame.
    m_lastFrame = 0.0f;
}

// A null name goes back to the first animation, while an unknown name changes nothing and the
// present animation plays on.
void CSkeletonInstance::SetAnimation(const char* name) {
    if (m_skeleton == nullptr) return;
    if (name == nullptr) {
        ResetTrack0ToFirst();
        return;
    }
    const skel::Animation* a = m_skeleton->data->FindAnimation(name);
    if (a == nullptr) return;
    m_state->SetAnimation(0, a, true);
    m_current = a;
    m_lastFrame = 0.0f;
}

// Sets a looping animation on any track and tells whether it worked. A null name is accepted for
// track 0 only, where it means the first animation.
bool CSkeletonInstance::SetAnimationExt(const char* name, int32_t track) {
    if (m_skeleton == nullptr || track < 0) return false;
    const skel::Animation* a = nullptr;
    if (name != nullptr) a = m_skeleton->data->FindAnimation(name);
    else if (track == 0 && !m_skeleton->data->animations.empty()) a = m_skeleton->data->animations[0].get();
    if (a == nullptr || m_state->SetAnimation(track, a, true) == nullptr) return false;
    // The frame bookkeeping of Update follows track 0 alone, so an animation set on a higher track
    // must not reset it.
    if (track == 0) {
        m_current = a;
        m_lastFrame = 0.0f;
    }
    return true;
}

// A track number outside those in use is ignored.
void CSkeletonInstance::ClearTrack(int32_t track) {
    if (m_state != nullptr && track >= 0 && track < m_state->TrackCount()) m_state->ClearTrack(track);
}

// The mix time belongs to the ordered pair, so the way back needs its own call. It is kept in
// m_stateData for this instance alone, though CopyFrom hands it on. If either name is unknown,
// nothing is set.
void CSkeletonInstance::SetMix(const char* from, const char* to, float seconds) {
    if (m_skeleton == nullptr) return;
    const skel::Animation* a = m_skeleton->data->FindAnimation(from);
    const skel::Animation* b = m_skeleton->data->FindAnimation(to);
    if (a != nullptr && b != nullptr) m_stateData->SetMix(a, b, seconds);
}

std::string CSkeletonInstance::GetAnimationName(int32_t track) const {
    const skel::TrackEntry* e = m_state != nullptr ? m_state->GetCurrent(track) : nullptr;
    return e != nullptr ? e->animation->name : std::string();
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const {
    const skel::Animation* a = m_skeleton != nullptr ? m_skeleton->data->FindAnimation(name) : nullptr;
    if (a == nullptr) {
        g_ReleaseConsole->Output("WARNING: Could not find animation \"%s\"\n", name);
        return 0.0f;
    }
    return a->duration;
}

int32_t CSkeletonInstance::GetAnimationFramesByName(const char* name) const {
    const skel::Animation* a = m_skeleton != nullptr ? m_skeleton->data->FindAnimation(name) : nullptr;
    if (a == nullptr) {
        g_ReleaseConsole->Output("WARNING: Could not find animation \"%s\"\n", name);
        return 0;
    }
    // Rounded to the nearest whole frame: 0.75 seconds at 30 frames a second is 22.5, which
    // becomes 23.
    return SkeletonWhole(std::floor(a->duration * static_cast<float>(SkeletonWholeFps()) + 0.5f));
}

float CSkeletonInstance::GetFrame(int32_t track) const {
    const skel::TrackEntry* e = m_state != nullptr ? m_state->GetCurrent(track) : nullptr;
    const int32_t fps = SkeletonWholeFps();
    if (e == nullptr || fps <= 0) return 0.0f;
    const float whole = static_cast<float>(fps);
    // The track time may have run past the end of a looping animation, so it is brought back into
    // one loop. At 30 frames a second and a duration of 1 second, a track time of 2.5 is frame 75,
    // shown as 15.
    return Sprite_WrapTime(e->trackTime * whole, e->animation->duration * whole);
}

// The reverse of GetFrame: for a 1 second animation at 30 frames a second, frame 40 wraps to 10
// and is stored as about 0.333 seconds.
void CSkeletonInstance::SetFrame(int32_t track, float frame) {
    skel::TrackEntry* e = m_state != nullptr ? m_state->GetCurrent(track) : nullptr;
    const int32_t fps = SkeletonWholeFps();
    if (e == nullptr || fps <= 0) return;
    const float whole = static_cast<float>(fps);
    e->trackTime = Sprite_WrapTime(frame, e->animation->duration * whole) / whole;
    // The new time does not show in any value that Update compares, so without this flag a call
    // with the same frame and placement would skip the pose. m_lastFrame is left alone, and the
    // next Update adds its own step to the time set here.
    m_dirty = true;
}

// A null name selects the default skin. The slots go back to their setup pose afterwards, which
// replaces attachments chosen earlier through SetAttachment.
void CSkeletonInstance::SetSkin(const char* name) {
    if (m_skeleton == nullptr) return;
    if (name == nullptr) m_skeleton->SetSkin(m_skeleton->data->defaultSkin);
    else m_skeleton->SetSkinByName(name);
    m_skeleton->SetSlotsToSetupPose();
}

std::string CSkeletonInstance::GetSkinName() const {
    return m_skeleton != nullptr && m_skeleton->skin != nullptr ? m_skeleton->skin->name : std::string();
}

// --- attachments ---------------------------------------------------------------------------------

void CSkeletonInstance::SetAttachment(const char* slotName, const char* name, bool runtimeOnly) {
    // Puts an attachment into a slot by name. A null name empties the slot, whereas a name that is
    // found nowhere leaves the slot as it was.
    if (m_skeleton == nullptr || slotName == nullptr) return;
    const int32_t slot = m_skeleton->FindSlot(slotName);
    if (slot < 0) return;
    skel::Slot& s = m_skeleton->slots[static_cast<size_t>(slot)];
    if (name == nullptr) {
        s.attachment = nullptr;
        return;
    }
    skel::Attachment* found = nullptr;
    if (!runtimeOnly) {
        // The skin in use is asked first, then the data's other skins in order, and the runtime
        // attachments last. A runtime attachment that shares its name with one in a skin is
        // therefore reached only with runtimeOnly.
        if (m_skeleton->skin != nullptr) found = m_skeleton->skin->Get(slot, name);
        for (size_t i = 0; found == nullptr && i < m_skeleton->data->skins.size(); ++i)
            if (m_skeleton->data->skins[i].get() != m_skeleton->skin) found = m_skeleton->data->skins[i]->Get(slot, name);
    }
    // The first match is taken, so of two runtime attachments with the same name the older one is
    // found.
    for (size_t i = 0; found == nullptr && i < m_runtime.size(); ++i)
        if (m_runtime[i].attachment->name == name) found = m_runtime[i].attachment.get();
    if (found != nullptr) s.attachment = found;
}

// Looks through every skin of the data, not just the one in use. Runtime attachments belong to no
// slot, so they are matched by name alone, even when the slot is unknown.
bool CSkeletonInstance::HasAttachment(const char* slotName, const char* name) const {
    if (m_skeleton == nullptr) return false;
    const int32_t slot = m_skeleton->FindSlot(slotName);
    if (slot >= 0)
        for (const auto& skin : m_skeleton->data->skins)
            if (skin->Get(slot, name) != nullptr) return true;
    for (const RuntimeAttachment& r : m_runtime)
        if (r.attachment->name == name) return true;
    return false;
}

std::string CSkeletonInstance::GetSlotAttachment(const char* slotName) const {
    if (m_skeleton == nullptr) return std::string();
    const int32_t slot = m_skeleton->FindSlot(slotName);
    if (slot < 0) return std::string();
    const skel::Attachment* a = m_skeleton->slots[static_cast<size_t>(slot)].attachment;
    return a != nullptr ? a->name : std::string();
}

// The frame's texture went with its sprite (deleted, replaced or assigned
// over): its texture index may already name another texture that took its
// place, whose image the attachment would show.
void CSkeletonInstance::ForgetGoneSpriteFrames() {
    for (RuntimeAttachment& r : m_runtime) {
        // An attachment that has lost its texture is not looked at again; nothing here gives the
        // texture back.
        if (r.attachment->texture < 0) continue;
        // The sprite is looked up anew by index, as a stored pointer could outlive it. The frame
        // is wrapped to the present count, so frame 5 of a sprite that now has 3 frames is checked
        // as frame 2.
        CSprite* sprite = Sprite_Get(r.sprite);
        const TPageEntry* entry = sprite != nullptr && sprite->HasPageEntries() && sprite->frameCount > 0
                                      ? sprite->FrameEntry(r.frame % sprite->frameCount)
                                      : nullptr;
        // The attachment stays in its slot and in m_runtime; only its texture is marked as absent.
        if (entry == nullptr || entry->texture != r.attachment->texture) r.attachment->texture = -1;
    }
}

// Makes a runtime attachment out of one sprite frame and keeps it in m_runtime under the given
// name. It is not shown until SetAttachment puts it into a slot.
bool CSkeletonInstance::CreateAttachmentFromSprite(const char* name, CSprite* sprite, int32_t frame, float xorigin,
                                                   float yorigin, float xscale, float yscale, float rotation,
                                                   uint32_t colour, float alpha) {
    if (m_skeleton == nullptr || sprite == nullptr) return false;
    // Frame 7 of a 5 frame sprite becomes 2, and a negative frame becomes 0. The count is tested
    // first because a remainder by 0 is undefined.
    const int32_t shown = sprite->frameCount > 0 ? std::max(frame, 0) % sprite->frameCount : 0;
    TPageEntry* entry =
        sprite->HasPageEntries() && sprite->frameCount > 0 ? sprite->FrameEntry(shown) : nullptr;
    const TextureEntry* texture = entry != nullptr ? Texture_GetEntry(entry->texture) : nullptr;
    if (entry == nullptr || texture == nullptr) {
        g_ReleaseConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", sprite->name.c_str());
        return false;
    }
    // Cropping is reported but does not stop the call: the attachment then gets the size of the
    // cropped entry.
    if (entry->width != entry->untrimmedWidth || entry->height != entry->untrimmedHeight)
        g_ReleaseConsole->Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n",
                                 sprite->name.c_str());
    RuntimeAttachment r;
    r.pageName = sprite->name;
    r.sprite = sprite->index;
    r.frame = shown;
    skel::AtlasRegion& region = r.region;
    region.name = name;
    region.width = entry->width, region.height = entry->height;
    region.originalWidth = entry->width, region.originalHeight = entry->height;
    // Pixel positions become texture coordinates by the reciprocal of the texture's size, so x =
    // 64 on a texture 256 wide gives 0.25.
    region.u = entry->x * texture->recipWidth;
    region.v = entry->y * texture->recipHeight;
    region.u2 = (entry->x + entry->width) * texture->recipWidth;
    region.v2 = (entry->y + entry->height) * texture->recipHeight;
    r.attachment = std::make_unique<skel::Attachment>();
    skel::Attachment& a = *r.attachment;
    a.type = skel::AttachmentType::Region;
    a.name = name;
    a.texture = entry->texture;
    a.width = entry->width, a.height = entry->height;
    a.x = xorigin - entry->xOffset;
    a.y = yorigin - entry->yOffset;
    a.scaleX = xscale, a.scaleY = yscale, a.rotation = rotation;
    // Red is in the lowest byte, then green, then blue, so 0x0000FF is pure red. Alpha comes as
    // its own argument, and the clamp below brings it into range.
    a.colour = {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                static_cast<float>((colour >> 16) & 0xFF) / 255.0f, alpha};
    a.colour.Clamp();
    // Has to come after size, position, scale and rotation are filled in, because the corner
    // offsets are worked out from them.
    skel::RegionAttachment_UpdateOffset(a, region);
    // Only the owning pointer moves into the vector. The attachment keeps its address when
    // m_runtime grows, so slots may hold plain pointers to it.
    m_runtime.push_back(std::move(r));
    return true;
}

// --- events ---------------------------------------------------------------------------------------

void CSkeletonInstance::OnAnimationEvent(int32_t track, const skel::Event& e) {
    CInstance* owner = Skeleton_GetOwner();
    // The state's listener ends up here. Without an owner there is no instance to raise the event
    // on, so it is dropped.
    if (owner == nullptr || e.data == nullptr) return;
    // A named copy, since the seed below holds a bare pointer to its characters until the map has
    // been made.
    const std::string text = e.hasString ? e.stringValue : std::string();
    const DsMapSeed seeds[5] = {{"name", 0.0, e.data->name.c_str()},
                                {"track", static_cast<double>(track), nullptr},
                                {"integer", static_cast<double>(e.intValue), nullptr},
                                {"float", static_cast<double>(e.floatValue), nullptr},
                                {"string", 0.0, text.c_str()}};
    const int32_t map = DsMap_Create(5, seeds);
    // event_data goes back to what it was (-1 outside an event): an event
    // raised while another one's handler runs (the handler drew or tested a
    // skeleton) must not leave that handler reading -1 for its own map.
    const int32_t outer = g_skeletonEventMap;
    g_skeletonEventMap = map;
    // The handler runs to its end inside this call and may free the skeleton record, so the lines
    // after it use only locals and the global, no members.
    Event_Perform(owner, owner, 7, 59);
    {
        // The lock covers the removal of the map alone; the handler has already run without it.
        DsMutexGuard lock(DsMutex());
        DsMap_Destroy(map);
    }
    g_skeletonEventMap = outer;
}

// --- queries ---------------------------------------------------------------------------------------

bool CSkeletonInstance::GetBoundingBox(InstanceBox* out, float frame, float x, float y, float xscale, float yscale,
                                       float angle) {
    // Held until the return, because posing for the owner raises its event and the bounds are read
    // afterwards.
    const CSkeletonHold hold;
    if (m_skeleton == nullptr || m_bounds.Count() == 0) return false;
    Update(frame, x, y, xscale, yscale, angle, Skeleton_GetOwner(), nullptr);
    // Adding a half before the fraction is cut rounds a positive edge to the nearest pixel: 10.6
    // gives 11 and 10.4 gives 10.
    out->left = SkeletonWhole(m_bounds.minX + 0.5f);
    out->top = SkeletonWhole(m_bounds.minY + 0.5f);
    out->right = SkeletonWhole(m_bounds.maxX + 0.5f);
    out->bottom = SkeletonWhole(m_bounds.maxY + 0.5f);
    return true;
}

// Recomputes the world transforms from the bones as they are, without moving time, so changes made
// through SetBoneState since the last pose are included.
bool CSkeletonInstance::GetMinMax(float* minX, float* minY, float* maxX, float* maxY) {
    if (m_skeleton == nullptr || m_bounds.Count() == 0) return false;
    m_skeleton->UpdateWorldTransform();
    m_bounds.Update(*m_skeleton);
    *minX = m_bounds.minX, *minY = m_bounds.minY, *maxX = m_bounds.maxX, *maxY = m_bounds.maxY;
    return true;
}

int32_t CSkeletonInstance::GetNumBounds() {
    if (m_skeleton == nullptr) return 0;
    m_bounds.Update(*m_skeleton);
    return m_bounds.Count();
}

// Gives one collision polygon as x, y pairs; a four-cornered box is 8 floats and a count of 4.
bool CSkeletonInstance::GetBounds(int32_t index, std::string* name, int32_t* count, std::vector<float>* points) {
    if (m_skeleton == nullptr || index < 0 || index >= m_bounds.Count()) return false;
    *name = m_bounds.boxes[static_cast<size_t>(index)]->name;
    m_skeleton->UpdateWorldTransform();
    m_bounds.Update(*m_skeleton);
    // Checked a second time because refreshing the bounds can change how many polygons there are.
    if (index >= m_bounds.Count()) return false;
    *points = m_bounds.polygons[static_cast<size_t>(index)];
    *count = static_cast<int32_t>(points->size() / 2);
    return true;
}

// Reports the bone's setup values, not its present pose. The map is cleared only once the bone has
// been found, so a false result leaves its contents alone.
bool CSkeletonInstance::GetBoneData(const char* boneName, int32_t map) const {
    if (m_skeleton == nullptr || DsMap_Get(map) == nullptr) return false;
    const int32_t bone = m_skeleton->FindBone(boneName);
    if (bone < 0) return false;
    const skel::BoneData& d = m_skeleton->data->bones[static_cast<size_t>(bone)];
    DsMutexGuard lock(DsMutex());
    DsMap_Clear(map);
    DsMap_AddReal(map, "length", d.length);
    DsMap_AddReal(map, "x", d.x);
    DsMap_AddReal(map, "y", d.y);
    DsMap_AddReal(map, "angle", d.rotation);
    DsMap_AddReal(map, "xscale", d.scaleX);
    DsMap_AddReal(map, "yscale", d.scaleY);
    // A bone without a parent still gets the key here, with empty text, while GetBoneState leaves
    // the key out.
    DsMap_AddString(map, "parent", d.parent >= 0 ? m_skeleton->data->bones[static_cast<size_t>(d.parent)].name.c_str() : "");
    return true;
}

// Accepts a map as filled by GetBoneData. Keys that are missing keep their present values, and
// "parent" is not read, so the hierarchy cannot be changed this way.
bool CSkeletonInstance::SetBoneData(const char* boneName, int32_t map) {
    CDS_Map* m = DsMap_Get(map);
    if (m_skeleton == nullptr || m == nullptr) return false;
    const int32_t bone = m_skeleton->FindBone(boneName);
    if (bone < 0) return false;
    // The setup data belongs to the sprite: every instance sees the change.
    auto& d = const_cast<skel::BoneData&>(m_skeleton->data->bones[static_cast<size_t>(bone)]);
    DsMutexGuard lock(DsMutex());
    SkeletonMapFloat(m, "length", &d.length);
    SkeletonMapFloat(m, "x", &d.x);
    SkeletonMapFloat(m, "y", &d.y);
    SkeletonMapFloat(m, "angle", &d.rotation);
    SkeletonMapFloat(m, "xscale", &d.scaleX);
    SkeletonMapFloat(m, "yscale", &d.scaleY);
    return true;
}

// Mixes local values with world values. The world ones date from the last world transform, so
// during the pose event they still describe the pose before, while x, y, angle and the scales are
// already the new ones.
bool CSkeletonInstance::GetBoneState(const char* boneName, int32_t map) const {
    if (m_skeleton == nullptr || DsMap_Get(map) == nullptr) return false;
    const int32_t bone = m_skeleton->FindBone(boneName);
    if (bone < 0) return false;
    const skel::Bone& b = m_skeleton->bones[static_cast<size_t>(bone)];
    DsMutexGuard lock(DsMutex());
    DsMap_Clear(map);
    DsMap_AddReal(map, "x", b.x);
    DsMap_AddReal(map, "y", b.y);
    DsMap_AddReal(map, "angle", b.rotation);
    DsMap_AddReal(map, "xscale", b.scaleX);
    DsMap_AddReal(map, "yscale", b.scaleY);
    DsMap_AddReal(map, "worldX", b.worldX);
    DsMap_AddReal(map, "worldY", b.worldY);
    DsMap_AddReal(map, "worldAngleX", b.WorldRotationX());
    DsMap_AddReal(map, "worldAngleY", b.WorldRotationY());
    DsMap_AddReal(map, "worldScaleX", b.WorldScaleX());
    DsMap_AddReal(map, "worldScaleY", b.WorldScaleY());
    DsMap_AddReal(map, "appliedAngle", b.appliedRotation);
    if (b.parent >= 0)
        DsMap_AddString(map, "parent", m_skeleton->data->bones[static_cast<size_t>(b.parent)].name.c_str());
    return true;
}

// Only the five local values are read; world keys from GetBoneState are ignored, and the world
// transform follows when it is next computed. Values set during the pose event enter that pose,
// while ones set earlier may be overwritten when Update applies the animation.
bool CSkeletonInstance::SetBoneState(const char* boneName, int32_t map) {
    CDS_Map* m = DsMap_Get(map);
    if (m_skeleton == nullptr || m == nullptr) return false;
    const int32_t bone = m_skeleton->FindBone(boneName);
    if (bone < 0) return false;
    skel::Bone& b = m_skeleton->bones[static_cast<size_t>(bone)];
    DsMutexGuard lock(DsMutex());
    SkeletonMapFloat(m, "x", &b.x);
    SkeletonMapFloat(m, "y", &b.y);
    SkeletonMapFloat(m, "angle", &b.rotation);
    SkeletonMapFloat(m, "xscale", &b.scaleX);
    SkeletonMapFloat(m, "yscale", &b.scaleY);
    return true;
}

// Packs red into the lowest byte and cuts fractions, so 0.5 becomes 127. The top byte is fixed at
// 255; the slot's real alpha comes from GetSlotAlpha. An unknown slot reads as opaque white.
uint32_t CSkeletonInstance::GetSlotColour(const char* slotName) const {
    const int32_t slot = m_skeleton != nullptr ? m_skeleton->FindSlot(slotName) : -1;
    if (slot < 0) return 0xFFFFFFFFu;
    // A copy is clamped, so the slot itself stays as it is. A part above 1 would otherwise spill
    // into the next byte.
    skel::Colour c = m_skeleton->slots[static_cast<size_t>(slot)].colour;
    c.Clamp();
    return static_cast<uint32_t>(c.r * 255.0f) | static_cast<uint32_t>(c.g * 255.0f) << 8 |
           static_cast<uint32_t>(c.b * 255.0f) << 16 | 0xFF000000u;
}

float CSkeletonInstance::GetSlotAlpha(const char* slotName) const {
    const int32_t slot = m_skeleton != nullptr ? m_skeleton->FindSlot(slotName) : -1;
    return slot < 0 ? 1.0f : m_skeleton->slots[static_cast<size_t>(slot)].colour.a;
}

// Leaves the slot's alpha as the caller set it and ignores the top byte of colour. 0x00FF80 gives
// red 128 / 255, about 0.502, full green and no blue.
void CSkeletonInstance::SetSlotColour(const char* slotName, uint32_t colour) {
    const int32_t slot = m_skeleton != nullptr ? m_skeleton->FindSlot(slotName) : -1;
    if (slot < 0) return;
    skel::Colour& c = m_skeleton->slots[static_cast<size_t>(slot)].colour;
    c.r = static_cast<float>(colour & 0xFF) / 255.0f;
    c.g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    c.b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    c.Clamp();
}

// The value is clamped with the rest of the colour, so 1.7 is stored as 1.
void CSkeletonInstance::SetSlotAlpha(const char* slotName, float alpha) {
    const int32_t slot = m_skeleton != nullptr ? m_skeleton->FindSlot(slotName) : -1;
    if (slot < 0) return;
    skel::Colour& c = m_skeleton->slots[static_cast<size_t>(slot)].colour;
    c.a = alpha;
    c.Clamp();
}

void CSkeletonInstance::ListSlotData(int32_t list) const {
    if (m_skeleton == nullptr) return;
    for (const skel::Slot& s : m_skeleton->slots)
        SkeletonSlotMap(list, s.data->name, m_skeleton->data->bones[static_cast<size_t>(s.data->bone)].name,
                        s.attachment != nullptr ? s.attachment->name : std::string());
}

// --- collision ----------------------------------------------------------------------------------

void CSkeletonInstance::PoseAt(const ImagePlacement& at) {
    // No instance is passed, so a collision test does not raise the pose event. When the placement
    // equals that of the last pose, Update returns early, which keeps repeated tests of one
    // placement cheap.
    Update(at.frame, at.x, at.y, at.xScale, at.yScale, at.angle, nullptr, nullptr);
}

// Poses first and then asks the bounds, as all the collision tests do. The skeleton stays in that
// pose afterwards, and the next Update counts its frame step from there.
bool CSkeletonInstance::CollidesPoint(const ImagePlacement& at, float px, float py) {
    const CSkeletonHold hold;
    if (m_skeleton == nullptr) return false;
    PoseAt(at);
    return m_bounds.ContainsPoint(px, py);
}

bool CSkeletonInstance::CollidesLine(const ImagePlacement& at, float x1, float y1, float x2, float y2) {
    const CSkeletonHold hold;
    if (m_skeleton == nullptr) return false;
    PoseAt(at);
    return m_bounds.IntersectsSegment(x1, y1, x2, y2);
}

bool CSkeletonInstance::CollidesRectangle(const ImagePlacement& at, float x1, float y1, float x2, float y2) {
    const CSkeletonHold hold;
    if (m_skeleton == nullptr) return false;
    PoseAt(at);
    // The diagonal is tested along with the four edges, since it can meet a polygon that lies
    // inside the rectangle and touches none of them.
    return m_bounds.IntersectsSegment(x1, y1, x2, y2) || m_bounds.IntersectsSegment(x1, y1, x2, y1) ||
           m_bounds.IntersectsSegment(x2, y1, x2, y2) || m_bounds.IntersectsSegment(x2, y2, x1, y2) ||
           m_bounds.IntersectsSegment(x1, y2, x1, y1);
}

// Walks the whole pixels shared by the skeleton's bounds and the ellipse's box and stops at the
// first that lies in the ellipse and in a polygon. The cost grows with the shared area.
bool CSkeletonInstance::CollidesEllipse(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b) {
    const CSkeletonHold hold;
    if (m_skeleton == nullptr) return false;
    PoseAt(at);
    if (m_bounds.Count() == 0) return false;
    const skel::SkeletonBounds& bb = m_bounds;
    const int32_t cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // The radii are halved as integers, so a box less than 2 pixels wide or high has a radius of
    // 0, by which the loop would divide.
    if (rx == 0 || ry == 0) return false;
    const float w = bb.maxX - bb.minX, h = bb.maxY - bb.minY;
    // Without scaling or rotation a pixel's place in the bounds is a plain offset, and the turning
    // back below can be left out.
    const bool plain = at.xScale == 1.0f && at.yScale == 1.0f && std::fabs(at.angle) < 0.0001f;
    const float theta = -at.angle * kSkeletonDegRad, sn = std::sin(theta), cs = std::cos(theta);
    const skel::Skeleton& s = *m_skeleton;
    for (int32_t i = std::max(SkeletonWhole(bb.minX), l); i <= std::min(SkeletonWhole(bb.maxX), r); ++i) {
        for (int32_t j = std::max(SkeletonWhole(bb.minY), t); j <= std::min(SkeletonWhole(bb.maxY), b);
             ++j) {
            const float ex = static_cast<float>(i - cx) / static_cast<float>(rx);
            const float ey = static_cast<float>(j - cy) / static_cast<float>(ry);
            // Offsets are measured in radii, so the ellipse becomes a unit circle. With l = 10 and
            // r = 20 the centre is 15 and the radius 5; column 18 gives 0.6, and with ey at 0.9
            // the sum is 1.17, which is outside.
            if (ex * ex + ey * ey > 1.0f) continue;
            float lx, ly;
            if (plain) {
                lx = static_cast<float>(i - SkeletonWhole(at.x - (s.x - bb.minX) - 0.5f));
                ly = static_cast<float>(j - SkeletonWhole(at.y - (s.y - bb.minY) - 0.5f));
            } else {
                // Turns the pixel back through the placement's angle, divides by the scale, and
                // shifts it so that 0 is the left or top edge of the bounds.
                const float di = static_cast<float>(i) - at.x, dj = static_cast<float>(j) - at.y;
                lx = std::floor((dj * sn + di * cs) / at.xScale + (s.x - bb.minX));
                ly = std::floor((dj * cs - di * sn) / at.yScale + (s.y - bb.minY));
            }
            if (lx < 0.0f || lx >= w || ly < 0.0f || ly >= h) continue;
            // The exact polygon test comes last, for those pixels that passed the cheaper ones.
            if (bb.ContainsPoint(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    }
    return false;
}

// The precise tests give the same answers as the ordinary ones, because the polygons are the
// skeleton's shape in both; these four only convert the number types.
bool CSkeletonInstance::PrecisePoint(const ImagePlacement& at, int32_t px, int32_t py) {
    return CollidesPoint(at, static_cast<float>(px), static_cast<float>(py));
}
bool CSkeletonInstance::PreciseRectangle(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b) {
    return CollidesRectangle(at, static_cast<float>(l), static_cast<float>(t), static_cast<float>(r),
                             static_cast<float>(b));
}
bool CSkeletonInstance::PreciseLine(const ImagePlacement& at, double x1, double y1, double x2, double y2) {
    return CollidesLine(at, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                        static_cast<float>(y2));
}
bool CSkeletonInstance::PreciseEllipse(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b) {
    return CollidesEllipse(at, l, t, r, b);
}

bool CSkeletonInstance::CollisionSkeleton(const ImagePlacement& at, ISkeletonInstance* other,
                                          const ImagePlacement& otherAt) {
    const CSkeletonHold hold;
    // Gives null for any other kind of skeleton instance, which then counts as no collision.
    auto* theirs = dynamic_cast<CSkeletonInstance*>(other);
    if (m_skeleton == nullptr || theirs == nullptr || theirs->m_skeleton == nullptr) return false;
    PoseAt(at);
    theirs->PoseAt(otherAt);
    // Each edge of the other's polygons is tested against this skeleton's bounds. The remainder in
    // k closes the outline: with 4 points, the edge from point 3 goes back to point 0.
    for (const auto& polygon : theirs->m_bounds.polygons) {
        const size_t n = polygon.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t k = (i + 1) % n;
            if (m_bounds.IntersectsSegment(polygon[i * 2], polygon[i * 2 + 1], polygon[k * 2], polygon[k * 2 + 1]))
                return true;
        }
    }
    return false;
}

// Compares the skeleton's polygons with a sprite's mask, pixel by pixel, over the overlap of the
// bounds and o.box. The box must therefore match the rest of the placement o.
bool CSkeletonInstance::CollisionSprite(const ImagePlacement& at, ISprite* other, const ImagePlacement& o) {
    const CSkeletonHold hold;
    auto* sprite = static_cast<CSprite*>(other);
    if (m_skeleton == nullptr || sprite == nullptr || sprite->frameCount <= 0) return false;
    PoseAt(at);
    if (m_bounds.Count() == 0) return false;
    if (!sprite->MasksBuilt()) sprite->UnpackMasks();
    const int32_t masks = sprite->MaskCount();
    const std::vector<uint8_t>* mask = nullptr;
    if (masks > 0) {
        int32_t index = SkeletonWhole(o.frame) % masks;
        // The remainder of a negative frame is negative: frame -1 with 4 masks gives -1, which
        // becomes 3, the last mask.
        if (index < 0) index += masks;
        mask = sprite->ByteMask(index);
    }
    const float theta = -o.angle * kSkeletonDegRad, sn = std::sin(theta), cs = std::cos(theta);
    const skel::SkeletonBounds& bb = m_bounds;
    for (int32_t i = std::max(SkeletonWhole(bb.minX), o.box.left);
         i <= std::min(SkeletonWhole(bb.maxX), o.box.right); ++i) {
        for (int32_t j = std::max(SkeletonWhole(bb.minY), o.box.top);
             j <= std::min(SkeletonWhole(bb.maxY), o.box.bottom); ++j) {
            const float di = static_cast<float>(i) - o.x, dj = static_cast<float>(j) - o.y;
            // Takes a room pixel back into the sprite's image by undoing position, rotation and
            // scale and adding the origin. With o.x = 100, angle 0, a scale of 2 and an origin of
            // 8, column 110 falls on image column 13.
            const int32_t mx = SkeletonWhole((dj * sn + di * cs) / o.xScale + static_cast<float>(sprite->xorigin));
            const int32_t my = SkeletonWhole((dj * cs - di * sn) / o.yScale + static_cast<float>(sprite->yorigin));
            if (mx < 0 || mx >= sprite->width || my < 0 || my >= sprite->height) continue;
            // The mask holds one byte per pixel, row after row: in an image 16 wide, column 3 of
            // row 2 is at 35.
            const size_t pixel = static_cast<size_t>(my) * static_cast<size_t>(sprite->width) + static_cast<size_t>(mx);
            // A sprite without masks counts as solid over its whole image. With a mask, a zero
            // byte or a position past its end is empty.
            if (mask != nullptr && (pixel >= mask->size() || (*mask)[pixel] == 0)) continue;
            if (bb.ContainsPoint(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    }
    return false;
}
