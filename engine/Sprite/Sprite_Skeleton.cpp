// CSprite's side of skeleton sprites: reading the skeleton body of a SPRT
// entry, making instance records and the slot search of skeleton_find_slot.
#include <string>

#include "engine/Base/Console.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// These two change together: LoadSkeletonBody raises the count and replaces the message on a
// failure, and Skeleton_ResetLoadErrors clears both. LoadSkeletonFile reports failure by its
// return value and leaves them alone.
int32_t g_skeletonLoadErrors = 0;
std::string g_lastSkeletonLoadError;

} // namespace

void Skeleton_ResetLoadErrors() {
    g_skeletonLoadErrors = 0;
    g_lastSkeletonLoadError.clear();
}
int32_t Skeleton_LoadErrorCount() {
    return g_skeletonLoadErrors;
}
// The reference is to the live text, so a later failure or reset changes what the caller sees;
// copy it to keep it.
const std::string& Skeleton_LastLoadError() {
    return g_lastSkeletonLoadError;
}

void CSprite::LoadSkeletonBody(const uint8_t* body, size_t available) {
    m_skeleton = std::make_shared<CSkeletonSprite>();
    if (m_skeleton->LoadFromPayload(body, available)) return;
    ++g_skeletonLoadErrors;
    // The message as the console shows it is kept as the last error, which
    // the start-up's report quotes.
    g_lastSkeletonLoadError = "Spine Error Detected: " + name + " - " + m_skeleton->LastError() + "\n";
    const std::string line(77, '!');
    g_ReleaseConsole->Output("%s\n%s\n%s%s\n%s\n", line.c_str(), line.c_str(), g_lastSkeletonLoadError.c_str(),
                             line.c_str(), line.c_str());
    // Dropped only after LastError has been read from it. The null pointer then makes the methods
    // below turn this sprite away.
    m_skeleton.reset();
}

bool CSprite::LoadSkeletonFile(const char* path) {
    // Loaded into a separate object first, so a file that fails leaves the sprite untouched.
    auto skeleton = std::make_shared<CSkeletonSprite>();
    if (!skeleton->LoadFromFile(path)) return false;
    const std::string keepName = name;
    const int32_t keepIndex = index;
    Clear();
    name = keepName;
    index = keepIndex;
    m_skeleton = std::move(skeleton);
    kind = SPRITE_SKELETON;
    frameCount = 2147483647;
    return true;
}

ISkeletonInstance* CSprite::NewSkeletonInstance() {
    if (kind != SPRITE_SKELETON || m_skeleton == nullptr) return nullptr;
    // The caller owns the new record. OwnsSkeletonState later matches it by the address of the
    // skeleton it was made for.
    return new CSkeletonInstance(m_skeleton.get());
}

bool CSprite::OwnsSkeletonState(const ISkeletonInstance* state) const {
    const auto* record = dynamic_cast<const CSkeletonInstance*>(state);
    return kind == SPRITE_SKELETON && m_skeleton != nullptr && record != nullptr &&
           record->Sprite() == m_skeleton.get();
}

bool CSprite::FindSkeletonSlots(CInstance* instance, float x, float y, int32_t list) {
    if (instance == nullptr || kind != SPRITE_SKELETON || m_skeleton == nullptr) return false;
    // A null or foreign record gives a length of 0, and the search still runs. True means that it
    // ran, not that a slot was found.
    auto* record = dynamic_cast<CSkeletonInstance*>(instance->GetSkeleton());
    const float length = record != nullptr ? record->GetAnimationFramesOf(this, 0) : 0.0f;
    m_skeleton->FindSlotsAt(instance, this, nullptr, nullptr, Sprite_WrapTime(instance->imageIndex, length),
                            instance->x, instance->y, instance->xScale, instance->yScale, instance->angle, x, y,
                            list);
    return true;
}
